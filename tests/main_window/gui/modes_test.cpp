// Normal and Expert layouts, the pictures for the origin side, and the refresh from the machine
// table at each activation.
#include "cutting/model/decoupe.h"
#include "main_window/gui/fenetre_test.h"
#include "ui_kit/units.h"

#include <QGroupBox>
#include <QLabel>

namespace {

using ModesTest = FenetreTest;

// Design tops are twips; the window places to the nearest pixel.
void VerifierHaut(const QWidget *controle, int twips)
{
    EXPECT_EQ(controle->y(), uikit::twipsToPixels(twips)) << controle->objectName().toStdString();
}

TEST_F(ModesTest, NormalAndExpertLayouts)
{
    // Expected tops in twips, one per layout; VerifierHaut converts them to pixels before
    // comparing.
    struct Place
    {
        const QWidget *controle;
        int normal, expert;
    };
    frmTarvelo &f = Fenetre();
    const Place places[] = {
        {f.lblTitreChauffe, 2820, 2760},   {f.frameMateriaux, 3090, 3000},
        {f.hscChauffeDecoupe, 330, 240},   {f.lblChauffeDecoupe, 360, 270},
        {f.comboMatieres, 830, 1290},      {f.cmdGestionMatiere(2), 1360, 1740},
        {f.frameOriginesManu, 2300, 2740}, {f.frameFleches, 300, 700},
        {f.optGoManuel, 795, 1195},
    };
    const QWidget *expertSeulement[] = {
        f.hscVitesseBDD,    f.lblVitesseDecoupe, f.hscSaigneeBDD,         f.lblValeurSaignee,
        f.imgVitesseManuel, f.hscVitesseManuel,  f.lblValeurVitesseManuel};
    // The mode is matched with its exact letter case: only "Expert" gives the Expert layout, while
    // "expert" and "EXPERT" are expected to give the Normal one. Starting with "Expert" means the
    // later modes must move and hide controls again, not merely leave a fresh window as it was.
    for (const QString &mode : {QStringLiteral("Expert"), QStringLiteral("Normal"),
                                QStringLiteral("expert"), QStringLiteral("EXPERT")}) {
        SCOPED_TRACE(mode.toStdString());
        const bool expert = mode == QLatin1String("Expert");
        f.PositionEtAffichageDesControlesModeNormalOuExpert(mode);
        for (const Place &p : places)
            VerifierHaut(p.controle, expert ? p.expert : p.normal);
        // isHidden() reads the control's own state. isVisible() would also be false whenever a
        // parent is hidden, for instance if the window is not shown or the control sits on another
        // tab.
        for (const QWidget *controle : expertSeulement)
            EXPECT_EQ(!controle->isHidden(), expert) << controle->objectName().toStdString();
        // frameDecalage goes the other way from the list above: it is shown in Normal mode and
        // hidden in Expert mode.
        EXPECT_EQ(!f.frameDecalage->isHidden(), !expert);
        EXPECT_EQ(f.frameMateriaux->height(), uikit::twipsToPixels(expert ? 2370 : 2210));
        EXPECT_EQ(f.cmdInformation->property("image").toString(),
                  expert ? QStringLiteral("info_expert") : QStringLiteral("info_normal"));
    }
    // Hidden controls keep their Expert positions.
    f.PositionEtAffichageDesControlesModeNormalOuExpert(QStringLiteral("Expert"));
    f.PositionEtAffichageDesControlesModeNormalOuExpert(QStringLiteral("Normal"));
    // hscSaigneeBDD is hidden by now, yet its top must still be the 900 twips of the Expert
    // layout.
    VerifierHaut(f.hscSaigneeBDD, 900);
}

TEST_F(ModesTest, OriginSidePicturesAndPositionButtons)
{
    frmTarvelo &f = Fenetre();
    struct Cas
    {
        bool haut, automatique, rangement;
    };
    // The automatic origin and the parking flag have opposite values in both cases, so a button
    // wired to the wrong one of the two flags fails here.
    for (const Cas &c : {Cas{true, false, true}, Cas{false, true, false}}) {
        TableMachineCourante.OrigineEnHaut = c.haut;
        TableMachineCourante.OrigineAutomatique = c.automatique;
        TableMachineCourante.ActiverRangementAuto = c.rangement;
        f.ControleImageHautBasEtRetourOrigine();
        const QString cote = c.haut ? QStringLiteral("top") : QStringLiteral("bottom");
        // Only %1 is replaced; the last digit is plain text that matches the index of the button.
        // With the origin at the top this gives "entry_top_1", and below "exit_top_2".
        EXPECT_EQ(f.optEntrerBloc(1)->property("image").toString(),
                  QStringLiteral("entry_%1_1").arg(cote));
        EXPECT_EQ(f.optSortirBloc(2)->property("image").toString(),
                  QStringLiteral("exit_%1_2").arg(cote));
        EXPECT_EQ(f.cmdDecouper->property("image").toString(), QStringLiteral("cut_") + cote);
        EXPECT_EQ(f.optHomeY->property("image").toString(), QStringLiteral("home_y_") + cote);
        EXPECT_EQ(f.cmdRetourOrigine->isEnabled(), c.automatique);
        EXPECT_EQ(f.cmdPlierLePortique->isEnabled(), c.rangement);
    }
}

class RafraichissementTest : public FenetreTest
{
public:
    // Stores the speed as raw text, so a test can also put an empty or negative value under the
    // key that the next activation reads in Expert mode.
    void EcrireVitesse(const char *vitesse)
    {
        EcrireCleIni(QStringLiteral("Matiere_Par defaut"), QStringLiteral("VitesseDecoupeExpert"),
                     QString::fromUtf8(vitesse));
    }
};

TEST_F(RafraichissementTest, SpeedRangeFollowsTheTable)
{
    frmTarvelo &f = Fenetre();
    const float vmax = TableMachineCourante.VmaxSansAccXY;
    // The sliders count tenths of a mm/s, so a top speed of 12.5 gives a maximum of 125 and the
    // minimum of 1 stands for 0.1 mm/s.
    EXPECT_EQ(f.hscVitesseBDD->maximum(), int(std::lround(vmax * 10)));
    TableMachineCourante.VmaxSansAccXY = 12.5f;
    // Changing the table does not touch the sliders by itself; the new range is expected once the
    // window is activated.
    f.Activate();
    EXPECT_EQ(f.hscVitesseBDD->maximum(), 125);
    EXPECT_EQ(f.hscVitesseManuel->maximum(), 125);
    EXPECT_EQ(f.hscVitesseBDD->minimum(), 1);

    // Outside the 16-bit range of a slider: brought to the bound.
    TableMachineCourante.VmaxSansAccXY = 5000.0f;
    f.Activate();
    // 5000 mm/s would need 50000 steps, so the maximum stops at 32767, and no message is shown for
    // it.
    EXPECT_EQ(f.hscVitesseBDD->maximum(), 32767);
    EXPECT_EQ(dialogues.messages().size(), 0);
}

// In Expert mode the material's stored speed goes on the sliders: above the range it is message
// 4 and the maximum; below it (a speed under 0.1 mm/s, a missing key) the minimum, silently.
TEST_F(RafraichissementTest, ExpertSpeedOfTheMaterial)
{
    ModeNormalExpert = QStringLiteral("Expert");
    frmTarvelo &f = Fenetre();
    TableMachineCourante.VmaxSansAccXY = 20.0f;
    struct Cas
    {
        const char *stockee;
        int valeur;
        bool message4;
    };
    // The range ends at 200 here. "20" falls exactly on that bound and passes without a message,
    // while "20.5" would be 205 and is brought back to 200 with message 4. "0.04" is less than one
    // step and goes up to 1.
    const Cas cas[] = {
        {"4.0", 40, false}, {"20", 200, false}, {"20.5", 200, true},
        {"0.04", 1, false}, {"", 1, false},     {"-3", 1, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.stockee);
        // Without this, message 4 from the "20.5" case would still be counted in the cases after
        // it.
        dialogues.clear();
        EcrireVitesse(c.stockee);
        f.Activate();
        EXPECT_EQ(f.hscVitesseBDD->value(), c.valeur);
        EXPECT_EQ(f.hscVitesseManuel->value(), c.valeur);
        EXPECT_EQ(dialogues.wasShown(4), c.message4);
        EXPECT_FLOAT_EQ(VitesseCourante, float(c.valeur) / 10.0f);
        // The expected text is built from whole numbers, so no rounding or locale can alter it: 40
        // gives "4.0 mm/s" and 1 gives "0.1 mm/s".
        EXPECT_EQ(f.lblVitesseDecoupe->text(), QString::number(c.valeur / 10) + QLatin1Char('.') +
                                                   QString::number(c.valeur % 10) +
                                                   QStringLiteral(" mm/s"));
    }
}

TEST_F(RafraichissementTest, NormalModeLeavesTheSpeedAlone)
{
    ModeNormalExpert = QStringLiteral("Normal");
    frmTarvelo &f = Fenetre();
    // 33 differs from the 90 that the stored speed of 9.0 would give, so a reload in Normal mode
    // would show.
    f.hscVitesseBDD->setValue(33);
    EcrireVitesse("9.0");
    f.Activate();
    EXPECT_EQ(f.hscVitesseBDD->value(), 33);
}

TEST_F(RafraichissementTest, ActivationFramesTheTravelAndStoresNoSnapshot)
{
    frmTarvelo &f = Montree(1280, 800);
    ZoneTravail &zone = ZoneTravailProgramme();
    // The number of undo states is noted first, because framing the travel again must not add a
    // step to the undo list.
    const std::size_t etats = zone.EtatsAnnulation.size();
    uikit::setCheck(f.chkZoomProjet, true);
    f.Activate();
    EXPECT_FALSE(f.chkZoomProjet->isChecked()) << "the project zoom is undone";
    EXPECT_EQ(zone.EtatsAnnulation.size(), etats);
    EXPECT_EQ(zone.Machine.CourseX, TableMachineCourante.CourseX);

    int vuesDecoupe = 0;
    CrochetsFenetre().RedessinerVueDecoupe = [&] { ++vuesDecoupe; };
    f.SSTab1->setCurrentIndex(1);
    // Switching tabs may redraw the cut view too, so the count restarts here and covers the
    // activation alone.
    vuesDecoupe = 0;
    f.Activate();
    EXPECT_EQ(vuesDecoupe, 1) << "on the cut tab every activation redraws the cut view";
}

TEST_F(RafraichissementTest, ModalWindowsRefreshOnReturn)
{
    frmTarvelo &f = Fenetre();
    int parametres = 0;
    // The hook stands in for the settings window and changes the table as a user would. The test
    // never calls Activate() afterwards, so the click itself has to bring the slider to 7.0 x 10 =
    // 70.
    CrochetsFenetre().MontrerParametresTables = [&] {
        ++parametres;
        TableMachineCourante.VmaxSansAccXY = 7.0f; // a table changed in that window
    };
    f.ActualiserFonctionsDisponibles();
    f.cmdSettings->click();
    EXPECT_EQ(parametres, 1);
    EXPECT_EQ(f.hscVitesseBDD->maximum(), 70);

    // The settings dialog: a changed mode relays out and refills the material list.
    CrochetsFenetre().MontrerInformations = [] { ModeNormalExpert = QStringLiteral("Expert"); };
    ModeNormalExpert = QStringLiteral("Normal");
    f.cmdInformation->click();
    // ModePrecedent keeps the mode from before the dialog, even though the hook has since set
    // "Expert".
    EXPECT_EQ(f.ModePrecedent, QStringLiteral("Normal"));
    EXPECT_FALSE(f.hscSaigneeBDD->isHidden());
    EXPECT_TRUE(f.comboMatieres->itemText(0).endsWith(QStringLiteral("mm")));
    // Unchanged mode: nothing relaid out.
    f.hscSaigneeBDD->hide();
    // The hook sets "Expert" again, so the mode does not change. The slider hidden by hand acts as
    // a marker: a new Expert layout would show it again.
    f.cmdInformation->click();
    EXPECT_TRUE(f.hscSaigneeBDD->isHidden());
}

TEST_F(RafraichissementTest, ScreenshotsAt1280x800)
{
    for (const char *mode : {"Normal", "Expert"}) {
        ModeNormalExpert = QString::fromUtf8(mode);
        // The mode is set before the window is taken again, and the reference is renewed on each
        // turn rather than kept across this call.
        DetruireFenetrePrincipale();
        frmTarvelo &f = Montree(1280, 800);
        f.AppliquerLegendes(LegendesFrancais());
        AfficherNomMachineIni(CouleurVertClair);
        RafraichirLienCarte();
        f.Activate();
        // Two pictures are taken per mode, one before and one after the move to the cut tab, under
        // names such as "fenetre_normal" and "fenetre_normal_decoupe". The body compares nothing.
        Capture(f, QStringLiteral("fenetre_%1").arg(QString::fromUtf8(mode).toLower()));
        f.SSTab1->setCurrentIndex(1);
        Capture(f, QStringLiteral("fenetre_%1_decoupe").arg(QString::fromUtf8(mode).toLower()));
    }
}

} // namespace
