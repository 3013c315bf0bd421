// Tool choice, the entry band and the typed move, rotation and stretch (totals since reset).
#include "aide_zone.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Fixture shared by the tests: one selected profile to transform, one unselected profile as a
// control, and helpers that stand in for the operator typing in the measure boxes. Each test gets
// a new instance, so totals and snapshots don't carry over between tests, though they do between
// steps of one test.
class Saisie : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PreparerZone(z);
        // Only the first profile is selected. It spans 0..20 by 0..40, so its centre is (10, 20),
        // and the expected coordinates in the tests below depend on these numbers.
        PlacerChaine(z, {Profil({{0, 0}, {20, 40}}, true), Profil({{100, 100}, {120, 100}})});
        z.Redessiner();
        z.InitialiserOutils();
    }

    // Puts the text in the box first, because ValiderSaisie receives only the index. Validation
    // may rewrite the box, so tests read the text again afterwards.
    void Taper(int index, const char *texte)
    {
        z.txtMesures[static_cast<size_t>(index)].Texte = QString::fromUtf8(texte);
        z.ValiderSaisie(index);
    }

    // Reading must also empty the list: the refusal loop expects exactly one 15 on every pass.
    std::vector<int> NumerosMessages() { return PrendreNumerosMessages(z); }

    ZoneTravail z;
};

TEST_F(Saisie, DeplacementEstUnTotal)
{
    Taper(0, "10");
    EXPECT_EQ(Coordonnees(z.SequencesTransf[0]),
              (std::vector<std::pair<float, float>>{{10, 0}, {30, 40}}));
    EXPECT_EQ(z.txtMesures[0].Texte, QStringLiteral("10.0"));
    EXPECT_EQ(z.SequencesTransf[0].Xmin, 10) << "boxes recomputed";
    Taper(0, "10");
    EXPECT_EQ(z.SequencesTransf[0].Points[0].X, 10) << "the same total twice moves nothing";
    // Going from a total of 10 to a total of 5 moves the selection back by 5; adding the typed
    // value would give 15.
    Taper(0, "5");
    EXPECT_EQ(z.SequencesTransf[0].Points[0].X, 5);
    // A decimal comma is accepted and shown again as a point. The second point goes from Y 40 to
    // 37.5.
    Taper(1, "-2,5");
    EXPECT_EQ(z.SequencesTransf[0].Points[1].Y, 37.5f);
    EXPECT_EQ(z.txtMesures[1].Texte, QStringLiteral("-2.5"));
    EXPECT_EQ(Coordonnees(z.SequencesTransf[1]),
              (std::vector<std::pair<float, float>>{{100, 100}, {120, 100}}))
        << "unselected profiles stay";
    // The position starts at 1 and four values were typed, so the repeated 10 counts as well.
    EXPECT_EQ(z.PositionAnnulation, 5) << "one snapshot per typed value";
}

TEST_F(Saisie, RotationsAffichees)
{
    struct Cas
    {
        const char *tape;
        const char *affiche;
    };
    // The cases run on one zone without a reset, so each typed angle replaces the previous total.
    // -30 and -400 both display 360 higher, which leaves the second one negative, and 359.6
    // displays as 0.0.
    const Cas cas[] = {{"-30", "330.0"}, {"400", "40.0"},  {"-400", "-40.0"}, {"90", "90.0"},
                       {"0", "0.0"},     {"359,6", "0.0"}, {"720", "0.0"}};
    z.OutilCourant = Outil::Tourner;
    for (const Cas &c : cas) {
        Taper(0, c.tape);
        EXPECT_EQ(z.txtMesures[0].Texte, QString::fromLatin1(c.affiche)) << c.tape;
    }
    EXPECT_TRUE(NumerosMessages().empty());
}

