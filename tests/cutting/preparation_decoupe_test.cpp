/*
 * Checks the calculations behind a cut as functions of their arguments, without the globals of a
 * full preparation. An approach and a return are built around the block, the cut path is shifted
 * by half the kerf and clipped to the machine's area, and the three parts are joined into one path
 * with a speed on each point. Separate tests take the pieces alone, and the CalculerTrajetsDecoupe
 * tests take the whole chain, including its failures. The last tests cover the duration and
 * information texts, and the comparison of stored material values with those in force, where the
 * settings file is read.
 */
#include "cutting/model/preparation_decoupe.h"

#include "core/model/gestion_ini.h"
#include "outils_decoupe.h"
#include "support/temp_home.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// First point of the cut path, where the approaches in the table end.
constexpr PointXY F{50, 30};
// Last point of the cut path, where the returns in the table start.
constexpr PointXY L{70, 20};

// The example machine with its distance from origin to block replaced by o, so that cases can fall
// on either side of the 15 mm clearance.
MesuresMachine Machine(bool haut, float o = 5)
{
    MesuresMachine m = MachineExemple(haut);
    m.MargeOrigineBloc = o;
    return m;
}

// Approach and return for the examples' block of 200 x 100 mm (m = 15, travel 980 x 510).
// Rapid points are marked with a 0 code and true.
TEST(CreationTrajetsApprocheRetour, EveryRowOfTheTables)
{
    // The expected corners follow from o, the block and m. Passing over a block 100 high gives Y =
    // 100 + 15 = 115, and passing to its right gives X = 5 + 200 + 15 = 220. Both are capped by
    // the travel: a block 500 high would need 515 and gets 510, a block 970 wide would need 990
    // and gets 980.
    const struct
    {
        const char *cas;
        // Home is at Y = 0 when the origin is at the bottom and at Y = 510 when it is at the top;
        // the paths start and end there.
        MesuresMachine machine;
        DimensionsBloc bloc;
        // Style 0 enters from the left at the height of the cut, style 1 comes down from above the
        // block, and style 2 goes round and enters from the right.
        int style;
        // When false, no point is flagged rapid, and corners that only separate a rapid stretch
        // from a slow one can disappear from the approach.
        bool rapide;
        // A rapid flag belongs to the move that leaves the point. In the first case (0, 0) is
        // unflagged, so the climb to 115 is slow, while (220, 115) is flagged, so the descent to
        // 30 is rapid.
        std::vector<PointAttendu> approche;
        // Runs from the last cut point back to home. With style 0 and o = 30 it leaves the block
        // slowly as far as X = 30 - 15 = 15, then turns rapid.
        std::vector<PointAttendu> retour;
    } cas[] = {
        {"bottom, style 2: first move slow as o < m",
         Machine(false),
         {200, 100},
         2,
         true,
         {{0, 0}, {0, 115, 0, true}, {220, 115, 0, true}, {220, 30}, {50, 30}},
         {{70, 20}, {220, 20, 0, true}, {220, 115, 0, true}, {0, 115, 0, true}, {0, 0, 0, true}}},
        {"bottom, style 0, o = 30",
         Machine(false, 30),
         {200, 100},
         0,
         true,
         {{0, 0, 0, true}, {0, 30, 0, true}, {15, 30}, {50, 30}},
         {{70, 20}, {15, 20, 0, true}, {0, 20, 0, true}, {0, 0, 0, true}}},
        {"bottom, style 0, o = 5",
         Machine(false),
         {200, 100},
         0,
         true,
         {{0, 0}, {0, 30}, {50, 30}},
         {{70, 20}, {0, 20, 0, true}, {0, 0, 0, true}}},
        {"bottom, style 0, o = 30, slow",
         Machine(false, 30),
         {200, 100},
         0,
         false,
         {{0, 0}, {0, 30}, {50, 30}},
         {{70, 20}, {15, 20}, {0, 20}, {0, 0}}},
        {"bottom, style 1",
         Machine(false, 30),
         {200, 100},
         1,
         true,
         {{0, 0, 0, true}, {0, 115, 0, true}, {50, 115}, {50, 30}},
         {{70, 20}, {70, 115, 0, true}, {0, 115, 0, true}, {0, 0, 0, true}}},
        {"bottom, style 1, block above the travel",
         Machine(false),
         {200, 500},
         1,
         true,
         {{0, 0}, {0, 510}, {50, 510}, {50, 30}},
         {{70, 20}, {70, 510}, {0, 510, 0, true}, {0, 0, 0, true}}},
        {"bottom, style 2, block wider than the travel",
         Machine(false),
         {970, 100},
         2,
         true,
         {{0, 0}, {0, 115, 0, true}, {980, 115}, {980, 30}, {50, 30}},
         {{70, 20}, {980, 20}, {980, 115, 0, true}, {0, 115, 0, true}, {0, 0, 0, true}}},
        {"top, style 0, o = 5: no rapid approach",
         Machine(true),
         {200, 100},
         0,
         true,
         {{0, 510}, {0, 30}, {50, 30}},
         {{70, 20}, {0, 20, 0, true}, {0, 510, 0, true}}},
        {"top, style 0, o = 30",
         Machine(true, 30),
         {200, 100},
         0,
         true,
         {{0, 510, 0, true}, {0, 30, 0, true}, {15, 30}, {50, 30}},
         {{70, 20}, {15, 20, 0, true}, {0, 20, 0, true}, {0, 510, 0, true}}},
        {"top, style 0, o = m: first move rapid, no run to the block",
         Machine(true, 15),
         {200, 100},
         0,
         true,
         {{0, 510, 0, true}, {0, 30}, {50, 30}},
         {{70, 20}, {0, 20, 0, true}, {0, 510, 0, true}}},
        {"top, style 1",
         Machine(true),
         {200, 100},
         1,
         true,
         {{0, 510, 0, true}, {50, 510, 0, true}, {50, 115}, {50, 30}},
         {{70, 20}, {70, 115, 0, true}, {70, 510, 0, true}, {0, 510, 0, true}}},
        {"top, style 1, block 495 high",
         Machine(true),
         {200, 495},
         1,
         true,
         {{0, 510, 0, true}, {50, 510}, {50, 30}},
         {{70, 20}, {70, 510}, {0, 510}}},
        {"top, style 2",
         Machine(true),
         {200, 100},
         2,
         true,
         {{0, 510, 0, true}, {220, 510, 0, true}, {220, 30}, {50, 30}},
         {{70, 20}, {220, 20, 0, true}, {220, 510, 0, true}, {0, 510, 0, true}}},
        {"top, style 2, Xr beyond the travel",
         Machine(true),
         {970, 100},
         2,
         true,
         {{0, 510, 0, true}, {980, 510, 0, true}, {980, 115}, {980, 30}, {50, 30}},
         {{70, 20}, {980, 20}, {980, 115, 0, true}, {980, 510, 0, true}, {0, 510, 0, true}}},
        {"top, style 2, Xr beyond the travel, slow",
         Machine(true),
         {970, 100},
         2,
         false,
         {{0, 510}, {980, 510}, {980, 30}, {50, 30}},
         {{70, 20}, {980, 20}, {980, 510}, {0, 510}}},
        {"top, style 2, Xr beyond, block 493 high",
         Machine(true),
         {970, 493},
         2,
         true,
         {{0, 510, 0, true}, {980, 510}, {980, 30}, {50, 30}},
         {{70, 20}, {980, 20}, {980, 510, 0, true}, {0, 510, 0, true}}},
    };
    for (const auto &c : cas) {
        // The final true also compares the rapid flags. A wrong point count ends only the helper,
        // so the return is still compared after a failed approach.
        ComparerChemin(CreationTrajetApproche(c.style, c.rapide, F, c.machine, c.bloc), c.approche,
                       std::string(c.cas) + ", approach", true);
        ComparerChemin(CreationTrajetRetour(c.style, c.rapide, L, c.machine, c.bloc), c.retour,
                       std::string(c.cas) + ", return", true);
    }
}

