// Block size entry and its limits, the project box, fit and centre in the block.
#include "aide_zone.h"

#include <gtest/gtest.h>

namespace {

// Checks block size entry, its limits, and the fit and centring that follow, straight on a
// ZoneTravail without a window. A test sets BlocX, BlocY and the Centrer flags, places a chain if
// it needs one, then calls AjusterEtCentrerDansBloc directly or goes through ValiderBloc, which
// reads txtBloc and leads to the same fit. Index 0 of txtBloc is the height BlocY and index 1 the
// width BlocX; in Centrer, 0 asks for the fit, 1 for centring in X and 2 in Y. Expected numbers
// depend on the margins set in SetUp.
class Bloc : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PreparerZone(z);
        z.Machine.MargeOrigineBloc = 5;
        // Together with the 5 mm origin margin this sets the widest width that can be typed: 5 +
        // 9979 + 15 = 9999.
        z.Machine.MargeFilBloc = 15;
        // Shifts the centre of the block in X only, so centred projects sit at BlocX / 2 + 5.
        z.Machine.MargeOrigineBlocCourante = 5;
        // Stores the first snapshot, so PositionAnnulation is 1 when a test body starts.
        z.Redessiner();
    }
    ZoneTravail z;
};

TEST_F(Bloc, LimitesDeSaisie)
{
    struct Cas
    {
        int index;
        const char *texte;
        bool accepte;
    };
    // The height may reach 9999 because no margin is added to it, while the width stops at 9979.
    // "1" is refused but "1.5" accepted, and a comma works as the decimal separator.
    const Cas cas[] = {
        {0, "1", false},   {0, "2", true},    {0, "9999", true}, {0, "10000", false},
        {1, "1", false},   {1, "2", true},    {1, "9979", true}, {1, "9980", false},
        {0, "abc", false}, {0, "", false},    {1, "-5", false},  {1, "300,5", true},
        {0, "1.5", true},  {1, "1e9", false},
    };
    for (const Cas &c : cas) {
        // Both sides go back to known values, so a refusal can be recognised by an unchanged 500
        // or 300. An accepted text in the table must therefore differ from these two.
        z.BlocX = 500;
        z.BlocY = 300;
        z.txtBloc[static_cast<size_t>(c.index)] = QString::fromLatin1(c.texte);
        const int32_t avant = z.PositionAnnulation;
        EXPECT_EQ(z.ValiderBloc(c.index), c.accepte) << c.index << " " << c.texte;
        const float stocke = c.index == 0 ? z.BlocY : z.BlocX;
        if (c.accepte) {
            EXPECT_NE(stocke, c.index == 0 ? 300.0f : 500.0f) << c.texte;
            // An accepted entry stores one snapshot; the undo position stops at 20.
            EXPECT_EQ(z.PositionAnnulation, std::min(avant + 1, 20)) << c.texte;
        } else {
            EXPECT_EQ(stocke, c.index == 0 ? 300.0f : 500.0f) << c.texte;
            EXPECT_EQ(z.txtBloc[static_cast<size_t>(c.index)],
                      c.index == 0 ? QStringLiteral("300") : QStringLiteral("500"))
                << "a refused value shows the stored one again: " << c.texte;
            EXPECT_EQ(z.SelectionnerTexteBloc, c.index);
            EXPECT_EQ(z.PositionAnnulation, avant);
        }
    }
}

TEST_F(Bloc, QuitterAvecTabValideSinonRestaure)
{
    z.BlocX = 500;
    z.txtBloc[1] = QStringLiteral("300");
    // The flag tells whether the field is left by validating: false puts the stored 500 back in
    // the text, true applies the typed 300 and moves the focus to the other field.
    z.QuitterBloc(1, false);
    EXPECT_EQ(z.BlocX, 500);
    EXPECT_EQ(z.txtBloc[1], QStringLiteral("500"));
    z.txtBloc[1] = QStringLiteral("300");
    z.QuitterBloc(1, true);
    EXPECT_EQ(z.BlocX, 300);
    EXPECT_EQ(z.FocusBloc, 0);
}

