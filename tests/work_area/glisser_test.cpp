// Move, rotate and stretch drags fed with pointer positions and modifiers.
#include "aide_zone.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Points = std::vector<std::pair<float, float>>;
// Feeds the move, rotate and stretch drags with pointer positions in mm, without a window. A drag
// starts with MouseDown, gets its feedback from DragOver, and ends either in DragDrop or, outside
// the work area, in FinGlisserHorsZone. Rotation changes the points during the feedback, whereas
// moves and stretches touch them only at the drop, which is why the two endings differ between
// tools. Totals accumulate over successive drags of the same selection and show in txtMesures.
constexpr float Pi = 3.14159265358979f;

class Glisser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PreparerZone(z);
        PlacerChaine(z, {Profil({{0, 0}, {40, 20}}, true), Profil({{100, 0}, {140, 20}})});
        z.Redessiner(); // snapshot 1, selection box 0..40 x 0..20
        z.InitialiserOutils();
    }

    void PrendreOutil(Outil outil)
    {
        z.OutilCourant = outil;
        // The tool reason prepares the drawing for the new tool without storing a snapshot, so the
        // undo position stays at 1.
        z.Redessiner(RaisonTrace::Outil);
    }

    void DemarrerEtirement(float x, float y)
    {
        PrendreOutil(Outil::Etirer);
        // The hover with no button must come first: it finds the handle under the pointer, and the
        // press then starts a stretch from it.
        z.MouseMove(0, 0, x, y);
        z.MouseDown(Touches::BoutonGauche, 0, x, y);
        // A failed ASSERT leaves only this helper, so the calling test would go on without a
        // running stretch.
        ASSERT_EQ(z.Glisser.EnCours, GlisserOutil::Etirer);
    }

    ZoneTravail z;
};

TEST_F(Glisser, DeplacementsSuccessifsEtTotaux)
{
    z.MouseDown(Touches::BoutonGauche, 0, 10, 10);
    ASSERT_EQ(z.Glisser.EnCours, GlisserOutil::Deplacer);
    z.DragOver(SourceGlisser::ZoneTravail, 15, 12);
    z.DragOver(SourceGlisser::ZoneTravail, 20, 10);
    // The shift is measured from the press, not summed over events: 20 - 10 = 10.
    EXPECT_EQ(z.txtMesures[0].Texte, QStringLiteral("10.0"));
    EXPECT_EQ(z.SequencesTransf[0].Points[0].X, 0) << "the move is applied only at the drop";
    EXPECT_EQ(z.PositionAnnulation, 1) << "feedback stores no snapshot";
    z.DragDrop(SourceGlisser::ZoneTravail, 20, 10);
    EXPECT_EQ(Coordonnees(z.SequencesTransf[0]), (Points{{10, 0}, {50, 20}}));
    EXPECT_EQ(z.PositionAnnulation, 2);
    EXPECT_EQ(z.Glisser.EnCours, GlisserOutil::Aucun);

    z.MouseDown(Touches::BoutonGauche, 0, 20, 10);
    // The same selection is dragged again, so its total goes on from 10 to 20.
    z.DragOver(SourceGlisser::ZoneTravail, 30, 10);
    z.DragDrop(SourceGlisser::ZoneTravail, 30, 10);
    EXPECT_EQ(z.txtMesures[0].Texte, QStringLiteral("20.0"));
    EXPECT_EQ(z.Deplacement.DeplacementCumuleX, 20);

    z.MouseDown(Touches::BoutonGauche, 0, 120, 10); // another profile: totals reset
    EXPECT_EQ(z.Deplacement.DeplacementCumuleX, 0);
    EXPECT_EQ(z.txtMesures[0].Texte, QStringLiteral("0.0"));
}

TEST_F(Glisser, DeplacementRelacheAuDepartNeChangeRien)
{
    z.MouseDown(Touches::BoutonGauche, 0, 10, 10);
    z.DragOver(SourceGlisser::ZoneTravail, 40, 40);
    z.DragOver(SourceGlisser::ZoneTravail, 10, 10);
    // A drop at the press point is a shift of zero, whatever the path in between; the excursion to
    // (40, 40) must leave no trace in points or totals.
    z.DragDrop(SourceGlisser::ZoneTravail, 10, 10);
    EXPECT_EQ(Coordonnees(z.SequencesTransf[0]), (Points{{0, 0}, {40, 20}}));
    EXPECT_EQ(z.Deplacement.DeplacementCumuleX, 0);
    EXPECT_EQ(z.Deplacement.DeplacementCumuleY, 0);
}

