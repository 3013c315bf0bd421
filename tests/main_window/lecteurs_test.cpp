// The program's own profile readers (.txt, .cpx, .kqv) and the split of a drawing file's records
// into profiles.
#include "main_window/model/lecteurs_profils.h"
#include "main_window/model/lecture_texte.h"
#include "main_window/model/projet.h"
#include "platform/core/files.h"

#include "aide_fichiers.h"

#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Points = std::vector<std::pair<float, float>>;

// The profile code goes into the second cell of CodeSequence, behind a space. p{} zeroes the
// remaining members, so records differ only in position and code.
PointFichier Enregistrement(float x, float y, char code)
{
    PointFichier p{};
    p.X = x;
    p.Y = y;
    p.Commande[0] = 'P';
    p.Commande[1] = 'D';
    p.CodeSequence[0] = ' ';
    p.CodeSequence[1] = static_cast<uint16_t>(code);
    return p;
}

// Placement adds float offsets, hence the few-ULP tolerance of EXPECT_FLOAT_EQ. The ASSERT on the
// size keeps the loop inside both lists, but it leaves only this helper: the calling test runs on
// after a mismatch.
void AttendrePoints(const Sequence &s, const Points &attendus)
{
    ASSERT_EQ(s.Points.size(), attendus.size());
    for (std::size_t i = 0; i < attendus.size(); ++i) {
        EXPECT_FLOAT_EQ(s.Points[i].X, attendus[i].first) << "point " << i + 1;
        EXPECT_FLOAT_EQ(s.Points[i].Y, attendus[i].second) << "point " << i + 1;
    }
}

using Lecteurs = FichiersTest;

// Plain spaces are skipped, then a digit, a sign or a dot decides for a number. A tab or a comma
// gives false, as does a line with nothing after its spaces. No colon is needed: "9" passes.
TEST(EstLigneNumerique, FirstCharacterAfterSpaces)
{
    const struct
    {
        const char16_t *ligne;
        bool attendu;
    } cas[] = {
        {u"12:3", true},  {u"  -1:2", true}, {u"+1:2", true},   {u".5:1", true},
        {u"9", true},     {u"", false},      {u"   ", false},   {u"\t1:2", false},
        {u"x1:2", false}, {u"\r", false},    {u"Carre", false}, {u",5:1", false},
    };
    for (const auto &c : cas) {
        EXPECT_EQ(EstLigneNumerique(QStringView(c.ligne)), c.attendu)
            << QString::fromUtf16(c.ligne).toStdString();
    }
}

// Both profiles are stored from X = 0, so the reader has to move the second: the rectangle ends at
// 100 and is 100 wide, which gives 100 + 0.1 x 100 = 110. The sixth point, which repeats the first
// and closes the ring, must survive the reading.
TEST_F(Lecteurs, TxtSampleGivesTwoClosedProfilesSideBySide)
{
    const QString chemin = Fichier(
        "rectangles.txt", "Rectangle\r\n0.0:25.0\r\n0.0:50.0\r\n100.0:50.0\r\n100.0:0.0\r\n"
                          "0.0:0.0\r\n0.0:25.0\r\nCarre\r\n0.0:25.0\r\n0.0:50.0\r\n50.0:50.0\r\n"
                          "50.0:0.0\r\n0.0:0.0\r\n0.0:25.0\r\n");
    const auto profils = LireFichierTxt(chemin);
    ASSERT_TRUE(profils);
    ASSERT_EQ(profils->size(), 2u);
    AttendrePoints((*profils)[0], {{0, 25}, {0, 50}, {100, 50}, {100, 0}, {0, 0}, {0, 25}});
    // The square starts one tenth of the rectangle's width to its right.
    AttendrePoints((*profils)[1], {{110, 25}, {110, 50}, {160, 50}, {160, 0}, {110, 0}, {110, 25}});
    EXPECT_FLOAT_EQ((*profils)[1].Xmin, 110.0f);
    EXPECT_FLOAT_EQ((*profils)[1].Xmax, 160.0f);
    EXPECT_EQ((*profils)[1].Etat, 0);
}

