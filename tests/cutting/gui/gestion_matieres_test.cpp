/*
 * Drives the material list and its add, update and delete buttons, and checks each action in
 * several places: the list's texts, the sliders and values in force, the program-wide material
 * globals and the exact bytes of the INI file. The first fixture writes a small INI file in a
 * temporary home, loads it into the globals and builds stand-alone controls; dialogs are scripted,
 * so their answers must be queued before the click that asks for them. RemplirComboMatieres has to
 * run before a test picks a row or clicks a button, since it fills the list and selects the
 * current material. The second fixture works on the real main window instead and measures the
 * opened list after a chain of cumulative changes.
 */
#include "cutting/windows/gestion_matieres.h"

#include "core/model/demarrage.h"
#include "core/model/format.h"
#include "core/model/gestion_ini.h"
#include "core/model/type_machine.h"
#include "cutting/model/materiaux.h"
#include "platform/core/dialogs.h"
#include "texts/model/textes.h"

#include <gtest/gtest.h>

#include "controles_coupe.h"
#include "main_window/gui/fenetre_test.h"
#include "support/temp_home.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

// Raw bytes, so comparisons also cover the CRLF line ends and the UTF-8 accents. A file that
// cannot be opened gives an empty array, which then fails against the non-empty contents expected.
QByteArray Lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds the first section both for the starting file and for the expected one. The mode line
// stays Normal even in the Expert tests: they change only the ModeNormalExpert global, and the
// expected bytes show that storing a material leaves that line alone.
QByteArray Parametres(const char *matiere)
{
    return QByteArray("[Parametres]\r\nMatiereUtilisee=") + matiere +
           "\r\nModeNormalExpert=Normal\r\n";
}

// The heat is written 65 here but 70.0 and 50.0 below. A rewritten section comes out with one
// decimal, so finding 65 again in a later comparison shows that this section was left untouched.
const QByteArray ParDefaut = "[Matiere_Par defaut]\r\nChauffeDecoupe=65\r\n"
                             "VitesseDecoupeExpert=4.0\r\nSaigneeExpert=1.0\r\n";
const QByteArray Polystyrene = "[Matiere_Polystyrène]\r\nChauffeDecoupe=70.0\r\n"
                               "VitesseDecoupeExpert=3.5\r\nSaigneeExpert=1.2\r\n";
const QByteArray Depron = "[Matiere_Depron]\r\nChauffeDecoupe=50.0\r\n"
                          "VitesseDecoupeExpert=5.0\r\nSaigneeExpert=0.8\r\n";

class Matieres_ : public ::testing::Test
{
protected:
    // The order matters: the path is set and the file written and closed before
    // ChargerMatieresDuIni reads it, and the controls are built last, once the material, mode and
    // machine globals hold known values.
    void SetUp() override
    {
        ChargerLangueFrancais();
        CheminFichierIni = home.file(QStringLiteral("Tarvelo.ini"));
        QFile f(CheminFichierIni);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Parametres("Polystyrène") + ParDefaut + Polystyrene + Depron);
        f.close();
        ChargerMatieresDuIni();
        // Only the name is set, the other fields keep their defaults. A kerf of 1.2 found here
        // later can therefore only come from the row that the selection copied.
        MatiereCourante = LigneMatiere{};
        MatiereCourante.Nom = QStringLiteral("Polystyrène");
        ModeNormalExpert = QStringLiteral("Normal");
        TableMachineCourante = TableMachine{};
        // No stored material has a speed of 4.5, so that number in the file shows that the speed
        // came from the machine table.
        TableMachineCourante.VitesseDecoupeParDefaut = 4.5f;
        TableMachineCourante.SaigneeParDefaut = 0.8f;
        t = std::make_unique<ControlesCoupeTest>();
    }
    // The path is program-wide and would otherwise outlive the temporary home it points into.
    void TearDown() override { CheminFichierIni.clear(); }

    QStringList Items() const
    {
        QStringList items;
        for (int i = 0; i < t->m.comboMatieres->count(); ++i) {
            items << t->m.comboMatieres->itemText(i);
        }
        return items;
    }
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the click
    // handler is called by hand.
    void Choisir(int index)
    {
        t->m.comboMatieres->setCurrentIndex(index);
        t->matieres->comboMatieres_Click();
    }
    // Button 0 adds a material, 1 updates the selected one and 2 deletes it.
    void Cliquer(int bouton)
    {
        QTest::mouseClick(t->m.cmdGestionMatiere[std::size_t(bouton)], Qt::LeftButton);
    }

    // Members are destroyed in reverse order: the controls go first, while the scripted dialogs
    // are still installed, then the installation, then the service it refers to, and the temporary
    // home last.
    TempHome home;
    platform::ScriptedDialogService boites;
    platform::ScopedDialogs installees{boites};
    std::unique_ptr<ControlesCoupeTest> t;
};

