// Commands on the selection: insert a point, duplicate, reverse, delete, mirror.
#include "aide_zone.h"

#include <gtest/gtest.h>

namespace {

// Runs the editing commands on small chains and compares the order, the points and the selection
// that result. Chaine rebuilds SequencesTransf with chosen 1-based profiles selected, the command
// acts on that selection, and Debuts and Selection read the chain back in order. Rebuilding the
// chain does not touch the undo position, so within a test PositionAnnulation counts the snapshots
// stored by the commands on top of the one from SetUp.
class Commandes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PreparerZone(z);
        z.Redessiner();
    }

    // Chain of n two-point profiles: profile i runs from (10 i, 0) to (10 i + 5, 0).
    void Chaine(int n, std::initializer_list<int> choisis)
    {
        // The 5 mm gap between one profile's end and the next one's start makes inserted points
        // and reversed directions visible in the first X alone.
        std::vector<Sequence> c;
        for (int i = 1; i <= n; ++i) {
            const bool choisi = std::find(choisis.begin(), choisis.end(), i) != choisis.end();
            c.push_back(Profil({{10.0f * i, 0}, {10.0f * i + 5, 0}}, choisi));
        }
        PlacerChaine(z, c);
    }

    // First X of each profile, and which are selected.
    std::vector<float> Debuts() const
    {
        std::vector<float> d;
        for (const Sequence &s : z.SequencesTransf) {
            d.push_back(s.Points.front().X);
        }
        return d;
    }
    std::vector<bool> Selection() const
    {
        std::vector<bool> r;
        for (const Sequence &s : z.SequencesTransf) {
            r.push_back(s.EstSelectionnee());
        }
        return r;
    }

    ZoneTravail z;
};

TEST_F(Commandes, InsererUnPointEntreChaquePaireChoisie)
{
    Chaine(3, {1, 2, 3});
    z.InsererPoint();
    ASSERT_EQ(z.NbTransf(), 5);
    // A new point lies midway between the end of one profile and the start of the next: (15 + 20)
    // / 2 = 17.5 and (25 + 30) / 2 = 27.5.
    EXPECT_EQ(Debuts(), (std::vector<float>{10, 17.5f, 20, 27.5f, 30}));
    EXPECT_EQ(z.SequencesTransf[1].NbPoints(), 1);
    // The selection passes from the original profiles to the inserted points.
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false, true, false}));
    EXPECT_EQ(z.NbSelection, 2);
    EXPECT_EQ(z.PositionAnnulation, 2);
}

TEST_F(Commandes, InsererSansPaireVoisine)
{
    // Profiles 1 and 3 are both selected but not neighbours, so no point fits between them; the
    // selection is cleared all the same.
    Chaine(3, {1, 3});
    z.InsererPoint();
    EXPECT_EQ(z.NbTransf(), 3);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(z.NbSelection, 0);
    EXPECT_EQ(z.PositionAnnulation, 2) << "a snapshot is stored all the same";
    Chaine(3, {2});
    z.InsererPoint();
    EXPECT_EQ(z.NbTransf(), 3);
    EXPECT_EQ(z.NbSelection, 1) << "one selected profile: nothing changes";
    // Even the call that changes nothing stores a snapshot, taking the position from 2 to 3.
    EXPECT_EQ(z.PositionAnnulation, 3);
}

TEST_F(Commandes, DupliquerAjouteLesCopiesEnFin)
{
    Chaine(5, {2, 4});
    z.OutilCourant = Outil::Tourner;
    z.Dupliquer();
    ASSERT_EQ(z.NbTransf(), 7);
    // Copies are shifted by 30 mm in X and Y: 20 becomes 50 and 40 becomes 70. They go after
    // profile 5, in the order of their originals.
    EXPECT_EQ(Debuts(), (std::vector<float>{10, 20, 30, 40, 50, 50, 70}));
    EXPECT_EQ(z.SequencesTransf[5].Points[0].Y, 30);
    EXPECT_EQ(z.SequencesTransf[6].Xmin, 70) << "boxes of the copies recomputed";
    EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false, false, false, true, true}));
    EXPECT_EQ(z.NbSelection, 2);
    // The move tool replaces the rotate tool, and only the copies are selected, ready to be
    // dragged into place.
    EXPECT_EQ(z.OutilCourant, Outil::Deplacer);
    Chaine(2, {});
    z.Dupliquer();
    EXPECT_EQ(z.NbTransf(), 2);
}

TEST_F(Commandes, InverserLesSuitesChoisies)
{
    Chaine(4, {2, 3});
    z.Inverser();
    // Both the order of the run and the points inside it are reversed: profile 3 comes first and
    // starts at its old end 35, then profile 2 at 25. Reversing only one of the two would break
    // the path.
    EXPECT_EQ(Debuts(), (std::vector<float>{10, 35, 25, 40}));
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true, true, false}));
}

TEST_F(Commandes, SupprimerTouteOuPartieDeLaChaine)
{
    Chaine(4, {2, 4});
    z.Supprimer();
    EXPECT_EQ(Debuts(), (std::vector<float>{10, 30}));
    EXPECT_EQ(z.NbSelection, 0);
    Chaine(2, {1, 2});
    // Moves the view away from its default, so that the reset after emptying the chain can be
    // seen.
    z.Vue.ScaleLeft = 400;
    z.Supprimer();
    EXPECT_EQ(z.NbTransf(), 0);
    EXPECT_EQ(z.Vue.ScaleLeft, -40) << "the whole travel is shown";
    EXPECT_FALSE(z.txtMesures[0].Actif);
}

TEST_F(Commandes, MiroirSurLaBoiteCommune)
{
    PlacerChaine(z, {Profil({{10, 0}, {20, 5}, {50, 0}}, true)});
    z.Miroir();
    // The mirror maps x to Xmin + Xmax - x, here 60 - x, and leaves Y and the order of the points
    // alone.
    EXPECT_EQ(Coordonnees(z.SequencesTransf[0]),
              (std::vector<std::pair<float, float>>{{50, 0}, {40, 5}, {10, 0}}));
    PlacerChaine(z, {Profil({{0, 0}, {10, 0}}, true), Profil({{30, 0}, {40, 0}}, true),
                     Profil({{100, 0}, {110, 0}})});
    z.Miroir();
    // The two selected profiles share the box 0 to 40, so 0 goes to 40 and 30 to 10. Mirrored each
    // in its own box they would start at 10 and 40. The unselected profile stays at 100.
    EXPECT_EQ(Debuts(), (std::vector<float>{40, 10, 100}));
}

} // namespace
