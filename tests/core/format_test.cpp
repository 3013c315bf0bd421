/*
 * Checks the conversion of doubles to integers and to text through tables of values and expected
 * results. Two rounding rules are kept apart: the integer conversions send an exact half to the
 * even neighbour, so 2.5 gives 2, while pattern formatting sends it away from zero, so 2.5 under
 * "0" gives "3". The formatting tables share one checking helper, and two tests also pass numbers
 * through TexteEnNombre to tie typed or written text to these conversions. One test changes the
 * process-wide Qt default locale and has to put it back for the tests that follow.
 */
#include "core/model/format.h"

#include "core/model/fonctions.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

constexpr double Infini = std::numeric_limits<double>::infinity();
constexpr double PasUnNombre = std::numeric_limits<double>::quiet_NaN();

TEST(Arrondis, HalfToEvenAndFloor)
{
    // Negative rows tell a floor from a truncation: -2.5 must give -3, not -2. For -0.2 the
    // expected -0.0 equals 0.0 under ==, so the sign of a zero result is not checked here.
    const struct
    {
        double x, pair, plancher;
    } cas[] = {
        {2.5, 2.0, 2.0},   {3.5, 4.0, 3.0},   {-2.5, -2.0, -3.0}, {-3.5, -4.0, -4.0},
        {0.5, 0.0, 0.0},   {1.5, 2.0, 1.0},   {2.4999, 2.0, 2.0}, {2.5001, 3.0, 2.0},
        {980.5, 980, 980}, {981.5, 982, 981}, {-0.2, -0.0, -1.0}, {7.0, 7.0, 7.0},
    };
    for (const auto &c : cas) {
        EXPECT_EQ(ArrondiPair(c.x), c.pair) << c.x;
        EXPECT_EQ(Int(c.x), c.plancher) << c.x;
    }
}

TEST(Arrondis, NarrowingChecksTheRangeAfterRounding)
{
    // Each result is an optional: empty means refused, and a value of 0 still counts as success.
    // The limit applies to the rounded number, so 32767.4 fits, while 32767.5 ties to the even
    // 32768 and is refused.
    EXPECT_EQ(CInt(32767.4), 32767);
    EXPECT_EQ(CInt(-32768.5), -32768) << "half to even stays in range";
    EXPECT_FALSE(CInt(32767.5)) << "rounds to 32768";
    EXPECT_FALSE(CInt(-32768.6));
    EXPECT_EQ(CInt(178.5), 178);
    EXPECT_EQ(CLng(2147483647.0), 2147483647);
    EXPECT_EQ(CLng(-2147483648.0), std::numeric_limits<int32_t>::min());
    EXPECT_FALSE(CLng(2147483647.5));
    EXPECT_FALSE(CLng(1e10));
    EXPECT_EQ(CByte(255.4), 255);
    EXPECT_EQ(CByte(-0.5), 0) << "-0.5 rounds to 0";
    EXPECT_FALSE(CByte(255.5));
    EXPECT_FALSE(CByte(-0.6));
    EXPECT_EQ(CSng(1.5), 1.5f);
    EXPECT_FALSE(CSng(1e39));
    // NaN needs its own case because every ordered comparison with it is false: a check that only
    // looks for values below the minimum or above the maximum would let it through.
    for (double nonFini : {Infini, -Infini, PasUnNombre}) {
        EXPECT_FALSE(CInt(nonFini));
        EXPECT_FALSE(CLng(nonFini));
        EXPECT_FALSE(CByte(nonFini));
        EXPECT_FALSE(CSng(nonFini));
    }
    // A typed number too large for the field is the caller's failure, not a wrapped value.
    EXPECT_FALSE(CInt(TexteEnNombre(u"40000")));
    // 400 nines read as infinity, so this takes the non-finite refusal, whereas 40000 above is
    // finite and merely too large for 16 bits.
    EXPECT_FALSE(CLng(TexteEnNombre(QString(400, u'9'))));
}

struct CasFormat
{
    double valeur;
    const char16_t *masque;
    const char *attendu;
};

// Taking the array by reference lets N be deduced, so a table can grow without a count to update.
// The value and pattern are printed on failure to identify the row.
template <std::size_t N> void VerifierFormats(const CasFormat (&cas)[N])
{
    for (const CasFormat &c : cas) {
        EXPECT_EQ(FormaterNombre(c.valeur, QStringView(c.masque)).toStdString(), c.attendu)
            << c.valeur << " with " << QString::fromUtf16(c.masque).toStdString();
    }
}

