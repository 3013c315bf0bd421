// Point snap, measure, split and first point.
#include "aide_zone.h"

#include "texts/model/textes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Points = std::vector<std::pair<float, float>>;

// Fixture that drives the work area as the pointer would: a move looks for a snap point and
// records it in `z.Pointage`, and the click that follows acts on that record, since `Click` takes
// no coordinates. The redraw in `SetUp` stores undo snapshot 1, so the later checks on
// `PositionAnnulation` count from 1.
class Pointage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PreparerZone(z); // one pixel is one mm: snap tolerance 4 mm
        z.Redessiner();
    }

    // Sets the tool before the move, because the move does the snapping that a later click relies
    // on. In these tests tool 4 measures, 5 splits a profile and 6 changes its first point.
    void Viser(int16_t outil, float x, float y)
    {
        z.OutilCourant = static_cast<Outil>(outil);
        z.MouseMove(0, 0, x, y);
    }

    std::vector<int> NumerosMessages() { return PrendreNumerosMessages(z); }

    ZoneTravail z;
};

TEST_F(Pointage, PrioritesDAccroche)
{
    PlacerChaine(z, {Profil({{6, 1}, {50, 50}})});
    // The pointer is 0.5 mm away on each axis from both the profile's point (6, 1) and the block
    // corner (5, 0), so distance cannot decide and the order of priority must.
    Viser(4, 5.5f, 0.5f);
    ASSERT_TRUE(z.Pointage.AccrocheTrouvee);
    EXPECT_EQ(std::make_pair(z.Pointage.PointAccrocheX, z.Pointage.PointAccrocheY),
              std::make_pair(6.0f, 1.0f))
        << "a profile's point beats the block corner";
    z.SequencesTransf.clear();
    // Again a tie in X: the block corner at 5 and the machine's edge at 0 are both 2.5 mm away.
    Viser(4, 2.5f, 0.5f);
    EXPECT_EQ(std::make_pair(z.Pointage.PointAccrocheX, z.Pointage.PointAccrocheY),
              std::make_pair(5.0f, 0.0f))
        << "the block corner beats the machine's";
    Viser(4, -1, 509);
    EXPECT_EQ(std::make_pair(z.Pointage.PointAccrocheX, z.Pointage.PointAccrocheY),
              std::make_pair(0.0f, 510.0f));
    ASSERT_EQ(z.TraceTemporaire.size(), 1u);
    EXPECT_EQ(z.TraceTemporaire[0].Mode, ModeDessin::MasquePlume);
    // No candidate is within 4 mm here. The coordinates keep their old value, so `AccrocheTrouvee`
    // has to be tested before they are used.
    Viser(4, 400, 200);
    EXPECT_FALSE(z.Pointage.AccrocheTrouvee);
    EXPECT_EQ(std::make_pair(z.Pointage.PointAccrocheX, z.Pointage.PointAccrocheY),
              std::make_pair(0.0f, 510.0f))
        << "the last snap point is kept";
    EXPECT_TRUE(z.TraceTemporaire.empty());
}

// Point 3 of the first profile and point 1 of the second lie at the same place, (20, 0). The later
// profile wins, and both indexes count from 1, which leaves 0 free to mean that no profile is
// snapped.
TEST_F(Pointage, LePointDuProfilSuivantGagne)
{
    PlacerChaine(z, {Profil({{0, 0}, {10, 0}, {20, 0}}), Profil({{20, 0}, {30, 10}})});
    Viser(5, 21, 1);
    EXPECT_EQ(z.Pointage.IndexSequenceAccrochee, 2);
    EXPECT_EQ(z.Pointage.IndexPointAccroche, 1);
    Viser(5, 200, 200);
    EXPECT_EQ(z.Pointage.IndexSequenceAccrochee, 0);
    EXPECT_FALSE(z.Pointage.AccrocheTrouvee);
}

// The first click fixes the start at the snapped corner (5, 0), the second the end at (775, 390).
// That gives 770 by 390 mm and a length of √745000, about 863.1; the label sits at X (5 + 775) / 2
// = 390.
TEST_F(Pointage, MesureDeLaDiagonaleDuBloc)
{
    Viser(4, 5, 0);
    z.Click();
    EXPECT_TRUE(z.Pointage.MesureEnCours);
    Viser(4, 300, 300);
    EXPECT_FALSE(z.lblMesure.Visible) << "no snap point under the pointer";
    Viser(4, 774, 389);
    EXPECT_TRUE(z.lblMesure.Visible);
    z.Click();
    EXPECT_FALSE(z.Pointage.MesureEnCours);
    EXPECT_EQ(z.lblMesure.Texte, QStringLiteral("863.1"));
    EXPECT_EQ(z.lblMesure.X, 390);
    EXPECT_EQ(z.lblMetre.Texte,
              Libelles(9) + QStringLiteral("770.0") + Libelles(10) + QStringLiteral("390.0 mm"));
    const auto rouge =
        std::count_if(z.TracePersistant.begin(), z.TracePersistant.end(),
                      [](const InstructionTrace &i) { return i.Couleur == RGB(255, 0, 0); });
    // One dashed line plus two crosses of two strokes each: 1 + 2 × 2 = 5.
    EXPECT_EQ(rouge, 5) << "the dashed line and two crosses stay on the persistent picture";
    EXPECT_EQ(z.PositionAnnulation, 1) << "a measure stores no snapshot";
}

