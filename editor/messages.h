#pragma once

// Every message box of the editor, with its fixed title and text.

#include <string_view>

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