TEST(DecalagePourOption, HalfTheKerfLeftNoneOrRight)
{
    // The sign carries the side: negative is left of the direction of travel, positive is right.
    EXPECT_FLOAT_EQ(DecalagePourOption(OptionDecalage::Gauche, 1.2f), -0.6f);
    EXPECT_FLOAT_EQ(DecalagePourOption(OptionDecalage::Droite, 1.2f), 0.6f);
    EXPECT_EQ(DecalagePourOption(OptionDecalage::Sans, 1.2f), 0.0f);
    // A negative kerf must not swap the sides, so its absolute value is halved.
    EXPECT_FLOAT_EQ(DecalagePourOption(OptionDecalage::Gauche, -1.2f), -0.6f);
    EXPECT_FLOAT_EQ(DecalagePourOption(OptionDecalage::Droite, -1.2f), 0.6f);
}

// Speed 6 and kerf 2 differ from the example machine's 4 and 1, so each result shows whether the
// table or the value in force was used.
ParametresDecoupe Parametres(OptionDecalage option, bool expert = false)
{
    ParametresDecoupe p;
    p.Machine = MachineExemple();
    p.Bloc = {200, 100};
    p.ModeExpert = expert;
    p.VitesseCourante = 6;
    p.SaigneeCourante = 2;
    p.Decalage = option;
    return p;
}

