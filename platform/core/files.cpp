#include "platform/core/files.h"

#include "platform/core/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <sys/stat.h>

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
        if (in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            out.commit();
            return false;
        }
        if (buffer.isEmpty())
            break;
        if (out.write(buffer) != buffer.size()) {
            out.cancelWriting();
            out.commit();
            return false;
        }
    }
    if (!out.commit())
        return false;
    QFile::setPermissions(target, from.permissions());
    return true;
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
