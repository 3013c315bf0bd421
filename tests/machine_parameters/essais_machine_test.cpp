// Numbers of the test panel: heat byte, speeds, step counts, endings.
#include "core/model/image_table.h"
#include "core/model/type_machine.h"
#include "machine_parameters/model/essais_machine.h"
#include "machine_parameters/model/noms_tables.h"

#include <gtest/gtest.h>

namespace {

// Checks the calculations behind the test panel by calling the model functions directly with plain
// values and typed texts. ImageDefaut supplies the computed image of the "(Defaut)" table, from
// which the speed tests take their limits and the step tests their steps per mm. Input that cannot
// be used gives an empty optional, so the tests look at that before they read a result. The
// endings of a move and the names of new tables are checked from lists of cases.
ImageTableInterpolateur ImageDefaut()
{
    TableMachine t;
    EXPECT_EQ(LireTableMachine(QStringLiteral("(Defaut)"), {}, t), ChargementReussi);
    return CalculerImageTable(t).value();
}

TEST(ChauffeTest, PercentagesAndByte)
{
    struct Cas
    {
        float plafond;
        int s;
        float logiciel;
        float fil;
        int octet;
    };
    // The slider moves in half percents and the wire's share is rounded to a half: 101 is 50.5 %,
    // 80 % of that is 40.4, shown as 40.5, and the byte is 103 out of 255.
    const Cas cas[] = {
        {80, 100, 50.0f, 40.0f, 102},    {80, 101, 50.5f, 40.5f, 103}, {80, 99, 49.5f, 39.5f, 101},
        {100, 200, 100.0f, 100.0f, 255}, {80, 1, 0.5f, 0.5f, 1},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(PourcentageLogicielChauffeTest(c.s), c.logiciel);
        EXPECT_EQ(PourcentageFilChauffeTest(c.s, c.plafond), c.fil);
        EXPECT_EQ(OctetChauffeTest(c.s, c.plafond), std::optional<uint8_t>(uint8_t(c.octet)));
    }
    // 100 % under a ceiling of 150 would need a byte of about 382.
    EXPECT_FALSE(OctetChauffeTest(200, 150)) << "a byte above 255 is refused, not wrapped";
}

// Regression guard: a free speed of 0 passed the check and started a move that never ends.
TEST(VitessesTest, FreeSpeedMustBeAboveZeroAndAtMostVmax)
{
    const ImageTableInterpolateur image = ImageDefaut(); // VmaxSansAccXY 6, VmaxAvecAccXY 10
    const auto libre = [&image](const char *texte) {
        return LireVitessesMouvementTest(ChoixVitesseTest::Libre, QString::fromUtf8(texte), image);
    };
    // A speed the salvo takes as none is refused as 0 is, not left to the salvo's own box.
    for (const char *refuse : {"0", "0.0", "", "-1", "6.1", "abc", "0.000001", "0.00001"})
        EXPECT_FALSE(libre(refuse)) << refuse;
    EXPECT_TRUE(libre("0.0001"));
    // ASSERT stops the test here, because reading through an empty optional on the next line would
    // be undefined.
    ASSERT_TRUE(libre("6"));
    EXPECT_EQ(libre("6")->Croisiere, 6.0f);
    ASSERT_TRUE(libre("2,5"));
    EXPECT_EQ(libre("2,5")->Debut, 2.5f);
    const auto avec =
        LireVitessesMouvementTest(ChoixVitesseTest::AvecAcceleration, QString(), image);
    ASSERT_TRUE(avec);
    // The move starts and ends at the maximum without acceleration and cruises at the one with it;
    // the empty text is not used.
    EXPECT_EQ(avec->Debut, 6.0f);
    EXPECT_EQ(avec->Croisiere, 10.0f);
    EXPECT_EQ(avec->Fin, 6.0f);
    const auto sans =
        LireVitessesMouvementTest(ChoixVitesseTest::SansAcceleration, QString(), image);
    ASSERT_TRUE(sans);
    EXPECT_EQ(sans->Croisiere, 6.0f);
}

TEST(PasTest, IncrementsAndValues)
{
    const ImageTableInterpolateur image = ImageDefaut(); // 12800 steps per 40 mm: 320 per mm
    using D = DirectionTest;
    // Each direction fills an X, Y pair: the first argument gives the first two numbers, the
    // second the last two.
    EXPECT_EQ(CalculIncrementsPas(1, true, D::YPlus, D::YPlus, image), (PasTest{0, 320, 0, 320}));
    EXPECT_EQ(CalculIncrementsPas(100, true, D::YMoins, D::XPlus, image),
              (PasTest{0, -32000, 32000, 0}));
    EXPECT_EQ(CalculIncrementsPas(10, true, D::XMoins, D::YPlus, image),
              (PasTest{-3200, 0, 0, 3200}));
    EXPECT_EQ(CalculIncrementsPas(10, false, D::XPlus, D::XPlus, image), (PasTest{10, 0, 10, 0}));

    // 12.3 mm x 320 is 3936 steps, and 0,5 mm is 160.
    EXPECT_EQ(CalculValeursPas({"12.3", "-1", "0", "0,5"}, true, image),
              (PasTest{3936, -320, 0, 160}));
    // In steps, halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4.
    EXPECT_EQ(CalculValeursPas({"2.5", "3.5", "-2.5", "7"}, false, image), (PasTest{2, 4, -2, 7}));
    EXPECT_FALSE(CalculValeursPas({"99999999", "0", "0", "0"}, true, image))
        << "32 billion steps do not fit 32 bits";
    ImageTableInterpolateur sansPas = image;
    // With 0 mm per turn there is no finite number of steps per mm, so the entry is refused.
    sansPas.MmParTour[AxeY1] = 0;
    EXPECT_FALSE(CalculValeursPas({"0", "1", "0", "0"}, true, sansPas));
}

// Regression guard: a report with the finished bit and no known cause left the move "running"
// with GO hidden for ever.
TEST(FinMouvementTest, Classification)
{
    // Without bit 0x02 nothing has ended, even with 0x80 set. When several causes are present,
    // 0x20 wins over 0x10, 0x10 over 0x40, and 0x40 over 0x80.
    const std::pair<int, FinMouvementTest> cas[] = {
        {0x00, FinMouvementTest::Aucune},
        {0x80, FinMouvementTest::Aucune},
        {0x02, FinMouvementTest::FinSansMotif},
        {0x06, FinMouvementTest::FinSansMotif},
        {0x82, FinMouvementTest::FinProgramme},
        {0x42 | 0x80, FinMouvementTest::ArretMachine},
        {0x12 | 0x40, FinMouvementTest::InterrupteurOrigine},
        {0x02 | 0x10 | 0x20, FinMouvementTest::FinDeCourse},
    };
    for (const auto &[octet, fin] : cas)
        EXPECT_EQ(ClasserFinMouvementTest(uint8_t(octet)), fin) << octet;
}

TEST(NomsTables, NewTableNameRules)
{
    const QStringList existants = {"(Defaut)", "Quol v10", "Quol v12", "Zerb-m1", "Atelier"};
    using V = VerdictNomTable;
    // Blanks are trimmed at the ends before the limit of 8 characters applies. "Zerb-M1" also
    // matches a listed name when case is ignored, so the reserved check must come first.
    const std::tuple<const char *, V, const char *> cas[] = {
        {"MACH", V::Valide, "MACH"},
        {" A B    ", V::Valide, "A B"},
        {"        ", V::Vide, ""},
        {"Zerb-M1", V::Reserve, "Zerb-M1"},
        {"(defaut)", V::Reserve, "(defaut)"},
        {"zerb-m1", V::Existant, "zerb-m1"},
        {"ATELIER", V::Existant, "ATELIER"},
        {"Atelier2", V::Valide, "Atelier2"},
        {"Atelier22", V::Invalide, "Atelier22"},
        {"a[b]", V::Invalide, "a[b]"},
        {"a=b", V::Invalide, "a=b"},
        {"Mâchine", V::Invalide, "Mâchine"},
    };
    for (const auto &[saisie, verdict, nom] : cas) {
        const NomTableVerifie v = VerifierNomNouvelleTable(QString::fromUtf8(saisie), existants);
        EXPECT_EQ(v.Verdict, verdict) << saisie;
        EXPECT_EQ(v.Nom, QString::fromUtf8(nom)) << saisie;
    }
}

} // namespace