TEST_F(Saisie, RotationPuisRotationInverse)
{
    z.OutilCourant = Outil::Tourner;
    // Selection box 0..20 x 0..40, centre (10, 20).
    Taper(0, "90");
    // The corner (0, 0) lies at (-10, -20) from the centre. A quarter turn makes that (20, -10),
    // hence (30, 10).
    EXPECT_NEAR(z.SequencesTransf[0].Points[0].X, 30, 1e-4);
    EXPECT_NEAR(z.SequencesTransf[0].Points[0].Y, 10, 1e-4);
    z.Redessiner();
    Taper(0, "45");
    // The expected point is the original corner turned by 45 degrees in all, so typing 45 after 90
    // has to turn the selection back by 45.
    const double r = std::sqrt(10.0 * 10 + 20.0 * 20);
    const double a = std::atan2(-20.0, -10.0) + 3.14159265358979 / 4;
    EXPECT_NEAR(z.SequencesTransf[0].Points[0].X, 10 + r * std::cos(a), 1e-3);
    EXPECT_NEAR(z.SequencesTransf[0].Points[0].Y, 20 + r * std::sin(a), 1e-3);
    EXPECT_EQ(z.txtMesures[0].Texte, QStringLiteral("45.0"));
}

TEST_F(Saisie, EtirementsAutourDuCentre)
{
    z.OutilCourant = Outil::Etirer;
    z.InitialiserOutils();
    EXPECT_EQ(z.txtMesures[1].Texte, QStringLiteral("100.0"));
    Taper(0, "200");
    // Width 20 doubles to 40 around X 10, giving -10..30; Y is untouched.
    EXPECT_EQ(Coordonnees(z.SequencesTransf[0]),
              (std::vector<std::pair<float, float>>{{-10, 0}, {30, 40}}));
    EXPECT_EQ(z.Etirement.FacteurCumuleX, 2);
    // From a total of 200 %, reaching 50 % means scaling the present width of 40 by 0.25, which
    // gives 10, or 5..15.
    Taper(0, "50");
    EXPECT_EQ(Coordonnees(z.SequencesTransf[0]),
              (std::vector<std::pair<float, float>>{{5, 0}, {15, 40}}))
        << "half of the width before the first stretch";
    EXPECT_EQ(z.txtMesures[0].Texte, QStringLiteral("50.0"));
}

// The stretch drag mirrors with Alt; where the window manager takes Alt-drags for itself the
// typed stretch is the way to mirror, so a negative factor is accepted and mirrors the
// selection about its centre on that axis.
TEST_F(Saisie, EtirementNegatifMiroite)
{
    z.OutilCourant = Outil::Etirer;
    z.InitialiserOutils();
    Taper(0, "-100");
    EXPECT_TRUE(NumerosMessages().empty());
    // Points keep their order, so the mirror shows as swapped X values: 0 becomes 20 and 20
    // becomes 0.
    EXPECT_EQ(Coordonnees(z.SequencesTransf[0]),
              (std::vector<std::pair<float, float>>{{20, 0}, {0, 40}}));
    EXPECT_EQ(z.txtMesures[0].Texte, QStringLiteral("-100.0"));
    Taper(0, "100");
    EXPECT_EQ(Coordonnees(z.SequencesTransf[0]),
              (std::vector<std::pair<float, float>>{{0, 0}, {20, 40}}))
        << "back to 100 % undoes the mirror";
}

// Regression guard: a typed 0 % flattened the selection and left a total of 0 that the next
// typed factor divided by. Refused now, like text that is not a number.
TEST_F(Saisie, ValeursRefuseesAvecLeMessage15)
{
    struct Cas
    {
        int16_t outil;
        int index;
        const char *texte;
    };
    const Cas cas[] = {
        {2, 0, "0"},         {2, 1, "0,0"},       {2, 0, "-"},       {2, 0, ""},
        {1, 0, ""},          {1, 0, "5-"},        {1, 0, "2000000"}, {0, 0, "1000001"},
        {0, 1, "-99999999"}, {2, 0, "100000001"},
    };
    for (const Cas &c : cas) {
        z.OutilCourant = static_cast<Outil>(c.outil);
        z.InitialiserOutils();
        // Taken again for each case, since a refusal must leave both the points and the undo
        // position as they were.
        const auto avant = Coordonnees(z.SequencesTransf[0]);
        const int32_t position = z.PositionAnnulation;
        Taper(c.index, c.texte);
        EXPECT_EQ(NumerosMessages(), std::vector<int>{15}) << c.outil << " " << c.texte;
        EXPECT_EQ(Coordonnees(z.SequencesTransf[0]), avant) << c.texte;
        EXPECT_EQ(z.PositionAnnulation, position) << c.texte;
        EXPECT_EQ(z.SelectionnerTexteSaisie, c.index);
        EXPECT_EQ(z.txtMesures[static_cast<size_t>(c.index)].Texte, QString::fromUtf8(c.texte))
            << "the text stays in the box";
    }
    z.OutilCourant = Outil::Deplacer;
    Taper(0, "");
    EXPECT_TRUE(NumerosMessages().empty()) << "an empty move box reads as 0 and is applied";
}

