// The layout of the right-hand views at several window sizes, the panels over the left column,
// and the controls of the frame.
#include "core/model/deplacements.h"
#include "core/model/salves.h"
#include "main_window/gui/fenetre_test.h"
#include "main_window/windows/inventaire_fenetre.h"
#include "texts/model/legendes.h"
#include "ui_kit/stacked_pair.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using DispositionTest = FenetreTest;

// Heights by band of H (the entry band is 25 pixels high, the views start at 1).
TEST_F(DispositionTest, ViewsFollowTheWindowHeight)
{
    struct Cas
    {
        int H;
        bool agrandie;
        int hauteurSequ, hautTransf, hauteurTransf, hautBandeau;
    };
    const Cas cas[] = {
        {200, false, 138, 139, 139, 278}, // below 305: laid out as for 305
        {305, false, 138, 139, 139, 278}, // 305 is in the middle band
        {673, false, 322, 323, 323, 646}, // (673 - 25 - 3) / 2 rounded down
        {674, false, 321, 322, 325, 647}, // 674 is in the upper band: 321
        {800, false, 321, 322, 451, 773},
        {200, true, -1, 1, 277, 278}, // enlarged: the work area covers the preview
        {800, true, -1, 1, 772, 773},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(testing::Message() << "H " << c.H << (c.agrandie ? " enlarged" : ""));
        ZoneTravailProgramme().ZoneTravailAgrandie = c.agrandie;
        frmTarvelo &f = Montree(1280, c.H);
        if (c.hauteurSequ >= 0) {
            EXPECT_EQ(f.pctSequ->height(), c.hauteurSequ);
        }
        EXPECT_EQ(f.pctTransf->y(), c.hautTransf);
        EXPECT_EQ(f.pctTransf->height(), c.hauteurTransf);
        EXPECT_EQ(f.pctBandeauSaisie->y(), c.hautBandeau);
        EXPECT_EQ(f.pctDecoupe->height(), c.H - 2);
        EXPECT_EQ(f.pctDecoupe->width(), f.pctSequ->width());
        EXPECT_EQ(f.pctAjoutPoint->geometry(), QRect(-1, f.pctSequ->height() - 29, 30, 30));
    }
}

TEST_F(DispositionTest, WidthsFollowOnlyAbove312)
{
    frmTarvelo &f = Montree(1280, 800);
    EXPECT_EQ(f.pctSequ->width(), 1006);
    EXPECT_EQ(f.pctTransf->width(), 1006);
    EXPECT_EQ(f.pctBandeauSaisie->width(), 1006);
    EXPECT_EQ(f.pctSequ->x(), 273);
    const int gauche = 1280 - CoteBoutonColonne - 3;
    for (QWidget *bouton :
         {f.cmdAfficherSensSequ, f.cmdInverserSensSequ, f.cmdMiroirFichierSource, f.chkVoirPoints,
          f.chkCouleurProfils, f.cmdAgrandirRetrecir, f.chkZoomProjet, f.chkZoomDecoupe})
        EXPECT_EQ(bouton->x(), gauche) << bouton->objectName().toStdString();
    EXPECT_EQ(f.pctZoomInfo->x(), gauche + 7);

    Montree(312, 800);
    EXPECT_EQ(f.pctSequ->width(), 1006) << "312 pixels or less keep the widths";
    EXPECT_EQ(f.cmdAfficherSensSequ->x(), gauche);
    Montree(313, 800);
    EXPECT_EQ(f.pctSequ->width(), 39);
}

// Regression guard: a window resized while minimised skipped that layout, and restoring it
// laid out nothing, so the views kept the old size. Minimised it still lays out nothing;
// restored it lays out again for its size.
TEST_F(DispositionTest, MinimisedLaysOutNothingRestoredLaysOutAgain)
{
    frmTarvelo &f = Montree(1280, 800);
    int traces = 0;
    CrochetsFenetre().TraceSequ = [&] { ++traces; };
    f.showMinimized();
    ASSERT_TRUE(f.isMinimized());
    f.resize(900, 600);
    EXPECT_EQ(traces, 0);
    EXPECT_EQ(f.pctSequ->width(), 1006) << "nothing laid out while minimised";
    f.showNormal();
    EXPECT_FALSE(f.isMinimized());
    EXPECT_EQ(f.pctSequ->width(), 900 - 274);
    EXPECT_EQ(f.pctBandeauSaisie->y(), 600 - 27);
    EXPECT_GE(traces, 1);
}

