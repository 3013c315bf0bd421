// Qt's own texts in French with the program's language: the buttons of the close box, the file
// dialog, and boxes wide enough for their title.
#include "main_window/gui/fenetre_test.h"
#include "platform/widgets/qt_dialogs.h"
#include "texts/model/textes.h"
#include "texts/model/traductions_qt.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Checks the language of Qt's stock texts in two ways. Two tests open a real modal dialog through
// the Qt dialog service: the opening call blocks, so a timer started beforehand looks at the box
// from inside its event loop, copies what it shows into locals and closes it, and the assertions
// on those locals follow once the call returns. The other two build boxes directly and read their
// texts or widths without running them modally. Setup loads French on top of the base window
// fixture, and teardown puts English back.
class FrancaisTest : public FenetreTest
{
public:
    void SetUp() override
    {
        FenetreTest::SetUp();
        ChargerLangueFrancais(); // the language routine installs Qt's French texts
    }
    void TearDown() override
    {
        // The language of Qt's texts is shared by the whole application, so French left in place
        // would reach the tests that follow.
        InstallerTraductionsQt(LangueInterface::English);
        FenetreTest::TearDown();
    }

    // Runs `regarder` on the modal window the next call opens, as soon as it is up.
    static void PendantLaBoite(std::function<void(QWidget *)> regarder)
    {
        // Call this before the blocking call. The timer belongs to the application because this
        // function returns long before the box appears.
        auto *sonde = new QTimer(qApp);
        // `regarder` is copied into the connection, but the caller's locals it refers to must stay
        // alive until the box closes.
        QObject::connect(sonde, &QTimer::timeout, [sonde, regarder] {
            if (QWidget *boite = QApplication::activeModalWidget()) {
                // Deletion waits for the event loop, so this lambda and its copy of `regarder`
                // stay valid during the call below; the stop keeps a second tick from running it
                // again.
                sonde->deleteLater();
                sonde->stop();
                regarder(boite);
            }
        });
        sonde->start(10);
    }
    static QStringList TextesBoutons(const QWidget *boite)
    {
        QStringList textes;
        // Buttons without text, such as icon buttons, are left out. Mnemonic marks stay, so
        // callers compare with "&Oui", not "Oui".
        for (const QAbstractButton *b : boite->findChildren<QAbstractButton *>())
            if (b->isVisible() && !b->text().isEmpty())
                textes << b->text();
        return textes;
    }

    // A member, so that it outlives the ScopedDialogs guard each test body creates on it.
    platform::QtDialogService production;
};

TEST_F(FrancaisTest, CloseBoxAnswersOuiNon)
{
    const platform::ScopedDialogs installes(production);
    frmTarvelo &f = Montree(1280, 800);
    QStringList boutons;
    QString titre;
    PendantLaBoite([&](QWidget *boite) {
        titre = boite->windowTitle();
        boutons = TextesBoutons(boite);
        // A fatal assertion in Capture leaves Capture alone, so the click that ends the box still
        // follows.
        Capture(*boite, QStringLiteral("boite_fermeture_francais"));
        for (QAbstractButton *b : boite->findChildren<QAbstractButton *>())
            if (b->text() == QStringLiteral("&Non"))
                QTest::mouseClick(b, Qt::LeftButton);
    });
    f.close();
    EXPECT_EQ(titre, QStringLiteral("Demande de fermeture de Tarvelo"));
    EXPECT_EQ(boutons, (QStringList{QStringLiteral("&Oui"), QStringLiteral("&Non")}));
    EXPECT_TRUE(f.isVisible()) << "Non keeps the window open";
    EXPECT_EQ(finsProgramme, 0);
    // Capture checked the picture in memory for blankness; this reads the saved file again.
    const QImage image(
        QStringLiteral(TARVELO_BIN_DIR "/../screenshots/boite_fermeture_francais.png"));
    ASSERT_FALSE(image.isNull()) << "screenshot saved";
    bool plusieursCouleurs = false;
    // One pixel unlike the top left one is enough and ends both loops.
    for (int y = 0; y < image.height() && !plusieursCouleurs; ++y)
        for (int x = 0; x < image.width() && !plusieursCouleurs; ++x)
            plusieursCouleurs = image.pixel(x, y) != image.pixel(0, 0);
    EXPECT_TRUE(plusieursCouleurs) << "the screenshot is not blank";

    // Every button set speaks French, Annuler included.
    std::unique_ptr<QMessageBox> boite(platform::QtDialogService::buildMessageBox(
        {QStringLiteral("?"), QStringLiteral("Tarvelo"), platform::MessageIcon::Question,
         platform::MessageButtons::YesNoCancel},
        &f));
    // The box is never run, so these texts are read without the timer.
    EXPECT_EQ(boite->button(QMessageBox::Yes)->text(), QStringLiteral("&Oui"));
    EXPECT_EQ(boite->button(QMessageBox::No)->text(), QStringLiteral("&Non"));
    EXPECT_EQ(boite->button(QMessageBox::Cancel)->text(), QStringLiteral("Annuler"));
}

