/*
 * Drives the settings window with simulated clicks and keys, then checks the globals, the settings
 * file and the message boxes. The window takes its first state from CoeffNett, ModeNormalExpert
 * and Langue when it is built, so a test sets them before constructing it. The coefficient follows
 * the bar at once and stays in memory, while mode and language are in the globals and the file
 * once the window has closed. Closing in Normal mode also hands slider positions to the
 * ReglerCurseursModeNormal callback. Message boxes go to a scripted service that records them.
 */
#include "core/windows/informations.h"

#include "core/model/demarrage.h"
#include "core/model/gestion_ini.h"
#include "core/model/type_machine.h"
#include "platform/core/dialogs.h"
#include "texts/model/legendes_informations.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

namespace {

// A file that cannot be opened reads as empty; the tests here expect some text, so that shows up
// as a mismatch.
QByteArray Lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Clicks a check box or an option on its box: the label of an option does not fill the widget,
// so a click in its middle can fall beside it.
void Clic(QAbstractButton *bouton)
{
    QTest::mouseClick(bouton, Qt::LeftButton, {}, QPoint(6, bouton->height() / 2));
}

// Holds the same values as the globals set in SetUp, so the file and the memory agree when a
// window is built.
constexpr char IniInitial[] = "[Parametres]\r\nModeNormalExpert=Normal\r\nLangue=francais\r\n"
                              "CoeffNett=3000\r\n";

class Informations : public ::testing::Test
{
protected:
    // Also called by hand between the cases of a loop, so it must restore all the state by itself.
    void SetUp() override
    {
        CheminFichierIni = home.file(QStringLiteral("Tarvelo.ini"));
        QFile f(CheminFichierIni);
        // WriteOnly alone empties an existing file, which matters when SetUp runs again over a
        // file that a window has changed.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(IniInitial);
        f.close();
        CoeffNett = 3000.0f;
        ModeNormalExpert = QStringLiteral("Normal");
        Langue = QStringLiteral("francais");
        TableMachineCourante = TableMachine{};
        TableMachineCourante.VitesseDecoupeParDefaut = 4.1f;
        TableMachineCourante.SaigneeParDefaut = 1.0f;
    }
    void TearDown() override { CheminFichierIni.clear(); }

    // Unlocks the mode box and picks a mode as a user would.
    static void ChoisirMode(frmInformations &f, int index)
    {
        // A click on a box already ticked would lock the mode again, and a window that holds
        // Expert mode has it ticked from the start.
        if (!f.chkActiverLeChangementDeMode->isChecked()) {
            Clic(f.chkActiverLeChangementDeMode);
        }
        Clic(f.optNormalExpert[std::size_t(index)]);
    }

