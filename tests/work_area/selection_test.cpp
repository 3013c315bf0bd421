// Selection by press, Ctrl-press and rubber band; handles; pointer angle; zoom centre; keys.
#include "aide_zone.h"

#include <gtest/gtest.h>

namespace {

constexpr float Pi = 3.14159265358979f;

// Angles grow counterclockwise with Y upwards. The positive X axis gives a full turn, 2π, and not
// 0; in this table 0 stands for a pointer exactly on the centre. The centre (10, 20) is off the
// origin so that a missing subtraction would show.
TEST(AnglePointeur, QuadrantsEtAxes)
{
    struct Cas
    {
        float x, y, angle;
    };
    const Cas cas[] = {{1, 0, 2 * Pi},      {1, 1, Pi / 4},      {0, 1, Pi / 2},
                       {-1, 1, 3 * Pi / 4}, {-1, 0, Pi},         {-1, -1, 5 * Pi / 4},
                       {0, -1, 3 * Pi / 2}, {1, -1, 7 * Pi / 4}, {0, 0, 0}};
    for (const Cas &c : cas) {
        EXPECT_NEAR(AnglePointeur(10 + c.x, 20 + c.y, 10, 20), c.angle, 1e-6) << c.x << ", " << c.y;
    }
}

// The first letter of a code gives the height (B at Y minimum, M in the middle, H at Y maximum),
// the second the side (G at X minimum, M, D at X maximum), and "00" means no handle. The tolerance
// holds for each axis on its own: (-3, 3) is about 4.2 from the corner but still gives "BG". A
// point on an edge between two handles, such as (0, 5), gives "00".
TEST(TrouverPoignee, CodesEtTolerance)
{
    struct Cas
    {
        float x, y;
        const char *code;
    };
    // Box 0..40 x 0..20, tolerance 3 (inclusive).
    const Cas cas[] = {{0, 0, "BG"},   {-3, 3, "BG"},  {0, 10, "MG"},     {0, 20, "HG"},
                       {20, 0, "BM"},  {20, 20, "HM"}, {20, 10, "00"},    {40, 0, "BD"},
                       {43, 10, "MD"}, {40, 23, "HD"}, {43.1f, 10, "00"}, {0, 5, "00"},
                       {10, 0, "00"}};
    for (const Cas &c : cas) {
        EXPECT_EQ(TrouverPoignee(c.x, c.y, 0, 40, 0, 20, 3), QString::fromLatin1(c.code))
            << c.x << ", " << c.y;
    }
    EXPECT_EQ(PointeurPoignee(QStringLiteral("BG")), PointeurZone::TailleNESO);
    EXPECT_EQ(PointeurPoignee(QStringLiteral("BD")), PointeurZone::TailleNOSE);
    EXPECT_EQ(PointeurPoignee(QStringLiteral("HM")), PointeurZone::TailleNS);
    EXPECT_EQ(PointeurPoignee(QStringLiteral("00")), PointeurZone::Personnalise);
}

// Three profiles set far apart: one with the box 0..40 by 0..20, the same shape 100 mm further
// right, and a single point at (300, 300). The redraw in `SetUp` stores snapshot 1, the base for
// the undo checks.
class Selection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PreparerZone(z);
        PlacerChaine(
            z, {Profil({{0, 0}, {40, 20}}), Profil({{100, 0}, {140, 20}}), Profil({{300, 300}})});
        z.Redessiner();
    }
    // Takes the profile's number counted from 1, hence the `k - 1`.
    bool Choisie(int k) const
    {
        return z.SequencesTransf[static_cast<size_t>(k - 1)].EstSelectionnee();
    }
    ZoneTravail z;
};

