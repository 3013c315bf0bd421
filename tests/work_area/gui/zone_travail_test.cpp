// The work area on screen, driven by mouse and key events: drops from the preview, the pointer
// tools and their drags, the entry band, the block fields, undo and the keys.
#include "zone_ecran.h"

#include "ui_kit/drag_manager.h"
#include "ui_kit/key_filter.h"
#include "work_area/windows/fenetre_zone_travail.h"

#include <QSlider>
#include <QTabBar>
#include <QTabWidget>

#include <functional>

#include <gtest/gtest.h>

namespace {

constexpr uikit::Colour Magenta = uikit::rgb(255, 0, 255);

// The source preview starts its drags on a press, with the profile to place in
// SequenceTransfert, as the preview does.
class DepotTest : public ZoneEcranTest
{
public:
    void SetUp() override
    {
        ZoneEcranTest::SetUp();
        uikit::PictureBox *sequ = Fenetre().pctSequ;
        QObject::connect(sequ, &uikit::PictureBox::mouseDown, sequ,
                         [sequ](int bouton, int, float, float) {
                             if (bouton == uikit::LeftButton) {
                                 sequ->drag();
                             }
                         });
    }

    // Drags `profil` from the preview to (x, y) mm of the work area, passing through the
    // points; the last feedback is left on screen before the release when lacher is false.
    static void Deposer(const Sequence &profil, float x, float y, bool lacher = true)
    {
        Zone().SequenceTransfert = profil;
        uikit::PictureBox *sequ = Fenetre().pctSequ;
        const QPoint depart(20, 20);
        Souris(QEvent::MouseButtonPress, sequ, depart, Qt::LeftButton, Qt::LeftButton);
        Souris(QEvent::MouseMove, sequ, depart + QPoint(30, 30), Qt::NoButton, Qt::LeftButton);
        const QPoint cible = sequ->mapFromGlobal(Pct()->mapToGlobal(P(x, y)));
        Souris(QEvent::MouseMove, sequ, cible, Qt::NoButton, Qt::LeftButton);
        if (lacher) {
            Souris(QEvent::MouseButtonRelease, sequ, cible, Qt::LeftButton, Qt::NoButton);
        }
    }
};

} // namespace

TEST_F(DepotTest, PremierProfilCentreSousLePointeurPuisJonctionMagenta)
{
    Deposer(Profil({{0, 0}, {40, 0}}), 200, 200, false);
    EXPECT_TRUE(uikit::DragManager::instance().isDragging());
    EXPECT_EQ(Ecran(200, 200), uikit::rgb(0, 0, 255)) << "the dragged profile follows the pointer";
    uikit::DragManager::instance().cancel();
    Deposer(Profil({{0, 0}, {40, 0}}), 200, 200);
    ASSERT_EQ(Zone().NbTransf(), 1);
    EXPECT_EQ(Coordonnees(Zone().SequencesTransf[0]),
              (std::vector<std::pair<float, float>>{{180, 200}, {220, 200}}));
    EXPECT_EQ(Zone().PositionAnnulation, 2) << "the drop stores one snapshot";

    // Second profile to the right: its first point D is nearest to the chain end A.
    Deposer(Profil({{0, 0}, {40, 0}}), 300, 200, false);
    EXPECT_EQ(Zone().CodeJonction, QStringLiteral("AD"));
    EXPECT_EQ(Ecran(250, 200), Magenta) << "join line from A (220) to D (280)";
    Souris(QEvent::MouseButtonRelease, Fenetre().pctSequ,
           Fenetre().pctSequ->mapFromGlobal(Pct()->mapToGlobal(P(300, 200))), Qt::LeftButton,
           Qt::NoButton);
    ASSERT_EQ(Zone().NbTransf(), 2);
    EXPECT_EQ(Coordonnees(Zone().SequencesTransf[1]),
              (std::vector<std::pair<float, float>>{{280, 200}, {320, 200}}));
    EXPECT_NE(Ecran(250, 200), Magenta) << "the drop's redraw replaces the feedback";
}

