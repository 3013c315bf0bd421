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

// Once the end's reserve has run out nothing starts, and the make-safe reports the board's own
// failure (an unplugged board's -200), not a status of its own making.
TEST_F(MiseEnSecuriteTest, PastTheEndsReserveTheBoardsOwnFailureIsReported)
{
    LancerProgrammeChaud();
    carte.setConnected(false);
    CommencerFinProgramme();
    EXPECT_EQ(MettreMachineEnSecurite().Statut, -200);
    horloge.pause(BornesBoucle{}.ReserveFinProgrammeUs);
    ASSERT_TRUE(ReserveFinProgrammeEcoulee());
    carte.clearLog();
    const ResultatBoucle r = MettreMachineEnSecurite();
    EXPECT_FALSE(r.Reussi);
    EXPECT_EQ(r.Statut, -200);
    EXPECT_EQ(Lettres(), "") << "nothing starts past the reserve";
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
// then gets to its next pump, where the end runs, after the exchange in flight.
TEST_F(MiseEnSecuriteTest, AfterAStopSignalOnlyTheMakeSafeGoesOut)
{
    LancerProgrammeChaud();
    platform::StopSignals signaux([](int) {});
    ASSERT_TRUE(signaux.installed());
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_EQ(EnvoyerCommande(DemandeInformation, 0, 0), StatutFinProgrammeEnCours);
    EXPECT_EQ(EnvoyerCommande(ConsigneChauffe, 1, 90), StatutFinProgrammeEnCours);
    PreparerEnvoiSalve(CalculSalveDataPas(4, 4, 4, 320, 0, 320, 0));
    EXPECT_EQ(EnvoyerTampon(), StatutFinProgrammeEnCours);
    EXPECT_EQ(Lettres(), "");
    EXPECT_TRUE(MettreMachineEnSecurite().Reussi);
    EXPECT_EQ(Lettres(), "SPB");
    AttendreCarteSure();
    BaisserDrapeauxArret();
}

} // namespace
