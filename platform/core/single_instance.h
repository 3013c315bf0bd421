#pragma once
// One running copy of the program: a lock file in the user's runtime folder, held for the life
// of the object. A lock left by a copy that died, or whose owner cannot be read, is taken over.
#include <QString>

#include <memory>

class QLockFile;

namespace platform {

class SingleInstance
{
public:
    // name: file name of the lock ("tarvelo.lock"); folder: where it lives, empty for the runtime
    // folder (the temporary folder when the system has none).
    explicit SingleInstance(const QString &name, const QString &folder = QString());
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this object holds the lock (now or already); false when another copy holds it or
    // the lock file cannot be made (refusal() tells which).
    bool acquire();
    bool isHeld() const { return held_; }

    enum class Refusal
    {
        None,
        HeldByAnother,     // another running copy holds the lock
        HeldOnAnotherHost, // the lock names another computer, where a copy may still run
        CannotCreate       // the lock file cannot be made: full disk, read-only or missing folder
    };
    // Why the last acquire() failed.
    Refusal refusal() const { return refusal_; }
    QString lockPath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
    Refusal refusal_ = Refusal::None;
};

} // namespace platform
