#pragma once
// Atomic saves of a file in plain POSIX calls (no Qt), shared by the program's saves and the
// geometry library's writers: one way to write, one place to write to and one name for the
// temporary, so that the program's clean-up after a killed save finds what either left.
//
// The bytes go to a new temporary file in the folder of the file the save replaces, which
// replaces it (rename) only once complete and synced; until then the file keeps its old bytes,
// and a save that fails or is given up removes its temporary. A target that is a symbolic link is
// followed: the file it points to is replaced and the link stays; but a link the system would not
// follow either (saveDestination) is refused, and nothing is written. An existing file's owner
// and group are kept as far as the saver may set them (root: both; any other user: its own file's
// owner, and the group when it belongs to that group; what it may not keep is as for a new file),
// and so are its permissions, but for a group that could not be kept: that one gets the rights
// everyone else had. A new file gets the usual ones (0666 less the umask).
//
// The temporary is named ".<replaced file's name>" + kSaveMark + kSaveRandomLetters letters:
// hidden (file dialogs and the library tree do not show it), and marked as this program's own so
// that the clean-up can tell it from any copy a user keeps beside the file ("Tarvelo.ini.backup"
// and the like).
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kSaveMark = ".tarvelo-save.";
inline constexpr int kSaveRandomLetters = 6;

// The file a save of `target` replaces: `target` itself or, when it is a symbolic link, the file
// at the end of its links (one that does not exist yet included), in its real folder, so that a
// "../" in a link is read from where the link lies, as the system reads it. Links that go round
// in a loop give `target`: the save replaces the link itself.
//
// Empty when one of those links is one the system would not follow either when a file is opened
// through it with fs.protected_symlinks on (the usual setting; the save keeps to the rule
// whatever the setting is), which judges the same links: a link in a sticky folder that everyone
// may write to (/tmp) owned neither by the saving user (effective) nor by the folder's owner,
// each link judged in the folder it lies in. Another user may have put it there under a name
// this user saves to, to have the save replace the file of this user's that it names: the save
// refuses it and writes nothing, anywhere.
std::string saveDestination(const std::string &target);

// How many bytes of a file name (UTF-8) its temporaries carry: the whole name, or its start, cut
// between two characters, when the whole would make the temporary's name longer than a file
// name may be (the save would fail).
std::size_t saveNameBytes(std::string_view name);

class AtomicFile
{
public:
    explicit AtomicFile(std::string target) : target_(std::move(target)) {}
    ~AtomicFile() { discard(); }
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Each step returns 0, or the errno value of what failed; after a failure nothing of the
    // save is left. open() refuses a folder (EISDIR), an existing file that may not be written
    // (EACCES) and a target whose saveDestination() is empty (EACCES, as the system refuses to
    // open a file through such a link).
    int open();
    int write(const char *data, std::size_t size);
    int commit();
    // Gives up the save: the temporary is removed, the target is left alone.
    void discard();

private:
    std::string target_;
    std::string destination_;
    std::string temporary_;
    int fd_ = -1;
};

} // namespace platform
