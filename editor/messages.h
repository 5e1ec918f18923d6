#pragma once

// Every message box of the editor, with its fixed title and text.

#include <string_view>

#include "formats/import_file.h"

enum class Failure {
    DrawImageChar,
    DrawCursor,
    DrawCharacter,
    DrawCharMap,
    CreateMenu,
    MapNotAvailable,
    RangeError,
    OutOfSize,
    NoGlyphsToPaste,
    PasteTooLarge,
    PastePictureTooLarge,
};

// Failures whose text is, or ends with, a file name.
enum class FileFailure {
    NoFile,
    ReadError,
    SaveFileError,
    UnableToOpen,
};

void report(Failure failure);
void report(FileFailure failure, std::string_view name);

// The import's messages, titled "Import": what is wrong, then the name.
void report(formats::ImportRead failure, std::string_view name);
// What the format library found wrong with the file's content.
void reportImportProblem(std::string_view problem, std::string_view name);
// Pixels of a BDF glyph fell outside the 8 x 8 cell; the rest was imported.
void reportCutOutsideCell(std::string_view name);
// What the format library found wrong with the glyphs to export, titled "Export".
void reportExportProblem(std::string_view problem, std::string_view name);
// A load address that is no number from 0 to 65535.
void reportBadLoadAddress(std::string_view typed);
// A load address that puts the last exported glyph past the end of memory.
void reportLoadAddressOverflow(std::string_view typed, int lastCode);