TEST_F(Matieres_, FillingSelectsTheMaterialInUse)
{
    t->matieres->RemplirComboMatieres();
    EXPECT_EQ(Items(),
              (QStringList{QStringLiteral("Par defaut - 65%"), QStringLiteral("Polystyrène - 70%"),
                           QStringLiteral("Depron - 50%")}));
    EXPECT_EQ(t->m.comboMatieres->currentIndex(), 1);
    // The heat slider counts half percents: 70 % is position 140.
    EXPECT_EQ(t->c.hscChauffeDecoupe->value(), 140);
    EXPECT_EQ(t->c.hscChauffeFilManuel->value(), 140) << "the four heat sliders follow";
    EXPECT_EQ(t->chauffe, 70.0f);
    EXPECT_EQ(t->c.hscVitesseBDD->value(), 1) << "Normal mode leaves the speed alone";
    EXPECT_FLOAT_EQ(MatiereCourante.SaigneeExpert, 1.2f) << "the whole row is copied";

    // The stored name must match exactly; otherwise the first material is chosen and stored.
    MatiereCourante.Nom = QStringLiteral("polystyrène");
    t->matieres->RemplirComboMatieres();
    EXPECT_EQ(t->m.comboMatieres->currentIndex(), 0);
    EXPECT_EQ(MatiereCourante.Nom, QStringLiteral("Par defaut"));
    // Only the MatiereUtilisee line changes; the three material sections are the same byte for
    // byte.
    EXPECT_EQ(Lire(CheminFichierIni), Parametres("Par defaut") + ParDefaut + Polystyrene + Depron);
    EXPECT_TRUE(boites.shown().isEmpty());
}

TEST_F(Matieres_, ExpertChoiceSetsHeatSpeedAndKerf)
{
    ModeNormalExpert = QStringLiteral("Expert");
    t->matieres->RemplirComboMatieres();
    // List texts use the local decimal separator, whereas the file has a point. A whole number
    // shows no decimals, so 4.0 reads "4mm/s" and needs no separator.
    const QString sep = SeparateurDecimalLocal();
    EXPECT_EQ(Items()[0], QStringLiteral("Par defaut - 65% - 4mm/s - 1mm"));
    EXPECT_EQ(Items()[1], QStringLiteral("Polystyrène - 70% - 3") + sep +
                              QStringLiteral("5mm/s - 1") + sep + QStringLiteral("2mm"));

    // Unlike Choisir, this emits the signal itself, so it also checks that the list is connected
    // to its handler.
    t->m.comboMatieres->setCurrentIndex(2); // a user's pick runs Click
    emit t->m.comboMatieres->activated(2);
    EXPECT_EQ(MatiereCourante.Nom, QStringLiteral("Depron"));
    // Heat has two steps per percent, speed ten per mm/s and kerf ten per mm: 50 % gives 100, 5.0
    // mm/s gives 50 and 0.8 mm gives 8.
    EXPECT_EQ(t->c.hscChauffeDecoupe->value(), 100);
    EXPECT_EQ(t->c.hscVitesseBDD->value(), 50);
    EXPECT_EQ(t->c.hscVitesseManuel->value(), 50);
    EXPECT_EQ(t->c.hscSaigneeBDD->value(), 8);
    EXPECT_EQ(t->vitesse, 5.0f);
    EXPECT_EQ(t->saignee, 0.8f);
    EXPECT_EQ(t->c.lblVitesseDecoupe->text(), TexteVitesse(5.0f, sep));
    EXPECT_EQ(t->c.lblValeurSaignee->text(), TexteSaignee(0.8f, sep));
    EXPECT_EQ(Lire(CheminFichierIni), Parametres("Depron") + ParDefaut + Polystyrene + Depron);
}

