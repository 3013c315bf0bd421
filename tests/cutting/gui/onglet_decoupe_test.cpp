// The cut tab of the real main window, offscreen, driven by clicks: the view on entering the
// tab, the entry and exit styles, the clipping message, the kerf, approach and return options of
// the validation panel, the cut button with its material question, the information text, the
// cancel, and the guarantees that no stale or refused cut is ever offered for launching.
#include "cutting/windows/onglet_decoupe.h"

#include "core/model/fonctions.h"
#include "core/model/format.h"
#include "core/model/gestion_ini.h"
#include "core/model/salves.h"
#include "cutting/model/decoupe.h"
#include "cutting/model/preparation_decoupe.h"
#include "cutting/windows/pilotage_machine.h"
#include "main_window/gui/fichiers_fenetre.h"
#include "texts/model/legendes_decoupe.h"
#include "ui_kit/picture_box.h"
#include "ui_kit/stacked_pair.h"

#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::MessageIcon;

Sequence Rectangle(float x, float y, float l, float h)
{
    Sequence s;
    for (const PointXY &p : {PointXY{x, y}, PointXY{x + l, y}, PointXY{x + l, y + h},
                             PointXY{x, y + h}, PointXY{x, y}}) {
        PointSequence q;
        q.X = p.X;
        q.Y = p.Y;
        s.Points.push_back(q);
    }
    return s;
}

class OngletDecoupeTest : public FenetreTest
{
public:
    void SetUp() override
    {
        FenetreTest::SetUp();
        QLocale::setDefault(QLocale::c());
        ModeNormalExpert = QStringLiteral("Normal");
        ConnecterVueDecoupe();
        // The cut state is program-wide: nothing of an earlier test's cut is left.
        AnnulerDecoupe();
        SequenceAssemblee = TrajetEntree = TrajetSortie = Sequence();
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        FenetreTest::TearDown();
    }

    // The two sample rectangles on the block of 200 x 100 mm.
    static void PlacerRectangles()
    {
        ZoneTravail &zone = ZoneTravailProgramme();
        zone.BlocX = 200;
        zone.BlocY = 100;
        zone.SequencesTransf = {Rectangle(20, 20, 60, 40), Rectangle(110, 30, 70, 50)};
    }
    // A material whose stored heat is the heat in force, so the cut button asks nothing.
    void MatiereAccordee()
    {
        ASSERT_TRUE(EcrireCleIni(QStringLiteral("Matiere_") + MatiereCourante.Nom,
                                 QStringLiteral("ChauffeDecoupe"),
                                 FormaterNombre(ChauffeCourante, u"0.0")));
    }
    // The texts, as the language step of start-up gives them.
    static void Textes(frmTarvelo &f)
    {
        f.AppliquerLegendes(LegendesFrancais());
        LegendesLangue decoupe = LegendesFrancais();
        decoupe.FenetrePrincipale = LegendesOngletDecoupeFrancais();
        f.AppliquerLegendes(decoupe);
    }
    // The window (whose load empties the chain: the chain placed before is put back), then a
    // click on the cut tab.
    static frmTarvelo &OngletCoupe()
    {
        ZoneTravail &zone = ZoneTravailProgramme();
        const std::vector<Sequence> chaine = zone.SequencesTransf;
        frmTarvelo &f = Montree(1280, 800);
        zone.SequencesTransf = chaine;
        Textes(f);
        QTabBar *onglets = f.SSTab1->tabBar();
        QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(1).center());
        return f;
    }
    static void Cliquer(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
    // The sample rectangles on the cut tab, a material that agrees, and a click on the cut
    // button.
    frmTarvelo &CoupePreparee()
    {
        PlacerRectangles();
        frmTarvelo &f = OngletCoupe();
        MatiereAccordee();
        Cliquer(K().cmdDecouper);
        return f;
    }
    static const ControlesOngletDecoupe &K() { return Fenetre().Decoupe().Controles(); }
    // Kerf option 1, 2 or 3.
    static QAbstractButton *Decalage(int option)
    {
        return K().optDecalage[std::size_t(option - 1)];
    }
    // The colour drawn near a point of the view (mm), within a pixel either way.
    static bool CouleurPres(const PointXY &p, uikit::Colour couleur)
    {
        auto *vue = K().pctDecoupe;
        const QImage image = vue->screenImage();
        const QPointF px = vue->toPixels(QPointF(p.X, p.Y));
        const QRgb attendu = uikit::toQColor(couleur).rgb();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QPoint q(qRound(px.x()) + dx, qRound(px.y()) + dy);
                if (image.rect().contains(q) && (image.pixel(q) & 0xFFFFFF) == (attendu & 0xFFFFFF))
                    return true;
            }
        return false;
    }
    int Affiches(int numero) const { return int(dialogues.messageNumbers().count(numero)); }
};

