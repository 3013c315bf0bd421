/*
 * Checks the steps that shape a cutting path: clipping it to the working area, joining a chain of
 * profiles, and building the moves from home to the cut and back. Clipping edits its argument in
 * place and returns whether anything changed, so table entries are copied before the call; the
 * other functions return their result. Expected paths are lists of points whose third number,
 * where given, is the border the point was put on: 1 left, 2 top, 3 right, 4 bottom.
 */
#include "cutting/model/trajet_decoupe.h"

#include "outils_decoupe.h"

#include <gtest/gtest.h>

namespace {

// Working area 5 to 100 by 1 to 80 mm.
constexpr ZoneUtile Zone{5, 1, 100, 80};

// Paths that leave the area, each clipped to what `attendu` says.
struct CasTroncature
{
    const char *cas;
    Sequence chemin;
    // Points taken over from the path have no third number. A corner carries the code of the
    // crossing that follows it, not of the one before.
    std::vector<PointAttendu> attendu;
};

void VerifierTroncatures(const std::vector<CasTroncature> &cas)
{
    for (const CasTroncature &c : cas) {
        Sequence s = c.chemin;
        EXPECT_TRUE(TronquerTrajetZoneUtile(s, Zone)) << c.cas;
        ComparerChemin(s, c.attendu, c.cas);
    }
}

TEST(TronquerTrajetZoneUtile, ClipsPathsThatLeaveTheArea)
{
    // In the first case the way back from (30, 120) to (40, 60) spends 40 of its 60 mm of fall
    // above Y = 80, so it crosses at X = 30 + 10 * 40 / 60 = 36.667. The second follows X + Y = 25
    // and meets the borders at (5, 20) and (24, 1). The third follows X + Y = 90, which reaches X
    // = 5 only at Y = 85, above the area. The last follows X + Y = 85 and meets both borders at
    // (5, 80) itself.
    VerifierTroncatures({
        {"out through the left, back through the top: corner with the following code",
         Chemin({{20, 40}, {-20, 40}, {-20, 120}, {30, 120}, {40, 60}}),
         {{20, 40}, {5, 40, 1}, {5, 80, 2}, {36.667f, 80, 2}, {40, 60}}},
        {"both ends outside, crossing left then bottom: corner although the run is inside",
         Chemin({{-5, 30}, {30, -5}}),
         {{5, 20, 1}, {5, 1, 4}, {24, 1, 4}}},
        {"line meets X = 5 above the area: only the top crossing",
         Chemin({{20, 70}, {-10, 100}}),
         {{20, 70}, {10, 80, 2}}},
        {"out through the left, back through the right: straight across, no corner",
         Chemin({{20, 40}, {-20, 40}, {-20, 100}, {150, 100}, {150, 60}, {90, 60}}),
         {{20, 40}, {5, 40, 1}, {100, 60, 3}, {90, 60}}},
        {"segment through a corner: nothing inserted there",
         Chemin({{45, 40}, {-5, 90}}),
         {{45, 40}}},
    });
}

// A path that goes out through one border and comes back through the next one round the area
// follows the area round the corner those two borders share, whichever way it turns.
TEST(TronquerTrajetZoneUtile, GoesRoundTheCornerOfTheTwoBordersCrossed)
{
    // Each pair of neighbouring borders is run in both directions, because the corner stays the
    // same while its code changes: left then top gives (5, 80) code 2, top then left gives it code
    // 1.
    VerifierTroncatures({
        {"left then top: top-left",
         Chemin({{20, 40}, {-20, 40}, {-20, 120}, {30, 120}, {30, 60}}),
         {{20, 40}, {5, 40, 1}, {5, 80, 2}, {30, 80, 2}, {30, 60}}},
        {"top then left: top-left",
         Chemin({{30, 60}, {30, 120}, {-20, 120}, {-20, 40}, {20, 40}}),
         {{30, 60}, {30, 80, 2}, {5, 80, 1}, {5, 40, 1}, {20, 40}}},
        {"top then right: top-right",
         Chemin({{60, 60}, {60, 120}, {120, 120}, {120, 50}, {80, 50}}),
         {{60, 60}, {60, 80, 2}, {100, 80, 3}, {100, 50, 3}, {80, 50}}},
        {"right then top: top-right",
         Chemin({{80, 50}, {120, 50}, {120, 120}, {60, 120}, {60, 60}}),
         {{80, 50}, {100, 50, 3}, {100, 80, 2}, {60, 80, 2}, {60, 60}}},
        {"right then bottom: bottom-right",
         Chemin({{80, 40}, {120, 40}, {120, -20}, {60, -20}, {60, 20}}),
         {{80, 40}, {100, 40, 3}, {100, 1, 4}, {60, 1, 4}, {60, 20}}},
        {"bottom then right: bottom-right",
         Chemin({{60, 20}, {60, -20}, {120, -20}, {120, 40}, {80, 40}}),
         {{60, 20}, {60, 1, 4}, {100, 1, 3}, {100, 40, 3}, {80, 40}}},
        {"bottom then left: bottom-left",
         Chemin({{30, 20}, {30, -20}, {-20, -20}, {-20, 40}, {20, 40}}),
         {{30, 20}, {30, 1, 4}, {5, 1, 1}, {5, 40, 1}, {20, 40}}},
        {"left then bottom: bottom-left",
         Chemin({{20, 40}, {-20, 40}, {-20, -20}, {30, -20}, {30, 20}}),
         {{20, 40}, {5, 40, 1}, {5, 1, 4}, {30, 1, 4}, {30, 20}}},
    });
}

TEST(TronquerTrajetZoneUtile, InsideOrOnTheBorderIsLeftAlone)
{
    // The limits belong to the area, so points at X = 5 or 100 and at Y = 1 or 80 need no
    // clipping. The last two entries have no segment at all.
    const Sequence cas[] = {
        Chemin({{20, 40}, {60, 70}, {90, 10}, {20, 40}}),
        Chemin({{5, 1}, {5, 80}, {100, 80}, {100, 1}, {5, 1}}), // the border itself
        Chemin({{5, 40}, {50, 80}, {100, 40}, {50, 1}}),        // corners of a diamond on borders
        Chemin({{50, 50}}),
        Sequence(),
    };
    for (const Sequence &c : cas) {
        Sequence s = c;
        EXPECT_FALSE(TronquerTrajetZoneUtile(s, Zone));
        EXPECT_EQ(s, c);
    }
}

TEST(TronquerTrajetZoneUtile, InsertedPointsCopyTheFollowingPoint)
{
    Sequence s = Chemin({{20, 40}, {-20, 40}, {-20, 120}, {30, 120}, {40, 60}});
    // Speeds 1 to 5 tell which point an inserted one was copied from. The rapid flag is on the
    // last point alone, so the top crossing can only get it from there.
    for (std::size_t i = 0; i < s.Points.size(); ++i) {
        s.Points[i].Vitesse = float(i + 1);
        s.Points[i].Rapide = i == 4;
    }
    TronquerTrajetZoneUtile(s, Zone);
    ASSERT_EQ(s.Points.size(), 5u);
    EXPECT_EQ(s.Points[1].Vitesse, 2.0f) << "left crossing takes the fields of (-20, 40)";
    EXPECT_EQ(s.Points[2].Vitesse, 5.0f) << "corner takes those of the top crossing";
    EXPECT_TRUE(s.Points[3].Rapide) << "top crossing takes those of (40, 60)";
}

TEST(TronquerTrajetZoneUtile, WhollyOutsideLeavesNothing)
{
    // X stays at -10 or less, short of the left limit of 5, so no segment touches the area.
    // Emptying a path counts as a change.
    Sequence s = Chemin({{-50, -50}, {-10, -20}, {-30, 200}});
    EXPECT_TRUE(TronquerTrajetZoneUtile(s, Zone));
    EXPECT_TRUE(s.Points.empty());
    // A lone point has no segment to cross a border, so its position alone must get it dropped.
    Sequence un = Chemin({{300, 40}});
    EXPECT_TRUE(TronquerTrajetZoneUtile(un, Zone));
    EXPECT_TRUE(un.Points.empty());
}

// Regression guard: a path clipped once keeps its border codes (the copy used when the cut is
// prepared without offset). Clipping it again paired the left crossing with the corner already
// there and inserted the same corner a second time, a move of length zero.
TEST(TronquerTrajetZoneUtile, ClippingTwiceChangesNothing)
{
    // Each path crosses two neighbouring borders in turn, so the first pass inserts a corner: (5,
    // 80), (5, 1) and (100, 1).
    const Sequence chemins[] = {
        Chemin({{20, 40}, {-20, 40}, {-20, 120}, {30, 120}, {40, 60}}),
        Chemin({{-5, 30}, {30, -5}}),
        Chemin({{50, 50}, {150, 50}, {150, -40}, {60, -40}, {60, 30}}),
    };
    for (const Sequence &c : chemins) {
        Sequence une = c;
        TronquerTrajetZoneUtile(une, Zone);
        Sequence deux = une;
        EXPECT_FALSE(TronquerTrajetZoneUtile(deux, Zone));
        EXPECT_EQ(deux, une);
    }
}

TEST(AssemblageSequencesTransfPourDecoupe, JoinsProfilesInChainOrderAndSimplifies)
{
    // Two profiles; the second's straight run has collinear points that the simplification
    // drops, and the join between the profiles is an ordinary segment.
    const std::vector<Sequence> chaine = {
        Chemin({{10, 10}, {20, 10}, {20, 20}}),
        Chemin({{40, 20}, {50, 20}, {60, 20}, {70, 20}, {70, 60}}),
        Chemin({{80, 60}}),
    };
    // The joined points span X = 10 to 80; that extent of 70 divided by the second argument gives
    // the tolerance, about 0.023.
    const ResultatAssemblage r = AssemblageSequencesTransfPourDecoupe(chaine, 3000);
    EXPECT_FLOAT_EQ(r.ToleranceSimplification, 70.0f / 3000);
    // Besides (50, 20) and (60, 20), the second profile loses its first point (40, 20): the join
    // from (20, 20) puts it on the same straight line.
    ComparerChemin(r.Assemblee, {{10, 10}, {20, 10}, {20, 20}, {70, 20}, {70, 60}, {80, 60}},
                   "assembled");
    EXPECT_EQ(r.Assemblee.Xmin, 10);
    EXPECT_EQ(r.Assemblee.Xmax, 80);
    EXPECT_EQ(r.Assemblee.Hauteur, 50);
    for (const PointSequence &p : r.Assemblee.Points) {
        EXPECT_EQ(p.Vitesse, 0);
        EXPECT_FALSE(p.Rapide);
    }
}

TEST(AssemblageSequencesTransfPourDecoupe, OnlyTheCoordinatesAreKept)
{
    Sequence s = Chemin({{10, 10}, {20, 30}});
    // A code or flag carried over would mark points as clipped, or moves as rapid, in a path that
    // has been through neither step.
    s.Points[0].CodeBord = 2;
    s.Points[1].Vitesse = 7;
    s.Points[1].Rapide = true;
    const ResultatAssemblage r = AssemblageSequencesTransfPourDecoupe({s}, 3000);
    ComparerChemin(r.Assemblee, {{10, 10}, {20, 30}}, "copy");
    EXPECT_EQ(r.Assemblee.Points[1].Vitesse, 0);
    EXPECT_FALSE(r.Assemblee.Points[1].Rapide);
}

TEST(AssemblageSequencesTransfPourDecoupe, ChainWithoutPointsGivesAnEmptyPath)
{
    EXPECT_TRUE(AssemblageSequencesTransfPourDecoupe({}, 3000).Assemblee.Points.empty());
    EXPECT_TRUE(AssemblageSequencesTransfPourDecoupe({Sequence(), Sequence()}, 3000)
                    .Assemblee.Points.empty());
}

// Regression guard: indexes are not limited to 16 bits. A zigzag of 40,000 points crossing the
// right border at every segment keeps every crossing.
TEST(TronquerTrajetZoneUtile, PathsBeyond32767Points)
{
    Sequence s;
    const int n = 40000;
    for (int i = 0; i < n; ++i) {
        PointSequence p;
        p.X = (i % 2 == 0) ? 90.0f : 110.0f;
        // Y climbs from 2 to just under 72, within 1 to 80, so only the right border is crossed
        // and no corner is due.
        p.Y = 2.0f + 70.0f * float(i) / n;
        s.Points.push_back(p);
    }
    EXPECT_TRUE(TronquerTrajetZoneUtile(s, Zone));
    // The 20,000 even points at X = 90 stay, the odd ones at 110 go, and the 39,999 segments add
    // one crossing apiece: 59,999 points. The last point is odd, so the path ends on a crossing.
    ASSERT_EQ(s.Points.size(), std::size_t(n / 2 + (n - 1)));
    EXPECT_EQ(s.Points.back().X, 100.0f);
    EXPECT_EQ(s.Points.back().CodeBord, 3);
}

TEST(CreationTrajetEntree, StylesAndHomePositions)
{
    const DimensionsBloc bloc{200, 100};
    const PointXY F{53.5f, 31.25f};
    // Style 2 would pass the block at X = 220; a travel of 210 is shorter, so the limit takes
    // effect.
    MesuresMachine etroite = MachineExemple();
    etroite.CourseX = 210;
    MesuresMachine etroiteHaut = MachineExemple(true);
    etroiteHaut.CourseX = 210;
    // Style 0 follows X = 0 to the height of F and then goes across. Style 1 passes over the block
    // and comes down on F. Style 2 goes on beyond the far side and comes back to F from there.
    // With home at the bottom the passing height is 115, 15 above the block; with home at the top
    // the path simply stays at 510.
    const struct
    {
        const char *cas;
        MesuresMachine machine;
        int style;
        std::vector<PointAttendu> attendu;
    } cas[] = {
        {"bottom, style 0", MachineExemple(), 0, {{0, 0}, {0, 31.25f}, {53.5f, 31.25f}}},
        {"bottom, style 1", MachineExemple(), 1, {{0, 0}, {0, 115}, {53.5f, 115}, {53.5f, 31.25f}}},
        {"bottom, style 2",
         MachineExemple(),
         2,
         {{0, 0}, {0, 115}, {220, 115}, {220, 31.25f}, {53.5f, 31.25f}}},
        {"bottom, style 2, CourseX limits Xd",
         etroite,
         2,
         {{0, 0}, {0, 115}, {210, 115}, {210, 31.25f}, {53.5f, 31.25f}}},
        {"top, style 0", MachineExemple(true), 0, {{0, 510}, {0, 31.25f}, {53.5f, 31.25f}}},
        {"top, style 1", MachineExemple(true), 1, {{0, 510}, {53.5f, 510}, {53.5f, 31.25f}}},
        {"top, style 2",
         MachineExemple(true),
         2,
         {{0, 510}, {220, 510}, {220, 31.25f}, {53.5f, 31.25f}}},
        {"top, style 2, CourseX limits Xd",
         etroiteHaut,
         2,
         {{0, 510}, {210, 510}, {210, 31.25f}, {53.5f, 31.25f}}},
    };
    for (const auto &c : cas) {
        ComparerChemin(CreationTrajetEntree(c.style, F, c.machine, bloc), c.attendu, c.cas);
    }
}

TEST(CreationTrajetSortie, IsTheEntryRunBackwardsFromTheLastPoint)
{
    const DimensionsBloc bloc{200, 100};
    const PointXY L{71.75f, 22.5f};
    // Read from its end, this is the style 2 entry with L in place of F: home, up to 115, across
    // to 220, down to 22.5, over to L.
    ComparerChemin(CreationTrajetSortie(2, L, MachineExemple(), bloc),
                   {{71.75f, 22.5f}, {220, 22.5f}, {220, 115}, {0, 115}, {0, 0}}, "bottom 2");
    ComparerChemin(CreationTrajetSortie(1, L, MachineExemple(true), bloc),
                   {{71.75f, 22.5f}, {71.75f, 510}, {0, 510}}, "top 1");
    ComparerChemin(CreationTrajetSortie(0, L, MachineExemple(), bloc),
                   {{71.75f, 22.5f}, {0, 22.5f}, {0, 0}}, "bottom 0");
}

TEST(CreationTrajetsEntreeSortie, BlockHigherThanTheTravelIsNotLimited)
{
    // The passing height is 600 + 15 = 615 and is kept as it is, whereas X is held to CourseX. The
    // single point serves as both the first and the last point of the cut.
    const auto t = CreationTrajetsEntreeSortie(Chemin({{50, 30}}), 1, 2, MachineExemple(),
                                               DimensionsBloc{200, 600});
    ComparerChemin(t.Entree, {{0, 0}, {0, 615}, {50, 615}, {50, 30}}, "entry over the travel");
    ComparerChemin(t.Sortie, {{50, 30}, {220, 30}, {220, 615}, {0, 615}, {0, 0}},
                   "one-point path: the exit starts where the entry ends");
}

TEST(CreationTrajetsEntreeSortie, EmptyCutPathHasNoEntryOrExit)
{
    // Without points there is no first or last point to lead to, so both paths stay empty instead
    // of going to some default position.
    const auto t = CreationTrajetsEntreeSortie(Sequence(), 0, 0, MachineExemple(), {200, 100});
    EXPECT_TRUE(t.Entree.Points.empty());
    EXPECT_TRUE(t.Sortie.Points.empty());
}

} // namespace
