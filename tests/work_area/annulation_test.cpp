// Undo snapshots: pushed by an editing redraw, twenty at most, undo and redo through them.
#include "aide_zone.h"

#include <gtest/gtest.h>

namespace {

// Each test starts at position 1 with one snapshot of the empty project. Redessiner() pushes the
// snapshots, so a change made without a redraw exists in the live state alone.
class Annulation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PreparerZone(z);
        z.Redessiner(); // snapshot 1: the empty project
    }

    // Pushes one edit: a chain of `taille` one-point profiles (the chain size tells snapshots
    // apart).
    void Editer(int taille)
    {
        std::vector<Sequence> chaine;
        for (int i = 0; i < taille; ++i) {
            chaine.push_back(Profil({{float(i), 0}}));
        }
        PlacerChaine(z, chaine);
        z.Redessiner();
    }

    ZoneTravail z;
};

// Annuler(0) undoes and Annuler(1) redoes; BoutonAnnulerActif uses the same indexes. Positions
// count from 1, and an undo at position 1 does nothing.
TEST_F(Annulation, PremierInstantaneEstLeProjetVide)
{
    EXPECT_EQ(z.PositionAnnulation, 1);
    EXPECT_EQ(z.EtatsAnnulation.size(), 1u);
    EXPECT_FALSE(z.BoutonAnnulerActif[0]);
    EXPECT_FALSE(z.BoutonAnnulerActif[1]);
    Editer(1);
    EXPECT_TRUE(z.BoutonAnnulerActif[0]);
    z.Annuler(0);
    EXPECT_EQ(z.NbTransf(), 0);
    EXPECT_EQ(z.BlocX, 770);
    EXPECT_FALSE(z.BoutonAnnulerActif[0]) << "nothing before snapshot 1";
    z.Annuler(0);
    EXPECT_EQ(z.PositionAnnulation, 1);
}

TEST_F(Annulation, CinqEntreesAnnulerDeuxFoisPuisEditer)
{
    for (int i = 1; i <= 4; ++i) {
        Editer(i); // snapshots 2 to 5
    }
    ASSERT_EQ(z.EtatsAnnulation.size(), 5u);
    // Snapshot n holds n - 1 profiles, so two undos from 5 reach snapshot 3 with 2 profiles.
    z.Annuler(0);
    z.Annuler(0);
    EXPECT_EQ(z.PositionAnnulation, 3);
    EXPECT_EQ(z.NbTransf(), 2);
    EXPECT_TRUE(z.BoutonAnnulerActif[1]);
    z.Annuler(1);
    EXPECT_EQ(z.NbTransf(), 3);
    z.Annuler(0);
    // Pushed from position 3, the edit discards snapshots 4 and 5 and becomes the new 4.
    Editer(7);
    EXPECT_EQ(z.EtatsAnnulation.size(), 4u) << "the redo states are dropped";
    EXPECT_EQ(z.PositionAnnulation, 4);
    EXPECT_FALSE(z.BoutonAnnulerActif[1]);
    z.Annuler(1);
    EXPECT_EQ(z.NbTransf(), 7) << "redo is impossible after an edit";
}

TEST_F(Annulation, VingtEntreesGardeLesEtatsAuDelaDeLaPosition)
{
    for (int i = 1; i <= 19; ++i) {
        Editer(i); // snapshots 2 to 20 hold chains of 1 to 19 profiles
    }
    ASSERT_EQ(z.EtatsAnnulation.size(), 20u);
    for (int i = 0; i < 5; ++i) {
        z.Annuler(0);
    }
    EXPECT_EQ(z.PositionAnnulation, 15);
    EXPECT_EQ(z.NbTransf(), 14);
    // With the list full, an edit behaves differently: the oldest snapshot is dropped, the ones
    // beyond position 15 are kept, and the edit goes in at 20. The former snapshot 20, with 19
    // profiles, is now 19, so one undo lands on it rather than on the 14 profiles that were on
    // screen.
    Editer(50);
    EXPECT_EQ(z.EtatsAnnulation.size(), 20u);
    EXPECT_EQ(z.PositionAnnulation, 20);
    EXPECT_EQ(z.EtatsAnnulation.front().NbTransf, 1) << "the oldest (empty) snapshot is gone";
    z.Annuler(0);
    EXPECT_EQ(z.NbTransf(), 19) << "undo returns to the state that was 20 before";
    z.Annuler(1);
    EXPECT_EQ(z.NbTransf(), 50);
}

TEST_F(Annulation, RestaurationDesCasesCentrerEtDuBloc)
{
    z.Centrer = {true, false, true};
    z.BlocX = 400;
    z.Redessiner(); // snapshot 2: empty chain, fit boxes 0 and 2 ticked
    PlacerChaine(z, {Profil({{0, 0}, {10, 10}})});
    z.EchelleProjet = 2;
    z.Redessiner(); // snapshot 3: profiles placed, boxes ticked
    z.Centrer = {false, true, false};
    z.BlocX = 500;
    z.EchelleProjet = 4;
    z.Redessiner(); // snapshot 4

    z.Annuler(0);
    EXPECT_EQ(z.Centrer, (std::array<bool, 3>{false, false, false}))
        << "a snapshot with profiles leaves every fit box unticked";
    EXPECT_EQ(z.EchelleProjet, 2);
    EXPECT_EQ(z.BlocX, 400);
    EXPECT_EQ(z.txtBloc[1], QStringLiteral("400"));
    // Box 1 is ticked without a redraw, so no snapshot holds it. Restoring snapshot 2 ticks boxes
    // 0 and 2 and leaves this one, hence all three.
    z.Centrer = {false, true, false};
    z.Annuler(0);
    EXPECT_EQ(z.Centrer, (std::array<bool, 3>{true, true, true}))
        << "an empty snapshot ticks its boxes and leaves the others";
    EXPECT_EQ(z.NbTransf(), 0);
}

TEST_F(Annulation, LaRestaurationEtLaVueNEmpilentRien)
{
    Editer(2);
    z.Annuler(0);
    z.ChangerVoirPoints(true);
    z.DefilerZoom(-1);
    z.CadrerZoneTransf(0, 100, 0, 100);
    // The size alone proves little: a push from position 1 would drop the redo state and bring the
    // size back to 2. The position would then be 2, so that check settles it.
    EXPECT_EQ(z.EtatsAnnulation.size(), 2u);
    EXPECT_EQ(z.PositionAnnulation, 1);
    EXPECT_TRUE(z.SauverEtatAuTrace) << "every redraw leaves the flag set";
}

TEST(AnnulationAvantLePremierTrace, NeRestaureRien)
{
    // Built without the fixture, so nothing has been redrawn and the position is still 0.
    ZoneTravail z;
    z.BlocX = 300;
    z.Annuler(1);
    z.Annuler(0);
    EXPECT_EQ(z.BlocX, 300) << "the empty entry before the first redraw is not a state";
    EXPECT_EQ(z.PositionAnnulation, 0);
}

TEST_F(Annulation, InstantaneEstUneCopieProfonde)
{
    Editer(1);
    // Changes the live chain without a redraw. If snapshot 2 shared its points with the chain, the
    // undo and redo would bring back 99 instead of 0.
    z.SequencesTransf[0].Points[0].X = 99;
    z.Annuler(0);
    z.Annuler(1);
    EXPECT_EQ(z.SequencesTransf[0].Points[0].X, 0);
}

} // namespace