TEST_F(Pointage, EchapAnnuleLaMesure)
{
    Viser(4, 5, 0);
    z.Click();
    Viser(4, 300, 300); // the rubber line follows the pointer
    ASSERT_FALSE(z.TraceTemporaire.empty());
    z.KeyUp(Touches::CodeEchap, 0);
    EXPECT_FALSE(z.Pointage.MesureEnCours);
    EXPECT_TRUE(z.TraceTemporaire.empty()) << "the cancelled measure leaves no rubber line";
    Viser(4, 100, 100);
    z.Click();
    EXPECT_FALSE(z.Pointage.MesureEnCours) << "a click without a snap point changes nothing";
}

// Splitting repeats the cut point in both halves: points 1 to 4 and 4 to 10, so 4 + 7 = 11 points
// come from 10. The second half is inserted right after the first, which moves the old third
// profile to fourth place.
TEST_F(Pointage, CouperUnProfilDeDixPoints)
{
    Sequence dix;
    for (int i = 0; i < 10; ++i) {
        PointSequence p;
        p.X = 20.0f * i;
        p.Y = 100;
        dix.Points.push_back(p);
    }
    // The points were added by hand, so the profile's box has to be computed before the chain uses
    // it.
    CalculerEncombrementSequence(dix);
    dix.Etat = EtatSelectionne;
    PlacerChaine(z, {Profil({{0, 0}, {5, 0}}), dix, Profil({{500, 0}, {505, 0}})});
    Viser(5, 60, 100);
    z.Click();
    ASSERT_EQ(z.NbTransf(), 4);
    EXPECT_EQ(z.SequencesTransf[1].NbPoints(), 4);
    EXPECT_EQ(z.SequencesTransf[2].NbPoints(), 7);
    EXPECT_EQ(z.SequencesTransf[2].Points[0].X, 60) << "the two profiles share point 4";
    EXPECT_EQ(z.SequencesTransf[2].Xmin, 60);
    EXPECT_EQ(z.SequencesTransf[1].Xmax, 60);
    EXPECT_EQ(z.SequencesTransf[3].Points[0].X, 500);
    EXPECT_EQ(z.NbSelection, 0);
    EXPECT_TRUE(z.CouleurProfils);
    EXPECT_EQ(z.PositionAnnulation, 2);
}

TEST_F(Pointage, CouperAuxExtremitesDonneUnMessage)
{
    PlacerChaine(z, {Profil({{0, 0}, {50, 0}, {50, 50}, {0, 0}}), Profil({{100, 0}, {150, 0}}),
                     Profil({{300, 300}})});
    struct Cas
    {
        float x, y;
        int message;
    };
    // Message 13 answers a snap on a first point, 14 on a last one. The closed profile gives 14 at
    // (0, 0) because the later of two coincident points is kept, while the lone point at (300,
    // 300) is both first and last and gives 13.
    const Cas cas[] = {{0, 0, 14}, {100, 0, 13}, {150, 0, 14}, {300, 300, 13}};
    for (const Cas &c : cas) {
        Viser(5, c.x, c.y);
        z.Click();
        EXPECT_EQ(NumerosMessages(), std::vector<int>{c.message}) << c.x << ", " << c.y;
        EXPECT_EQ(z.NbTransf(), 3);
    }
}

TEST_F(Pointage, PremierPoint)
{
    struct Cas
    {
        const char *nom;
        Points avant;
        std::pair<float, float> vise;
        Points apres;
    };
    const Cas cas[] = {
        {"closed, point 3",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
         {10, 10},
         {{10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}}},
        {"open, point 3 closes it",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
         {10, 10},
         {{10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}}},
        {"closed, the closing point: order kept",
         {{0, 0}, {10, 0}, {10, 10}, {0.0005f, 0}},
         {0, 0},
         {{0, 0}, {10, 0}, {10, 10}, {0, 0}}},
        {"open, last point",
         {{0, 0}, {10, 0}, {20, 0}},
         {20, 0},
         {{20, 0}, {0, 0}, {10, 0}, {20, 0}}},
    };
    for (const Cas &c : cas) {
        Sequence s;
        for (const auto &[x, y] : c.avant) {
            PointSequence p;
            p.X = x;
            p.Y = y;
            p.Vitesse = x; // other fields stay at their place in the list
            s.Points.push_back(p);
        }
        CalculerEncombrementSequence(s);
        PlacerChaine(z, {s});
        Viser(6, c.vise.first, c.vise.second);
        z.Click();
        EXPECT_EQ(Coordonnees(z.SequencesTransf[0]), c.apres) << c.nom;
        EXPECT_EQ(z.SequencesTransf[0].Points.back(), z.SequencesTransf[0].Points.front()) << c.nom;
        // Only the coordinates turn. In the first case the second point becomes (0, 10), yet its
        // `Vitesse` is still 10, the value first stored at that place.
        EXPECT_EQ(z.SequencesTransf[0].Points[1].Vitesse, c.avant[1].first) << c.nom;
    }
    // The first move finds a point and the second loses it, so the click must not act on the
    // coordinates left behind. The count of 4 is that of the last case in the table.
    Viser(6, 10, 0);
    Viser(6, 500, 500);
    z.Click();
    EXPECT_EQ(z.SequencesTransf[0].NbPoints(), 4) << "no snap: nothing happens";
}

} // namespace
