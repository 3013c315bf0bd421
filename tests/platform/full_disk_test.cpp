// Writes on a disk that refuses the bytes: every atomic write reports the failure and leaves the
// old file byte for byte, with no temporary file left beside it. Small writes matter most: they
// sit in the write buffer until the final flush, which is where a full disk shows.
//
// Two ways to make the disk refuse: a child process with a small file-size limit (SIGXFSZ
// ignored, so the write fails with EFBIG instead of killing it), and, where the suite runs as
// root, a small tmpfs filled to the last byte.
#include "platform/core/files.h"
#include "platform/core/profile_file.h"
#include "platform/core/single_instance.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

// A settings file with a user material, as the user had: a few hundred bytes, so every
// rewrite stays far below the write buffer.
const QByteArray kSettings = "[Matiere_Par defaut]\r\nChauffeDecoupe=65\r\n"
                             "VitesseDecoupeExpert=4.0\r\nSaigneeExpert=1.0\r\n"
                             "[Matiere_Depron 6 mm]\r\nChauffeDecoupe=48.5\r\n"
                             "VitesseDecoupeExpert=3.5\r\nSaigneeExpert=0.8\r\n"
                             "[Fichiers]\r\nDernierRepertoire=/home/u/Documents/Tarvelo/\r\n"
                             "[Parametres]\r\nMatiereUtilisee=Depron 6 mm\r\n"
                             "MachineUtilisee=(Defaut)\r\nLangue=francais\r\n"
                             "ModeNormalExpert=Normal\r\nCoeffNett=3000\r\n";

// A 300-byte file to copy, made once on the ordinary disk before any limit applies.
QString copySource()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("source"));
        QFile file(p);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(300, 'y'));
        return p;
    }();
    return path;
}

struct Writer
{
    const char *what;
    // Runs the write on the file; false and a reason when it failed.
    std::function<bool(const QString &path, QString *error)> write;
};

const Writer kWriters[] = {
    {"key written",
     [](const QString &path, QString *error) {
         return profileWriteString(path, QStringLiteral("Parametres"), QStringLiteral("Langue"),
                                   QStringLiteral("deutsch"), error) == 1;
     }},
    {"section removed",
     [](const QString &path, QString *error) {
         return profileRemoveSection(path, QStringLiteral("Matiere_Depron 6 mm"), error);
     }},
    {"section emptied",
     [](const QString &path, QString *error) {
         return profileClearSection(path, QStringLiteral("Fichiers"), error);
     }},
    {"batch on the file",
     [](const QString &path, QString *error) {
         ProfileBatch batch(path);
         return batch.write(QStringLiteral("Matiere_Balsa"), QStringLiteral("ChauffeDecoupe"),
                            QStringLiteral("70.0")) &&
                batch.commit(error);
     }},
    {"batch replacing the file (projects, first run)",
     [](const QString &path, QString *error) {
         ProfileBatch batch(path, ProfileBatch::Start::Empty);
         return batch.write(QStringLiteral("ParametresSequences"),
                            QStringLiteral("NombreSequences"), QStringLiteral("0")) &&
                batch.write(QStringLiteral("Bloc"), QStringLiteral("BlocX"),
                            QStringLiteral("200.000000")) &&
                batch.commit(error);
     }},
    {"whole file",
     [](const QString &path, QString *error) {
         return writeFileAtomically(path, QByteArray(300, 'x'), error);
     }},
    {"copy onto the file",
     [](const QString &path, QString *error) {
         const bool copied = copyFile(copySource(), path);
         if (!copied)
             *error = QStringLiteral("copy failed");
         return copied;
     }},
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Exit codes of the child.
enum : int
{
    ReportedFailure = 0,
    ClaimedSuccess = 1,
    SilentFailure = 2, // failed without a reason to show
};

int writeUnderFileSizeLimit(const Writer &writer, const QString &path)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(3);
        profileCacheClear();
        QString error;
        const bool ok = writer.write(path, &error);
        ::_exit(ok ? ClaimedSuccess : error.isEmpty() ? SilentFailure : ReportedFailure);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(FullDisk, AFailedWriteReportsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Tarvelo.ini"));
    ASSERT_EQ(readAll(copySource()), QByteArray(300, 'y'));
    for (const Writer &writer : kWriters) {
        SCOPED_TRACE(writer.what);
        put(path, kSettings);
        EXPECT_EQ(writeUnderFileSizeLimit(writer, path), ReportedFailure);
        EXPECT_EQ(readAll(path), kSettings);
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("Tarvelo.ini")})
            << "no temporary file left";

        // The same write with room to spare does change the file: the failure above was the
        // disk's, not the write's.
        profileCacheClear();
        QString error;
        EXPECT_TRUE(writer.write(path, &error)) << error.toStdString();
        EXPECT_NE(readAll(path), kSettings);
    }
}

