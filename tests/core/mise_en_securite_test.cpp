// The make-safe against a board that drops out: retried before its box, then pending until the
// board acknowledges it, every exchange and every machine action held back meanwhile.
#include "carte_virtuelle.h"
#include "platform/core/stop_signals.h"

#include <QCoreApplication>

#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

namespace {

class MiseEnSecuriteTest : public EchangesCarteTest
{
protected:
    // A program running on the board with the wire hot.
    void LancerProgrammeChaud()
    {
        ASSERT_EQ(EnvoiBytes(ConsigneChauffe, 1, 90), 1);
        ASSERT_EQ(EnvoiBytes(PilotageProgramme, ProgrammeEffacer, 0), 1);
        ASSERT_EQ(EnvoiBytes(PilotageProgramme, ProgrammeCharger, 0), 1);
        for (int k = 0; k < 3; ++k) {
            PreparerEnvoiSalve(CalculSalveDataPas(4, 4, 4, 32000, 0, 32000, 0));
            ASSERT_EQ(EnvoyerTampon(), 1);
        }
        ASSERT_EQ(EnvoiBytes(PilotageProgramme, ProgrammeDemarrer, 0), 1);
        carte.advance(10000);
        carte.clearLog();
    }
    void AttendreCarteSure()
    {
        const vexlor_sim::BoardState etat = carte.state();
        EXPECT_FALSE(etat.heatOn);
        EXPECT_EQ(etat.program, vexlor_sim::ProgramState::Idle);
        EXPECT_EQ(etat.queued, 0u);
    }
};

TEST_F(MiseEnSecuriteTest, RetriedUntilTheBoardAnswersAgain)
{
    // A USB glitch of n failed calls (about 1 ms each): one pass gives up after 15 of them.
    for (const int n : {5, 15, 20, 100, 3000}) {
        SCOPED_TRACE(n);
        carte.reset();
        LancerProgrammeChaud();
        carte.failNext(0, n, -202);
        const ResultatBoucle r = MettreMachineEnSecurite();
        EXPECT_TRUE(r.Reussi);
        EXPECT_FALSE(MiseEnSecuriteEnAttente());
        AttendreCarteSure();
        const std::string lettres = Lettres();
        EXPECT_EQ(lettres.substr(lettres.size() - 3), "SPB") << "the last pass, whole";
    }
}

TEST_F(MiseEnSecuriteTest, GivesUpAfterItsDelayAndStaysPending)
{
    std::vector<bool> signales;
    DefinirSignalementMiseEnSecurite([&](bool enAttente) { signales.push_back(enAttente); });
    LancerProgrammeChaud();
    carte.setConnected(false);
    const qint64 debut = horloge.microseconds();
    const ResultatBoucle r = MettreMachineEnSecurite();
    const qint64 duree = horloge.microseconds() - debut;
    EXPECT_FALSE(r.Reussi);
    EXPECT_EQ(r.Statut, -200);
    EXPECT_GE(duree, BornesBoucle{}.DelaiMiseEnSecuriteUs) << "retried for the whole delay";
    EXPECT_LT(duree, BornesBoucle{}.DelaiMiseEnSecuriteUs + 100000) << "and no longer";
    EXPECT_TRUE(MiseEnSecuriteEnAttente());
    EXPECT_EQ(signales, std::vector<bool>{true});
    EXPECT_TRUE(dialogues.messages().isEmpty()) << "silent: the caller shows one box";

    // Already pending: one pass, its delay is not spent twice.
    const qint64 seconde = horloge.microseconds();
    EXPECT_FALSE(MettreMachineEnSecurite().Reussi);
    EXPECT_LT(horloge.microseconds() - seconde, 100000);

    // A short try (the timer's) while the board is away changes nothing; once it is back the
    // make-safe is done and the pending state cleared.
    EXPECT_FALSE(ReessayerMiseEnSecurite());
    carte.setConnected(true);
    carte.clearLog();
    EXPECT_TRUE(ReessayerMiseEnSecurite());
    EXPECT_EQ(Lettres(), "SPB");
    AttendreCarteSure();
    EXPECT_EQ(signales, (std::vector<bool>{true, false}));
    EXPECT_TRUE(ReessayerMiseEnSecurite()) << "nothing pending: nothing sent";
    EXPECT_EQ(Lettres(), "SPB");
    DefinirSignalementMiseEnSecurite({});
}

TEST_F(MiseEnSecuriteTest, BoundedWhateverTheClock)
{
    // A clock that pauses without moving: the passes are capped.
    struct HorlogeFigee : platform::Clock
    {
        qint64 microseconds() const override { return 0; }
        void pause(qint64) override {}
    } figee;
    platform::ScopedTime immobile{figee, pompe};
    carte.setConnected(false);
    const ResultatBoucle r = MettreMachineEnSecurite();
    EXPECT_FALSE(r.Reussi);
    EXPECT_LE(r.Echanges, 15 * BornesBoucle{}.TentativesMax);
}

TEST_F(MiseEnSecuriteTest, PendingHoldsBackEveryExchangeAndEveryAction)
{
    LancerProgrammeChaud();
    carte.setConnected(false);
    ASSERT_FALSE(MettreMachineEnSecurite().Reussi);
    carte.clearLog();
    EXPECT_FALSE(GardeActionMachine().Accordee()) << "no machine action while pending";
    EXPECT_EQ(Lettres(), "SPB") << "the make-safe tried once more";

    // Still away: the exchange is not sent and fails; only the make-safe was tried.
    carte.clearLog();
    EXPECT_EQ(EnvoyerCommande(DemandeInformation, 0, 0), -200);
    EXPECT_FALSE(ReponseValide());
    EXPECT_EQ(Lettres(), "SPB");

    // Back: the first exchange the board sees is the make-safe, then the command as it was
    // prepared (a salvo keeps its bytes).
    carte.setConnected(true);
    carte.clearLog();
    const SalveDataPas salve = CalculSalveDataPas(4, 4, 4, 320, 0, 320, 0);
    PreparerEnvoiSalve(salve);
    EXPECT_EQ(EnvoyerTampon(), 1);
    EXPECT_EQ(Lettres(), "SPBD");
    EXPECT_EQ(carte.log().back().arg1, salve.Octets[0]) << "the salvo went out unchanged";
    EXPECT_FALSE(MiseEnSecuriteEnAttente());
    EXPECT_TRUE(GardeActionMachine().Accordee());
}

TEST_F(MiseEnSecuriteTest, OnceMoreAtTheEndOfTheProgram)
{
    // Nothing pending: nothing sent.
    MiseEnSecuriteFinProgramme();
    EXPECT_EQ(Lettres(), "");

    LancerProgrammeChaud();
    carte.setConnected(false);
    ASSERT_FALSE(MettreMachineEnSecurite().Reussi);
    carte.setConnected(true);
    carte.clearLog();
    MiseEnSecuriteFinProgramme();
    EXPECT_EQ(Lettres(), "SPB");
    AttendreCarteSure();
    EXPECT_FALSE(MiseEnSecuriteEnAttente());

    // Still away at the end: one bounded pass, silent.
    ASSERT_EQ(EnvoiBytes(ConsigneChauffe, 1, 90), 1);
    carte.setConnected(false);
    ASSERT_FALSE(MettreMachineEnSecurite().Reussi);
    carte.clearLog();
    const qint64 debut = horloge.microseconds();
    MiseEnSecuriteFinProgramme();
    EXPECT_EQ(Lettres(), "SSSSSPPPPPBBBBB");
    EXPECT_LT(horloge.microseconds() - debut, BornesBoucle{}.DelaiMiseEnSecuriteUs);
    EXPECT_TRUE(dialogues.messages().isEmpty());
}

// A pass is done only when each of its steps is: a heat-off that fails while the stop and the
// clear go through is tried again, and the heat ends off.
TEST_F(MiseEnSecuriteTest, APassWhoseHeatOffFailsIsTriedAgain)
{
    LancerProgrammeChaud();
    carte.failNext('P', 5, -202);
    EXPECT_TRUE(MettreMachineEnSecurite().Reussi);
    EXPECT_EQ(Lettres(), "SPPPPPBSPB");
    AttendreCarteSure();
    EXPECT_FALSE(MiseEnSecuriteEnAttente());
}

// Once the end's reserve has run out, nothing starts but the pass the end owes: a plain order
// never reaches the board. A machine stopped and cooled by the end's pass, its loop still on the
// stack, is owed nothing more; a make-safe still pending sends nothing and says why (no board
// status of its own making, no cable advice).
TEST_F(MiseEnSecuriteTest, PastTheEndsReserveOnlyTheOwedPassStarts)
{
    const BornesBoucle bornes;
    {
        LancerProgrammeChaud();
        const GardeActionMachine boucle; // a cut or a jog on the stack below
        ASSERT_TRUE(boucle.Accordee());
        CommencerFinProgramme();
        EXPECT_TRUE(MettreMachineEnSecurite().Reussi);
        EXPECT_EQ(Lettres(), "SPB");
        horloge.pause(bornes.DelaiMiseEnSecuriteUs + bornes.ReserveFinProgrammeUs);
        ASSERT_TRUE(ReserveFinProgrammeEcoulee());
        carte.clearLog();
        EXPECT_EQ(EnvoyerCommande(DemandeInformation, 0, 0), StatutDelaiFinEcoule);
        EXPECT_EQ(EnvoyerCommande(ConsigneChauffe, 1, 90), StatutDelaiFinEcoule);
        PreparerEnvoiSalve(CalculSalveDataPas(4, 4, 4, 320, 0, 320, 0));
        EXPECT_EQ(EnvoyerTampon(), StatutDelaiFinEcoule);
        EXPECT_FALSE(MachinePeutEtreActive()) << "stopped and cold since the end's pass";
        const ResultatBoucle r = MettreMachineEnSecurite();
        EXPECT_TRUE(r.Reussi) << "nothing is owed";
        EXPECT_EQ(Lettres(), "");
        EXPECT_FALSE(MiseEnSecuriteEnAttente());
        AttendreCarteSure();
    }

    BaisserDrapeauxArret();
    carte.reset();
    LancerProgrammeChaud();
    carte.setConnected(false);
    CommencerFinProgramme();
    EXPECT_EQ(MettreMachineEnSecurite().Statut, -200) << "the board's own failure";
    horloge.pause(bornes.ReserveFinProgrammeUs);
    ASSERT_TRUE(ReserveFinProgrammeEcoulee());
    carte.clearLog();
    const ResultatBoucle r = MettreMachineEnSecurite();
    EXPECT_FALSE(r.Reussi);
    EXPECT_EQ(r.Statut, StatutDelaiFinEcoule) << "no step was tried";
    EXPECT_EQ(Lettres(), "");
    EXPECT_TRUE(MiseEnSecuriteEnAttente());

    // What the boxes of exchanges the program held back say (after a signal they go to the
    // error output): what happened and where, nothing about the cable.
    for (const int32_t statut : {StatutDelaiFinEcoule, StatutFinProgrammeEnCours}) {
        dialogues.clear();
        AfficherEchecEnvoi(statut, QStringLiteral("EnvoiBytes"));
        EXPECT_EQ(Textes(), QStringList{TexteErreurInterpolateur(statut) +
                                        QStringLiteral("\r\nProcédure de l'erreur : EnvoiBytes")});
    }
}

// A stop signal noticed late (the exchange in flight took longer than the end's delay, a board
// that stalls or a glitching link) still gets one whole make-safe pass once that exchange has
// returned, each step tried once whatever the clock says: the board is left stopped and cold.
// The delay bounds only the passes after it. A machine never heated nor moved (a signal during
// the start-up check) needs no pass.
TEST_F(MiseEnSecuriteTest, ALateStopSignalStillMakesTheMachineSafe)
{
    platform::StopSignals signaux([](int) {});
    ASSERT_TRUE(signaux.installed());
    struct Cas
    {
        const char *nom;
        bool chaud;     // heated and running when the signal arrives
        qint64 enVolUs; // what the exchange in flight took after the signal arrived
        int stopsRates; // "S" calls that fail from then on
        const char *lettres;
        bool enAttente; // the make-safe still pending
    };
    const Cas cas[] = {
        {"back within the delay", true, 1000000, 0, "SPB", false},
        {"back after 5.4 s", true, 5400000, 0, "SPB", false},
        {"back after 40 s", true, 40000000, 0, "SPB", false},
        // Within the delay a failed step is retried in a second pass; past it, once only.
        {"back within the delay, one stop lost", true, 1000000, 1, "SPBSPB", false},
        {"back after 5.4 s, one stop lost", true, 5400000, 1, "SPB", true},
        {"nothing heated nor moving, back after 5.4 s", false, 5400000, 0, "", false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        BaisserDrapeauxArret();
        carte.reset();
        if (c.chaud)
            LancerProgrammeChaud();
        ASSERT_EQ(::raise(SIGTERM), 0);
        // It arrives during an exchange: the end counts from here.
        ASSERT_FALSE(ReserveFinProgrammeEcoulee());
        horloge.pause(c.enVolUs);
        if (c.stopsRates)
            carte.failNext('S', c.stopsRates, -202);
        const ResultatBoucle r = MettreMachineEnSecurite();
        EXPECT_EQ(Lettres(), c.lettres);
        EXPECT_EQ(r.Reussi, !c.enAttente);
        EXPECT_EQ(MiseEnSecuriteEnAttente(), c.enAttente);
        EXPECT_FALSE(carte.state().heatOn);
        EXPECT_EQ(carte.state().program, vexlor_sim::ProgramState::Idle);
        EXPECT_EQ(carte.state().queued, 0u);
        QCoreApplication::processEvents();
    }
    BaisserDrapeauxArret();
}

// A heat-off the board answers without carrying it out (its reply still shows the heat on) is no
// heat-off: the wire may still be heated.
TEST_F(MiseEnSecuriteTest, AHeatOffNotCarriedOutLeavesTheWirePerhapsHeated)
{
    ASSERT_EQ(EnvoiBytes(ConsigneChauffe, 1, 90), 1);
    ASSERT_TRUE(ChauffePeutEtreActive());
    carte.delayAck('P', 1);
    EXPECT_EQ(EnvoyerCommande(ConsigneChauffe, 0, 0), 1);
    EXPECT_TRUE(carte.state().heatOn);
    EXPECT_TRUE(ChauffePeutEtreActive());
    EXPECT_TRUE(MachinePeutEtreActive());
    EXPECT_EQ(EnvoyerCommande(ConsigneChauffe, 0, 0), 1);
    EXPECT_FALSE(ChauffePeutEtreActive()) << "acknowledged this time";
}

// Keeping the board's program (a loop still reads where it stopped) holds through every retry
// pass; a make-safe already pending clears it all the same.
TEST_F(MiseEnSecuriteTest, KeepingTheProgramHoldsUntilAMakeSafeIsPending)
{
    LancerProgrammeChaud();
    carte.failNext('S', 5, -202);
    EXPECT_TRUE(MettreMachineEnSecurite({}, ProgrammeCarte::Garder).Reussi);
    EXPECT_EQ(Lettres(), "SSSSSPSP") << "five failed stops, then a whole pass: no B";
    EXPECT_NE(carte.state().program, vexlor_sim::ProgramState::Idle) << "the program kept";
    EXPECT_FALSE(carte.state().heatOn);

    carte.reset();
    LancerProgrammeChaud();
    carte.setConnected(false);
    ASSERT_FALSE(MettreMachineEnSecurite().Reussi);
    carte.setConnected(true);
    carte.clearLog();
    EXPECT_TRUE(MettreMachineEnSecurite({}, ProgrammeCarte::Garder).Reussi);
    EXPECT_EQ(Lettres(), "SPB");
    AttendreCarteSure();
}

// A make-safe that starts late in the end's delay stops with that delay, not a delay of its own
// later; the delay of an end asked by a signal counts from the signal's arrival.
TEST_F(MiseEnSecuriteTest, TheEndsDelayBoundsEveryMakeSafe)
{
    const BornesBoucle bornes;
    LancerProgrammeChaud();
    carte.setConnected(false);
    const qint64 debut = horloge.microseconds();
    CommencerFinProgramme();
    horloge.pause(4000000);
    EXPECT_FALSE(MettreMachineEnSecurite().Reussi);
    EXPECT_LE(horloge.microseconds() - debut, bornes.DelaiMiseEnSecuriteUs + 100000);
    BaisserDrapeauxArret();

    {
        platform::StopSignals signaux([](int) {});
        ASSERT_TRUE(signaux.installed());
        ASSERT_EQ(::raise(SIGTERM), 0);
        // The program looks at it only now, a moment after it arrived (the board's clock here
        // does not run by itself: the moment is real time).
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(platform::StopSignals::received());
        const qint64 vu = horloge.microseconds();
        EXPECT_FALSE(ReserveFinProgrammeEcoulee()) << "the end starts as soon as it is seen";
        horloge.pause(bornes.DelaiMiseEnSecuriteUs - 200000 - (horloge.microseconds() - vu));
        EXPECT_TRUE(DelaiFinProgrammeEcoule()) << "counted from the arrival, 300 ms earlier";
        QCoreApplication::processEvents();
    }
    BaisserDrapeauxArret();
}

// After a stop signal only what makes the machine safe still reaches the board: every loop
// then gets to its next pump, where the end runs, after the exchange in flight. The make-safe's
// own orders are told by where they come from, not by their letters: a heat-off or a clear sent
// by anything else is held back too.
TEST_F(MiseEnSecuriteTest, AfterAStopSignalOnlyTheMakeSafeGoesOut)
{
    LancerProgrammeChaud();
    platform::StopSignals signaux([](int) {});
    ASSERT_TRUE(signaux.installed());
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_EQ(EnvoyerCommande(DemandeInformation, 0, 0), StatutFinProgrammeEnCours);
    EXPECT_EQ(EnvoyerCommande(ConsigneChauffe, 1, 90), StatutFinProgrammeEnCours);
    EXPECT_EQ(EnvoyerCommande(ConsigneChauffe, 0, 0), StatutFinProgrammeEnCours);
    EXPECT_EQ(EnvoyerCommande(ArretMouvement, 0, 0), StatutFinProgrammeEnCours);
    PreparerEnvoiSalve(CalculSalveDataPas(4, 4, 4, 320, 0, 320, 0));
    EXPECT_EQ(EnvoyerTampon(), StatutFinProgrammeEnCours);
    EXPECT_EQ(Lettres(), "");
    EXPECT_TRUE(EffacerProgrammeCarte().Reussi) << "the make-safe's own clear";
    EXPECT_TRUE(MettreMachineEnSecurite().Reussi);
    EXPECT_EQ(Lettres(), "BSPB");
    AttendreCarteSure();
    BaisserDrapeauxArret();
}

} // namespace