TEST(CalculerTrajetsDecoupe, KerfOptionsMoveTheCutPath)
{
    // A horizontal run to the right: its left is upwards.
    const Sequence cut = Chemin({{50, 30}, {150, 30}});
    // Normal mode uses the table's kerf of 1 mm, Expert mode the kerf in force; a negative kerf
    // gives the same offsets as its absolute value.
    const struct
    {
        OptionDecalage option;
        bool expert;
        float saignee;  // in force, Expert mode
        float decalage; // applied, mm
        float y;        // of the offset path
    } cas[] = {
        {OptionDecalage::Gauche, false, 2, -0.5f, 30.5f},
        {OptionDecalage::Sans, false, 2, 0, 30},
        {OptionDecalage::Droite, false, 2, 0.5f, 29.5f},
        {OptionDecalage::Gauche, true, 2, -1, 31},
        {OptionDecalage::Droite, true, 2, 1, 29},
        {OptionDecalage::Gauche, true, -2, -1, 31},
        {OptionDecalage::Sans, true, -2, 0, 30},
        {OptionDecalage::Droite, true, -2, 1, 29},
    };
    for (const auto &c : cas) {
        ParametresDecoupe p = Parametres(c.option, c.expert);
        // Set in Normal mode too, where the expected 0.5 mm shows that it is ignored.
        p.SaigneeCourante = c.saignee;
        const TrajetsDecoupe t = CalculerTrajetsDecoupe(cut, p);
        ASSERT_EQ(t.Statut, StatutTrajetsDecoupe::Reussi);
        EXPECT_FLOAT_EQ(t.DecalageApplique, c.decalage);
        ASSERT_EQ(t.SequenceDecalee.Points.size(), 2u);
        // The run goes to the right, so a left offset raises it: Expert mode with kerf 2 gives -1
        // and Y = 30 + 1 = 31.
        EXPECT_FLOAT_EQ(t.SequenceDecalee.Points[0].Y, c.y);
        EXPECT_FLOAT_EQ(t.TrajetApproche.Points.back().Y, c.y) << "the approach ends on it";
        // Shifting a horizontal run changes only its Y, so the return still starts at X = 150.
        EXPECT_FLOAT_EQ(t.TrajetRetour.Points.front().X, 150);
        // Even the lowest offset path, at Y = 29, is far above the plate line at Y = 1.
        EXPECT_FALSE(t.Depassement);
    }
}

