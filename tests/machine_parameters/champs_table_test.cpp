// A table shown in the window's fields and read back from them.
#include "core/model/type_machine.h"
#include "machine_parameters/model/champs_table.h"

#include <gtest/gtest.h>

namespace {

// Checks that a machine table survives the trip into the window's texts, sliders and lists and
// back. ChampsDepuisTable turns a table into fields and brings values the controls cannot hold
// into range. LireChamps goes the other way; it may rewrite the fields it is given and lists what
// it corrected. Tests that need a valid starting point take it from Defaut, change one side,
// convert and look at the other. The last tests call the helpers for zero columns, duplicate
// outputs and frequency bands directly.
TableMachine Defaut()
{
    TableMachine t;
    // EXPECT and not ASSERT: gtest's fatal assertions contain a bare return, which does not
    // compile in a function that returns a value. A failed load is reported and the calling test
    // goes on.
    EXPECT_EQ(LireTableMachine(QStringLiteral("(Defaut)"), {}, t), ChargementReussi);
    t.Nom = QStringLiteral("(Defaut)");
    return t;
}

// Reads the fields into a table already named "(Defaut)". The corrections are dropped, so a test
// that must see them calls LireChamps itself.
int16_t Relire(ChampsTable &c, TableMachine &t)
{
    std::vector<CorrectionChamps> corrections;
    t.Nom = QStringLiteral("(Defaut)");
    return LireChamps(c, t, corrections);
}

TEST(ChampsTable, EveryBuiltInTableReadsBackAsItWasShown)
{
    for (const char *nom : NomsTypesMachineIntegres) {
        SCOPED_TRACE(nom);
        TableMachine t;
        ASSERT_EQ(LireTableMachine(QString::fromUtf8(nom), {}, t), ChargementReussi);
        t.Nom = QString::fromUtf8(nom);
        ChampsTable c = ChampsDepuisTable(t);
        TableMachine relue;
        // The name is set by hand before the reading; the comparison at the end then shows that
        // the fields carry the rest of the table.
        relue.Nom = t.Nom;
        std::vector<CorrectionChamps> corrections;
        ASSERT_EQ(LireChamps(c, relue, corrections), LectureChampsReussie);
        EXPECT_TRUE(corrections.empty());
        EXPECT_EQ(relue, t);
    }
}

TEST(ChampsTable, OutputCodesFromTheLists)
{
    TableMachine t = Defaut();
    ChampsTable c = ChampsDepuisTable(t);
    // List positions count from 0 and outputs from 1: position 3 is Out 4, whose code is then
    // looked up at CodeDefinitionSortie[4].
    c.SortieDir = {3, IndexAucuneSortie, IndexAucuneSortie, IndexAucuneSortie}; // X1 DIR Out 4
    c.InversionDir[0] = true;
    c.SortieStep = {2, IndexAucuneSortie, IndexAucuneSortie, IndexAucuneSortie}; // X1 STEP Out 3
    ASSERT_EQ(Relire(c, t), LectureChampsReussie);
    EXPECT_EQ(t.CodeDefinitionSortie[4], 65);
    EXPECT_EQ(t.CodeDefinitionSortie[3], 129);
    // Outputs 3 and 4 are left out because they are the two in use; a code written to a wrong
    // output would show up here.
    for (int o : {1, 2, 5, 6, 7, 8, 9, 10})
        EXPECT_EQ(t.CodeDefinitionSortie[o], 0) << "output " << o;
    // An axis without an output is 0 in the table but IndexAucuneSortie in the lists.
    EXPECT_EQ(t.SortieDir[AxeX2], 0);
}

// Values the settings file may hold but the controls cannot show are brought into their ranges,
// so the window shows what it will save.
TEST(ChampsTable, OutOfRangeValuesAreClampedIntoTheControls)
{
    // Both functions are plain pointers, so the lambdas that fill them cannot capture: a case
    // works with its parameter alone.
    struct Cas
    {
        const char *nom;
        void (*changer)(TableMachine &);
        void (*verifier)(const ChampsTable &);
    };
    const Cas cas[] = {
        {"missing section: zeros", [](TableMachine &t) { t = TableMachine{}; },
         [](const ChampsTable &c) {
             EXPECT_EQ(c.PenteAcceleration, PenteMini);
             EXPECT_EQ(c.FrequenceKHz, FrequenceKHzMini);
             EXPECT_EQ(c.ChauffeMaxi, ChauffeMaxiMini);
             EXPECT_EQ(c.DelaiMoteursOff, DelaiMoteursOffMini);
             // A delay of 0 puts the slider at its minimum, so the unticked box is what shows that
             // no delay is set.
             EXPECT_FALSE(c.AutoMoteursOff);
             EXPECT_EQ(c.SortieDir[0], IndexAucuneSortie);
         }},
        {"ramp 12", [](TableMachine &t) { t.PenteAcceleration = 12; },
         [](const ChampsTable &c) {
             EXPECT_EQ(c.PenteAcceleration, 9);
             // The slider stops at 9, but the label still gives the value the table holds.
             EXPECT_EQ(c.LibellePente, "12");
         }},
        {"frequency 30000 and 70000", [](TableMachine &t) { t.Frequence = 30000; },
         [](const ChampsTable &c) { EXPECT_EQ(c.FrequenceKHz, 30); }},
        {"frequency above the slider", [](TableMachine &t) { t.Frequence = 70000; },
         [](const ChampsTable &c) { EXPECT_EQ(c.FrequenceKHz, 50); }},
        {"frequency between bands", [](TableMachine &t) { t.Frequence = 27000; },
         [](const ChampsTable &c) { EXPECT_EQ(c.FrequenceKHz, 30); }},
        {"heat ceiling 150", [](TableMachine &t) { t.ChauffeMaxiSur100 = 150; },
         [](const ChampsTable &c) { EXPECT_EQ(c.ChauffeMaxi, 100); }},
        {"motors-off delay 200", [](TableMachine &t) { t.DelaiMoteursOff = 200; },
         [](const ChampsTable &c) { EXPECT_EQ(c.DelaiMoteursOff, 127); }},
        {"pins 11 and 12",
         [](TableMachine &t) {
             // Outputs end at 10, so the lists have no entry for 11 or 12 and fall back to "none"
             // rather than to the nearest output.
             t.SortieDir[AxeX1] = 12;
             t.SortieStep[AxeY2] = 11;
         },
         [](const ChampsTable &c) {
             EXPECT_EQ(c.SortieDir[0], IndexAucuneSortie);
             EXPECT_EQ(c.SortieStep[3], IndexAucuneSortie);
         }},
        {"automatic off false with a delay",
         [](TableMachine &t) {
             // The stored flag is false here and in the case of zeros, yet a delay of 5 ticks the
             // box and a delay of 0 does not: the box follows the delay.
             t.AutoMoteursOff = false;
             t.DelaiMoteursOff = 5;
         },
         [](const ChampsTable &c) { EXPECT_TRUE(c.AutoMoteursOff); }},
    };
    for (const Cas &k : cas) {
        SCOPED_TRACE(k.nom);
        TableMachine t = Defaut();
        k.changer(t);
        k.verifier(ChampsDepuisTable(t));
    }
}

TEST(ChampsTable, RampAndFrequencyReadFromTheSliders)
{
    TableMachine t = Defaut();
    t.PenteAcceleration = 12;
    t.Frequence = 30000;
    ChampsTable c = ChampsDepuisTable(t);
    TableMachine relue;
    ASSERT_EQ(Relire(c, relue), LectureChampsReussie);
    // The 12 was shown as 9, so 9 comes back; the label's "12" plays no part in the reading.
    EXPECT_EQ(relue.PenteAcceleration, 9);
    // The slider counts in kHz and the table in Hz: 30000 is shown as 30 and read back as 30 x
    // 1000.
    EXPECT_EQ(relue.Frequence, 30000);
}

// Regression guard: unticking automatic motors-off kept the slider's delay, so the board memory
// (which stores 0 then) never read back equal and every later link was refused.
TEST(ChampsTable, UntickedMotorsOffStoresDelayZero)
{
    ChampsTable c = ChampsDepuisTable(Defaut());
    c.AutoMoteursOff = false;
    c.DelaiMoteursOff = 5;
    TableMachine t;
    ASSERT_EQ(Relire(c, t), LectureChampsReussie);
    EXPECT_FALSE(t.AutoMoteursOff);
    EXPECT_EQ(t.DelaiMoteursOff, 0);
    // The first reading left the slider's 5 in the fields, so ticking the box again is enough to
    // bring the delay back.
    c.AutoMoteursOff = true;
    ASSERT_EQ(Relire(c, t), LectureChampsReussie);
    EXPECT_TRUE(t.AutoMoteursOff);
    EXPECT_EQ(t.DelaiMoteursOff, 5);
}

TEST(ChampsTable, PlausibilityCorrections)
{
    ChampsTable c = ChampsDepuisTable(Defaut());
    // The cutting speed of 12.0 is above this maximum without acceleration and is lowered to 10.0.
    c.VmaxSansAcc = QStringLiteral("10.0");
    c.VDecoupe = QStringLiteral("12.0");
    c.VmaxAvecAcc = QStringLiteral("10.0");
    c.VRapide = QStringLiteral("10.0"); // equal: kept
    c.Saignee = QStringLiteral("20.1");
    TableMachine t;
    std::vector<CorrectionChamps> corrections;
    ASSERT_EQ(LireChamps(c, t, corrections), LectureChampsReussie);
    // Vectors are compared in order, so the cutting speed must be reported before the kerf.
    EXPECT_EQ(corrections, (std::vector<CorrectionChamps>{CorrectionChamps::VitesseDecoupe,
                                                          CorrectionChamps::Saignee}));
    EXPECT_EQ(t.VitesseDecoupeParDefaut, 10.0f);
    // The field's text is rewritten along with the table, so the fields and the table still agree
    // after a correction.
    EXPECT_EQ(c.VDecoupe, "10.0");
    EXPECT_EQ(t.VitesseRapideParDefaut, 10.0f);
    EXPECT_EQ(t.SaigneeParDefaut, 20.0f);
    EXPECT_EQ(c.Saignee, "20.0");

    // 20.0 is the limit itself and passes. The vector still holds the two earlier entries, so this
    // also checks that LireChamps empties it.
    c.Saignee = QStringLiteral("20.0");
    ASSERT_EQ(LireChamps(c, t, corrections), LectureChampsReussie);
    EXPECT_TRUE(corrections.empty());

    // V rapide is bounded by V max with acceleration, not by the higher V max without it.
    c.VmaxSansAcc = QStringLiteral("50.0");
    c.VmaxAvecAcc = QStringLiteral("30.0");
    c.VRapide = QStringLiteral("45");
    ASSERT_EQ(LireChamps(c, t, corrections), LectureChampsReussie);
    EXPECT_EQ(corrections, std::vector<CorrectionChamps>{CorrectionChamps::VitesseRapide});
    EXPECT_EQ(c.VRapide, "30.0");
    EXPECT_EQ(t.VitesseRapideParDefaut, 30.0f);
}

// Every conversion is checked: a value that does not fit its field, or an origin distance that is
// not a number, fails the reading (the origin distances used to be read by the locale's own
// conversion, which misread "2,5" under a "," locale and took "abc" for 0).
TEST(ChampsTable, FailedConversionsAndSeparatorProofReading)
{
    struct Cas
    {
        const char *nom;
        void (*changer)(ChampsTable &);
        int16_t resultat;
    };
    // 40000 would fit an unsigned 16-bit number but is still refused. 9999999999 is beyond 32
    // bits, and 400 nines are beyond even a double, whose largest value is about 1.8e308.
    const Cas cas[] = {
        {"micro-steps 40000", [](ChampsTable &c) { c.MicroPas[1] = QStringLiteral("40000"); },
         LectureChampsEchouee},
        {"heat-up delay 40000", [](ChampsTable &c) { c.TempoChauffe = QStringLiteral("40000"); },
         LectureChampsEchouee},
        {"travel beyond 32 bits",
         [](ChampsTable &c) { c.Dimensions[0] = QStringLiteral("9999999999"); },
         LectureChampsEchouee},
        {"endless number", [](ChampsTable &c) { c.VmaxSansAcc = QString(400, u'9'); },
         LectureChampsEchouee},
        {"empty origin distance", [](ChampsTable &c) { c.MmFDCOrigine[2].clear(); },
         LectureChampsEchouee},
        {"origin distance not a number",
         [](ChampsTable &c) { c.MmFDCOrigine[0] = QStringLiteral("abc"); }, LectureChampsEchouee},
        {"comma decimals",
         [](ChampsTable &c) {
             c.MmFDCOrigine[1] = QStringLiteral("2,5");
             c.MmParTour[0] = QStringLiteral("1,25");
         },
         LectureChampsReussie},
    };
    for (const Cas &k : cas) {
        SCOPED_TRACE(k.nom);
        ChampsTable c = ChampsDepuisTable(Defaut());
        k.changer(c);
        TableMachine t;
        EXPECT_EQ(Relire(c, t), k.resultat);
        if (k.resultat == LectureChampsReussie) {
            // These values belong to the comma case. Another case expected to succeed would have
            // to type the same two texts or bring its own checks.
            EXPECT_EQ(t.MmToOrigine[AxeX2], 2.5f);
            EXPECT_EQ(t.MmParTour[AxeX1], 1.25f);
        }
    }
}

TEST(ChampsTable, ZeroColumnsAndDuplicateOutputs)
{
    TableMachine t = Defaut();
    EXPECT_TRUE(ColonnesValeurNulle(t).empty());
    // Columns count from 0 in the order X1, X2, Y1, Y2. A zero in either quantity reports its
    // axis, so Y1 and Y2 give 2 and 3.
    t.MicroPas[AxeY1] = 0;
    t.MmParTour[AxeY2] = 0;
    EXPECT_EQ(ColonnesValeurNulle(t), (std::vector<int>{2, 3}));

    int i = -1;
    int j = -1;
    // Position 0 is the DIR list of X1 and position 7 the STEP list of Y2. The eight values all
    // differ, so there is no pair to report.
    std::array<int, 8> listes = {0, 1, 2, 3, 5, 6, 7, 4}; // DIR X1 and STEP Y2 on Out 5? no
    EXPECT_FALSE(ChercherSortiesEnDouble(listes, i, j));
    listes = {4, 1, 2, 3, 5, 6, 7, 4}; // DIR X1 and STEP Y2 both "Out 5"
    ASSERT_TRUE(ChercherSortiesEnDouble(listes, i, j));
    EXPECT_EQ(i, 0);
    EXPECT_EQ(j, 7);
    listes = {IndexAucuneSortie, IndexAucuneSortie, 2, 3, 5, 6, 7, 8};
    EXPECT_FALSE(ChercherSortiesEnDouble(listes, i, j)) << "two '-----' are not duplicates";
}

TEST(ChampsTable, FrequencyBands)
{
    // From 10 to 50 a value goes to the nearest ten, halves upwards: 14 gives 10 and 15 gives 20.
    // Values outside, such as 9 and 51, come back unchanged, so limiting them is left to the
    // caller.
    const std::pair<int, int> cas[] = {{10, 10}, {14, 10}, {15, 20}, {24, 20}, {27, 30}, {35, 40},
                                       {44, 40}, {45, 50}, {50, 50}, {9, 9},   {51, 51}};
    for (const auto &[valeur, bande] : cas)
        EXPECT_EQ(BandeFrequence(valeur), bande) << valeur;
}

} // namespace
