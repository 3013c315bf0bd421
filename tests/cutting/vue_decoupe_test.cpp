/*
 * Checks the model behind the cutting view, which turns machine measures, block size and paths
 * into a scale and lists of drawing instructions that can be compared without a window. The
 * silhouette boxes give an extent, and that extent or the block gives the scale. The drawing
 * functions return instructions whose order matters, since a clear wipes what came before it on
 * its layer. The machine goes on the persistent layer; the cut preview goes on the temporary one
 * unless its state asks otherwise.
 */
#include "cutting/model/vue_decoupe.h"

#include "outils_decoupe.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ConstruireSilhouetteMachine, BuiltInAndGenericMachines)
{
    const struct
    {
        const char *nom;
        std::size_t boites;
        // Largest X, smallest X, largest Y, smallest Y. For the generic machine with a travel of
        // 980 by 510 this is 980 + 50, -50, 510 + 50 and -30.
        EncombrementVue encombrement;
    } cas[] = {
        {"Quol v10", 11, {381.4f, -69, 297, -70}},
        {"Quol v12", 9, {381.4f, -69, 297, -70}},
        {"quol v10", 2, {1030, -50, 560, -30}}, // names compare case-sensitively
        {"Atelier", 2, {1030, -50, 560, -30}},
    };
    for (const auto &c : cas) {
        const auto s = ConstruireSilhouetteMachine(QString::fromUtf8(c.nom), 980, 510);
        EXPECT_EQ(s.size(), c.boites) << c.nom;
        EXPECT_EQ(CalculerEncombrementSilhouette(s), c.encombrement) << c.nom;
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](const auto &b) { return b.Rempli; }))
            << c.nom;
    }
    const auto generique = ConstruireSilhouetteMachine(QStringLiteral("Atelier"), 980, 510);
    EXPECT_EQ(generique[0], (SegmentSilhouette{-50, 0, 1030, -16, true, CouleurRGB(124, 122, 124),
                                               CouleurRGB(179, 142, 108)}));
    EXPECT_EQ(generique[1], (SegmentSilhouette{-30, -30, -10, 560, true, CouleurRGB(65, 65, 65),
                                               CouleurRGB(178, 178, 178)}));
    // This built-in machine gives the expected box even with a travel of 0 by 0, whereas the right
    // and top ends of the generic boxes follow the travel.
    const auto v10 = ConstruireSilhouetteMachine(QStringLiteral("Quol v10"), 0, 0);
    EXPECT_EQ(v10[8], (SegmentSilhouette{210, -64, 216, -27, true, 0x7C7A7C, 0x6C8EB3}));
    EXPECT_EQ(v10[0].CouleurFond, 0xB2EEFCu);
}

TEST(CalculerEncombrementSilhouette, AlwaysHoldsTheOrigin)
{
    // The box starts at (10, 20), yet both minima come out as 0: the extent is stretched to take
    // in the origin.
    const std::vector<SegmentSilhouette> loin = {{10, 20, 30, 40, true, 0, 0}};
    EXPECT_EQ(CalculerEncombrementSilhouette(loin), (EncombrementVue{30, 0, 40, 0}));
}