TEST_F(OngletDecoupeTest, EnteringTheTabDrawsMachineBlockPathAndEntryExit)
{
    PlacerRectangles();
    frmTarvelo &f = OngletCoupe();
    ASSERT_EQ(f.SSTab1->currentIndex(), 1);
    EXPECT_TRUE(K().pctDecoupe->isVisible());
    EXPECT_TRUE(dialogues.messageNumbers().isEmpty());
    ASSERT_FALSE(SequenceAssemblee.Points.empty());
    EXPECT_EQ(PremierPoint(SequenceAssemblee).X, 20.0f);
    // Silhouette of the table in force: the plate under the travel.
    EXPECT_TRUE(CouleurPres({500, -8}, CouleurFondB));
    // The block, the cut path over it, the entry path along the left edge (style 0) and the
    // home's black disc.
    EXPECT_TRUE(CouleurPres({150, 95}, CouleurBloc));
    EXPECT_TRUE(CouleurPres({50, 20}, CouleurTrajet)) << "bottom edge of the first rectangle";
    EXPECT_TRUE(CouleurPres({145, 80}, CouleurTrajet)) << "top edge of the second one";
    EXPECT_TRUE(CouleurPres({0, 10}, CouleurEntree)) << "entry up the left edge";
    EXPECT_TRUE(CouleurPres({0, 0}, CouleurNoir)) << "the wire's home";
    ASSERT_EQ(TrajetEntree.Points.size(), 3u);
    EXPECT_EQ(DernierPoint(TrajetEntree).Y, 20.0f);
}

// Each entry and exit style, with the home at the bottom and at the top.
TEST_F(OngletDecoupeTest, EntryAndExitStylesFollowTheOptionsForEitherHome)
{
    for (const bool enHaut : {false, true}) {
        TableMachineCourante.OrigineEnHaut = enHaut;
        PlacerRectangles();
        OngletCoupe();
        const MesuresMachine m = MesuresMachineCourantes();
        for (int style = 0; style < 3; ++style) {
            const std::string cas = std::string(enHaut ? "home at the top" : "home at the bottom") +
                                    ", style " + std::to_string(style);
            Cliquer(K().optEntrerBloc[std::size_t(style)]);
            Cliquer(K().optSortirBloc[std::size_t(style)]);
            const Sequence entree =
                CreationTrajetEntree(style, PremierPoint(SequenceAssemblee), m, {200, 100});
            const Sequence sortie =
                CreationTrajetSortie(style, DernierPoint(SequenceAssemblee), m, {200, 100});
            ASSERT_EQ(TrajetEntree.Points.size(), entree.Points.size()) << cas;
            ASSERT_EQ(TrajetSortie.Points.size(), sortie.Points.size()) << cas;
            EXPECT_EQ(TrajetEntree.Points[1].X, entree.Points[1].X) << cas;
            EXPECT_EQ(TrajetEntree.Points[1].Y, entree.Points[1].Y) << cas;
            EXPECT_EQ(TrajetSortie.Points[1].Y, sortie.Points[1].Y) << cas;
            // The second corner of the entry is drawn in red (shifted a pixel up and right).
            const PointSequence &coin = entree.Points[1];
            const float p = TaillePixelVue(EchelleVueDecoupe, K().pctDecoupe->width());
            EXPECT_TRUE(CouleurPres({coin.X + p, coin.Y + p}, CouleurEntree)) << cas;
        }
        DetruireFenetrePrincipale();
    }
}

TEST_F(OngletDecoupeTest, EntryOptionOffTheCutTabWaitsForTheNextRedraw)
{
    frmTarvelo &f = Montree(1280, 800);
    PlacerRectangles();
    uikit::selectOption(K().optEntrerBloc[std::size_t(1)]); // as a project opened selects it
    EXPECT_TRUE(TrajetEntree.Points.empty());
    QTabBar *onglets = f.SSTab1->tabBar();
    QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(1).center());
    EXPECT_EQ(TrajetEntree.Points.size(), 4u) << "style 1 from below: H, (0, Yh), (F.x, Yh), F";
}

TEST_F(OngletDecoupeTest, ChainLeavingTheWorkingAreaIsClippedWithMessage17)
{
    ZoneTravail &zone = ZoneTravailProgramme();
    zone.SequencesTransf = {Rectangle(-40, 100, 200, 100)};
    OngletCoupe();
    ASSERT_EQ(dialogues.messageNumbers(), QList<int>{17});
    EXPECT_EQ(dialogues.messages().front().icon, MessageIcon::Information);
    for (const PointSequence &p : SequenceAssemblee.Points)
        EXPECT_GE(p.X, TableMachineCourante.MargeOrigineBloc);
    // The block zoom redraws the view: the chain still leaves the area, the message comes again.
    Cliquer(K().chkZoomDecoupe);
    EXPECT_EQ(Affiches(17), 2);
}