// A chain of two profiles from 100 to 200 mm; the third one joins at each of the four codes.
TEST_F(DepotTest, TroisiemeProfilAChaqueCodeDeJonction)
{
    struct Cas
    {
        const char *code;
        Sequence profil; // as the preview gives it
        float x, y;      // drop point: the centre of the profile
        int place;       // where it lands in the chain, 1-based
        std::vector<std::pair<float, float>> points;
    };
    const Cas cas[] = {
        // End A = (200, 100). Profile running towards A: its last point C nearest to A.
        {"AC", Profil({{40, 0}, {0, 0}}), 240, 100, 3, {{220, 100}, {260, 100}}},
        {"AD", Profil({{0, 0}, {40, 0}}), 240, 100, 3, {{220, 100}, {260, 100}}},
        // Start B = (100, 100).
        {"BC", Profil({{0, 0}, {40, 0}}), 60, 100, 1, {{40, 100}, {80, 100}}},
        {"BD", Profil({{40, 0}, {0, 0}}), 60, 100, 1, {{40, 100}, {80, 100}}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.code);
        Placer({Profil({{100, 100}, {150, 100}}), Profil({{150, 100}, {200, 100}})});
        Deposer(c.profil, c.x, c.y);
        EXPECT_EQ(Zone().CodeJonction, QString::fromLatin1(c.code));
        ASSERT_EQ(Zone().NbTransf(), 3);
        EXPECT_EQ(Coordonnees(Zone().SequencesTransf[size_t(c.place - 1)]), c.points)
            << "joined through the two nearest ends, reversed when needed";
    }
}

namespace {

// Three square profiles side by side, nothing selected.
class OutilsTest : public ZoneEcranTest
{
public:
    void SetUp() override
    {
        ZoneEcranTest::SetUp();
        Placer({Profil({{10, 10}, {50, 10}, {50, 50}, {10, 50}, {10, 10}}),
                Profil({{100, 10}, {140, 10}, {140, 50}, {100, 50}, {100, 10}}),
                Profil({{200, 10}, {240, 10}, {240, 50}, {200, 50}, {200, 10}})});
    }
    static void Outil(int index) { QTest::mouseClick(Fenetre().optOutils(index), Qt::LeftButton); }
    static std::vector<bool> Selection()
    {
        std::vector<bool> s;
        for (const Sequence &q : Zone().SequencesTransf) {
            s.push_back(q.EstSelectionnee());
        }
        return s;
    }
};

} // namespace

