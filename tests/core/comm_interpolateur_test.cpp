/*
 * Drives the interpolator protocol against a simulated board, checking returned statuses, buffer
 * contents, the board's log and memories, and the boxes caught by dialogues. A command goes out
 * through TamponInterpolateur and the reply comes back in the same buffer, while StatutEnvoi tells
 * whether there is a reply to read. The table tests follow a machine table out through four "T"
 * exchanges and back through LireMemoireVexlor, with failures and stop signals placed between
 * them. The buffer, StatutEnvoi and TableMachineCourante are shared state, so order matters inside
 * a test: a later call overwrites what an earlier one left.
 */
#include "carte_virtuelle.h"
#include "platform/core/stop_signals.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <csignal>
#include <functional>
#include <vector>

namespace {

using ProtocoleTest = EchangesCarteTest;

TEST_F(ProtocoleTest, StatusTexts)
{
    // The last two rows are statuses without a text of their own: 0 and -1 must both give the
    // general "non répertoriée" text instead of an empty string.
    const std::pair<int32_t, const char *> textes[] = {
        {-101, "Erreur -101 : can't lock the table."},
        {-102, "Erreur -102 : table is too small."},
        {-200, "Erreur -200 : l'interpolateur n'a pas été trouvé."},
        {-201, "Erreur -201 : impossible d'ouvrir le canal."},
        {-202, "Erreur -202 : une erreur s'est produite durant l'envoi des données à "
               "l'interpolateur."},
        {-203, "Erreur -203 : une erreur s'est produite lors de la réception de la réponse de "
               "l'interpolateur."},
        {-204, "Erreur -204 : problème de cohérence entre les informations envoyées à "
               "l'interpolateur et la réponse reçue."},
        {-500, "Le fichier VexlorCom.dll n'a pas été trouvé,\r\nveuillez l'installer sur votre "
               "ordinateur, à la bonne place."},
        {-300, "Échange non envoyé : le programme se termine."},
        {-301, "Échange non envoyé : le temps laissé à la fin du programme est écoulé."},
        {0, "Erreur non répertoriée."},
        {-1, "Erreur non répertoriée."},
    };
    for (const auto &[statut, texte] : textes) {
        EXPECT_EQ(TexteErreurInterpolateur(statut), QString::fromUtf8(texte)) << statut;
    }
}

TEST_F(ProtocoleTest, EnvoiBytesReturnsTheStatusAndShowsOneBoxOnFailure)
{
    // Success is status 1, not 0. The reply then holds the acknowledgement (1 for heat on) and the
    // heat setting in force, here the 120 just sent.
    EXPECT_EQ(EnvoiBytes(ConsigneChauffe, 1, 120), 1);
    EXPECT_EQ(StatutEnvoi, 1);
    EXPECT_EQ(OctetReponse(OctetAcquittement), 1) << "heat on";
    EXPECT_EQ(OctetReponse(OctetChauffeEnVigueur), 120);
    EXPECT_TRUE(dialogues.messages().isEmpty());

    // Regression guard: a failed "P" 0, 0 leaves the command in the buffer, whose byte 2 of 0
    // used to read as "heating off confirmed". A failed call now carries no reply at all.
    carte.failNext('P', 1, -202);
    EXPECT_EQ(EnvoiBytes(ConsigneChauffe, 0, 0), -202);
    EXPECT_EQ(StatutEnvoi, -202);
    EXPECT_FALSE(OctetReponse(OctetAcquittement).has_value());
    EXPECT_FALSE(LireRapportEtat().has_value());
    EXPECT_TRUE(carte.state().heatOn) << "the heat is still on";
    // Stops the test when the list is empty, because first() below needs at least one message.
    ASSERT_EQ(dialogues.messages().size(), 1);
    const platform::MessageRequest &boite = dialogues.messages().first();
    // The box text is built from both the status and the name of the calling procedure, so a
    // routine that reports under another name fails here.
    EXPECT_EQ(boite.text, BoiteEchec(-202, "EnvoiBytes"));
    EXPECT_EQ(boite.title, MessagesLangue.Titre(6));
    EXPECT_EQ(boite.icon, platform::MessageIcon::Information);
    EXPECT_EQ(boite.buttons, platform::MessageButtons::Ok);

    // The status report of a successful "I".
    EXPECT_EQ(EnvoiBytes(DemandeInformation, 0, 0), 1);
    const std::optional<RapportEtat> rapport = LireRapportEtat();
    ASSERT_TRUE(rapport.has_value());
    EXPECT_TRUE(rapport->ChauffeActive);
    EXPECT_EQ(rapport->Fin, MouvementTermine);
    EXPECT_EQ(rapport->NumeroSalve, 0u);
}

TEST_F(ProtocoleTest, StatusReportReadsEveryByteOfTheSalvoNumberAndTicksLeft)
{
    // Each byte of the two counts different and non-zero, so a dropped or swapped byte shows.
    ViderTamponEnvoi();
    // LireRapportEtat gives nothing after a failed call, so a buffer filled by hand is read only
    // once the status says success.
    StatutEnvoi = StatutEnvoiReussi;
    // The salvo number is three bytes, lowest first: 0x34, 0x12, 0xAB give 0xAB1234. If byte 7
    // were read as a fourth, the result would be 0xFFAB1234.
    TamponInterpolateur[4] = 0x34;
    TamponInterpolateur[5] = 0x12;
    TamponInterpolateur[6] = 0xAB;
    TamponInterpolateur[7] = 0xFF; // the byte after the number is not part of it
    // The ticks left are four bytes, lowest first: 0x78, 0x56, 0x34, 0xF2 give 0xF2345678. The top
    // bit is set on purpose, so a signed step in the assembly of the value would show.
    TamponInterpolateur[13] = 0x78;
    TamponInterpolateur[14] = 0x56;
    TamponInterpolateur[15] = 0x34;
    TamponInterpolateur[16] = 0xF2;
    const std::optional<RapportEtat> rapport = LireRapportEtat();
    ASSERT_TRUE(rapport.has_value());
    EXPECT_EQ(rapport->NumeroSalve, 0xAB1234u);
    EXPECT_EQ(rapport->TicksRestants, 0xF2345678u);
    EXPECT_TRUE(rapport->ChauffeActive);
}

TEST_F(ProtocoleTest, DefaultTableWrittenToAMemoryAndReadBack)
{
    ASSERT_TRUE(EcrireTableDansVexlorEtChargerEnRam(2));
    EXPECT_EQ(Lettres(), "TTTT");
    // The order is part of the contract: header (4), speeds (6), origins (8), and activation (1)
    // last, so a memory becomes the active one only after its three parts have been written.
    const std::array<uint8_t, 4> sousCodes = {4, 6, 8, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(carte.log()[i].arg1, sousCodes[i]);
        EXPECT_EQ(carte.log()[i].arg2, 2);
    }
    // The board image of "(Defaut)" as memory 0 of a new board holds it.
    const vexlor_sim::BoardMemory attendue = vexlor_sim::defaultTableImage();
    EXPECT_EQ(carte.memory(2).header, attendue.header);
    EXPECT_EQ(carte.memory(2).speeds, attendue.speeds);
    EXPECT_EQ(carte.memory(2).origins, attendue.origins);
    EXPECT_EQ(carte.state().activeMemory, 2) << "a successful write leaves the memory active";
    EXPECT_TRUE(dialogues.messages().isEmpty());

    TableMachine relue;
    // A value unlike the default shows whether the read leaves alone the fields that a board
    // memory does not hold.
    relue.CourseX = 1234; // not held by a memory: kept
    ASSERT_TRUE(LireMemoireVexlor(relue, 2));
    EXPECT_EQ(relue.Nom, QStringLiteral("(Defaut)"));
    EXPECT_EQ(relue.Frequence, 50000);
    EXPECT_EQ(relue.CourseX, 1234);
    EXPECT_TRUE(ComparerTableIniEtMemoireInterpolateur(TableMachineCourante, relue));
    EXPECT_EQ(TamponInterpolateur, Tampon{}) << "the buffer is cleared after a full read";
    // A read does not end with its last data: a closing "T" exchange with FinLectureTable follows,
    // and its failure makes the whole read fail, as the failure test below shows.
    EXPECT_EQ(carte.log().back().letter, 'T');
    EXPECT_EQ(carte.log().back().arg1, FinLectureTable);

    // A table with origin distances: 1 mm at 1600 steps per mm on every axis.
    TableMachineCourante.Nom = QStringLiteral("Quol v10");
    ASSERT_EQ(ChargerTypeMachine(TableMachineCourante.Nom, QStringLiteral("test")),
              ChargementReussi);
    ASSERT_TRUE(EcrireTableDansVexlorEtChargerEnRam(1));
    // Each axis takes two bytes, low byte first: 1 mm x 1600 steps = 1600 = 6 x 256 + 64, hence
    // 64, 6 four times. The last two bytes stay 0.
    const std::array<uint8_t, 10> origines = {64, 6, 64, 6, 64, 6, 64, 6, 0, 0};
    EXPECT_TRUE(std::equal(origines.begin(), origines.end(), carte.memory(1).origins.begin()));
    EXPECT_TRUE(LireMemoireVexlor(relue, 1));
    EXPECT_EQ(relue.Nom, QStringLiteral("Quol v10"));
    EXPECT_TRUE(relue.SwitchsActifs);
}

TEST_F(ProtocoleTest, MemoryReadRules)
{
    // One round trip per case: modifier changes the table before it is written, verifier checks
    // what comes back. The expected value can differ from the written one, since a memory holds
    // less than the table: a name keeps 8 characters, so "Atelier-10" returns as "Atelier-".
    struct Cas
    {
        const char *quoi;
        std::function<void(TableMachine &)> modifier;
        std::function<void(const TableMachine &)> verifier;
    };
    const Cas cas[] = {
        {"two-character name", [](TableMachine &t) { t.Nom = QStringLiteral("AB"); },
         [](const TableMachine &m) { EXPECT_EQ(m.Nom, QStringLiteral("AB")); }},
        {"name of 10 characters", [](TableMachine &t) { t.Nom = QStringLiteral("Atelier-10"); },
         [](const TableMachine &m) { EXPECT_EQ(m.Nom, QStringLiteral("Atelier-")); }},
        {"accented name", [](TableMachine &t) { t.Nom = QString::fromUtf8("Façade"); },
         [](const TableMachine &m) { EXPECT_EQ(m.Nom, QString::fromUtf8("Façade")); }},
        {"name with signs of bytes 0x80..0x9F",
         [](TableMachine &t) { t.Nom = QString::fromUtf8("Œuvre €"); },
         [](const TableMachine &m) { EXPECT_EQ(m.Nom, QString::fromUtf8("Œuvre €")); }},
        {"frequency code", [](TableMachine &t) { t.Frequence = 20000; },
         [](const TableMachine &m) { EXPECT_EQ(m.Frequence, 20000); }},
        {"flags",
         [](TableMachine &t) {
             t.SwitchsActifs = true;
             t.OrientationX = 1;
             t.InversionSignalMoteurOnOff = false;
         },
         [](const TableMachine &m) {
             EXPECT_TRUE(m.SwitchsActifs);
             EXPECT_EQ(m.OrientationX, 1) << "the orientation bit reads back as 1";
             EXPECT_FALSE(m.InversionSignalMoteurOnOff);
         }},
        {"motors-off cleared",
         [](TableMachine &t) {
             // The delay of 30 is set although the automatic stop is off. The memory then gives
             // back 0, so a delay is kept only together with its flag.
             t.AutoMoteursOff = false;
             t.DelaiMoteursOff = 30;
         },
         [](const TableMachine &m) {
             EXPECT_FALSE(m.AutoMoteursOff);
             EXPECT_EQ(m.DelaiMoteursOff, 0);
         }},
        {"motors-off delay",
         [](TableMachine &t) {
             t.AutoMoteursOff = true;
             t.DelaiMoteursOff = 30;
         },
         [](const TableMachine &m) {
             EXPECT_TRUE(m.AutoMoteursOff);
             EXPECT_EQ(m.DelaiMoteursOff, 30);
         }},
    };
    for (const Cas &c : cas) {
        // Runs the fixture's set-up again, so that a case starts from its state and not from the
        // table changed by the case before.
        SetUp();
        c.modifier(TableMachineCourante);
        // The table is changed directly in memory, so it has to be prepared again before the
        // write; the write test above goes through ChargerTypeMachine instead.
        ASSERT_TRUE(PreparerTableInterpolateur());
        ASSERT_TRUE(EcrireTableDansVexlorEtChargerEnRam(1)) << c.quoi;
        TableMachine relue;
        ASSERT_TRUE(LireMemoireVexlor(relue, 1)) << c.quoi;
        SCOPED_TRACE(c.quoi);
        c.verifier(relue);
        // The comparison must accept what the memory cannot hold: "Atelier-10" against "Atelier-",
        // or a delay of 30 against 0 when the automatic stop is off. A plain field-by-field test
        // would report a difference in those cases.
        EXPECT_TRUE(ComparerTableIniEtMemoireInterpolateur(TableMachineCourante, relue))
            << "a written table compares equal to its memory";
    }
}

TEST_F(ProtocoleTest, TableWriteRefusedBeforeAnyExchange)
{
    struct Cas
    {
        const char *quoi;
        std::function<void(TableMachine &)> modifier;
        const char *extrait; // part of the refusal message
    };
    const Cas cas[] = {
        {"micro-steps 0", [](TableMachine &t) { t.MicroPas[AxeY2] = 0; }, "micro-pas de l'axe Y2"},
        {"frequency 25 kHz", [](TableMachine &t) { t.Frequence = 25000; }, "25000 Hz"},
        {"ramp 16", [](TableMachine &t) { t.PenteAcceleration = 16; }, "pente"},
        // Regression guard: 1 mm per turn gives 12800 steps per mm and 76800 steps/s at 6 mm/s,
        // which used to go out as its low 16 bits (11264 steps/s).
        {"speed above 16 bits", [](TableMachine &t) { t.MmParTour[AxeX1] = 1; }, "65535"},
        // 50 mm from the switch at 1600 steps per mm: 80000 steps.
        {"origin distance above 16 bits",
         [](TableMachine &t) {
             // Chosen so that only the origin distance is too large: 8 x 200 / 1 = 1600 steps per
             // mm, and the top speed of 8 mm/s gives 12800 steps/s, which fits in 16 bits. Without
             // the lower speeds the case could be refused for its speed and prove nothing about
             // the origin.
             t.MicroPas[AxeY1] = 8;
             t.PasParTourMoteur[AxeY1] = 200;
             t.MmParTour[AxeY1] = 1;
             t.VmaxSansAccXY = 5;
             t.VmaxAvecAccXY = 8;
             t.MmToOrigine[AxeY1] = 50;
         },
         "65535 pas"},
        {"name with a character Windows-1252 lacks",
         [](TableMachine &t) { t.Nom = QString::fromUtf8("Łódź"); },
         "le caractère \"Ł\" n'existe pas"},
    };
    for (const Cas &c : cas) {
        SetUp();
        dialogues.clear();
        carte.clearLog();
        c.modifier(TableMachineCourante);
        // Preparation accepts these tables; the refusal comes from the write itself. A caller
        // therefore cannot take a successful preparation as proof that the table can be sent.
        ASSERT_TRUE(PreparerTableInterpolateur()) << c.quoi;
        EXPECT_FALSE(EcrireTableDansVexlorEtChargerEnRam(1)) << c.quoi;
        // The checks run before the first exchange. A refusal after the header had gone out would
        // leave a memory with the new header and old contents.
        EXPECT_EQ(Lettres(), "") << c.quoi << ": nothing sent";
        ASSERT_EQ(dialogues.messages().size(), 1) << c.quoi;
        EXPECT_TRUE(dialogues.messages().first().text.contains(QString::fromUtf8(c.extrait)))
            << c.quoi << ": " << dialogues.messages().first().text.toStdString();
        EXPECT_EQ(carte.memory(1), vexlor_sim::emptyMemory()) << c.quoi;
    }
}

// A board memory is compared by its header only at the next start: a write cut after its
// header would leave a memory taken for the new table with the old speeds or origins. A stop
// signal during the write lets it run to its end (its four exchanges), then only the make-safe
// goes out; a write that would begin after the signal is not begun at all.
TEST_F(ProtocoleTest, AStopSignalNeverCutsATableWriteInHalf)
{
    // Installs the real signal handling with a callback that does nothing, so raising SIGTERM sets
    // the stop flags without ending the test process.
    platform::StopSignals signaux([](int) {});
    ASSERT_TRUE(signaux.installed());
    const std::vector<std::pair<uint8_t, uint8_t>> ecriture = {{'T', EcrireEnteteTable},
                                                               {'T', EcrireVitessesTable},
                                                               {'T', EcrireOriginesTable},
                                                               {'T', ActiverTable}};
    // Reduces the board's log to letter and sub-code, the two values that identify a step of the
    // write.
    const auto journal = [&] {
        std::vector<std::pair<uint8_t, uint8_t>> l;
        for (const vexlor_sim::LogEntry &e : carte.log())
            l.emplace_back(e.letter, e.arg1);
        return l;
    };
    // Places the signal in turn at each of the four exchanges, since a write could be cut after
    // any of them.
    for (int rang = 1; rang <= 4; ++rang) {
        SCOPED_TRACE(testing::Message() << "signal during exchange " << rang);
        // The flags raised by the pass before must be lowered first, or this write would be
        // refused before it began.
        BaisserDrapeauxArret();
        carte.reset();
        int vus = 0;
        bibliotheque.avantEnvoi = [&](uint8_t) {
            // The hook runs before each send, so the count reaches rang just as that exchange is
            // about to go out. With rang = 3, the signal arrives after header and speeds and
            // before the origins.
            if (++vus == rang) {
                ASSERT_EQ(::raise(SIGTERM), 0);
            }
        };
        EXPECT_TRUE(EcrireTableDansVexlorEtChargerEnRam(1));
        // The hook holds references to vus and rang, which do not outlive the loop, and it must
        // not raise another signal during the exchanges below.
        bibliotheque.avantEnvoi = {};
        EXPECT_EQ(journal(), ecriture);
        EXPECT_EQ(carte.state().activeMemory, 1);
        ASSERT_TRUE(platform::StopSignals::received());
        carte.clearLog();
        EXPECT_EQ(EnvoyerCommande(DemandeInformation, 0, 0), StatutFinProgrammeEnCours)
            << "after the write, the end goes on";
        // The same flag that did not interrupt the running write stops a new one at its start:
        // nothing is logged and memory 2 stays empty.
        EXPECT_FALSE(EcrireTableDansVexlorEtChargerEnRam(2)) << "not begun after the signal";
        EXPECT_EQ(StatutEnvoi, StatutFinProgrammeEnCours);
        EXPECT_TRUE(carte.log().empty());
        EXPECT_EQ(carte.memory(2), vexlor_sim::emptyMemory());
        // Lets Qt handle events still pending from this pass before the next one lowers the flags
        // and raises its own signal.
        QCoreApplication::processEvents();
    }
    BaisserDrapeauxArret();
    // The whole write is what a write without any signal leaves.
    const vexlor_sim::BoardMemory coupee = carte.memory(1);
    // The board is reset on every pass, so the saved memory comes from the last one, with the
    // signal at the fourth exchange. A second reset makes sure the reference is a fresh write and
    // not the same memory read twice.
    carte.reset();
    ASSERT_TRUE(EcrireTableDansVexlorEtChargerEnRam(1));
    EXPECT_EQ(coupee, carte.memory(1));
}

TEST_F(ProtocoleTest, FailedExchangesOfTheTableRoutines)
{
    // "T" 6 fails: "T" 8 and "T" 1 are not sent, one box.
    carte.failAfter(1);
    // One exchange succeeds and the next fails, so the log shows two letters: the header and the
    // refused speeds. The box names the table routine, not the lower-level send.
    EXPECT_FALSE(EcrireTableDansVexlorEtChargerEnRam(1));
    EXPECT_EQ(Lettres(), "TT");
    EXPECT_EQ(Textes(), QStringList{BoiteEchec(-200, "EcrireTableDansVexlorEtChargerEnRam")});

    // A failed read leaves the table as it was and names its procedure.
    carte.reset();
    dialogues.clear();
    carte.failNext('T', 1, -203);
    TableMachine memoire;
    memoire.Nom = QStringLiteral("avant");
    // The failure hits the first exchange, before any field is taken over, so the caller's table
    // keeps its name.
    EXPECT_FALSE(LireMemoireVexlor(memoire, 0));
    EXPECT_EQ(memoire.Nom, QStringLiteral("avant"));
    EXPECT_EQ(Textes(), QStringList{BoiteEchec(-203, "LireMemoireVexlor")});
    // The end of the read fails: the header was taken, one box.
    dialogues.clear();
    carte.clearLog();
    carte.failAfter(1);
    // Here the result is false although the table has already changed. A caller must go by the
    // return value and not use the table after a failure.
    EXPECT_FALSE(LireMemoireVexlor(memoire, 0));
    EXPECT_EQ(memoire.Nom, QStringLiteral("(Defaut)"));
    EXPECT_EQ(Textes(), QStringList{BoiteEchec(-200, "LireMemoireVexlor")});
}

TEST_F(ProtocoleTest, SwitchTests)
{
    EXPECT_FALSE(InterrupteurOrigineOuvert());
    EXPECT_FALSE(InterrupteurFinDeCourseOuvert());
    // Opening one loop must change only its own answer; the second loop is opened afterwards to
    // check the other direction.
    carte.forceLoop(vexlor_sim::Loop::Origin, vexlor_sim::LoopForce::Open);
    EXPECT_TRUE(InterrupteurOrigineOuvert());
    EXPECT_FALSE(InterrupteurFinDeCourseOuvert());
    carte.forceLoop(vexlor_sim::Loop::Limit, vexlor_sim::LoopForce::Open);
    EXPECT_TRUE(InterrupteurFinDeCourseOuvert());
    // A failed call answers false and shows nothing; StatutEnvoi tells it apart.
    carte.failNext('I', 1, -203);
    // The origin loop is still forced open, so a working call would answer true. The false comes
    // from the failure alone, which is why StatutEnvoi has to be looked at before false is taken
    // as "closed".
    EXPECT_FALSE(InterrupteurOrigineOuvert());
    EXPECT_EQ(StatutEnvoi, -203);
    EXPECT_TRUE(dialogues.messages().isEmpty());
}

TEST_F(ProtocoleTest, SalvoPacking)
{
    const SalveDataPas salve = CalculSalveDataPas(6, 10, 6, 320, -160, 320, -160);
    ASSERT_EQ(salve.Statut, SalveReussie);
    // Fills the buffer with a value that is not zero, so bytes that the packing forgets to write
    // or clear are visible.
    TamponInterpolateur.fill(0xAA);
    EXPECT_EQ(PreparerEnvoiSalveMouvement(salve), NBRtSalve(salve));
    EXPECT_EQ(TamponInterpolateur[0], 0);
    EXPECT_EQ(TamponInterpolateur[1], 'D');
    for (int i = 0; i < TailleSalve; ++i) {
        EXPECT_EQ(TamponInterpolateur[std::size_t(2 + i)], salve.Octets[std::size_t(i)]) << i;
    }
    // The tail after the salvo has to be zeroed, otherwise bytes of an earlier exchange would go
    // out with it.
    for (std::size_t i = 33; i < TamponInterpolateur.size(); ++i) {
        EXPECT_EQ(TamponInterpolateur[i], 0) << i;
    }
    // The board takes it.
    EXPECT_EQ(EnvoiBytes(PilotageProgramme, ProgrammeCharger, 0), 1);
    // The load command above went through the same buffer and replaced the packed salvo, so it is
    // packed again just before it is sent.
    PreparerEnvoiSalve(salve);
    EXPECT_EQ(EnvoyerTampon(), 1);
    EXPECT_EQ(TamponInterpolateur[OctetAcquittement], 1) << "salvo accepted";
}

} // namespace