// With nothing to select, a press shows the warning beside the pointer, at 50 + 3 and 60 + 34. A
// move hides it once X has changed; the move that alters only Y leaves it up.
TEST_F(Selection, AvertissementSurChaineVide)
{
    z.SequencesTransf.clear();
    z.MouseDown(Touches::BoutonGauche, 0, 50, 60);
    EXPECT_TRUE(z.lblAvertissementTransf.Visible);
    EXPECT_EQ(z.lblAvertissementTransf.X, 53);
    EXPECT_EQ(z.lblAvertissementTransf.Y, 94);
    z.MouseMove(0, 0, 50, 70);
    EXPECT_TRUE(z.lblAvertissementTransf.Visible) << "same X";
    z.MouseMove(0, 0, 51, 70);
    EXPECT_FALSE(z.lblAvertissementTransf.Visible);
}

TEST_F(Selection, OutilDeplacerChoisitEtGlisseDUnGeste)
{
    // The point (10, 10) is inside the box of profile 1 but not on its line, which passes through
    // (10, 5).
    z.MouseDown(Touches::BoutonGauche, 0, 10, 10);
    EXPECT_TRUE(Choisie(1));
    EXPECT_EQ(z.NbSelection, 1);
    EXPECT_EQ(z.Glisser.EnCours, GlisserOutil::Deplacer);
    EXPECT_EQ(z.Glisser.DepartGlisserX, 10);
    EXPECT_EQ(z.PositionAnnulation, 1) << "a selection by a press stores no snapshot";
    // A press on another profile outside the selection box selects that one instead.
    z.Glisser.EnCours = GlisserOutil::Aucun;
    z.MouseDown(Touches::BoutonGauche, 0, 120, 10);
    EXPECT_FALSE(Choisie(1));
    EXPECT_TRUE(Choisie(2));
    EXPECT_EQ(z.NbSelection, 1);
}

// Unlike the move tool, this one needs two presses: the first only selects, the second starts the
// turn. The centre is the middle of the selection's box, (20, 10), and a press straight to its
// right starts at 2π, as `AnglePointeur` defines it.
TEST_F(Selection, OutilTournerChoisitPuisTourne)
{
    z.OutilCourant = Outil::Tourner;
    z.MouseDown(Touches::BoutonGauche, 0, 10, 10);
    EXPECT_TRUE(Choisie(1));
    EXPECT_EQ(z.Glisser.EnCours, GlisserOutil::Aucun);
    z.MouseDown(Touches::BoutonGauche, 0, 30, 10);
    EXPECT_EQ(z.Glisser.EnCours, GlisserOutil::Tourner);
    EXPECT_EQ(z.Rotation.CentreRotationX, 20);
    EXPECT_EQ(z.Rotation.CentreRotationY, 10);
    EXPECT_NEAR(z.Rotation.AngleDepart, 2 * Pi, 1e-6);
}

TEST_F(Selection, OutilEtirerSeulementSurUnePoignee)
{
    z.OutilCourant = Outil::Etirer;
    z.MouseDown(Touches::BoutonGauche, 0, 10, 10);
    ASSERT_TRUE(Choisie(1));
    // A move with no button down refreshes `PoigneeSaisie`, and the next press relies on it. The
    // middle of the box has no handle, so that press starts nothing and keeps the selection.
    z.MouseMove(0, 0, 20, 10);
    EXPECT_EQ(z.Etirement.PoigneeSaisie, QStringLiteral("00"));
    z.MouseDown(Touches::BoutonGauche, 0, 20, 10);
    EXPECT_EQ(z.Glisser.EnCours, GlisserOutil::Aucun);
    EXPECT_TRUE(Choisie(1));
    z.MouseMove(0, 0, 41, 1);
    EXPECT_EQ(z.Etirement.PoigneeSaisie, QStringLiteral("BD"));
    EXPECT_EQ(z.Pointeur, PointeurZone::TailleNOSE);
    // Ctrl would normally toggle the profile under the pointer, but a handle takes precedence. The
    // stretch starts from the pointer's X, 41, not from the corner at 40.
    z.MouseDown(Touches::BoutonGauche, Touches::Ctrl, 41, 1);
    EXPECT_EQ(z.Glisser.EnCours, GlisserOutil::Etirer);
    EXPECT_EQ(z.Etirement.DepartPoigneeX, 41);
    EXPECT_TRUE(Choisie(1)) << "the selection is not touched";
}