TEST_F(OutilsTest, CadreSansPuisAvecCtrl)
{
    Glisser(5, 5, {{60, 30}, {150, 60}});
    EXPECT_EQ(Selection(), (std::vector<bool>{true, true, false}));
    // The band drawn while the button is held is dashed and black on the temporary layer.
    const QWidget *pct = Pct();
    Souris(QEvent::MouseButtonPress, Pct(), P(90, 5), Qt::LeftButton, Qt::LeftButton,
           Qt::ControlModifier);
    Souris(QEvent::MouseMove, Pct(), P(250, 60), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
    ASSERT_FALSE(Zone().TraceTemporaire.empty());
    EXPECT_EQ(Zone().TraceTemporaire.back().Style, StyleTrait::Tirets);
    Souris(QEvent::MouseButtonRelease, Pct(), P(250, 60), Qt::LeftButton, Qt::NoButton,
           Qt::ControlModifier);
    EXPECT_EQ(Selection(), (std::vector<bool>{true, false, true})) << "Ctrl toggles within";
    EXPECT_TRUE(pct->isVisible());
}

TEST_F(OutilsTest, DeplacerGlisserUnProfil)
{
    const int32_t avant = Zone().PositionAnnulation;
    Glisser(30, 10, {{40, 20}, {60, 20}});
    EXPECT_EQ(Selection(), (std::vector<bool>{true, false, false})) << "press selects and drags";
    EXPECT_EQ(Coordonnees(Zone().SequencesTransf[0]).front(), (std::pair<float, float>{40, 20}));
    EXPECT_EQ(Fenetre().txtMesures(0)->text(), QStringLiteral("30.0"));
    EXPECT_EQ(Fenetre().txtMesures(1)->text(), QStringLiteral("10.0"));
    EXPECT_EQ(Zone().PositionAnnulation, avant + 1);
    // A second drag adds to the total.
    Glisser(60, 30, {{70, 35}, {70, 30}});
    EXPECT_EQ(Fenetre().txtMesures(0)->text(), QStringLiteral("40.0"));
}

TEST_F(OutilsTest, TournerUnQuartDeTour)
{
    Outil(1);
    Cliquer(30, 10);
    ASSERT_EQ(Selection(), (std::vector<bool>{true, false, false})) << "rotate only selects";
    EXPECT_EQ(Coordonnees(Zone().SequencesTransf[0]).front(), (std::pair<float, float>{10, 10}));
    // Centre (30, 30): from its right to above it.
    Glisser(45, 30, {{45, 40}, {30, 45}});
    const auto p = Coordonnees(Zone().SequencesTransf[0]);
    EXPECT_NEAR(p[0].first, 50, 1e-3);
    EXPECT_NEAR(p[0].second, 10, 1e-3);
    EXPECT_NEAR(p[1].first, 50, 1e-3);
    EXPECT_NEAR(p[1].second, 50, 1e-3);
    EXPECT_EQ(Fenetre().txtMesures(0)->text(), QStringLiteral("90.0"));
}

// The "BD" handle (lower right) of a 40 x 40 selection 10..50 x 10..50 dragged with each
// modifier held on the keyboard.
TEST_F(OutilsTest, EtirerAvecChaqueModificateur)
{
    struct Cas
    {
        const char *nom;
        Qt::Key touche;
        Qt::KeyboardModifiers modificateur;
        std::pair<float, float> vers;
        float xmin, xmax, ymin, ymax;
    };
    const Cas cas[] = {
        {"free", Qt::Key_unknown, {}, {30, 30}, 10, 30, 30, 50},
        {"Shift", Qt::Key_Shift, Qt::ShiftModifier, {30, 5}, 10, 30, 30, 50},
        {"Ctrl", Qt::Key_Control, Qt::ControlModifier, {40, 20}, 20, 40, 20, 40},
        {"Alt", Qt::Key_Alt, Qt::AltModifier, {70, 5}, -30, 10, 50, 90},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        Placer({Profil({{10, 10}, {50, 10}, {50, 50}, {10, 50}, {10, 10}})});
        Outil(2);
        Survoler(30, 10);
        Cliquer(30, 10);
        ASSERT_EQ(Zone().NbSelection, 1);
        Survoler(50, 10);
        ASSERT_EQ(Zone().Etirement.PoigneeSaisie, QStringLiteral("BD"));
        EXPECT_EQ(Pct()->cursor().shape(), Qt::SizeFDiagCursor);
        // The modifier is pressed once the drag runs: it is read from the keyboard at each
        // event (Ctrl pressed before the press would show the selection pointer instead).
        QWidget *pct = Pct();
        Souris(QEvent::MouseButtonPress, pct, P(50, 10), Qt::LeftButton, Qt::LeftButton);
        Souris(QEvent::MouseMove, pct, P(45, 15), Qt::NoButton, Qt::LeftButton);
        ASSERT_TRUE(uikit::DragManager::instance().isDragging());
        if (c.touche != Qt::Key_unknown) {
            QTest::keyPress(&Fenetre(), c.touche, c.modificateur);
        }
        const QPoint vers = P(c.vers.first, c.vers.second);
        Souris(QEvent::MouseMove, pct, vers, Qt::NoButton, Qt::LeftButton, c.modificateur);
        Souris(QEvent::MouseButtonRelease, pct, vers, Qt::LeftButton, Qt::NoButton, c.modificateur);
        if (c.touche != Qt::Key_unknown) {
            QTest::keyRelease(&Fenetre(), c.touche);
        }
        const Sequence &s = Zone().SequencesTransf[0];
        EXPECT_NEAR(s.Xmin, c.xmin, 1e-3);
        EXPECT_NEAR(s.Xmax, c.xmax, 1e-3);
        EXPECT_NEAR(s.Ymin, c.ymin, 1e-3);
        EXPECT_NEAR(s.Ymax, c.ymax, 1e-3);
    }
}

// Regression guard: each feedback event of a drag redrew the whole chain before drawing the
// feedback. The picture under the feedback is painted once per drag now, and the screen is the
// same as a full repaint gives.
TEST_F(OutilsTest, UneImageDeGlisserNeRepeintPasLaChaine)
{
    Cliquer(30, 10);
    QWidget *pct = Pct();
    Souris(QEvent::MouseButtonPress, pct, P(30, 30), Qt::LeftButton, Qt::LeftButton);
    Souris(QEvent::MouseMove, pct, P(40, 40), Qt::NoButton, Qt::LeftButton);
    const int apresPremier = Fenetre().ZoneTravailEcran().PeinturesPersistantes();
    for (int i = 0; i < 5; ++i) {
        Souris(QEvent::MouseMove, pct, P(50 + 5 * i, 40), Qt::NoButton, Qt::LeftButton);
    }
    EXPECT_EQ(Fenetre().ZoneTravailEcran().PeinturesPersistantes(), apresPremier)
        << "later frames paint the feedback only";
    const QImage image = Pct()->screenImage();
    Zone().PersistantModifie = true;
    Appeler(CrochetsFenetre().DessinerZoneTravail);
    EXPECT_EQ(Pct()->screenImage(), image) << "same pixels as a full repaint";
    Souris(QEvent::MouseButtonRelease, pct, P(70, 40), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Coordonnees(Zone().SequencesTransf[0]).front(), (std::pair<float, float>{50, 20}));
}

TEST_F(OutilsTest, ValeursTapeesEntreeTabulationEtSortie)
{
    frmTarvelo &f = Fenetre();
    Cliquer(30, 10);
    QLineEdit *x = f.txtMesures(0);
    QLineEdit *y = f.txtMesures(1);
    ASSERT_TRUE(x->isEnabled());
    Taper(x, QStringLiteral("10"));
    EXPECT_EQ(Zone().SequencesTransf[0].Xmin, 20);
    EXPECT_EQ(x->text(), QStringLiteral("10.0"));

    // Tab applies the value and moves to the other box.
    Taper(x, QStringLiteral("25"), false);
    QTest::keyClick(x, Qt::Key_Tab);
    EXPECT_EQ(Zone().SequencesTransf[0].Xmin, 35);
    EXPECT_TRUE(y->hasFocus());

    // Leaving by a click drops an edit that was not validated.
    Taper(y, QStringLiteral("99"), false);
    QTest::mouseClick(Pct(), Qt::LeftButton, Qt::ControlModifier, P(600, 400));
    EXPECT_EQ(y->text(), QStringLiteral("0.0"));
    EXPECT_EQ(Zone().SequencesTransf[0].Ymin, 10);

    // The rotation checks the text as typed: message 15, the text stays, selected.
    Outil(1);
    Taper(f.txtMesures(0), QStringLiteral("5-"));
    EXPECT_EQ(boites.messageNumbers(), QList<int>{15});
    EXPECT_EQ(boites.messages().front().icon, platform::MessageIcon::Critical);
    EXPECT_EQ(f.txtMesures(0)->text(), QStringLiteral("5-"));
    EXPECT_EQ(f.txtMesures(0)->selectedText(), QStringLiteral("5-"));
}

TEST_F(OutilsTest, BandeauAuChargementEtChampsDuBloc)
{
    frmTarvelo &f = Fenetre();
    EXPECT_EQ(f.lblMesures(0)->text(), QStringLiteral("X (mm) :"));
    EXPECT_EQ(f.lblMesures(1)->text(), QStringLiteral("Y (mm) :"));
    // The Y caption keeps its room after the X box that its own long caption pushed right.
    EXPECT_GE(f.lblMesures(1)->x(), f.txtMesures(0)->x() + f.txtMesures(0)->width() + 8);
    for (int i : {0, 1}) {
        EXPECT_TRUE(f.txtMesures(i)->isVisibleTo(&f));
        EXPECT_EQ(f.txtMesures(i)->text(), QStringLiteral("0.0"));
        EXPECT_FALSE(f.txtMesures(i)->isEnabled()) << "no tool needs it without a selection";
    }
    // The block fields take digits only.
    QLineEdit *largeur = f.txtBloc(1);
    largeur->setFocus(Qt::MouseFocusReason);
    largeur->clear();
    QTest::keyClicks(largeur, QStringLiteral("abc5,5"));
    EXPECT_EQ(largeur->text(), QStringLiteral("55"));
}

TEST_F(OutilsTest, BlocAjusteEtCentreLeProjet)
{
    frmTarvelo &f = Fenetre();
    for (int i : {0, 1, 2}) {
        QTest::mouseClick(f.chkCentrer(i), Qt::LeftButton);
    }
    Taper(f.txtBloc(1), QStringLiteral("306"));
    Taper(f.txtBloc(0), QStringLiteral("206"));
    ZoneTravail &z = Zone();
    EXPECT_EQ(z.BlocX, 306);
    z.CalculerEncombrementProjet();
    // 230 x 40 mm into a room of 300 x 200: the width limits.
    EXPECT_NEAR(z.XmaxProjet - z.XminProjet, 300, 1e-3);
    EXPECT_NEAR((z.XminProjet + z.XmaxProjet) / 2, 153 + z.Machine.MargeOrigineBlocCourante, 1e-3);
    EXPECT_NEAR((z.YminProjet + z.YmaxProjet) / 2, 103, 1e-3);
    EXPECT_EQ(f.txtBloc(1)->text(), QStringLiteral("306"));
    // Refused: the old value comes back, selected, without a message.
    Taper(f.txtBloc(0), QStringLiteral("1"));
    EXPECT_EQ(f.txtBloc(0)->text(), QStringLiteral("206"));
    EXPECT_TRUE(boites.messageNumbers().isEmpty());
    // Tab applies and moves to the other block box.
    Taper(f.txtBloc(0), QStringLiteral("300"), false);
    QTest::keyClick(f.txtBloc(0), Qt::Key_Tab);
    EXPECT_EQ(z.BlocY, 300);
    EXPECT_TRUE(f.txtBloc(1)->hasFocus());
}

TEST_F(OutilsTest, ClicDroitRecentre)
{
    const QPoint p = P(400, 200) + QPoint(3, 0);
    const float x = float(Pct()->toScaleX(p.x()));
    QTest::mouseClick(Pct(), Qt::RightButton, {}, p);
    EXPECT_EQ(Zone().CentreZoomX, int32_t(std::nearbyint(x)));
    EXPECT_NEAR(Pct()->scaleLeft() + std::fabs(Pct()->scaleWidth()) / 2, Zone().CentreZoomX, 1e-3);
    EXPECT_TRUE(Fenetre().sliderZoom->hasFocus()) << "the slider takes the zoom keys";
    const double largeur = Pct()->scaleWidth();
    QTest::keyClick(Fenetre().sliderZoom, Qt::Key_Down);
    EXPECT_NEAR(Pct()->scaleWidth(), largeur * 0.9, 1e-3) << "down zooms in";
    EXPECT_EQ(Fenetre().sliderZoom->value(), 0);
}

TEST_F(OutilsTest, AnnulerRefaireSurVingtEtapes)
{
    frmTarvelo &f = Fenetre();
    QAbstractButton *annuler = f.cmdUndo(0);
    QAbstractButton *refaire = f.cmdUndo(1);
    Cliquer(30, 10);
    for (int i = 0; i < 25; ++i) {
        QTest::mouseClick(f.cmdMiroir, Qt::LeftButton);
        EXPECT_TRUE(annuler->isEnabled());
        EXPECT_FALSE(refaire->isEnabled());
    }
    ASSERT_EQ(Zone().PositionAnnulation, 20);
    for (int i = 0; i < 19; ++i) {
        QTest::mouseClick(annuler, Qt::LeftButton);
        EXPECT_TRUE(refaire->isEnabled());
    }
    EXPECT_FALSE(annuler->isEnabled()) << "the oldest of the twenty";
    for (int i = 0; i < 19; ++i) {
        QTest::mouseClick(refaire, Qt::LeftButton);
        EXPECT_TRUE(annuler->isEnabled());
    }
    EXPECT_FALSE(refaire->isEnabled());
}

// Regression guard: the key preview deleted the selected profiles when Delete was pressed to
// edit a number. It acts only while no field has the focus, on the project tab.
TEST_F(OutilsTest, SupprDansUnChampNeSupprimePasLesProfils)
{
    frmTarvelo &f = Fenetre();
    Glisser(5, 5, {{300, 60}});
    ASSERT_EQ(Zone().NbSelection, 3);
    QLineEdit *bloc = f.txtBloc(0);
    Taper(bloc, QStringLiteral("390"), false);
    bloc->setCursorPosition(0);
    QTest::keyClick(bloc, Qt::Key_Delete);
    EXPECT_EQ(Zone().NbTransf(), 3);
    EXPECT_EQ(bloc->text().size(), 2) << "the field lost its first digit instead";
    QTest::keyClick(bloc, Qt::Key_Escape);
    EXPECT_EQ(Zone().NbSelection, 3);

    // A click on the work area takes the focus: Delete reaches the chain.
    QTest::mouseClick(Pct(), Qt::LeftButton, Qt::ControlModifier, P(600, 400));
    EXPECT_TRUE(Pct()->hasFocus());
    QTest::keyClick(Pct(), Qt::Key_Delete);
    EXPECT_EQ(Zone().NbTransf(), 0);
}

TEST_F(OutilsTest, OngletDecoupeRedessineLaVueEtGardeLesTouches)
{
    frmTarvelo &f = Fenetre();
    int vues = 0;
    CrochetsFenetre().RedessinerVueDecoupe = [&vues] { ++vues; };
    Glisser(5, 5, {{300, 60}});
    QTabBar *onglets = f.SSTab1->tabBar();
    QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(1).center());
    ASSERT_EQ(f.SSTab1->currentIndex(), 1);
    EXPECT_EQ(vues, 1);
    EXPECT_FALSE(Pct()->isVisible());
    QTest::keyClick(&f, Qt::Key_Delete);
    EXPECT_EQ(Zone().NbTransf(), 3) << "no chain is shown to delete from";
    QTest::mouseClick(onglets, Qt::LeftButton, {}, onglets->tabRect(0).center());
    EXPECT_TRUE(Pct()->isVisible());
    EXPECT_TRUE(f.optOutils(0)->isChecked());
}