TEST_F(FrancaisTest, FileDialogInFrench)
{
    const platform::ScopedDialogs installes(production);
    Montree(1280, 800);
    QStringList boutons, etiquettes;
    PendantLaBoite([&](QWidget *boite) {
        boutons = TextesBoutons(boite);
        for (const QLabel *l : boite->findChildren<QLabel *>())
            if (l->isVisible())
                etiquettes << l->text();
        Capture(*boite, QStringLiteral("dialogue_fichier_francais"));
        // Rejecting ends the modal loop, which is why the request below comes back as not
        // accepted.
        static_cast<QDialog *>(boite)->reject();
    });
    platform::FileDialogRequest demande;
    demande.title = QStringLiteral("Ouvrir un profil");
    demande.folder = maison.path();
    demande.filter = QStringLiteral("Fichiers DXF (*.dxf)|*.dxf");
    EXPECT_FALSE(platform::dialogs().openFiles(demande).accepted);
    EXPECT_TRUE(boutons.contains(QStringLiteral("&Ouvrir"))) << boutons.join(u',').toStdString();
    EXPECT_TRUE(boutons.contains(QStringLiteral("Annuler"))) << boutons.join(u',').toStdString();
    EXPECT_TRUE(etiquettes.contains(QStringLiteral("Voir dans :")))
        << etiquettes.join(u',').toStdString();
}

// Qt's texts switch with the language; English is Qt's own.
TEST_F(FrancaisTest, QtTextsFollowTheLanguage)
{
    const struct
    {
        LangueInterface langue;
        // Expected result of the install call: false for English, which needs no translation.
        bool installee;
        const char *oui;
    } cas[] = {
        {LangueInterface::Deutsch, true, "&Ja"},
        {LangueInterface::English, false, "&Yes"},
        {LangueInterface::Espanol, true, "&Sí"},
        {LangueInterface::Francais, true, "&Oui"},
    };
    // Row order matters: English right after German shows that "&Ja" really gives way to "&Yes".
    for (const auto &c : cas) {
        EXPECT_EQ(InstallerTraductionsQt(c.langue), c.installee);
        std::unique_ptr<QMessageBox> boite(platform::QtDialogService::buildMessageBox(
            {QStringLiteral("?"), QString(), platform::MessageIcon::None,
             platform::MessageButtons::YesNo},
            nullptr));
        // The expected text is decoded as UTF-8 because of the accent in "&Sí".
        EXPECT_EQ(boite->button(QMessageBox::Yes)->text(), QString::fromUtf8(c.oui));
    }
}

// The material name box: its title is shown whole, not cut by the window manager.
TEST_F(FrancaisTest, BoxesAreWideEnoughForTheirTitle)
{
    const QString titre = QStringLiteral("Base de données Matières");
    std::unique_ptr<QInputDialog> saisie(platform::QtDialogService::buildInputDialog(
        {QStringLiteral("Nom :"), titre, QString()}, nullptr));
    saisie->show();
    const int largeurTitre = QFontMetrics(QApplication::font()).horizontalAdvance(titre);
    EXPECT_GE(saisie->width(), platform::QtDialogService::widthForTitle(*saisie));
    // Strictly greater: the width asked for must leave room beyond the title's own text.
    EXPECT_GT(platform::QtDialogService::widthForTitle(*saisie), largeurTitre);

    // The message is as short as "Ok", so the text cannot be what makes the box wide enough.
    std::unique_ptr<QMessageBox> boite(platform::QtDialogService::buildMessageBox(
        {QStringLiteral("Ok"), titre, platform::MessageIcon::None, platform::MessageButtons::Ok},
        nullptr));
    boite->show();
    EXPECT_GE(boite->width(), platform::QtDialogService::widthForTitle(*boite));
}

} // namespace