TEST(AjusterEchelleVueDecoupe, FitsSilhouetteOrBlockToTheWindowShape)
{
    const EncombrementVue boite{1030, -50, 560, -30};
    const DimensionsBloc bloc{200, 100};
    // One side is fixed by the content, and the other follows from the window shape and is centred
    // on the content. Wide window: 589 * 800 / 300 = 1570.667, centred on X = (1030 - 50) / 2 =
    // 490, so Left = 490 - 785.333 = -295.333. Tall block view: 216 * 800 / 300 = 576, centred on
    // Y = 50, so Top = 50 + 288 = 338. Height is negative because Top is the upper edge and Y
    // grows upwards.
    const struct
    {
        const char *cas;
        int32_t w, h;
        bool zoom;
        EchelleVue attendue;
    } cas[] = {
        {"wide window: the height decides", 800, 300, false, {-295.333f, 561, 1570.667f, -589}},
        {"tall window: the width decides", 300, 800, false, {-49, 1706.333f, 1081, -2882.667f}},
        {"block zoom, wide window", 800, 300, true, {-32, 101, 264, -99}},
        {"block zoom, tall window", 300, 800, true, {1, 338, 216, -576}},
    };
    for (const auto &c : cas) {
        const EchelleVue v =
            AjusterEchelleVueDecoupe(EchelleVue{}, c.w, c.h, c.zoom, boite, bloc, 15);
        EXPECT_NEAR(v.Left, c.attendue.Left, 1e-3) << c.cas;
        EXPECT_NEAR(v.Top, c.attendue.Top, 1e-3) << c.cas;
        EXPECT_NEAR(v.Width, c.attendue.Width, 1e-3) << c.cas;
        EXPECT_NEAR(v.Height, c.attendue.Height, 1e-3) << c.cas;
    }
}

// Regression guard: a window of width or height 0 (minimised, not laid out yet) or a block of
// no size under the block zoom divided by zero; the view keeps the scale it had.
TEST(AjusterEchelleVueDecoupe, NoScaleKeepsThePreviousOne)
{
    const EchelleVue avant{1, 2, 3, -4};
    const EncombrementVue boite{1030, -50, 560, -30};
    EXPECT_EQ(AjusterEchelleVueDecoupe(avant, 0, 300, false, boite, {200, 100}, 15), avant);
    EXPECT_EQ(AjusterEchelleVueDecoupe(avant, 800, 0, true, boite, {200, 100}, 15), avant);
    EXPECT_EQ(AjusterEchelleVueDecoupe(avant, 800, 300, true, boite, {0, 100}, 15), avant);
    EXPECT_EQ(AjusterEchelleVueDecoupe(avant, 800, 300, true, boite, {200, 0}, 15), avant);
    EXPECT_EQ(AjusterEchelleVueDecoupe(avant, 800, 300, false, EncombrementVue{}, {200, 100}, 15),
              avant);
    EXPECT_NE(AjusterEchelleVueDecoupe(avant, 800, 300, false, boite, {0, 0}, 15), avant)
        << "without the zoom an empty block does not matter";
}

TEST(DessinerSilhouetteMachine, ClearsThenDrawsTheBoxesInOrder)
{
    const auto s = ConstruireSilhouetteMachine(QStringLiteral("Atelier"), 980, 510);
    const ListeInstructionsVue l = DessinerSilhouetteMachine(s);
    // One clear and two boxes. The second box overlaps the first between X = -30 and -10, so it
    // has to come later to stay in front.
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].Type, TypeInstructionVue::EffacerTout);
    EXPECT_EQ(l[2].Type, TypeInstructionVue::Boite);
    EXPECT_EQ(l[2].Couche, CoucheVue::Persistante);
    EXPECT_EQ(l[2].Points, (std::vector<PointXY>{{-30, -30}, {-10, 560}}));
    EXPECT_TRUE(l[2].Rempli);
    EXPECT_EQ(l[2].CouleurFond, CouleurFondC);
    EXPECT_EQ(l[2].Couleur, CouleurContourMontant);
}