// Several lines in a row that are not points, here the blank line, the tab-led line and B, start
// one new profile and leave no empty ones. In Y the second profile moves by 2.25 - 2 = 0.25, so
// 7.5:8 ends at 8.25.
TEST_F(Lecteurs, TxtNameAndBlankLinesCommasSpacesAndLastLineWithoutBreak)
{
    // A tab-led line is not a point line; a third field is ignored; the CR of CR LF ends the
    // number it follows.
    const QString chemin = Fichier("mixte.txt", "Profil A\r\n  1,5 : 2,25\r\n3:4:99\r\n\r\n"
                                                "\t5:6\r\nB\r\n7.5:8\r\n-1:+2");
    const auto profils = LireFichierTxt(chemin);
    ASSERT_TRUE(profils);
    ASSERT_EQ(profils->size(), 2u);
    AttendrePoints((*profils)[0], {{1.5f, 2.25f}, {3, 4}});
    // Second profile moved by 3 - (-1) + 0.1 x 1.5 in X and onto the first one's bottom in Y.
    AttendrePoints((*profils)[1], {{11.65f, 8.25f}, {3.15f, 2.25f}});
}

// The placement accumulates: B fills 110 to 210, so C starts at 210 + 10 = 220. B comes down by 10
// and C goes up by 5 to reach the bottom of A.
TEST_F(Lecteurs, TxtThreeRectanglesStartAtZero110And220OnOneBottom)
{
    const QString chemin = Fichier("trois.txt", "A\n0:0\n100:0\n100:50\n0:0\n"
                                                "B\n0:10\n100:10\n100:60\n0:10\n"
                                                "C\n0:-5\n100:-5\n100:45\n0:-5\n");
    const auto profils = LireFichierTxt(chemin);
    ASSERT_TRUE(profils);
    ASSERT_EQ(profils->size(), 3u);
    const float debuts[] = {0, 110, 220};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ((*profils)[i].Xmin, debuts[i]);
        EXPECT_FLOAT_EQ((*profils)[i].Ymin, 0.0f);
    }
}

// A readable file without points succeeds with an empty list, while a refused file gives no value
// at all. A caller has to check both.
TEST_F(Lecteurs, TxtWithoutPointLineGivesNoProfile)
{
    const auto profils = LireFichierTxt(Fichier("vide.txt", "titre\r\n\r\n\tcommentaire\r\n"));
    ASSERT_TRUE(profils);
    EXPECT_TRUE(profils->empty());
}

// The comma is a decimal mark here and a third field is dropped. The root spans 0 to 200, so the
// tip starts at 200 + 0.1 x 200 = 220: it moves by 170 in X and -5 in Y, which takes (100, 15) to
// (270, 10).
TEST_F(Lecteurs, CpxPlacesTheTipRightOfTheRootBottomsAligned)
{
    const QString chemin = Fichier("aile.cpx", "[Emplanture]\r\nNombrePoints = 4\r\n1=0:0\r\n"
                                               "2=200:0\r\n3=100,5:20\r\n4=0:0\r\n"
                                               "[Saumon]\r\nNombrePoints=3\r\n1=50:5\r\n"
                                               "2=150:5:7\r\n3=100:15\r\n");
    const auto profils = LireFichierCpx(chemin);
    ASSERT_TRUE(profils);
    ASSERT_EQ(profils->size(), 2u);
    AttendrePoints((*profils)[0], {{0, 0}, {200, 0}, {100.5f, 20}, {0, 0}});
    AttendrePoints((*profils)[1], {{220, 0}, {320, 0}, {270, 10}});
    EXPECT_FLOAT_EQ((*profils)[1].Xmin, 220.0f);
}

// Commas separate items just as line breaks do, so they cannot be decimal marks as in .txt and
// .cpx. The tip is placed by the same rule: S1 moves by 170 and -5, from (50, 5) to (220, 0).
TEST_F(Lecteurs, KqvReadsBothSidesSkipsCommentsAndReadsTheLastItem)
{
    // The comma of the comment line splits it into two items, both skipped; so is a comment
    // item holding "=". The last item has no line break after it.
    const QString chemin = Fichier("aile.kqv", "Commentaire: profil, essai\r\nCommentaire=1;2\r\n"
                                               "E1=0;0\r\nE2 = 100;10\r\n  E3=200;0\r\n"
                                               "S1=50;5,S2=150;5");
    const auto profils = LireFichierKqv(chemin);
    ASSERT_TRUE(profils);
    ASSERT_EQ(profils->size(), 2u);
    AttendrePoints((*profils)[0], {{0, 0}, {100, 10}, {200, 0}});
    AttendrePoints((*profils)[1], {{220, 0}, {320, 0}});
}

