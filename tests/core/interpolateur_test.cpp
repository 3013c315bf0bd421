/*
 * Checks the version test made at start-up and the binding to the board library. The first test
 * changes the version a simulated board reports and looks at both the returned verdict and the
 * message box. The others load a real shared library from a folder, plug it in as the current
 * board and then go through the ordinary exchange functions. A version that is too old ends the
 * program, while a missing library only leaves it without a board.
 */
#include "carte_virtuelle.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using VersionTest = EchangesCarteTest;

TEST_F(VersionTest, VersionOfThePluggedBoard)
{
    for (int32_t version : {16, 17}) {
        carte.setVersion(version);
        EXPECT_TRUE(VerifierVersionDllInterpolateur()) << version;
    }
    // Checked after the loop, so it covers both versions: neither 16 nor 17 may leave a box
    // behind.
    EXPECT_TRUE(dialogues.messages().isEmpty());

    // One below the lowest version accepted above: the check returns false and shows box 5 once.
    carte.setVersion(15);
    EXPECT_FALSE(VerifierVersionDllInterpolateur()) << "the program must end";
    ASSERT_EQ(dialogues.messages().size(), 1);
    const platform::MessageRequest &boite = dialogues.messages().first();
    EXPECT_EQ(boite.number, 5);
    EXPECT_EQ(boite.text, MessagesLangue.Texte(5));
    EXPECT_EQ(boite.title, MessagesLangue.Titre(5));
    EXPECT_EQ(boite.icon, platform::MessageIcon::Critical);
}

// The production binding: libVexlorCom.so loaded by name from a folder, at the first call.
class BibliothequeTest : public ::testing::Test
{
protected:
    void SetUp() override { ChargerLangueFrancais(); }

    TempHome maison; // the library keeps its settings and memories in the user's folders
    platform::ScriptedDialogService dialogues;
    // Declared after the service it refers to, so it is destroyed first.
    platform::ScopedDialogs installes{dialogues};
};

TEST_F(BibliothequeTest, LibraryNextToTheProgram)
{
    BibliothequeVexlorCom bibliotheque(QStringLiteral(TARVELO_BIN_DIR));
    // Must come after the library: locals are destroyed in reverse order, so the library outlives
    // its use as the current board.
    InterpolateurTemporaire branchee(bibliotheque);
    EXPECT_TRUE(VerifierVersionDllInterpolateur());
    EXPECT_TRUE(dialogues.messages().isEmpty());
    EXPECT_EQ(Interpolateur().Vexlor_IsConnected(), 1);
    EXPECT_EQ(EnvoiBytes(DemandeInformation, 0, 0), 1);
    EXPECT_EQ(TamponInterpolateur[1], DemandeInformation) << "the reply echoes the letter";
    TableMachine memoire;
    EXPECT_TRUE(LireMemoireVexlor(memoire, 0));
    EXPECT_EQ(memoire.Nom, QStringLiteral("(Defaut)"));
}

TEST_F(BibliothequeTest, MissingLibraryMeansNoBoardForTheWholeRun)
{
    QTemporaryDir vide;
    // A file of that name that is no board library (another shared library without the
    // entries) counts as missing too.
    QTemporaryDir sansEntrees;
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVELO_BIN_DIR "/libMordrix.so"),
                            sansEntrees.filePath(QStringLiteral("libVexlorCom.so"))));
    for (const QString &dossier : {vide.path(), sansEntrees.path()}) {
        // Both folders share one dialog service; without this the second pass would count two
        // boxes.
        dialogues.clear();
        BibliothequeVexlorCom bibliotheque(dossier);
        InterpolateurTemporaire branchee(bibliotheque);
        EXPECT_TRUE(VerifierVersionDllInterpolateur()) << "start-up goes on";
        ASSERT_EQ(dialogues.messages().size(), 1);
        EXPECT_EQ(dialogues.messages().first().number, 7);
        EXPECT_EQ(dialogues.messages().first().text, MessagesLangue.Texte(7));
        EXPECT_EQ(dialogues.messages().first().icon, platform::MessageIcon::Critical);

        // Later the library is put in place: the run still has no board.
        QFile::copy(QStringLiteral(TARVELO_BIN_DIR "/libVexlorCom.so"),
                    QDir(dossier).filePath(QStringLiteral("libVexlorCom.so")));
        // The version check above already made the first call, so the failed load is settled
        // before the copy.
        EXPECT_EQ(Interpolateur().Vexlor_IsConnected(), 0);
        EXPECT_EQ(EnvoyerCommande(DemandeInformation, 0, 0), StatutBibliothequeAbsente);
        EXPECT_FALSE(LireRapportEtat().has_value());
    }
}

TEST_F(BibliothequeTest, RelativeFolderIsNeverSearched)
{
    // A relative path would depend on the directory the program was started from.
    BibliothequeVexlorCom bibliotheque(QStringLiteral("bin"));
    EXPECT_FALSE(bibliotheque.Liee());
    EXPECT_FALSE(bibliotheque.Vexlor_Dll_Version().has_value());
}

} // namespace