TEST_F(DispositionTest, ButtonColumnStacksFromThePreviewBottom)
{
    frmTarvelo &f = Montree(1280, 800);
    const int basSequ = f.pctSequ->y() + f.pctSequ->height(); // 322
    EXPECT_EQ(f.cmdMiroirFichierSource->y(), basSequ - 36);
    EXPECT_EQ(f.cmdInverserSensSequ->y(), basSequ - 69);
    EXPECT_EQ(f.cmdAfficherSensSequ->y(), basSequ - 102);
    EXPECT_EQ(f.chkVoirPoints->y(), basSequ + 3);
    EXPECT_EQ(f.chkCouleurProfils->y(), basSequ + 36);
    EXPECT_EQ(f.cmdAgrandirRetrecir->y(), basSequ + 69);
    EXPECT_EQ(f.chkZoomProjet->y(), basSequ + 102);
    EXPECT_EQ(f.pctZoomInfo->y(), basSequ + 102 + CoteBoutonColonne + 5);
    EXPECT_EQ(f.chkZoomDecoupe->y(), 3);

    ZoneTravailProgramme().ZoneTravailAgrandie = true;
    f.DisposerControlesFenetre();
    EXPECT_EQ(f.chkVoirPoints->y(), f.pctTransf->y() + 2);
}

TEST_F(DispositionTest, LayoutStoresNoUndoSnapshot)
{
    frmTarvelo &f = Montree(1280, 800);
    const std::size_t avant = ZoneTravailProgramme().EtatsAnnulation.size();
    f.resize(1000, 600);
    f.DisposerControlesFenetre();
    EXPECT_EQ(ZoneTravailProgramme().EtatsAnnulation.size(), avant);
    EXPECT_TRUE(ZoneTravailProgramme().SauverEtatAuTrace) << "every redraw leaves it set";
}

TEST_F(DispositionTest, CutTabRedrawsTheCutViewOnly)
{
    QStringList appels;
    auto note = [&](const char *nom) { return [&appels, nom] { appels << QLatin1String(nom); }; };
    CrochetsFenetre().RedessinerVueDecoupe = note("RedessinerVueDecoupe");
    CrochetsFenetre().AjusterEchelleVueDecoupe = note("Ajuster");
    CrochetsFenetre().DessinerSilhouetteMachine = note("Silhouette");
    CrochetsFenetre().DessinerBlocVueDecoupe = note("Bloc");
    CrochetsFenetre().TraceDecoupe = note("TraceDecoupe");
    CrochetsFenetre().TraceSequ = note("TraceSequ");
    frmTarvelo &f = Montree(1280, 800);
    appels.clear();
    f.SSTab1->setCurrentIndex(1);
    EXPECT_EQ(appels, (QStringList{"RedessinerVueDecoupe", "Ajuster", "Silhouette", "Bloc",
                                   "TraceDecoupe"}));
    EXPECT_TRUE(f.pctDecoupe->isVisible());
    EXPECT_FALSE(f.pctSequ->isVisible());
    EXPECT_TRUE(f.cmdSimulation->isVisible());
    appels.clear();
    f.SSTab1->setCurrentIndex(0);
    EXPECT_EQ(appels, QStringList{"TraceSequ"});
    EXPECT_FALSE(f.pctDecoupe->isVisible());
    EXPECT_TRUE(f.optOutils(0)->isChecked());
}

// Regression guard: a panel laid over the left column hid the controls under it, but the
// keyboard still reached them. Now they are disabled while covered and get their own state back.
TEST_F(DispositionTest, ControlsUnderAPanelAreDisabled)
{
    frmTarvelo &f = Montree(1280, 800);
    ASSERT_FALSE(f.cmdSauver(1)->isEnabled()) << "save waits for a project file";
    f.pctValidationDecoupe->show();
    for (QWidget *w : std::initializer_list<QWidget *>{f.SSTab1, f.cmdNouveauProjet,
                                                       f.cmdRafraichirUsb, f.cmdInformation})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(f.pctSequ->isEnabled()) << "the views are not covered";
    f.pctValidationDecoupe->hide();
    EXPECT_TRUE(f.SSTab1->isEnabled());
    EXPECT_TRUE(f.cmdNouveauProjet->isEnabled());
    EXPECT_FALSE(f.cmdSauver(1)->isEnabled());

    f.pctFil->show(); // from the toolbar down: the status strip stays usable
    EXPECT_FALSE(f.SSTab1->isEnabled());
    EXPECT_FALSE(f.cmdSettings->isEnabled());
    EXPECT_TRUE(f.cmdRafraichirUsb->isEnabled());
    f.pctFil->hide();
    EXPECT_TRUE(f.SSTab1->isEnabled());
}