TEST_F(Bloc, ControleDimensionsBloc)
{
    z.BlocX = 0;
    z.BlocY = 10000;
    z.ControleDimensionsBloc();
    // A size out of range becomes the ceiling, even when it was too small: 0 gives 9999, not 2.
    EXPECT_EQ(z.BlocX, 9999);
    EXPECT_EQ(z.BlocY, 9999);
    z.BlocX = 9980; // 5 + 9980 + 15 is above 9999
    z.BlocY = 390;
    z.ControleDimensionsBloc();
    // The replacement value is not itself held to the margin sum: 9980 is too wide with its
    // margins, yet 9999 is what gets stored.
    EXPECT_EQ(z.BlocX, 9999);
    EXPECT_EQ(z.txtBloc[0], QStringLiteral("390"));
}

TEST_F(Bloc, EncombrementProjet)
{
    z.CalculerEncombrementProjet();
    // With an empty chain the project box is the machine's travel, 980 x 510.
    EXPECT_EQ(z.XmaxProjet, 980);
    EXPECT_EQ(z.YmaxProjet, 510);
    PlacerChaine(z, {Profil({{10, 20}, {30, -5}}), Profil({{-2, 7}})});
    z.CalculerEncombrementProjet();
    // The single point at (-2, 7) counts as a profile of its own and gives the minimum in X, while
    // the other three limits come from the first profile.
    EXPECT_EQ(z.XminProjet, -2);
    EXPECT_EQ(z.XmaxProjet, 30);
    EXPECT_EQ(z.YminProjet, -5);
    EXPECT_EQ(z.YmaxProjet, 20);
}

TEST_F(Bloc, AjusterDoubleLeProjetAutourDeSonCoinInferieurGauche)
{
    PlacerChaine(z, {Profil({{10, 20}, {110, 70}})});
    // The 3 mm margins on both sides leave 206 - 6 = 200. The 100 x 50 project could grow by 2 in
    // X and 4 in Y; the smaller factor wins, so (110, 70) goes to (10 + 200, 20 + 100).
    z.BlocX = 206;
    z.BlocY = 206;
    z.EchelleProjet = 1.5f;
    z.Centrer = {true, false, false};
    z.AjusterEtCentrerDansBloc();
    EXPECT_EQ(Coordonnees(z.SequencesTransf[0]),
              (std::vector<std::pair<float, float>>{{10, 20}, {210, 120}}));
    // The fit multiplies the scale already there: 1.5 x 2 = 3.
    EXPECT_EQ(z.EchelleProjet, 3.0f);
    EXPECT_EQ(z.SequencesTransf[0].Xmax, 210) << "boxes are recomputed";
}

TEST_F(Bloc, CentrerSurLesMilieuxDuBloc)
{
    PlacerChaine(z, {Profil({{0, 0}, {100, 50}})});
    z.BlocX = 300;
    z.BlocY = 200;
    z.Centrer = {false, true, true};
    z.EchelleProjet = 2;
    z.AjusterEtCentrerDansBloc();
    // In X the middle is 300 / 2 + 5 = 155, hence 105 to 205; in Y it is 200 / 2 = 100 with no
    // margin, hence 75 to 125.
    EXPECT_EQ(Coordonnees(z.SequencesTransf[0]),
              (std::vector<std::pair<float, float>>{{105, 75}, {205, 125}}));
    EXPECT_EQ(z.EchelleProjet, 1) << "without the fit the scale starts again at 1";
}