// Regression guard: a character a key filter swapped was sent again as a new key, and the key
// preview saw one key press twice.
TEST_F(OutilsTest, CaractereRemplaceVuUneFoisParLApercu)
{
    frmTarvelo &f = Fenetre();
    int vues = 0;
    const auto apercu = CrochetsFenetre().ApercuTouches;
    CrochetsFenetre().ApercuTouches = [&vues, apercu](int touche, int m, bool enfoncee) {
        vues += enfoncee ? 1 : 0;
        return apercu(touche, m, enfoncee);
    };
    QLineEdit *champ = f.txtBloc(0);
    uikit::installKeyFilter(champ, [](int16_t &code) {
        if (code == '.') {
            code = ',';
        }
    });
    champ->setFocus(Qt::MouseFocusReason);
    champ->clear();
    QTest::keyClick(champ, Qt::Key_Period, {}, -1);
    EXPECT_EQ(champ->text(), QStringLiteral(","));
    EXPECT_EQ(vues, 1);
}

TEST_F(OutilsTest, ClicDonneLeFocusAuxChampsHorsTabulation)
{
    frmTarvelo &f = Fenetre();
    Cliquer(30, 10);
    f.txtMesures(0)->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(f.txtBloc(0)->focusPolicy() & Qt::TabFocus) << "Tab stays in the entry band";
    QTest::mouseClick(f.txtBloc(0), Qt::LeftButton);
    EXPECT_TRUE(f.txtBloc(0)->hasFocus()) << "a click still reaches the block field";
    QTest::mouseClick(f.sliderZoom, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(f.sliderZoom->hasFocus());
}

// Screenshots of a chain with each tool chosen, for a look by eye (build/screenshots).
TEST_F(OutilsTest, CapturesParOutil)
{
    frmTarvelo &f = Fenetre();
    Placer({Profil({{60, 60}, {200, 60}, {200, 200}, {60, 200}, {60, 60}}),
            Profil({{260, 80}, {330, 180}, {400, 80}}),
            Profil({{460, 60}, {600, 130}, {460, 200}, {460, 60}})});
    Glisser(250, 70, {{300, 150}, {410, 190}});
    ASSERT_EQ(Zone().NbSelection, 1);
    struct Cas
    {
        int outil;
        std::pair<float, float> survol;
    };
    const Cas cas[] = {{0, {330, 130}}, {1, {360, 150}}, {2, {400, 80}},
                       {4, {200, 200}}, {5, {600, 130}}, {6, {460, 200}}};
    for (const Cas &c : cas) {
        Outil(c.outil);
        Survoler(c.survol.first, c.survol.second);
        if (c.outil == 4) {
            Survoler(60, 60);
            Cliquer(60, 60);
            Survoler(c.survol.first, c.survol.second);
        }
        Capture(f, QStringLiteral("zone_outil_%1").arg(c.outil));
        EXPECT_FALSE(Pct()->screenImage().isNull());
    }
}

// Every button beside the work area does its job.
TEST_F(OutilsTest, BoutonsDesCommandesEtDeLaVue)
{
    frmTarvelo &f = Fenetre();
    Cliquer(30, 10);
    QTest::mouseClick(f.cmdDupliquer, Qt::LeftButton);
    ASSERT_EQ(Zone().NbTransf(), 4);
    EXPECT_EQ(Zone().SequencesTransf[3].Xmin, 40) << "the copy, 30 mm right and up";
    QTest::mouseClick(f.cmdInverser, Qt::LeftButton);
    EXPECT_EQ(Coordonnees(Zone().SequencesTransf[3]).front(), (std::pair<float, float>{40, 40}));
    QTest::mouseClick(f.cmdPoubelle, Qt::LeftButton);
    EXPECT_EQ(Zone().NbTransf(), 3);
    Glisser(5, 5, {{150, 60}});
    QTest::mouseClick(f.cmdInsererPoint, Qt::LeftButton);
    EXPECT_EQ(Zone().NbTransf(), 4) << "a point between the two selected profiles";

    const int hauteur = Pct()->height();
    QTest::mouseClick(f.cmdAgrandirRetrecir, Qt::LeftButton);
    EXPECT_GT(Pct()->height(), hauteur);
    EXPECT_FALSE(f.cmdMiroirFichierSource->isVisible());
    QTest::mouseClick(f.cmdAgrandirRetrecir, Qt::LeftButton);
    EXPECT_EQ(Pct()->height(), hauteur);
    EXPECT_TRUE(f.cmdMiroirFichierSource->isVisible());

    QTest::mouseClick(f.pctZoomInfo, Qt::LeftButton);
    EXPECT_EQ(boites.messageNumbers(), QList<int>{55});

    // The pointer over the window itself clears the feedback left on the work area.
    Outil(4);
    Survoler(50, 10);
    ASSERT_FALSE(Zone().TraceTemporaire.empty()) << "the snap mark";
    Souris(QEvent::MouseMove, &f, QPoint(f.width() - 2, f.height() - 2), Qt::NoButton,
           Qt::NoButton);
    EXPECT_TRUE(Zone().TraceTemporaire.empty());
}

namespace {

// A right triangle, so that a mirror shows in its points.
Sequence Triangle()
{
    return Profil({{10, 10}, {50, 10}, {10, 50}, {10, 10}});
}

std::vector<std::pair<float, float>> Decales(std::vector<std::pair<float, float>> points, float d)
{
    for (auto &[x, y] : points) {
        x += d;
        y += d;
    }
    return points;
}

} // namespace

// The duplicate leaves the original exactly as it stands, after a typed mirror as after a drag.
TEST_F(OutilsTest, DupliquerGardeLOriginalApresUnMiroirTape)
{
    frmTarvelo &f = Fenetre();
    Placer({Triangle()});
    Cliquer(30, 10);
    Outil(2);
    ASSERT_EQ(Zone().NbSelection, 1);
    Taper(f.txtMesures(0), QStringLiteral("-100"));
    Survoler(40, 30);
    Survoler(400, 300);
    const auto miroir = Coordonnees(Zone().SequencesTransf[0]);
    ASSERT_EQ(miroir,
              (std::vector<std::pair<float, float>>{{50, 10}, {10, 10}, {50, 50}, {50, 10}}));
    QTest::mouseClick(f.cmdDupliquer, Qt::LeftButton);
    ASSERT_EQ(Zone().NbTransf(), 2);
    EXPECT_EQ(Coordonnees(Zone().SequencesTransf[0]), miroir) << "the original as it stood";
    EXPECT_EQ(Coordonnees(Zone().SequencesTransf[1]), Decales(miroir, 30));
    EXPECT_TRUE(ProfilSelectionne(2));
    EXPECT_TRUE(f.optOutils(0)->isChecked());
    // Back on the stretch tool, the copy starts from 100 %: the fields say so.
    Outil(2);
    EXPECT_EQ(f.txtMesures(0)->text(), QStringLiteral("100.0"));
    QTest::mouseClick(f.cmdUndo(0), Qt::LeftButton);
    EXPECT_EQ(Zone().NbTransf(), 1);
    EXPECT_EQ(Coordonnees(Zone().SequencesTransf[0]), miroir);
}

// After an undo, a redo or a tool change the stretch fields show the totals the next typed
// value works from. The square is 40 mm wide, then 80 after a typed 200; 200 is then typed
// again.
TEST_F(OutilsTest, ChampsDEtirementSuiventAnnulerRefaireEtOutil)
{
    struct Cas
    {
        const char *nom;
        std::function<void()> action;
        const char *champX, *champY; // what the fields show after the action
        float largeurApres;          // after typing 200 in X
    };
    frmTarvelo &f = Fenetre();
    const auto cliquer = [](QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); };
    const Cas cas[] = {
        {"undo", [&] { cliquer(f.cmdUndo(0)); }, "100.0", "100.0", 80},
        {"undo, redo", [&] { cliquer(f.cmdUndo(0)), cliquer(f.cmdUndo(1)); }, "100.0", "100.0",
         160},
        {"tool change", [&] { Outil(0), Outil(2); }, "200.0", "100.0", 80},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        Placer({Profil({{10, 10}, {50, 10}, {50, 50}, {10, 50}, {10, 10}})});
        Zone().Redessiner(); // the placed square is a state undo returns to
        Outil(2);
        Cliquer(30, 10);
        Taper(f.txtMesures(0), QStringLiteral("200"));
        ASSERT_FLOAT_EQ(Zone().SequencesTransf[0].Largeur, 80);
        c.action();
        ASSERT_EQ(Zone().NbTransf(), 1);
        if (!ProfilSelectionne(1)) {
            Cliquer(30, 10);
        }
        ASSERT_TRUE(f.txtMesures(0)->isEnabled());
        EXPECT_EQ(f.txtMesures(0)->text(), QLatin1String(c.champX));
        EXPECT_EQ(f.txtMesures(1)->text(), QLatin1String(c.champY));
        Taper(f.txtMesures(0), QStringLiteral("200"));
        EXPECT_FLOAT_EQ(Zone().SequencesTransf[0].Largeur, c.largeurApres);
        EXPECT_FLOAT_EQ(Zone().SequencesTransf[0].Hauteur, 40) << "Y was not typed";
    }
}

