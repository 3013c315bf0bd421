#include "carte_virtuelle.h"

#include <functional>

namespace {

using BouclesTest = EchangesCarteTest;

TEST_F(BouclesTest, AcknowledgementLoops)
{
    // Heat on, then a change during a cut acknowledged by the echo of the byte.
    ResultatBoucle r = AllumerChauffeAcquittee(90, false);
    EXPECT_TRUE(r.Reussi);
    EXPECT_EQ(r.Echanges, 1);
    EXPECT_TRUE(carte.state().heatOn);
    carte.delayAck('P', 2);
    r = AllumerChauffeAcquittee(120, true);
    EXPECT_TRUE(r.Reussi);
    EXPECT_EQ(r.Echanges, 3) << "the old byte was echoed twice";
    EXPECT_EQ(carte.state().heatByte, 120);

    // A board that answers before it carries the command out is asked again.
    carte.delayAck('P', 3);
    r = CouperChauffeAcquittee();
    EXPECT_TRUE(r.Reussi);
    EXPECT_EQ(r.Echanges, 4);
    EXPECT_FALSE(carte.state().heatOn);

    // Regression guard: a failed "P" 0, 0 leaves the command itself in the buffer, byte 2 = 0,
    // which used to read as "heat off confirmed" while the wire stayed hot. Failed calls are
    // never read; the loop gives up after five in a row, silently, with their status.
    ASSERT_TRUE(EnvoyerJusquAcquittement(ConsigneChauffe, 1, 90, [] { return true; }).Reussi);
    carte.clearLog();
    carte.failNext('P', 100, -202);
    r = CouperChauffeAcquittee();
    EXPECT_FALSE(r.Reussi);
    EXPECT_EQ(r.Statut, -202);
    EXPECT_EQ(r.Echanges, 5);
    EXPECT_EQ(Lettres(), "PPPPP");
    EXPECT_TRUE(carte.state().heatOn);
    EXPECT_TRUE(dialogues.messages().isEmpty()) << "the caller shows one box";

    // A board that keeps answering without ever acknowledging is given up after 2 s of board
    // time, with the coherence status.
    carte.reset();
    carte.delayAck('S', 1000000);
    ASSERT_EQ(EnvoiBytes(PilotageProgramme, ProgrammeEffacer, 0), 1);
    ASSERT_EQ(EnvoiBytes(PilotageProgramme, ProgrammeCharger, 0), 1);
    PreparerEnvoiSalve(CalculSalveDataPas(4, 4, 4, 32000, 0, 32000, 0));
    ASSERT_EQ(EnvoyerTampon(), 1);
    ASSERT_EQ(EnvoiBytes(PilotageProgramme, ProgrammeDemarrer, 0), 1);
    const qint64 debut = horloge.microseconds();
    r = ArreterMouvementAcquitte();
    EXPECT_FALSE(r.Reussi);
    EXPECT_EQ(r.Statut, StatutSansAcquittement);
    EXPECT_NEAR(double(horloge.microseconds() - debut), 2e6, 2e3);
}

TEST_F(BouclesTest, AcknowledgementLoopBoundedWhateverTheClock)
{
    // A clock that never moves cannot keep a loop alive: the attempts are capped too.
    platform::ManualClock arretee;
    platform::ScopedTime fige{arretee, pompe};
    int appels = 0;
    const ResultatBoucle r = RepeterJusquAcquittement(
        [&] {
            ++appels;
            return 1;
        },
        [] { return false; });
    EXPECT_FALSE(r.Reussi);
    EXPECT_EQ(appels, BornesBoucle{}.TentativesMax);
}

TEST_F(BouclesTest, MakingSafeStopsHeatsOffAndClears)
{
    ASSERT_EQ(EnvoiBytes(ConsigneChauffe, 1, 90), 1);
    ASSERT_EQ(EnvoiBytes(PilotageProgramme, ProgrammeEffacer, 0), 1);
    ASSERT_EQ(EnvoiBytes(PilotageProgramme, ProgrammeCharger, 0), 1);
    PreparerEnvoiSalve(CalculSalveDataPas(4, 4, 4, 32000, 0, 32000, 0));
    ASSERT_EQ(EnvoyerTampon(), 1);
    ASSERT_EQ(EnvoiBytes(PilotageProgramme, ProgrammeDemarrer, 0), 1);
    carte.advance(10000);
    carte.clearLog();

    EXPECT_TRUE(MettreMachineEnSecurite().Reussi);
    EXPECT_EQ(Lettres(), "SPB");
    const vexlor_sim::BoardState etat = carte.state();
    EXPECT_FALSE(etat.heatOn);
    EXPECT_EQ(etat.program, vexlor_sim::ProgramState::Idle);

    // Every step of a pass is tried even when the first fails; passes are repeated until one
    // goes through whole.
    ASSERT_EQ(EnvoiBytes(ConsigneChauffe, 1, 90), 1);
    carte.clearLog();
    carte.failNext('S', 10, -203);
    const ResultatBoucle r = MettreMachineEnSecurite();
    EXPECT_TRUE(r.Reussi);
    EXPECT_EQ(Lettres(), "SSSSSPBSSSSSPBSPB");
    EXPECT_FALSE(carte.state().heatOn);
}

TEST_F(BouclesTest, PollingGuard)
{
    // A board that keeps answering is never timed out.
    GardeScrutation garde;
    for (int i = 0; i < 100000; ++i) {
        horloge.pause(1000);
        ASSERT_TRUE(garde.Continuer(1)) << i;
    }
    // Four failed rounds in a row are forgiven, the fifth ends the loop.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(garde.Continuer(-203));
    }
    EXPECT_TRUE(garde.Continuer(1));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(garde.Continuer(-200));
    }
    EXPECT_FALSE(garde.Continuer(-200));
    EXPECT_EQ(garde.StatutEchec(), -200);

    // Slow failures: 2 s without a valid reply end the loop before five failures.
    GardeScrutation lente;
    EXPECT_TRUE(lente.Continuer(1));
    horloge.pause(1500000);
    EXPECT_TRUE(lente.Continuer(-202));
    horloge.pause(600000);
    EXPECT_FALSE(lente.Continuer(-202));
}