TEST(FormaterNombre, WritesThePatternsInUse)
{
    // Rounding uses the largest number of decimals the pattern allows, then optional zeros are
    // dropped: 2.9996 under "####0.0##" becomes 3.000, then "3.0". A carry may outgrow the integer
    // places, as 999.96 giving "1000.0" shows.
    const CasFormat cas[] = {
        {12.5, u"##0.0", "12.5"},
        {0.0, u"##0.0", "0.0"},
        {1234.56, u"##0.0", "1234.6"},
        {980.0, u"###0.0", "980.0"},
        {5.0, u"#0.0", "5.0"},
        {0.25, u"0.0", "0.3"},
        {-0.25, u"0.0", "-0.3"},
        {-0.04, u"0.0", "0.0"}, // rounded to zero: no sign
        {12.5, u"#####0.000000", "12.500000"},
        {-3.25, u"#####0.000000", "-3.250000"},
        {1e-7, u"#####0.000000", "0.000000"},
        {15.0, u"####0.0#", "15.0"},
        {15.25, u"####0.0#", "15.25"},
        {15.125, u"####0.0#", "15.13"},
        {2.5, u"####0.0##", "2.5"},
        {2.125, u"####0.0##", "2.125"},
        {2.1234, u"####0.0##", "2.123"},
        {2.9996, u"####0.0##", "3.0"},
        {50000.0, u"00000", "50000"},
        {800.0, u"00000", "00800"},
        {6.0, u"#0", "6"},
        {0.0, u"#0", "0"},
        {2.5, u"0", "3"},
        {-2.5, u"0", "-3"},
        {3.5, u"0", "4"},
        {200.0, u"######", "200"},
        {0.0, u"######", ""},
        {0.5, u"#.##", ".5"},
        {5.0, u"#.##", "5"},
        {999.96, u"##0.0", "1000.0"},
        {123456789.0, u"0", "123456789"},
        {1e20, u"0", "100000000000000000000"},
        {5.0, u"0.0 mm", "5.0 mm"},
    };
    VerifierFormats(cas);
}

// The rounding works on the exact decimal expansion of the stored value, halves away from zero:
// a binary value just below a half rounds down, an exact half rounds up, whatever printf does.
TEST(FormaterNombre, RoundsHalvesAwayFromZeroOnTheExactValue)
{
    // Widening a float to double is exact, so the float's own error decides: 1.05f lies just under
    // the half and gives "1.0", 12.35f just over it and gives "12.4".
    const CasFormat cas[] = {
        {double(2.675f), u"0.00", "2.67"}, // 2.67499995...
        {2.675, u"0.00", "2.67"},          // 2.67499999999999982...
        {0.125, u"0.00", "0.13"},          // exact half: away from zero (printf gives 0.12)
        {-0.125, u"0.00", "-0.13"},
        {0.375, u"0.00", "0.38"},
        {double(0.1f), u"0.000000000", "0.100000001"},
        {double(1.05f), u"0.0", "1.0"},     // 1.0499999523...
        {1.45, u"0.0", "1.4"},              // 1.4499999999999999556
        {double(12.35f), u"##0.0", "12.4"}, // 12.3500003...
    };
    VerifierFormats(cas);
}

TEST(FormaterNombre, SeparatorIsAParameterAndFilesKeepThePoint)
{
    EXPECT_EQ(FormaterNombre(12.5, u"##0.0"), "12.5");
    EXPECT_EQ(FormaterNombre(12.5, u"##0.0", u","), "12,5");
    EXPECT_EQ(FormaterNombre(12.0, u"##0", u","), "12") << "no decimals, no separator";

    // Under a decimal-comma locale the default (file) form still carries a point, and the
    // screen form follows the locale.
    const QLocale avant;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormaterNombre(12.5, u"#####0.000000"), "12.500000");
    EXPECT_EQ(FormaterNombre(12.5, u"##0.0", SeparateurDecimalLocal()), "12,5");
    // A failed EXPECT does not leave the test, so this restore still runs; an ASSERT above it
    // could skip it.
    QLocale::setDefault(avant);
}

TEST(FormaterNombre, NonFiniteValuesAreVisible)
{
    EXPECT_EQ(FormaterNombre(PasUnNombre, u"0.0"), "nan");
    EXPECT_EQ(FormaterNombre(Infini, u"0.0"), "inf");
    EXPECT_EQ(FormaterNombre(-Infini, u"0.0"), "-inf");
}

TEST(FormaterNombre, ReadsBackThroughTheParser)
{
    const float valeurs[] = {0.0f, 12.5f, -3.125f, 1234.5678f, 0.001f, -0.0005f, 99999.9f};
    for (float v : valeurs) {
        const QString texte = FormaterNombre(v, u"#####0.000000");
        // Six decimals cost at most half a unit of the last place, 0.0000005; the second term
        // widens the tolerance with the size of the value.
        EXPECT_NEAR(TexteEnNombre(texte), v, 0.0000005 + std::fabs(v) * 1e-7)
            << texte.toStdString();
    }
}

} // namespace
