// The cut, the jog and the blocking move against a board that drops out and comes back, one
// that is unplugged for good, and one that takes a second per exchange.
#include "core/model/deplacements.h"
#include "cutting/machine_decoupe.h"

#include <algorithm>
#include <functional>

using vexlor_sim::ProgramState;

namespace {

class SecuriteMachineTest : public CoupeMachineTest
{
protected:
    struct Procedure
    {
        const char *nom;
        int tour; // poll at which the board drops out (the wire moves, hot)
        std::function<void(SecuriteMachineTest &)> lancer;
    };

    // The three procedures that drive the machine, each with the wire hot and moving when the
    // board drops out; `lancer` leaves its end in `fin`.
    std::vector<Procedure> Procedures()
    {
        return {
            {"cut", 2500,
             [](SecuriteMachineTest &t) {
                 t.PreparerCarre();
                 t.echec = ExecutionDecoupe(true, t.services) == FinExecution::Echec;
             }},
            {"jog", 50,
             [](SecuriteMachineTest &t) {
                 EnvoyerCommande(ConsigneChauffe, 1, 90); // the manual heating
                 t.echec = BoucleJog([] { return 6; }, 5,
                                     [] { return std::optional<uint8_t>(90); }) == FinJog::Echec;
             }},
            {"blocking move", 50,
             [](SecuriteMachineTest &t) {
                 EnvoyerCommande(ConsigneChauffe, 1, 90); // a wire left hot
                 int32_t nbrt = 0;
                 t.echec = MouvementUnique(32000, 0, 32000, 0, 4, nbrt) == FinMouvement::Echouee;
             }},
        };
    }

    void Recommencer()
    {
        carte.reset();
        dialogues.clear();
        dialogues.setOnMessage({});
        BaisserDrapeauxArret();
        ArretManuel = ChangementDirectionManuel = false;
        pompe = platform::ScriptedPump();
        echec = false;
    }

    bool CarteSure()
    {
        const vexlor_sim::BoardState etat = carte.state();
        return !etat.heatOn && etat.program == ProgramState::Idle && etat.queued == 0;
    }

    // Letters of the calls that succeeded after the first failed one, up to the box: only the
    // make-safe ("S", "P" 0, "B" 0) may reach a board that answers again.
    std::string ReussisApresPanne(std::size_t jusqua) const
    {
        const std::deque<vexlor_sim::LogEntry> &log = carte.log();
        std::string lettres;
        bool panne = false;
        for (std::size_t k = 0; k < std::min(jusqua, log.size()); ++k) {
            const vexlor_sim::LogEntry &e = log[k];
            panne = panne || e.status != 1;
            const bool securite = e.letter == 'S' || (e.letter == 'P' && e.arg1 == 0) ||
                                  (e.letter == 'B' && e.arg1 == 0);
            if (panne && e.status == 1)
                lettres += securite ? e.letter : '?';
        }
        return lettres;
    }