// Regression guard: the refresh button of the status strip stays in reach while the wire
// panel's moves run, and a click pumped inside a move reloaded the table in force and sent its
// memory reads and table activation between the move's polls (a failure box would have stopped
// the polling with the wire moving). A click during a machine action is now ignored; the same
// click after the move refreshes the link.
TEST_F(DispositionTest, RefreshButtonWaitsForTheRunningMove)
{
    frmTarvelo &f = Montree(1280, 800);
    CalculTableDiviseursVitesse();
    platform::ScriptedPump pompeMouvement;
    pompeMouvement.at(3, [&] {
        carte.clearLog();
        f.cmdRafraichirUsb->click();
        EXPECT_EQ(Lettres(), "") << "no exchange of the refresh inside the move";
    });
    {
        platform::ScopedTime temps(horloge, pompeMouvement);
        int32_t nbrt = 0;
        EXPECT_EQ(MouvementUnique(3200, 0, 3200, 0, 10.0f, nbrt), FinMouvement::Signalee);
    }
    carte.clearLog();
    f.cmdRafraichirUsb->click();
    EXPECT_EQ(Lettres(), "TTTTTTT");
    EXPECT_TRUE(CorrespondanceTable);
}

TEST_F(DispositionTest, LoadPlacesPanelsAndStackedPairs)
{
    frmTarvelo &f = Fenetre();
    for (QFrame *panneau : {f.pctValidationDecoupe, f.pctRepriseDecoupe, f.pctMasquage}) {
        EXPECT_EQ(panneau->geometry(), QRect(0, 0, f.SSTab1->width(), f.height()));
        EXPECT_FALSE(panneau->isVisibleTo(&f));
    }
    EXPECT_EQ(f.pctFil->geometry(),
              QRect(0, f.cmdNouveauProjet->y(), f.SSTab1->width(), f.height()));
    for (uikit::StackedPair *paire : {f.optChauffePendantDecoupe, f.optGoManuel, f.optChauffe}) {
        EXPECT_EQ(paire->front(), 0) << paire->objectName().toStdString();
        EXPECT_EQ(paire->button(0)->parentWidget(), paire) << paire->objectName().toStdString();
        EXPECT_EQ(paire->button(1)->parentWidget(), paire) << paire->objectName().toStdString();
    }
    EXPECT_EQ(f.cmdSTOP->y(), f.cmdAnnulerDecoupe->y());
    EXPECT_FALSE(f.cmdSTOP->isVisibleTo(&f));
    // The resume panel's STOP is shown beside its launch, never stacked on it.
    EXPECT_TRUE(f.cmdStopRetourApresReprise->isVisibleTo(f.pctRepriseDecoupe));
    EXPECT_FALSE(
        f.cmdStopRetourApresReprise->geometry().intersects(f.cmdLancerRetourApresStop->geometry()));
    EXPECT_TRUE(f.optOutils(0)->isChecked());
    EXPECT_EQ(MargeAffichage, 8);
    EXPECT_TRUE(f.TimerScreenSaver->isActive());
    EXPECT_EQ(f.TimerScreenSaver->interval(), 30000);
    EXPECT_TRUE(f.KeyPreview);
    // Only the four entry fields take the Tab key; the zoom slider and the work area take the
    // focus by a click.
    for (QWidget *w : f.findChildren<QWidget *>()) {
        const bool champ = w->objectName() == QLatin1String("txtMesures") ||
                           w->objectName() == QLatin1String("txtBloc");
        EXPECT_EQ((w->focusPolicy() & Qt::TabFocus) != 0, champ) << w->objectName().toStdString();
        EXPECT_EQ(w->focusPolicy() != Qt::NoFocus, champ || w == f.sliderZoom || w == f.pctTransf)
            << w->objectName().toStdString();
    }
}

