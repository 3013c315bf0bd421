#include "core/model/fonctions.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

struct CasTexte
{
    const char16_t *texte;
    double attendu;
};

TEST(TexteEnNombre, ReadsNumbersWhateverTheSeparator)
{
    const CasTexte cas[] = {
        {u"12,5", 12.5},      {u"12.5", 12.5},
        {u"1 234,5", 1234.5}, {u"1\u00A0234,5", 1234.5}, // no-break space as digit grouping
        {u"  7 ", 7.0},       {u"1.234,5", 1.234},       // the second separator ends the number
        {u"12abc", 12.0},     {u"", 0.0},
        {u"abc", 0.0},        {u"-3,5", -3.5},
        {u"+4.25", 4.25},     {u"- 2", -2.0},
        {u"1e3", 1.0}, // no exponent
        {u",5", 0.5},         {u"5.", 5.0},
        {u"-.5", -0.5},       {u"+-5", 0.0}, // a second sign ends the number before any digit
        {u"5-3", 5.0},                       // a sign after digits ends it too
        {u"-0", 0.0},                        // no negative zero
        {u".", 0.0},                         // a separator without digits
        {u"0.1", 0.1},                       // correctly rounded, like the compiler's own literal
        {u"980.5", 980.5},    {u"12\t5", 12.0}, // a tab is not a grouping blank
    };
    for (const CasTexte &c : cas) {
        const double lu = TexteEnNombre(QStringView(c.texte));
        EXPECT_EQ(lu, c.attendu) << "text \"" << QString::fromUtf16(c.texte).toStdString() << '"';
        EXPECT_FALSE(std::signbit(lu) && lu == 0.0)
            << "negative zero for \"" << QString::fromUtf16(c.texte).toStdString() << '"';
    }
}

TEST(TexteEnNombre, LongTextsAndHugeNumbersStayDefined)
{
    // Far more digits than the short buffer holds: read exactly like a short one.
    const QString longTexte = QString(200, u'0') + QStringLiteral("42,75");
    EXPECT_EQ(TexteEnNombre(longTexte), 42.75);
    // Too large for a double: infinity, which every range-checked narrowing then refuses.
    const QString enorme = QStringLiteral("9") + QString(400, u'9');
    EXPECT_EQ(TexteEnNombre(enorme), std::numeric_limits<double>::infinity());
    EXPECT_EQ(TexteEnNombre(QStringLiteral("-") + enorme),
              -std::numeric_limits<double>::infinity());
    // So many zeros after the point that nothing is left: zero.
    const QString minuscule = QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1");
    EXPECT_EQ(TexteEnNombre(minuscule), 0.0);
}

// The reading must not depend on the process locale (C library or Qt default): a settings file
// written on one machine reads the same on another.
TEST(TexteEnNombre, IgnoresTheUserLocale)
{
    const QLocale avant;
    const std::string cAvant = std::setlocale(LC_NUMERIC, nullptr);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"); // may be missing: the Qt default still changes
    EXPECT_EQ(TexteEnNombre(u"12.5"), 12.5);
    EXPECT_EQ(TexteEnNombre(u"12,5"), 12.5);
    EXPECT_EQ(TexteEnNombre(u"1 234,5"), 1234.5);

    // A locale whose decimal separator is neither "," nor "." (Arabic momayyez) is read too.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QString separateur = QLocale().decimalPoint();
    if (separateur != u"," && separateur != u".") {
        EXPECT_EQ(TexteEnNombre(QStringLiteral("3") + separateur + QStringLiteral("25")), 3.25);
    }
    QLocale::setDefault(avant);
    std::setlocale(LC_NUMERIC, cAvant.c_str());
}

TEST(VirguleEnPoint, ReplacesTheFirstCommaInPlace)
{
    struct Cas
    {
        QString texte;
        QString attendu;
    } cas[] = {
        {"1,5,7", "1.5,7"},
        {"12.5", "12.5"},
        {"", ""},
        {",", "."},
    };
    for (Cas &c : cas) {
        const QString rendu = VirguleEnPoint(c.texte);
        EXPECT_EQ(rendu, c.attendu);
        EXPECT_EQ(c.texte, c.attendu) << "the argument itself is changed";
    }
}

TEST(EstNombreDecimalValide, FollowsTheDecimalAutomaton)
{
    struct Cas
    {
        QString texte;
        bool valide;
        QString apres; // the argument after the call
    } cas[] = {
        {"5", true, "5"},        {"-5", true, "-5"},        {"+12.75", true, "+12.75"},
        {"5,", true, "5,0"},     {"5.", true, "5.0"},       {",", true, ",0"},
        {",5", true, ",5"},      {"-,5", true, "-,5"},      {"-", false, "-"},
        {"", false, ""},         {"1..5", false, "1..5"},   {"--5", false, "--5"},
        {"1.-5", false, "1.-5"}, {"1.5.2", false, "1.5.2"}, {"5-", false, "5-"},
        {"1 5", false, "1 5"},   {"a", false, "a"},         {"-.", true, "-.0"},
    };
    for (Cas &c : cas) {
        const QString original = c.texte;
        EXPECT_EQ(EstNombreDecimalValide(c.texte), c.valide) << original.toStdString();
        EXPECT_EQ(c.texte, c.apres) << original.toStdString();
    }
}