TEST_F(Matieres_, StoredValuesOutsideTheSlidersAreReportedAndClamped)
{
    ModeNormalExpert = QStringLiteral("Expert");
    struct Cas
    {
        const char *Nom;
        LigneMatiere Ligne;
        float Vmax; // of the machine in force, mm/s
        // Message 21 concerns the heat, 58 the speed and 59 the kerf; when several apply they are
        // expected in that order.
        QList<int> Messages;
        int Chauffe, Vitesse, Saignee; // sliders afterwards
    };
    // Each row is compared with the slider ends: 100.5 % would be position 201 against 200, 4.0
    // mm/s would be 40 against 30 on a machine limited to 3 mm/s, and 6.1 mm would be 61 against
    // 60. Negative values end at the lower ends, which are 1 for heat and speed but 0 for kerf.
    const Cas cas[] = {
        // A value equal to its slider's maximum is one the slider shows: no message.
        {"each at its slider's end",
         {QStringLiteral("M"), 100.0f, 3.0f, 6.0f},
         3.0f,
         {},
         200,
         30,
         60},
        {"100.5 % heat", {QStringLiteral("A"), 100.5f, 3.5f, 1.2f}, 60.0f, {21}, 200, 35, 12},
        {"machine slowed to 3 mm/s",
         {QStringLiteral("B"), 70.0f, 4.0f, 1.2f},
         3.0f,
         {58},
         140,
         30,
         12},
        {"6.1 mm kerf", {QStringLiteral("C"), 70.0f, 3.5f, 6.1f}, 60.0f, {59}, 140, 35, 60},
        {"hand-edited negatives",
         {QStringLiteral("D"), -5.0f, -1.0f, -2.0f},
         60.0f,
         {21, 58, 59},
         1,
         1,
         0},
    };
    for (const Cas &c : cas) {
        // The top speed is given at construction, so each case needs new controls.
        t = std::make_unique<ControlesCoupeTest>(c.Vmax);
        boites.clear();
        // The braces copy row 0 before the list is replaced, so reading Matieres on the right is
        // sound. The row under test is then at index 1.
        Matieres = {Matieres[0], c.Ligne};
        t->matieres->RemplirComboMatieres();
        // The current name is not in the new list, so filling selects row 0. Its 4.0 mm/s can
        // itself be reported on a 3 mm/s machine, and such messages must not count for the case.
        boites.clear();
        Choisir(1);
        EXPECT_EQ(boites.messageNumbers(), c.Messages) << c.Nom;
        for (const platform::MessageRequest &m : boites.messages()) {
            EXPECT_EQ(m.icon, MessageIcon::Critical) << c.Nom;
            EXPECT_EQ(m.title, MessagesLangue.Titre(m.number)) << c.Nom;
        }
        EXPECT_EQ(t->c.hscChauffeDecoupe->value(), c.Chauffe) << c.Nom;
        EXPECT_EQ(t->c.hscVitesseBDD->value(), c.Vitesse) << c.Nom;
        EXPECT_EQ(t->c.hscVitesseManuel->value(), c.Vitesse) << c.Nom;
        EXPECT_EQ(t->c.hscSaigneeBDD->value(), c.Saignee) << c.Nom;
        EXPECT_EQ(t->chauffe, float(c.Chauffe) / 2) << "the value in force follows the slider";
        EXPECT_EQ(t->vitesse, float(c.Vitesse) / 10) << c.Nom;
        EXPECT_EQ(t->saignee, float(c.Saignee) / 10) << c.Nom;
        // Clamping touches the sliders and the values in force, not the stored row: 100.5 stays in
        // Matieres while 100 is used.
        EXPECT_EQ(Matieres[1].ChauffeDecoupe, c.Ligne.ChauffeDecoupe) << "the row is kept";
    }
}

