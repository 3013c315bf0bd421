#include "platform/core/single_instance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <unistd.h>

namespace platform {

SingleInstance::SingleInstance(const QString &name, const QString &folder)
{
    QString where = folder;
    QString file = name;
    if (where.isEmpty())
        where = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (where.isEmpty()) {
        // The temporary folder is shared by every user: keep one lock per user.
        where = QDir::tempPath();
        file = name + QLatin1Char('-') + QString::number(::getuid());
    }
    path_ = QDir(where).filePath(file);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::acquire()
{
    if (held_)
        return true;
    lock_ = std::make_unique<QLockFile>(path_);
    // Held for the life of the program: never stale by age; a lock whose process died is still
    // recognised and taken over.
    lock_->setStaleLockTime(0);
    held_ = lock_->tryLock(0);
    refusal_ = Refusal::None;
    if (!held_ && lock_->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString application;
        if (!lock_->getLockInfo(&pid, &host, &application)) {
            // No owner can be read (an empty file, a copy killed before it wrote its line, or
            // other bytes; or the file just went): as stale as a dead owner's lock. The removal
            // is refused while a live copy holds the file's own lock, so one that is only
            // starting keeps it.
            lock_->removeStaleLockFile();
            held_ = lock_->tryLock(0);
        } else if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
            // Whether that copy still runs cannot be told from here.
            refusal_ = Refusal::HeldOnAnotherHost;
        }
    }
    if (!held_) {
        if (refusal_ == Refusal::None)
            refusal_ = lock_->error() == QLockFile::LockFailedError ? Refusal::HeldByAnother
                                                                    : Refusal::CannotCreate;
        lock_.reset();
    }
    return held_;
}

} // namespace platform