TEST_F(BouclesTest, BusyGuard)
{
    EXPECT_FALSE(GardeActionMachine::ActionEnCours());
    bool accordeeDansPompe = true;
    {
        GardeActionMachine action;
        ASSERT_TRUE(action.Accordee());
        EXPECT_TRUE(GardeActionMachine::ActionEnCours());
        {
            GardeActionMachine etape; // the action's own step
            EXPECT_TRUE(etape.Accordee());
        }
        pompe.at(pompe.polls() + 1, [&] {
            EXPECT_TRUE(DansPompeEvenements());
            GardeActionMachine seconde; // started by a handler inside the loop
            accordeeDansPompe = seconde.Accordee();
        });
        PomperEvenements();
        EXPECT_FALSE(DansPompeEvenements());
    }
    EXPECT_FALSE(accordeeDansPompe);
    EXPECT_FALSE(GardeActionMachine::ActionEnCours());
    // Without a running action a handler may start one.
    pompe.at(pompe.polls() + 1, [&] { accordeeDansPompe = GardeActionMachine().Accordee(); });
    PomperEvenements();
    EXPECT_TRUE(accordeeDansPompe);
}

TEST_F(BouclesTest, StopFlags)
{
    EXPECT_FALSE(ArretOuAnnulationDemande());
    AnnulationOrigineDemandee = true;
    EXPECT_TRUE(ArretOuAnnulationDemande());
    AnnulationOrigineDemandee = false;
    LeverDrapeauxArret();
    EXPECT_TRUE(ArretDemande);
    EXPECT_TRUE(AnnulationOrigineDemandee);
    EXPECT_FALSE(FermetureDemandee) << "only a confirmed close sets the shutdown flag";
}

TEST_F(BouclesTest, TableGuard)
{
    for (const char *nom : {"(Defaut)", "Quol v10", "Quol v12", "Zerb-m1"}) {
        TableMachine t;
        t.Nom = QLatin1String(nom);
        ASSERT_EQ(LireTableMachine(t.Nom, nullptr, t), ChargementReussi);
        EXPECT_FALSE(MotifRefusTable(t).has_value()) << nom;
    }
    struct Cas
    {
        const char *quoi;
        std::function<void(TableMachine &)> modifier;
        const char *extrait;
    };
    const Cas cas[] = {
        {"steps per turn 0", [](TableMachine &t) { t.PasParTourMoteur[AxeX1] = 0; },
         "pas par tour du moteur de l'axe X1"},
        {"negative micro-steps", [](TableMachine &t) { t.MicroPas[AxeY1] = -8; },
         "micro-pas de l'axe Y1"},
        {"mm per turn 0", [](TableMachine &t) { t.MmParTour[AxeY2] = 0; },
         "déplacement par tour de l'axe Y2"},
        {"mm per turn not a number", [](TableMachine &t) { t.MmParTour[AxeX2] = NAN; },
         "déplacement par tour de l'axe X2"},
        {"frequency 25 kHz", [](TableMachine &t) { t.Frequence = 25000; }, "(25000 Hz)"},
        {"frequency 60 kHz", [](TableMachine &t) { t.Frequence = 60000; }, "(60000 Hz)"},
        {"frequency 0", [](TableMachine &t) { t.Frequence = 0; }, "(0 Hz)"},
        {"ramp 16", [](TableMachine &t) { t.PenteAcceleration = 16; }, "(16)"},
    };
    for (const Cas &c : cas) {
        TableMachine t = TableMachineCourante;
        c.modifier(t);
        const std::optional<QString> motif = MotifRefusTable(t);
        ASSERT_TRUE(motif.has_value()) << c.quoi;
        EXPECT_TRUE(motif->contains(QString::fromUtf8(c.extrait))) << motif->toStdString();
        EXPECT_TRUE(motif->startsWith(QStringLiteral("La table machine \"(Defaut)\""))) << c.quoi;
    }
    // The fifth axis is never driven: its zeros do not count. Ramp 15 is the last that fits.
    TableMachine t = TableMachineCourante;
    t.PenteAcceleration = 15;
    t.Frequence = 10000;
    EXPECT_FALSE(MotifRefusTable(t).has_value());

    // Several faults, one line each, shown once.
    t.MicroPas[AxeX1] = 0;
    t.Frequence = 5000;
    EXPECT_FALSE(VerifierTablePilotable(t));
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_EQ(dialogues.messages().first().text.count(QStringLiteral("\r\n- ")), 2);
    EXPECT_EQ(dialogues.messages().first().icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(VerifierTablePilotable(TableMachineCourante));
    EXPECT_EQ(dialogues.messages().size(), 1);
}

} // namespace