// Regression guard: the layout after a resize ran the whole pipeline again, so the chain was
// joined and clipped anew (message 17 again for a clipped chain). The view is now redrawn from
// the paths in force, at the new size.
TEST_F(OngletDecoupeTest, ResizeRedrawsWithoutRebuildingThePath)
{
    ZoneTravail &zone = ZoneTravailProgramme();
    zone.SequencesTransf = {Rectangle(-40, 100, 200, 100)};
    frmTarvelo &f = OngletCoupe();
    ASSERT_EQ(Affiches(17), 1);
    const Sequence avant = SequenceAssemblee;
    zone.SequencesTransf = {Rectangle(300, 300, 50, 50)}; // not yet seen by the cut view
    f.resize(1000, 600);
    EXPECT_EQ(Affiches(17), 1);
    EXPECT_EQ(SequenceAssemblee.Points.size(), avant.Points.size());
    EXPECT_EQ(K().pctDecoupe->height(), 598);
    EXPECT_TRUE(CouleurPres({100, 200}, CouleurTrajet)) << "the old path, at the new scale";

    // Positive twin: a redraw of the view does take the chain again.
    Cliquer(K().chkZoomDecoupe);
    Cliquer(K().chkZoomDecoupe);
    EXPECT_EQ(PremierPoint(SequenceAssemblee).X, 300.0f);
}

TEST_F(OngletDecoupeTest, CutButtonWithoutProfileShowsMessage37)
{
    frmTarvelo &f = OngletCoupe();
    Cliquer(K().cmdDecouper);
    EXPECT_EQ(dialogues.messageNumbers(), QList<int>{37});
    EXPECT_TRUE(f.pctValidationDecoupe->isHidden());
}

TEST_F(OngletDecoupeTest, PreparedPanelStateAndHeatLock)
{
    frmTarvelo &f = CoupePreparee();
    EXPECT_TRUE(dialogues.messageNumbers().isEmpty());
    ASSERT_FALSE(f.pctValidationDecoupe->isHidden());
    EXPECT_FALSE(K().cmdAnnulerDecoupe->isHidden());
    EXPECT_FALSE(K().imgCroixFermeDecoupe->isHidden());
    EXPECT_TRUE(K().cmdSTOP->isHidden());
    EXPECT_EQ(K().frameAnnulationStop->title(), QStringLiteral("Quitter"));
    EXPECT_FALSE(K().frameAction->isHidden());
    EXPECT_FALSE(K().frameDecalage->isHidden());
    EXPECT_TRUE(K().progrbarChauffe->isHidden());
    EXPECT_FALSE(f.SSTab1->isEnabled()) << "the panel covers the tab";
    // Heat change locked: the lock selected, the unlocking face disabled, the slider too.
    EXPECT_EQ(K().optChauffePendantDecoupe->selected(), 1);
    EXPECT_EQ(K().optChauffePendantDecoupe->front(), 0);
    EXPECT_FALSE(K().optChauffePendantDecoupe->button(0)->isEnabled());
    EXPECT_FALSE(K().hscChauffePendantDecoupe->isEnabled());
    EXPECT_TRUE(f.Decoupe().CoupeLancable());
    // Approach and return drawn dashed or dotted in their colours, the offset path not (none).
    EXPECT_EQ(TrajetDecoupe.Points.size(), TrajetApproche.Points.size() +
                                               SequenceDecalee.Points.size() +
                                               TrajetRetour.Points.size() - 2);

    // The running state, as the machine run sets it.
    f.Decoupe().AffichageCadreDecoupe(1);
    EXPECT_TRUE(K().cmdAnnulerDecoupe->isHidden());
    EXPECT_TRUE(K().imgCroixFermeDecoupe->isHidden());
    EXPECT_FALSE(K().cmdSTOP->isHidden());
    EXPECT_EQ(K().frameAnnulationStop->title(), QStringLiteral("Stop / Reprise"));
    EXPECT_TRUE(K().cmdLancerLaDecoupe->isHidden());
    EXPECT_FALSE(K().frameAction->isHidden()) << "its heat-up bar shows the progress";
    EXPECT_TRUE(K().frameDecalage->isHidden());
    EXPECT_FALSE(f.Decoupe().CoupeLancable());
    f.Decoupe().AffichageCadreDecoupe(7); // does nothing
    EXPECT_FALSE(K().cmdSTOP->isHidden());
    K().cmdAnnulerDecoupe->click(); // hidden while the cut runs, reached by code
    EXPECT_FALSE(f.pctValidationDecoupe->isHidden()) << "a running cut is not dropped";
    EXPECT_FALSE(TrajetDecoupe.Points.empty());

    // The end of the run hides the panel; the cut button prepares afresh.
    f.pctValidationDecoupe->hide();
    Cliquer(K().cmdDecouper);
    EXPECT_FALSE(f.pctValidationDecoupe->isHidden());
    EXPECT_FALSE(K().cmdAnnulerDecoupe->isHidden());
    EXPECT_TRUE(f.Decoupe().CoupeLancable());
}