TEST(FullDisk, ARefusedNameIsNotTheDisksFailure)
{
    // The caller checks or reports its names: no system reason to show in a box.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString error = QStringLiteral("stale");
    EXPECT_EQ(profileWriteString(dir.filePath(QStringLiteral("Tarvelo.ini")), QStringLiteral("a]b"),
                                 QStringLiteral("k"), QStringLiteral("v"), &error),
              0);
    EXPECT_TRUE(error.isEmpty());
}

// A tmpfs of a few pages. Filled: the settings file was written before the disk filled up.
class FullTmpfs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a small tmpfs needs root; the file-size limit case covers "
                            "the failed write";
        ASSERT_TRUE(dir_.isValid());
        mount_ = dir_.filePath(QStringLiteral("disk"));
        ASSERT_TRUE(QDir().mkdir(mount_));
        if (::mount("tmpfs", QFile::encodeName(mount_).constData(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno)
                         << "); the file-size limit case covers the failed write";
        mounted_ = true;
    }
    void TearDown() override
    {
        if (mounted_)
            ::umount2(QFile::encodeName(mount_).constData(), MNT_DETACH);
    }

    // Fills every free byte with one file.
    void fill()
    {
        QFile filler(mount_ + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(512, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        // What the last flush could not write is dropped with the file object.
    }

    QTemporaryDir dir_;
    QString mount_;
    bool mounted_ = false;
};

TEST_F(FullTmpfs, EveryWriteFailsAndTheOldFileStays)
{
    const QString path = mount_ + QStringLiteral("/Tarvelo.ini");
    ASSERT_EQ(readAll(copySource()), QByteArray(300, 'y'));
    put(path, kSettings);
    fill();
    for (const Writer &writer : kWriters) {
        SCOPED_TRACE(writer.what);
        profileCacheClear();
        QString error;
        EXPECT_FALSE(writer.write(path, &error));
        EXPECT_EQ(readAll(path), kSettings);
        EXPECT_EQ(entries(mount_),
                  (QStringList{QStringLiteral("Tarvelo.ini"), QStringLiteral("filler")}));
    }
}

TEST_F(FullTmpfs, OnAReadOnlyDiskEveryWriteFailsAndTheOldFileStays)
{
    const QString path = mount_ + QStringLiteral("/Tarvelo.ini");
    ASSERT_EQ(readAll(copySource()), QByteArray(300, 'y'));
    put(path, kSettings);
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(mount_).constData(), nullptr,
                      MS_REMOUNT | MS_RDONLY, nullptr),
              0)
        << std::strerror(errno);
    for (const Writer &writer : kWriters) {
        SCOPED_TRACE(writer.what);
        profileCacheClear();
        QString error;
        EXPECT_FALSE(writer.write(path, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(readAll(path), kSettings);
        EXPECT_EQ(entries(mount_), QStringList{QStringLiteral("Tarvelo.ini")});
    }
}

TEST_F(FullTmpfs, ALockFileThatCannotBeMadeIsNotAnotherCopy)
{
    fill();
    // The lock file can be created (tmpfs has inodes to spare) but not written.
    SingleInstance instance(QStringLiteral("tarvelo.lock"), mount_);
    EXPECT_FALSE(instance.acquire());
    EXPECT_EQ(instance.refusal(), SingleInstance::Refusal::CannotCreate);
}

} // namespace
