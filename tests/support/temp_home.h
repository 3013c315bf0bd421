#pragma once
// A temporary home folder for a test: HOME and the XDG folders point into it while the object
// lives, so nothing a test writes reaches the real user's files.
#include <QByteArray>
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