// A drag stretch redone, then a mirror typed in X only: the height stays as the redo left it.
TEST_F(OutilsTest, MiroirTapeApresRefaireUnEtirementGlisse)
{
    frmTarvelo &f = Fenetre();
    Placer({Profil({{10, 10}, {50, 10}, {50, 50}, {10, 50}, {10, 10}})});
    Zone().Redessiner();
    Outil(2);
    Survoler(30, 10);
    Cliquer(30, 10);
    Survoler(50, 10);
    ASSERT_EQ(Zone().Etirement.PoigneeSaisie, QStringLiteral("BD"));
    Glisser(50, 10, {{45, 15}, {30, 30}});
    ASSERT_FLOAT_EQ(Zone().SequencesTransf[0].Largeur, 20);
    ASSERT_FLOAT_EQ(Zone().SequencesTransf[0].Hauteur, 20);
    QTest::mouseClick(f.cmdUndo(0), Qt::LeftButton);
    QTest::mouseClick(f.cmdUndo(1), Qt::LeftButton);
    ASSERT_FLOAT_EQ(Zone().SequencesTransf[0].Hauteur, 20);
    if (!ProfilSelectionne(1)) {
        Cliquer(20, 30);
    }
    Taper(f.txtMesures(0), QStringLiteral("-100"));
    const Sequence &s = Zone().SequencesTransf[0];
    EXPECT_FLOAT_EQ(s.Largeur, 20);
    EXPECT_FLOAT_EQ(s.Hauteur, 20) << "Y was not typed";
    EXPECT_FLOAT_EQ(s.Points[1].X, 10) << "mirrored: the lower right corner went left";
}

