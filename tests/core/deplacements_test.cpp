#include "carte_virtuelle.h"
#include "core/model/deplacements.h"

#include <algorithm>

namespace {

using MouvementTest = EchangesCarteTest;

// Letters sent after the board was started ("B" 128), for the polling part of a move.
std::string Scrutation(const std::string &lettres)
{
    const std::size_t debut = lettres.find("BBDDB");
    return debut == std::string::npos ? std::string() : lettres.substr(debut + 5);
}

TEST_F(MouvementTest, ExchangeOrderOfAMove)
{
    int32_t nbrt = -1;
    // 10 mm along X1 and X2 at 4 mm/s: 2.5 s, no ramp.
    EXPECT_EQ(MouvementUnique(3200, 0, 3200, 0, 4, nbrt), FinMouvement::Signalee);
    EXPECT_EQ(nbrt, 125000);
    const std::string lettres = Lettres();
    ASSERT_EQ(lettres.substr(0, 5), "BBDDB");
    const std::deque<vexlor_sim::LogEntry> &log = carte.log();
    EXPECT_EQ(log[0].arg1, ProgrammeEffacer);
    EXPECT_EQ(log[1].arg1, ProgrammeCharger);
    EXPECT_EQ(log[3].arg1, FlagSalveFin) << "end salvo";
    EXPECT_EQ(log[4].arg1, ProgrammeDemarrer);
    const std::string scrutation = Scrutation(lettres);
    EXPECT_EQ(scrutation, std::string(scrutation.size(), 'I')) << "only status requests";
    EXPECT_GT(scrutation.size(), 2000u) << "about one poll per millisecond of a 2.5 s move";
    EXPECT_EQ(carte.state().position[0], 3200);
    EXPECT_EQ(carte.state().position[2], 3200);
    EXPECT_NE(TamponInterpolateur[OctetFinMouvement] & MouvementTermine, 0)
        << "the buffer holds the last report";
    EXPECT_TRUE(dialogues.messages().isEmpty());
}

TEST_F(MouvementTest, SpeedsOfTheSalvo)
{
    // Faster than VmaxSansAccXY (6): start and end at 6, ramp up to 10. Slower or equal: three
    // equal speeds, no ramp. All counts 0: one tick, finished at the first report. The salvo's
    // flags (its first byte) travel as byte 2 of the "D" command, which the board logs.
    struct Cas
    {
        float vitesse;
        std::array<float, 4> pas;
        int32_t nbrt;
        uint8_t flags;
        std::size_t scrutationsMax;
    };
    const Cas cas[] = {
        {10, {320, 0, 320, 0}, 5000, 15 | FlagSalveRampe, 1000}, // 1 mm at 10 mm/s
        {6, {320, 0, 320, 0}, 8334, 15, 1000},                   // 1 mm at 6 mm/s
        {4, {320, 0, 320, 0}, 12500, 15, 1000},                  // 1 mm at 4 mm/s
        // One tick: over by the second report (the board's clock does not move between the
        // start and the first report).
        {4, {0, 0, 0, 0}, 1, 0, 2},
    };
    for (const Cas &c : cas) {
        carte.clearLog();
        int32_t nbrt = 0;
        EXPECT_EQ(MouvementUnique(c.pas[0], c.pas[1], c.pas[2], c.pas[3], c.vitesse, nbrt),
                  FinMouvement::Signalee);
        EXPECT_EQ(nbrt, c.nbrt) << c.vitesse;
        ASSERT_GE(carte.log().size(), 3u);
        EXPECT_EQ(carte.log()[2].arg1, c.flags) << c.vitesse;
        EXPECT_LE(Scrutation(Lettres()).size(), c.scrutationsMax) << c.vitesse;
    }
    // Counts are rounded half to even.
    const std::array<int32_t, 4> avant = carte.state().position;
    int32_t nbrt = 0;
    EXPECT_EQ(MouvementUnique(2.5f, 3.5f, -2.5f, 0, 4, nbrt), FinMouvement::Signalee);
    const std::array<int32_t, 4> apres = carte.state().position;
    EXPECT_EQ(apres[0] - avant[0], 2);
    EXPECT_EQ(apres[1] - avant[1], 4);
    EXPECT_EQ(apres[2] - avant[2], -2);
}

TEST_F(MouvementTest, StopBeforeTheMoveSendsNothing)
{
    for (bool *drapeau : {&ArretDemande, &FermetureDemandee}) {
        SetUp();
        *drapeau = true;
        int32_t nbrt = 77;
        const int polls = pompe.polls();
        EXPECT_EQ(MouvementUnique(3200, 0, 3200, 0, 4, nbrt), FinMouvement::NonLancee);
        EXPECT_EQ(nbrt, 77);
        EXPECT_EQ(Lettres(), "");
        EXPECT_EQ(pompe.polls() - polls, 1) << "events run once before the flag is read";
    }
    // The homing cancel alone does not prevent a move from starting.
    SetUp();
    AnnulationOrigineDemandee = false;
    int32_t nbrt = 0;
    EXPECT_EQ(MouvementUnique(0, 0, 0, 0, 4, nbrt), FinMouvement::Signalee);
}

TEST_F(MouvementTest, StopDuringTheMove)
{
    // STOP: once "S" is acknowledged the heat goes off before the status request; the homing
    // cancel alone keeps the heat.
    for (const auto &[drapeau, scrutation] :
         {std::pair{&ArretDemande, "IISPI"}, std::pair{&AnnulationOrigineDemandee, "IISI"}}) {
        SetUp();
        ASSERT_EQ(EnvoiBytes(ConsigneChauffe, 1, 90), 1);
        carte.clearLog();
        const int32_t depart = carte.state().position[0];
        // STOP pressed at poll 4 (poll 1 is before the start): "S" then "I" on every later poll
        // until the board reports the motion finished.
        pompe.at(pompe.polls() + 4, [drapeau] { *drapeau = true; });
        int32_t nbrt = 0;
        EXPECT_EQ(MouvementUnique(3200, 0, 3200, 0, 4, nbrt), FinMouvement::Signalee);
        EXPECT_EQ(Scrutation(Lettres()), scrutation) << "the board stops at the first S";
        EXPECT_EQ(carte.state().heatOn, drapeau == &AnnulationOrigineDemandee);
        EXPECT_NE(TamponInterpolateur[OctetFinMouvement] & ArretParCommande, 0);
        EXPECT_TRUE(*drapeau) << "the move never clears the flag";
        EXPECT_LT(carte.state().position[0] - depart, 100) << "stopped after about 3 ms";
        *drapeau = false;
    }
}

TEST_F(MouvementTest, StopIsResentWhileTheBoardKeepsMoving)
{
    carte.delayAck('S', 3); // three "S" answered before the board carries one out
    pompe.at(2, [] { ArretDemande = true; });
    int32_t nbrt = 0;
    EXPECT_EQ(MouvementUnique(3200, 0, 3200, 0, 4, nbrt), FinMouvement::Signalee);
    EXPECT_EQ(Scrutation(Lettres()), "SISISISPI") << "the heat goes off once the stop is done";
}

TEST_F(MouvementTest, AStopTheBoardNeverCarriesOutIsBoundedMadeSafeWithOneBox)
{
    // The board keeps answering and keeps moving: the move must not wait for the end of a 10 s
    // move with the heat on. It gives up, makes the machine safe before its one box.
    ASSERT_EQ(EnvoiBytes(ConsigneChauffe, 1, 100), 1);
    carte.clearLog();
    carte.delayAck('S', 1000000);
    pompe.at(2, [] { ArretDemande = true; });
    bool sureAvantBoite = false;
    dialogues.setOnMessage([&](const platform::MessageRequest &) {
        const vexlor_sim::BoardState etat = carte.state();
        sureAvantBoite = !etat.heatOn && etat.program == vexlor_sim::ProgramState::Idle;
    });
    int32_t nbrt = 0;
    EXPECT_EQ(MouvementUnique(32000, 0, 32000, 0, 4, nbrt), FinMouvement::Echouee);
    EXPECT_EQ(Textes(), QStringList{BoiteEchec(StatutSansAcquittement, "MouvementUnique")});
    EXPECT_TRUE(sureAvantBoite) << "heat off and program cleared before the box";
    const std::string lettres = Lettres();
    EXPECT_LT(std::count(lettres.begin(), lettres.end(), 'S'), 10000) << "a bounded number of S";
    EXPECT_EQ(lettres.back(), 'B') << "the program is cleared last";

    // Positive twin: a STOP carried out late, within the bound, is a normal stop.
    dialogues.clear();
    carte.reset();
    ArretDemande = false;
    carte.delayAck('S', 500);
    pompe.at(pompe.polls() + 2, [] { ArretDemande = true; });
    EXPECT_EQ(MouvementUnique(32000, 0, 32000, 0, 4, nbrt), FinMouvement::Signalee);
    EXPECT_TRUE(dialogues.messages().isEmpty());
}

TEST_F(MouvementTest, LostBoardDuringTheMoveIsBoundedWithOneBox)
{
    // Unplugged after the start and three polls.
    carte.failAfter(5 + 3);
    int32_t nbrt = 0;
    EXPECT_EQ(MouvementUnique(32000, 0, 32000, 0, 4, nbrt), FinMouvement::Echouee);
    EXPECT_EQ(Textes(), QStringList{BoiteEchec(-200, "MouvementUnique")});
    // The make-safe is retried for its delay (about 15 calls every 14 ms), then left pending.
    EXPECT_LT(carte.log().size(), 10000u) << "a bounded number of calls";
    EXPECT_TRUE(MiseEnSecuriteEnAttente());
    EXPECT_EQ(TamponInterpolateur, Tampon{}) << "no stale report for the caller to read";
}

TEST_F(MouvementTest, FailedPollsMakeTheMachineSafeBeforeTheBox)
{
    ASSERT_EQ(EnvoiBytes(ConsigneChauffe, 1, 100), 1);
    carte.failNext('I', 1000, -203);
    bool sureAvantBoite = false;
    dialogues.setOnMessage([&](const platform::MessageRequest &) {
        const vexlor_sim::BoardState etat = carte.state();
        sureAvantBoite = !etat.heatOn && etat.program == vexlor_sim::ProgramState::Idle;
    });
    int32_t nbrt = 0;
    EXPECT_EQ(MouvementUnique(32000, 0, 32000, 0, 4, nbrt), FinMouvement::Echouee);
    EXPECT_EQ(Textes(), QStringList{BoiteEchec(-203, "MouvementUnique")});
    EXPECT_TRUE(sureAvantBoite) << "stopped, heat off and program cleared before the box";

    // Positive twin: a few failed polls in a row are forgiven.
    dialogues.clear();
    carte.reset();
    carte.failNext('I', 3, -203);
    EXPECT_EQ(MouvementUnique(3200, 0, 3200, 0, 4, nbrt), FinMouvement::Signalee);
    EXPECT_TRUE(dialogues.messages().isEmpty());
}

TEST_F(MouvementTest, SalvoResentUntilAccepted)
{
    carte.refuseSalvo(1, 2);
    int32_t nbrt = 0;
    EXPECT_EQ(MouvementUnique(320, 0, 320, 0, 4, nbrt), FinMouvement::Signalee);
    EXPECT_EQ(Lettres().substr(0, 7), "BBDDDDB");
    EXPECT_EQ(carte.state().position[0], 320);
}

TEST_F(MouvementTest, AFailedSalvoIsNotSent)
{
    // Regression guard: a salvo whose status was not 1 used to be sent anyway (zero bytes, a
    // move of one tick that went nowhere) and the move looked successful.
    int32_t nbrt = 5;
    EXPECT_EQ(MouvementUnique(320, 0, 320, 0, 0, nbrt), FinMouvement::Echouee);
    EXPECT_EQ(Textes(), QStringList{QStringLiteral("plantage102")});
    EXPECT_EQ(Lettres(), "");
    EXPECT_EQ(nbrt, 5);

    dialogues.clear();
    EXPECT_EQ(MouvementUnique(1e20f, 0, 0, 0, 4, nbrt), FinMouvement::Echouee);
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_TRUE(dialogues.messages().first().text.contains(QStringLiteral("-400")));
    EXPECT_EQ(Lettres(), "");
}

TEST_F(MouvementTest, RefusedOnATableThatCannotDriveTheMachine)
{
    TableMachineCourante.MmParTour[AxeX2] = 0;
    int32_t nbrt = 0;
    EXPECT_EQ(MouvementUnique(320, 0, 320, 0, 4, nbrt), FinMouvement::Refusee);
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_TRUE(dialogues.messages().first().text.contains(QStringLiteral("l'axe X2")));
    EXPECT_EQ(Lettres(), "");
}

TEST_F(MouvementTest, OneMachineActionAtATime)
{
    // A handler run inside the move's event pump tries to start a second move.
    FinMouvement seconde = FinMouvement::Signalee;
    std::size_t appelsAvant = 0;
    std::size_t appelsApres = 0;
    pompe.at(3, [&] {
        appelsAvant = carte.log().size();
        int32_t n = 0;
        seconde = MouvementUnique(320, 0, 320, 0, 4, n);
        appelsApres = carte.log().size();
    });
    int32_t nbrt = 0;
    EXPECT_EQ(MouvementUnique(3200, 0, 3200, 0, 4, nbrt), FinMouvement::Signalee);
    EXPECT_EQ(seconde, FinMouvement::Refusee);
    EXPECT_EQ(appelsApres, appelsAvant) << "the refused move sent nothing";
    EXPECT_EQ(carte.state().position[0], 3200);

    // The running action's own steps are granted: two moves in a row inside one action.
    GardeActionMachine action;
    ASSERT_TRUE(action.Accordee());
    EXPECT_EQ(MouvementUnique(-3200, 0, -3200, 0, 4, nbrt), FinMouvement::Signalee);
    EXPECT_EQ(MouvementUnique(320, 0, 320, 0, 4, nbrt), FinMouvement::Signalee);
    EXPECT_EQ(carte.state().position[0], 320);
}

TEST_F(MouvementTest, ClosingDuringTheMoveEndsTheLoopWithoutAnotherExchange)
{
    std::size_t appels = 0;
    pompe.at(5, [&] {
        LeverDrapeauxArret();
        FermetureDemandee = true;
        appels = carte.log().size();
    });
    int32_t nbrt = 0;
    EXPECT_EQ(MouvementUnique(3200, 0, 3200, 0, 4, nbrt), FinMouvement::Interrompue);
    EXPECT_EQ(carte.log().size(), appels);
    EXPECT_TRUE(dialogues.messages().isEmpty());
}

} // namespace
