#include "core/model/image_table.h"
#include "core/model/salves.h"
#include "core/model/type_machine.h"
#include "platform/core/dialogs.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace {

using Octets = std::array<uint8_t, TailleSalve>;

// Loads a built-in table as the table in force, with its board image and the ramp periods.
void ChargerTable(const char *nom)
{
    TableMachineCourante = TableMachine{};
    TableMachineCourante.Nom = QLatin1String(nom);
    ASSERT_EQ(LireTableMachine(TableMachineCourante.Nom, nullptr, TableMachineCourante),
              ChargementReussi);
    ASSERT_TRUE(PreparerTableInterpolateur());
    CalculTableDiviseursVitesse();
}

uint32_t Lire32(const Octets &o, std::size_t i)
{
    return uint32_t(o[i]) | uint32_t(o[i + 1]) << 8 | uint32_t(o[i + 2]) << 16 |
           uint32_t(o[i + 3]) << 24;
}

PointSequence Point(float x, float y, float vitesse, bool rapide = false)
{
    PointSequence p;
    p.X = x;
    p.Y = y;
    p.Vitesse = vitesse;
    p.Rapide = rapide;
    return p;
}

class SalvesTest : public ::testing::Test
{
protected:
    void SetUp() override { ChargerTable("(Defaut)"); }
    void TearDown() override
    {
        TableMachineCourante = TableMachine{};
        SalvesDecoupe.clear();
        TrajetPasDecoupe = TrajetPas{};
    }

    QStringList Textes() const
    {
        QStringList textes;
        for (const platform::MessageRequest &m : dialogues.messages()) {
            textes << m.text;
        }
        return textes;
    }

    platform::ScriptedDialogService dialogues;
    platform::ScopedDialogs installes{dialogues};
};

TEST_F(SalvesTest, RampPeriodsMatchTheBoardTable)
{
    struct Ligne
    {
        int c;
        std::array<float, 5> periodes; // a = 1..5
    };
    const Ligne lignes[] = {
        {0, {65535, 65535, 65535, 65535, 65535}}, {1, {46008, 35372, 28730, 24188, 20886}},
        {2, {35447, 24223, 18398, 14831, 12423}}, {64, {2327, 1179, 790, 594, 476}},
        {128, {1185, 595, 397, 298, 239}},        {254, {602, 301, 201, 151, 120}},
        {255, {600, 300, 200, 150, 120}},
    };
    for (const Ligne &l : lignes) {
        for (int a = 1; a <= 5; ++a) {
            EXPECT_EQ(TableAcceleration(a, l.c), l.periodes[std::size_t(a - 1)])
                << "a " << a << ", c " << l.c;
        }
    }
    // Every column falls (never rises) from code 0 to code 255.
    for (int a = 1; a <= 5; ++a) {
        for (int c = 1; c < 256; ++c) {
            EXPECT_LE(TableAcceleration(a, c), TableAcceleration(a, c - 1)) << a << ", " << c;
        }
    }
}