TEST_F(Glisser, RetourDuDeplacementAvecLiaisons)
{
    z.MouseDown(Touches::BoutonGauche, 0, 10, 10);
    z.DragOver(SourceGlisser::ZoneTravail, 15, 10);
    for (const InstructionTrace &i : z.TraceTemporaire) {
        EXPECT_EQ(i.Couleur, RGB(0, 0, 255));
        EXPECT_EQ(i.Couche, Calque::Temporaire);
    }
    // Needed as well as the loop above, which would pass on an empty list.
    ASSERT_EQ(z.TraceTemporaire.size(), 2u) << "the profile and the link to the next one";
    // The link comes first in the list, then the profile. A shift of 5 puts the profile at 5 to
    // 45, and the link runs from there to the unmoved start of the next profile at 100.
    EXPECT_EQ(z.TraceTemporaire[0].X1, 45) << "link from the moved last point";
    EXPECT_EQ(z.TraceTemporaire[0].X2, 100);
    EXPECT_EQ(z.TraceTemporaire[1].X1, 5);
    for (const InstructionTrace &i : z.TracePersistant) {
        EXPECT_FALSE(i.Type == TypeInstruction::Ligne && i.X1 == 0 && i.X2 == 40)
            << "the persistent picture leaves the selection out";
    }
}

TEST_F(Glisser, TotauxDeRotationAffiches)
{
    struct Cas
    {
        float degres;
        const char *texte;
    };
    // A negative total gets one turn added, once: -30 shows 330, but -400 shows -40 and not 320.
    // Whole turns show 0.
    const Cas cas[] = {{-30, "330.0"}, {400, "40.0"}, {-400, "-40.0"}, {0, "0.0"}, {360, "0.0"}};
    for (const Cas &c : cas) {
        EXPECT_EQ(TexteAngleCumule(c.degres * Pi / 180), QString::fromLatin1(c.texte)) << c.degres;
    }
}

TEST_F(Glisser, RotationSuitLePointeur)
{
    PrendreOutil(Outil::Tourner);
    z.MouseDown(Touches::BoutonGauche, 0, 30, 10); // centre (20, 10), angle 2 pi
    ASSERT_EQ(z.Glisser.EnCours, GlisserOutil::Tourner);
    // The angle falls from 2 pi to just above 0 here. Taken as a plain difference, that step would
    // count as almost a full turn backwards.
    z.DragOver(SourceGlisser::ZoneTravail, 30, 11); // crosses the positive X axis
    z.DragOver(SourceGlisser::ZoneTravail, 20, 30); // on the vertical: a quarter turn
    // Seen from the centre, (0, 0) is (-20, -10); a quarter turn makes it (10, -20), which is (30,
    // -10). The points already follow during the feedback.
    EXPECT_NEAR(z.SequencesTransf[0].Points[0].X, 30, 1e-3);
    EXPECT_NEAR(z.SequencesTransf[0].Points[0].Y, -10, 1e-3);
    EXPECT_EQ(z.txtMesures[0].Texte, QStringLiteral("90.0"));
    z.DragOver(SourceGlisser::ZoneTravail, 20, -30); // three quarters from the press
    // The total is kept through the half turn: the pointer goes from straight above to straight
    // below the centre, and 90 becomes 270.
    EXPECT_EQ(z.txtMesures[0].Texte, QStringLiteral("270.0"));
    EXPECT_NEAR(z.SequencesTransf[0].Points[0].X, 10, 1e-3);
    EXPECT_NEAR(z.SequencesTransf[0].Points[0].Y, 30, 1e-3);
    EXPECT_EQ(z.PositionAnnulation, 1);
    z.DragDrop(SourceGlisser::ZoneTravail, 20, -30);
    // (0, 0) has reached (10, 30), the highest point; until the drop the box still describes the
    // unrotated profile.
    EXPECT_NEAR(z.SequencesTransf[0].Ymax, 30, 1e-3) << "boxes recomputed at the drop";
    EXPECT_EQ(z.PositionAnnulation, 2);
}

// Regression guard: a rotation released outside the work area kept the rotated points with
// stale boxes and stored no snapshot, so undo skipped it and hit tests used the old boxes.
TEST_F(Glisser, RotationRelacheeHorsDeLaZone)
{
    // Centring is switched on so that Xmin would leave 10 if this ending ran it as a drop does.
    z.Centrer = {false, true, false};
    PrendreOutil(Outil::Tourner);
    z.MouseDown(Touches::BoutonGauche, 0, 30, 10);
    z.DragOver(SourceGlisser::ZoneTravail, 20, 30);
    z.FinGlisserHorsZone();
    EXPECT_NEAR(z.SequencesTransf[0].Ymin, -10, 1e-3);
    EXPECT_NEAR(z.SequencesTransf[0].Xmin, 10, 1e-3) << "no fit or centring without a drop";
    EXPECT_EQ(z.PositionAnnulation, 2);
    EXPECT_EQ(z.Glisser.EnCours, GlisserOutil::Aucun);
    // Argument 0 undoes. It returns to the first snapshot, which works only because the release
    // stored the rotated state as the second.
    z.Annuler(0);
    EXPECT_EQ(Coordonnees(z.SequencesTransf[0]), (Points{{0, 0}, {40, 20}}));
}