    bool echec = false;
};

TEST_F(SecuriteMachineTest, ABoardBackAfterAnOutageIsSafeBeforeTheBox)
{
    // A USB glitch of n failed calls, about 1 ms each; the loops give up after five.
    for (const Procedure &p : Procedures()) {
        for (const int n : {5, 15, 20, 100, 3000}) {
            SCOPED_TRACE(testing::Message() << p.nom << ", " << n << " failed calls");
            Recommencer();
            pompe.at(p.tour, [&] { carte.failNext(0, n, -200); });
            int boites = 0;
            bool sureAvantBoite = false;
            std::size_t appelsAvantBoite = 0;
            dialogues.setOnMessage([&](const platform::MessageRequest &) {
                ++boites;
                sureAvantBoite = CarteSure() && !MiseEnSecuriteEnAttente();
                appelsAvantBoite = carte.log().size();
            });
            p.lancer(*this);
            EXPECT_TRUE(echec) << "the failure is told";
            EXPECT_EQ(boites, 1);
            EXPECT_TRUE(sureAvantBoite) << "heat off, program cleared, nothing queued";
            const std::string reussis = ReussisApresPanne(appelsAvantBoite);
            EXPECT_EQ(reussis.find('?'), std::string::npos) << reussis;
            EXPECT_EQ(reussis.substr(reussis.size() - 3), "SPB") << "a whole pass at the end";
            EXPECT_FALSE(MiseEnSecuriteEnAttente());
        }
    }
}

TEST_F(SecuriteMachineTest, ABoardUnpluggedForGoodIsMadeSafeWhenPluggedBack)
{
    for (const Procedure &p : Procedures()) {
        SCOPED_TRACE(p.nom);
        Recommencer();
        pompe.at(p.tour, [&] { carte.failAfter(0); });
        bool enAttentePendantBoite = false;
        bool reessaiPendantBoite = true;
        dialogues.setOnMessage([&](const platform::MessageRequest &) {
            enAttentePendantBoite = MiseEnSecuriteEnAttente();
            reessaiPendantBoite = ReessayerMiseEnSecurite(); // a tick of the timer
        });
        p.lancer(*this);
        EXPECT_TRUE(echec);
        EXPECT_EQ(dialogues.messages().size(), 1) << "one box";
        EXPECT_TRUE(enAttentePendantBoite);
        EXPECT_FALSE(reessaiPendantBoite) << "still unplugged";
        EXPECT_TRUE(carte.state().heatOn) << "the board could not be reached";

        // Every machine action is refused while the make-safe is pending: each only tries the
        // make-safe again.
        PreparerCarre();
        carte.clearLog();
        EXPECT_EQ(ExecutionDecoupe(true, services), FinExecution::Refusee);
        EXPECT_EQ(BoucleJog([] { return 6; }, 5, {}), FinJog::Refuse);
        int32_t nbrt = 0;
        EXPECT_EQ(MouvementUnique(320, 0, 320, 0, 4, nbrt), FinMouvement::Refusee);
        EXPECT_EQ(Lettres(), "SPBSPBSPB");
        EXPECT_EQ(dialogues.messages().size(), 1);

        // Plugged back: the first exchange the board sees is the make-safe.
        carte.setConnected(true);
        carte.clearLog();
        EXPECT_EQ(EnvoiBytes(DemandeInformation, 0, 0), 1);
        EXPECT_EQ(Lettres(), "SPBI");
        EXPECT_TRUE(CarteSure());
        EXPECT_FALSE(MiseEnSecuriteEnAttente());
        EXPECT_EQ(ExecutionDecoupe(true, services), FinExecution::Terminee) << "allowed again";
    }
}

TEST_F(SecuriteMachineTest, AManualHeatOffLostInAnOutageEndsAsAMakeSafe)
{
    struct Cas
    {
        int echecs;     // failed calls from the OFF on
        bool enAttente; // the make-safe still pending afterwards
    };
    for (const Cas &c : {Cas{20, false}, Cas{3000, false}, Cas{100000, true}}) {
        SCOPED_TRACE(testing::Message() << c.echecs << " failed calls");
        Recommencer();
        EnvoyerCommande(ConsigneChauffe, 1, 90);
        carte.failNext(0, c.echecs, -200);
        EXPECT_EQ(CouperChauffeManuelle(), !c.enAttente);
        EXPECT_EQ(MiseEnSecuriteEnAttente(), c.enAttente);
        EXPECT_EQ(dialogues.messages().size(), c.enAttente ? 1u : 0u);
        EXPECT_TRUE(c.enAttente || CarteSure()) << "heat off, program cleared, nothing queued";
    }

    // "Absent" is not "off": a board that reports itself absent at the OFF may still heat. The
    // make-safe stays pending until it is back, then the wire is cold. A second OFF meanwhile
    // shows nothing more; a wire never heated needs nothing from an absent board.
    Recommencer();
    EnvoyerCommande(ConsigneChauffe, 1, 90);
    carte.setConnected(false);
    EXPECT_FALSE(CouperChauffeManuelle());
    EXPECT_TRUE(MiseEnSecuriteEnAttente());
    EXPECT_FALSE(CouperChauffeManuelle());
    EXPECT_EQ(dialogues.messages().size(), 1u) << "one box per outage";
    EXPECT_TRUE(carte.state().heatOn);
    carte.setConnected(true);
    EXPECT_TRUE(ReessayerMiseEnSecurite());
    EXPECT_TRUE(CarteSure());

    Recommencer();
    carte.setConnected(false);
    EXPECT_TRUE(CouperChauffeManuelle());
    EXPECT_TRUE(carte.log().empty());
    EXPECT_FALSE(MiseEnSecuriteEnAttente());

    // The heat never ordered, but a make-safe owed (a move lost in the outage): the wire is not
    // known off, and OFF says so, without a second box for the outage.
    Recommencer();
    carte.setConnected(false);
    ASSERT_FALSE(MettreMachineEnSecurite().Reussi);
    ASSERT_FALSE(ChauffePeutEtreActive());
    EXPECT_FALSE(CouperChauffeManuelle());
    EXPECT_TRUE(dialogues.messages().isEmpty());
    EXPECT_TRUE(MiseEnSecuriteEnAttente());
}

// A make-safe that fails before its box tells it once per outage: a second one while the first
// is still pending shows nothing more.
TEST_F(SecuriteMachineTest, OneBoxPerOutage)
{
    EnvoyerCommande(ConsigneChauffe, 1, 90);
    carte.setConnected(false);
    EXPECT_FALSE(MettreEnSecuriteAvantBoite(QStringLiteral("test")));
    EXPECT_FALSE(MettreEnSecuriteAvantBoite(QStringLiteral("test")));
    EXPECT_EQ(dialogues.messages().size(), 1);
    EXPECT_TRUE(MiseEnSecuriteEnAttente());
}

// Letters of the board's log from its first "S" on.
std::string DepuisPremierArret(const std::string &lettres)
{
    const std::size_t s = lettres.find('S');
    return s == std::string::npos ? std::string() : lettres.substr(s);
}

TEST_F(SecuriteMachineTest, OnASlowBoardTheHeatGoesOffRightAfterTheStop)
{
    // Every exchange takes a second of board time.
    {
        SCOPED_TRACE("STOP during the cut");
        PreparerCarre();
        carte.setLatency(1000000);
        carte.clearLog();
        pompe.at(4, [] { ArretDemande = true; });
        EXPECT_EQ(ExecutionDecoupe(true, services), FinExecution::Reprise);
        EXPECT_EQ(DepuisPremierArret(Lettres()), "SPISPB")
            << "heat off once the stop is acknowledged, the stop position read after";
        EXPECT_FALSE(carte.state().heatOn);
        for (int axe = 0; axe < 4; ++axe)
            EXPECT_NEAR(PositionStop[std::size_t(axe)], carte.state().position[std::size_t(axe)], 1)
                << "the resume starts where the wire stands, axis " << axe;
    }
    {
        SCOPED_TRACE("STOP during a blocking move");
        Recommencer();
        carte.setLatency(1000000);
        EnvoyerCommande(ConsigneChauffe, 1, 90);
        carte.clearLog();
        pompe.at(4, [] { ArretDemande = true; });
        int32_t nbrt = 0;
        EXPECT_EQ(MouvementUnique(32000, 0, 32000, 0, 4, nbrt), FinMouvement::Signalee);
        EXPECT_EQ(DepuisPremierArret(Lettres()), "SPI");
        EXPECT_FALSE(carte.state().heatOn);
    }
    {
        // The jog's STOP keeps the manual heating on; its ends on the machine switch it off.
        SCOPED_TRACE("limit switch during a jog");
        Recommencer();
        ActiverInterrupteurs(false);
        carte.configureSwitch(1, -100000, 5 * 320);
        carte.setLatency(1000000);
        EnvoyerCommande(ConsigneChauffe, 1, 90);
        carte.clearLog();
        EXPECT_EQ(BoucleJog([] { return 4; }, 5, [] { return std::optional<uint8_t>(90); }),
                  FinJog::FinDeCourse);
        const std::string lettres = Lettres();
        EXPECT_EQ(lettres.substr(lettres.rfind('I') + 1), "SPB");
        EXPECT_FALSE(carte.state().heatOn);
    }
}

} // namespace
