// The redraw as a display list, the selection box and its label, framing and zoom.
#include "aide_zone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Picks instructions by pen colour, the way these tests tell one kind of mark from another; the
// fill colour is not looked at. The result keeps the drawing order and holds copies, so it stays
// valid after the next redraw.
std::vector<InstructionTrace> DeCouleur(const ListeTrace &liste, uint32_t couleur)
{
    std::vector<InstructionTrace> r;
    std::copy_if(liste.begin(), liste.end(), std::back_inserter(r),
                 [couleur](const InstructionTrace &i) { return i.Couleur == couleur; });
    return r;
}

// Compares coordinates exactly and in drawing order: a line from (10, 0) to (0, 0) does not match
// one asked for from (0, 0) to (10, 0).
bool LigneEntre(const ListeTrace &liste, float x1, float y1, float x2, float y2)
{
    return std::any_of(liste.begin(), liste.end(), [=](const InstructionTrace &i) {
        return i.Type == TypeInstruction::Ligne && i.X1 == x1 && i.Y1 == y1 && i.X2 == x2 &&
               i.Y2 == y2;
    });
}

// Fixture without a redraw in `SetUp`, so the undo position starts at 0 and each test calls
// `TraceTransf` itself. Its argument chooses what is drawn: 0 draws the whole chain, -1 leaves out
// the selected profiles, and 3 draws neither profiles nor their marks.
class Trace : public ::testing::Test
{
protected:
    void SetUp() override { PreparerZone(z); }
    ZoneTravail z;
};

TEST_F(Trace, ChaineVideCourseBlocEtReperesDeMesure)
{
    z.lblDimensionSelection.Visible = true;
    z.OutilCourant = Outil::Mesurer;
    z.VoirPoints = true;
    z.TraceTransf(0);
    // The travel box, the block and eight measuring circles make ten. `VoirPoints` adds nothing,
    // as the chain has no points to show.
    ASSERT_EQ(z.TracePersistant.size(), 10u);
    const InstructionTrace &course = z.TracePersistant[0];
    EXPECT_EQ(course.Type, TypeInstruction::Boite);
    EXPECT_EQ(course.Style, StyleTrait::Pointilles);
    EXPECT_EQ(course.Couleur, RGB(0, 0, 0));
    EXPECT_EQ(std::make_pair(course.X1, course.Y1), std::make_pair(0.0f, 1.0f));
    EXPECT_EQ(std::make_pair(course.X2, course.Y2), std::make_pair(980.0f, 510.0f));
    const InstructionTrace &bloc = z.TracePersistant[1];
    EXPECT_EQ(bloc.Style, StyleTrait::Plein);
    EXPECT_EQ(bloc.Couleur, RGB(110, 110, 219));
    EXPECT_EQ(std::make_pair(bloc.X2, bloc.Y2), std::make_pair(775.0f, 390.0f));
    const auto cercles = DeCouleur(z.TracePersistant, RGB(144, 0, 82));
    ASSERT_EQ(cercles.size(), 8u);
    EXPECT_EQ(std::make_pair(cercles[5].X1, cercles[5].Y1), std::make_pair(775.0f, 390.0f));
    EXPECT_FLOAT_EQ(cercles[0].R, 3.0f);
    EXPECT_TRUE(z.lblDimensionSelection.Visible) << "an empty chain leaves the label alone";
}

// Profiles 2 and 3 are selected. Colours alternate along the chain, with one pair for unselected
// profiles (black, red) and another for selected ones (blue for profile 3, the lighter blue for
// profile 2). Mode -1 leaves out both selected profiles and the links that would lead into them.
TEST_F(Trace, ModeSansSelectionEtCouleursAlternees)
{
    PlacerChaine(z, {Profil({{0, 0}, {10, 0}}), Profil({{20, 0}, {30, 0}}, true),
                     Profil({{40, 0}, {50, 0}}, true), Profil({{60, 0}, {70, 0}})});
    z.CouleurProfils = true;
    z.TraceTransf(-1);
    EXPECT_TRUE(LigneEntre(DeCouleur(z.TracePersistant, RGB(0, 0, 0)), 0, 0, 10, 0));
    EXPECT_TRUE(LigneEntre(DeCouleur(z.TracePersistant, RGB(255, 0, 0)), 60, 0, 70, 0));
    EXPECT_FALSE(LigneEntre(z.TracePersistant, 20, 0, 30, 0));
    EXPECT_FALSE(LigneEntre(z.TracePersistant, 40, 0, 50, 0));
    EXPECT_FALSE(LigneEntre(z.TracePersistant, 10, 0, 20, 0)) << "no link into a selected profile";
    z.TraceTransf(0);
    const auto choisies = DeCouleur(z.TracePersistant, RGB(0, 169, 207));
    ASSERT_EQ(choisies.size(), 1u) << "profile 2 in the alternate colour, width 2";
    EXPECT_EQ(choisies[0].Epaisseur, 2);
    EXPECT_TRUE(LigneEntre(DeCouleur(z.TracePersistant, RGB(0, 0, 255)), 40, 0, 50, 0));
}

