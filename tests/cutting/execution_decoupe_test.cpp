// The cut run against the simulated board on its manual clock: streaming with its progress,
// every way a run ends, the stop position, the finish and the return after a stop.
#include "cutting/machine_decoupe.h"

#include <algorithm>
#include <cstring>

using vexlor_sim::ProgramState;

namespace {

using ExecutionDecoupeTest = CoupeMachineTest;

TEST_F(ExecutionDecoupeTest, WholeCutWithItsProgress)
{
    PreparerCarre();
    EXPECT_EQ(ExecutionDecoupe(true, services), FinExecution::Terminee);
    EXPECT_EQ(Messages(), std::vector<int>{39});
    AttendreMachineSure("end of the program");
    EXPECT_EQ(carte.state().position, Element(5)) << "the wire back at the home";

    ASSERT_FALSE(suivis.empty());
    int32_t dernier = 0;
    // Starts far above a real remaining time, so the first report passes. Each later report is
    // compared with the one before it, and the 1e-6 margin absorbs floating-point rounding.
    double resteAvant = 1e9;
    bool chauffeVue = false;
    for (const SuiviDecoupe &s : suivis) {
        EXPECT_GE(s.Segment, dernier) << "segments never go back";
        EXPECT_GE(s.Fraction, 0.0) << "the bars never get a negative value";
        EXPECT_LE(s.Fraction, 1.0);
        EXPECT_LE(s.SecondesRestantes, resteAvant + 1e-6) << "the remaining time only falls";
        // Four moves, although the segment number ends at 5: salvo 1 is the heat-up, salvos 2 to 5
        // are the moves and salvo 6 is the end salvo. Segment numbers follow the salvos, not the
        // moves.
        EXPECT_EQ(s.NbSegments, 4);
        chauffeVue = chauffeVue || s.Phase == PhaseSuivi::Chauffe;
        dernier = s.Segment;
        resteAvant = s.SecondesRestantes;
    }
    EXPECT_TRUE(chauffeVue);
    EXPECT_EQ(dernier, 5) << "the last move is followed";
    // Takes the first report at or past the middle of salvo 3, the second move. At 320 steps per
    // mm, X = 10 mm is 3200 steps and half of the 10 mm climb is 1600. Reports come at intervals,
    // not exactly at one half, hence the margin of 20 steps, about 0.06 mm.
    const SuiviDecoupe &milieu = *std::find_if(suivis.begin(), suivis.end(), [](const auto &s) {
        return s.Segment == 3 && s.Fraction >= 0.5;
    });
    ASSERT_TRUE(milieu.PositionConnue);
    EXPECT_EQ(milieu.Position[0], 3200) << "X stays at 10 mm on the way up";
    EXPECT_NEAR(milieu.Position[1], 1600, 20) << "half way up";

    // Every salvo was sent once, in order, after the start.
    const std::string lettres = Lettres();
    // One D for each of the six salvos: the heat-up, the four moves and the end. A salvo sent
    // again would raise the count. The log opens with two B commands, ahead of the first D.
    EXPECT_EQ(std::count(lettres.begin(), lettres.end(), 'D'), 6);
    EXPECT_EQ(lettres.substr(0, 2), "BB");
}

TEST_F(ExecutionDecoupeTest, SalvoRefusedAtThePreloadIsSentAgain)
{
    // The board refuses salvo 3 twice: streaming starts with it and resends it until taken.
    PreparerCarre();
    carte.refuseSalvo(3, 2);
    EXPECT_EQ(ExecutionDecoupe(true, services), FinExecution::Terminee);
    // A move skipped or run twice would shift the final position, so ending on the same element as
    // an undisturbed cut shows that the refusals neither lost nor repeated one.
    EXPECT_EQ(carte.state().position, Element(5));
    AttendreMachineSure("refused twice, then taken");
}

TEST_F(ExecutionDecoupeTest, EveryEndLeavesTheMachineSafeBeforeItsBox)
{
    struct Cas
    {
        const char *nom;
        int tour; // poll at which the event happens
        std::function<void(CoupeMachineTest &)> evenement;
        FinExecution fin;
        std::vector<int> messages;
    };
    // The poll numbers place the event in the pre-load (1), the heat-up (200) or the motion
    // (3500). What ends the run matters less than when: before the wire has moved the run reports
    // message 41, while during the motion it returns Reprise without a box, leaving the stop
    // position for a finish or a return.
    const Cas cas[] = {
        {"STOP during the pre-load",
         1,
         [](auto &) { ArretDemande = true; },
         FinExecution::ArretAvantMouvement,
         {41}},
        {"STOP during the heat-up",
         200,
         [](auto &) { ArretDemande = true; },
         FinExecution::ArretAvantMouvement,
         {41}},
        {"STOP during the motion",
         3500,
         [](auto &) { ArretDemande = true; },
         FinExecution::Reprise,
         {}},
        {"machine STOP during the heat-up",
         200,
         [](auto &t) { t.carte.pressMachineStop(); },
         FinExecution::ArretAvantMouvement,
         {41}},
        {"machine STOP during the motion",
         3500,
         [](auto &t) { t.carte.pressMachineStop(); },
         FinExecution::Reprise,
         {}},
        {"close answered No",
         3500,
         [](auto &) { LeverDrapeauxArret(); },
         FinExecution::Reprise,
         {}},
        {"an end the run does not know (motors off)",
         3500,
         [](auto &t) {
             // The command goes straight to the board, bypassing the run's own functions, so the
             // run only discovers its effect. The letter sits at index 1, after a leading zero
             // byte.
             std::array<uint8_t, 65> m{};
             m[1] = 'M';
             t.carte.send(m.data());
         },
         FinExecution::Reprise,
         {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The cases share one fixture, so the board, the recorded boxes, the stop flags and the
        // pump are all renewed here. A flag or a scripted event left by the previous case could
        // end this run early.
        carte.reset();
        dialogues.clear();
        BaisserDrapeauxArret();
        PreparerCarre();
        pompe = platform::ScriptedPump();
        // Starts true because the Reprise cases show no box and must still pass. When a box does
        // appear, the handler records whether the heat was off and the program idle at that very
        // moment, which a check after the run could not tell.
        bool sureAvantBoite = true;
        dialogues.setOnMessage([&](const platform::MessageRequest &) {
            sureAvantBoite = !carte.state().heatOn && carte.state().program == ProgramState::Idle;
        });
        CoupeMachineTest &self = *this;
        pompe.at(c.tour, [&] { c.evenement(self); });
        EXPECT_EQ(ExecutionDecoupe(true, services), c.fin);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_TRUE(sureAvantBoite) << "a box was shown with the machine unsafe";
        AttendreMachineSure(c.nom);
        EXPECT_FALSE(ArretDemande) << "the stop was acted on";
        // Only the pre-load case uses poll 1. Its stop does not cut the loading short: all six
        // salvos are in the log, yet the position is still zero on the four axes.
        if (c.tour == 1) {
            const std::string l = Lettres();
            EXPECT_EQ(std::count(l.begin(), l.end(), 'D') + 0, 6) << "loaded, never started";
            EXPECT_EQ(carte.state().position, (std::array<int32_t, 4>{}));
        }
        // A resumable stop lies in a move, so the segment is at least 2, segment 1 being the
        // heat-up. The computed position is interpolated inside the salvo and may differ from the
        // board's own by one step of rounding.
        if (c.fin == FinExecution::Reprise) {
            EXPECT_GE(SegmentCourant, 2);
            for (int axe = 0; axe < 4; ++axe)
                EXPECT_NEAR(PositionStop[std::size_t(axe)],
                            carte.state().position[std::size_t(axe)], 1)
                    << "stop position against the board, axis " << axe;
        }
        // The handler holds a reference to sureAvantBoite, which ends with this pass of the loop.
        // It is removed here so that a later box cannot write to a variable that no longer exists.
        dialogues.setOnMessage({});
    }
}

TEST_F(ExecutionDecoupeTest, StartLogHasNoStartCommandAfterAStopDuringThePreload)
{
    // Searches the log rather than the position: a program started and then stopped during its
    // heat-up would also leave the axes at zero.
    PreparerCarre();
    pompe.at(1, [] { ArretDemande = true; });
    ExecutionDecoupe(true, services);
    for (const vexlor_sim::LogEntry &e : carte.log())
        EXPECT_FALSE(e.letter == 'B' && e.arg1 == 128) << "the loaded program was started";
}

TEST_F(ExecutionDecoupeTest, SwitchOpeningMidCutIsMadeSafeBeforeMessage27)
{
    // Regression guard: the run used to show 26/27 with the heat still on.
    ActiverInterrupteurs(false);
    // The upper limit, 5 x 320 = 1600 steps, is 5 mm along the first 10 mm move, so the switch
    // opens half way through it. The lower limit is far outside the square and plays no part.
    carte.configureSwitch(1, -100000, 5 * 320);
    PreparerCarre();
    // Starts false, unlike in the table of ends above, because a box is expected here: the check
    // also fails if none is shown.
    bool sureAvantBoite = false;
    dialogues.setOnMessage([&](const platform::MessageRequest &) {
        sureAvantBoite = !carte.state().heatOn && carte.state().program == ProgramState::Idle;
    });
    EXPECT_EQ(ExecutionDecoupe(true, services), FinExecution::Interrupteur);
    EXPECT_EQ(Messages(), std::vector<int>{27});
    EXPECT_TRUE(sureAvantBoite);
    EXPECT_EQ(carte.state().position[0], 5 * 320);
}

TEST_F(ExecutionDecoupeTest, SwitchesNotReadyAtTheStartEndTheRunWithoutRestarting)
{
    // Messages 30 and 45 end the run: the cut never starts by itself when the loop closes later.
    ActiverInterrupteurs(false);
    carte.forceLoop(vexlor_sim::Loop::Origin, vexlor_sim::LoopForce::Open);
    PreparerCarre();
    int messages = 0;
    dialogues.setOnMessage([&](const platform::MessageRequest &) {
        // The loop closes while the first box is still up, which is when a run that retried would
        // find it ready and go on. A single message 45 and no D in the log show that the run gave
        // up instead.
        if (++messages == 1)
            carte.forceLoop(vexlor_sim::Loop::Origin, vexlor_sim::LoopForce::Closed);
    });
    EXPECT_EQ(ExecutionDecoupe(true, services), FinExecution::DemarrageImpossible);
    EXPECT_EQ(Messages(), std::vector<int>{45});
    EXPECT_EQ(Lettres().find('D'), std::string::npos) << "nothing was loaded";
    EXPECT_EQ(carte.state().program, ProgramState::Idle);
}

TEST_F(ExecutionDecoupeTest, LostBoardAndEndlessRefusalEndWithOneBox)
{
    struct Cas
    {
        const char *nom;
        int tour;
        std::function<void(vexlor_sim::VirtualBoard &)> panne;
        // Tells whether the board still answers after the failure. If it does, its final state can
        // be checked; once it is unplugged, the test can only look in the log for the heat
        // command.
        bool carteRestee;
    };
    const Cas cas[] = {
        {"board unplugged mid-cut", 2500, [](auto &c) { c.failAfter(0); }, false},
        {"salvo 4 refused for ever", 1, [](auto &c) { c.refuseSalvo(4, 1 << 30); }, true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        carte.reset();
        // A capacity of two is below the six salvos of the program, so sending has to go on during
        // the cut and the failure meets salvos still waiting.
        carte.setCapacity(2);
        dialogues.clear();
        PreparerCarre();
        pompe = platform::ScriptedPump();
        vexlor_sim::VirtualBoard &board = carte;
        pompe.at(c.tour, [&] { c.panne(board); });
        EXPECT_EQ(ExecutionDecoupe(true, services), FinExecution::Echec);
        EXPECT_EQ(dialogues.messages().size(), 1) << "one box, not one per round";
        if (c.carteRestee) {
            AttendreMachineSure(c.nom);
        } else {
            const std::string l = Lettres();
            EXPECT_NE(l.rfind('P'), std::string::npos) << "the heat-off was tried";
        }
    }
}

TEST_F(ExecutionDecoupeTest, CloseAnsweredYesEndsWithoutAnotherExchange)
{
    PreparerCarre();
    std::size_t appels = 0;
    // The stop flags alone mean a close answered No, which ends in Reprise. Adding
    // FermetureDemandee turns the same event into a close answered Yes. The log size is noted at
    // that instant, so an equal size after the run proves that no further command went out.
    pompe.at(3500, [&] {
        LeverDrapeauxArret();
        FermetureDemandee = true;
        appels = carte.log().size();
    });
    EXPECT_EQ(ExecutionDecoupe(true, services), FinExecution::Fermeture);
    EXPECT_EQ(carte.log().size(), appels);
}

TEST_F(ExecutionDecoupeTest, HeatChangeDuringTheCutIsSentUntilEchoed)
{
    PreparerCarre();
    // The slider's heat is a share of this maximum: 65 % of 80 is 52 %, and 52 x 2.55 = 132.6,
    // which rounds to the 133 looked for in the log.
    ChauffeMaxi = 80;
    pompe.at(3500, [] {
        ChauffeCourante = 65;
        ChangementChauffeDemande = true;
    });
    // With the echo held back, one send is not enough to settle the change. The request flag has
    // to stay up until the board confirms, so finding it lowered after the run shows that the echo
    // was waited for.
    carte.delayAck('P', 2);
    EXPECT_EQ(ExecutionDecoupe(true, services), FinExecution::Terminee);
    bool vu = false;
    for (const vexlor_sim::LogEntry &e : carte.log())
        vu = vu || (e.letter == 'P' && e.arg1 == 1 && e.arg2 == 133);
    EXPECT_TRUE(vu) << "Round(65 x 80 / 100 x 2.55) = 133";
    EXPECT_FALSE(ChangementChauffeDemande);
}

// ---- Stop position ----

TEST_F(ExecutionDecoupeTest, StopPositionChecksTheBoardsNumbers)
{
    PreparerCarre();
    struct Cas
    {
        uint32_t numero;
        uint32_t restants;
        bool calculee;
        std::array<int32_t, 4> position;
    };
    // The share already run is (NBRt - ticks left - 1) / NBRt. Salvo 3 has 100,000 ticks, so
    // 49,999 left gives 50,000 / 100,000, half of 3200 steps, or 1600. A count of 900,000 is
    // brought down to 99,999, which gives a share of zero. Salvos that are not moves yield no
    // position.
    const Cas cas[] = {
        {3, 99999, true, {3200, 0, 3200, 0}},       // salvo 3 at its first tick
        {3, 49999, true, {3200, 1600, 3200, 1600}}, // half way up
        {3, 900000, true, {3200, 0, 3200, 0}},      // ticks left beyond NBRt: clamped
        {0, 0, false, {}},                          // before the start
        {1, 10, false, {}},                         // the heat-up
        {6, 0, false, {}},                          // the end salvo
        {400, 0, false, {}},                        // beyond the program
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.numero);
        ViderTamponEnvoi();
        StatutEnvoi = StatutEnvoiReussi;
        // Fills in by hand the report a board would return. The salvo number takes bytes 4 and 5,
        // low byte first: 400 becomes 144 and 1. The ticks left take bytes 13 to 16 in the same
        // order: 49,999 becomes 79, 195, 0, 0.
        TamponInterpolateur[4] = uint8_t(c.numero);
        TamponInterpolateur[5] = uint8_t(c.numero >> 8);
        for (int k = 0; k < 4; ++k)
            TamponInterpolateur[std::size_t(13 + k)] = uint8_t(c.restants >> (8 * k));
        EXPECT_EQ(CalculPositionStop(), c.calculee);
        if (c.calculee) {
            EXPECT_EQ(PositionStop, c.position);
            EXPECT_GE(NBRtRestant, 0);
            EXPECT_LT(NBRtRestant, NBRt);
        }
    }
    StatutEnvoi = -200;
    EXPECT_FALSE(CalculPositionStop()) << "a failed exchange carries no report";
}

// Each case makes two runs. The first is stopped in salvo 4, the third move; the path is then
// rebuilt from the stop position, prepared again and run to its end, which must bring the axes
// back to zero.
TEST_F(ExecutionDecoupeTest, FinishAndReturnAfterAStopRunFromTheStopPosition)
{
    struct Cas
    {
        const char *nom;
        int route; // -1: finish the cut
        std::array<int32_t, 4> fin;
    };
    const Cas cas[] = {
        {"finish", -1, {0, 0, 0, 0}},
        {"return En diagonale", 0, {0, 0, 0, 0}},
        {"return Par la gauche", 1, {0, 0, 0, 0}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        carte.reset();
        dialogues.clear();
        PreparerCarre();
        pompe = platform::ScriptedPump();
        pompe.at(5500, [] { ArretDemande = true; });
        ASSERT_EQ(ExecutionDecoupe(true, services), FinExecution::Reprise);
        ASSERT_EQ(SegmentCourant, 4) << "stopped on the way left";
        // The text counts moves, not salvos: segment 4 is shown as 3 because the heat-up is left
        // out.
        EXPECT_EQ(TexteSegmentStop(), Libelles(25) + QStringLiteral("3"));
        // Copied now because the second run moves the board, and the rebuilt path is compared with
        // where the first run stopped.
        const std::array<int32_t, 4> arret = carte.state().position;

        if (c.route < 0) {
            PreparerFinDecoupe();
            ASSERT_EQ(TrajetDecoupe.Points.size(), 3u) << "stop position, then points 4 and 5";
        } else {
            PreparerRetourApresStop(c.route, 5);
            ASSERT_EQ(TrajetDecoupe.Points.size(), 3u);
            for (const PointSequence &p : TrajetDecoupe.Points) {
                EXPECT_FALSE(p.Rapide) << "never at rapid speed from inside the block";
                EXPECT_EQ(p.Vitesse, 5);
            }
        }
        EXPECT_NEAR(TrajetDecoupe.Points[0].X * 320, arret[0], 1);
        EXPECT_NEAR(TrajetDecoupe.Points[0].Y * 320, arret[1], 1);
        // The run sends prepared salvos, not the path itself, so the rebuilt path must go through
        // the preparation first. The new pump that follows no longer carries the scripted stop.
        ASSERT_GE(PreparerDecoupe(TrajetDecoupe, 1, 50), 0.0f);
        pompe = platform::ScriptedPump();
        EXPECT_EQ(ExecutionDecoupe(true, services), FinExecution::Terminee);
        for (int axe = 0; axe < 4; ++axe)
            EXPECT_NEAR(carte.state().position[std::size_t(axe)], c.fin[std::size_t(axe)], 2);
        AttendreMachineSure(c.nom);
    }
}

TEST_F(ExecutionDecoupeTest, ReturnRoutesFromTheStopPosition)
{
    // 1280 steps per turn and 40 mm per turn: (1600, 1280) steps is (50, 40) mm.
    TableInterpolateur.PasParTour[AxeX1] = TableInterpolateur.PasParTour[AxeY1] = 1280;
    TableInterpolateur.MmParTour[AxeX1] = TableInterpolateur.MmParTour[AxeY1] = 40;
    TableMachineCourante.CourseY = 510;
    PositionStop = {1600, 1280, 0, 0};
    struct Cas
    {
        int segment;
        int route;
        bool enHaut;
        std::vector<PointXY> points;
    };
    // A stop on the first move goes straight home. Later stops pass through a middle point: half
    // way for route 0, or X = 0 at the same height for route 1. With the origin at the top, home
    // is at Y = 510, so the half-way point from (50, 40) is (25, 275); otherwise it is (25, 20).
    const Cas cas[] = {
        {2, 0, false, {{50, 40}, {0, 0}}},
        {5, 0, true, {{50, 40}, {25, 275}, {0, 510}}},
        {5, 0, false, {{50, 40}, {25, 20}, {0, 0}}},
        {5, 1, false, {{50, 40}, {0, 40}, {0, 0}}},
    };
    for (const Cas &c : cas) {
        // The eight old points and the rapid flag are there to be replaced: a leftover would show
        // in the size or in the flag.
        TrajetDecoupe.Points.assign(8, PointSequence{});
        TrajetDecoupe.Points[0].Rapide = true;
        SegmentCourant = c.segment;
        TableMachineCourante.OrigineEnHaut = c.enHaut;
        PreparerRetourApresStop(c.route, 4);
        ASSERT_EQ(TrajetDecoupe.Points.size(), c.points.size());
        for (std::size_t k = 0; k < c.points.size(); ++k) {
            EXPECT_FLOAT_EQ(TrajetDecoupe.Points[k].X, c.points[k].X);
            EXPECT_FLOAT_EQ(TrajetDecoupe.Points[k].Y, c.points[k].Y);
            EXPECT_FALSE(TrajetDecoupe.Points[k].Rapide);
        }
    }
    // Finishing: S = 2 keeps 8 points and the rapid flag; S = 3 drops one and clears it.
    for (const auto &[segment, nombre, rapide] :
         {std::tuple{2, 8u, true}, {3, 7u, false}, {5, 5u, false}}) {
        TrajetDecoupe.Points.assign(8, PointSequence{});
        for (std::size_t k = 0; k < 8; ++k) {
            // The speed serves as a tag holding each point's old index. With S = 5 the first three
            // points go, five remain, and the stop position takes over the point tagged 3, which
            // is S - 2. The rapid flag survives only for a stop on the first move.
            TrajetDecoupe.Points[k].Rapide = true;
            TrajetDecoupe.Points[k].Vitesse = float(k);
        }
        SegmentCourant = segment;
        PreparerFinDecoupe();
        ASSERT_EQ(TrajetDecoupe.Points.size(), nombre);
        EXPECT_FLOAT_EQ(TrajetDecoupe.Points[0].X, 50);
        EXPECT_FLOAT_EQ(TrajetDecoupe.Points[0].Y, 40);
        EXPECT_EQ(TrajetDecoupe.Points[0].Rapide, rapide);
        EXPECT_EQ(TrajetDecoupe.Points[0].Vitesse, float(segment - 2));
    }
}

TEST_F(ExecutionDecoupeTest, NoCutPreparedOrAnotherActionRunningIsRefused)
{
    EXPECT_EQ(ExecutionDecoupe(true, services), FinExecution::Refusee);
    PreparerCarre();
    // A cut is prepared by now, so this guard, held until the end of the test, is the only reason
    // left for the second refusal. That call is made from inside the event pump, as a click during
    // another action would be.
    GardeActionMachine autre;
    pompe.at(1, [&] { EXPECT_EQ(ExecutionDecoupe(true, services), FinExecution::Refusee); });
    PomperEvenements();
    EXPECT_TRUE(carte.log().empty());
}

} // namespace
