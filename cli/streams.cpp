#include "cli/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "formats/files.h"
#include "formats/import_file.h"

namespace {

// What the editor imports at most.
constexpr auto largestInput = static_cast<std::size_t>(formats::maxImportBytes);

std::string systemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Reads to the end of the file. A regular file's size is known, so one read
// asking for a byte more than that finds its end; anything else is read
// until a read brings nothing.
bool readAll(int fd, const struct stat* regular, std::vector<std::uint8_t>& bytes, std::string& error) {
    const std::size_t expected = regular != nullptr ? static_cast<std::size_t>(regular->st_size) : 0;
    bytes.resize(std::min(regular != nullptr ? expected + 1 : 65536, largestInput + 1));
    std::size_t count = 0;
    for (;;) {
        const std::size_t asked = bytes.size() - count;
        const ssize_t got = ::read(fd, bytes.data() + count, asked);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = systemError("cannot be read");
            return false;
        }
        count += static_cast<std::size_t>(got);
        if (count > largestInput) {
            error = "is larger than 16 MiB, more than any font file holds";
            return false;
        }
        const bool atEnd =
            got == 0 || (regular != nullptr && count == expected && static_cast<std::size_t>(got) < asked);
        if (atEnd) break;
        if (count == bytes.size()) bytes.resize(std::min(bytes.size() * 2, largestInput + 1));
    }
    bytes.resize(count);
    return true;
}

thread_local std::string* heldMessages = nullptr;

void report(std::string_view name, std::string_view standardName, std::string_view problem) {
    const std::string_view shown = name == "-" ? standardName : name;
    if (heldMessages != nullptr) {
        heldMessages->append("tessery-cli: ").append(shown).append(": ").append(problem).append("\n");
        return;
    }
    std::fprintf(stderr, "tessery-cli: %.*s: %.*s\n", static_cast<int>(shown.size()), shown.data(),
                 static_cast<int>(problem.size()), problem.data());
}

std::string writeStandardOutput(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return systemError("cannot be written");
        done += static_cast<std::size_t>(written);
    }
    return {};
}

}  // namespace

InputFile readInput(const std::string& name) {
    InputFile input;
    if (name == "-") {
        readAll(STDIN_FILENO, nullptr, input.bytes, input.error);
        return input;
    }
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        input.error = systemError("cannot be opened");
        return input;
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (known && S_ISDIR(info.st_mode)) {
        input.error = "is a folder, not a file";
    } else {
        readAll(fd, known && S_ISREG(info.st_mode) ? &info : nullptr, input.bytes, input.error);
    }
    ::close(fd);
    return input;
}

namespace {

std::string withReason(const std::string& what, int error) {
    return error == 0 ? what : what + ": " + std::strerror(error);
}

std::string problemOf(const files::SaveOutcome& outcome) {
    if (!outcome.refusedLink.empty()) {
        return "is not written: the symbolic link " + outcome.refusedLink +
               " belongs to another user, in a sticky folder that anyone may write, and is not followed";
    }
    switch (outcome.result) {
        case files::WriteResult::Written: return {};
        case files::WriteResult::CannotCreate: return withReason("cannot be created or replaced", outcome.error);
        case files::WriteResult::WriteFailed: break;
    }
    std::string failed = withReason("could not be written in full", outcome.error);
    switch (outcome.leaves) {
        case files::Leaves::OldFile: return failed + "; the old file of that name is as it was";
        case files::Leaves::NoFile: return failed + "; no file of that name was made";
        case files::Leaves::NewFileUnsynced:
            return withReason("was written, but its folder could not be synced", outcome.error) +
                   "; the new file may not outlast a crash";
        case files::Leaves::Unknown: break;
    }
    return failed;
}

}  // namespace

std::string writeOutput(const std::string& name, std::span<const std::uint8_t> bytes) {
    if (name == "-") return writeStandardOutput(bytes);
    return problemOf(files::saveWholeFile(name, bytes));
}

std::vector<std::string> writeOutputsIntoFolder(const std::string& folder,
                                                std::span<const files::FolderOutput> outputs) {
    std::vector<std::string> problems;
    problems.reserve(outputs.size());
    for (const files::SaveOutcome& outcome : files::saveFilesIntoFolder(folder, outputs)) {
        problems.push_back(problemOf(outcome));
    }
    return problems;
}

void reportInput(std::string_view name, std::string_view problem) { report(name, "standard input", problem); }

void reportOutput(std::string_view name, std::string_view problem) { report(name, "standard output", problem); }

HeldMessages::HeldMessages(std::string& into) : outer(heldMessages) { heldMessages = &into; }

HeldMessages::~HeldMessages() { heldMessages = outer; }

void showHeldMessages(const std::string& messages) { std::fputs(messages.c_str(), stderr); }
