// Folders and files under a temporary home: documents folder, the library walk, copies into the
// library, the trash and the single-instance lock.
#include "platform/core/dialogs.h"
#include "platform/core/files.h"
#include "platform/core/single_instance.h"
#include "support/child_process.h"
#include "support/file_size_limit.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <QSysInfo>
#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

TEST(DocumentsFolder, CreatedWhenMissing)
{
    TempHome home;
    const QString documents = home.file(QStringLiteral("Documents"));
    ASSERT_TRUE(QDir(documents).removeRecursively());
    EXPECT_EQ(documentsFolder(), documents);
    EXPECT_TRUE(QFileInfo(documents).isDir());
}

TEST(DocumentsFolder, HomeWhenItCannotBeMade)
{
    TempHome home;
    const QString documents = home.file(QStringLiteral("Documents"));
    ASSERT_TRUE(QDir(documents).removeRecursively());
    writeFile(documents, "a file where the folder should be");
    EXPECT_EQ(documentsFolder(), QDir::cleanPath(home.path()));
    EXPECT_NE(documentsFolder(), QDir::currentPath());
}

TEST(Existence, FoldersAndFiles)
{
    TempHome home;
    const QString file = home.file(QStringLiteral("a.dxf"));
    writeFile(file, "0");
    const QString linkToFolder = home.file(QStringLiteral("linked"));
    ASSERT_EQ(::symlink(QFile::encodeName(home.path()).constData(),
                        QFile::encodeName(linkToFolder).constData()),
              0);
    struct Case
    {
        QString path;
        bool folder;
        bool file;
    };
    const Case cases[] = {
        {home.path(), true, false},
        {home.path() + QLatin1Char('/'), true, false},
        {file, false, true},
        {linkToFolder, true, false},
        {home.file(QStringLiteral("absent")), false, false},
        {file + QStringLiteral("/below"), false, false},
        {QString(), false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(folderExists(c.path), c.folder) << c.path.toStdString();
        EXPECT_EQ(fileExists(c.path), c.file) << c.path.toStdString();
    }
}

TEST(FolderWalk, FoldersFirstSortedByNameWithoutEnteringLinks)
{
    TempHome home;
    const QString root = home.file(QStringLiteral("Bibliotheque"));
    writeFile(root + QStringLiteral("/b/z.dxf"), "");
    writeFile(root + QStringLiteral("/b/deeper/x.dat"), "");
    QDir().mkpath(root + QStringLiteral("/A"));
    QDir().mkpath(root + QStringLiteral("/Mes Decoupes"));
    writeFile(root + QStringLiteral("/rectangles.txt"), "");
    writeFile(root + QStringLiteral("/Cercle.dxf"), "");
    writeFile(root + QStringLiteral("/.cache.dat"), "");
    // A link back to the library: listed, never entered (it would loop forever).
    ASSERT_EQ(::symlink(QFile::encodeName(root).constData(),
                        QFile::encodeName(root + QStringLiteral("/b/retour")).constData()),
              0);

    QStringList seen;
    walkFolder(root, [&](const FolderEntry &entry, const QString &parent) {
        seen.append(QDir(root).relativeFilePath(entry.path) + (entry.isFolder ? "/" : "") + " in " +
                    QDir(root).relativeFilePath(parent));
    });
    const QStringList expected = {
        "A/ in .",
        "b/ in .",
        "b/deeper/ in b",
        "b/deeper/x.dat in b/deeper",
        "b/retour/ in b",
        "b/z.dxf in b",
        "Mes Decoupes/ in .",
        "Cercle.dxf in .",
        "rectangles.txt in .",
    };
    EXPECT_EQ(seen, expected);

    const QList<FolderEntry> top = listFolder(root);
    ASSERT_EQ(top.size(), 5);
    EXPECT_TRUE(top[0].isFolder);
    EXPECT_EQ(top[0].name, QStringLiteral("A"));
    EXPECT_TRUE(listFolder(home.file(QStringLiteral("absent"))).isEmpty());
}

class CopyFileTest : public ::testing::Test
{
protected:
    TempHome home_;
    QString source_ = home_.file(QStringLiteral("import/profil.dat"));
    QString target_ = home_.file(QStringLiteral("Bibliotheque/profil.dat"));
    void SetUp() override
    {
        writeFile(source_, "NACA 0012\n1.0 0.0\n");
        QDir().mkpath(home_.file(QStringLiteral("Bibliotheque")));
    }
};

TEST_F(CopyFileTest, ReplacesAnExistingFile)
{
    writeFile(target_, "old content that is longer than the new one");
    ASSERT_TRUE(
        QFile::setPermissions(source_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    EXPECT_TRUE(copyFile(source_, target_));
    EXPECT_EQ(readFile(target_), readFile(source_));
    EXPECT_EQ(QFileInfo(target_).permissions() & 0x0FFF, QFileInfo(source_).permissions() & 0x0FFF);
    // No temporary file is left behind.
    EXPECT_EQ(
        QDir(home_.file(QStringLiteral("Bibliotheque"))).entryList(QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("profil.dat")});
}

TEST_F(CopyFileTest, OntoItselfKeepsTheFile)
{
    // Regression guard: a copy that opens the target for writing first would empty a file
    // imported from the folder it already lies in.
    const QByteArray before = readFile(source_);
    EXPECT_TRUE(copyFile(source_, source_));
    EXPECT_TRUE(copyFile(source_, home_.file(QStringLiteral("import/../import/profil.dat"))));
    const QString hardLink = home_.file(QStringLiteral("import/lien.dat"));
    ASSERT_EQ(
        ::link(QFile::encodeName(source_).constData(), QFile::encodeName(hardLink).constData()), 0);
    EXPECT_TRUE(copyFile(source_, hardLink));
    EXPECT_EQ(readFile(source_), before);
}

TEST_F(CopyFileTest, FailuresLeaveTheTargetAlone)
{
    writeFile(target_, "kept");
    struct Case
    {
        const char *what;
        QString source;
        QString target;
    };
    const Case cases[] = {
        {"missing source", home_.file(QStringLiteral("import/absent.dat")), target_},
        {"source is a folder", home_.file(QStringLiteral("import")), target_},
        {"target folder missing", source_, home_.file(QStringLiteral("absent/profil.dat"))},
        {"target is a folder", source_, home_.file(QStringLiteral("Bibliotheque"))},
        {"empty names", QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(copyFile(c.source, c.target)) << c.what;
    EXPECT_EQ(readFile(target_), "kept");
    EXPECT_FALSE(QFileInfo::exists(home_.file(QStringLiteral("absent"))));
}

class TrashTest : public ::testing::Test
{
protected:
    TempHome home_;
    ScriptedDialogService dialogs_;
    QString file_ = home_.file(QStringLiteral("Documents/Tarvelo/Bibliotheque/cercle.dxf"));
    void SetUp() override { writeFile(file_, "0\r\nEOF\r\n"); }
    bool trash(const QString &path, QString *where = nullptr)
    {
        return moveToTrash(path, dialogs_, QStringLiteral("Placer « %1 » dans la corbeille ?"),
                           QStringLiteral("Suppression"), where);
    }
};

TEST_F(TrashTest, AskedFirstAndMovedIntoTheTrash)
{
    dialogs_.queueAnswer(MessageAnswer::Yes);
    QString where;
    EXPECT_TRUE(trash(file_, &where));
    EXPECT_FALSE(QFileInfo::exists(file_));
    EXPECT_EQ(QFileInfo(where).absolutePath(),
              home_.file(QStringLiteral(".local/share/Trash/files")));
    EXPECT_EQ(readFile(where), "0\r\nEOF\r\n");
    ASSERT_EQ(dialogs_.messages().size(), 1);
    const MessageRequest asked = dialogs_.messages()[0];
    EXPECT_EQ(asked.text, QStringLiteral("Placer « %1 » dans la corbeille ?").arg(file_));
    EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
    // A second attempt on the same path fails without asking.
    EXPECT_FALSE(trash(file_));
    EXPECT_EQ(dialogs_.messages().size(), 1);
}

TEST_F(TrashTest, NoKeepsTheFile)
{
    dialogs_.queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(trash(file_));
    EXPECT_EQ(readFile(file_), "0\r\nEOF\r\n");
}

TEST_F(TrashTest, WorksWithoutTheUserDataFolder)
{
    // Without ~/.local/share Qt would report success and drop the file into "files" under the
    // current folder; the folder is made first.
    ASSERT_TRUE(QDir(home_.file(QStringLiteral(".local"))).removeRecursively());
    const QString work = home_.file(QStringLiteral("work"));
    QDir().mkpath(work);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work);
    dialogs_.queueAnswer(MessageAnswer::Yes);
    QString where;
    const bool moved = trash(file_, &where);
    QDir::setCurrent(previous);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(where.startsWith(home_.file(QStringLiteral(".local/share/Trash/files/"))))
        << where.toStdString();
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/files")));
}

TEST_F(TrashTest, FoldersToo)
{
    const QString folder = home_.file(QStringLiteral("Documents/Tarvelo/Bibliotheque"));
    dialogs_.queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(trash(folder));
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(ReadRegularFile, OnlyRegularFilesUpToTheCap)
{
    TempHome home;
    const QString small = home.file(QStringLiteral("small.ini"));
    writeFile(small, "[S]\r\nk=1\r\n");
    const QString fifo = home.file(QStringLiteral("fifo.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = home.file(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const struct
    {
        QString path;
        qint64 cap;
        ReadResult expected;
    } cases[] = {
        {small, kMaxOwnFileBytes, ReadResult::Ok},
        {small, 10, ReadResult::Ok},
        {small, 9, ReadResult::TooLarge},
        {fifo, kMaxOwnFileBytes, ReadResult::NotRegular},
        {QStringLiteral("/dev/zero"), kMaxOwnFileBytes, ReadResult::NotRegular},
        {folder, kMaxOwnFileBytes, ReadResult::NotRegular},
        {home.file(QStringLiteral("absent.ini")), kMaxOwnFileBytes, ReadResult::Missing},
        {small + QStringLiteral("/below"), kMaxOwnFileBytes, ReadResult::Missing},
    };
    for (const auto &c : cases) {
        QByteArray bytes = "stale";
        QString error;
        EXPECT_EQ(readRegularFile(c.path, &bytes, c.cap, &error), c.expected)
            << c.path.toStdString() << " cap " << c.cap;
        if (c.expected == ReadResult::Ok) {
            EXPECT_EQ(bytes, QByteArray("[S]\r\nk=1\r\n"));
        } else {
            EXPECT_TRUE(bytes.isEmpty());
            EXPECT_FALSE(error.isEmpty());
        }
    }
}

TEST(SingleInstance, SecondCopyIsRefusedUntilTheFirstEnds)
{
    TempHome home;
    auto first = std::make_unique<SingleInstance>(QStringLiteral("tarvelo.lock"));
    EXPECT_TRUE(first->lockPath().startsWith(home.file(QStringLiteral("runtime"))));
    EXPECT_TRUE(first->acquire());
    EXPECT_TRUE(first->acquire());
    SingleInstance second(QStringLiteral("tarvelo.lock"));
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.isHeld());
    EXPECT_EQ(second.refusal(), SingleInstance::Refusal::HeldByAnother);
    first.reset();
    EXPECT_TRUE(second.acquire());
}

TEST(SingleInstance, LockLeftByADeadCopyIsTakenOver)
{
    TempHome home;
    const QString folder = home.file(QStringLiteral("runtime"));
    // The lock file of a copy that crashed: its process no longer exists.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    writeFile(folder + QStringLiteral("/tarvelo.lock"), QByteArray::number(child) + "\ntarvelo\n" +
                                                            QSysInfo::machineHostName().toUtf8() +
                                                            "\n");
    SingleInstance instance(QStringLiteral("tarvelo.lock"), folder);
    EXPECT_TRUE(instance.acquire());
}

TEST(SingleInstance, LockWithoutAReadableOwnerIsTakenOverOneNamingAnotherComputerIsNot)
{
    TempHome home;
    const QString folder = home.file(QStringLiteral("runtime"));
    const QString path = folder + QStringLiteral("/tarvelo.lock");
    struct Case
    {
        const char *what;
        QByteArray bytes;
        bool stillOpen; // its file lock held, as by a copy that is only starting
        SingleInstance::Refusal refusal;
    };
    const Case cases[] = {
        {"empty", QByteArray(), false, SingleInstance::Refusal::None},
        {"binary", QByteArray("\x00\x01\xfe\xff\n\x7f\n", 7), false, SingleInstance::Refusal::None},
        {"no process number", "tarvelo\n\n", false, SingleInstance::Refusal::None},
        {"empty, its maker still running", QByteArray(), true,
         SingleInstance::Refusal::HeldByAnother},
        {"another computer's", "4242\ntarvelo\nposte-de-l-atelier\n", false,
         SingleInstance::Refusal::HeldOnAnotherHost},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        writeFile(path, c.bytes);
        const int maker = c.stillOpen ? ::open(QFile::encodeName(path).constData(), O_RDWR) : -1;
        if (c.stillOpen) {
            ASSERT_EQ(::flock(maker, LOCK_EX | LOCK_NB), 0);
        }
        {
            SingleInstance instance(QStringLiteral("tarvelo.lock"), folder);
            const bool taken = c.refusal == SingleInstance::Refusal::None;
            EXPECT_EQ(instance.acquire(), taken);
            EXPECT_EQ(instance.refusal(), c.refusal);
            if (taken) {
                SingleInstance second(QStringLiteral("tarvelo.lock"), folder);
                EXPECT_FALSE(second.acquire()) << "the taken lock is a real one";
                EXPECT_EQ(second.refusal(), SingleInstance::Refusal::HeldByAnother);
            } else {
                EXPECT_EQ(readFile(path), c.bytes) << "a lock that may be held is left alone";
            }
        }
        if (maker >= 0)
            ::close(maker);
    }
}

// The names of a folder's files, hidden ones included, sorted.
std::vector<std::string> fileNames(const QString &folder)
{
    std::vector<std::string> names;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        names.push_back(name.toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> sorted(const QStringList &names)
{
    std::vector<std::string> out;
    for (const QString &name : names)
        out.push_back(name.toStdString());
    std::sort(out.begin(), out.end());
    return out;
}

// A save of `target` killed between its write and its rename: its temporary stays.
void killSave(const QString &target)
{
    const int status = runUnderFileSizeLimit(BeyondTheLimit::Killed, [&] {
        writeFileAtomically(target, QByteArray(300, 'n'));
        return 0;
    });
    ASSERT_TRUE(killedByTheLimit(status));
}

// Copies a user keeps beside a file, named as the program's old temporaries were (the name and
// six letters): none is ever the program's to remove.
const char *const kUsersCopies[] = {".backup", ".before", ".sauver",
                                    ".ancien", ".Backup", ".aBcDeF"};

TEST(SaveLeftovers, OnlyTheTargetsOwnTemporariesFromBeforeAreRemoved)
{
    TempHome home;
    const QString folder = home.file(QStringLiteral("Datas"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/Tarvelo.ini");
    writeFile(target, "[Parametres]\r\n");
    const QDateTime start = QDateTime::currentDateTimeUtc();
    struct Case
    {
        QString name;
        qint64 age; // seconds before the start; negative: after it
        bool removed;
    };
    QList<Case> cases = {
        {".Tarvelo.ini.tarvelo-save.aBcDeF", 60, true},
        {".Tarvelo.ini.tarvelo-save.QWERTZ", 90 * 86400, true},
        {".Tarvelo.ini.tarvelo-save.zYxWvU", -60, false}, // a save under way
        {".Tarvelo.ini.tarvelo-save.aBcDe", 60, false},
        {".Tarvelo.ini.tarvelo-save.aBcDeFg", 60, false},
        {".Tarvelo.ini.tarvelo-save.aBc1eF", 60, false},
        {".Tarvelo.ini.tarvelo-save.aBcDeF.bak", 60, false},
        {"Tarvelo.ini.tarvelo-save.aBcDeF", 60, false},
        {".tarvelo.ini.tarvelo-save.aBcDeF", 60, false},
        {".Autre.ini.tarvelo-save.aBcDeF", 60, false},
        {".Tarvelo.ini.tarvelo-saveXaBcDeF", 60, false},
        {"Tarvelo.ini.bad", 60, false},
        {"Tarvelo.ini", 60, false},
    };
    for (const char *copy : kUsersCopies)
        cases.append({QStringLiteral("Tarvelo.ini") + QLatin1String(copy), 60, false});
    for (const Case &c : cases)
        ASSERT_TRUE(
            writeFileModifiedAt(folder + QLatin1Char('/') + c.name, "x", start.addSecs(-c.age)));
    // Not regular files of the folder: a folder, and a link to a file elsewhere.
    const QString subFolder = folder + QStringLiteral("/.Tarvelo.ini.tarvelo-save.DoSsIe");
    const QString link = folder + QStringLiteral("/.Tarvelo.ini.tarvelo-save.LiEnXy");
    ASSERT_TRUE(QDir().mkpath(subFolder));
    const QString elsewhere = home.file(QStringLiteral("ailleurs.txt"));
    ASSERT_TRUE(writeFileModifiedAt(elsewhere, "garde", start.addSecs(-60)));
    ASSERT_TRUE(QFile::link(elsewhere, link));

    EXPECT_EQ(removeSaveLeftovers(target, start), 2);
    for (const Case &c : cases)
        EXPECT_EQ(QFileInfo::exists(folder + QLatin1Char('/') + c.name), !c.removed)
            << c.name.toStdString();
    EXPECT_TRUE(QFileInfo(subFolder).isDir());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readFile(elsewhere), QByteArray("garde"));

    // A name that reads as a pattern is taken as it stands.
    const QString odd = QStringLiteral("projet (1)+[a].zpj");
    const QString temporary =
        folder + QStringLiteral("/.") + odd + QStringLiteral(".tarvelo-save.aBcDeF");
    ASSERT_TRUE(writeFileModifiedAt(temporary, "x", start.addSecs(-60)));
    ASSERT_TRUE(
        writeFileModifiedAt(folder + QStringLiteral("/.projet (1)+a.zpj.tarvelo-save.aBcDeF"), "x",
                            start.addSecs(-60)));
    EXPECT_EQ(removeSaveLeftovers(folder + QLatin1Char('/') + odd, start), 1);
    EXPECT_FALSE(QFileInfo::exists(temporary));
}

// A save killed between its write and its rename (here by the file-size limit's signal): what it
// left is gone after a clean-up started later, and stays for one started before the save (the
// save of another running copy); the user's copies beside the file are never touched.
TEST(SaveLeftovers, WhatAKilledSaveLeftGoesTheUsersCopiesStay)
{
    TempHome home;
    const QString names[] = {
        QStringLiteral("Tarvelo.ini"),
        QStringLiteral("aile.zpj"),
        QStringLiteral("projet (1)+[a].zpj"),
        QStringLiteral("aile évidée ∅ 𝛼.zpj"),
        // Too long to be carried whole in a temporary's name (255 bytes at most).
        QString(231, QLatin1Char('a')) + QStringLiteral("𝛼𝛼𝛼.zpj"),
    };
    const QDateTime earlier = QDateTime::currentDateTimeUtc().addSecs(-60);
    int n = 0;
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = home.file(QString::number(++n));
        const QString target = folder + QLatin1Char('/') + name;
        writeFile(target, "old");
        QStringList kept = {name};
        for (const char *copy : kUsersCopies) {
            kept << name + QLatin1String(copy);
            ASSERT_TRUE(writeFileModifiedAt(target + QLatin1String(copy), "copy", earlier));
        }
        const auto entries = [&folder] { return fileNames(folder); };
        ASSERT_EQ(entries(), sorted(kept));

        ASSERT_NO_FATAL_FAILURE(killSave(target));
        EXPECT_EQ(readFile(target), QByteArray("old"));
        ASSERT_EQ(entries().size(), kept.size() + 1) << "its temporary is left";

        EXPECT_EQ(removeSaveLeftovers(target, earlier), 0);
        EXPECT_EQ(entries().size(), kept.size() + 1);
        EXPECT_EQ(removeSaveLeftovers(target, QDateTime::currentDateTimeUtc().addSecs(2)), 1);
        EXPECT_EQ(entries(), sorted(kept));
    }
}

// A save through a symbolic link writes its temporary beside the file the link names (the file
// it replaces), under that file's name: the clean-up of the link looks there. A link that goes
// round in a loop is replaced itself, so its leftover lies beside it.
TEST(SaveLeftovers, AKilledSaveThroughALinkIsCleanedWhereItWrote)
{
    TempHome home;
    const QString root = home.path();
    struct Case
    {
        const char *what;
        QString target;    // what the program saves
        QString file;      // the file the save replaces
        QStringList links; // (link, what it holds), made in this order
    };
    const QList<Case> cases = {
        {"a relative link into another folder",
         "a/Tarvelo.ini",
         "vrai/reglages.ini",
         {"a/Tarvelo.ini", "../vrai/reglages.ini"}},
        {"an absolute link",
         "b/aile.zpj",
         "projets/aile évidée.zpj",
         {"b/aile.zpj", root + "/projets/aile évidée.zpj"}},
        {"a chain of links",
         "c/Tarvelo.ini",
         "fin/dernier.ini",
         {"c/relais.ini", "../fin/dernier.ini", "c/Tarvelo.ini", "relais.ini"}},
        // "..": from the folder the link really lies in, not from the spelling of its path.
        {"a relative link inside a linked folder",
         "d/dossier/x.zpj",
         "reel/x.zpj",
         {"reel/sous/x.zpj", "../x.zpj", "d/dossier", "../reel/sous"}},
        {"a link round in a loop", "e/boucle.ini", "e/boucle.ini", {"e/boucle.ini", "boucle.ini"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = root + QLatin1Char('/') + c.target;
        const QString file = root + QLatin1Char('/') + c.file;
        const QString folder = QFileInfo(file).path();
        ASSERT_TRUE(QDir().mkpath(folder));
        if (file != target)
            writeFile(file, "old");
        for (qsizetype i = 0; i + 1 < c.links.size(); i += 2) {
            const QString link = root + QLatin1Char('/') + c.links[i];
            ASSERT_TRUE(QDir().mkpath(QFileInfo(link).path()));
            ASSERT_EQ(::symlink(QFile::encodeName(c.links[i + 1]).constData(),
                                QFile::encodeName(link).constData()),
                      0);
        }
        const std::vector<std::string> before = fileNames(folder);
        const QDateTime earlier = QDateTime::currentDateTimeUtc().addSecs(-60);

        ASSERT_NO_FATAL_FAILURE(killSave(target));
        if (file != target) {
            EXPECT_EQ(readFile(file), QByteArray("old"));
        }
        ASSERT_EQ(fileNames(folder).size(), before.size() + 1) << "its temporary is left";

        EXPECT_EQ(removeSaveLeftovers(target, earlier), 0);
        EXPECT_EQ(removeSaveLeftovers(target, QDateTime::currentDateTimeUtc().addSecs(2)), 1);
        EXPECT_EQ(fileNames(folder), before);
        EXPECT_TRUE(QFileInfo(target).isSymLink());

        // A save that completes replaces that same file.
        ASSERT_TRUE(writeFileAtomically(target, "new"));
        EXPECT_EQ(readFile(file), QByteArray("new"));
        EXPECT_EQ(fileNames(folder), sorted({QFileInfo(file).fileName()}));
    }
}

TEST(AtomicWrite, AReplacedFileKeepsItsPermissionsANewOneGetsTheUsualOnes)
{
    TempHome home;
    const QString path = home.file(QStringLiteral("Tarvelo.ini"));
    for (const mode_t mode : {0600, 0640, 0644, 0604, 0755, 0777}) {
        SCOPED_TRACE(mode);
        writeFile(path, "old");
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
        QString error;
        ASSERT_TRUE(writeFileAtomically(path, "new", &error)) << error.toStdString();
        EXPECT_EQ(readFile(path), QByteArray("new"));
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const QString fresh = home.file(QStringLiteral("nouveau.zpj"));
    ASSERT_TRUE(writeFileAtomically(fresh, "new"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
    EXPECT_EQ(fileNames(home.path()),
              sorted({QStringLiteral("Tarvelo.ini"), QStringLiteral("nouveau.zpj")}));
}

// Users the tests give files and links to: no account needs to exist for them.
constexpr uid_t kOtherUser = 4242;
constexpr uid_t kThirdUser = 4243;

bool setOwner(const QString &path, uid_t owner, gid_t group)
{
    return ::lchown(QFile::encodeName(path).constData(), owner, group) == 0;
}

// A save where another user planted a symbolic link under the name saved to (in /tmp, say) must
// not replace whatever file of the saver's the link names. As the system does on open
// (fs.protected_symlinks), a link in a folder that everyone may write to and whose sticky bit is
// set is followed only when it is the saver's own or the folder owner's; elsewhere, links are
// followed as always. Each link of a chain is judged in the folder it lies in. A refused save
// writes nothing, and the clean-up of that name does not look where the link leads either.
TEST(AtomicWrite, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    const uid_t saver = ::geteuid();
    struct Link
    {
        const char *path; // in the case's folder
        const char *holds;
        uid_t owner;
    };
    struct Case
    {
        const char *what;
        mode_t sharedMode; // of the folder "partage"
        uid_t sharedOwner;
        const char *target; // what the program saves
        std::vector<Link> links;
        bool followed;
    };
    const Case cases[] = {
        {"another user's link in a sticky folder everyone may write to",
         01777,
         saver,
         "partage/Tarvelo.ini",
         {{"partage/Tarvelo.ini", "../victime/reglages.ini", kOtherUser}},
         false},
        {"another user's link in a sticky shared folder of a third user",
         01777,
         kThirdUser,
         "partage/Tarvelo.ini",
         {{"partage/Tarvelo.ini", "../victime/reglages.ini", kOtherUser}},
         false},
        {"the saver's link there leading to another user's there",
         01777,
         saver,
         "partage/Tarvelo.ini",
         {{"partage/relais.ini", "../victime/reglages.ini", kOtherUser},
          {"partage/Tarvelo.ini", "relais.ini", saver}},
         false},
        {"a link in a plain folder leading to another user's in a shared one",
         01777,
         saver,
         "perso/Tarvelo.ini",
         {{"partage/relais.ini", "../victime/reglages.ini", kOtherUser},
          {"perso/Tarvelo.ini", "../partage/relais.ini", saver}},
         false},
        {"the saver's own link in a sticky folder everyone may write to",
         01777,
         kThirdUser,
         "partage/Tarvelo.ini",
         {{"partage/Tarvelo.ini", "../victime/reglages.ini", saver}},
         true},
        {"the folder owner's link there",
         01777,
         kOtherUser,
         "partage/Tarvelo.ini",
         {{"partage/Tarvelo.ini", "../victime/reglages.ini", kOtherUser}},
         true},
        {"another user's link in a folder everyone may write to, not sticky",
         0777,
         saver,
         "partage/Tarvelo.ini",
         {{"partage/Tarvelo.ini", "../victime/reglages.ini", kOtherUser}},
         true},
        {"another user's link in a sticky folder only its group may write to",
         01775,
         saver,
         "partage/Tarvelo.ini",
         {{"partage/Tarvelo.ini", "../victime/reglages.ini", kOtherUser}},
         true},
        {"another user's link in a plain folder leading to the saver's in a shared one",
         01777,
         saver,
         "perso/Tarvelo.ini",
         {{"partage/relais.ini", "../victime/reglages.ini", saver},
          {"perso/Tarvelo.ini", "../partage/relais.ini", kOtherUser}},
         true},
    };
    TempHome home;
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString root = home.file(QString::number(++n));
        for (const char *folder : {"partage", "perso", "victime"})
            ASSERT_TRUE(QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder)));
        const QString file = root + QStringLiteral("/victime/reglages.ini");
        writeFile(file, "old");
        // What a save of the file killed before its rename would have left.
        const QString leftover =
            root + QStringLiteral("/victime/.reglages.ini.tarvelo-save.aBcDeF");
        ASSERT_TRUE(
            writeFileModifiedAt(leftover, "x", QDateTime::currentDateTimeUtc().addSecs(-60)));
        for (const Link &link : c.links) {
            const QString path = root + QLatin1Char('/') + QLatin1String(link.path);
            ASSERT_EQ(::symlink(link.holds, QFile::encodeName(path).constData()), 0);
            ASSERT_TRUE(setOwner(path, link.owner, gid_t(-1)));
        }
        const QString shared = root + QStringLiteral("/partage");
        ASSERT_TRUE(setOwner(shared, c.sharedOwner, gid_t(-1)));
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), c.sharedMode), 0);
        const QString target = root + QLatin1Char('/') + QLatin1String(c.target);
        const std::vector<std::string> sharedBefore = fileNames(shared);

        QString error;
        EXPECT_EQ(writeFileAtomically(target, "new", &error), c.followed) << error.toStdString();
        EXPECT_EQ(readFile(file), c.followed ? QByteArray("new") : QByteArray("old"));
        EXPECT_TRUE(QFileInfo(target).isSymLink());
        EXPECT_EQ(fileNames(shared), sharedBefore);
        EXPECT_EQ(fileNames(root + QStringLiteral("/victime")),
                  sorted({QStringLiteral("reglages.ini"), QFileInfo(leftover).fileName()}))
            << "no temporary is left";
        if (!c.followed) {
            EXPECT_TRUE(error.contains(target)) << error.toStdString();
            EXPECT_TRUE(error.contains(QStringLiteral("link"))) << error.toStdString();
        }
        EXPECT_EQ(removeSaveLeftovers(target, QDateTime::currentDateTimeUtc().addSecs(2)),
                  c.followed ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(leftover), !c.followed);
    }
}

// Runs `body` in a child process as another user (its own group, also in `groups`); needs root.
// The child's wait status; body's result is its exit code.
int runAsUser(uid_t user, const std::vector<gid_t> &groups, const std::function<int()> &body)
{
    return runInChild([&] {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid_t(user)) != 0 ||
            ::setuid(user) != 0)
            return 125;
        return body();
    });
}

// A save replaces the file with a new one, which gets the old one's owner and group as far as the
// saver may give them: root both, another user the group when it belongs to it. What it may not
// keep is its own, as for a new file, and a group that could not be kept gets only the rights
// everyone else had (the old group's were not meant for it); the permissions stay otherwise.
TEST(AtomicWrite, AReplacedFileKeepsItsOwnerAndGroup)
{
    TempHome home;
    const QString path = home.file(QStringLiteral("partage/Tarvelo.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    struct Case
    {
        const char *what;
        uid_t owner;
        gid_t group;
        mode_t mode;
        uid_t saver; // geteuid(): the test itself; another user in a child, in group 100
        uid_t ownerAfter;
        gid_t groupAfter;
        mode_t modeAfter;
    };
    std::vector<Case> cases;
    const uid_t me = ::geteuid();
    const gid_t third = gid_t(kThirdUser);
    if (me == 0) {
        // The home is the test's own: let the other users reach the folder.
        ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(path).path()).constData(), 0777), 0);
        cases = {
            {"root saves another user's file", kOtherUser, 100, 0664, me, kOtherUser, 100, 0664},
            {"root saves a file of its own in another group", 0, 100, 0664, me, 0, 100, 0664},
            {"root saves a private file of another user", kOtherUser, kOtherUser, 0600, me,
             kOtherUser, kOtherUser, 0600},
            {"a user of the file's group saves another user's file", kOtherUser, 100, 0664,
             kThirdUser, kThirdUser, 100, 0664},
            {"a user outside the file's group saves it", kOtherUser, 4244, 0646, kThirdUser,
             kThirdUser, third, 0666},
            {"its owner saves it, outside its group", kThirdUser, 4244, 0660, kThirdUser,
             kThirdUser, third, 0600},
        };
    } else {
        std::vector<gid_t> groups(std::size_t(std::max(::getgroups(0, nullptr), 0)));
        groups.resize(std::size_t(std::max(::getgroups(int(groups.size()), groups.data()), 0)));
        const auto other =
            std::find_if(groups.begin(), groups.end(), [](gid_t g) { return g != ::getegid(); });
        if (other == groups.end())
            GTEST_SKIP() << "keeping a group needs root or a second group";
        cases = {{"a file of the saver's in another of its groups", me, *other, 0664, me, me,
                  *other, 0664}};
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        writeFile(path, "old");
        ASSERT_TRUE(setOwner(path, c.owner, c.group));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.mode), 0);
        if (c.saver == me) {
            QString error;
            ASSERT_TRUE(writeFileAtomically(path, "new", &error)) << error.toStdString();
        } else {
            const int status = runAsUser(c.saver, {gid_t(c.saver), 100},
                                         [&] { return writeFileAtomically(path, "new") ? 0 : 1; });
            ASSERT_TRUE(exitedWith(status, 0)) << status;
        }
        EXPECT_EQ(readFile(path), QByteArray("new"));
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, c.ownerAfter);
        EXPECT_EQ(st.st_gid, c.groupAfter);
        EXPECT_EQ(st.st_mode & 07777, c.modeAfter);
        EXPECT_EQ(fileNames(QFileInfo(path).path()), sorted({QStringLiteral("Tarvelo.ini")}));
    }
}

TEST(SingleInstance, UnwritableFolderIsARefusalNotACrash)
{
    TempHome home;
    SingleInstance instance(QStringLiteral("tarvelo.lock"),
                            home.file(QStringLiteral("absent/deeper")));
    EXPECT_FALSE(instance.acquire());
    EXPECT_EQ(instance.refusal(), SingleInstance::Refusal::CannotCreate)
        << "not another running copy";
}

} // namespace