TEST_F(Selection, CtrlBasculeEtCadreAjoute)
{
    z.MouseDown(Touches::BoutonGauche, Touches::Ctrl, 10, 10);
    // No button release is sent, so the drag begun by the press is ended by hand before the next
    // one.
    z.Glisser.EnCours = GlisserOutil::Aucun;
    z.MouseDown(Touches::BoutonGauche, Touches::Ctrl, 120, 10);
    z.Glisser.EnCours = GlisserOutil::Aucun;
    EXPECT_EQ(z.NbSelection, 2);
    z.MouseDown(Touches::BoutonGauche, Touches::Ctrl, 10, 10);
    EXPECT_FALSE(Choisie(1));
    EXPECT_TRUE(Choisie(2));
    // Empty space under the pointer, so the press opens a rubber band instead of toggling. Dragged
    // to (310, 310), it encloses the lone point but reaches neither of the other boxes.
    z.MouseDown(Touches::BoutonGauche, Touches::Ctrl, 200, 200);
    EXPECT_TRUE(z.Cadre.CadreEnCours);
    z.MouseMove(Touches::BoutonGauche, Touches::Ctrl, 310, 310);
    ASSERT_EQ(z.TraceTemporaire.size(), 1u);
    EXPECT_EQ(z.TraceTemporaire[0].Style, StyleTrait::Tirets);
    z.MouseUp(Touches::BoutonGauche, Touches::Ctrl, 310, 310);
    EXPECT_TRUE(Choisie(2));
    EXPECT_TRUE(Choisie(3)) << "toggled within the existing selection";
    EXPECT_TRUE(z.TraceTemporaire.empty());
    z.MouseDown(Touches::BoutonGauche, Touches::Shift, 10, 10);
    EXPECT_FALSE(Choisie(1)) << "Shift-click does nothing";
}

// A band selects a profile when it strictly encloses its box or lies wholly inside it; crossing it
// or sharing an edge is not enough. A single point has no extent, so it gets a margin instead: a
// band starting 4 mm away takes it, one starting 5 mm away does not.
TEST_F(Selection, CadreEnglobeTraverseOuContenu)
{
    struct Cas
    {
        const char *nom;
        float x1, y1, x2, y2;
        std::vector<bool> choisies;
    };
    const Cas cas[] = {
        {"encloses profile 1", -1, -1, 41, 21, {true, false, false}},
        {"touches the box edge", 0, -1, 41, 21, {false, false, false}},
        {"crosses profile 1", 20, -5, 60, 30, {false, false, false}},
        {"inside profile 2's box", 110, 5, 130, 15, {false, true, false}},
        {"point 4 mm outside", 304, 304, 320, 320, {false, false, true}},
        {"point 5 mm outside", 305, 305, 320, 320, {false, false, false}},
    };
    for (const Cas &c : cas) {
        // The band works on top of the existing selection, so each case has to start from none.
        z.DeselectionnerSequencesTransf();
        // The band as a press on empty space leaves it; a band can start inside a box only
        // when that box is stale.
        z.Cadre.CadreEnCours = true;
        z.Cadre.DepartCadreX = c.x1;
        z.Cadre.DepartCadreY = c.y1;
        // The release supplies the opposite corner, so no move is needed in between.
        z.MouseUp(Touches::BoutonGauche, 0, c.x2, c.y2);
        EXPECT_EQ((std::vector<bool>{Choisie(1), Choisie(2), Choisie(3)}), c.choisies) << c.nom;
    }
}

TEST_F(Selection, OutilMesureNeChoisitRien)
{
    z.OutilCourant = Outil::Mesurer;
    z.MouseDown(Touches::BoutonGauche, 0, 10, 10);
    EXPECT_EQ(z.NbSelection, 0);
}

