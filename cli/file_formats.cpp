#include "cli/file_formats.h"

#include <algorithm>
#include <array>

namespace {

const std::array<FileFormat, 11> formats{{
    {"raw", std::nullopt, ".fnt"},
    {"prg", FormatId::C64Program, ".prg"},
    {"psf1", FormatId::Psf1, ".psf"},
    {"psf2", FormatId::Psf2, ".psf"},
    {"bdf", FormatId::Bdf, ".bdf"},
    {"png", FormatId::PngSheet, ".png"},
    {"c", FormatId::CSource, ".c"},
    {"ca65", FormatId::Asm6502, ".s"},
    {"acme", FormatId::AsmAcme, ".a"},
    {"z80", FormatId::AsmZ80, ".asm"},
    {"nasm", FormatId::AsmNasm, ".asm"},
}};

constexpr std::array<std::string_view, 5> rawEndings{".fnt", ".bin", ".raw", ".rom", ".chr"};

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower;
}

std::string_view baseName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The extension with its dot, empty for none; a leading dot makes a hidden
// name, not an extension.
std::string_view extensionOf(std::string_view fileName) {
    const std::string_view base = baseName(fileName);
    const std::size_t dot = base.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view() : base.substr(dot);
}

const FileFormat& formatOfLibrary(FormatId id) {
    return *std::find_if(formats.begin(), formats.end(), [id](const FileFormat& f) { return f.library == id; });
}

bool hasRawEnding(std::string_view fileName) {
    const std::string extension = lowerCase(extensionOf(fileName));
    return std::find(rawEndings.begin(), rawEndings.end(), extension) != rawEndings.end();
}

}  // namespace

std::optional<FileFormat> fileFormatNamed(std::string_view name) {
    const std::string lower = lowerCase(name);
    for (const FileFormat& format : formats) {
        if (format.name == lower) return format;
    }
    if (std::optional<FormatId> id = formatNamed(lower)) return formatOfLibrary(*id);
    return std::nullopt;
}

std::string fileFormatNames() {
    std::string names;
    for (const FileFormat& format : formats) names += (names.empty() ? "" : ", ") + std::string(format.name);
    return names;
}

FileFormat inputFormat(std::span<const std::uint8_t> content, std::string_view fileName,
                       const std::optional<FileFormat>& asked) {
    if (asked) return *asked;
    if (hasRawEnding(fileName)) return formats[0];
    if (std::optional<FormatId> id = detectImportFormat(content, fileName)) return formatOfLibrary(*id);
    return formats[0];
}

std::optional<FileFormat> outputFormat(std::string_view fileName, const std::optional<FileFormat>& asked) {
    if (asked) return asked;
    if (hasRawEnding(fileName)) return formats[0];
    const std::string extension = lowerCase(extensionOf(fileName));
    if (extension.empty()) return std::nullopt;
    // The export dialog's rule with its first filter, the C64 program, which
    // an extension that names no format also gets: .psf is PSF2, .asm Z80.
    const ExportChoice choice = chooseExportFormat(fileName, 0);
    if (choice.format == FormatId::C64Program && extension != ".prg" && extension != ".64c") return std::nullopt;
    return formatOfLibrary(choice.format);
}

std::string nameInFolder(const std::string& folder, std::string_view input, const FileFormat& format) {
    std::string name = folder;
    if (!name.empty() && !name.ends_with('/')) name += '/';
    return name + stemOf(input) + std::string(format.extension);
}

std::string stemOf(std::string_view fileName) {
    const std::string_view base = baseName(fileName);
    const std::string_view extension = extensionOf(base);
    return std::string(base.substr(0, base.size() - extension.size()));
}
