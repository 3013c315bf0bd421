/*
 * Tests, lists and walks folders, reads, copies and saves files, and moves items to the trash,
 * using Qt's file classes and plain POSIX calls. Both copyFile and writeFileAtomically go through
 * AtomicSave, whose steps run in a fixed order: open, write, commit. A save that stops before its
 * commit leaves the target as it was, and removeSaveLeftovers later clears the temporaries of
 * saves that were killed on the way. walkFolder recurses over listFolder and shares one set of
 * folders already entered.
 */
#include "platform/core/files.h"

#include "platform/core/dialogs.h"
#include "platform/save/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The order of the tests matters: mkpath creates the folder, so an empty or relative path has to
// be turned away first, or a folder could appear under the current one.
bool isUsableFolder(const QString &path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path) && QDir().mkpath(path) &&
           QFileInfo(path).isDir();
}

bool nameLess(const FolderEntry &a, const FolderEntry &b)
{
    // Names that differ only in case fall through to the exact comparison, so "Wing" comes before
    // "wing" on every run even though std::sort is not stable.
    const int folded = a.name.compare(b.name, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a.name < b.name;
}

// Same file: same device and inode (hard links and different spellings included).
bool sameFile(const QString &a, const QString &b)
{
    // stat follows symbolic links, so a link and the file it names compare equal. A path that
    // cannot be examined gives false.
    struct stat first;
    struct stat second;
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Where the freedesktop trash keeps trashed items: ".../Trash/files" in the home trash,
// "$topdir/.Trash/$uid/files" or "$topdir/.Trash-$uid/files" on other volumes.
bool liesInTrash(const QString &path)
{
    // Judges by folder names alone, going up from the item: "/data/.Trash-1000/files/a" passes at
    // the first parent, "/data/.Trash/1000/files/a" at the second. Only an item lying directly in
    // "files" can pass.
    const QDir files = QFileInfo(path).absoluteDir();
    if (files.dirName() != QLatin1String("files"))
        return false;
    QDir parent = files;
    if (!parent.cdUp())
        return false;
    const QString name = parent.dirName();
    if (name == QLatin1String("Trash") || name.startsWith(QLatin1String(".Trash-")))
        return true;
    return parent.cdUp() && parent.dirName() == QLatin1String(".Trash");
}

// The text is copied into a QString at once, because a later strerror call may overwrite the
// buffer.
QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// The result is false in every case, so a caller can report and give up in one return statement. A
// null error drops the text.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

std::string nativePath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// The part of a file's name its save temporaries carry (atomic_file.h).
QString nameInTemporary(const QString &fileName)
{
    // The length to keep is counted in bytes of the encoded name, not in characters, so the name
    // is encoded, cut and decoded again.
    const QByteArray name = QFile::encodeName(fileName);
    return QFile::decodeName(
        name.left(qsizetype(saveNameBytes(std::string_view(name.constData(), name.size())))));
}

// An atomic save of a file (AtomicFile), its failures told in words.
class AtomicSave
{
public:
    explicit AtomicSave(const QString &target) : target_(target), file_(nativePath(target)) {}

    bool open(QString *error);
    bool write(const QByteArray &bytes, QString *error)
    {
        return done(file_.write(bytes.constData(), std::size_t(bytes.size())), error);
    }
    // On failure nothing of the save is left.
    bool commit(QString *error) { return done(file_.commit(), error); }

private:
    // Zero is success; any other code is treated as an errno value.
    static bool done(int code, QString *error)
    {
        return code == 0 || fail(error, systemError(code));
    }

    QString target_;
    AtomicFile file_;
};

bool AtomicSave::open(QString *error)
{
    // Renaming needs write permission on the folder, not on the file being replaced, so without
    // this test a read-only file could be overwritten. A target that does not exist yet passes
    // both tests.
    const QFileInfo existing(target_);
    if (existing.exists() && !existing.isWritable())
        return fail(error, QStringLiteral("Existing file %1 is not writable").arg(target_));
    if (existing.isDir())
        return fail(error, QStringLiteral("Filename refers to a directory"));
    const int code = file_.open();
    // Told as such: "Permission denied" would puzzle the owner of the file the link names.
    if (code == EACCES && !target_.isEmpty() && saveDestination(nativePath(target_)).empty())
        return fail(error, QStringLiteral("%1 is, or leads through, a symbolic link that another "
                                          "user owns in a folder everyone may write to: it is "
                                          "not followed")
                               .arg(target_));
    return done(code, error);
}

bool existsOrLink(const QString &path)
{
    // exists() follows links and is false for a broken one; the second test lets a broken link
    // count as an item too.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

void walk(const QString &folder, QSet<QString> &seen,
          const std::function<void(const FolderEntry &, const QString &)> &visit)
{
    // The canonical path has its links resolved, so one folder reached by two spellings is entered
    // once per walk. It is empty for a missing folder, which ends the walk there.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || seen.contains(canonical))
        return;
    seen.insert(canonical);
    // The list is taken before any visit, so entries that visit adds to this folder are not seen.
    // A sub-folder is listed only after its own visit.
    const QList<FolderEntry> entries = listFolder(folder);
    for (const FolderEntry &entry : entries) {
        if (!entry.isFolder)
            continue;
        visit(entry, folder);
        if (!entry.isSymLink)
            walk(entry.path, seen, visit);
    }
    for (const FolderEntry &entry : entries) {
        if (!entry.isFolder)
            visit(entry, folder);
    }
}

} // namespace

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (isUsableFolder(documents))
        return QDir::cleanPath(documents);
    return QDir::cleanPath(QDir::homePath());
}

bool folderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool fileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Anything that is not a folder counts, a FIFO or a device included; a broken link does not.
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

QList<FolderEntry> listFolder(const QString &folder)
{
    QList<FolderEntry> folders;
    QList<FolderEntry> files;
    // QDir takes an empty path as the current folder, which would then be listed by mistake.
    if (folder.isEmpty())
        return folders;
    const QDir dir(folder);
    const QFileInfoList infos =
        dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &info : infos) {
        FolderEntry entry;
        // The path is built on the folder as given, so a relative folder gives relative entry
        // paths.
        entry.path = info.filePath();
        entry.name = info.fileName();
        entry.isFolder = info.isDir();
        entry.isSymLink = info.isSymLink();
        (entry.isFolder ? folders : files).append(entry);
    }
    std::sort(folders.begin(), folders.end(), nameLess);
    std::sort(files.begin(), files.end(), nameLess);
    folders.append(files);
    return folders;
}

