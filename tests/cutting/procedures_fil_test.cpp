// Homing, rest position, parking, jog and manual heating against the simulated board.
#include "cutting/machine_decoupe.h"

#include <algorithm>

using vexlor_sim::ProgramState;

namespace {

using ProceduresFilTest = CoupeMachineTest;

// Trip points of the default board: origin switches 100 mm behind the start (X2: 102 mm).
constexpr int32_t OrigineX1 = -32000;

// Homes both axis pairs and checks where they stand afterwards: each axis must have left its
// switch by at least one step and by no more than three back-off steps of 64.
TEST_F(ProceduresFilTest, HomingBacksOffEveryAxisInRepeatedPasses)
{
    ActiverInterrupteurs();
    EXPECT_EQ(RechercheOrigine(QStringLiteral("XetY"), 10, services), 1);
    EXPECT_TRUE(Messages().empty());
    const vexlor_sim::BoardState etat = carte.state();
    EXPECT_EQ(etat.loops, 0) << "every switch closed again";
    EXPECT_FALSE(etat.originIgnored) << "normal switch handling restored";
    // Index 2 (X2) is left out because its switch lies at 102 mm, not at the 100 mm that OrigineX1
    // stands for.
    for (const int axe : {0, 1, 3}) {
        EXPECT_GT(etat.position[std::size_t(axe)], OrigineX1) << "axis " << axe;
        // Three back-off steps make 192, so the accepted range ends at -31808.
        EXPECT_LE(etat.position[std::size_t(axe)], OrigineX1 + 3 * 64) << "axis " << axe;
    }
    // Y1 and Y2 reach their switches together: Y1 needs a pass of its own after Y2.
    const std::string l = Lettres();
    EXPECT_GE(std::count(l.begin(), l.end(), 'O'), 6);
}

// The result alone does not tell the first two cases apart, as both return 2; the list of boxes
// does. Each case starts from a reset board with a hot wire, so the homing must also leave the
// machine safe on its way out.
TEST_F(ProceduresFilTest, HomingExits)
{
    struct Cas
    {
        const char *nom;
        std::function<void(vexlor_sim::VirtualBoard &)> machine;
        int16_t resultat;
        std::vector<int> messages;
    };
    const Cas cas[] = {
        {"no switch met in a whole pass",
         [](auto &c) {
             // Switch numbers start at 1 here, while the indexes of `position` start at 0. Trip
             // points this far away cannot be reached within one pass.
             for (int axe = 1; axe <= 4; ++axe)
                 c.configureSwitch(axe, -100000000, 100000000);
         },
         2,
         {25}},
        {"switches that never close again",
         [](auto &c) { c.forceLoop(vexlor_sim::Loop::Origin, vexlor_sim::LoopForce::Open); },
         2,
         {33, 34}},
        {"standing on a limit switch",
         [](auto &c) { c.configureSwitch(2, -100000000, -1000); },
         5,
         {27}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        carte.reset();
        dialogues.clear();
        ActiverInterrupteurs();
        c.machine(carte);
        bool sureAvantBoite = true;
        // The state is sampled while the box is being shown, since a check after the return would
        // miss a wire still hot behind an open box. Box 33 is exempt. One unsafe box keeps the
        // flag false for the rest of the case.
        dialogues.setOnMessage([&](const platform::MessageRequest &m) {
            if (m.number != 33)
                sureAvantBoite = sureAvantBoite && !carte.state().heatOn &&
                                 carte.state().program == ProgramState::Idle;
        });
        EnvoyerCommande(ConsigneChauffe, 1, 90); // a wire left hot
        EXPECT_EQ(RechercheOrigine(QStringLiteral("XetY"), 10, services), c.resultat);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_TRUE(sureAvantBoite);
        AttendreMachineSure(c.nom);
        EXPECT_FALSE(carte.state().originIgnored);
        // The callback holds a reference to `sureAvantBoite`, which ends with this turn of the
        // loop, so it is removed first.
        dialogues.setOnMessage({});
    }
}

TEST_F(ProceduresFilTest, HomingStoppedOrCancelled)
{
    // STOP during the pass: message 25; cancel: no box, the homing returns 3; the close answered
    // No raises both flags: the interrupted pass is not repeated.
    for (const auto &[nom, action, resultat, messages] :
         {std::tuple{"STOP", std::function<void()>([] { ArretDemande = true; }), 2,
                     std::vector<int>{25}},
          std::tuple{"cancel", std::function<void()>([] { AnnulationOrigineDemandee = true; }), 3,
                     std::vector<int>{}},
          std::tuple{"close answered No", std::function<void()>(LeverDrapeauxArret), 2,
                     std::vector<int>{25}}}) {
        SCOPED_TRACE(nom);
        carte.reset();
        dialogues.clear();
        // The stop flags are global and the previous case raised them; left up, they would act on
        // this homing before its own action at poll 100.
        BaisserDrapeauxArret();
        ActiverInterrupteurs();
        pompe = platform::ScriptedPump();
        pompe.at(100, action);
        EXPECT_EQ(RechercheOrigine(QStringLiteral("XetY"), 10, services), resultat);
        EXPECT_EQ(Messages(), messages);
        const std::string l = Lettres();
        EXPECT_EQ(std::count(l.begin(), l.end(), 'D'), 2) << "one pass (salvo and end), no more";
        EXPECT_NE(carte.state().program, ProgramState::Running);
    }
}

TEST_F(ProceduresFilTest, CutWithHomingAndRestPosition)
{
    ActiverInterrupteurs();
    PreparerCarre();
    EXPECT_EQ(LancerDecoupe(services), FinExecution::Terminee);
    EXPECT_EQ(Messages(), std::vector<int>{39});
    AttendreMachineSure("cut after homing");
    // In steps: -32000 + 128 + 4800 = -27072. The closed square brings the wire back to its
    // starting point and so adds nothing.
    EXPECT_EQ(carte.state().position[0], OrigineX1 + 2 * 64 + 15 * 320)
        << "homed, backed off two steps, rest position 15 mm away, square cut closed";
}

// A rest move that ends early leaves the wire at an unknown place for the cut, so the run must end
// with its own result and box 42, before any heating.
TEST_F(ProceduresFilTest, StoppedRestMoveIsNotFollowedByTheCut)
{
    ActiverInterrupteurs();
    PreparerCarre();
    // Once the homing is done, the rest move is stopped by a "S" nobody asked for.
    bool homee = false;
    // The flag stays up once set, because a later call with false must not hide that the homing
    // was done.
    services.AnnulationOrigine = [&](bool possible) { homee = homee || possible; };
    bool arrete = false;
    pompe.everyPoll([&](int) {
        if (homee && !arrete && carte.state().program == ProgramState::Running) {
            arrete = true;
            // The letter goes at index 1 of the buffer. Sending straight to the board raises none
            // of the program's stop flags, so the procedure has to notice the stop from the board
            // itself.
            std::array<uint8_t, 65> s{};
            s[1] = 'S';
            carte.send(s.data());
        }
    });
    EXPECT_EQ(ExecutionDecoupe(false, services), FinExecution::OrigineInterrompue);
    EXPECT_EQ(Messages(), std::vector<int>{42});
    // Homing and the rest move send "D" too, so only those with 64 as first argument are counted.
    EXPECT_EQ(std::count_if(carte.log().begin(), carte.log().end(),
                            [](const auto &e) { return e.letter == 'D' && e.arg1 == 64; }),
              0)
        << "no heat-up salvo was sent";
    AttendreMachineSure("stopped rest move");
}

TEST_F(ProceduresFilTest, ParkingWithoutSwitchesIsAPlainMove)
{
    EXPECT_EQ(ExecuterRangement(services), FinProcedure::Atteinte);
    EXPECT_EQ(Messages(), std::vector<int>{29});
    // At 320 steps per mm this is 288000 steps on both X axes and 160000 on both Y axes.
    EXPECT_EQ(carte.state().position,
              (std::array<int32_t, 4>{900 * 320, 500 * 320, 900 * 320, 500 * 320}));
    EXPECT_EQ(Lettres().find('O'), std::string::npos) << "no switch check without switches";
}

TEST_F(ProceduresFilTest, ReturnToTheRestPosition)
{
    ActiverInterrupteurs();
    EXPECT_EQ(ExecuterRetourPositionRepos(services), FinProcedure::Atteinte);
    EXPECT_EQ(Messages(), std::vector<int>{24});
    // Y1 can be compared with OrigineX1 because its switch is also 100 mm behind the start.
    EXPECT_EQ(carte.state().position[1], OrigineX1 + 2 * 64 + 15 * 320);
}

TEST_F(ProceduresFilTest, SwitchCheck)
{
    EXPECT_EQ(ControleInterrupteurs(), 1) << "a table without switches";
    // The empty log shows that the 1 came without asking the board anything.
    EXPECT_TRUE(carte.log().empty());
    ActiverInterrupteurs();
    EXPECT_EQ(ControleInterrupteurs(), 1);
    carte.forceLoop(vexlor_sim::Loop::Limit, vexlor_sim::LoopForce::Open);
    EXPECT_EQ(ControleInterrupteurs(), -2);
    // The limit loop is released first, so that -3 can only come from the origin loop.
    carte.forceLoop(vexlor_sim::Loop::Limit, vexlor_sim::LoopForce::Auto);
    carte.forceLoop(vexlor_sim::Loop::Origin, vexlor_sim::LoopForce::Open);
    EXPECT_EQ(ControleInterrupteurs(), -3);
    EXPECT_EQ(Messages(), (std::vector<int>{31, 32}));
}

// ---- Jog ----

TEST_F(ProceduresFilTest, JogInTheEightDirections)
{
    // The index is the direction code, the pair the expected signs of X and Y: 0 to 2 go up, 3 and
    // 4 sideways, 5 to 7 down. Code 6, for example, is straight down.
    const std::pair<int, int> sens[8] = {{-1, 1}, {0, 1},   {1, 1},  {-1, 0},
                                         {1, 0},  {-1, -1}, {0, -1}, {1, -1}};
    for (int d = 0; d < 8; ++d) {
        SCOPED_TRACE(d);
        carte.reset();
        pompe = platform::ScriptedPump();
        // The previous direction ended by raising this global flag, so it must be lowered before
        // the next jog.
        ArretManuel = false;
        pompe.at(200, [] { ArretManuel = true; });
        EXPECT_EQ(BoucleJog([d] { return d; }, 5, {}), FinJog::Arret);
        const vexlor_sim::BoardState e = carte.state();
        // Gives -1, 0 or 1, for example -500 gives 0 - 1 = -1, so the test depends on the
        // direction and not on the distance covered.
        auto signe = [](int32_t v) { return (v > 0) - (v < 0); };
        EXPECT_EQ(signe(e.position[0]), sens[d].first);
        EXPECT_EQ(signe(e.position[1]), sens[d].second);
        EXPECT_EQ(e.position[0], e.position[2]);
        EXPECT_EQ(e.program, ProgramState::Idle) << "the stop was carried out";
    }
}

TEST_F(ProceduresFilTest, JogChangesDirectionThenStops)
{
    int direction = 6;
    // The new direction and its flag are set in the same poll, so the loop cannot see one without
    // the other.
    pompe.at(100, [&] {
        direction = 4;
        ChangementDirectionManuel = true;
    });
    pompe.at(300, [] { ArretManuel = true; });
    EXPECT_EQ(BoucleJog([&] { return direction; }, 5, [] { return std::optional<uint8_t>(); }),
              FinJog::Arret);
    const vexlor_sim::BoardState e = carte.state();
    // Direction 6 moves only Y and direction 4 only X, so each sign proves that its own leg took
    // place.
    EXPECT_LT(e.position[1], 0) << "down first";
    EXPECT_GT(e.position[0], 0) << "then right";
    const std::string l = Lettres();
    EXPECT_EQ(std::count(l.begin(), l.end(), 'D'), 4) << "two moves, each a salvo and an end";
}

TEST_F(ProceduresFilTest, JogEndedByTheMachineIsMadeSafe)
{
    EnvoyerCommande(ConsigneChauffe, 1, 90); // a wire left hot
    pompe.at(50, [&] { carte.pressMachineStop(); });
    // The jog is given no heat source, yet the wire is hot: its end must switch off heat it did
    // not order.
    EXPECT_EQ(BoucleJog([] { return 6; }, 5, {}), FinJog::ArretMachine);
    EXPECT_EQ(Messages(), std::vector<int>{35});
    AttendreMachineSure("machine STOP during a jog");
}

// ---- Manual heating ----

TEST_F(ProceduresFilTest, ManualHeatingOnCountAndOff)
{
    ChauffeMaxi = 80;
    ChauffeCourante = 50;
    ASSERT_EQ(AllumerChauffeManuelle(services), ResultatChauffe::Allumee);
    EXPECT_TRUE(carte.state().heatOn);
    // 80 x 50 / 100 = 40 percent, and 40 x 2.55 = 102; 100 percent would give 255.
    EXPECT_EQ(carte.state().heatByte, 102) << "Round(80 x 50 / 100 x 2.55)";
    EXPECT_TRUE(FilChauffe());
    carte.setHeatSwitch(false, true);
    EXPECT_FALSE(FilChauffe()) << "the machine's heat switch went OFF";

    // OFF sends the acknowledged heat-off whenever the board is connected, even when no memory
    // holds the table (the screen says OFF: the wire must be cold).
    CorrespondanceTable = false;
    EXPECT_TRUE(CouperChauffeManuelle());
    EXPECT_FALSE(carte.state().heatOn);
}

TEST_F(ProceduresFilTest, ManualHeatingRefusedByTheHeatSwitch)
{
    // The two switch settings must give different refusals, and neither may heat the wire.
    for (const auto &[on, pc, attendu] : {std::tuple{false, true, ResultatChauffe::InterrupteurOff},
                                          {true, false, ResultatChauffe::InterrupteurManu}}) {
        carte.setHeatSwitch(on, pc);
        EXPECT_EQ(AllumerChauffeManuelle(services), attendu);
        EXPECT_FALSE(carte.state().heatOn);
    }
}

TEST_F(ProceduresFilTest, HeatingOnDuringAJogStopsTheMoveFirst)
{
    bool carteImmobile = true;
    services.RafraichirLien = [&] {
        carteImmobile = carte.state().program != ProgramState::Running;
    };
    // Starts as a refusal, so the test fails if the poll that orders the heating never comes.
    ResultatChauffe chauffe = ResultatChauffe::Refusee;
    // The heating is ordered from inside the jog's own polling, so the call runs nested in
    // BoucleJog and must stop the move before the jog loop has returned. Nothing here raises
    // ArretManuel, yet the jog ends as a normal stop.
    pompe.at(50, [&] { chauffe = AllumerChauffeManuelle(services); });
    EXPECT_EQ(BoucleJog([] { return 6; }, 5, [] { return std::optional<uint8_t>(90); }),
              FinJog::Arret);
    EXPECT_EQ(chauffe, ResultatChauffe::Allumee);
    EXPECT_TRUE(carteImmobile) << "the link was refreshed while the board moved";
    EXPECT_TRUE(carte.state().heatOn);
}

} // namespace