TEST_F(Matieres_, NewMaterialInNormalModeStoresTheTableDefaults)
{
    t->matieres->RemplirComboMatieres();
    // Position 120 is 60 %. The new material takes its heat from the sliders, but in Normal mode
    // its speed and kerf come from the machine table, 4.5 and 0.8.
    t->c.hscChauffeStop->setValue(120);
    // The spaces around the name are dropped before it is shown or stored.
    boites.queueInput(QStringLiteral("  Styro  "));
    Cliquer(0);
    ASSERT_EQ(boites.shown().size(), 1);
    EXPECT_EQ(boites.shown()[0].input.title, QStringLiteral("Base de données Matières"));
    EXPECT_EQ(boites.shown()[0].input.prompt, QStringLiteral("Nom de la matière :"));
    EXPECT_EQ(Items().last(), QStringLiteral("Styro - 60%"));
    EXPECT_EQ(t->m.comboMatieres->currentIndex(), 3);
    EXPECT_EQ(MatiereCourante.Nom, QStringLiteral("Styro"));
    // The new section goes after the existing ones, and the new material becomes the one in use.
    EXPECT_EQ(Lire(CheminFichierIni),
              Parametres("Styro") + ParDefaut + Polystyrene + Depron +
                  "[Matiere_Styro]\r\nChauffeDecoupe=60.0\r\nVitesseDecoupeExpert=4.5\r\n"
                  "SaigneeExpert=0.8\r\n");
}

TEST_F(Matieres_, ExistingNameInAnyCaseAsksBeforeOverwriting)
{
    t->matieres->RemplirComboMatieres();
    // 60 % differs from Depron's stored 50 %, so an overwrite shows both in the list and in the
    // file.
    t->c.hscChauffeDecoupe->setValue(120);
    const QByteArray avant = Lire(CheminFichierIni);

    boites.queueInput(QStringLiteral("DEPRON"));
    boites.queueAnswer(MessageAnswer::No);
    Cliquer(0);
    EXPECT_EQ(boites.messageNumbers(), QList<int>{18});
    const platform::MessageRequest question = boites.messages().front();
    EXPECT_EQ(question.buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.icon, MessageIcon::None);
    EXPECT_EQ(Lire(CheminFichierIni), avant) << "No overwrites nothing";
    EXPECT_EQ(Matieres.size(), 3u);

    // "depron" and "Depron" are one section of the file: without the question the old code
    // wrote over the existing material while adding a second row for it.
    boites.queueInput(QStringLiteral("depron"));
    boites.queueAnswer(MessageAnswer::Yes);
    Cliquer(0);
    EXPECT_EQ(Matieres.size(), 3u);
    EXPECT_EQ(Items()[2], QStringLiteral("Depron - 60%"));
    EXPECT_EQ(t->m.comboMatieres->currentIndex(), 2);
    // The row keeps its stored spelling, not the "depron" that was typed.
    EXPECT_EQ(MatiereCourante.Nom, QStringLiteral("Depron"));
    EXPECT_EQ(Lire(CheminFichierIni),
              Parametres("Depron") + ParDefaut + Polystyrene +
                  "[Matiere_Depron]\r\nChauffeDecoupe=60.0\r\nVitesseDecoupeExpert=4.5\r\n"
                  "SaigneeExpert=0.8\r\n");
    EXPECT_TRUE(boites.allAnswersUsed());
}

TEST_F(Matieres_, NamesThatCannotBeStoredChangeNothing)
{
    t->matieres->RemplirComboMatieres();
    const QByteArray avant = Lire(CheminFichierIni);
    // Brackets delimit a section in an INI file and an equals sign parts a key from its value, so
    // neither name is accepted. The blank name and the cancelled dialog end silently.
    boites.queueInput(QStringLiteral("PS [bleu]"));
    boites.queueInput(QStringLiteral("a=b"));
    boites.queueInput(QStringLiteral("   "));
    boites.queueInputCancel();
    // Each click takes one queued reply, in the order they were queued.
    for (int i = 0; i < 4; ++i) {
        Cliquer(0);
    }
    ASSERT_EQ(boites.messages().size(), 2) << "one refusal per bad name, nothing for blanks";
    EXPECT_EQ(boites.messages()[0].text, QString::fromUtf8(TexteNomMatiereRefuse));
    EXPECT_EQ(boites.messages()[1].icon, MessageIcon::Exclamation);
    EXPECT_EQ(Lire(CheminFichierIni), avant);
    EXPECT_EQ(Items().size(), 3);
}