    TempHome home;
    platform::ScriptedDialogService boites;
    // Declared after boites, so it is destroyed first and the service is still alive when it stops
    // being the installed one.
    platform::ScopedDialogs installees{boites};
};

TEST_F(Informations, LoadShowsTheCoefficientModeAndLanguage)
{
    struct Cas
    {
        float Coeff;
        int Barre; // also the coefficient in force afterwards
    };
    // A hand-edited coefficient outside the bar is brought to its nearest end.
    for (const Cas c : {Cas{1200.4f, 1200}, Cas{9000.0f, 5000}, Cas{2.0f, 10}, Cas{3000, 3000},
                        Cas{5000.0f, 5000}}) {
        CoeffNett = c.Coeff;
        frmInformations f;
        EXPECT_EQ(f.hscNettoyageDXF->value(), c.Barre) << c.Coeff;
        // The value brought into range is also put back in the global: 9000 becomes 5000, 2
        // becomes 10, and 1200.4 loses its fraction.
        EXPECT_EQ(CoeffNett, float(c.Barre)) << c.Coeff;
        EXPECT_EQ(f.cmdNettoyageValeurDefaut->text(), QString::number(c.Barre));
    }

    ModeNormalExpert = QStringLiteral("Expert");
    Langue = QStringLiteral("english");
    {
        frmInformations f;
        EXPECT_TRUE(f.optNormalExpert[1]->isChecked());
        EXPECT_TRUE(f.optNormalExpert[0]->isEnabled() && f.optNormalExpert[1]->isEnabled());
        // A stored Expert mode opens with the box ticked and both options enabled; a stored Normal
        // mode opens locked, as the last block shows.
        EXPECT_TRUE(f.chkActiverLeChangementDeMode->isChecked());
        EXPECT_TRUE(f.optLangue[2]->isChecked());
    }
    EXPECT_TRUE(boites.shown().isEmpty()) << "a stored Expert mode shows no warning at load";

    ModeNormalExpert = QStringLiteral("expert"); // only the exact text is Expert
    Langue = QStringLiteral("English");          // no option has this value: the first stays
    frmInformations f;
    EXPECT_TRUE(f.optNormalExpert[0]->isChecked());
    EXPECT_FALSE(f.optNormalExpert[0]->isEnabled() || f.optNormalExpert[1]->isEnabled());
    EXPECT_FALSE(f.chkActiverLeChangementDeMode->isChecked());
    EXPECT_TRUE(f.optLangue[0]->isChecked());
}

TEST_F(Informations, CoefficientChangesInMemoryOnly)
{
    frmInformations f;
    f.show();
    f.hscNettoyageDXF->setValue(1200);
    EXPECT_EQ(CoeffNett, 1200.0f);
    EXPECT_EQ(f.cmdNettoyageValeurDefaut->text(), QStringLiteral("1200"));
    // OK writes the mode and the language, so the file stays equal to IniInitial only if the
    // coefficient is left out.
    QTest::mouseClick(f.cmdOK, Qt::LeftButton);
    EXPECT_EQ(CoeffNett, 1200.0f);
    EXPECT_EQ(Lire(CheminFichierIni), QByteArray(IniInitial)) << "CoeffNett is never written";

    f.show();
    // The caption of this button shows the current value, 1200 here, but a click on it restores
    // the default of 3000.
    QTest::mouseClick(f.cmdNettoyageValeurDefaut, Qt::LeftButton);
    EXPECT_EQ(f.hscNettoyageDXF->value(), 3000);
    EXPECT_EQ(CoeffNett, 3000.0f);
    EXPECT_EQ(f.cmdNettoyageValeurDefaut->text(), QStringLiteral("3000"));
}

TEST_F(Informations, ModeOptionsFollowTheUnlockBox)
{
    frmInformations f;
    f.show();
    // Qt does not pass mouse clicks to a disabled widget, so the click has no effect.
    Clic(f.optNormalExpert[1]);
    EXPECT_TRUE(f.optNormalExpert[0]->isChecked()) << "locked: the mode cannot change";

    Clic(f.chkActiverLeChangementDeMode);
    EXPECT_TRUE(f.optNormalExpert[0]->isEnabled() && f.optNormalExpert[1]->isEnabled());
    Clic(f.chkActiverLeChangementDeMode);
    EXPECT_FALSE(f.optNormalExpert[0]->isEnabled() || f.optNormalExpert[1]->isEnabled());

    f.chkActiverLeChangementDeMode->setTristate(true);
    f.chkActiverLeChangementDeMode->setCheckState(Qt::PartiallyChecked);
    // setCheckState emits no clicked signal, so the handler is called directly. The options were
    // locked just before and must stay so.
    f.chkActiverLeChangementDeMode_Click();
    EXPECT_FALSE(f.optNormalExpert[1]->isEnabled()) << "the grey state changes nothing";
}

TEST_F(Informations, ExpertWarningOnlyWhenClickedWhileVisible)
{
    frmInformations f;
    f.optNormalExpert[1]->setChecked(true); // hidden window: nothing to warn
    EXPECT_TRUE(boites.shown().isEmpty());
    // Back to Normal, so that the choice made below is a real change of option in a visible
    // window.
    f.optNormalExpert[0]->setChecked(true);

    f.show();
    ChoisirMode(f, 1);
    ASSERT_EQ(boites.messages().size(), 1);
    const platform::MessageRequest avis = boites.messages().front();
    EXPECT_EQ(avis.text, QString::fromUtf8(TexteAvertissementModeExpert));
    EXPECT_EQ(avis.title, QStringLiteral("Tarvelo"));
    EXPECT_EQ(avis.icon, platform::MessageIcon::None);
    EXPECT_EQ(avis.buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(avis.text.count(QStringLiteral("\r\n")), 4) << "five lines";

    // The count is still the one box of the Expert choice above.
    ChoisirMode(f, 0);
    EXPECT_EQ(boites.messages().size(), 1) << "Normal mode needs no warning";
}

TEST_F(Informations, EveryWayOfClosingValidates)
{
    struct Fermeture
    {
        const char *Nom;
        std::function<void(frmInformations &)> Fermer;
    };
    // Escape and the close box save the choices just as OK does; the window has no way to cancel.
    const Fermeture fermetures[] = {
        {"OK", [](frmInformations &f) { QTest::mouseClick(f.cmdOK, Qt::LeftButton); }},
        {"Enter", [](frmInformations &f) { QTest::keyClick(&f, Qt::Key_Return); }},
        {"Escape", [](frmInformations &f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"close box", [](frmInformations &f) { f.close(); }},
    };
    for (const Fermeture &fermeture : fermetures) {
        // The previous case left Expert and english in the globals and in the file. Without this,
        // the later cases would pass even if their way of closing saved nothing.
        SetUp();
        frmInformations f;
        f.show();
        ChoisirMode(f, 1);
        Clic(f.optLangue[2]); // UK english
        fermeture.Fermer(f);
        EXPECT_FALSE(f.isVisible()) << fermeture.Nom;
        EXPECT_EQ(ModeNormalExpert, QStringLiteral("Expert")) << fermeture.Nom;
        EXPECT_EQ(Langue, QStringLiteral("english")) << fermeture.Nom;
        // The whole file is compared: two values change in place, and the order of the keys and
        // the coefficient stay as they were.
        EXPECT_EQ(Lire(CheminFichierIni),
                  QByteArray("[Parametres]\r\nModeNormalExpert=Expert\r\nLangue=english\r\n"
                             "CoeffNett=3000\r\n"))
            << fermeture.Nom;
    }
}

TEST_F(Informations, NormalModeSetsTheSlidersFromTheTable)
{
    // An optional tells "not called" apart from a call with zeros. It is declared before the
    // window, so it outlives the callback that refers to it.
    std::optional<CurseursModeNormal> recu;
    frmInformations f;
    f.ReglerCurseursModeNormal = [&](CurseursModeNormal c) { recu = c; };

    f.show();
    ChoisirMode(f, 1);
    f.cmdOK_Click();
    EXPECT_FALSE(recu.has_value()) << "Expert mode keeps the material's speed and kerf";

    // OK has hidden the window; it is shown again so that the mode is picked by clicks, as a user
    // would.
    f.show();
    ChoisirMode(f, 0);
    f.cmdOK_Click();
    ASSERT_TRUE(recu.has_value());
    EXPECT_EQ(recu->Vitesse, 41) << "4.1 mm/s: the float product is 41, not 40.99...";
    EXPECT_EQ(recu->Saignee, 10);

    struct Cas
    {
        float Vitesse, Saignee;
        int32_t CurseurVitesse, CurseurSaignee;
    };
    for (const Cas c : {Cas{4.0f, 1.0f, 40, 10}, Cas{0.7f, 1.15f, 7, 11}, Cas{2.55f, 0.3f, 25, 3},
                        Cas{-1.0f, 0.0f, -10, 0}}) {
        TableMachine t;
        t.VitesseDecoupeParDefaut = c.Vitesse;
        t.SaigneeParDefaut = c.Saignee;
        // The sliders count tenths, and the fraction is cut, not rounded: 1.15 gives 11.5, then
        // 11, and 2.55 gives 25. The product must stay in float: 0.7f times 10 is 7 in float but
        // just under 7 in double, which would be cut to 6. A negative speed is not limited: -1
        // gives -10.
        const CurseursModeNormal r = CalculerCurseursModeNormal(t);
        EXPECT_EQ(r.Vitesse, c.CurseurVitesse) << c.Vitesse;
        EXPECT_EQ(r.Saignee, c.CurseurSaignee) << c.Saignee;
    }
}

TEST_F(Informations, ShownModalAndReportsAModeChange)
{
    frmInformations &f = FenetreInformations();
    EXPECT_EQ(&f, &FenetreInformations()) << "built once";
    QWidget proprietaire;
    // AfficherInformations returns only when the window closes, so the user's actions are queued
    // first and run inside its event loop.
    QTimer::singleShot(0, [&f] {
        ChoisirMode(f, 1);
        QTest::keyClick(&f, Qt::Key_Escape);
    });
    EXPECT_TRUE(AfficherInformations(&proprietaire));
    EXPECT_EQ(f.parentWidget(), &proprietaire);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(boites.messages().size(), 1) << "the Expert warning, the window being shown";

    QTimer::singleShot(0, [&f] { f.close(); });
    // The result tells whether the mode changed during this showing, not which mode is in force.
    EXPECT_FALSE(AfficherInformations(&proprietaire)) << "kept its state: still Expert";
    EXPECT_TRUE(f.optNormalExpert[1]->isChecked());
}

TEST(InformationsLegendes, FrenchTexts)
{
    frmInformations f;
    f.AppliquerLegendes(LegendesInformationsFrancais());
    EXPECT_EQ(f.lblVersion->text(), QStringLiteral("Version 1.0.0"));
    // Only the start of the label is compared; what follows "Anglais : " is free to change.
    EXPECT_TRUE(
        f.lblTraduction->text().startsWith(QStringLiteral("Traduction :\r\n\r\nAnglais : ")));
    EXPECT_EQ(f.frmAPropos->title(), QStringLiteral("A propos"));
    EXPECT_EQ(f.frmModeExpert->title(), QStringLiteral("Fonctionnement Normal / Expert"));
    EXPECT_EQ(f.chkActiverLeChangementDeMode->text(),
              QStringLiteral("Activer le changement de mode"));
    EXPECT_EQ(f.optNormalExpert[0]->text(), QStringLiteral("Mode Normal"));
    EXPECT_EQ(f.optNormalExpert[1]->text(), QStringLiteral("Mode Expert"));
    EXPECT_EQ(f.frmLangue->title(),
              QStringLiteral("Langue (prise en compte au prochain démarrage du logiciel)"));
    EXPECT_EQ(f.optLangue[2]->text(), QStringLiteral("UK english"));
    // TexteVersion adds no space of its own, so a caption that wants one must end with it.
    EXPECT_EQ(TexteVersion("Version"), QStringLiteral("Version1.0.0"));
}

} // namespace