TEST_F(Glisser, DeplacementRelacheHorsDeLaZone)
{
    z.MouseDown(Touches::BoutonGauche, 0, 10, 10);
    z.DragOver(SourceGlisser::ZoneTravail, 30, 10);
    // Unlike a rotation, a move has not touched the points yet, so ending it outside means
    // dropping the feedback and taking the 20 mm back out of the total.
    z.FinGlisserHorsZone();
    EXPECT_EQ(Coordonnees(z.SequencesTransf[0]), (Points{{0, 0}, {40, 20}}));
    EXPECT_EQ(z.txtMesures[0].Texte, QStringLiteral("0.0")) << "the total matches the points";
    EXPECT_TRUE(z.TraceTemporaire.empty());
    // Regression: the release used to store a snapshot of the unchanged chain, so the next
    // undo seemed to do nothing.
    EXPECT_EQ(z.PositionAnnulation, 1) << "nothing moved, nothing to undo";
}

TEST_F(Glisser, PoigneesAvecModificateurs)
{
    struct Cas
    {
        const char *nom;
        float hx, hy; // grab point on a handle
        int modificateurs;
        float x, y;
        float fx, fy;
    };
    // The box is 0 to 40 by 0 to 20. A factor is the pointer's distance to the anchor over the
    // grab point's distance: for BD, anchored at (0, 20), the pointer (20, 10) gives 20 / 40 and
    // -10 / -20. Shift uses one factor for both axes, from the axis that moved more. Ctrl takes
    // the centre (20, 10) as anchor, so (30, 5) gives 10 / 20. Side handles leave the other axis
    // at 1.
    const Cas cas[] = {
        {"BD halfway to the anchor", 40, 0, 0, 20, 10, 0.5f, 0.5f},
        {"BD Shift, X movement larger", 40, 0, Touches::Shift, 30, 5, 0.75f, 0.75f},
        {"BD Shift, Y movement larger", 40, 0, Touches::Shift, 35, 10, 0.5f, 0.5f},
        {"BD Shift, tie takes Y", 40, 0, Touches::Shift, 30, 10, 0.5f, 0.5f},
        {"BD Ctrl, a quarter towards the corner", 40, 0, Touches::Ctrl, 30, 5, 0.5f, 0.5f},
        {"BD Alt mirrors wherever the pointer", 40, 0, Touches::Alt, 90, 70, -1, -1},
        {"HG without modifier", 0, 20, 0, 20, 10, 0.5f, 0.5f},
        {"MD across the anchor", 40, 10, 0, -20, 10, -0.5f, 1},
        {"MG Alt", 0, 10, Touches::Alt, 7, 8, -1, 1},
        {"HM", 20, 20, 0, 5, 40, 1, 2},
        {"BM Alt", 20, 0, Touches::Alt, 5, 40, 1, -1},
    };
    for (const Cas &c : cas) {
        // The test framework runs SetUp once per test, so each case rebuilds the zone by hand;
        // otherwise totals and box would carry over from the previous case.
        z = ZoneTravail();
        SetUp();
        DemarrerEtirement(c.hx, c.hy);
        z.DragOver(SourceGlisser::ZoneTravail, c.x, c.y, c.modificateurs);
        EXPECT_FLOAT_EQ(z.Etirement.FacteurEtirementX, c.fx) << c.nom;
        EXPECT_FLOAT_EQ(z.Etirement.FacteurEtirementY, c.fy) << c.nom;
        // Holds because the total starts at 1 in each case.
        EXPECT_FLOAT_EQ(z.Etirement.FacteurCumuleX, c.fx) << c.nom;
    }
}

TEST_F(Glisser, EtirementAppliqueAuDepot)
{
    DemarrerEtirement(40, 0);
    z.DragOver(SourceGlisser::ZoneTravail, 20, 10);
    EXPECT_EQ(z.txtMesures[0].Texte, QStringLiteral("50.0"));
    // The size label already follows the feedback while the points still wait for the drop.
    EXPECT_EQ(z.lblDimensionSelection.Texte, QStringLiteral("20.0 mm x 10.0 mm"));
    EXPECT_EQ(Coordonnees(z.SequencesTransf[0]), (Points{{0, 0}, {40, 20}}))
        << "points change only at the drop";
    z.DragDrop(SourceGlisser::ZoneTravail, 20, 10);
    // The anchor (0, 20) stays fixed, so (0, 0) rises to (0, 10) and (40, 20) comes in to (20,
    // 20).
    EXPECT_EQ(Coordonnees(z.SequencesTransf[0]), (Points{{0, 10}, {20, 20}}))
        << "halved about the top left corner";
    // A second stretch multiplies the total.
    z.MouseMove(0, 0, 20, 10);
    z.MouseDown(Touches::BoutonGauche, 0, 20, 10);
    z.DragOver(SourceGlisser::ZoneTravail, 40, 0);
    // The box is now 20 wide, so dragging its corner from 20 to 40 is a factor of 2, and 0.5 x 2
    // brings the total back to 1.
    EXPECT_FLOAT_EQ(z.Etirement.FacteurCumuleX, 1.0f);
    EXPECT_EQ(z.txtMesures[0].Texte, QStringLiteral("100.0"));
}