TEST_F(Matieres_, UpdateInExpertModeStoresTheSliders)
{
    ModeNormalExpert = QStringLiteral("Expert");
    t->matieres->RemplirComboMatieres();
    Choisir(2);
    // Each value is set through a different slider, two of them linked to others for the same
    // quantity. They are stored as 91 / 2 = 45.5 %, 25 / 10 = 2.5 mm/s and 7 / 10 = 0.7 mm; in
    // Expert mode the machine table's defaults are not used.
    t->c.hscChauffePendantDecoupe->setValue(91);
    t->c.hscVitesseManuel->setValue(25);
    t->c.hscSaigneeBDD->setValue(7);
    Cliquer(1);
    const QString sep = SeparateurDecimalLocal();
    EXPECT_EQ(Items()[2], QStringLiteral("Depron - 45") + sep + QStringLiteral("5% - 2") + sep +
                              QStringLiteral("5mm/s - 0") + sep + QStringLiteral("7mm"));
    EXPECT_EQ(MatiereCourante.Nom, QStringLiteral("Depron"));
    EXPECT_FLOAT_EQ(MatiereCourante.VitesseDecoupeExpert, 2.5f);
    // The updated row is selected again, which sets the sliders from 45.5 %. That is exactly 91
    // half percents, so nothing moves through rounding.
    EXPECT_EQ(t->c.hscChauffeDecoupe->value(), 91) << "selected again: the sliders stay";
    EXPECT_EQ(Lire(CheminFichierIni),
              Parametres("Depron") + ParDefaut + Polystyrene +
                  "[Matiere_Depron]\r\nChauffeDecoupe=45.5\r\nVitesseDecoupeExpert=2.5\r\n"
                  "SaigneeExpert=0.7\r\n");
    EXPECT_TRUE(boites.shown().isEmpty());
}