TEST(CalculerTrajetsDecoupe, FinalPathPointsAndSpeeds)
{
    // Home at the bottom, styles 0 and o = 5: approach of 3 points, return of 3 points.
    const Sequence cut = Chemin({{50, 30}, {150, 30}, {150, 80}, {60, 80}});
    for (const bool expert : {false, true}) {
        const TrajetsDecoupe t =
            CalculerTrajetsDecoupe(cut, Parametres(OptionDecalage::Sans, expert));
        ASSERT_EQ(t.Statut, StatutTrajetsDecoupe::Reussi);
        // Each joint is stored once although two parts contain it, hence the 2 taken off: 8
        // points.
        ASSERT_EQ(t.TrajetDecoupe.Points.size(), 3u + 4u + 3u - 2u);
        const float decoupe = expert ? 6.0f : 4.0f;
        for (const PointSequence &p : t.TrajetDecoupe.Points) {
            // Rapid points take the table's 12 in both modes; only the cutting speed depends on
            // the mode.
            EXPECT_EQ(p.Vitesse, p.Rapide ? 12.0f : decoupe) << "expert " << expert;
        }
        EXPECT_FALSE(t.TrajetDecoupe.Points[0].Rapide) << "o < m";
        EXPECT_TRUE(t.TrajetDecoupe.Points[7].Rapide) << "return along X = 0";
        // Index 2 is the joint with the approach and index 5 the joint with the return, so the
        // four cut points fill 2 to 5.
        EXPECT_EQ(t.TrajetDecoupe.Points[2].X, 50);
        EXPECT_EQ(t.TrajetDecoupe.Points[5].X, 60);
    }
}

TEST(AssemblageTrajetsPourDecoupe, CountsAndCopiesWholePoints)
{
    Sequence approche = Chemin({{0, 0}, {0, 10}, {5, 10}});
    Sequence decalee;
    for (int i = 0; i < 10; ++i) {
        PointSequence p;
        p.X = 5 + float(i);
        p.Y = 10;
        // Only the last point carries a border code, which makes it possible to tell whose copy
        // survives at the joint with the return.
        p.CodeBord = int16_t(i == 9 ? 3 : 0);
        decalee.Points.push_back(p);
    }
    Sequence retour = Chemin({{14, 10}, {14, 50}, {0, 50}, {0, 0}});
    retour.Points[1].Rapide = true;
    const Sequence t = AssemblageTrajetsPourDecoupe(approche, decalee, retour);
    // 3 + 10 + 4 points, less one for each of the two joints.
    ASSERT_EQ(t.Points.size(), 15u);
    // The joint keeps the offset path's border code; the return's own first point has code 0.
    EXPECT_EQ(t.Points[11].CodeBord, 3);
    // The second point of the return follows the joint directly and must keep its rapid flag.
    EXPECT_TRUE(t.Points[12].Rapide);
    // Without a cut path the result is empty; the approach must not be joined straight to the
    // return.
    EXPECT_TRUE(AssemblageTrajetsPourDecoupe(approche, Sequence(), retour).Points.empty());
}

TEST(CalculerTrajetsDecoupe, ClippedOffsetPathRaisesTheOverrun)
{
    // The right offset of a run along the plate line goes below it; the run up stays inside.
    const TrajetsDecoupe t = CalculerTrajetsDecoupe(Chemin({{50, 1}, {150, 1}, {150, 50}}),
                                                    Parametres(OptionDecalage::Droite));
    EXPECT_EQ(t.Statut, StatutTrajetsDecoupe::Reussi);
    EXPECT_TRUE(t.Depassement);
    // The right offset puts the run at Y = 0.5 and the climb at X = 150.5. Everything below the
    // plate line at Y = 1 is cut away, so the path starts at (150.5, 1) with border code 4.
    ComparerChemin(t.SequenceDecalee, {{150.5f, 1, 4}, {150.5f, 50}}, "clipped offset path");
}