TEST_F(Bloc, DimensionNulleDonneLeMessage16SansCentrer)
{
    // A horizontal line has no height to divide by. Message 16 then stops the whole operation, so
    // points and scale stay as they were although centring is also asked for.
    PlacerChaine(z, {Profil({{10, 20}, {110, 20}})});
    z.Centrer = {true, true, true};
    z.EchelleProjet = 2;
    z.AjusterEtCentrerDansBloc();
    const auto messages = z.PrendreMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Numero, 16);
    EXPECT_EQ(Coordonnees(z.SequencesTransf[0]),
              (std::vector<std::pair<float, float>>{{10, 20}, {110, 20}}));
    EXPECT_EQ(z.EchelleProjet, 2);
}

TEST_F(Bloc, ChaineVideMultiplieEchelleParLeFacteurDeLaCourse)
{
    z.Centrer = {true, false, false};
    z.BlocX = 496; // room 490 for 980 mm of travel: 0.5
    // Leaves 510 for 510 mm of travel, a factor of 1, so the width decides.
    z.BlocY = 516;
    z.txtBloc[1] = QStringLiteral("496");
    // BlocX already holds 496, so this also shows that validating an unchanged size runs the fit.
    ASSERT_TRUE(z.ValiderBloc(1));
    EXPECT_FLOAT_EQ(z.EchelleProjet, 0.5f);
}

// Regression guard: a block side of 6 mm or less leaves no room inside the two 3 mm margins;
// the factor came out 0 or negative and collapsed or mirrored the whole project.
TEST_F(Bloc, FacteurNonPositifLaisseLeProjetEtLEchelle)
{
    PlacerChaine(z, {Profil({{10, 20}, {110, 70}})});
    z.Centrer = {true, false, false};
    z.EchelleProjet = 1.5f;
    // The room left is 0, -1 and -4 mm. The entry is still accepted; only the fit is skipped.
    for (const char *cote : {"6", "5", "2"}) {
        z.txtBloc[1] = QString::fromLatin1(cote);
        ASSERT_TRUE(z.ValiderBloc(1)) << cote;
        EXPECT_EQ(Coordonnees(z.SequencesTransf[0]),
                  (std::vector<std::pair<float, float>>{{10, 20}, {110, 70}}))
            << cote;
        EXPECT_EQ(z.EchelleProjet, 1.5f) << cote;
    }
    // Must come after the refused factors, since this fit does rewrite the points: 1 mm of room
    // for 100 mm gives a factor of 0.01.
    z.txtBloc[1] = QStringLiteral("7");
    ASSERT_TRUE(z.ValiderBloc(1));
    EXPECT_FLOAT_EQ(z.SequencesTransf[0].Largeur, 1.0f) << "7 mm leaves 1 mm of room";
}

TEST_F(Bloc, CaseCentrerRefaitLAjustementSeulementAvecDesProfils)
{
    z.ChangerCentrer(1, true);
    EXPECT_EQ(z.PositionAnnulation, 1) << "no profile: only the box state changes";
    PlacerChaine(z, {Profil({{0, 0}, {100, 50}})});
    z.ChangerCentrer(2, true);
    EXPECT_EQ(z.PositionAnnulation, 2);
    // Ymin + Ymax equals BlocY exactly when the middle is at BlocY / 2.
    EXPECT_FLOAT_EQ(z.SequencesTransf[0].Ymin + z.SequencesTransf[0].Ymax, z.BlocY);
}

TEST_F(Bloc, DeselectionnerRemetLesOutilsAZero)
{
    PlacerChaine(z, {Profil({{0, 0}, {1, 1}}, true), Profil({{5, 5}, {6, 6}}, true)});
    // Stands for a move already made; deselecting must clear this total, or the next selection
    // would start from 12.
    z.Deplacement.DeplacementCumuleX = 12;
    z.DeselectionnerSequencesTransf();
    EXPECT_EQ(z.NbSelection, 0);
    EXPECT_FALSE(z.SequencesTransf[0].EstSelectionnee());
    EXPECT_FALSE(z.SequencesTransf[1].EstSelectionnee());
    EXPECT_EQ(z.Deplacement.DeplacementCumuleX, 0);
}

} // namespace
