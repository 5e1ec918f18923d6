#include "cli/streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "formats/files.h"
#include "formats/import_file.h"

namespace {

// What the editor imports at most.
constexpr auto largestInput = static_cast<std::size_t>(formats::maxImportBytes);

std::string systemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool readAll(int fd, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = systemError("cannot be read");
            return false;
        }
        if (got == 0) return true;
        if (bytes.size() + static_cast<std::size_t>(got) > largestInput) {
            error = "is larger than 16 MiB, more than any font file holds";
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

void report(std::string_view name, std::string_view standardName, std::string_view problem) {
    const std::string shown = name == "-" ? std::string(standardName) : std::string(name);
    std::fprintf(stderr, "tessery-cli: %s: %.*s\n", shown.c_str(), static_cast<int>(problem.size()), problem.data());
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
        readAll(STDIN_FILENO, input.bytes, input.error);
        return input;
    }
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        input.error = systemError("cannot be opened");
        return input;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        input.error = "is a folder, not a file";
    } else {
        readAll(fd, input.bytes, input.error);
    }
    ::close(fd);
    return input;
}

namespace {

std::string problemOf(files::WriteResult result) {
    switch (result) {
        case files::WriteResult::Written: return {};
        case files::WriteResult::CannotCreate: return "cannot be created or replaced";
        case files::WriteResult::WriteFailed: break;
    }
    return "could not be written in full; an old file of that name is as it was";
}

}  // namespace

std::string writeOutput(const std::string& name, std::span<const std::uint8_t> bytes) {
    if (name == "-") return writeStandardOutput(bytes);
    return problemOf(files::writeWholeFile(name, bytes));
}

std::vector<std::string> writeOutputsIntoFolder(const std::string& folder,
                                                std::span<const files::FolderOutput> outputs) {
    std::vector<std::string> problems;
    problems.reserve(outputs.size());
    for (const files::WriteResult result : files::writeFilesIntoFolder(folder, outputs)) {
        problems.push_back(problemOf(result));
    }
    return problems;
}

void reportInput(std::string_view name, std::string_view problem) { report(name, "standard input", problem); }

void reportOutput(std::string_view name, std::string_view problem) { report(name, "standard output", problem); }