TEST_F(OngletDecoupeTest, KerfOptionsOffsetThePathAndDrawIt)
{
    frmTarvelo &f = CoupePreparee();
    ASSERT_FALSE(f.pctValidationDecoupe->isHidden());
    const float kerf = TableMachineCourante.SaigneeParDefaut;
    struct Cas
    {
        int option;
        float decalage;
        bool orange;
    };
    for (const Cas &c : {Cas{1, -kerf / 2, true}, Cas{2, 0, false}, Cas{3, kerf / 2, true}}) {
        Cliquer(Decalage(c.option));
        const std::string cas = "option " + std::to_string(c.option);
        EXPECT_EQ(DecalageApplique, c.decalage) << cas;
        // The offset path's bottom edge, half the kerf below or above the drawn one (the first
        // rectangle runs anticlockwise: its left is the inside).
        const PointXY bas{50, 20 - c.decalage};
        EXPECT_EQ(CouleurPres(bas, CouleurDecalage), c.orange) << cas;
        EXPECT_TRUE(K().lblInformationDecoupe->text().contains(
            QStringLiteral("Décalage : ") + FormaterNombre(c.decalage, u"#0.0") + "mm"))
            << cas;
    }
    EXPECT_TRUE(dialogues.messageNumbers().isEmpty());
}

TEST_F(OngletDecoupeTest, ApproachAndReturnOptionsRebuildThePreparedCut)
{
    PlacerRectangles();
    frmTarvelo &f = OngletCoupe();
    MatiereAccordee();
    // From above: rapid over the block, which the table's clearances allow.
    Cliquer(K().optEntrerBloc[1]);
    Cliquer(K().optSortirBloc[1]);
    Cliquer(K().cmdDecouper);
    ASSERT_FALSE(f.pctValidationDecoupe->isHidden());
    EXPECT_TRUE(K().optApproche[1]->isChecked());
    EXPECT_TRUE(K().optRetour[1]->isChecked());
    const auto rapides = [](const Sequence &s) {
        int n = 0;
        for (const PointSequence &p : s.Points)
            n += p.Rapide;
        return n;
    };
    ASSERT_GT(rapides(TrajetApproche), 0);
    ASSERT_GT(rapides(TrajetRetour), 0);
    const QString rapide = K().lblInformationDecoupe->text();
    Cliquer(K().optApproche[0]);
    EXPECT_EQ(rapides(TrajetApproche), 0);
    EXPECT_GT(rapides(TrajetRetour), 0);
    Cliquer(K().optRetour[0]);
    EXPECT_EQ(rapides(TrajetRetour), 0);
    EXPECT_EQ(rapides(TrajetDecoupe), 0) << "the final path follows";
    EXPECT_NE(K().lblInformationDecoupe->text(), rapide) << "a slower cut takes longer";
    for (const PointSequence &p : TrajetDecoupe.Points)
        EXPECT_EQ(p.Vitesse, TableMachineCourante.VitesseDecoupeParDefaut);
    Cliquer(K().optApproche[1]);
    EXPECT_GT(rapides(TrajetApproche), 0);
}

TEST_F(OngletDecoupeTest, MaterialQuestionInNormalMode)
{
    PlacerRectangles();
    frmTarvelo &f = OngletCoupe();
    const QString section = QStringLiteral("Matiere_") + MatiereCourante.Nom;
    ASSERT_TRUE(EcrireCleIni(section, QStringLiteral("ChauffeDecoupe"), QStringLiteral("99")));
    ASSERT_NE(ChauffeCourante, 99.0f);

    dialogues.queueAnswer(MessageAnswer::Cancel);
    Cliquer(K().cmdDecouper);
    ASSERT_EQ(dialogues.messageNumbers(), QList<int>{38});
    EXPECT_EQ(dialogues.messages().back().icon, MessageIcon::Exclamation);
    EXPECT_EQ(dialogues.messages().back().buttons, MessageButtons::YesNoCancel);
    EXPECT_TRUE(f.pctValidationDecoupe->isHidden()) << "Cancel prepares nothing";

    dialogues.queueAnswer(MessageAnswer::No);
    Cliquer(K().cmdDecouper);
    EXPECT_FALSE(f.pctValidationDecoupe->isHidden());
    EXPECT_EQ(LireCleIni(section, QStringLiteral("ChauffeDecoupe"), QString()), "99");
    Cliquer(K().cmdAnnulerDecoupe);

    dialogues.queueAnswer(MessageAnswer::Yes);
    Cliquer(K().cmdDecouper);
    EXPECT_FALSE(f.pctValidationDecoupe->isHidden());
    EXPECT_EQ(TexteEnNombre(LireCleIni(section, QStringLiteral("ChauffeDecoupe"), QString())),
              double(ChauffeCourante))
        << "Yes stores the heat in force for the material";
    Cliquer(K().cmdAnnulerDecoupe);
    dialogues.clear();
    Cliquer(K().cmdDecouper);
    EXPECT_TRUE(dialogues.messageNumbers().isEmpty()) << "stored and in force agree now";
}