// Regression guard: a pointer on the anchor's line gave a factor 0, the next event divided the
// totals by it, and the totals became infinite or not a number. The previous factor stays.
TEST_F(Glisser, FacteurNulOuInfiniGardeLePrecedent)
{
    DemarrerEtirement(40, 0);
    z.DragOver(SourceGlisser::ZoneTravail, 20, 10);
    z.DragOver(SourceGlisser::ZoneTravail, 0, 10); // X on the anchor: fx would be 0
    EXPECT_FLOAT_EQ(z.Etirement.FacteurEtirementX, 0.5f);
    EXPECT_FLOAT_EQ(z.Etirement.FacteurEtirementY, 0.5f);
    // Measured from the press, 80 / 40 = 2 in X and -20 / -20 = 1 in Y; the ignored event before
    // it has no effect on the result.
    z.DragOver(SourceGlisser::ZoneTravail, 80, 0);
    EXPECT_FLOAT_EQ(z.Etirement.FacteurCumuleX, 2.0f)
        << "totals come from the press, not by division";
    EXPECT_FLOAT_EQ(z.Etirement.FacteurCumuleY, 1.0f);
    z.DragDrop(SourceGlisser::ZoneTravail, 80, 0);
    for (const PointSequence &p : z.SequencesTransf[0].Points) {
        EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
    }

    // Grab point on the anchor's line: the side handle of a selection 10 mm wide whose box
    // was widened from a vertical line.
    PlacerChaine(z, {Profil({{50, 0}, {50, 40}}, true)});
    z.InitialiserOutils();
    PrendreOutil(Outil::Etirer);
    // Handle and pointer are set directly instead of by a hover, so that the press can be at x =
    // 50. With Ctrl the anchor is the centre, also x = 50, and the distance to divide by is 0.
    z.Etirement.PoigneeSaisie = QStringLiteral("MD");
    z.Pointeur = PointeurZone::TailleOE;
    z.MouseDown(Touches::BoutonGauche, Touches::Ctrl, 50, 20);
    z.DragOver(SourceGlisser::ZoneTravail, 60, 20, Touches::Ctrl);
    // No earlier factor exists in this drag, so the one kept is the starting 1.
    EXPECT_FLOAT_EQ(z.Etirement.FacteurEtirementX, 1.0f);
    EXPECT_TRUE(std::isfinite(z.Etirement.FacteurCumuleX));
}

TEST_F(Glisser, EtirementRelacheHorsDeLaZone)
{
    DemarrerEtirement(40, 0);
    z.DragOver(SourceGlisser::ZoneTravail, 20, 10);
    z.FinGlisserHorsZone();
    EXPECT_EQ(Coordonnees(z.SequencesTransf[0]), (Points{{0, 0}, {40, 20}}));
    // The stretch never reached the points, so the total, the percentage and the size label return
    // to what they showed before the press.
    EXPECT_FLOAT_EQ(z.Etirement.FacteurCumuleX, 1.0f);
    EXPECT_EQ(z.txtMesures[0].Texte, QStringLiteral("100.0"));
    EXPECT_EQ(z.lblDimensionSelection.Texte, QStringLiteral("40.0 mm x 20.0 mm"));
    EXPECT_EQ(z.PositionAnnulation, 1) << "nothing stretched, nothing to undo";
}

TEST_F(Glisser, LeDepotAjusteEtCentreDansLeBloc)
{
    z.Centrer = {false, true, false};
    z.MouseDown(Touches::BoutonGauche, 0, 10, 10);
    z.DragOver(SourceGlisser::ZoneTravail, 20, 10);
    z.DragDrop(SourceGlisser::ZoneTravail, 20, 10);
    // The project box is not kept up to date by the drop; it must be recomputed before XminProjet
    // and XmaxProjet are read.
    z.CalculerEncombrementProjet();
    // The middle of the whole project, second profile included, lies at half the 770 mm block
    // width plus the 5 mm origin margin: 390.
    EXPECT_FLOAT_EQ((z.XminProjet + z.XmaxProjet) / 2, 770.0f / 2 + 5);
}

} // namespace
