#pragma once

// The parts that the single save (files.cpp) and the save of many files
// into one folder (folder_save.cpp) share.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <span>
#include <string>

#include "formats/files.h"

namespace files::parts {

enum class Step { Done, CannotCreate, WriteFailed };

// What a failed save leaves under the name.
enum class Leaves {
    OldFile,          // the file it held before, as it was
    NoFile,           // nothing, as before the save
    NewFileUnsynced,  // the new file whole, but its folder could not be synced
    Unknown,          // a device or pipe written directly, as far as it took
    OldFileChanged,   // the file written in place, whose old bytes could not all be put back
};

// What a step of a save did, and where it failed why, for the problem's
// text (outcomeOf).
struct SaveStep {
    Step result = Step::Done;
    // The error of the call that failed; 0 where none did.
    int error = 0;
    Leaves leaves = Leaves::OldFile;
    // A symbolic link that the save would not follow: another user's in a
    // sticky folder that anyone may write (see saveWholeFile).
    std::string refusedLink;
};

// The whole save of saveWholeFile, for the save of many files that takes it
// for one.
SaveStep saveStep(const std::string& name, std::span<const std::uint8_t> bytes, Leftovers leftovers);

// "what: the system's error", or what alone for error 0.
std::string withReason(const std::string& what, int error);

// The step's outcome for the file: its problem's kind and text.
formats::Outcome<void> outcomeOf(const SaveStep& step, const std::string& file);

// A save's step where no link was refused; what it leaves follows from
// whether the name held a file.
inline SaveStep stepOf(Step result, int error, bool hadOldFile) {
    return SaveStep{result, error, hadOldFile ? Leaves::OldFile : Leaves::NoFile, {}};
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int value) : fd(value) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd(other.fd) { other.fd = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            reset(other.fd);
            other.fd = -1;
        }
        return *this;
    }
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    void reset(int value) {
        if (fd >= 0) ::close(fd);
        fd = value;
    }
    bool closeNow() {
        const int result = ::close(fd);
        fd = -1;
        return result == 0;
    }
};

bool writeAll(int fd, std::span<const std::uint8_t> bytes);

// A folder opened for the calls that name files relative to it, so that no
// call needs the whole path and every name the file system allows works. A
// folder the user may not list is still usable, only not synced.
int openFolder(int at, const std::string& path);

// Opening the old file for writing asks what writing it directly would ask,
// so a file that the user may not write is refused even where its folder
// would let it be replaced. Read access, where granted, keeps the old bytes
// for a write in place.
int openOldFile(int folder, const std::string& base);

// Removes the files that killed saves left in the open folder: the
// temporary files (".tessery-" and the maker's process number, or six
// characters from older versions) that are the user's own plain files of
// one name and that nobody locks, those whose process has ended at once and
// any other once it is older than a minute. Other users' files, links and
// files of other names are never opened or removed.
void removeLeftovers(int folder);

// An unnamed file can be named only through /proc without extra privileges.
bool unnamedCanBeNamed();

// The new content's file: unnamed where the file system allows it, so that
// a crash leaves nothing, and given a short name only once it is complete
// and only to be renamed onto an old file.
// Where unnamed files are not supported it has a short name from the
// start. A name that is never renamed onto the target is removed. The file
// is locked from the start, so that the removal of leftovers can tell a
// living save's short name from a killed one's.
struct Temporary {
    int folder;
    Descriptor file;
    std::string name;

    Temporary(int inFolder, bool unnamedCanBeNamed);
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary();

    // Puts the file in the target's place, replacing what the name held.
    bool renameTo(const std::string& target);
    // Gives the unnamed file the target's name, which must name nothing yet:
    // no short name is needed, since the name appears whole at once. False with errno EEXIST where the name has come to
    // be taken. A file that has a short name already is renamed onto the target.
    bool linkAs(const std::string& target);

private:
    bool tryUnnamed();
    void createNamed();
    bool giveName();
};

// The new file takes the old one's owner, group and mode, where made (the
// new file's own) differs. False when the process may not give it that
// owner or group.
bool takeOwnerAndMode(int fd, const struct stat& made, const struct stat& old);

// A folder that cannot be synced (one the user may not list, or a file
// system without it) keeps the rename as the system keeps it.
bool syncFolder(int folder);

}  // namespace files::parts