// The profile is 4 mm wide, so its box grows to 10 mm around the middle at X = 100, giving 95 to
// 105; the 20 mm height is enough and stays. The label still shows the true 4.0 mm, and the frame
// is drawn 1 mm outside the box, from 94 to 106.
TEST_F(Trace, BoiteDeSelectionElargieA10mm)
{
    PlacerChaine(z, {Profil({{98, 10}, {102, 30}}, true)});
    // Has to come before the drawing, which reads the selection box but does not compute it.
    z.CalculerBoiteSelection();
    z.TraceTransf(0);
    EXPECT_EQ(z.Selection.SelectionXmin, 95);
    EXPECT_EQ(z.Selection.SelectionXmax, 105);
    EXPECT_EQ(z.Selection.SelectionYmin, 10);
    EXPECT_EQ(z.Selection.SelectionYmax, 30);
    EXPECT_EQ(z.lblDimensionSelection.Texte, QStringLiteral("4.0 mm x 20.0 mm"));
    EXPECT_TRUE(z.lblDimensionSelection.Visible);
    const auto cadre = DeCouleur(z.TracePersistant, RGB(112, 0, 105));
    ASSERT_EQ(cadre.size(), 1u);
    EXPECT_EQ(cadre[0].X1, 94);
    EXPECT_EQ(cadre[0].X2, 106);
}

TEST_F(Trace, PoigneesEtCroixDeRotationSelonLOutil)
{
    PlacerChaine(z, {Profil({{0, 0}, {40, 20}}, true)});
    z.OutilCourant = Outil::Etirer;
    z.CalculerBoiteSelection();
    z.TraceTransf(0);
    std::vector<std::pair<float, float>> centres;
    for (const InstructionTrace &i : z.TracePersistant) {
        // Handles are the filled boxes; the frame, the block and the travel are boxes without
        // fill.
        if (i.Rempli && i.Type == TypeInstruction::Boite) {
            EXPECT_EQ(i.Mode, ModeDessin::MasquePlume);
            EXPECT_EQ(i.CouleurRemplissage, RGB(220, 114, 228));
            centres.emplace_back((i.X1 + i.X2) / 2, (i.Y1 + i.Y2) / 2);
        }
    }
    // Eight handles, the corners and the middles of the sides. The centre (20, 10) has none.
    EXPECT_EQ(centres,
              (std::vector<std::pair<float, float>>{
                  {0, 0}, {0, 10}, {0, 20}, {20, 0}, {20, 20}, {40, 20}, {40, 10}, {40, 0}}));
    z.OutilCourant = Outil::Tourner;
    z.CalculerBoiteSelection();
    z.TraceTransf(0);
    EXPECT_EQ(z.Rotation.CentreRotationX, 20);
    EXPECT_EQ(z.Rotation.CentreRotationY, 10);
    EXPECT_EQ(z.Rotation.DemiLargeurSelection, 20);
    const auto croix = DeCouleur(z.TracePersistant, RGB(112, 0, 105));
    // The frame comes first, then the two strokes of the rotation cross in the same colour.
    ASSERT_EQ(croix.size(), 3u);
    EXPECT_EQ(croix[1].Style, StyleTrait::TiretPoint);
}

