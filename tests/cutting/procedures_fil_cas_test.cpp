// Homing, rest position, parking and manual heating at their edges, against the simulated board:
// the origin at the top, the back-off step either side of 600 mm of travel, a rest distance of
// its own on each axis, parking without switches, the cancel of the move to the rest position,
// and a heat-on the board never confirms.
#include "cutting/machine_decoupe.h"

#include <algorithm>

namespace {

using ProceduresFilCasTest = CoupeMachineTest;

// Origin switch of X1 on the default board, in steps (100 mm behind the start).
constexpr int32_t OrigineX1 = -32000;

// The board heats on "P" 1 but its reply says the heat is off: it never confirms the heat-on.
// The first heat-offs may be lost too.
class ChauffeJamaisConfirmee : public CarteVirtuelle
{
public:
    using CarteVirtuelle::CarteVirtuelle;
    int32_t Vexlor_Send(uint8_t *Tampon, int32_t &n) override
    {
        const bool allumage = Tampon[1] == ConsigneChauffe && Tampon[2] == 1;
        if (Tampon[1] == ConsigneChauffe && Tampon[2] == 0 && arretsPerdus > 0) {
            --arretsPerdus;
            return -202;
        }
        const int32_t statut = CarteVirtuelle::Vexlor_Send(Tampon, n);
        if (allumage && statut == StatutEnvoiReussi) {
            Tampon[2] = 0;
        }
        return statut;
    }