TEST(DessinerBlocVueDecoupe, BlockHomeAndTravelOutline)
{
    // With no profile placed the list is block, home disc, clear of the temporary layer, travel
    // outline. The clear must precede the outline, which lies on that same layer.
    const ListeInstructionsVue vide =
        DessinerBlocVueDecoupe(MachineExemple(true), {200, 100}, 0, 2);
    ASSERT_EQ(vide.size(), 4u);
    EXPECT_EQ(vide[0].Points, (std::vector<PointXY>{{5, 0}, {205, 100}}));
    EXPECT_EQ(vide[0].CouleurFond, 0xF4D49Fu);
    EXPECT_EQ(vide[0].Couleur, 0x7C7A7Cu);
    EXPECT_EQ(vide[1].Type, TypeInstructionVue::Cercle);
    EXPECT_EQ(vide[1].Points, (std::vector<PointXY>{{0, 510}})) << "home at the top";
    EXPECT_EQ(vide[1].Rayon, 8) << "4 pixels of 2 mm";
    EXPECT_TRUE(vide[1].Rempli);
    EXPECT_EQ(vide[2].Type, TypeInstructionVue::EffacerTemporaire);
    EXPECT_EQ(vide[3].Couche, CoucheVue::Temporaire);
    EXPECT_EQ(vide[3].Style, StyleLigneVue::Pointilles);
    EXPECT_FALSE(vide[3].Rempli);
    EXPECT_EQ(vide[3].Points, (std::vector<PointXY>{{0, 1}, {980, 510}}));

    const ListeInstructionsVue place = DessinerBlocVueDecoupe(MachineExemple(), {200, 100}, 3, 2);
    ASSERT_EQ(place.size(), 2u) << "no outline once a profile is placed";
    EXPECT_EQ(place[1].Points, (std::vector<PointXY>{{0, 0}}));
}

// The dotted lines of the travel outline, as (x1, y1, x2, y2).
std::vector<std::array<float, 4>> Lignes(const ListeInstructionsVue &l)
{
    std::vector<std::array<float, 4>> r;
    // The style is checked on the way, so a line that is not dotted fails the calling test. Each
    // instruction must hold two points.
    for (const InstructionVue &i : l) {
        EXPECT_EQ(i.Style, StyleLigneVue::Pointilles);
        r.push_back({i.Points[0].X, i.Points[0].Y, i.Points[1].X, i.Points[1].Y});
    }
    return r;
}

TEST(ContourCourseDecoupe, RowsOfTheOutlineTable)
{
    const PointXY F{53.5f, 31.25f};
    const PointXY L{71.75f, 22.5f};
    const DimensionsBloc bloc{200, 100};
    MesuresMachine large = MachineExemple(true);
    large.CourseX = 210; // Xs = 220 is not inside the travel
    using V = std::vector<std::array<float, 4>>;
    // The bottom and right sides come first and in full. Only the left and top sides are shortened
    // where the entry or exit path runs along them.
    const V base = {{0, 1, 980, 1}, {980, 1, 980, 510}};
    const auto avec = [&](V suite) {
        V v = base;
        v.insert(v.end(), suite.begin(), suite.end());
        return v;
    };
    // With home at the bottom and styles 0 and 0, the entry covers X = 0 up to 31.25 and the exit
    // up to 22.5, so the left line starts at the larger. With home at the top they cover it from
    // 510 down to those heights, so the line ends at the smaller, 22.5. With styles 1 and 1 both
    // run along Y = 510, as far as 53.5 and 71.75, and the top line stops at 71.75. With CourseX =
    // 210 the style 2 entry covers the whole top, which gets no line.
    const struct
    {
        const char *cas;
        MesuresMachine machine;
        int e, s;
        V attendu;
    } cas[] = {
        {"bottom, 0 and 0", MachineExemple(), 0, 0,
         avec({{0, 510, 980, 510}, {0, 31.25f, 0, 510}})},
        {"bottom, 1 and 0", MachineExemple(), 1, 0, avec({{0, 510, 980, 510}, {0, 115, 0, 510}})},
        {"top, 1 and 2", MachineExemple(true), 1, 2, avec({{0, 1, 0, 510}, {220, 510, 980, 510}})},
        {"top, 0 and 0", MachineExemple(true), 0, 0, avec({{0, 1, 0, 22.5f}, {0, 510, 980, 510}})},
        {"top, 0 and 1", MachineExemple(true), 0, 1,
         avec({{0, 1, 0, 31.25f}, {980, 510, 71.75f, 510}})},
        {"top, 1 and 0", MachineExemple(true), 1, 0,
         avec({{0, 1, 0, 22.5f}, {980, 510, 53.5f, 510}})},
        {"top, 1 and 1", MachineExemple(true), 1, 1,
         avec({{0, 1, 0, 510}, {980, 510, 71.75f, 510}})},
        {"top, 2 with Xs beyond the travel",
         large,
         2,
         0,
         {{0, 1, 210, 1}, {210, 1, 210, 510}, {0, 1, 0, 22.5f}}},
    };
    for (const auto &c : cas) {
        EXPECT_EQ(
            Lignes(ContourCourseDecoupe(c.machine, bloc, c.e, c.s, F, L, CoucheVue::Temporaire)),
            c.attendu)
            << c.cas;
    }
    MesuresMachine basse = MachineExemple();
    // The passing height is 495 + 15 = 510, the full travel, so the paths cover the whole left
    // side.
    EXPECT_EQ(Lignes(ContourCourseDecoupe(basse, {200, 495}, 2, 2, F, L, CoucheVue::Temporaire)),
              avec({{0, 510, 980, 510}}))
        << "bottom, block reaching the top: no left line";
}

