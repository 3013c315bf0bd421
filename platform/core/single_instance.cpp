#include "platform/core/single_instance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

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
    if (!held_) {
        refusal_ = lock_->error() == QLockFile::LockFailedError ? Refusal::HeldByAnother
                                                                : Refusal::CannotCreate;
        lock_.reset();
    }
    return held_;
}

} // namespace platform
