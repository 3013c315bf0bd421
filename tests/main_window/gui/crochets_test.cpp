// The hooks nothing connects yet: their buttons wait disabled, saying so, and the README's list
// of what the program does not do yet names the same hooks.
#include "main_window/gui/fenetre_test.h"
#include "vectoriser/windows/vectorisation_fenetre.h"

#include <QFile>
#include <QTest>

namespace {

using CrochetsTest = FenetreTest;

// Update with BrancherCrochetsFenetre when a window connects its hook.
const QStringList CrochetsEncoreVides = {"MontrerInformations"};

TEST_F(CrochetsTest, TheProgramLeavesTheseHooksEmptyAndTheReadmeSaysSo)
{
    // Connected as the program does: at start-up, by the main window's load, and by main.
    BrancherCrochetsFenetre();
    BrancherVectorisation(Fenetre());
    EXPECT_EQ(CrochetsVides(), CrochetsEncoreVides);

    QFile readme(QStringLiteral(TARVELO_FIXTURES_DIR "/../../README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(readme.readAll());
    const qsizetype debut = texte.indexOf(QStringLiteral("## What the program does not do yet"));
    ASSERT_GE(debut, 0);
    const QString section =
        texte.mid(debut, texte.indexOf(QStringLiteral("\n## "), debut + 1) - debut);
    CrochetsFenetre() = CrochetsFenetrePrincipale{};
    for (const QString &crochet : CrochetsVides()) // every hook
        EXPECT_EQ(section.contains(QLatin1Char('`') + crochet + QLatin1Char('`')),
                  CrochetsEncoreVides.contains(crochet))
            << crochet.toStdString();
}

TEST_F(CrochetsTest, ButtonsOfAnEmptyHookAreDisabledUntilItIsConnected)
{
    frmTarvelo &f = Montree(1280, 800);
    // Windows built with the frame connect their own hooks: start from none connected.
    CrochetsFenetre() = CrochetsFenetrePrincipale{};
    f.ActualiserFonctionsDisponibles();
    f.AppliquerLegendes(LegendesFrancais());
    const QString nonDisponible = QStringLiteral("Fonction pas encore disponible");
    for (QAbstractButton *bouton :
         {f.cmdSettings, f.cmdRafraichir, f.chkVoirPoints, f.chkCouleurProfils, f.chkZoomProjet}) {
        EXPECT_FALSE(bouton->isEnabled()) << bouton->objectName().toStdString();
        EXPECT_EQ(bouton->toolTip(), nonDisponible) << bouton->objectName().toStdString();
    }
    int parametres = 0;
    QTest::mouseClick(f.cmdSettings, Qt::LeftButton);
    EXPECT_EQ(parametres, 0);

    // Connected while the wire panel covers the button: usable once the panel goes.
    f.pctFil->show();
    CrochetsFenetre().MontrerParametresTables = [&] { ++parametres; };
    f.ActualiserFonctionsDisponibles();
    EXPECT_FALSE(f.cmdSettings->isEnabled());
    EXPECT_EQ(f.cmdSettings->toolTip(), QStringLiteral("Paramètres machine"));
    f.pctFil->hide();
    ASSERT_TRUE(f.cmdSettings->isEnabled());
    QTest::mouseClick(f.cmdSettings, Qt::LeftButton);
    EXPECT_EQ(parametres, 1);
    EXPECT_FALSE(f.cmdRafraichir->isEnabled()) << "the other hooks are still empty";

    // The captions again (a language change) keep the word on the waiting buttons.
    f.AppliquerLegendes(LegendesFrancais());
    EXPECT_EQ(f.cmdRafraichir->toolTip(), nonDisponible);
    EXPECT_EQ(f.cmdSettings->toolTip(), QStringLiteral("Paramètres machine"));
}

} // namespace