// Regression guards: failures that left empty arrays behind for the approach, the final path and
// the preview to read.
TEST(CalculerTrajetsDecoupe, FailuresLeaveNothingBehind)
{
    const struct
    {
        const char *cas;
        Sequence cut;
        OptionDecalage option;
        StatutTrajetsDecoupe statut;
        int message;
    } cas[] = {
        {"empty cut path", Sequence(), OptionDecalage::Gauche, StatutTrajetsDecoupe::TrajetVide,
         37},
        {"two points closer than 0.01 mm", Chemin({{50, 30}, {50.005f, 30.005f}, {80, 40}}),
         OptionDecalage::Gauche, StatutTrajetsDecoupe::DecalageRefuse, 1},
        {"offset path wholly below the plate", Chemin({{50, 1}, {150, 1}}), OptionDecalage::Droite,
         StatutTrajetsDecoupe::DecalageHorsZone, 37},
    };
    for (const auto &c : cas) {
        ParametresDecoupe p = Parametres(c.option);
        p.Machine.SaigneeParDefaut = 4; // 2 mm to the right: below the plate line
        const TrajetsDecoupe t = CalculerTrajetsDecoupe(c.cut, p);
        // The status tells the causes apart, while the message number does not: an empty path and
        // one wholly outside both give 37.
        EXPECT_EQ(t.Statut, c.statut) << c.cas;
        EXPECT_EQ(t.Message, c.message) << c.cas;
        EXPECT_TRUE(t.SequenceDecalee.Points.empty()) << c.cas;
        // The approach and the return have to be empty as well, although they could be computed
        // without a usable offset path.
        EXPECT_TRUE(t.TrajetApproche.Points.empty()) << c.cas;
        EXPECT_TRUE(t.TrajetRetour.Points.empty()) << c.cas;
        EXPECT_TRUE(t.TrajetDecoupe.Points.empty()) << c.cas;
    }
}

// Regression guard: a one-point cut path cannot be offset; the offset routine returns it as it
// stands, and the information text claimed the offset of the option all the same.
TEST(CalculerTrajetsDecoupe, OnePointPathIsNotOffset)
{
    const TrajetsDecoupe t =
        CalculerTrajetsDecoupe(Chemin({{50, 30}}), Parametres(OptionDecalage::Gauche));
    ASSERT_EQ(t.Statut, StatutTrajetsDecoupe::Reussi);
    // The left option with the table's 1 mm kerf would normally give -0.5; zero is reported
    // because nothing was moved.
    EXPECT_EQ(t.DecalageApplique, 0.0f);
    ASSERT_EQ(t.SequenceDecalee.Points.size(), 1u);
    EXPECT_EQ(t.SequenceDecalee.Points[0].X, 50);
    // The single point is both the end of the approach and the start of the return, so 5 points
    // remain.
    EXPECT_EQ(t.TrajetDecoupe.Points.size(), 3u + 1u + 3u - 2u);
}

TEST(TexteDureeDecoupe, SecondsMinutesHoursDays)
{
    const struct
    {
        // Fractions of a second are not shown: 59.4 gives 59.
        float secondes;
        // Smaller units stay even when they are zero, as in 3600. The longest case breaks down as
        // 90061 = 86400 + 3600 + 60 + 1. Spacing is compared exactly, and the form starting with
        // hours has no space before its final s.
        const char *texte;
    } cas[] = {
        {59.4f, "59 s."},          {0, "0 s."},
        {61, "1 min. 1 s."},       {3725, "1 h. 2 min. 5s."},
        {3600, "1 h. 0 min. 0s."}, {90061, "1 j. 1 h. 1 min. 1 s."},
    };
    for (const auto &c : cas) {
        EXPECT_EQ(TexteDureeDecoupe(c.secondes), QString::fromUtf8(c.texte)) << c.secondes;
    }
}

