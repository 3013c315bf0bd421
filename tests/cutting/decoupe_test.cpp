/*
 * Checks how a chain of profiles becomes a cut path and a list of drawing instructions, and how
 * the prepared paths are emptied. The redraw returns its instructions and an overrun flag, but
 * leaves the assembled path, the entry and the exit in globals. The tests therefore read both the
 * returned result and those globals after a call, and recognise what was drawn by the colour or
 * line style of the instructions.
 */
#include "cutting/model/decoupe.h"

#include "outils_decoupe.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

ContexteVueDecoupe Contexte(int32_t nbTransf)
{
    ContexteVueDecoupe c;
    c.Machine = MachineExemple();
    c.Bloc = {200, 100};
    c.NbTransf = nbTransf;
    c.CoeffNett = 3000;
    c.LargeurPixels = 800;
    c.HauteurPixels = 300;
    ConstruireSilhouetteMachineCourante(c.Machine);
    return c;
}

std::size_t Compter(const ListeInstructionsVue &l, uint32_t couleur)
{
    return std::size_t(std::count_if(
        l.begin(), l.end(), [&](const InstructionVue &i) { return i.Couleur == couleur; }));
}

TEST(RedessinerVueDecoupe, BuildsTheCutPathAndItsPreview)
{
    const std::vector<Sequence> chaine = {Chemin({{50, 30}, {150, 30}, {150, 80}}),
                                          Chemin({{120, 60}, {60, 60}})};
    const ContexteVueDecoupe c = Contexte(2);
    const ResultatVueDecoupe r = RedessinerVueDecoupe(chaine, c);
    EXPECT_FALSE(r.Depassement);
    // The two profiles keep their three and two points when joined: 3 + 2 = 5.
    EXPECT_EQ(SequenceAssemblee.Points.size(), 5u);
    // The entry goes up at X = 0 to the height of the first cut point, 30, then across to X = 50.
    // The exit does the reverse from the last cut point, (60, 60).
    ComparerChemin(TrajetEntree, {{0, 0}, {0, 30}, {50, 30}}, "entry");
    ComparerChemin(TrajetSortie, {{60, 60}, {0, 60}, {0, 0}}, "exit");
    EXPECT_EQ(r.Instructions.front().Type, TypeInstructionVue::EffacerTout);
    EXPECT_EQ(Compter(r.Instructions, CouleurTrajet), 1u);
    EXPECT_NEAR(EchelleVueDecoupe.Width, 1570.667f, 1e-3);
    EXPECT_EQ(SegmentBloc, SegmentBlocVue({200, 100}, 5));
}

// Regression guard: a chain lying wholly outside the working area left an empty cut path, from
// which the entry and exit paths and the preview read their first and last points.
TEST(RedessinerVueDecoupe, ChainOutsideTheAreaLeavesNoPathAndNoPreview)
{
    const ContexteVueDecoupe c = Contexte(1);
    const ResultatVueDecoupe r = RedessinerVueDecoupe({Chemin({{-50, 30}, {-20, 80}})}, c);
    EXPECT_TRUE(r.Depassement) << "message 17";
    EXPECT_FALSE(DepassementZoneUtile) << "reset once reported";
    EXPECT_TRUE(SequenceAssemblee.Points.empty());
    EXPECT_TRUE(TrajetEntree.Points.empty());
    EXPECT_TRUE(TrajetSortie.Points.empty());
    EXPECT_EQ(Compter(r.Instructions, CouleurTrajet), 0u);
    EXPECT_EQ(Compter(r.Instructions, CouleurEntree), 0u);
}

TEST(RedessinerVueDecoupe, WithoutProfilesOnlyTheMachineAndTheTravel)
{
    // Two points are placed in the global path beforehand, so a size still at 2 after the call
    // shows it was left alone.
    SequenceAssemblee = Chemin({{50, 30}, {60, 30}});
    const ResultatVueDecoupe r = RedessinerVueDecoupe({}, Contexte(0));
    EXPECT_FALSE(r.Depassement);
    EXPECT_EQ(SequenceAssemblee.Points.size(), 2u) << "the cut path is not rebuilt";
    EXPECT_EQ(r.Instructions.back().Style, StyleLigneVue::Pointilles);
    EXPECT_EQ(Compter(r.Instructions, CouleurTrajet), 0u);
}

TEST(AnnulerDecoupe, EmptiesThePreparedPaths)
{
    // Both paths start with two points, otherwise a count of zero would prove nothing.
    TrajetDecoupe = Chemin({{0, 0}, {1, 1}});
    SequenceDecalee = Chemin({{0, 0}, {1, 1}});
    AnnulerDecoupe();
    EXPECT_EQ(TrajetDecoupe.NbPoints(), 0);
    EXPECT_EQ(SequenceDecalee.NbPoints(), 0);
}

} // namespace