// Sample paths for the preview tests: entry and exit meet the ends of the assembled path, approach
// and return those of the offset path. Etat hands out the addresses of these members, so the
// object must outlive the states made from it.
struct Chemins
{
    Sequence assemblee = Chemin({{53.5f, 31.25f}, {80, 60}, {71.75f, 22.5f}});
    Sequence entree = Chemin({{0, 0}, {0, 31.25f}, {53.5f, 31.25f}});
    Sequence sortie = Chemin({{71.75f, 22.5f}, {0, 22.5f}, {0, 0}});
    Sequence approche = Chemin({{0, 0}, {0, 30}, {50, 30}});
    Sequence retour = Chemin({{70, 20}, {0, 20}, {0, 0}});
    Sequence decalee = Chemin({{50, 30}, {80, 65}, {70, 20}});

    // The flag belongs to the point a move starts from: on point 0 it makes the move from (0, 0)
    // to (0, 30) rapid, but not the next one.
    Chemins() { approche.Points[0].Rapide = true; }

    EtatTraceDecoupe Etat(bool preparee, bool sansDecalage = false) const
    {
        EtatTraceDecoupe e;
        e.NbTransf = 1;
        e.CoupePreparee = preparee;
        e.SansDecalage = sansDecalage;
        e.Assemblee = &assemblee;
        e.Entree = &entree;
        e.Sortie = &sortie;
        e.Approche = &approche;
        e.Retour = &retour;
        e.Decalee = &decalee;
        return e;
    }
};

TEST(TraceDecoupe, PreviewBeforeACutIsPrepared)
{
    const Chemins c;
    // Entry and exit both run along X = 0 here, so they are shifted one pixel in opposite
    // directions to stay apart. The disc at the start of the cut has a radius of 3 pixels, 6 mm,
    // and the ring at its end 4 pixels, 8 mm, so both would show even at the same point.
    const ListeInstructionsVue l = TraceDecoupe(c.Etat(false), MachineExemple(), {200, 100}, 2);
    ASSERT_EQ(l.size(), 10u); // clear, entry, exit, cut path, disc, ring, four outline lines
    EXPECT_EQ(l[0].Type, TypeInstructionVue::EffacerTemporaire);
    EXPECT_EQ(l[1].Type, TypeInstructionVue::Polyligne);
    EXPECT_EQ(l[1].Couleur, 0x0000FFu);
    EXPECT_EQ(l[1].Points.front(), (PointXY{2, 2})) << "entry shifted by one pixel of 2 mm";
    EXPECT_EQ(l[2].Couleur, 0x3D9000u);
    EXPECT_EQ(l[2].Points.back(), (PointXY{-2, -2})) << "exit shifted the other way";
    EXPECT_EQ(l[3].Couleur, 0xFF0000u);
    EXPECT_EQ(l[3].Points.front(), (PointXY{53.5f, 31.25f})) << "cut path unshifted";
    EXPECT_EQ(l[4].Type, TypeInstructionVue::Cercle);
    EXPECT_TRUE(l[4].Rempli);
    EXPECT_EQ(l[4].Rayon, 6);
    EXPECT_EQ(l[4].Points[0], (PointXY{53.5f, 31.25f}));
    EXPECT_FALSE(l[5].Rempli);
    EXPECT_EQ(l[5].Rayon, 8);
    EXPECT_EQ(l[5].Couleur, CouleurSortie);
    EXPECT_EQ(l[5].Points[0], (PointXY{71.75f, 22.5f}));
    for (const InstructionVue &i : l) {
        EXPECT_EQ(i.Couche, CoucheVue::Temporaire);
    }
}