// The largest values allowed, 1,000,000 either way, are applied like any other.
TEST_F(Saisie, ValeursLimitesAppliquees)
{
    struct Cas
    {
        int16_t outil;
        int index;
        const char *texte;
    };
    // Transformations pile up from case to case, so only a change is checked. 1,000,000 degrees is
    // 2,777 full turns plus 280 degrees, so the rotation does move the points.
    const Cas cas[] = {{0, 0, "1000000"},  {0, 1, "-1000000"}, {1, 0, "1000000"},
                       {1, 0, "-1000000"}, {2, 0, "1000000"},  {2, 1, "-1000000"}};
    for (const Cas &c : cas) {
        z.OutilCourant = static_cast<Outil>(c.outil);
        z.InitialiserOutils();
        const auto avant = Coordonnees(z.SequencesTransf[0]);
        Taper(c.index, c.texte);
        EXPECT_TRUE(NumerosMessages().empty()) << c.outil << " " << c.texte;
        EXPECT_NE(Coordonnees(z.SequencesTransf[0]), avant) << c.outil << " " << c.texte;
    }
}

TEST_F(Saisie, QuitterSansTabRemetLesTotaux)
{
    Taper(0, "10");
    z.txtMesures[0].Texte = QStringLiteral("77");
    // False means leaving without Tab: the typed 77 is dropped and the applied total comes back.
    z.QuitterSaisie(0, false);
    EXPECT_EQ(z.txtMesures[0].Texte, QStringLiteral("10.0"));
    z.txtMesures[1].Texte = QStringLiteral("3");
    // Leaving with Tab applies the 3, and from the second box the focus wraps round to the first.
    z.QuitterSaisie(1, true);
    EXPECT_EQ(z.SequencesTransf[0].Points[0].Y, 3);
    EXPECT_EQ(z.FocusSaisie, 0);
}

TEST_F(Saisie, ChoixDOutilEtBandeau)
{
    z.ChoisirOutil(5);
    EXPECT_TRUE(z.CouleurProfils);
    EXPECT_TRUE(z.VoirPoints);
    EXPECT_FALSE(z.txtMesures[0].Visible);
    EXPECT_EQ(z.ImagePointeur, 10);
    // Leaving tool 5 hides the points again but keeps the profile colouring it switched on.
    z.ChoisirOutil(0);
    EXPECT_FALSE(z.VoirPoints);
    EXPECT_TRUE(z.CouleurProfils);
    EXPECT_EQ(z.lblMesures[0].Texte, QStringLiteral("X (mm) :"));
    EXPECT_TRUE(z.txtMesures[0].Actif) << "a selection exists";
    z.ChoisirOutil(2);
    EXPECT_EQ(z.lblMetre.GaucheTwips, 4500);
    EXPECT_TRUE(z.lblMetre.Visible);
    // Must follow tool 2, whose label position of 4500 is the one expected to remain.
    z.ChoisirOutil(4);
    EXPECT_EQ(z.lblMetre.Texte, QStringLiteral("0.0 mm"));
    EXPECT_EQ(z.lblMetre.GaucheTwips, 4500) << "the measure keeps the position";
    z.ChoisirOutil(1);
    EXPECT_FALSE(z.txtMesures[1].Visible);
    z.DeselectionnerSequencesTransf();
    EXPECT_FALSE(z.txtMesures[0].Actif) << "no selection: fields shown but disabled";
    EXPECT_TRUE(z.txtMesures[0].Visible);
    EXPECT_EQ(z.PositionAnnulation, 1) << "tool changes store no snapshot";
}

} // namespace
