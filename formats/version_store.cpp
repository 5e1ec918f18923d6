/*
 * Keeps earlier contents of files and gives them back. keepVersions locks the store, loads its
 * lists, changes them in memory, trims them to the limits and writes back those that changed. The
 * order matters: contents are written before the lists that name them, and contents no longer
 * named are deleted only once the new lists are flushed. versionsOf and readVersion take no lock;
 * they rely on files being replaced whole, and readVersion checks what it reads against the
 * digest.
 */
#include "formats/version_store.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <set>

#include "formats/sha256.h"
#include "formats/store_files.h"
#include "formats/version_index.h"

namespace versions {
namespace {

// More than 20 lines of a list ever take.
constexpr std::uint64_t maxListBytes = 1 << 20;
constexpr std::uint64_t maxContentBytes = std::uint64_t{16} << 20;

std::string objectsIn(const std::string& store) { return store + "/objects"; }
std::string listsIn(const std::string& store) { return store + "/paths"; }

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The digest gives a name of fixed length without '/', however long the file's path is.
std::string listNameOf(const std::string& file) { return hexOf(sha256(bytesOf(file))); }

StoreProblem problemNow(const std::string& store) { return StoreProblem{store, std::strerror(errno)}; }

// One list as held in memory, with its file name in the store. Whoever alters the versions must
// set changed, or writeChanged passes the list over.
struct StoredList {
    std::string name;
    VersionList list;
    bool changed = false;
};

std::optional<VersionList> readList(const std::string& store, const std::string& name) {
    const std::optional<std::vector<std::uint8_t>> bytes = readWhole(listsIn(store) + "/" + name, maxListBytes);
    if (!bytes) return std::nullopt;
    std::optional<VersionList> list =
        readIndex(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    // A list under another file's name is a damaged one.
    if (list && listNameOf(list->file) != name) return std::nullopt;
    return list;
}

std::vector<StoredList> readLists(const std::string& store) {
    std::vector<StoredList> lists;
    for (const std::string& name : namesIn(listsIn(store))) {
        // Leaves out the temporaries of writeWhole and other files that are not lists.
        if (!isDigest(name)) continue;
        if (std::optional<VersionList> list = readList(store, name)) lists.push_back({name, std::move(*list), false});
    }
    return lists;
}

// A file with no readable list gets an empty one, which takes the place of a damaged one when
// written. The reference lasts only until the next call, since adding to the vector may move its
// elements.
StoredList& listFor(std::vector<StoredList>& lists, const std::string& file) {
    const std::string name = listNameOf(file);
    const auto found = std::find_if(lists.begin(), lists.end(), [&](const StoredList& s) { return s.name == name; });
    if (found != lists.end()) return *found;
    return lists.emplace_back(StoredList{name, VersionList{file, {}}, false});
}

// A content already in the store is written again only where it differs
// from the bytes, as a damaged one does.
bool storeContent(const std::string& store, const std::string& digest, std::span<const std::uint8_t> bytes) {
    // With the new size as the limit, a longer content under this digest comes back as nullopt and
    // is written again.
    const std::optional<std::vector<std::uint8_t>> held = readWhole(objectsIn(store) + "/" + digest, bytes.size());
    if (held && std::equal(held->begin(), held->end(), bytes.begin(), bytes.end())) return true;
    return writeWhole(objectsIn(store), digest, bytes);
}

// Removes the oldest versions of all files until their contents, each
// counted once, fit in the limit.
void removeOldest(std::vector<StoredList>& lists, std::uint64_t limit) {
    std::map<std::string, std::pair<std::uint64_t, int>> uses;  // size, versions
    std::uint64_t total = 0;
    for (const StoredList& stored : lists) {
        for (const Version& version : stored.list.versions) {
            // A digest seen for the first time starts with a count of 0 and adds its size. Two
            // versions sharing a content of 100 bytes add 100 to the total, and the 100 are freed
            // only when the second of them goes.
            auto& [size, count] = uses[version.digest];
            if (count++ > 0) continue;
            size = version.size;
            total += size;
        }
    }
    // Each round drops one version. Lists are oldest first, so comparing their front entries is
    // enough. With a limit of 100 and contents of 60 and then 70 bytes, the total of 130 falls to
    // 70 after one round. A version just added can go too, if it alone is over the limit.
    while (total > limit) {
        StoredList* oldest = nullptr;
        for (StoredList& stored : lists) {
            if (!stored.list.versions.empty() &&
                (oldest == nullptr || stored.list.versions.front().keptAt < oldest->list.versions.front().keptAt)) {
                oldest = &stored;
            }
        }
        if (oldest == nullptr) return;
        auto& [size, count] = uses[oldest->list.versions.front().digest];
        if (--count == 0) total -= size;
        oldest->list.versions.erase(oldest->list.versions.begin());
        oldest->changed = true;
    }
}

bool writeChanged(const std::string& store, const std::vector<StoredList>& lists) {
    for (const StoredList& stored : lists) {
        if (!stored.changed) continue;
        // A list that has lost its last version is deleted, not left behind empty.
        if (stored.list.versions.empty()) {
            ::unlink((listsIn(store) + "/" + stored.name).c_str());
        } else if (!writeWhole(listsIn(store), stored.name, bytesOf(indexText(stored.list)))) {
            return false;
        }
    }
    return true;
}

void removeUnused(const std::string& store, const std::vector<StoredList>& lists) {
    // Gathered over the lists of all files, since files with equal bytes share one content.
    std::set<std::string> used;
    for (const StoredList& stored : lists) {
        for (const Version& version : stored.list.versions) used.insert(version.digest);
    }
    for (const std::string& name : namesIn(objectsIn(store))) {
        if (isDigest(name) && !used.contains(name)) ::unlink((objectsIn(store) + "/" + name).c_str());
    }
    removeStaleTemporaries(objectsIn(store));
    removeStaleTemporaries(listsIn(store));
}

}  // namespace

std::optional<StoreProblem> keepVersions(const std::string& store, std::span<const Keeping> keeping, Limits limits) {
    if (!makeFolders(objectsIn(store)) || !makeFolders(listsIn(store))) return problemNow(store);
    // The lock file lies in the store, so the folders must exist first. The lock is held until the
    // return, so no other keeper can change the lists between reading and writing them.
    const StoreLock lock(store + "/lock");
    if (!lock.held) return problemNow(store);
    std::vector<StoredList> lists = readLists(store);
    bool added = false;
    for (const Keeping& one : keeping) {
        StoredList& stored = listFor(lists, one.file);
        const std::string digest = hexOf(sha256(one.bytes));
        std::vector<Version>& kept = stored.list.versions;
        // Only the newest version is compared: keeping A, B and A again gives three versions but
        // two contents.
        if (!kept.empty() && kept.back().digest == digest) continue;
        if (!storeContent(store, digest, one.bytes)) return problemNow(store);
        kept.push_back(Version{one.keptAt, one.bytes.size(), digest});
        // Drops from the front, where the oldest are: with 21 versions and a limit of 20, the
        // first one goes.
        if (kept.size() > limits.perFile) {
            kept.erase(kept.begin(), kept.end() - static_cast<std::ptrdiff_t>(limits.perFile));
        }
        stored.changed = true;
        added = true;
    }
    // With nothing added, the store's lists stay as they are, so lowered limits take effect only
    // at the next version kept.
    if (!added) return std::nullopt;
    removeOldest(lists, limits.totalBytes);
    // One flush for the contents and the lists, before the save replaces any
    // file: a crash before it leaves the old files in place, and a list that
    // names a content cut short tells it as damaged.
    if (!writeChanged(store, lists) || !syncFiles(store)) return problemNow(store);
    // Deleting earlier could, after a crash, leave lists on disk that name contents already gone.
    removeUnused(store, lists);
    return std::nullopt;
}

std::optional<StoreProblem> keepVersion(const std::string& store, const std::string& file,
                                        std::span<const std::uint8_t> bytes, std::int64_t keptAt, Limits limits) {
    const Keeping one{file, bytes, keptAt};
    return keepVersions(store, {&one, 1}, limits);
}

std::vector<Version> versionsOf(const std::string& store, const std::string& file) {
    std::optional<VersionList> list = readList(store, listNameOf(file));
    if (!list || list->file != file) return {};
    std::reverse(list->versions.begin(), list->versions.end());
    // The versions are a member of a local, which a plain return would copy.
    return std::move(list->versions);
}

formats::Outcome<std::vector<std::uint8_t>> readVersion(const std::string& store, const Version& version) {
    using formats::Problem;
    using formats::ProblemKind;
    // A content grown by damage is read whole, so that it is told as changed.
    const std::uint64_t limit = std::max<std::uint64_t>(version.size, maxContentBytes);
    std::optional<std::vector<std::uint8_t>> bytes = readWhole(objectsIn(store) + "/" + version.digest, limit);
    if (!bytes) return Problem{ProblemKind::BadContent, "is damaged in the store: its content is missing", {}};
    // The size is compared first, so that a content of the wrong length is refused without hashing
    // it.
    if (bytes->size() != version.size || hexOf(sha256(*bytes)) != version.digest) {
        return Problem{ProblemKind::BadContent, "is damaged in the store: its content differs from what was kept", {}};
    }
    return std::move(*bytes);
}

std::string keptAtText(std::int64_t keptAt) {
    // The division drops the part of a second: 1'500'000'000 nanoseconds become 1.
    const auto seconds = static_cast<std::time_t>(keptAt / 1'000'000'000);
    std::tm local{};
    // Starts out empty, which is what the caller gets if the time cannot be converted.
    char text[32] = "";
    if (::localtime_r(&seconds, &local) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace versions