TEST(Plafond, RoundsUp)
{
    const struct
    {
        double x, attendu;
    } cas[] = {{2.0, 2.0}, {2.01, 3.0}, {-2.5, -2.0},
               {0.0, 0.0}, {-0.2, 0.0}, {1e15 + 0.5, 1e15 + 1}};
    for (const auto &c : cas) {
        EXPECT_EQ(Plafond(c.x), c.attendu) << c.x;
    }
}

TEST(ConvertirBase, ConvertsBetweenBases)
{
    const struct
    {
        const char16_t *valeur;
        int32_t source, cible;
        const char *attendu;
    } cas[] = {
        {u"10000001", 2, 10, "129"},    {u"00000011", 2, 10, "3"},
        {u"11111111", 2, 10, "255"},    {u"255", 10, 16, "FF"},
        {u"12345", 10, 100, "1.23.45"}, {u"ff", 16, 10, "255"},
        {u"1.23.45", 100, 10, "12345"}, {u"Z", 36, 10, "35"},
        {u"129", 10, 2, "10000001"},    {u"0", 10, 2, "0"},
        {u"35", 10, 36, "35"},          {u"36", 10, 36, "1.0"},
    };
    for (const auto &c : cas) {
        const std::optional<QString> rendu =
            ConvertirBase(QStringView(c.valeur), c.source, c.cible);
        ASSERT_TRUE(rendu.has_value()) << c.attendu;
        EXPECT_EQ(rendu->toStdString(), c.attendu);
    }
    ASSERT_EQ(ConvertirBaseEnEntier(u"10000001", 2), 129);
}

TEST(ConvertirBase, RefusesBadBasesAndOverflowInsteadOfLooping)
{
    EXPECT_FALSE(ConvertirBase(u"5", 10, 1)) << "a target base of 1 would never end";
    EXPECT_FALSE(ConvertirBase(u"5", 10, 0)) << "a target base of 0 would divide by zero";
    EXPECT_FALSE(ConvertirBase(u"5", 1, 10));
    // 33 binary digits do not fit a signed 32-bit integer.
    EXPECT_FALSE(ConvertirBaseEnEntier(u"111111111111111111111111111111111", 2));
    EXPECT_FALSE(ConvertirBaseEnEntier(u"99999999999", 10));
    EXPECT_EQ(ConvertirBaseEnEntier(u"1111111111111111111111111111111", 2), 2147483647);
}

TEST(OctetsEnLong, AssemblesAndSplitsLittleEndian)
{
    EXPECT_EQ(AssemblerOctetsEnLong(16, 39, 0, 0), 10000);
    EXPECT_EQ(AssemblerOctetsEnLong(0x78, 0x56, 0x34, 0x12), 0x12345678);
    const int32_t valeurs[] = {0, 10000, 0x12345678, 2147483647, 255, 256};
    for (int32_t v : valeurs) {
        EXPECT_EQ(AssemblerOctetsEnLong(ExtraireOctet0(v), ExtraireOctet1(v), ExtraireOctet2(v),
                                        ExtraireOctet3(v)),
                  v);
    }
    EXPECT_EQ(ExtraireOctet0(0x12345678), 0x78);
    EXPECT_EQ(ExtraireOctet1(0x12345678), 0x56);
    EXPECT_EQ(ExtraireOctet2(0x12345678), 0x34);
    EXPECT_EQ(ExtraireOctet3(0x12345678), 0x12);
}

TEST(FiltresDeTouches, KeepOnlyWhatEachFieldTakes)
{
    struct Cas
    {
        int16_t touche;
        bool decimale, entierPositif, entier;
    } cas[] = {
        {'0', true, true, true},
        {'9', true, true, true},
        {',', true, false, false},
        {'.', true, false, false},
        {'-', true, false, true},
        {'+', false, false, false},
        {'a', false, false, false},
        {8, true, true, true},
        {9, true, true, true},
        {13, true, true, true},
        {27, false, false, false},
        {' ', false, false, false},
        {0x2C + 0x100, false, false, false}, // not a comma once the high byte is set
        {-1, false, false, false},
    };
    for (const Cas &c : cas) {
        int16_t d = c.touche, p = c.touche, e = c.touche;
        FiltrerToucheDecimale(d);
        FiltrerToucheEntierPositif(p);
        FiltrerToucheEntier(e);
        EXPECT_EQ(d, c.decimale ? c.touche : 0) << "decimal field, key " << c.touche;
        EXPECT_EQ(p, c.entierPositif ? c.touche : 0) << "positive field, key " << c.touche;
        EXPECT_EQ(e, c.entier ? c.touche : 0) << "integer field, key " << c.touche;
    }
}

} // namespace
