/*
 * Turns an input into binaries of at least one glyph each. readBinaries reads the whole input,
 * then isDiskImage decides whether its bytes are taken as they stand or handed to filesOfImage,
 * which goes through the image's directory. The failure status starts as BadInput and becomes Done
 * only on the paths that return binaries, so an early return needs just its report and nullopt.
 */
#include "cli/binary_input.h"

#include <sys/stat.h>

#include "cli/streams.h"
#include "formats/d64_image.h"
#include "formats/file_names.h"

namespace {

// Eight rows of one byte each: tooShort refuses 7 bytes and lets 8 pass.
constexpr std::size_t glyphBytes = 8;

// A named pipe would hold the open until something writes to it.
bool isNamedPipe(const std::string& name) {
    struct stat info {};
    // A stat that fails counts as no pipe, which leaves a missing file for readInput to report.
    // "-" is let through, as standard input may well be a pipe.
    return name != "-" && ::stat(name.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

std::optional<std::vector<std::uint8_t>> wholeInput(const std::string& name) {
    if (isNamedPipe(name)) {
        reportInput(name, "is a named pipe, not a file; give what it carries on standard input, as -");
        return std::nullopt;
    }
    formats::Outcome<std::vector<std::uint8_t>> input = readInput(name);
    if (!input.ok()) {
        reportInput(input.problem());
        return std::nullopt;
    }
    if (input.value().empty()) {
        reportInput(name, "The file is empty.");
        return std::nullopt;
    }
    return std::move(input.value());
}

std::string fileList(const std::vector<formats::DiskFile>& files) {
    std::string list;
    for (const formats::DiskFile& file : files) list += (list.empty() ? "" : ", ") + file.name;
    return list;
}

// Reports as well as tests, so a caller only drops the binary. An empty file name picks the
// wording for the input itself.
bool tooShort(const std::string& input, const Binary& binary) {
    if (binary.bytes.size() >= glyphBytes) return false;
    const std::string what = binary.file.empty() ? "The file" : "The file \"" + binary.file + "\" of the disk image";
    reportInput(input, what + " is " + std::to_string(binary.bytes.size()) + " bytes, less than one 8 x 8 glyph.");
    return true;
}

// A bad directory or an unknown name ends the whole read, while a file that fails is only left
// out. Of three files, one unreadable and one of 5 bytes, two are reported and one binary is
// returned.
std::optional<std::vector<Binary>> filesOfImage(const std::string& input, const std::vector<std::uint8_t>& image,
                                                const std::string& fileInImage, ExitStatus& failure) {
    const formats::Outcome<std::vector<formats::DiskFile>> directory = formats::readD64Directory(image);
    if (!directory.ok()) {
        reportInput(input, directory.problem().text);
        return std::nullopt;
    }
    // A copy, so that narrowing it to one file below leaves the directory, in which that file was
    // looked up, unchanged.
    std::vector<formats::DiskFile> chosen = directory.value();
    if (!fileInImage.empty()) {
        const formats::DiskFile* named = formats::d64FileNamed(directory.value(), fileInImage);
        if (named == nullptr) {
            reportInput(input,
                        "The disk image holds no file \"" + fileInImage + "\"" +
                            (chosen.empty() ? "; it holds no files." : "; its files: " + fileList(chosen) + "."));
            return std::nullopt;
        }
        chosen = {*named};
    }
    std::vector<Binary> binaries;
    for (const formats::DiskFile& file : chosen) {
        formats::Outcome<std::vector<std::uint8_t>> bytes = formats::readD64File(image, file);
        if (!bytes.ok()) {
            reportInput(input, bytes.problem().text);
            continue;
        }
        Binary binary{file.name, std::move(bytes.value())};
        if (!tooShort(input, binary)) binaries.push_back(std::move(binary));
    }
    // Only an empty directory still needs a message here: where files were chosen, the loop has
    // already reported why each was left out.
    if (binaries.empty() && chosen.empty()) reportInput(input, "The disk image holds no files.");
    if (binaries.empty()) return std::nullopt;
    failure = ExitStatus::Done;
    return binaries;
}

}  // namespace

bool isDiskImage(const std::string& input, const std::string& fileInImage) {
    // A file asked for by name settles it whatever the input is called, which is how an image on
    // standard input can be read.
    if (!fileInImage.empty()) return true;
    return matchesPattern(input, "*.d64");
}

std::optional<std::vector<Binary>> readBinaries(const std::string& input, const std::string& fileInImage,
                                                ExitStatus& failure) {
    failure = ExitStatus::BadInput;
    std::optional<std::vector<std::uint8_t>> bytes = wholeInput(input);
    if (!bytes) return std::nullopt;
    if (isDiskImage(input, fileInImage)) return filesOfImage(input, *bytes, fileInImage, failure);
    Binary binary{{}, std::move(*bytes)};
    if (tooShort(input, binary)) return std::nullopt;
    failure = ExitStatus::Done;
    return std::vector<Binary>{std::move(binary)};
}
