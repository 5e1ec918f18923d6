// The save of many files into one folder (saveFilesIntoFolder): each new
// content in an unnamed file, one flush of the file system for them all,
// then each put in its place and the folder synced once.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include "formats/files.h"
#include "formats/folder_walk.h"
#include "formats/save_keeping.h"
#include "formats/save_parts.h"
#include "formats/work_threads.h"

namespace files {
namespace {

using parts::Descriptor;
using parts::Leaves;
using parts::SaveStep;
using parts::Step;
using parts::Temporary;

// What a batch learns once for all its files.
struct Batch {
    const std::string& folderName;
    int folder;
    bool unnamedPossible;
    uid_t user;
    // The owner, group and mode every new file of the batch is made with:
    // they follow from the process and the folder alone.
    std::optional<struct stat> made;
    std::size_t threads;
    // The old bytes gathered to be kept so far: no more than the store holds.
    std::atomic<std::uint64_t>* keptBytes;
};

// A few threads: the calls on files in one folder wait for each other in the
// kernel beyond that.
constexpr std::size_t maxThreads = 4;

// What the output's name holds: nothing yet, a plain file of one name that
// a new file may replace, or anything else, which takes the single save.
enum class Target { New, Plain, Other };

// An owner's write bit settles whether the owner may write the file; for
// anyone else groups, other bits and privileges count, which only an open
// asks fully.
bool ownerMayWrite(const struct stat& info, uid_t user) { return info.st_uid == user && (info.st_mode & S_IWUSR) != 0; }

// The old file is looked at through a descriptor that is kept until the
// new file has replaced it (see Waiting).
Target targetOf(const Batch& batch, const std::string& base, Descriptor& oldFile, struct stat& info) {
    if (base.empty() || base.find('/') != std::string::npos) return Target::Other;
    oldFile.reset(::openat(batch.folder, base.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (oldFile.fd < 0) return errno == ENOENT ? Target::New : Target::Other;
    if (::fstat(oldFile.fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) return Target::Other;
    if (ownerMayWrite(info, batch.user)) return Target::Plain;
    const Descriptor writable(parts::openOldFile(batch.folder, base));
    return writable.fd >= 0 ? Target::Plain : Target::Other;
}

// The old file is opened again for reading, as the batch looked at it
// through a descriptor that cannot read.
std::optional<versions::OldVersion> oldVersionFor(const Batch& batch, const FolderOutput& output,
                                                  const struct stat& old) {
    const Descriptor readable(
        ::openat(batch.folder, output.base.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat now {};
    if (readable.fd < 0 || ::fstat(readable.fd, &now) != 0 || now.st_ino != old.st_ino || now.st_dev != old.st_dev) {
        return std::nullopt;
    }
    std::optional<versions::OldVersion> version =
        versions::oldVersionOf(batch.folder, output.base, readable.fd, now, output.bytes);
    const std::uint64_t size = version ? version->bytes.size() : 0;
    if (batch.keptBytes->fetch_add(size) + size > versions::Limits{}.totalBytes) return std::nullopt;
    return version;
}

// A batch's output on its way: its new content written but not yet flushed
// in its unnamed file, or no file where it takes the single save. The old
// file stays open until the new one has replaced it, so that its removal,
// which costs about as much as the rename, comes when it is closed, on the
// threads, rather than in the rename, which waits for the folder's lock.
struct Waiting {
    std::unique_ptr<Temporary> temporary;
    Descriptor oldFile;
    bool isNew = false;
    std::optional<versions::OldVersion> old;
};

// The output's new content in an unnamed file, or no file where the output
// needs the single save.
Waiting startReplacing(const Batch& batch, const FolderOutput& output, SaveStep& result) {
    Waiting waiting;
    struct stat old {};
    const Target target = targetOf(batch, output.base, waiting.oldFile, old);
    if (target == Target::Other) return {};
    waiting.temporary = std::make_unique<Temporary>(batch.folder, batch.unnamedPossible);
    const int fd = waiting.temporary->file.fd;
    if (fd < 0 || (target == Target::Plain && !(batch.made && parts::takeOwnerAndMode(fd, *batch.made, old)))) {
        return {};
    }
    waiting.isNew = target == Target::New;
    if (!waiting.isNew) waiting.old = oldVersionFor(batch, output, old);
    const bool written = parts::writeAll(fd, output.bytes);
    result = parts::stepOf(written ? Step::Done : Step::WriteFailed, written ? 0 : errno, !waiting.isNew);
    return waiting;
}

// The owner, group and mode a new file in the folder is made with, from one
// made to see.
std::optional<struct stat> madeInFolder(int folder, bool unnamedPossible) {
    const Temporary probe(folder, unnamedPossible);
    struct stat made {};
    if (probe.file.fd < 0 || ::fstat(probe.file.fd, &made) != 0) return std::nullopt;
    return made;
}

// Open files are limited; a batch waits with at most half as many as the
// process may open, leaving the rest to its other files.
std::size_t waitingAtOnce() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 256;
    return static_cast<std::size_t>(std::clamp<rlim_t>(limit.rlim_cur / 2, 16, 4096));
}

// The kernel grows a process's table of open files by waiting for every
// other thread to leave it, a pause of milliseconds each time once threads
// share it; grown to the group's size before they start, it never needs to.
void makeRoomForOpenFiles(std::size_t count) {
    const int spare = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, static_cast<int>(count) + 64);
    if (spare >= 0) ::close(spare);
}

std::string nameIn(const std::string& folder, const std::string& base) {
    return folder.empty() || folder.ends_with('/') ? folder + base : folder + "/" + base;
}

// A new file is linked under its name; a file that took the name since it
// was looked at gets the single save's care.
SaveStep putInPlace(const Batch& batch, Temporary& temporary, bool isNew, const FolderOutput& output) {
    SaveStep placed = parts::stepOf(Step::Done, 0, !isNew);
    if (!isNew) return temporary.renameTo(output.base) ? placed : parts::stepOf(Step::WriteFailed, errno, true);
    if (temporary.linkAs(output.base)) return placed;
    if (errno != EEXIST) return parts::stepOf(Step::WriteFailed, errno, false);
    return parts::saveStep(nameIn(batch.folderName, output.base), output.bytes, Leftovers::Keep);
}

// The files that the waiting ones replace, kept together before any is
// replaced.
void keepOldFiles(std::span<Waiting> waiting, std::span<const SaveStep> results) {
    std::vector<versions::OldVersion> old;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        if (waiting[i].temporary && waiting[i].old && results[i].result == Step::Done) {
            old.push_back(std::move(*waiting[i].old));
        }
    }
    versions::keepOldVersions(old);
}

// One flush of the file system for all the waiting files; where it reports
// an error, each file's own flush tells which failed.
void flushWaiting(std::span<Waiting> waiting, std::span<SaveStep> results) {
    const auto first =
        std::find_if(waiting.begin(), waiting.end(), [](const Waiting& w) { return w.temporary != nullptr; });
    if (first == waiting.end() || ::syncfs(first->temporary->file.fd) == 0) return;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        if (waiting[i].temporary && ::fsync(waiting[i].temporary->file.fd) != 0) {
            results[i].result = Step::WriteFailed;
            results[i].error = errno;
        }
    }
}

// The outputs of one group, each written, then all flushed, put in place and
// the folder synced. The files are written, put in place and closed on a
// few threads, since the system's calls on each are most of its save: the
// renames wait for the folder's lock in turn, the closes that remove the old
// files run beside them.
void saveGroup(const Batch& batch, std::span<const FolderOutput> outputs, std::span<SaveStep> results) {
    std::vector<Waiting> waiting(outputs.size());
    if (batch.threads > 1) makeRoomForOpenFiles(2 * outputs.size());
    files::forEachIndex(outputs.size(), batch.threads, [&](std::size_t i) {
        if (batch.folder >= 0) waiting[i] = startReplacing(batch, outputs[i], results[i]);
        if (results[i].result != Step::Done) waiting[i] = {};
    });
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (!waiting[i].temporary && results[i].result != Step::WriteFailed) {
            results[i] = parts::saveStep(nameIn(batch.folderName, outputs[i].base), outputs[i].bytes, Leftovers::Keep);
        }
    }
    if (batch.folder < 0) return;
    keepOldFiles(waiting, results);
    flushWaiting(waiting, results);
    std::vector<std::uint8_t> placed(outputs.size(), 0);
    files::forEachIndex(outputs.size(), batch.threads, [&](std::size_t i) {
        if (waiting[i].temporary && results[i].result == Step::Done) {
            results[i] = putInPlace(batch, *waiting[i].temporary, waiting[i].isNew, outputs[i]);
            placed[i] = results[i].result == Step::Done ? 1 : 0;
        }
        waiting[i] = {};
    });
    if (std::find(placed.begin(), placed.end(), 1) == placed.end() || parts::syncFolder(batch.folder)) return;
    const int error = errno;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        if (placed[i] != 0) {
            results[i] = parts::stepOf(Step::WriteFailed, error, false);
            results[i].leaves = Leaves::NewFileUnsynced;
        }
    }
}

std::vector<SaveStep> saveStepsIntoFolder(const std::string& folder, std::span<const FolderOutput> outputs) {
    int hops = 0;
    parts::WalkFailure failure;
    const Descriptor opened(parts::openFolderFollowingSafely(AT_FDCWD, folder, "", hops, failure));
    SaveStep unopened = parts::stepOf(Step::CannotCreate, failure.error, false);
    unopened.refusedLink = failure.refusedLink;
    std::vector<SaveStep> results(outputs.size(), unopened);
    if (opened.fd >= 0) parts::removeLeftovers(opened.fd);
    const bool unnamedPossible = parts::unnamedCanBeNamed();
    // Each waiting output holds two files open: its new one and its old one.
    const std::size_t atOnce = waitingAtOnce() / 2;
    std::atomic<std::uint64_t> keptBytes{0};
    const Batch batch{folder,
                      opened.fd,
                      unnamedPossible,
                      ::geteuid(),
                      opened.fd >= 0 ? madeInFolder(opened.fd, unnamedPossible) : std::nullopt,
                      threadsFor(std::min(atOnce, outputs.size()), maxThreads),
                      &keptBytes};
    for (std::size_t begin = 0; begin < outputs.size(); begin += atOnce) {
        const std::size_t count = std::min(atOnce, outputs.size() - begin);
        saveGroup(batch, outputs.subspan(begin, count), std::span(results).subspan(begin, count));
    }
    return results;
}

}  // namespace

std::vector<formats::Outcome<void>> saveFilesIntoFolder(const std::string& folder,
                                                        std::span<const FolderOutput> outputs) {
    const std::vector<SaveStep> steps = saveStepsIntoFolder(folder, outputs);
    std::vector<formats::Outcome<void>> outcomes;
    outcomes.reserve(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        outcomes.push_back(steps[i].result == parts::Step::Done
                               ? formats::Outcome<void>()
                               : parts::outcomeOf(steps[i], nameIn(folder, outputs[i].base)));
    }
    return outcomes;
}

}  // namespace files
