// The route of the simulation and its frames.
#include "cutting/model/simulation.h"
#include "cutting/outils_decoupe.h"

#include <gtest/gtest.h>

namespace {

TEST(Simulation, StraightRouteGivesOnePointEveryTwoMillimetres)
{
    // 100 mm: 0, 2, ..., 100 (51 points); 101 mm also 51 points, the last 1 mm short of the end.
    for (const auto &[longueur, dernier] : {std::pair{100.0f, 100.0f}, {101.0f, 100.0f}}) {
        SCOPED_TRACE(longueur);
        // The three parts share their end points, and the 2 mm spacing runs on across the joins:
        // 101 / 2 gives 50 whole intervals, plus the starting point, 51.
        const Sequence entree = Chemin({{0, 0}, {20, 0}});
        const Sequence coupe = Chemin({{20, 0}, {60, 0}});
        const Sequence sortie = Chemin({{60, 0}, {longueur, 0}});
        ASSERT_TRUE(ConstruirePointsSimulation(entree, coupe, sortie));
        ASSERT_EQ(PointsSimulation.size(), 51u);
        EXPECT_FLOAT_EQ(PointsSimulation.back().X, dernier);
        int images = 0;
        std::optional<ImageSimulation> image;
        while ((image = ImageSuivanteSimulation())) {
            // `images` still counts the earlier frames here, so the last one, number 50, is at 100
            // mm.
            EXPECT_FLOAT_EQ(image->Point.X, 2.0f * float(images));
            ++images;
            // Leaving on the last frame keeps the next call for the check below that nothing
            // follows it.
            if (image->Derniere)
                break;
        }
        EXPECT_EQ(images, 51) << "the simulation ends after 51 frames";
        EXPECT_FALSE(ImageSuivanteSimulation());
    }
}

TEST(Simulation, NothingToRunAlong)
{
    // Without a route the build reports false, and the shared point list must be empty so that no
    // frame can be read.
    EXPECT_FALSE(ConstruirePointsSimulation(Sequence{}, Sequence{}, Sequence{}));
    EXPECT_TRUE(PointsSimulation.empty());
    EXPECT_FALSE(ImageSuivanteSimulation());
}

} // namespace