// Halves round to the even neighbour: 123.5 gives 124 but 122.5 gives 122, and 10.5 gives 10. The
// view is then centred on the rounded point: half of the 1000 wide view is taken from X, and half
// of its 500 height is added to Y because Y goes up. The first case gives a left of -376 and a top
// of 260.
TEST_F(Selection, CentreDeZoomArrondiAuPair)
{
    struct Cas
    {
        float x, y;
        int32_t cx, cy;
    };
    const Cas cas[] = {{123.5f, 10.5f, 124, 10}, {122.5f, -0.5f, 122, 0}, {-3.5f, 7.4f, -4, 7}};
    for (const Cas &c : cas) {
        z.MouseDown(Touches::BoutonDroit, 0, c.x, c.y);
        EXPECT_EQ(z.CentreZoomX, c.cx) << c.x;
        EXPECT_EQ(z.CentreZoomY, c.cy) << c.y;
        EXPECT_EQ(z.Vue.ScaleLeft, float(c.cx) - 500);
        EXPECT_EQ(z.Vue.ScaleTop, float(c.cy) + 250);
    }
    EXPECT_EQ(z.Vue.ScaleWidth, 1000) << "the zoom itself does not change";
    EXPECT_TRUE(z.FocusZoom);
    // The middle button sets the centre too; the last case left it at -4, so 0 shows the change.
    z.MouseDown(Touches::BoutonMilieu, 0, 0, 0);
    EXPECT_EQ(z.CentreZoomX, 0);
    EXPECT_EQ(z.PositionAnnulation, 1);
}

// Each condition that blocks the keys is set alone and then lifted, so every refusal has a single
// cause. Once none is left, Delete removes both selected profiles and the lone point remains.
TEST_F(Selection, EchapEtSupprSeulementQuandLaZoneALesTouches)
{
    z.MouseDown(Touches::BoutonGauche, Touches::Ctrl, 10, 10);
    z.MouseDown(Touches::BoutonGauche, Touches::Ctrl, 120, 10);
    z.ChampTexteAFocus = true;
    z.KeyUp(Touches::CodeSuppr, 0);
    z.KeyUp(Touches::CodeEchap, 0);
    EXPECT_EQ(z.NbTransf(), 3) << "Delete in a text field edits the text, not the chain";
    EXPECT_EQ(z.NbSelection, 2);
    z.ChampTexteAFocus = false;
    z.ActionMachineEnCours = true;
    z.KeyUp(Touches::CodeSuppr, 0);
    EXPECT_EQ(z.NbTransf(), 3);
    z.ActionMachineEnCours = false;
    z.OngletProjet = false;
    z.KeyUp(Touches::CodeSuppr, 0);
    EXPECT_EQ(z.NbTransf(), 3) << "the cut tab shows no chain to delete from";
    z.OngletProjet = true;
    EXPECT_TRUE(z.ClavierPourZoneTravail());
    z.KeyUp(Touches::CodeSuppr, 0);
    ASSERT_EQ(z.NbTransf(), 1);
    EXPECT_EQ(z.SequencesTransf[0].NbPoints(), 1);
    z.MouseDown(Touches::BoutonGauche, Touches::Ctrl, 300, 300);
    // Read after the press, so that the difference of one is the snapshot stored by Escape alone.
    const int32_t avant = z.PositionAnnulation;
    z.KeyUp(Touches::CodeEchap, 0);
    EXPECT_EQ(z.NbSelection, 0);
    EXPECT_EQ(z.PositionAnnulation, avant + 1);
}

// The key events change the pointer image by themselves, without any mouse move.
TEST_F(Selection, CtrlChangeLeCurseur)
{
    z.OutilCourant = Outil::Tourner;
    z.KeyDown(Touches::CodeCtrl, Touches::Ctrl);
    EXPECT_EQ(z.ImagePointeur, 6);
    z.KeyUp(Touches::CodeCtrl, 0);
    EXPECT_EQ(z.ImagePointeur, 4);
}

} // namespace