    int arretsPerdus = 0;
};

TEST_F(ProceduresFilCasTest, VerticalHomingRunsTowardsTheOriginSide)
{
    // No switch on the way: the pass runs its whole length, (510 + 200) mm at 320 steps per mm,
    // upwards when the origin is at the top.
    for (const auto &[enHaut, y] : {std::pair{true, 227200}, {false, -227200}}) {
        SCOPED_TRACE(enHaut ? "origin at the top" : "origin at the bottom");
        carte.reset();
        TableMachineCourante.OrigineEnHaut = enHaut;
        RechercheOrigine(QStringLiteral("Y"), 50, services);
        EXPECT_EQ(carte.state().position, (std::array<int32_t, 4>{0, y, 0, y}));
    }
}

TEST_F(ProceduresFilCasTest, BackOffStepFollowsTheTravel)
{
    // The axis backs off one step, its switch closes, and it takes one step more.
    for (const auto &[course, pas] : {std::pair{600, 32}, {601, 64}}) {
        SCOPED_TRACE(course);
        carte.reset();
        ActiverInterrupteurs();
        TableMachineCourante.CourseX = course;
        ASSERT_EQ(RechercheOrigine(QStringLiteral("X"), 10, services), 1);
        EXPECT_EQ(carte.state().position[0], OrigineX1 + 2 * pas);
    }
}

TEST_F(ProceduresFilCasTest, EachAxisMovesItsOwnRestDistance)
{
    struct Cas
    {
        const char *nom;
        std::function<FinProcedure(const ServicesMachine &)> procedure;
        std::array<int32_t, 4> decalage; // steps of the move to the rest position
    };
    const Cas cas[] = {
        {"return to the rest position", ExecuterRetourPositionRepos, {4800, 3200, 6400, 1600}},
        {"horizontal homing",
         [](const ServicesMachine &s) { return ExecuterOrigineAxes(true, std::nullopt, s); },
         {4800, 0, 6400, 0}},
        {"vertical homing",
         [](const ServicesMachine &s) { return ExecuterOrigineAxes(false, std::nullopt, s); },
         {0, 3200, 0, 1600}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        carte.reset();
        ActiverInterrupteurs();
        // 15, 10, 20 and 5 mm from the switches at 320 steps per mm.
        for (const auto &[axe, mm] : {std::pair{AxeX1, 15}, {AxeY1, 10}, {AxeX2, 20}, {AxeY2, 5}})
            TableMachineCourante.MmToOrigine[axe] = float(mm);
        ASSERT_TRUE(PreparerTableInterpolateur());
        std::array<int32_t, 4> homee{};
        services.AnnulationOrigine = [&](bool possible) {
            if (possible)
                homee = carte.state().position;
        };
        ASSERT_EQ(c.procedure(services), FinProcedure::Atteinte);
        const std::array<int32_t, 4> fin = carte.state().position;
        for (std::size_t axe = 0; axe < 4; ++axe)
            EXPECT_EQ(fin[axe] - homee[axe], c.decalage[axe]) << "axis " << axe;
    }
}

TEST_F(ProceduresFilCasTest, ParkingWithAutomaticHomingButNoSwitchesIsAPlainMove)
{
    TableMachineCourante.OrigineAutomatique = true;
    TableMachineCourante.SwitchsActifs = false;
    EXPECT_EQ(ExecuterRangement(services), FinProcedure::Atteinte);
    EXPECT_EQ(Messages(), std::vector<int>{29});
    EXPECT_EQ(carte.state().position,
              (std::array<int32_t, 4>{900 * 320, 500 * 320, 900 * 320, 500 * 320}));
    const std::string l = Lettres();
    EXPECT_EQ(l.find('O'), std::string::npos) << "no homing";
    EXPECT_EQ(std::count(l.begin(), l.end(), 'D'), 2) << "one move: its salvo and the end";
}

TEST_F(ProceduresFilCasTest, CancelOfTheRestMoveSendsTheManualHeatAgain)
{
    for (const std::optional<uint8_t> octet :
         {std::optional<uint8_t>(102), std::optional<uint8_t>()}) {
        SCOPED_TRACE(octet ? "manual heating on" : "manual heating off");
        carte.reset();
        dialogues.clear();
        pompe = platform::ScriptedPump();
        ActiverInterrupteurs();
        if (octet)
            EnvoyerCommande(ConsigneChauffe, 1, *octet);
        // Once homed, the cancel is chosen while the wire moves to the rest position.
        bool homee = false;
        services.AnnulationOrigine = [&](bool possible) { homee = homee || possible; };
        pompe.everyPoll([&](int) {
            if (homee && carte.state().program == vexlor_sim::ProgramState::Running)
                AnnulationOrigineDemandee = true;
        });
        EXPECT_EQ(ExecuterOrigineAxes(true, octet, services), FinProcedure::Annulee);
        EXPECT_TRUE(Messages().empty());
        EXPECT_FALSE(AnnulationOrigineDemandee);
        const auto &log = carte.log();
        const auto arret =
            std::find_if(log.rbegin(), log.rend(), [](const auto &e) { return e.letter == 'S'; });
        ASSERT_TRUE(arret != log.rend()) << "the rest move was stopped";
        const auto chauffe = std::find_if(
            log.rbegin(), arret, [](const auto &e) { return e.letter == 'P' && e.arg1 == 1; });
        if (octet) {
            ASSERT_TRUE(chauffe != arret) << "the heat byte was not sent after the cancel";
            EXPECT_EQ(chauffe->arg2, *octet);
            EXPECT_TRUE(carte.state().heatOn);
            EXPECT_EQ(carte.state().heatByte, *octet);
        } else {
            EXPECT_TRUE(chauffe == arret) << "heated without the manual heating";
            EXPECT_FALSE(carte.state().heatOn);
        }
    }
}

TEST_F(ProceduresFilCasTest, ManualHeatingNeverConfirmedIsSwitchedOff)
{
    // Its heat-off lost five times too, it ends as a make-safe: stop, heat off, program cleared.
    for (const int perdus : {0, 5}) {
        SCOPED_TRACE(testing::Message() << perdus << " heat-offs lost");
        carte.reset();
        dialogues.clear();
        ChauffeJamaisConfirmee muette{carte};
        muette.arretsPerdus = perdus;
        InterpolateurTemporaire branchee{muette};
        EXPECT_EQ(AllumerChauffeManuelle(services), ResultatChauffe::Echec);
        EXPECT_EQ(dialogues.messages().size(), 1u) << "one box";
        EXPECT_FALSE(carte.state().heatOn);
        EXPECT_FALSE(MiseEnSecuriteEnAttente());
        const auto &log = carte.log();
        const auto dernier =
            std::find_if(log.rbegin(), log.rend(), [](const auto &e) { return e.letter == 'P'; });
        ASSERT_TRUE(dernier != log.rend());
        EXPECT_EQ(dernier->arg1, 0) << "the last heat command is the heat-off";
        if (perdus > 0) {
            EXPECT_EQ(log.back().letter, 'B') << "the make-safe cleared the program";
        }
    }
}

} // namespace
