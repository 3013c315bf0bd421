#pragma once
// A temporary home folder for a test: HOME and the XDG folders point into it while the object
// lives, so nothing a test writes reaches the real user's files.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    QString path() const { return dir_.path(); }
    // A path inside the temporary home.
    QString file(const QString &relative) const { return dir_.filePath(relative); }

private:
    QTemporaryDir dir_;
    QList<QPair<QByteArray, QByteArray>> saved_;
};

// Writes a file (its folder must exist) and sets its modification time, as a file left by an
// earlier run would have. False when either step fails.
bool writeFileModifiedAt(const QString &path, const QByteArray &bytes, const QDateTime &modified);
