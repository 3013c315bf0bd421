/*
 * Redirects a process's home and XDG folders to a temporary tree, and writes files with a chosen
 * date. The constructor saves the old variables before it overwrites them, and the destructor puts
 * them back before the temporary folder member is deleted. The environment belongs to the whole
 * process, so two such objects must be nested, not interleaved.
 */
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
const char *const kVariables[] = {"HOME",          "XDG_DOCUMENTS_DIR", "XDG_CONFIG_HOME",
                                  "XDG_DATA_HOME", "XDG_RUNTIME_DIR",   "XDG_CACHE_HOME"};
}

TempHome::TempHome()
{
    for (const char *name : kVariables)
        saved_.append({QByteArray(name), qgetenv(name)});
    const QString home = dir_.path();
    QDir(home).mkpath(QStringLiteral("Documents"));
    QDir(home).mkpath(QStringLiteral(".config"));
    QDir(home).mkpath(QStringLiteral(".local/share"));
    QDir(home).mkpath(QStringLiteral("runtime"));
    QDir(home).mkpath(QStringLiteral(".cache"));
    // The XDG rules ask for a runtime folder open to its owner alone, mode 0700.
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (home + QStringLiteral("/Documents")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home + QStringLiteral("/runtime")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
}

TempHome::~TempHome()
{
    for (const auto &[name, value] : saved_) {
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing, so each state is restored as it was.
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
}

bool writeFileModifiedAt(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    QFile file(path);
    // The flush comes before the date is set, because a buffered write reaching the disk later
    // would change the modification time again.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush() &&
           file.setFileTime(modified, QFileDevice::FileModificationTime);
}