TEST_F(DispositionTest, InventoryControlsExistWithTheirContainers)
{
    frmTarvelo &f = Fenetre();
    for (const DefinitionControle &d : InventaireFenetrePrincipale()) {
        QWidget *w = f.Controle(QString::fromUtf8(d.Nom), d.Index);
        ASSERT_NE(w, nullptr) << d.Nom << "(" << d.Index << ")";
        const QString conteneur = QString::fromUtf8(d.Conteneur);
        if (conteneur == QLatin1String("SSTab1")) {
            EXPECT_EQ(w->parentWidget(), f.SSTab1->widget(d.IndexConteneur)) << d.Nom;
        } else if (!conteneur.isEmpty()) {
            EXPECT_EQ(w->parentWidget(), f.Controle(conteneur, d.IndexConteneur)) << d.Nom;
        }
    }
    EXPECT_EQ(f.optOutils(3), nullptr) << "no tool 3";
    // Options of one family are exclusive.
    uikit::selectOption(f.optEntrerBloc(2));
    EXPECT_FALSE(f.optEntrerBloc(0)->isChecked());
    // Twips inside frames: frameMateriaux at 3090 twips = 206 pixels in Normal mode.
    EXPECT_EQ(f.frameMateriaux->y(), 206);
}

TEST_F(DispositionTest, FrenchCaptionsAndTooltips)
{
    frmTarvelo &f = Fenetre();
    f.AppliquerLegendes(LegendesFrancais());
    EXPECT_EQ(f.SSTab1->tabText(1), QStringLiteral("Découpe"));
    EXPECT_EQ(f.lblBoiteOutils->text(), QStringLiteral(" Boite à outils "));
    EXPECT_EQ(f.frameFilManuel->title(), QStringLiteral("Déplacer"));
    EXPECT_EQ(f.optOutils(6)->toolTip(), QStringLiteral("Modifier le point d'entrée"));
    EXPECT_EQ(f.cmdSTOP->toolTip(), QStringLiteral("Arrêt d'urgence !"));
    EXPECT_EQ(f.pctZoomInfo->toolTip(),
              QStringLiteral("Zoom : clic droit + molette ou flèches haut et bas"));
    // Every row names a control of the window.
    for (const TexteControle &t : LegendesFrancais().FenetrePrincipale)
        EXPECT_NE(f.Controle(QString::fromUtf8(t.Controle),
                             t.Propriete == ProprieteTexte::LegendeOnglet ? -1 : t.Index),
                  nullptr)
            << t.Controle << "(" << t.Index << ")";
}

} // namespace

namespace {

// Key preview: the window's key handler sees a key before the field that has the focus, and
// may keep it from the field.
TEST_F(DispositionTest, KeyPreviewSeesKeysBeforeTheFocusedField)
{
    frmTarvelo &f = Montree(1280, 800);
    QList<int> vues;
    CrochetsFenetre().ApercuTouches = [&](int touche, int, bool enfoncee) {
        if (enfoncee)
            vues << touche;
        return touche == Qt::Key_5; // 5 is taken by the window
    };
    auto *champ = f.txtBloc(0);
    champ->clear();
    QTest::keyClicks(champ, QStringLiteral("152"));
    EXPECT_EQ(vues, (QList<int>{Qt::Key_1, Qt::Key_5, Qt::Key_2}));
    EXPECT_EQ(champ->text(), QStringLiteral("12"));
    f.KeyPreview = false;
    QTest::keyClicks(champ, QStringLiteral("5"));
    EXPECT_EQ(champ->text(), QStringLiteral("125"));
}

} // namespace

namespace {

// Regression guard: a key that the focused field leaves alone (an arrow, a function key) is
// passed up to the field's parents, and the preview saw it again at every level, so one press
// ran the window's key handler up to five times. Now it sees each press and release once, from
// a field as from the window itself.
TEST_F(DispositionTest, KeyPreviewSeesAKeyOnceWhateverTheFieldDoesWithIt)
{
    frmTarvelo &f = Montree(1280, 800);
    QList<int> vues;
    int relachees = 0;
    CrochetsFenetre().ApercuTouches = [&](int touche, int, bool enfoncee) {
        if (enfoncee)
            vues << touche;
        else
            ++relachees;
        return false;
    };
    auto *champ = f.txtBloc(1);
    for (QWidget *cible : {static_cast<QWidget *>(champ), static_cast<QWidget *>(&f)}) {
        SCOPED_TRACE(cible->objectName().toStdString());
        vues.clear();
        relachees = 0;
        QTest::keyClick(cible, Qt::Key_Up);   // the field ignores it
        QTest::keyClick(cible, Qt::Key_F5);   // likewise
        QTest::keyClick(cible, Qt::Key_Down); // likewise
        QTest::keyClick(cible, Qt::Key_7);    // the field takes it
        EXPECT_EQ(vues, (QList<int>{Qt::Key_Up, Qt::Key_F5, Qt::Key_Down, Qt::Key_7}));
        EXPECT_EQ(relachees, 4);
    }
}

} // namespace
