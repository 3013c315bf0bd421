#include "platform/save/atomic_file.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// As many links as the system itself follows in one path.
constexpr int kMaxLinks = 40;

std::string randomLetters()
{
    unsigned char bytes[kSaveRandomLetters];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != ssize_t(sizeof bytes)) {
        // Without the system's randomness (very early at boot): the clock and the process. The
        // temporary is created exclusively, so a repeated name costs one more attempt, nothing
        // else.
        static std::uint64_t state = std::uint64_t(::getpid()) << 32;
        state += std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) +
                 0x9E3779B97F4A7C15u;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        for (unsigned char &byte : bytes) {
            byte = static_cast<unsigned char>(z);
            z >>= 8;
        }
    }
    std::string letters(kSaveRandomLetters, 'A');
    for (int i = 0; i < kSaveRandomLetters; ++i) {
        const int n = bytes[i] % 52;
        letters[std::size_t(i)] = char(n < 26 ? 'A' + n : 'a' + n - 26);
    }
    return letters;
}

// The folder `path` names its last part in, as spelt.
std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".")
           : slash == 0               ? std::string("/")
                                      : path.substr(0, slash);
}

// Whether the system itself would follow the link at `path` (`link`: its lstat) when a file is
// opened through it, with fs.protected_symlinks on (the usual setting): in a folder that is sticky
// and that everyone may write to (/tmp), only a link of the opening user's own (the effective
// user) or of the folder's owner; anywhere else, any link.
bool followedBySystem(const std::string &path, const struct stat &link)
{
    if (link.st_uid == ::geteuid())
        return true;
    struct stat folder;
    if (::stat(folderOf(path).c_str(), &folder) != 0)
        return false;
    constexpr mode_t shared = S_ISVTX | S_IWOTH;
    return (folder.st_mode & shared) != shared || link.st_uid == folder.st_uid;
}

} // namespace

std::string saveDestination(const std::string &target)
{
    std::string path = target;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            if (links == 0)
                return target;
            // The folder as the system reached it: the spelling of the path may hide that a
            // link's "../" left a linked folder for its real parent.
            const std::size_t slash = path.rfind('/');
            char real[PATH_MAX];
            if (::realpath(folderOf(path).c_str(), real) == nullptr)
                return path;
            const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
            const std::string_view base(real);
            return std::string(base) + (base.back() == '/' ? "" : "/") + name;
        }
        // Another user may have put it there to make the save replace a file of this user's.
        if (!followedBySystem(path, st))
            return std::string();
        char link[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), link, sizeof link);
        if (n <= 0 || std::size_t(n) >= sizeof link)
            return target;
        const std::size_t slash = path.rfind('/');
        if (link[0] == '/' || slash == std::string::npos)
            path.assign(link, std::size_t(n));
        else
            path = path.substr(0, slash + 1).append(link, std::size_t(n));
    }
    return target;
}

std::size_t saveNameBytes(std::string_view name)
{
    constexpr std::size_t room = NAME_MAX - 1 - kSaveMark.size() - kSaveRandomLetters;
    if (name.size() <= room)
        return name.size();
    std::size_t end = room;
    // Never the first bytes of a character without the rest.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

int AtomicFile::open()
{
    if (target_.empty())
        return ENOENT;
    destination_ = saveDestination(target_);
    // As the system refuses to open a file through such a link.
    if (destination_.empty())
        return EACCES;
    struct stat old;
    const bool replaces = ::stat(destination_.c_str(), &old) == 0;
    if (replaces && S_ISDIR(old.st_mode))
        return EISDIR;
    if (replaces && ::access(destination_.c_str(), W_OK) != 0)
        return EACCES;

    const std::size_t slash = destination_.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string_view name = std::string_view(destination_).substr(nameStart);
    const std::string prefix = destination_.substr(0, nameStart) + '.' +
                               std::string(name.substr(0, saveNameBytes(name))) +
                               std::string(kSaveMark);
    int code = EEXIST;
    for (int attempt = 0; attempt < 100 && code == EEXIST; ++attempt) {
        temporary_ = prefix + randomLetters();
        // No one else may read the bytes of an existing file before they get its permissions.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY,
                     replaces ? 0600 : 0666);
        code = fd_ >= 0 ? 0 : errno;
    }
    if (fd_ < 0) {
        temporary_.clear();
        return code;
    }
    if (replaces) {
        // The new file is the old one's: its owner and group where this user may give them
        // (root; or a file of its own), else at least its group when this user belongs to it.
        // Neither refusal fails the save: what cannot be kept is as for a new file.
        mode_t mode = old.st_mode & 0777;
        if (::fchown(fd_, old.st_uid, old.st_gid) != 0 &&
            ::fchown(fd_, uid_t(-1), old.st_gid) != 0) {
            // The old group's rights were not meant for the group the file has instead: that one
            // gets what everyone else had.
            struct stat now;
            if (::fstat(fd_, &now) != 0 || now.st_gid != old.st_gid)
                mode = (mode & 0707) | ((mode & 07) << 3);
        }
        // After the change of owner, which may clear some of them.
        ::fchmod(fd_, mode);
    }
    return 0;
}

int AtomicFile::write(const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int code = n < 0 ? errno : EIO;
            discard();
            return code;
        }
        data += n;
        size -= std::size_t(n);
    }
    return 0;
}

int AtomicFile::commit()
{
    if (::fsync(fd_) != 0) {
        const int code = errno;
        discard();
        return code;
    }
    // The sync has already reported what the disk refused.
    ::close(fd_);
    fd_ = -1;
    if (::rename(temporary_.c_str(), destination_.c_str()) != 0) {
        const int code = errno;
        discard();
        return code;
    }
    temporary_.clear();
    return 0;
}

void AtomicFile::discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

} // namespace platform