void walkFolder(const QString &root,
                const std::function<void(const FolderEntry &entry, const QString &parent)> &visit)
{
    QSet<QString> seen;
    walk(root, seen, visit);
}

bool copyFile(const QString &source, const QString &target)
{
    const QFileInfo from(source);
    if (source.isEmpty() || target.isEmpty() || !from.isFile())
        return false;
    const QFileInfo to(target);
    if (to.isDir())
        return false;
    // A hard link to the source also ends here, and so stays a link rather than becoming a
    // separate copy.
    if (to.exists() && sameFile(source, target))
        return true;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    AtomicSave out(target);
    if (!out.open(nullptr))
        return false;
    constexpr qint64 kChunk = 1 << 20;
    QByteArray buffer;
    for (;;) {
        buffer = in.read(kChunk);
        // read() returns an empty array both at the end and on an error. The error is tested
        // first, or a failed read would pass for the end and a shortened copy would be committed.
        if (in.error() != QFileDevice::NoError)
            return false;
        if (buffer.isEmpty())
            break;
        if (!out.write(buffer, nullptr))
            return false;
    }
    if (!out.commit(nullptr))
        return false;
    // Set after the commit, when the new file bears the target's name. The result is not looked
    // at: the copy counts as done even if the permissions cannot be set.
    QFile::setPermissions(target, from.permissions());
    return true;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    AtomicSave file(path);
    // The chain stops at the first step that fails, and *error then tells of that step. On success
    // *error is not touched, so callers that reuse a string clear it themselves.
    return file.open(error) && file.write(bytes, error) && file.commit(error);
}