TEST(TraceDecoupe, PreparedCutShowsRapidMovesAndTheOffsetPath)
{
    const Chemins c;
    // Approach and return are drawn move by move, because the line style depends on the rapid
    // flag. The three approach points give two lines, so the return starts at l[3], with (70, 20)
    // shifted by one pixel of 1 mm to (69, 19).
    const ListeInstructionsVue l = TraceDecoupe(c.Etat(true), MachineExemple(), {200, 100}, 1);
    ASSERT_GE(l.size(), 10u);
    EXPECT_EQ(l[1].Type, TypeInstructionVue::Ligne);
    EXPECT_EQ(l[1].Style, StyleLigneVue::Tirets) << "first approach move is rapid";
    EXPECT_EQ(l[1].Points[0], (PointXY{1, 1}));
    EXPECT_EQ(l[2].Style, StyleLigneVue::Pointilles) << "last approach move at cutting speed";
    EXPECT_EQ(l[3].Couleur, CouleurSortie);
    EXPECT_EQ(l[3].Points[0], (PointXY{69, 19}));
    // Looked up by colour, because its place in the list depends on how many moves are drawn
    // before it.
    const auto orange = std::find_if(l.begin(), l.end(),
                                     [](const auto &i) { return i.Couleur == CouleurDecalage; });
    ASSERT_NE(orange, l.end());
    EXPECT_EQ(orange->Epaisseur, 2);
    EXPECT_EQ(orange->Points.size(), 3u);

    const ListeInstructionsVue sans =
        TraceDecoupe(c.Etat(true, true), MachineExemple(), {200, 100}, 1);
    EXPECT_TRUE(std::none_of(sans.begin(), sans.end(),
                             [](const auto &i) { return i.Couleur == CouleurDecalage; }));
}

TEST(TraceDecoupe, NothingToDraw)
{
    const Chemins c;
    EtatTraceDecoupe aucun = c.Etat(false);
    aucun.NbTransf = 0;
    EXPECT_TRUE(TraceDecoupe(aucun, MachineExemple(), {200, 100}, 1).empty())
        << "no profile: not even the clear";

    // Regression guard: a chain wholly outside the working area leaves an empty cut path and no
    // entry or exit path, which the preview indexed. Only the old preview is cleared.
    const Sequence vide;
    // The profile count stays at 1 while the paths are empty, so unlike the case above the clear
    // is still expected.
    EtatTraceDecoupe horsZone = c.Etat(false);
    horsZone.Assemblee = &vide;
    horsZone.Entree = &vide;
    horsZone.Sortie = &vide;
    const ListeInstructionsVue l = TraceDecoupe(horsZone, MachineExemple(), {200, 100}, 1);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].Type, TypeInstructionVue::EffacerTemporaire);

    EtatTraceDecoupe persistant = c.Etat(false);
    // Drawing on the persistent layer leaves the temporary one alone, so the list does not start
    // with its clear.
    persistant.DessinPersistant = true;
    const ListeInstructionsVue p = TraceDecoupe(persistant, MachineExemple(), {200, 100}, 1);
    EXPECT_NE(p.front().Type, TypeInstructionVue::EffacerTemporaire);
    EXPECT_TRUE(std::all_of(p.begin(), p.end(),
                            [](const auto &i) { return i.Couche == CoucheVue::Persistante; }));
}

} // namespace
