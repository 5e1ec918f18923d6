/*
 * Reads whole inputs under a size limit, writes outputs and words the messages about both. Reads
 * and writes hand a failure back as a Problem, which the caller can pass to reportInput or
 * reportOutput. These meet in report, which looks at a pointer kept per thread to choose between
 * standard error and a held text. The warning about earlier versions does not take that path and
 * goes straight to standard error.
 */
#include "cli/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "formats/files.h"
#include "formats/import_file.h"
#include "formats/save_keeping.h"

namespace {

// What the editor imports at most.
constexpr auto largestInput = static_cast<std::size_t>(formats::maxImportBytes);

// Call this right after the failed call, before another one can change errno.
std::string systemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Reads to the end of the file. A regular file's size is known, so one read
// asking for a byte more than that finds its end; anything else is read
// until a read brings nothing.
bool readAll(int fd, const struct stat* regular, std::vector<std::uint8_t>& bytes, formats::Problem& error) {
    const std::size_t expected = regular != nullptr ? static_cast<std::size_t>(regular->st_size) : 0;
    // A regular file of 100 bytes gets a buffer of 101. The extra byte above the limit lets an
    // oversized input show itself without being read further.
    bytes.resize(std::min(regular != nullptr ? expected + 1 : 65536, largestInput + 1));
    std::size_t count = 0;
    for (;;) {
        const std::size_t asked = bytes.size() - count;
        const ssize_t got = ::read(fd, bytes.data() + count, asked);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = {formats::ProblemKind::ReadFailed, systemError("cannot be read"), {}};
            return false;
        }
        count += static_cast<std::size_t>(got);
        if (count > largestInput) {
            error = {formats::ProblemKind::TooLarge, "is larger than 16 MiB, more than any font file holds", {}};
            return false;
        }
        // For a 100-byte file, a read that asks for 101 and brings 100 is the end, which saves a
        // second read. If the file grew or shrank since its size was taken, the counts differ and
        // reading goes on until nothing comes.
        const bool atEnd =
            got == 0 || (regular != nullptr && count == expected && static_cast<std::size_t>(got) < asked);
        if (atEnd) break;
        // Grown whenever full, so the next read never asks for zero bytes, whose result of 0 would
        // pass for the end.
        if (count == bytes.size()) bytes.resize(std::min(bytes.size() * 2, largestInput + 1));
    }
    bytes.resize(count);
    return true;
}

// Null sends reports to standard error. Each thread has its own pointer, so holding messages on
// one leaves the others alone.
thread_local std::string* heldMessages = nullptr;

void report(std::string_view name, std::string_view standardName, std::string_view problem) {
    const std::string_view shown = name == "-" ? standardName : name;
    if (heldMessages != nullptr) {
        heldMessages->append("tessery-cli: ").append(shown).append(": ").append(problem).append("\n");
        return;
    }
    // The views need not end in a zero byte, so their lengths are passed as precisions.
    std::fprintf(stderr, "tessery-cli: %.*s: %.*s\n", static_cast<int>(shown.size()), shown.data(),
                 static_cast<int>(problem.size()), problem.data());
}

formats::Outcome<void> writeStandardOutput(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, as pipes often do; the loop resumes after those
        // taken. Empty output succeeds without a write.
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0)
            return formats::Problem{formats::ProblemKind::WriteFailed, systemError("cannot be written"), "-"};
        done += static_cast<std::size_t>(written);
    }
    return {};
}

// The whole read of an open file; the problem's file is the name.
formats::Outcome<std::vector<std::uint8_t>> readOpened(int fd, const struct stat* regular, const std::string& name) {
    std::vector<std::uint8_t> bytes;
    formats::Problem problem;
    if (readAll(fd, regular, bytes, problem)) return bytes;
    problem.file = name;
    return problem;
}

}  // namespace

formats::Outcome<std::vector<std::uint8_t>> readInput(const std::string& name) {
    if (name == "-") return readOpened(STDIN_FILENO, nullptr, name);
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return formats::Problem{formats::ProblemKind::CannotOpen, systemError("cannot be opened"), name};
    struct stat info {};
    // Opening a folder for reading succeeds, so folders are recognised here. When fstat fails, the
    // input is read like a pipe, with no size expected.
    const bool known = ::fstat(fd, &info) == 0;
    formats::Outcome<std::vector<std::uint8_t>> input =
        known && S_ISDIR(info.st_mode) ? formats::Problem{formats::ProblemKind::Folder, "is a folder, not a file", name}
                                       : readOpened(fd, known && S_ISREG(info.st_mode) ? &info : nullptr, name);
    ::close(fd);
    return input;
}

formats::Outcome<void> writeOutput(const std::string& name, std::span<const std::uint8_t> bytes) {
    if (name == "-") return writeStandardOutput(bytes);
    formats::Outcome<void> saved = files::saveWholeFile(name, bytes);
    warnOfStoreProblem();
    return saved;
}

void warnOfStoreProblem() {
    static std::atomic<bool> warned{false};
    const std::optional<versions::StoreProblem> problem = versions::takeStoreProblem();
    // The flag is set only once there is a problem to show, and the exchange lets a single thread
    // print it. Later problems are taken and dropped.
    if (!problem || warned.exchange(true)) return;
    std::fprintf(stderr, "tessery-cli: warning: %s: earlier versions of files cannot be kept there (%s)\n",
                 problem->folder.c_str(), problem->reason.c_str());
}

void reportInput(std::string_view name, std::string_view problem) { report(name, "standard input", problem); }

void reportOutput(std::string_view name, std::string_view problem) { report(name, "standard output", problem); }

void reportInput(const formats::Problem& problem) { reportInput(problem.file, problem.text); }

void reportOutput(const formats::Problem& problem) { reportOutput(problem.file, problem.text); }

// The former pointer is kept so that holders can nest. They must end in reverse order on the
// thread that made them, and the text must outlive its holder.
HeldMessages::HeldMessages(std::string& into) : outer(heldMessages) { heldMessages = &into; }

HeldMessages::~HeldMessages() { heldMessages = outer; }

void showHeldMessages(const std::string& messages) { std::fputs(messages.c_str(), stderr); }
