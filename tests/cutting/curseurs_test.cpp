/*
 * Checks the conversions between slider positions and the heat, speed and kerf values they stand
 * for, in both directions. A position becomes a value and then a label; a stored value becomes a
 * position with a flag telling that it lay outside the slider. The order in which the linked heat
 * sliders are updated and the derived speed maximum and heat byte are checked as well, with NaN
 * among the inputs.
 */
#include "cutting/model/curseurs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A heat step is worth half a percent (120 gives 60.0) and a speed or kerf step a tenth (35 gives
// 3.5). One decimal is shown even for 0.
TEST(CurseursLibelles, FormatsWithTheGivenSeparator)
{
    const QString virgule = QStringLiteral(",");
    EXPECT_EQ(TexteChauffe(ChauffeDuCurseur(120), virgule), QStringLiteral("60,0 %"));
    EXPECT_EQ(TexteChauffe(ChauffeDuCurseur(1), virgule), QStringLiteral("0,5 %"));
    EXPECT_EQ(TexteChauffe(ChauffeDuCurseur(200), QStringLiteral(".")), QStringLiteral("100.0 %"));
    EXPECT_EQ(TexteVitesse(VitesseDuCurseur(35), virgule), QStringLiteral("3,5 mm/s"));
    EXPECT_EQ(TexteVitesse(VitesseDuCurseur(1), virgule), QStringLiteral("0,1 mm/s"));
    EXPECT_EQ(TexteSaignee(SaigneeDuCurseur(12), virgule), QStringLiteral("1,2 mm"));
    EXPECT_EQ(TexteSaignee(SaigneeDuCurseur(0), virgule), QStringLiteral("0,0 mm"));
}

TEST(CurseursSynchronisation, EachCallerSetsTheOtherThreeInItsOrder)
{
    using enum CurseurChauffe;
    struct Cas
    {
        const char *Appelant;
        std::array<CurseurChauffe, 3> Ordre;
    };
    const Cas cas[] = {
        {"ChauffePendantDecoupe", {ChauffeStop, ChauffeDecoupe, ChauffeFilManuel}},
        {"ChauffeStop", {ChauffePendantDecoupe, ChauffeDecoupe, ChauffeFilManuel}},
        {"ChauffeDecoupe", {ChauffeStop, ChauffePendantDecoupe, ChauffeFilManuel}},
        {"ChauffeFilManuel", {ChauffeStop, ChauffeDecoupe, ChauffePendantDecoupe}},
    };
    for (const Cas &c : cas) {
        const auto appelant = CurseurChauffeParNom(QLatin1String(c.Appelant));
        // Must stop the test here, since the optional is dereferenced just below.
        ASSERT_TRUE(appelant.has_value()) << c.Appelant;
        EXPECT_EQ(NomCurseurChauffe(*appelant), QLatin1String(c.Appelant));
        // Compared as a sequence, so the same three sliders in another order would fail. The
        // caller itself is not in its list.
        EXPECT_EQ(OrdreSynchronisation(*appelant), c.Ordre) << c.Appelant;
    }
    // The lookup is exact: another letter case or a prefix finds nothing.
    for (const char *autre : {"chauffedecoupe", "hscChauffeDecoupe", "VitesseBDD", ""}) {
        EXPECT_FALSE(CurseurChauffeParNom(QLatin1String(autre)).has_value()) << autre;
    }
}

