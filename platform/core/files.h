#pragma once
// Folders and files: the documents folder, existence tests, the folder walk of the profile
// library, copying into the library and moving to the trash.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace platform {

class DialogService;

// The user's documents folder (QStandardPaths), created when missing; the home folder when it
// cannot be found or created (never the current folder). No trailing "/".
QString documentsFolder();

// A folder exists at the path (symbolic links followed). The empty path gives false.
bool folderExists(const QString &path);
// Something exists at the path and it is not a folder. False when nothing is there or the test
// fails, and for the empty path.
bool fileExists(const QString &path);

struct FolderEntry
{
    QString path;           // full path, "/"-separated
    QString name;           // last part of the path
    bool isFolder = false;  // a folder, or a symbolic link to one
    bool isSymLink = false; // walks never descend into a linked folder
};

// The sub-folders then the files of a folder, each group sorted by name (letter case ignored,
// then exact order as a tie-break). Hidden entries (names starting with ".") and broken links are
// left out. An unreadable or missing folder gives an empty list.
QList<FolderEntry> listFolder(const QString &folder);

// Depth-first walk: for each folder, every sub-folder in order (visited, then walked at once,
// unless it is a symbolic link), then its files. visit gets the entry and its parent's path.
void walkFolder(const QString &root,
                const std::function<void(const FolderEntry &entry, const QString &parent)> &visit);

// Copies a file over any file of that name: the bytes go to a temporary file in the target's
// folder, which is then renamed onto the target, so a failed copy leaves the target as it was.
// Copying a file onto itself does nothing and succeeds. The target gets the source's
// permissions. False when the source is not a readable file or the copy fails.
bool copyFile(const QString &source, const QString &target);

// The whole content of a file, written atomically: the bytes go to a temporary file in the
// target's folder, flushed and synced, which replaces the target (rename) only when every step
// succeeded; on any failure (a full disk, a file-size limit, a read-only folder) the temporary is
// removed, the target keeps its old bytes and *error (when given) says why. A target that is a
// symbolic link stays one: the file it points to is replaced. An existing target keeps its
// permissions. The target's folder must exist.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Removes what atomic saves of `target` (the function above, copyFile, the geometry library's
// writers) that were killed between writing and renaming left where they wrote: beside the file
// they replace, which for a target that is a symbolic link is the file the link names. Only
// regular files of that folder named as this program names its save temporaries (a hidden name
// holding that file's name and the program's mark), last modified before `before`, are removed.
// Nothing else of the folder is touched (links, folders, other names: a user's
// "Tarvelo.ini.backup" stays). Returns how many were removed.
int removeSaveLeftovers(const QString &target, const QDateTime &before);

// Largest file of the program's own formats (settings, projects, wing profiles, coordinate
// texts) that is read: no real one comes near it, and a bigger one is refused before it fills
// the memory.
inline constexpr qint64 kMaxOwnFileBytes = qint64(64) << 20;

enum class ReadResult
{
    Ok,
    Missing,    // nothing at the path (or a folder of the path is missing)
    NotRegular, // a folder, a FIFO, a device, a socket
    TooLarge,   // more than the cap
    Failed      // anything else: permissions, I/O error
};
// Reads a regular file whole, at most maxBytes. Special files are refused without blocking: the
// file is opened without waiting and checked on the open descriptor, so a FIFO or a device put
// in the file's place is never read. *error (when given) says why on failure.
ReadResult readRegularFile(const QString &path, QByteArray *bytes,
                           qint64 maxBytes = kMaxOwnFileBytes, QString *error = nullptr);

// Moves a file or folder to the user's trash (freedesktop trash) after a Yes/No confirmation
// through the dialog service; question and title are the texts of that box (question holds "%1"
// for the path). True only when the user said Yes and the item now lies in a trash "files"
// folder. An item that the move put anywhere else is put back where it was.
bool moveToTrash(const QString &path, DialogService &dialogs, const QString &question,
                 const QString &title, QString *trashedPath = nullptr);

} // namespace platform