TEST_F(Trace, DebutFinEtLiaisons)
{
    PlacerChaine(z, {Profil({{0, 0}, {30, 40}}), Profil({{30, 40}, {60, 40}}),
                     Profil({{61, 40}, {90, 40}})});
    z.TraceTransf(0);
    const auto sens = DeCouleur(z.TracePersistant, RGB(230, 61, 61));
    ASSERT_EQ(sens.size(), 1u);
    EXPECT_EQ(sens[0].Mode, ModeDessin::MasquePlume);
    // The first segment is 50 mm long and 10 pixels are 10 mm here, so the mark ends a fifth of
    // the way along: (30, 40) / 5 = (6, 8).
    EXPECT_FLOAT_EQ(sens[0].X2, 6.0f) << "10 pixels along the first segment";
    EXPECT_FLOAT_EQ(sens[0].Y2, 8.0f);
    const auto liens = DeCouleur(z.TracePersistant, RGB(0, 122, 11));
    ASSERT_EQ(liens.size(), 1u) << "coincident ends have no link";
    EXPECT_EQ(liens[0].X1, 60);
    const auto debut = DeCouleur(z.TracePersistant, RGB(255, 0, 0));
    // Red is also the alternate profile colour, so this count holds only while `CouleurProfils` is
    // off.
    ASSERT_EQ(debut.size(), 1u);
    EXPECT_TRUE(debut[0].Rempli);
    const auto fin = DeCouleur(z.TracePersistant, RGB(0, 144, 61));
    ASSERT_EQ(fin.size(), 1u);
    EXPECT_EQ(fin[0].X1, 90);
    EXPECT_FLOAT_EQ(fin[0].R, 4.5f);

    // State and counter are set by hand and must agree. With its first profile left out in mode
    // -1, the chain loses its start and direction marks; the end mark stays because the last
    // profile is still drawn.
    z.SequencesTransf[0].Etat = EtatSelectionne;
    z.NbSelection = 1;
    z.TraceTransf(-1);
    EXPECT_TRUE(DeCouleur(z.TracePersistant, RGB(230, 61, 61)).empty());
    EXPECT_TRUE(DeCouleur(z.TracePersistant, RGB(255, 0, 0)).empty());
    EXPECT_EQ(DeCouleur(z.TracePersistant, RGB(0, 144, 61)).size(), 1u);
}

TEST_F(Trace, AutreModeNeTraceNiProfilNiRepere)
{
    PlacerChaine(z, {Profil({{0, 0}, {30, 40}}, true), Profil({{50, 50}, {60, 60}})});
    z.CalculerBoiteSelection();
    z.TraceTransf(3);
    ASSERT_EQ(z.TracePersistant.size(), 3u) << "travel, block and the selection frame";
    EXPECT_EQ(z.TracePersistant[2].Couleur, RGB(112, 0, 105));
    EXPECT_TRUE(z.lblDimensionSelection.Visible);
}

// A profile of one point has no segment to draw, so it shows as two diagonals reaching 4 mm to
// each side, and there is no direction to mark.
TEST_F(Trace, ProfilDUnPointEnCroixSansSens)
{
    PlacerChaine(z, {Profil({{50, 50}})});
    z.TraceTransf(0);
    const auto noir = DeCouleur(z.TracePersistant, RGB(0, 0, 0));
    EXPECT_TRUE(LigneEntre(noir, 46, 46, 54, 54));
    EXPECT_TRUE(LigneEntre(noir, 46, 54, 54, 46));
    EXPECT_TRUE(DeCouleur(z.TracePersistant, RGB(230, 61, 61)).empty());
}

// The area gets a 10 mm margin on every side, so 100 by 100 becomes 120 by 120. The tighter side
// sets the scale: in a view 200 pixels high, 120 / 200 = 0.6 mm per pixel, and 400 pixels then
// span 240 mm, centred on X = 60. `ScaleHeight` is negative because Y goes up.
TEST_F(Trace, CadrerZoneTransf)
{
    z.DefinirTailleVue(400, 200);
    z.CadrerZoneTransf(10, 110, 0, 100);
    EXPECT_EQ(z.Vue.ScaleHeight, -120);
    EXPECT_EQ(z.Vue.ScaleWidth, 240);
    EXPECT_EQ(z.Vue.ScaleLeft, -60);
    EXPECT_EQ(z.Vue.ScaleTop, 110);
    EXPECT_FLOAT_EQ(z.TaillePixelTransf, 0.6f);
    z.DefinirTailleVue(200, 400);
    z.CadrerZoneTransf(10, 110, 0, 100);
    EXPECT_EQ(z.Vue.ScaleLeft, 0);
    EXPECT_EQ(z.Vue.ScaleWidth, 120);
    EXPECT_EQ(z.Vue.ScaleHeight, -240);
    // The 240 mm height is centred on Y = 50, so the top is 50 + 120.
    EXPECT_EQ(z.Vue.ScaleTop, 170) << "centred vertically";
}

