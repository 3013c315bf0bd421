#include "platform/core/files.h"

#include "platform/core/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool isUsableFolder(const QString &path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path) && QDir().mkpath(path) &&
           QFileInfo(path).isDir();
}

bool nameLess(const FolderEntry &a, const FolderEntry &b)
{
    const int folded = a.name.compare(b.name, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a.name < b.name;
}

// Same file: same device and inode (hard links and different spellings included).
bool sameFile(const QString &a, const QString &b)
{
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

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Gives up a write: the temporary file is removed, the target is left alone.
bool cancelSaveFile(QSaveFile &file, const QString &why, QString *error)
{
    file.cancelWriting();
    file.commit();
    if (error)
        *error = why;
    return false;
}

bool existsOrLink(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

void walk(const QString &folder, QSet<QString> &seen,
          const std::function<void(const FolderEntry &, const QString &)> &visit)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || seen.contains(canonical))
        return;
    seen.insert(canonical);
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
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

QList<FolderEntry> listFolder(const QString &folder)
{
    QList<FolderEntry> folders;
    QList<FolderEntry> files;
    if (folder.isEmpty())
        return folders;
    const QDir dir(folder);
    const QFileInfoList infos =
        dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo &info : infos) {
        FolderEntry entry;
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
    if (to.exists() && sameFile(source, target))
        return true;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    constexpr qint64 kChunk = 1 << 20;
    QByteArray buffer;
    for (;;) {
        buffer = in.read(kChunk);
        if (in.error() != QFileDevice::NoError)
            return cancelSaveFile(out, in.errorString(), nullptr);
        if (buffer.isEmpty())
            break;
        if (out.write(buffer) != buffer.size())
            return cancelSaveFile(out, out.errorString(), nullptr);
    }
    if (!commitSaveFile(out))
        return false;
    QFile::setPermissions(target, from.permissions());
    return true;
}

bool commitSaveFile(QSaveFile &file, QString *error)
{
    // QSaveFile only remembers errors of its direct writes: a short write still sitting in the
    // buffer that fails at the final flush would be renamed over the target anyway.
    if (file.error() != QFileDevice::NoError)
        return cancelSaveFile(file, file.errorString(), error);
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return cancelSaveFile(file, file.errorString(), error);
    if (file.handle() >= 0 && ::fsync(file.handle()) != 0)
        return cancelSaveFile(file, systemError(errno), error);
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size())
        return cancelSaveFile(file, file.errorString(), error);
    return commitSaveFile(file, error);
}

int removeSaveLeftovers(const QString &target, const QDateTime &before)
{
    const QFileInfo info(target);
    if (info.fileName().isEmpty())
        return 0;
    // QSaveFile's temporaries are the target's name and ".XXXXXX", each X a random letter.
    const QRegularExpression name(
        QStringLiteral("\\A%1\\.[A-Za-z]{6}\\z").arg(QRegularExpression::escape(info.fileName())));
    int removed = 0;
    const QFileInfoList entries =
        info.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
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
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return fail(ReadResult::Failed, systemError(errno));
    if (!S_ISREG(st.st_mode))
        return fail(ReadResult::NotRegular, QStringLiteral("not a regular file"));
    const QString tooLarge = QStringLiteral("file larger than %1 bytes").arg(maxBytes);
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