TEST_F(Matieres_, DeletingSelectsTheMaterialAbove)
{
    MatiereCourante.Nom = QStringLiteral("Par defaut");
    t->matieres->RemplirComboMatieres();
    // The first material cannot be deleted. The refusal has only an OK button and no answer is
    // queued, since nothing is asked.
    Cliquer(2);
    EXPECT_EQ(boites.messageNumbers(), QList<int>{19});
    EXPECT_EQ(boites.messages()[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(Matieres.size(), 3u);

    boites.clear();
    Choisir(2);
    boites.queueAnswer(MessageAnswer::No);
    Cliquer(2);
    EXPECT_EQ(boites.messageNumbers(), QList<int>{20});
    EXPECT_EQ(Matieres.size(), 3u);

    boites.clear();
    boites.queueAnswer(MessageAnswer::Yes);
    Cliquer(2);
    // Removing row 2 selects row 1, and the next deletion selects row 0, so a material remains
    // selected throughout.
    EXPECT_EQ(Items(), (QStringList{QStringLiteral("Par defaut - 65%"),
                                    QStringLiteral("Polystyrène - 70%")}));
    EXPECT_EQ(t->m.comboMatieres->currentIndex(), 1);
    EXPECT_EQ(MatiereCourante.Nom, QStringLiteral("Polystyrène"));
    // The whole section leaves the file, and MatiereUtilisee names the material now selected.
    EXPECT_EQ(Lire(CheminFichierIni), Parametres("Polystyrène") + ParDefaut + Polystyrene);

    boites.queueAnswer(MessageAnswer::Yes);
    Cliquer(2);
    EXPECT_EQ(Items(), QStringList{QStringLiteral("Par defaut - 65%")});
    EXPECT_EQ(MatiereCourante.Nom, QStringLiteral("Par defaut"));
    // The selection after a deletion applies the row as a user's choice would: 65 % gives 130.
    EXPECT_EQ(t->c.hscChauffeDecoupe->value(), 130);
    EXPECT_EQ(Lire(CheminFichierIni), Parametres("Par defaut") + ParDefaut);
}

// The list on the cut tab of the real window. Its open list shows every item whole, as wide as
// the longest one and never wider than the screen, after each change that refills or rewrites
// it; the closed box keeps the place and the width of the tab's layout. Checked with a style
// that opens the list as a menu and one that drops it below the box.
class ListeMatieresFenetre : public FenetreTest
{
protected:
    // The style belongs to the whole application, so it is put back for the tests that follow.
    void TearDown() override
    {
        QApplication::setStyle(styleAvant);
        FenetreTest::TearDown();
    }
    // Read when the fixture is constructed, before the test body changes the style.
    const QString styleAvant = QApplication::style()->name();
};

TEST_F(ListeMatieresFenetre, OpenListShowsEveryItemWhole)
{
    frmTarvelo &f = Montree(1280, 800);
    f.SSTab1->setCurrentIndex(1);
    QComboBox *liste = f.comboMatieres;
    // Taken with the cut tab in front and before any step, as the reference for the closed box
    // after each change.
    const QRect place = liste->geometry();
    const int ecran = liste->screen()->availableGeometry().width();
    const QString longue = QStringLiteral("Polystyrène extrudé haute densité bleu 40 kg/m³");
    const QString tropLongue = QString(QStringLiteral("Mousse polyuréthane ")).repeated(12);

    const auto nouvelle = [&](const QString &nom) {
        dialogues.queueInput(nom);
        QTest::mouseClick(f.cmdGestionMatiere(0), Qt::LeftButton);
    };
    const auto supprimer = [&](const QString &nom) {
        // Matched by its start because the item's text continues with the heat and, in Expert
        // mode, the speed and kerf.
        uikit::setListIndex(liste, liste->findText(nom, Qt::MatchStartsWith));
        dialogues.queueAnswer(platform::MessageAnswer::Yes);
        QTest::mouseClick(f.cmdGestionMatiere(2), Qt::LeftButton);
    };
    const auto expert = [&](bool oui) {
        // The mode is set before refilling, because the item texts are built from it.
        ModeNormalExpert = oui ? QStringLiteral("Expert") : QStringLiteral("Normal");
        f.RemplirComboMatieres();
    };
    struct Etape
    {
        const char *Nom;
        std::function<void()> Faire;
    };
    // The steps build on each other: each works on the list left by the one before, so their order
    // cannot be changed freely. The deletions, for example, need the names added earlier.
    const Etape etapes[] = {
        {"the first-run list", [] {}},
        {"a long name added", [&] { nouvelle(longue); }},
        {"refilled in Expert mode", [&] { expert(true); }},
        {"its values updated",
         [&] {
             uikit::setListIndex(liste, liste->findText(longue, Qt::MatchStartsWith));
             f.hscVitesseBDD->setValue(f.hscVitesseBDD->maximum());
             QTest::mouseClick(f.cmdGestionMatiere(1), Qt::LeftButton);
         }},
        {"more items than the list shows at once",
         [&] {
             for (int i = 0; i < 12; ++i)
                 nouvelle(QStringLiteral("Mousse %1").arg(i));
         }},
        {"a name wider than the screen", [&] { nouvelle(tropLongue); }},
        {"that one deleted", [&] { supprimer(tropLongue); }},
        {"back to Normal mode", [&] { expert(false); }},
        {"the long one deleted", [&] { supprimer(longue); }},
    };
    for (const Etape &etape : etapes) {
        // The change is made once and then measured under both styles, so a list filled under one
        // style must also open correctly after a switch to the other.
        etape.Faire();
        for (const char *style : {"Fusion", "Windows"}) {
            QApplication::setStyle(QString::fromLatin1(style));
            const std::string cas = std::string(etape.Nom) + ", " + style;
            ASSERT_GT(liste->count(), 0) << cas;
            // Measured after the style change, which may alter the view's font.
            const QFontMetrics mesure(liste->view()->font());
            int texte = 0;
            for (int i = 0; i < liste->count(); ++i)
                texte = std::max(texte, mesure.horizontalAdvance(liste->itemText(i)));
            liste->showPopup();
            // The view's window is the popup itself, frame included, while the viewport is the
            // part left for the text.
            QWidget *ouverte = liste->view()->window();
            ASSERT_TRUE(ouverte->isVisible()) << cas;
            // Text narrower than the screen must fit in the viewport, with at most 60 pixels added
            // around it unless the closed box is wider: a 400 pixel text allows a popup of 460.
            // Longer text cannot fit, and the popup then takes exactly the available screen width.
            if (texte < ecran) {
                EXPECT_GE(liste->view()->viewport()->width(), texte) << cas;
                // No wider than its items need: frames, margins and a scroll bar.
                EXPECT_LE(ouverte->width(), std::max(place.width(), texte + 60)) << cas;
            } else {
                EXPECT_EQ(ouverte->width(), ecran) << cas;
            }
            EXPECT_LE(ouverte->width(), ecran) << cas;
            liste->hidePopup();
            // Opening the list or adding a long item must not make the layout move or widen the
            // closed box.
            EXPECT_EQ(liste->geometry(), place) << cas;
        }
    }
    EXPECT_TRUE(dialogues.allAnswersUsed());
}

} // namespace
