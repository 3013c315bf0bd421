// Opening files into the source preview: the extension table, orientation, mirroring, the
// common preparation and what a failed load leaves behind.
#include "main_window/model/ouverture.h"

#include "aide_fichiers.h"

#include "core/model/gestion_ini.h"

namespace {

using Points = std::vector<std::pair<float, float>>;

// Two closed rings, each already starting at the first of its leftmost points. Orienting them
// therefore keeps the start and changes only the direction, which is how the tree and the open
// button can be told apart below.
const QByteArray kRectangles = "Rectangle\r\n0.0:25.0\r\n0.0:50.0\r\n100.0:50.0\r\n100.0:0.0\r\n"
                               "0.0:0.0\r\n0.0:25.0\r\nCarre\r\n0.0:25.0\r\n0.0:50.0\r\n"
                               "50.0:50.0\r\n50.0:0.0\r\n0.0:0.0\r\n0.0:25.0\r\n";

using Ouverture = FichiersTest;

// A ring counts as closed when its ends are less than 0.001 mm apart. In the square the smallest X
// is 0, first met at (0, 10); walking backwards from there gives (10, 10), (10, 0), (0, 0), and
// the new start is repeated at the end, so the number of points stays 5. An open path such as
// "almost closed" keeps its ends even though (-1, 5) lies further left.
TEST(OrienterProfilSource, ClosedProfilesRestartAtTheirLeftmostPointOpenOnesAreOnlyReversed)
{
    const struct
    {
        const char *nom;
        Points avant;
        Points apres;
    } cas[] = {
        // First of the equal minima (0, 10) is the new start; the ring then runs backwards.
        {"closed square",
         {{10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}},
         {{0, 10}, {10, 10}, {10, 0}, {0, 0}, {0, 10}}},
        // The smallest X on the closing point counts as the first point: only the last point
        // changes, into an exact copy of the first.
        {"minimum on the closing point",
         {{0.0005f, 0}, {10, 0}, {10, 10}, {0, 0}},
         {{0.0005f, 0}, {10, 10}, {10, 0}, {0.0005f, 0}}},
        {"open", {{0, 0}, {10, 0}, {5, 5}}, {{5, 5}, {10, 0}, {0, 0}}},
        // 0.001 mm apart is not closed (strict test).
        {"almost closed",
         {{0, 0}, {10, 5}, {-1, 5}, {0.001f, 0}},
         {{0.001f, 0}, {-1, 5}, {10, 5}, {0, 0}}},
        {"two points", {{3, 0}, {1, 0}}, {{1, 0}, {3, 0}}},
        {"one point", {{3, 4}}, {{3, 4}}},
    };
    for (const auto &c : cas) {
        Sequence s;
        for (const auto &[x, y] : c.avant) {
            s.Points.push_back(PointSequence{x, y});
        }
        // push_back does not touch the extent fields, so they are computed before the sequence is
        // handed over.
        CalculerEncombrementSequence(s);
        OrienterProfilSource(s);
        // Exact comparison is intended: orienting reorders or copies points without arithmetic, so
        // not even a rounding difference is accepted.
        EXPECT_EQ(Coordonnees(s), c.apres) << c.nom;
    }
}

// The format comes from the text after the last dot of the file name alone. Mixed case such as
// .Dxf is unknown, and a dot in a folder name does not count: /a.txt/dossier has no extension.
TEST(FormatDuFichier, OnlyAllLowerOrAllUpperCaseExtensions)
{
    const struct
    {
        const char *chemin;
        FormatFichier format;
    } cas[] = {
        {"/a/b.dxf", FormatFichier::Dessin},        {"/a/b.DXF", FormatFichier::Dessin},
        {"/a/b.dat", FormatFichier::Dessin},        {"/a/b.PLT", FormatFichier::Dessin},
        {"/a/b.eps", FormatFichier::Dessin},        {"/a/b.zpj", FormatFichier::Projet},
        {"/a/b.ZPJ", FormatFichier::Projet},        {"/a/b.kqv", FormatFichier::Kqv},
        {"/a/b.CPX", FormatFichier::Cpx},           {"/a/b.txt", FormatFichier::Txt},
        {"/a/b.TXT", FormatFichier::Txt},           {"/a/Profil.Dxf", FormatFichier::Inconnu},
        {"/a/b.prn", FormatFichier::Inconnu},       {"/a/dossier", FormatFichier::Inconnu},
        {"/a.txt/dossier", FormatFichier::Inconnu},
    };
    for (const auto &c : cas) {
        EXPECT_EQ(FormatDuFichier(QString::fromUtf8(c.chemin)), c.format) << c.chemin;
    }
}

TEST_F(Ouverture, TreeKeepsTheStoredStartAndDirection)
{
    // Scale and hovered profile start at values a load must reset, to 1 and 0, so the checks at
    // the end cannot pass by default.
    ZoneTravailProgramme().EchelleProjet = 2;
    SequenceSourceSurvolee = 2;
    const QString chemin = Fichier("rectangles.txt", kRectangles);
    ASSERT_EQ(ChargerFichierSource(chemin, OrigineChargement::Arbre), ResultatChargement::Charge);
    ASSERT_EQ(SequencesSource.size(), 2u);
    EXPECT_EQ(Coordonnees(SequencesSource[0]),
              (Points{{0, 25}, {0, 50}, {100, 50}, {100, 0}, {0, 0}, {0, 25}}));
    EXPECT_EQ(Coordonnees(SequencesSource[1]),
              (Points{{110, 25}, {110, 50}, {160, 50}, {160, 0}, {110, 0}, {110, 25}}));
    EXPECT_EQ(SequencesAffichage.size(), 2u);
    EXPECT_EQ(SequenceSourceSurvolee, 0);
    EXPECT_EQ(ZoneTravailProgramme().EchelleProjet, 1.0f);
    EXPECT_EQ(CheminFichierArbre, chemin);
    EXPECT_FALSE(QFile::exists(CheminFichierIni)) << "a tree click writes no setting";
}

TEST_F(Ouverture, OpenButtonOrientsEachClosedProfileFromItsLeftmostPointAndReversesIt)
{
    // Written first to show that opening a profile file updates DernierRepertoire but leaves
    // DernierProjet alone. The directory is stored with a trailing slash.
    EcrireCleIni("Fichiers", "DernierProjet", "projet.zpj");
    const QString chemin = Fichier("rectangles.txt", kRectangles);
    ASSERT_EQ(ChargerFichierSource(chemin, OrigineChargement::BoutonOuvrir),
              ResultatChargement::Charge);
    ASSERT_EQ(SequencesSource.size(), 2u);
    EXPECT_EQ(Coordonnees(SequencesSource[0]),
              (Points{{0, 25}, {0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 25}}));
    EXPECT_EQ(Coordonnees(SequencesSource[1]),
              (Points{{110, 25}, {110, 0}, {160, 0}, {160, 50}, {110, 50}, {110, 25}}));
    EXPECT_EQ(LireCleIni("Fichiers", "DernierRepertoire", ""), home.path() + "/");
    EXPECT_EQ(LireCleIni("Fichiers", "DernierProjet", ""), QStringLiteral("projet.zpj"));
    EXPECT_TRUE(CheminFichierArbre.isEmpty());
}

// The same wing in both formats must give the same result. Each profile is mirrored within its own
// extent, after placement: the root's X becomes 200 - X, the tip's 220 + 320 - X, so 220 turns
// into 320 and the tip stays to the right.
TEST_F(Ouverture, WingProfilesAreMirroredTipRightOfRoot)
{
    const QString kqv = Fichier("aile.kqv", "E1=0;0\nE2=100;10\nE3=200;0\nS1=50;5\nS2=150;5\n");
    const QString cpx = Fichier("aile.cpx", "[Emplanture]\nNombrePoints=3\n1=0:0\n2=100:10\n"
                                            "3=200:0\n[Saumon]\nNombrePoints=2\n1=50:5\n2=150:5\n");
    for (const QString &chemin : {kqv, cpx}) {
        SCOPED_TRACE(chemin.toStdString());
        ASSERT_EQ(ChargerFichierSource(chemin, OrigineChargement::Arbre),
                  ResultatChargement::Charge);
        ASSERT_EQ(SequencesSource.size(), 2u);
        EXPECT_EQ(Coordonnees(SequencesSource[0]), (Points{{200, 0}, {100, 10}, {0, 0}}));
        EXPECT_EQ(Coordonnees(SequencesSource[1]), (Points{{320, 0}, {220, 0}}));
    }
}

// ToleranceSimplification is shared and overwritten profile by profile, so after the load it holds
// the value of the last one, here 0. The first profile used 100 / 3000, about 0.033 mm, enough to
// drop the point 0.001 mm off the edge.
TEST_F(Ouverture, PreparationSimplifiesAndTurnsTwoEqualPointsIntoOne)
{
    // Unknown extension in the tree (a folder, say): the profiles shown are prepared again.
    SequencesSource = {Profil({{0, 0}, {25, 0.001f}, {50, 0}, {100, 0}, {100, 30}}),
                       Profil({{4, 4}, {4, 4}})};
    ASSERT_EQ(ChargerFichierSource(home.path(), OrigineChargement::Arbre),
              ResultatChargement::Charge);
    ASSERT_EQ(SequencesSource.size(), 2u);
    EXPECT_EQ(Coordonnees(SequencesSource[0]), (Points{{0, 0}, {100, 0}, {100, 30}}));
    EXPECT_EQ(Coordonnees(SequencesSource[1]), (Points{{4, 4}}));
    EXPECT_FLOAT_EQ(ToleranceSimplification, 0.0f) << "the last profile has no extent";
    EXPECT_EQ(SequencesAffichage.size(), 2u);
}

// The open button refuses what the tree accepts as a mere refresh. The mixed-case extension
// decides before the content matters, with its own message (12, not the 10 of a failed read), and
// no directory is remembered.
TEST_F(Ouverture, UnknownExtensionAtTheOpenButtonIsRefused)
{
    SequencesSource = {Profil({{0, 0}, {5, 0}})};
    const QString chemin = Fichier("Profil.Dxf", "0\nSECTION\n");
    EXPECT_EQ(ChargerFichierSource(chemin, OrigineChargement::BoutonOuvrir),
              ResultatChargement::ExtensionRefusee);
    EXPECT_EQ(boites.messageNumbers(), QList<int>{12});
    EXPECT_EQ(boites.messages().value(0).icon, platform::MessageIcon::Critical);
    EXPECT_EQ(SequencesSource.size(), 1u);
    EXPECT_FALSE(QFile::exists(CheminFichierIni));
}

// A load must publish its result only after the read has succeeded. The cases cover each known
// format, and the state set before each load differs from what a successful one would leave, such
// as scale 2 instead of 1.
TEST_F(Ouverture, FailedLoadsLeaveThePreviewTheScaleAndTheSettingsAsTheyWere)
{
    const struct
    {
        const char *nom;
        QByteArray texte;
    } cas[] = {
        {"sans-deux-points.txt", "A\n1:2\n3 4\n"},
        {"cle-absente.cpx",
         "[Emplanture]\nNombrePoints=2\n1=0:0\n[Saumon]\nNombrePoints=1\n1=1:1\n"},
        {"vide.kqv", ""},
        {"invalide.zpj", "[ParametresSequences]\nNombreSequences=1\n"},
        {"illisible.dxf", "rien de lisible"},
        {"image.svg.eps", ""},
    };
    const std::vector<Sequence> avant = {Profil({{0, 0}, {5, 0}, {5, 5}})};
    for (const OrigineChargement origine :
         {OrigineChargement::Arbre, OrigineChargement::BoutonOuvrir}) {
        for (const auto &c : cas) {
            SCOPED_TRACE(c.nom);
            // State is set again for each case, so damage done by one failed load cannot hide or
            // cause a failure in the next. Clearing the recorded boxes lets the check below demand
            // exactly one message.
            SequencesSource = avant;
            SequencesAffichage = avant;
            ToleranceSimplification = 0.25f;
            ZoneTravailProgramme().EchelleProjet = 2;
            boites.clear();
            const QString chemin = Fichier(c.nom, c.texte);
            if (origine == OrigineChargement::BoutonOuvrir &&
                FormatDuFichier(chemin) == FormatFichier::Projet) {
                continue; // the open button leaves projects to the project open
            }
            EXPECT_EQ(ChargerFichierSource(chemin, origine), ResultatChargement::Echec);
            EXPECT_EQ(boites.messageNumbers(), QList<int>{10});
            EXPECT_EQ(boites.messages().value(0).icon, platform::MessageIcon::Critical);
            EXPECT_EQ(SequencesSource, avant);
            EXPECT_EQ(SequencesAffichage, avant);
            EXPECT_EQ(ToleranceSimplification, 0.25f);
            EXPECT_EQ(ZoneTravailProgramme().EchelleProjet, 2.0f);
            // The working points must not keep records from a drawing that was only partly read.
            EXPECT_TRUE(PointsTravail.empty());
            // This matters for the open button, which stores the directory on success: a failure
            // must not store it.
            EXPECT_FALSE(QFile::exists(CheminFichierIni));
        }
    }
}

// The folder is set to a path that this test does not create, so the library cannot be found
// there. The user gets the same message 10 as for an unreadable file, and the profile shown before
// stays in place.
TEST_F(Ouverture, DrawingFileWithoutTheLibraryIsAFailedRead)
{
    DefinirDossierMordrix(home.file("sans-bibliotheque"));
    SequencesSource = {Profil({{0, 0}, {5, 0}})};
    EXPECT_EQ(ChargerFichierSource(Fichier("cercle.dxf", "0\nEOF\n"), OrigineChargement::Arbre),
              ResultatChargement::Echec);
    EXPECT_EQ(boites.messageNumbers(), QList<int>{10});
    EXPECT_EQ(SequencesSource.size(), 1u);
}

} // namespace