TEST_F(OngletDecoupeTest, MaterialQuestionInExpertMode)
{
    ModeNormalExpert = QStringLiteral("Expert");
    PlacerRectangles();
    frmTarvelo &f = OngletCoupe();
    MatiereAccordee();
    // The heat agrees, the speed does not: Expert mode compares all three values.
    ASSERT_TRUE(EcrireCleIni(QStringLiteral("Matiere_") + MatiereCourante.Nom,
                             QStringLiteral("VitesseDecoupeExpert"), QStringLiteral("99")));
    dialogues.queueAnswer(MessageAnswer::Cancel);
    Cliquer(K().cmdDecouper);
    ASSERT_EQ(dialogues.messages().size(), 1);
    const platform::MessageRequest &m = dialogues.messages().front();
    EXPECT_EQ(m.title, QString::fromUtf8(TitreQuestionMatiereExpert));
    EXPECT_EQ(m.text, QString::fromUtf8(TexteQuestionMatiereExpert));
    EXPECT_EQ(m.buttons, MessageButtons::YesNoCancel);
    EXPECT_TRUE(f.pctValidationDecoupe->isHidden());
}

TEST_F(OngletDecoupeTest, InformationTextWithACommaLocale)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    PlacerRectangles();
    frmTarvelo &f = OngletCoupe();
    f.hscChauffeDecoupe->setValue(65); // 32.5 %
    MatiereAccordee();
    Cliquer(K().cmdDecouper);
    ASSERT_FALSE(f.pctValidationDecoupe->isHidden());
    const QStringList lignes = K().lblInformationDecoupe->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_TRUE(lignes[0].startsWith(QStringLiteral("Vitesse : 4.0mm/s - Durée :")))
        << lignes[0].toStdString();
    EXPECT_TRUE(lignes[0].endsWith(QStringLiteral(" s."))) << lignes[0].toStdString();
    EXPECT_EQ(lignes[1], QStringLiteral("Chauffe : 32,5% - Décalage : 0,0mm"));
    EXPECT_EQ(lignes[2], QStringLiteral("Matière : ") + MatiereCourante.Nom +
                             QStringLiteral(" - Saignée : 1,0mm"));
}

// The information text wraps inside its label; a long material name makes the label, its frame
// and the frames below grow rather than cut a line, and a shorter text gives the room back.
TEST_F(OngletDecoupeTest, InformationTextIsNeverCut)
{
    const QString ancien = MatiereCourante.Nom;
    const auto place = [] {
        std::vector<QRect> frames;
        for (const QWidget *w : Fenetre().pctValidationDecoupe->findChildren<QWidget *>(
                 QString(), Qt::FindDirectChildrenOnly))
            frames.push_back(w->geometry());
        return frames;
    };
    std::vector<QRect> dessin;
    for (const char *nom :
         {"Polystyrène 30kg",
          "Polystyrène extrudé haute densité bleu clair, lot de mars de la réserve du "
          "fond de l'atelier, à couper avant la fin du mois",
          "Mousse"}) {
        SCOPED_TRACE(nom);
        MatiereCourante.Nom = QString::fromUtf8(nom);
        if (dessin.empty()) {
            PlacerRectangles();
            OngletCoupe();
            dessin = place();
        }
        MatiereAccordee();
        Cliquer(K().cmdDecouper);
        QLabel *info = K().lblInformationDecoupe;
        ASSERT_TRUE(info->isVisible());
        ASSERT_TRUE(info->text().contains(MatiereCourante.Nom));
        EXPECT_TRUE(info->wordWrap());
        EXPECT_LE(info->heightForWidth(info->width()), info->height()) << "no line is cut";
        const QWidget *cadre = info->parentWidget();
        EXPECT_TRUE(cadre->rect().contains(info->geometry())) << "inside its frame";
        // No control of the panel overlaps the frame.
        for (const QWidget *w : Fenetre().pctValidationDecoupe->findChildren<QWidget *>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            if (w != cadre && w->isVisible()) {
                EXPECT_FALSE(w->geometry().intersects(cadre->geometry()))
                    << w->objectName().toStdString();
            }
        }
        Cliquer(K().cmdAnnulerDecoupe);
    }
    EXPECT_EQ(place(), dessin) << "a short text leaves the panel as drawn";
    MatiereCourante.Nom = ancien;
}