int removeSaveLeftovers(const QString &target, const QDateTime &before)
{
    if (target.isEmpty())
        return 0;
    // Where the save writes: beside the file it replaces, a link's target included; nowhere
    // through a link it refuses to follow (the name is then empty).
    const QFileInfo info(
        QFile::decodeName(QByteArray::fromStdString(saveDestination(nativePath(target)))));
    if (info.fileName().isEmpty())
        return 0;
    // The three-argument arg() fills all places in one pass, so a "%2" inside the file name is not
    // taken for a place. \A and \z tie the pattern to the whole name, a trailing line break
    // included.
    const QRegularExpression name(
        QStringLiteral("\\A\\.%1%2[A-Za-z]{%3}\\z")
            .arg(
                QRegularExpression::escape(nameInTemporary(info.fileName())),
                QRegularExpression::escape(QString::fromLatin1(kSaveMark.data(), kSaveMark.size())),
                QString::number(kSaveRandomLetters)));
    int removed = 0;
    // Save temporaries have hidden names, so the Hidden filter is needed to see them.
    const QFileInfoList entries =
        info.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        // isFile() follows links, hence the separate link test. A file modified exactly at
        // `before` stays.
        if (entry.isSymLink() || !entry.isFile() || !name.match(entry.fileName()).hasMatch() ||
            !(entry.lastModified() < before))
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

ReadResult readRegularFile(const QString &path, QByteArray *bytes, qint64 maxBytes, QString *error)
{
    // Emptied first and filled only at the very end, so the caller never gets part of a file.
    bytes->clear();
    const auto fail = [error](ReadResult result, const QString &why) {
        if (error)
            *error = why;
        return result;
    };
    if (path.isEmpty())
        return fail(ReadResult::Missing, QStringLiteral("no file name"));
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int code = errno;
        if (code == ENOENT || code == ENOTDIR)
            return fail(ReadResult::Missing, QStringLiteral("file not found"));
        return fail(ReadResult::Failed, systemError(code));
    }
    // Closes the descriptor on every way out below, early returns included.
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    // Examines the opened descriptor, not the path, so the file checked is the one read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0)
        return fail(ReadResult::Failed, systemError(errno));
    if (!S_ISREG(st.st_mode))
        return fail(ReadResult::NotRegular, QStringLiteral("not a regular file"));
    const QString tooLarge = QStringLiteral("file larger than %1 bytes").arg(maxBytes);
    // A file of exactly maxBytes is accepted.
    if (st.st_size > maxBytes)
        return fail(ReadResult::TooLarge, tooLarge);
    QByteArray data;
    data.reserve(qsizetype(st.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(ReadResult::Failed, systemError(errno));
        }
        if (n == 0)
            break;
        // The file may grow while it is read.
        if (data.size() + n > maxBytes)
            return fail(ReadResult::TooLarge, tooLarge);
        data.append(chunk, n);
    }
    *bytes = std::move(data);
    return ReadResult::Ok;
}

bool moveToTrash(const QString &path, DialogService &dialogs, const QString &question,
                 const QString &title, QString *trashedPath)
{
    if (trashedPath)
        trashedPath->clear();
    if (path.isEmpty() || !existsOrLink(path))
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Nothing on disk has been touched up to here, so any answer but Yes leaves everything as it
    // was.
    if (dialogs.message(question.arg(absolute), title, MessageIcon::Question,
                        MessageButtons::YesNo) != MessageAnswer::Yes)
        return false;

    // Without the user's data folder, Qt cannot make the home trash and may move the item into
    // "files" under the current folder while reporting success.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty() || !QDir().mkpath(data))
        return false;

    QString moved;
    if (!QFile::moveToTrash(absolute, &moved))
        return false;
    // Success reported by Qt is not enough: the new place must be known and occupied, the old one
    // empty, and the new one inside a trash folder.
    if (!moved.isEmpty() && existsOrLink(moved) && !existsOrLink(absolute) && liesInTrash(moved)) {
        if (trashedPath)
            *trashedPath = moved;
        return true;
    }
    // The item landed outside any trash: put it back.
    if (!moved.isEmpty() && existsOrLink(moved) && !existsOrLink(absolute))
        QDir().rename(moved, absolute);
    return false;
}

} // namespace platform