TEST(CurseursValeurs, StoredHeatIsPlacedOnTheSlider)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Cas
    {
        float Chauffe;
        int32_t Valeur;
        bool HorsLimites;
    };
    const Cas cas[] = {
        {70.0f, 140, false},  {65.0f, 130, false}, {0.75f, 2, false}, // 1.5 half to even
        {99.75f, 200, false}, // 199.5 rounds onto the maximum: still a value the slider shows
        {100.0f, 200, false}, // the slider's own end fits
        {100.5f, 200, true},  // above it: message 21
        {250.0f, 200, true},  {0.25f, 1, true}, // 0.5 rounds to 0, below the slider
        {-5.0f, 1, true},     {nan, 1, true},
    };
    for (const Cas &c : cas) {
        // The limits apply after rounding: 99.75 x 2 = 199.5 goes to 200 and fits, while 100.5 x 2
        // = 201 is brought back to 200 and flagged. NaN lands on the minimum, flagged too.
        const ValeurCurseur v = CurseurPourChauffe(c.Chauffe, CurseurChauffeMaxi);
        EXPECT_EQ(v.Valeur, c.Valeur) << c.Chauffe;
        EXPECT_EQ(v.HorsLimites, c.HorsLimites) << c.Chauffe;
    }
}

TEST(CurseursValeurs, StoredTenthsUseTheShortestDecimalForm)
{
    struct Cas
    {
        float Valeur;
        int32_t Mini;
        int32_t Maxi;
        int32_t Attendu;
        bool HorsLimites;
    };
    const Cas cas[] = {
        {4.3f, 1, 600, 43, false},
        // The float 0.35 is 0.34999999...: read as its decimal text it is 3.5, half to even 4.
        {0.35f, 1, 600, 4, false},
        {0.25f, 1, 600, 2, false},
        {1.2f, 0, 60, 12, false},
        {4.0f, 1, 30, 30, true},  // the machine's speed was lowered: message 58
        {3.0f, 1, 30, 30, false}, // at the maximum: fits
        {3.1f, 1, 30, 30, true},
        {6.0f, 0, 60, 60, false}, // kerf at the maximum: fits
        {6.1f, 0, 60, 60, true},  // above it: message 59
        {0.04f, 1, 600, 1, true},
        {-1.0f, 0, 60, 0, true},
        {0.0f, 0, 60, 0, false},
    };
    for (const Cas &c : cas) {
        // The tenths are rounded before the limits are applied: 0.04 gives 0.4, hence 0, which is
        // raised to the minimum 1 and flagged, whereas 0 with a minimum of 0 simply fits.
        const ValeurCurseur v = CurseurPourDixiemes(c.Valeur, c.Mini, c.Maxi);
        EXPECT_EQ(v.Valeur, c.Attendu) << c.Valeur;
        EXPECT_EQ(v.HorsLimites, c.HorsLimites) << c.Valeur;
    }
    EXPECT_EQ(CurseurPourDixiemes(std::nanf(""), 0, 60).Valeur, 0);
}

TEST(CurseursValeurs, SpeedMaximumAndHeatByteStayInRange)
{
    EXPECT_EQ(MaximumCurseurVitesse(60.0f), 600);
    EXPECT_EQ(MaximumCurseurVitesse(3.0f), 30);
    EXPECT_EQ(MaximumCurseurVitesse(0.0f), CurseurVitesseMini) << "never an empty range";
    EXPECT_EQ(MaximumCurseurVitesse(std::nanf("")), CurseurVitesseMini);
    // Converting a float too large for the integer type is undefined in C++, so the limit has to
    // be applied before the conversion.
    EXPECT_GT(MaximumCurseurVitesse(1e30f), 0) << "no overflow into a negative maximum";

    // The two percentages multiply: 60 % of a 100 % ceiling is 0.6 x 255 = 153, and below, 50 % of
    // 80 % is 0.4 x 255 = 102.
    EXPECT_EQ(OctetChauffe(100.0f, 60.0f), 153);
    EXPECT_EQ(OctetChauffe(80.0f, 50.0f), 102);
    EXPECT_EQ(OctetChauffe(100.0f, 100.0f), 255);
    EXPECT_EQ(OctetChauffe(150.0f, 100.0f), 255) << "a ceiling above 100 % cannot wrap the byte";
    EXPECT_EQ(OctetChauffe(100.0f, -10.0f), 0);
    EXPECT_EQ(OctetChauffe(std::nanf(""), 50.0f), 0);
}

} // namespace