TEST_F(OngletDecoupeTest, CancelAndCrossDropThePreparedCut)
{
    PlacerRectangles();
    frmTarvelo &f = OngletCoupe();
    MatiereAccordee();
    for (const bool croix : {false, true}) {
        Cliquer(K().cmdDecouper);
        ASSERT_FALSE(f.pctValidationDecoupe->isHidden());
        if (croix) {
            QTest::mousePress(K().imgCroixFermeDecoupe, Qt::LeftButton);
            EXPECT_EQ(K().imgCroixFermeDecoupe->property("image").toString(), "close_dark");
            QTest::mouseRelease(K().imgCroixFermeDecoupe, Qt::LeftButton);
        } else {
            Cliquer(K().cmdAnnulerDecoupe);
        }
        EXPECT_TRUE(f.pctValidationDecoupe->isHidden());
        EXPECT_EQ(K().imgCroixFermeDecoupe->property("image").toString(), "close_light");
        EXPECT_TRUE(TrajetDecoupe.Points.empty());
        EXPECT_TRUE(SequenceDecalee.Points.empty());
        EXPECT_TRUE(SalvesDecoupe.empty());
        EXPECT_TRUE(f.SSTab1->isEnabled());
        EXPECT_FALSE(f.Decoupe().CoupeLancable());
        EXPECT_TRUE(CouleurPres({0, 10}, CouleurEntree)) << "the entry path is shown again";
    }
}

// Regression guard: the machine run was connected to the launch button beside the cut tab, which
// kept the button disabled after every preparation (no launch had been handed to it), so a
// prepared cut could not be launched. The run is now the cut tab's launch.
TEST_F(OngletDecoupeTest, LaunchButtonFollowsTheMachineRun)
{
    frmTarvelo &f = CoupePreparee();
    EXPECT_TRUE(K().cmdLancerLaDecoupe->isEnabled()) << "the window connects the machine run";
    EXPECT_EQ(K().cmdLancerLaDecoupe->toolTip(), QStringLiteral("Lancer la découpe"));

    // Without a machine run the button waits, and says so.
    f.Decoupe().DefinirLancement({});
    EXPECT_FALSE(K().cmdLancerLaDecoupe->isEnabled());
    EXPECT_EQ(K().cmdLancerLaDecoupe->toolTip(), QString::fromUtf8(TexteLancementIndisponible));
    int lancements = 0;
    f.Decoupe().DefinirLancement([&] { ++lancements; });
    EXPECT_TRUE(K().cmdLancerLaDecoupe->isEnabled());
    EXPECT_EQ(K().cmdLancerLaDecoupe->toolTip(), QStringLiteral("Lancer la découpe"));
    Cliquer(K().cmdLancerLaDecoupe);
    EXPECT_EQ(lancements, 1);
    Cliquer(K().cmdAnnulerDecoupe);
    K().cmdLancerLaDecoupe->click(); // a click that reaches the hidden button
    EXPECT_EQ(lancements, 1) << "nothing prepared, nothing launched";
}

// Regression guard: a preparation whose salvos failed showed message 36 three times and then
// the validation panel with its launch button, over a cut that could not run. A refused
// preparation now shows its one message and no panel.
TEST_F(OngletDecoupeTest, RefusedPreparationNeverShowsThePanel)
{
    PlacerRectangles();
    frmTarvelo &f = OngletCoupe();
    MatiereAccordee();
    TableMachineCourante.VitesseDecoupeParDefaut = 0; // no salvo at zero speed
    Cliquer(K().cmdDecouper);
    EXPECT_EQ(dialogues.messageNumbers(), QList<int>{36});
    EXPECT_EQ(dialogues.messages().back().icon, MessageIcon::Critical);
    EXPECT_TRUE(f.pctValidationDecoupe->isHidden());
    EXPECT_TRUE(SalvesDecoupe.empty());
    EXPECT_FALSE(f.Decoupe().CoupeLancable());

    // Positive twin: the same chain with a speed prepares.
    TableMachineCourante.VitesseDecoupeParDefaut = 4;
    Cliquer(K().cmdDecouper);
    EXPECT_FALSE(f.pctValidationDecoupe->isHidden());
    EXPECT_EQ(Affiches(36), 1);
}

// Regression guard: while the panel was shown, a change of option or of a value in force could
// leave the salvos of the earlier preparation in place, ready to launch. A change now rebuilds
// the cut; a rebuild that fails drops it and hides the panel.
TEST_F(OngletDecoupeTest, ChangesWhilePreparedRebuildOrCancel)
{
    frmTarvelo &f = CoupePreparee();
    ASSERT_TRUE(f.Decoupe().CoupeLancable());
    const uint8_t chauffeAvant = SalvesDecoupe.front().Octets[25];

    // A heat set from code (an activation refresh, a material chosen) reaches the salvos.
    f.hscChauffeDecoupe->setValue(f.hscChauffeDecoupe->value() + 40);
    EXPECT_NE(SalvesDecoupe.front().Octets[25], chauffeAvant);
    EXPECT_TRUE(K().lblInformationDecoupe->text().contains(
        QStringLiteral("Chauffe : ") + FormaterNombre(ChauffeCourante, u"##0.0")));
    EXPECT_TRUE(f.Decoupe().CoupeLancable());

    // A rebuild that cannot compute the salvos drops the cut, with one message.
    TableMachineCourante.VitesseDecoupeParDefaut = 0;
    Cliquer(Decalage(3));
    EXPECT_EQ(dialogues.messageNumbers(), QList<int>{36});
    EXPECT_TRUE(f.pctValidationDecoupe->isHidden());
    EXPECT_TRUE(SalvesDecoupe.empty());
    EXPECT_FALSE(f.Decoupe().CoupeLancable());
    EXPECT_TRUE(f.SSTab1->isEnabled());
}