TEST(TexteInformationDecoupe, ThreeLinesOnlyTheSpeedWithAPoint)
{
    DonneesInformationDecoupe d;
    d.ModeExpert = true;
    // Halfway between two tenths, and expected to round up to 4.3.
    d.Vitesse = 4.25f;
    d.Chauffe = 62.5f;
    d.DecalageApplique = -0.6f;
    d.NomMatiere = QStringLiteral("Polystyrène");
    d.Saignee = 1.2f;
    // The duration follows the label directly, with no space added.
    d.LibelleDuree = QStringLiteral("Durée :");
    d.Secondes = 61;
    EXPECT_EQ(TexteInformationDecoupe(d, QStringLiteral(",")),
              QStringLiteral("Vitesse : 4.3mm/s - Durée :1 min. 1 s.\r\n"
                             "Chauffe : 62,5% - Décalage : -0,6mm\r\n"
                             "Matière : Polystyrène - Saignée : 1,2mm"));
}

TEST(ComparerValeursMatiere, WhichQuestionIsAsked)
{
    // Stored heat, speed and kerf; each case below changes some of them in the values in force.
    const ValeursMatiere stockees{60, 4, 1.2f};
    const struct
    {
        const char *cas;
        bool expert;
        ValeursMatiere enVigueur;
        // Expert mode asks when speed or kerf differs. Normal mode compares the heat alone, so a
        // speed and kerf of 9 raise no question but a heat of 61 against 60 does.
        QuestionMatiere question;
    } cas[] = {
        {"expert, same values", true, {60, 4, 1.2f}, QuestionMatiere::Aucune},
        {"expert, speed differs", true, {60, 5, 1.2f}, QuestionMatiere::ParametresExpert},
        {"expert, kerf differs", true, {60, 4, 1.3f}, QuestionMatiere::ParametresExpert},
        {"normal, speed and kerf differ", false, {60, 9, 9}, QuestionMatiere::Aucune},
        {"normal, heat differs", false, {61, 4, 1.2f}, QuestionMatiere::Message38},
    };
    for (const auto &c : cas) {
        EXPECT_EQ(ComparerValeursMatiere(c.expert, stockees, c.enVigueur), c.question) << c.cas;
    }
}

TEST(LireValeursMatiereIni, StoredValuesAgainstThoseInForce)
{
    TempHome home;
    CheminFichierIni = home.file(QStringLiteral("Tarvelo.ini"));
    InitialiserAccesIni();
    {
        // The inner block destroys the file object, which closes and flushes it before the values
        // are read back.
        QFile f(CheminFichierIni);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Matiere_Polystyrene]\r\nChauffeDecoupe=62,5\r\nVitesseDecoupeExpert=4.0\r\n"
                "SaigneeExpert=1.2\r\n");
    }
    const ValeursMatiere lues = LireValeursMatiereIni(QStringLiteral("Polystyrene"));
    EXPECT_EQ(lues.Chauffe, 62.5f) << "a decimal comma still reads";
    EXPECT_EQ(lues.Vitesse, 4.0f);
    EXPECT_EQ(lues.Saignee, 1.2f);
    // The values read must equal the ones in force exactly, otherwise an unchanged material would
    // raise the question.
    EXPECT_EQ(ComparerValeursMatiere(true, lues, {62.5f, 4.0f, 1.2f}), QuestionMatiere::Aucune);

    // A material without a section reads as zeros: the question is asked unless the values in
    // force are zeros too.
    const ValeursMatiere absente = LireValeursMatiereIni(QStringLiteral("Inconnue"));
    EXPECT_EQ(absente.Chauffe, 0.0f);
    EXPECT_EQ(absente.Vitesse, 0.0f);
    EXPECT_EQ(absente.Saignee, 0.0f);
    // The heat decides here: 0 from the absent section against 50 in force.
    EXPECT_EQ(ComparerValeursMatiere(false, absente, {50, 4, 1}), QuestionMatiere::Message38);
    EXPECT_EQ(ComparerValeursMatiere(true, absente, {0, 0, 0}), QuestionMatiere::Aucune);
    // The path is global, so it is cleared to keep later tests away from this test's file.
    CheminFichierIni.clear();
}

} // namespace