// The number after the letter is not a fixed slot: in the last case E2 is the only root item kept
// and becomes the first point, with no gap for E1.
TEST_F(Lecteurs, KqvKeepsOneListPerSide)
{
    const struct
    {
        const char *nom;
        const char *texte;
        Points emplanture;
        Points saumonAvantPlacement;
    } cas[] = {
        // Root items after tip items: neither side loses or overwrites a point.
        {"root after tip",
         "S1=1;1\nS2=2;2\nS3=3;3\nE1=10;0\nE2=20;0\n",
         {{10, 0}, {20, 0}},
         {{1, 1}, {2, 2}, {3, 3}}},
        {"sides interleaved",
         "E1=10;0\nS1=1;1\nE2=20;0\nS2=2;2\n",
         {{10, 0}, {20, 0}},
         {{1, 1}, {2, 2}}},
        // A side without any point is the point (0, 0); a side with one point is that point.
        {"one root point, no tip", "E1=5;5\n", {{5, 5}}, {{0, 0}}},
        {"blank lines at the end", "E1=1;2\nE2=3;4\n\n   \n\n", {{1, 2}, {3, 4}}, {{0, 0}}},
        // Items whose number is not a number, or without ";", are skipped.
        {"skipped items", "Ex=9;9\nE1=9\nE2=1;1\nE=8;8\n", {{1, 1}}, {{0, 0}}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto profils = LireFichierKqv(Fichier("cas.kqv", c.texte));
        ASSERT_TRUE(profils);
        ASSERT_EQ(profils->size(), 2u);
        AttendrePoints((*profils)[0], c.emplanture);
        const Sequence &saumon = (*profils)[1];
        ASSERT_EQ(saumon.Points.size(), c.saumonAvantPlacement.size());
        // The tip keeps its shape; only the placement moves it.
        const float dx = saumon.Points[0].X - c.saumonAvantPlacement[0].first;
        // Reading index 0 relies on the size check above and on each case listing at least one tip
        // point. For "root after tip" the offset is (20, -1): the root ends at 20 and is 10 wide,
        // so the tip starts at 21.
        const float dy = saumon.Points[0].Y - c.saumonAvantPlacement[0].second;
        for (std::size_t i = 0; i < saumon.Points.size(); ++i) {
            EXPECT_FLOAT_EQ(saumon.Points[i].X - dx, c.saumonAvantPlacement[i].first);
            EXPECT_FLOAT_EQ(saumon.Points[i].Y - dy, c.saumonAvantPlacement[i].second);
        }
    }
}

TEST_F(Lecteurs, BadFilesAreRefused)
{
    using Lecteur = std::optional<std::vector<Sequence>> (*)(const QString &);
    // This is 1e50, which fits a double but exceeds the largest float, about 3.4e38. The range of
    // the stored coordinate has to be checked, not just the parsing.
    const QByteArray grand = "1" + QByteArray(50, '0');
    // A valid tip, appended so that only the root section can cause the refusal. The leading line
    // break ends the root's last line.
    const QByteArray pointe = "\n[Saumon]\nNombrePoints=1\n1=1:1\n";
    // One bad point refuses the complete file, even after valid ones. In .kqv an item without ";"
    // is merely skipped, but a recognised point with a bad coordinate is not: the Y of "E1=1;2;3"
    // would be the text "2;3", whereas .txt and .cpx drop a third field.
    const struct
    {
        const char *nom;
        Lecteur lecteur;
        QByteArray texte;
    } cas[] = {
        {"txt point line without colon", LireFichierTxt, "A\n1:2\n3;4\n"},
        {"txt value beyond a float", LireFichierTxt, "A\n1:2\n" + grand + ":4\n"},
        {"cpx missing point key", LireFichierCpx, "[Emplanture]\nNombrePoints=2\n1=0:0" + pointe},
        {"cpx value without colon", LireFichierCpx, "[Emplanture]\nNombrePoints=1\n1=0;0" + pointe},
        {"cpx zero points", LireFichierCpx, "[Emplanture]\nNombrePoints=0" + pointe},
        {"cpx negative count", LireFichierCpx, "[Emplanture]\nNombrePoints=-2\n1=0:0" + pointe},
        {"cpx without tip", LireFichierCpx, "[Emplanture]\nNombrePoints=1\n1=0:0\n"},
        // A count far beyond what the file holds ends at the first missing key, not in an
        // allocation of that size.
        {"cpx huge count", LireFichierCpx, "[Emplanture]\nNombrePoints=2000000000\n1=0:0" + pointe},
        {"cpx count beyond 32 bits", LireFichierCpx,
         "[Emplanture]\nNombrePoints=1e300\n1=0:0" + pointe},
        {"kqv empty file", LireFichierKqv, ""},
        {"kqv only line breaks and blanks", LireFichierKqv, "\r\n  \r\n,\r\n"},
        {"kqv coordinate not a number", LireFichierKqv, "E1=0;0\nE2=abc;1\n"},
        {"kqv empty Y", LireFichierKqv, "E1=0;\n"},
        {"kqv Y with a second semicolon", LireFichierKqv, "E1=1;2;3\n"},
        {"kqv infinite", LireFichierKqv, "E1=1e400;0\n"},
    };
    for (const auto &c : cas) {
        EXPECT_FALSE(c.lecteur(Fichier("faux", c.texte))) << c.nom;
        EXPECT_FALSE(c.lecteur(home.file("absent"))) << c.nom;
    }
}

TEST_F(Lecteurs, SpecialFilesAreRefusedWithoutHangingOrFillingTheMemory)
{
    // A FIFO would block a plain read for ever, /dev/zero would be read until memory runs out,
    // a sparse file just over the cap is larger than any real file of these formats.
    const QString fifo = home.file(QStringLiteral("tube.zpj"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString dossier = home.file(QStringLiteral("dossier.cpx"));
    ASSERT_TRUE(QDir().mkdir(dossier));
    const QString enorme = home.file(QStringLiteral("enorme.kqv"));
    {
        // resize sets the length without writing that much data, and the end of the block closes
        // the file before a reader opens it.
        QFile f(enorme);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(platform::kMaxOwnFileBytes + 1));
    }
    using Lecteur = bool (*)(const QString &);
    // Reducing each result to has_value() gives the project reader and the profile readers one
    // signature; lambdas without captures convert to that function pointer.
    const struct
    {
        const char *nom;
        Lecteur lecteur;
    } lecteurs[] = {
        {"project", [](const QString &c) { return LireProjet(c).has_value(); }},
        {"cpx", [](const QString &c) { return LireFichierCpx(c).has_value(); }},
        {"kqv", [](const QString &c) { return LireFichierKqv(c).has_value(); }},
        {"txt", [](const QString &c) { return LireFichierTxt(c).has_value(); }},
    };
    for (const auto &l : lecteurs) {
        for (const QString &chemin : {fifo, QStringLiteral("/dev/zero"), dossier, enorme}) {
            EXPECT_FALSE(l.lecteur(chemin)) << l.nom << " " << chemin.toStdString();
        }
    }
}

// A change of code starts a new profile, in record order. Nothing is placed side by side here: B
// keeps its X of 50.
TEST_F(Lecteurs, SplitByCodesWhenFirstAndLastDiffer)
{
    std::vector<PointFichier> points = {
        Enregistrement(0, 0, 'A'),  Enregistrement(10, 0, 'A'), Enregistrement(10, 10, 'A'),
        Enregistrement(50, 0, 'B'), Enregistrement(60, 5, 'B'), Enregistrement(7, 7, 'C'),
        Enregistrement(7, 7, 'C'),
    };
    const std::vector<Sequence> profils = DecouperPointsEnSequences(points);
    // The call takes the list by reference and empties it, so a caller cannot use the records
    // afterwards.
    EXPECT_TRUE(points.empty());
    ASSERT_EQ(profils.size(), 3u);
    AttendrePoints(profils[0], {{0, 0}, {10, 0}, {10, 10}});
    AttendrePoints(profils[1], {{50, 0}, {60, 5}});
    // Two equal points are one point.
    AttendrePoints(profils[2], {{7, 7}});
    for (const Sequence &s : profils) {
        EXPECT_EQ(s.Etat, 0);
    }
}

// Equal codes at both ends switch the cut off: A, A, B, B, A stays one profile with its five
// points in record order, although the code changes twice.
TEST_F(Lecteurs, SplitKeepsOnePathWhenFirstAndLastCodesAreEqual)
{
    std::vector<PointFichier> points = {
        Enregistrement(0, 0, 'A'),   Enregistrement(10, 0, 'A'), Enregistrement(10, 10, 'B'),
        Enregistrement(20, 10, 'B'), Enregistrement(0, 5, 'A'),
    };
    const std::vector<Sequence> profils = DecouperPointsEnSequences(points);
    ASSERT_EQ(profils.size(), 1u);
    AttendrePoints(profils[0], {{0, 0}, {10, 0}, {10, 10}, {20, 10}, {0, 5}});
}

// The limit works out at about 0.033 mm, so both (25, 0.01) and (50, 0) leave the edge from (0, 0)
// to (100, 0). The single B record makes the end codes differ, so the cut applies.
TEST_F(Lecteurs, SplitSimplifiesEachProfileWithItsOwnTolerance)
{
    // Tolerance max(100, 0.001) / 3000 mm: the middle point 0.01 mm off the chord goes, the
    // corner stays.
    std::vector<PointFichier> points = {
        Enregistrement(0, 0, 'A'),   Enregistrement(25, 0.01f, 'A'), Enregistrement(50, 0, 'A'),
        Enregistrement(100, 0, 'A'), Enregistrement(100, 30, 'A'),   Enregistrement(0, 0, 'B'),
    };
    const std::vector<Sequence> profils = DecouperPointsEnSequences(points);
    ASSERT_EQ(profils.size(), 2u);
    AttendrePoints(profils[0], {{0, 0}, {100, 0}, {100, 30}});
    // No records give no profiles. The empty list needs a name because the function takes a
    // modifiable reference.
    std::vector<PointFichier> rien;
    EXPECT_TRUE(DecouperPointsEnSequences(rien).empty());
}

} // namespace

namespace {

// The whole text must be one finite number, with only blanks allowed around it. Overflow (1e400),
// inf, nan and an exponent without digits give no value, so a caller never receives an infinity
// for them.
TEST(LectureNombres, StrictNumbersUseTheDotAndNothingElse)
{
    const struct
    {
        const char16_t *texte;
        std::optional<double> attendu;
    } cas[] = {
        {u"1.5", 1.5},
        {u"  -2.25\t", -2.25},
        {u"+3", 3.0},
        {u".5", 0.5},
        {u"1e3", 1000.0},
        {u"", std::nullopt},
        {u"1,5", std::nullopt},
        {u"1.5x", std::nullopt},
        {u"+-1", std::nullopt},
        {u"1e", std::nullopt},
        {u"inf", std::nullopt},
        {u"nan", std::nullopt},
        {u"0x10", std::nullopt},
        {u"1e400", std::nullopt},
    };
    for (const auto &c : cas) {
        EXPECT_EQ(NombreStrict(QStringView(c.texte)), c.attendu)
            << QString::fromUtf16(c.texte).toStdString();
    }
}

// The lenient counterpart of NombreStrict keeps what it read before the number broke off: 7e gives
// 7 and 1,5 gives 1. Spaces do not stop it, so " 1 2" gives 12. Text without a number gives 0,
// which a caller cannot tell from a real zero.
TEST(LectureNombres, LeadingNumberStopsAtTheFirstForeignCharacter)
{
    const struct
    {
        const char16_t *texte;
        double attendu;
    } cas[] = {
        {u"12abc", 12.0}, {u" 1 2", 12.0}, {u"3.5", 3.5}, {u"-4", -4.0}, {u"2e2", 200.0},
        {u"7e", 7.0},     {u"", 0.0},      {u"-", 0.0},   {u"x1", 0.0},  {u"1,5", 1.0},
    };
    for (const auto &c : cas) {
        EXPECT_EQ(NombreEnTete(QStringView(c.texte)), c.attendu)
            << QString::fromUtf16(c.texte).toStdString();
    }
}

} // namespace