// Regression guard: the preparation ran the offset twice and the salvo computation three times,
// so a clipped offset path showed message 52 twice per click. One action, one message.
TEST_F(OngletDecoupeTest, OffsetLeavingTheAreaShowsMessage52OncePerAction)
{
    ZoneTravail &zone = ZoneTravailProgramme();
    zone.BlocX = 200;
    zone.BlocY = 100;
    // Its left edge on the left border of the working area (X = 5): half the kerf to the outside
    // leaves the area.
    zone.SequencesTransf = {Rectangle(5, 20, 60, 40)};
    frmTarvelo &f = OngletCoupe();
    MatiereAccordee();
    ASSERT_TRUE(dialogues.messageNumbers().isEmpty());
    Cliquer(K().cmdDecouper);
    ASSERT_FALSE(f.pctValidationDecoupe->isHidden());
    Cliquer(Decalage(3)); // right of an anticlockwise path: outwards
    EXPECT_EQ(dialogues.messageNumbers(), QList<int>{52});
    Cliquer(K().optApproche[0]);
    EXPECT_EQ(Affiches(52), 2);
    Cliquer(Decalage(2));
    EXPECT_EQ(Affiches(52), 2) << "no offset, nothing clipped";
    EXPECT_FALSE(f.pctValidationDecoupe->isHidden()) << "a clipped cut is still a cut";
}

TEST_F(OngletDecoupeTest, ScreenshotsOfEachBuiltInMachine)
{
    for (const char *nom : {"(Defaut)", "Quol v10", "Quol v12", "Zerb-m1"}) {
        TableMachineCourante.Nom = QString::fromUtf8(nom);
        ASSERT_EQ(ChargerTypeMachine(TableMachineCourante.Nom, QStringLiteral("test")),
                  ChargementReussi);
        ZoneTravail &zone = ZoneTravailProgramme();
        zone = ZoneTravail{};
        const float l = float(TableMachineCourante.CourseX) / 3;
        const float h = float(TableMachineCourante.CourseY) / 3;
        zone.BlocX = 2 * l;
        zone.BlocY = 2 * h;
        zone.SequencesTransf = {Rectangle(l / 4, h / 4, l, h),
                                Rectangle(l * 1.5f, h / 2, l / 2, h)};
        const std::vector<Sequence> chaine = zone.SequencesTransf;
        frmTarvelo &f = Montree(1280, 800);
        f.Activate();
        Textes(f);
        zone.SequencesTransf = chaine;
        MatiereAccordee();
        QTabBar *onglets = f.SSTab1->tabBar();
        QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(1).center());
        Capture(f, QStringLiteral("onglet_decoupe_%1").arg(QString::fromUtf8(nom)));
        Cliquer(K().cmdDecouper);
        Cliquer(Decalage(1));
        ASSERT_FALSE(f.pctValidationDecoupe->isHidden()) << nom;
        Capture(f, QStringLiteral("onglet_decoupe_%1_preparee").arg(QString::fromUtf8(nom)));
        DetruireFenetrePrincipale();
        dialogues.clear();
    }
}

} // namespace

namespace {

// The cut tab's user journey from the placed profiles on, by mouse clicks only: the cut tab,
// the cut button, the launch; the simulated board runs the whole cut (a coarser clock: 20 ms of
// board time per round), the panel closes, the wire is cold and at home.
TEST_F(OngletDecoupeTest, PreparedCutRunsToItsEndOnTheBoard)
{
    HorlogeCarte horloge(carte, 20000);
    platform::ScopedTime echelle(horloge, pompe);
    frmTarvelo &f = CoupePreparee();
    ASSERT_TRUE(f.Decoupe().CoupeLancable());
    const std::size_t salves = SalvesDecoupe.size();
    bool chauffeVue = false;
    pompe.everyPoll([&](int tour) {
        chauffeVue = chauffeVue || carte.state().heatOn;
        if (tour == 400)
            Capture(f, QStringLiteral("parcours_decoupe_en_cours"));
    });
    Cliquer(K().cmdLancerLaDecoupe);
    EXPECT_EQ(f.Pilotage().DerniereFin(), FinExecution::Terminee);
    EXPECT_EQ(dialogues.messageNumbers(), QList<int>{39});
    EXPECT_TRUE(chauffeVue) << "the wire was heated during the cut";
    const vexlor_sim::BoardState etat = carte.state();
    EXPECT_FALSE(etat.heatOn);
    EXPECT_EQ(etat.program, vexlor_sim::ProgramState::Idle);
    EXPECT_EQ(etat.position, (std::array<int32_t, 4>{})) << "back at the home";
    EXPECT_EQ(std::count_if(carte.log().begin(), carte.log().end(),
                            [](const auto &e) { return e.letter == 'D'; }),
              std::ptrdiff_t(salves));
    EXPECT_TRUE(f.pctValidationDecoupe->isHidden()) << "without homing the panel closes";
}

} // namespace