// Regression guard: a view of no width or height (a minimised window) divided by zero and
// filled the scale with infinities; the old scale stays instead.
TEST_F(Trace, VueDeTailleNulleGardeLEchelle)
{
    const VueZone avant = z.Vue;
    z.DefinirTailleVue(0, 300);
    z.CadrerZoneTransf(0, 100, 0, 100);
    z.ZoomAutoToutVoir();
    z.DefilerZoom(-1);
    // Framing is skipped, but a zoom step needs no view size and still applies: 1000 × 0.9 = 900,
    // and the left edge is half of that before the centre at 0.
    EXPECT_EQ(z.Vue.ScaleWidth, avant.ScaleWidth * 0.9f);
    EXPECT_TRUE(std::isfinite(z.TaillePixelTransf));
    EXPECT_EQ(z.Vue.ScaleLeft, -450);
    // The same with only the height at zero: the width reached by the zoom step stays.
    z.DefinirTailleVue(1000, 0);
    z.CadrerZoneTransf(0, 100, 0, 100);
    EXPECT_EQ(z.Vue.ScaleWidth, avant.ScaleWidth * 0.9f);
}

// A step of -1 multiplies the scale by 0.9 around the zoom centre: the width becomes 900, the left
// 100 - 450 = -350 and the top 50 + 225 = 275. Many steps in a row must stop between 1 and 100000
// mm, where 500 unchecked reductions would bring the width close to zero.
TEST_F(Trace, PasDeZoom)
{
    z.CentreZoomX = 100;
    z.CentreZoomY = 50;
    z.DefilerZoom(2);
    EXPECT_EQ(z.Vue.ScaleWidth, 1000) << "any other slider value only redraws";
    EXPECT_EQ(z.Vue.ScaleLeft, 0);
    z.DefilerZoom(-1);
    EXPECT_FLOAT_EQ(z.Vue.ScaleWidth, 900);
    EXPECT_FLOAT_EQ(z.Vue.ScaleLeft, -350);
    EXPECT_FLOAT_EQ(z.Vue.ScaleTop, 275);
    EXPECT_FLOAT_EQ(z.TaillePixelTransf, 0.9f);
    for (int i = 0; i < 500; ++i) {
        z.DefilerZoom(-1);
    }
    EXPECT_GE(std::fabs(z.Vue.ScaleWidth), 1.0f) << "zooming in stops at a sane width";
    for (int i = 0; i < 500; ++i) {
        z.DefilerZoom(1);
    }
    EXPECT_LE(std::fabs(z.Vue.ScaleWidth), 100000.0f);
    EXPECT_EQ(z.PositionAnnulation, 0) << "the zoom stores no undo snapshot";
}

TEST_F(Trace, ZoomAutoToutVoirContientCourseEtProfils)
{
    PlacerChaine(z, {Profil({{-50, 20}, {100, 600}})});
    // Starts from a small framing, so the values checked next can only come from the automatic
    // zoom.
    z.CadrerZoneTransf(0, 10, 0, 10);
    z.ZoomAutoToutVoir();
    // Height decides here: 0 to 600 mm plus two margins of 10 is 620 mm for 500 pixels, or 1.24 mm
    // per pixel, hence the 1240 mm width. Its left edge is 465 - 620 = -155.
    EXPECT_FLOAT_EQ(z.Vue.ScaleLeft, -155) << "-50 to 980 mm centred in a 1240 mm wide view";
    EXPECT_FLOAT_EQ(z.Vue.ScaleTop, 610);
    z.ZoomProjet = true;
    z.CadrerZoneTransf(0, 10, 0, 10);
    z.ZoomAutoToutVoir();
    // This is the framing just set: 30 mm high, so 60 mm wide around X = 5.
    EXPECT_FLOAT_EQ(z.Vue.ScaleLeft, -25) << "nothing happens while the block zoom is on";
}

} // namespace

// The redraw only draws: a redraw with a selection box left from before shows that box, and
// only the box computation moves it.
TEST_F(Trace, LeTraceNeRecalculePasLaBoiteDeSelection)
{
    PlacerChaine(z, {Profil({{0, 0}, {40, 20}}, true)});
    z.CalculerBoiteSelection();
    // Moving the points directly makes the selection box out of date; the call after the loop
    // renews only the profile's own box.
    for (PointSequence &p : z.SequencesTransf[0].Points) {
        p.X += 100;
    }
    CalculerEncombrementSequence(z.SequencesTransf[0]);
    z.TraceTransf(0);
    EXPECT_EQ(z.Selection.SelectionXmin, 0) << "the redraw left the box where it was";
    // `Redessiner` computes the selection box before it draws, while `TraceTransf` alone does not,
    // so code that changes a selected profile has to go through the former for the frame to
    // follow.
    z.Redessiner(RaisonTrace::Vue);
    EXPECT_EQ(z.Selection.SelectionXmin, 100) << "a redraw after a change computes it first";
}