TEST_F(SalvesTest, MovesWithoutRamp)
{
    // 10 mm along X on both towers at 4 mm/s: 320 steps per mm, 2.5 s at 50 kHz.
    SalveDataPas s = CalculSalveDataPas(4, 4, 4, 3200, 0, 3200, 0);
    const Octets attendus = {15, 0x48, 0xE8, 0x01, 0, 0, 0x19, 0, 0, 0, 0, 0, 0, 0, 0x19, 0,
                             0,  0,    0,    0,    0, 0, 0,    0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(s.Octets, attendus); // NBRt 125000, counts doubled: 6400
    EXPECT_EQ(s.Statut, SalveReussie);
    EXPECT_FLOAT_EQ(s.Duree, 2.5f);
    EXPECT_EQ(NBRtSalve(s), 125000);

    // Only X1 moves, by -100 steps: its direction bit is clear; twice the count is 200.
    s = CalculSalveDataPas(4, 4, 4, -100, 0, 0, 0);
    EXPECT_EQ(s.Octets[0], 2 + 4 + 8);
    EXPECT_EQ(Lire32(s.Octets, 5), 200u);
    EXPECT_EQ(NBRtSalve(s), 3907) << "0.3125 mm at 4 mm/s = 3906.25 ticks, rounded up";

    // The longer tower sets the time: side 1 moves 10 mm, side 2 20 mm.
    s = CalculSalveDataPas(4, 4, 4, 3200, 0, 0, -6400);
    EXPECT_EQ(NBRtSalve(s), 250000);
    EXPECT_EQ(s.Octets[0], 1 + 2 + 4);

    // A start slower than the cruise is no ramp in itself only when the ratio stays at 1.
    s = CalculSalveDataPas(8, 4, 8, 3200, 0, 3200, 0);
    EXPECT_EQ(s.Octets[0] & FlagSalveRampe, 0);
    EXPECT_EQ(Lire32(s.Octets, 27), 0u);
    EXPECT_EQ(s.Octets[25], 0);
    EXPECT_EQ(s.Octets[26], 0);
    EXPECT_TRUE(dialogues.messages().isEmpty());
}

TEST_F(SalvesTest, MovesWithRamp)
{
    struct Cas
    {
        const char *quoi;
        float debut, croisiere, fin;
        std::array<int32_t, 4> pas;
        int32_t nbrt;
        int codeDebut, codeFin;
        uint32_t debutDeceleration;
        float duree;
    };
    const Cas cas[] = {
        // Long move: full speed reached, the ramp climbs from 153 to 255 and back.
        {"100 mm from 6 to 10 mm/s",
         6,
         10,
         6,
         {32000, 0, 32000, 0},
         500000,
         153,
         153,
         488879,
         10.112209f},
        // Short move: the ramp stops at code 181, below full speed; the deceleration starts
        // inside the move.
        {"1 mm from 6 to 10 mm/s", 6, 10, 6, {320, 0, 320, 0}, 5000, 153, 153, 2406, 0.152917f},
        {"rapid along Y", 6, 8, 6, {0, 1600, 0, 1600}, 31250, 191, 191, 23621, 0.669329f},
        // Decelerating only: the start code is 254 (at 50 kHz 254 and 255 hold the same
        // period, the lower code wins).
        {"decelerate from 4 to 1 mm/s",
         4,
         4,
         1,
         {32000, 0, 32000, 0},
         1250000,
         254,
         63,
         1233686,
         25.197992f},
        // Regression guard: a move too short for its deceleration alone used to get a negative
        // deceleration tick (12500 - 12585), which the board reads as a huge unsigned tick and
        // so never decelerates, and a negative climb in its duration. It now decelerates from
        // its first tick and counts no climb.
        {"1 mm decelerating from 4 to 1 mm/s",
         4,
         4,
         1,
         {320, 0, 320, 0},
         12500,
         254,
         63,
         0,
         0.442368f},
    };
    for (const Cas &c : cas) {
        const SalveDataPas s =
            CalculSalveDataPas(c.debut, c.croisiere, c.fin, c.pas[0], c.pas[1], c.pas[2], c.pas[3]);
        EXPECT_EQ(s.Statut, SalveReussie) << c.quoi;
        EXPECT_EQ(s.Octets[0], 15 | FlagSalveRampe) << c.quoi;
        EXPECT_EQ(NBRtSalve(s), c.nbrt) << c.quoi;
        EXPECT_EQ(s.Octets[25], c.codeDebut) << c.quoi;
        EXPECT_EQ(s.Octets[26], c.codeFin) << c.quoi;
        EXPECT_EQ(Lire32(s.Octets, 27), c.debutDeceleration) << c.quoi;
        EXPECT_LE(Lire32(s.Octets, 27), uint32_t(c.nbrt)) << c.quoi;
        EXPECT_NEAR(s.Duree, c.duree, 1e-5) << c.quoi;
        EXPECT_EQ(Lire32(s.Octets, 21), 0u) << c.quoi;
    }
}

TEST_F(SalvesTest, StatusesAndTheirOrder)
{
    struct Cas
    {
        const char *quoi;
        std::function<void()> table;
        float debut, croisiere, fin;
        std::array<int32_t, 4> pas;
        int16_t statut;
        const char *boite; // nullptr: no box
    };
    const auto frequence = [](int32_t f) { return [f] { TableInterpolateur.Frequence = f; }; };
    const Cas cas[] = {
        {"frequency first",
         [] {
             TableInterpolateur.Frequence = 25000;
             TableInterpolateur.PenteAcceleration = 16;
         },
         4,
         4,
         4,
         {100, 0, 0, 0},
         SalveFrequenceInvalide,
         "plantage100 CalculSalveDataPas"},
        {"frequency above 50 kHz",
         frequence(60000),
         4,
         4,
         4,
         {0, 0, 0, 0},
         SalveFrequenceInvalide,
         "plantage100 CalculSalveDataPas"},
        {"ramp index before zero counts",
         [] { TableInterpolateur.PenteAcceleration = 16; },
         0,
         0,
         0,
         {0, 0, 0, 0},
         SalvePenteInvalide,
         "plantage101 CalculSalveDataPas"},
        {"zero counts ignore the speeds", [] {}, 0, 0, 0, {0, 0, 0, 0}, SalveReussie, nullptr},
        {"zero speed", [] {}, 4, 0, 4, {100, 0, 0, 0}, SalveVitesseNulle, "plantage102"},
        {"speed at the threshold",
         [] {},
         0.00001f,
         4,
         4,
         {100, 0, 0, 0},
         SalveVitesseNulle,
         "plantage102"},
        // 10 mm/s from 0.01 mm/s: the nearest period is code 0, too long for the board.
        {"start code 0", [] {}, 0.01f, 10, 10, {3200, 0, 0, 0}, SalveEchecCalcul, nullptr},
        // At 10 kHz codes 1 and 2 (46008, 35447) are too long as well: 6 mm/s from 0.09 mm/s
        // asks for a period of 40000.
        {"start code 2 at 10 kHz",
         frequence(10000),
         0.09f,
         6,
         6,
         {3200, 0, 0, 0},
         SalveEchecCalcul,
         nullptr},
        {"twice the count overflows",
         [] {},
         4,
         4,
         4,
         {0x40000000, 0, 0, 0},
         SalveEchecCalcul,
         nullptr},
    };
    for (const Cas &c : cas) {
        SetUp();
        dialogues.clear();
        c.table();
        const SalveDataPas s =
            CalculSalveDataPas(c.debut, c.croisiere, c.fin, c.pas[0], c.pas[1], c.pas[2], c.pas[3]);
        EXPECT_EQ(s.Statut, c.statut) << c.quoi;
        EXPECT_EQ(Textes(), c.boite ? QStringList{QLatin1String(c.boite)} : QStringList{})
            << c.quoi;
        if (c.boite) {
            EXPECT_EQ(s.Octets, Octets{}) << c.quoi << ": a refused salvo keeps zero bytes";
            EXPECT_EQ(dialogues.messages().first().title, QStringLiteral("Tarvelo"));
        }
        if (c.statut == SalveReussie) {
            EXPECT_EQ(NBRtSalve(s), 1) << c.quoi;
            EXPECT_EQ(s.Octets[0], 0) << c.quoi;
            EXPECT_EQ(s.Duree, 0) << c.quoi;
        }
    }
}

TEST_F(SalvesTest, CutPreparationOfSmallPaths)
{
    // One point: the heat-up salvo and the end salvo, no motion.
    Sequence trajet;
    trajet.Points = {Point(0, 0, 4)};
    EXPECT_EQ(PreparerDecoupe(trajet, 2, 65), 0.0f);
    ASSERT_EQ(SalvesDecoupe.size(), 2u);
    EXPECT_EQ(SalvesDecoupe[0].Octets[0], FlagSalveChauffe);
    EXPECT_EQ(SalvesDecoupe[1].Octets, (Octets{FlagSalveFin}));
    EXPECT_EQ(SalvesDecoupe[1].Statut, SalveReussie) << "the end salvo is a valid salvo";

    // Origin, 10 mm along X, then a rapid 5 mm up.
    trajet.Points = {Point(0, 0, 4), Point(10, 0, 4, true), Point(10, 5, 4)};
    const float duree = PreparerDecoupe(trajet, 2, 65);
    ASSERT_EQ(SalvesDecoupe.size(), 4u);
    ASSERT_EQ(TrajetPasDecoupe.NbPoints, 3);
    for (const std::vector<PointPas> *cote : {&TrajetPasDecoupe.Cote1, &TrajetPasDecoupe.Cote2}) {
        ASSERT_EQ(cote->size(), 4u);
        EXPECT_EQ((*cote)[0], (PointPas{0, 0, 0, false})) << "the wire starts at the origin";
        EXPECT_EQ((*cote)[1], (PointPas{0, 0, 4, false}));
        EXPECT_EQ((*cote)[2], (PointPas{3200, 0, 4, true}));
        EXPECT_EQ((*cote)[3], (PointPas{3200, 1600, 4, false}));
    }
    // Heat-up: 2 s at 50 kHz, heat byte 65 % x 80 % x 2.55 = 132.6 -> 133.
    const SalveDataPas &chauffe = SalvesDecoupe[0];
    EXPECT_EQ(chauffe.Octets[0], FlagSalveChauffe);
    EXPECT_EQ(NBRtSalve(chauffe), 100000);
    EXPECT_EQ(chauffe.Octets[25], 133);
    EXPECT_EQ(chauffe.Duree, 0);
    // Salvo 1 moves from element 1 to 2 at 4 mm/s, starting and ending at that speed.
    EXPECT_EQ(SalvesDecoupe[1].Octets, CalculSalveDataPas(4, 4, 4, 3200, 0, 3200, 0).Octets);
    // Salvo 2 leaves a rapid element: cruise 8, start and end at VmaxSansAccXY 6.
    EXPECT_EQ(SalvesDecoupe[2].Octets, CalculSalveDataPas(6, 8, 6, 0, 1600, 0, 1600).Octets);
    EXPECT_EQ(SalvesDecoupe[3].Octets, (Octets{FlagSalveFin}));
    EXPECT_NEAR(duree, 2.5f + 0.669329f, 1e-5) << "heat-up and end salvos are not counted";
}

TEST_F(SalvesTest, OriginAtTheTopStartsAtTheTopOfTheTravel)
{
    ChargerTable("Quol v10"); // 1600 steps per mm, travel 256 mm, origin at the top
    Sequence trajet;
    trajet.Points = {Point(0, 10, 4), Point(1, 10, 4)};
    ASSERT_GE(PreparerDecoupe(trajet, 25, 50), 0.0f);
    for (const std::vector<PointPas> *cote : {&TrajetPasDecoupe.Cote1, &TrajetPasDecoupe.Cote2}) {
        EXPECT_EQ((*cote)[0].PasX, 0);
        EXPECT_EQ((*cote)[0].PasY, 409600) << "256 mm x 1600 steps per mm";
        EXPECT_EQ((*cote)[1].PasY, 16000) << "the path keeps its own Y";
        EXPECT_EQ((*cote)[2].PasX, 1600);
    }
}

TEST_F(SalvesTest, FailedPreparationGivesMinusOneWithOneBoxAtMost)
{
    // Regression guard: a path of many points whose salvos all fail used to show one box per
    // salvo and keep the failed salvos (zero bytes) in the list, which could then be streamed.
    Sequence trajet;
    for (int i = 0; i < 1000; ++i) {
        trajet.Points.push_back(Point(float(i), 0, 0)); // speed 0 on every point
    }
    EXPECT_EQ(PreparerDecoupe(trajet, 2, 65), -1.0f);
    EXPECT_EQ(Textes(), QStringList{QStringLiteral("plantage102")});
    EXPECT_TRUE(SalvesDecoupe.empty());

    dialogues.clear();
    TableInterpolateur.Frequence = 25000;
    EXPECT_EQ(PreparerDecoupe(trajet, 2, 65), -1.0f);
    EXPECT_EQ(Textes(), QStringList{QStringLiteral("plantage100 CalculSalveDataPas")});

    // Failures without a box of their own: the caller's message is the only one.
    ChargerTable("(Defaut)");
    dialogues.clear();
    trajet.Points = {Point(0, 0, 4), Point(10, 0, 4)};
    const std::function<float()> echecs[] = {
        [&] { return PreparerDecoupe(Sequence{}, 2, 65); }, // empty path
        [&] { return PreparerDecoupe(trajet, 2, 256); },    // heat above 255
        [&] { return PreparerDecoupe(trajet, 2, -1); },     // negative heat
        [&] { return PreparerDecoupe(trajet, -1, 65); },    // negative delay
        [&] { return PreparerDecoupe(trajet, 2, 255); },    // heat byte 520 does not fit
        [&] {
            Sequence loin = trajet;
            loin.Points[1].X = 1e7f; // 3.2e9 steps
            return PreparerDecoupe(loin, 2, 65);
        },
    };
    for (std::size_t i = 0; i < std::size(echecs); ++i) {
        SalvesDecoupe.assign(3, SalveDataPas{});
        EXPECT_EQ(echecs[i](), -1.0f) << "case " << i;
        EXPECT_TRUE(SalvesDecoupe.empty()) << "case " << i;
    }
    EXPECT_TRUE(dialogues.messages().isEmpty());

    // Positive twin: the same path with sound values prepares.
    EXPECT_FLOAT_EQ(PreparerDecoupe(trajet, 2, 100), 2.5f);
    EXPECT_EQ(SalvesDecoupe[0].Octets[25], 204) << "100 % of an 80 % ceiling";
}

TEST_F(SalvesTest, HeatUpDelay)
{
    ChargerTable("Quol v10");
    const std::pair<float, int16_t> paliers[] = {
        {45, 20},    {45.1f, 25}, {60, 25},    {60.5f, 28}, {70, 28},
        {70.1f, 30}, {80, 30},    {80.1f, 35}, {0, 35},     {-5, 35},
    };
    for (const auto &[chauffe, delai] : paliers) {
        EXPECT_EQ(CalculTempoChauffe(chauffe), delai) << chauffe;
    }
    ChargerTable("Quol v12");
    EXPECT_EQ(CalculTempoChauffe(45), 2);
    ChargerTable("(Defaut)");
    TableMachineCourante.TempoChauffe = 7;
    EXPECT_EQ(CalculTempoChauffe(90), 7);
}

} // namespace