// Shift+Tab and the keypad's Enter validate a field as Tab and Enter do, in the entry band and
// in the block fields; Shift+Tab then goes back to the other field.
TEST_F(OutilsTest, MajTabEtEntreeDuPaveValidentUnChamp)
{
    frmTarvelo &f = Fenetre();
    struct Cas
    {
        const char *nom;
        QLineEdit *champ;
        const char *texte;
        bool pave; // keypad Enter, else Shift+Tab
        std::function<float()> valeur;
        float attendu;
        QLineEdit *focus; // after the key
    };
    const auto ymin = [] { return Zone().SequencesTransf[0].Ymin; };
    const auto xmin = [] { return Zone().SequencesTransf[0].Xmin; };
    const Cas cas[] = {
        {"move Y, Shift+Tab", f.txtMesures(1), "7", false, ymin, 17, f.txtMesures(0)},
        {"move X, keypad Enter", f.txtMesures(0), "5", true, xmin, 15, f.txtMesures(0)},
        {"block width, Shift+Tab", f.txtBloc(1), "400", false, [] { return Zone().BlocX; }, 400,
         f.txtBloc(0)},
        {"block height, keypad Enter", f.txtBloc(0), "300", true, [] { return Zone().BlocY; }, 300,
         f.txtBloc(0)},
    };
    Cliquer(30, 10);
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        Taper(c.champ, QString::fromLatin1(c.texte), false);
        if (c.pave) {
            QTest::keyClick(c.champ, Qt::Key_Enter, Qt::KeypadModifier);
        } else {
            QTest::keyClick(c.champ, Qt::Key_Backtab, Qt::ShiftModifier);
        }
        EXPECT_FLOAT_EQ(c.valeur(), c.attendu);
        EXPECT_TRUE(c.focus->hasFocus());
    }
}
