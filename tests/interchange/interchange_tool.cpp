// Runs the format library on files for the checks against other programs:
//   interchange_tool export FORMAT GLYPHS.bin OUT [FIRST_CODE [INK PAPER]]
//   interchange_tool import IN GLYPHS.bin
//   interchange_tool sample KIND GLYPHS.bin OUT
//   interchange_tool d64 IMAGE.d64 [NAME OUT]
// FORMAT is a name of the format table (prg, psf1, psf2, bdf, png, c, 6502,
// acme, z80, nasm, yaff, hexdraw, hex, basic, bbc, plus3); INK and PAPER are RRGGBB in hex. An import whose glyphs
// were cut says "cut" on standard error, and each note of the read on a line
// of its own. A sample is a file of a format that is read, not written, made
// as the tests make it, of the glyphs: KIND fnt (Windows font), fon (a
// program of that font), cpi (code pages 437 and 850, both these glyphs in
// 8 x 8) or cp (one code page). d64 lists a disk image's files, a line
// each (its type, a tab, its name), or writes the file named.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "binary_font_fixtures.h"
#include "formats/d64_image.h"
#include "formats/format_registry.h"

namespace {

std::optional<std::vector<std::uint8_t>> readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool writeAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

int fail(const std::string& text) {
    std::cerr << "interchange_tool: " << text << "\n";
    return 1;
}

int exportGlyphs(const std::vector<std::string>& arguments) {
    const FileFormat* format = formatNamed(arguments[2]);
    if (format == nullptr) return fail("no format named " + arguments[2]);
    std::optional<std::vector<std::uint8_t>> glyphs = readAll(arguments[3]);
    if (!glyphs) return fail("cannot read " + arguments[3]);
    ExportInput input;
    input.glyphs = *glyphs;
    if (arguments.size() > 5) input.firstCode = std::stoi(arguments[5]);
    if (arguments.size() > 7) {
        input.ink = static_cast<std::uint32_t>(std::stoul(arguments[6], nullptr, 16));
        input.paper = static_cast<std::uint32_t>(std::stoul(arguments[7], nullptr, 16));
    }
    formats::Outcome<std::vector<std::uint8_t>> written = format->write(input);
    if (!written.ok()) return fail(written.problem().text);
    return writeAll(arguments[4], written.value()) ? 0 : fail("cannot write " + arguments[4]);
}

int importGlyphsOf(const std::vector<std::string>& arguments) {
    std::optional<std::vector<std::uint8_t>> content = readAll(arguments[2]);
    if (!content) return fail("cannot read " + arguments[2]);
    formats::Outcome<GlyphsRead> read = importGlyphs(*content, arguments[2]);
    if (!read.ok()) return fail(arguments[2] + ": " + read.problem().text);
    if (read.value().cutOutsideCell) std::cerr << "cut\n";
    for (const std::string& note : read.value().notes) std::cerr << note << "\n";
    return writeAll(arguments[3], read.value().glyphs) ? 0 : fail("cannot write " + arguments[3]);
}

std::optional<std::vector<std::uint8_t>> sampleOf(const std::string& kind, const std::vector<std::uint8_t>& glyphs) {
    const std::vector<std::uint8_t> font = binary_fonts::windowsFont({0x300, 8, 8, 0, glyphs});
    if (kind == "fnt") return font;
    if (kind == "fon") return binary_fonts::fontProgram({font});
    if (kind == "cp") return binary_fonts::cpFile({437, {16, 14, 8}, 1, glyphs});
    if (kind == "cpi") return binary_fonts::cpiFile({{437, {16, 14, 8}, 1, glyphs}, {850, {8}, 1, glyphs}});
    return std::nullopt;
}

int sample(const std::vector<std::string>& arguments) {
    std::optional<std::vector<std::uint8_t>> glyphs = readAll(arguments[3]);
    if (!glyphs || glyphs->size() != 2048) return fail("cannot read 256 glyphs from " + arguments[3]);
    std::optional<std::vector<std::uint8_t>> bytes = sampleOf(arguments[2], *glyphs);
    if (!bytes) return fail("no sample of the kind " + arguments[2]);
    return writeAll(arguments[4], *bytes) ? 0 : fail("cannot write " + arguments[4]);
}

int diskImage(const std::vector<std::string>& arguments) {
    std::optional<std::vector<std::uint8_t>> image = readAll(arguments[2]);
    if (!image) return fail("cannot read " + arguments[2]);
    formats::Outcome<std::vector<formats::DiskFile>> files = formats::readD64Directory(*image);
    if (!files.ok()) return fail(arguments[2] + ": " + files.problem().text);
    if (arguments.size() == 3) {
        for (const formats::DiskFile& file : files.value()) std::cout << file.type << "\t" << file.name << "\n";
        return 0;
    }
    const formats::DiskFile* file = formats::d64FileNamed(files.value(), arguments[3]);
    if (file == nullptr) return fail(arguments[2] + " holds no file " + arguments[3]);
    formats::Outcome<std::vector<std::uint8_t>> bytes = formats::readD64File(*image, *file);
    if (!bytes.ok()) return fail(arguments[2] + ": " + bytes.problem().text);
    return writeAll(arguments[4], bytes.value()) ? 0 : fail("cannot write " + arguments[4]);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv, argv + argc);
    if (arguments.size() >= 5 && arguments[1] == "export") return exportGlyphs(arguments);
    if (arguments.size() == 4 && arguments[1] == "import") return importGlyphsOf(arguments);
    if (arguments.size() == 5 && arguments[1] == "sample") return sample(arguments);
    if ((arguments.size() == 3 || arguments.size() == 5) && arguments[1] == "d64") return diskImage(arguments);
    return fail(
        "usage: interchange_tool export FORMAT GLYPHS.bin OUT [FIRST_CODE [INK PAPER]] | import IN GLYPHS.bin | "
        "sample KIND GLYPHS.bin OUT | d64 IMAGE.d64 [NAME OUT]");
}