namespace {

// The whole journey of a cut as a user makes it, by mouse events only, from a fresh home: a
// click on the sample circle in the library tree, a drag of it from the preview onto the work
// area, a click on the cut tab, the cut button, the launch; STOP inside the cut, the resume
// panel, "Terminer la découpe"; the simulated board runs the rest to its end (20 ms of board time
// per round), the end message, the wire cold, the board's program cleared, the wire at home.
class ParcoursDecoupeTest : public FichiersFenetreTest
{
};

TEST_F(ParcoursDecoupeTest, SampleFromTheTreeIsCutStoppedAndFinishedOnTheBoard)
{
    HorlogeCarte horloge(carte, 20000);
    platform::ScopedTime echelle(horloge, pompe);
    frmTarvelo &f = Ouverte();
    f.Activate();
    OngletDecoupeTest::Textes(f);

    CliquerNoeud(Bibli(QStringLiteral("cercle.dxf")));
    ASSERT_EQ(SequencesSource.size(), 1u);

    // Pressed inside the circle's box, dragged past the drag distance, released over the work
    // area.
    const Sequence &cercle = SequencesAffichage[0];
    const float x = cercle.Xmin + (cercle.Xmax - cercle.Xmin) * 0.3f;
    const float y = cercle.Ymin + (cercle.Ymax - cercle.Ymin) * 0.3f;
    Survoler(x, y);
    Presser(x, y);
    const QPoint depart = Pixel(x, y);
    Bouger(&Apercu(), depart + QPoint(-20, 10), Qt::LeftButton);
    const QPoint zoneTravail = Apercu().mapFromGlobal(f.pctTransf->mapToGlobal(QPoint(200, 150)));
    Bouger(&Apercu(), zoneTravail, Qt::LeftButton);
    QTest::mouseRelease(&Apercu(), Qt::LeftButton, Qt::NoModifier, zoneTravail);
    ASSERT_EQ(ZoneTravailProgramme().SequencesTransf.size(), 1u) << "the circle is placed";

    QTabBar *onglets = f.SSTab1->tabBar();
    QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(1).center());
    ASSERT_EQ(f.SSTab1->currentIndex(), 1);
    OngletDecoupeTest::Cliquer(OngletDecoupeTest::K().cmdDecouper);
    ASSERT_TRUE(f.Decoupe().CoupeLancable());
    const QList<int> avantLancement = dialogues.messageNumbers();

    // STOP by a click once the wire cuts its third move; pictures of the running cut.
    bool chauffeVue = false;
    pompe.everyPoll([&](int) {
        chauffeVue = chauffeVue || carte.state().heatOn;
        if (SegmentCourant >= 4 && !ArretDemande && f.cmdSTOP->isVisible()) {
            Capture(f, QStringLiteral("parcours_complet_decoupe_en_cours"));
            QTest::mouseClick(f.cmdSTOP, Qt::LeftButton);
        }
    });
    OngletDecoupeTest::Cliquer(OngletDecoupeTest::K().cmdLancerLaDecoupe);
    ASSERT_EQ(f.Pilotage().DerniereFin(), FinExecution::Reprise);
    ASSERT_TRUE(f.pctRepriseDecoupe->isVisible());
    EXPECT_TRUE(chauffeVue) << "the wire was heated during the cut";
    EXPECT_FALSE(carte.state().heatOn) << "cold while the panel waits";
    EXPECT_EQ(carte.state().program, vexlor_sim::ProgramState::Idle);
    Capture(f, QStringLiteral("parcours_complet_panneau_reprise"));

    pompe.everyPoll({});
    OngletDecoupeTest::Cliquer(f.cmdRepriseDecoupe);
    EXPECT_EQ(f.Pilotage().DerniereFin(), FinExecution::Terminee);
    QList<int> attendus = avantLancement;
    attendus << 39;
    EXPECT_EQ(dialogues.messageNumbers(), attendus) << "the end message, nothing else";
    const vexlor_sim::BoardState etat = carte.state();
    EXPECT_FALSE(etat.heatOn);
    EXPECT_EQ(etat.program, vexlor_sim::ProgramState::Idle);
    for (std::size_t axe = 0; axe < 4; ++axe)
        EXPECT_NEAR(etat.position[axe], 0, 2) << "back at the home, axis " << axe;
    EXPECT_FALSE(f.pctRepriseDecoupe->isVisible());
    EXPECT_TRUE(f.pctValidationDecoupe->isHidden()) << "the finished cut closes its panel";
    EXPECT_TRUE(SalvesDecoupe.empty()) << "and is not offered again";
    EXPECT_TRUE(f.cmdDecouper->isEnabled()) << "the cut tab is free again";
}

} // namespace
