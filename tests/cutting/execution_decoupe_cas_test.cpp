// The cut run at its edges, against the simulated board: the stop position inside a salvo of a
// few ticks, the return after a stop on the second move, and a switch loop already open when the
// streaming starts.
#include "cutting/machine_decoupe.h"

#include <algorithm>

namespace {

using ExecutionDecoupeCasTest = CoupeMachineTest;

TEST_F(ExecutionDecoupeCasTest, StopPositionInsideASalvoOfFourTicks)
{
    // 1.25 mm (400 steps) at 16,000 mm/s: ceil(50,000 x 1.25 / 16,000) = 4 ticks of 20 us,
    // 100 steps each, after a heat-up of one second.
    TrajetDecoupe = TrajetCarre(16000);
    TrajetDecoupe.Points.resize(2);
    TrajetDecoupe.Points[1].X = 1.25f;
    ASSERT_GE(PreparerDecoupe(TrajetDecoupe, 1, 50), 0.0f);
    ASSERT_EQ(NBRtSalve(SalvesDecoupe[1]), 4);
    for (int32_t ticks = 0; ticks < 4; ++ticks) {
        SCOPED_TRACE(ticks);
        carte.reset();
        EnvoyerCommande(PilotageProgramme, ProgrammeEffacer, 0);
        EnvoyerCommande(PilotageProgramme, ProgrammeCharger, 0);
        for (const SalveDataPas &s : SalvesDecoupe) {
            PreparerEnvoiSalve(s);
            ASSERT_EQ(EnvoyerTampon(), StatutEnvoiReussi);
        }
        EnvoyerCommande(PilotageProgramme, ProgrammeDemarrer, 0);
        // Half a tick after `ticks` ticks of the move have run, the board is stopped and asked.
        carte.advance(1000000 + 20 * ticks + 10);
        EnvoyerCommande(ArretMouvement, 0, 0);
        EnvoyerCommande(DemandeInformation, 0, 0);
        ASSERT_TRUE(CalculPositionStop());
        EXPECT_EQ(SegmentCourant, 2);
        EXPECT_EQ(NBRtRestant, 3 - ticks);
        // Share run (4 - ticks left - 1) / 4 of the 400 steps.
        const int32_t x = 100 * ticks;
        EXPECT_EQ(PositionStop, (std::array<int32_t, 4>{x, 0, x, 0}));
        EXPECT_EQ(PositionStop, carte.state().position) << "where the board stopped";
    }
}

TEST_F(ExecutionDecoupeCasTest, ReturnAfterAStopOnTheSecondMove)
{
    for (const int route : {0, 1}) {
        SCOPED_TRACE(route == 0 ? "En diagonale" : "Par la gauche");
        carte.reset();
        dialogues.clear();
        PreparerCarre();
        pompe = platform::ScriptedPump();
        pompe.at(3500, [] { ArretDemande = true; });
        ASSERT_EQ(ExecutionDecoupe(true, services), FinExecution::Reprise);
        ASSERT_EQ(SegmentCourant, 3) << "stopped on the way up";
        const PositionMm arret = PositionStopMm();
        ASSERT_GT(arret.Y, 0.0f);

        PreparerRetourApresStop(route, 5);
        const PointXY milieu = route == 0 ? PointXY{arret.X / 2, arret.Y / 2} : PointXY{0, arret.Y};
        const std::vector<PointXY> attendu = {{arret.X, arret.Y}, milieu, {0, 0}};
        ASSERT_EQ(TrajetDecoupe.Points.size(), attendu.size());
        for (std::size_t k = 0; k < attendu.size(); ++k) {
            EXPECT_FLOAT_EQ(TrajetDecoupe.Points[k].X, attendu[k].X) << "point " << k;
            EXPECT_FLOAT_EQ(TrajetDecoupe.Points[k].Y, attendu[k].Y) << "point " << k;
        }

        ASSERT_GE(PreparerDecoupe(TrajetDecoupe, 1, 50), 0.0f);
        pompe = platform::ScriptedPump();
        EXPECT_EQ(ExecutionDecoupe(true, services), FinExecution::Terminee);
        for (std::size_t axe = 0; axe < 4; ++axe)
            EXPECT_NEAR(carte.state().position[axe], 0, 2) << "back at the home, axis " << axe;
        AttendreMachineSure("return after a stop on the second move");
    }
}

TEST_F(ExecutionDecoupeCasTest, SwitchLoopOpenWhenTheStreamingStarts)
{
    for (const vexlor_sim::Loop boucle : {vexlor_sim::Loop::Origin, vexlor_sim::Loop::Limit}) {
        SCOPED_TRACE(boucle == vexlor_sim::Loop::Origin ? "origin loop" : "limit loop");
        carte.reset();
        dialogues.clear();
        ActiverInterrupteurs(false);
        carte.forceLoop(boucle, vexlor_sim::LoopForce::Open);
        PreparerCarre();
        EXPECT_EQ(ExecutionDecoupe(true, services), FinExecution::DemarrageImpossible);
        EXPECT_EQ(Messages(), std::vector<int>{45});
        EXPECT_EQ(Lettres().find('D'), std::string::npos) << "nothing was loaded";
        EXPECT_EQ(carte.state().position, (std::array<int32_t, 4>{}));
    }
}

} // namespace
