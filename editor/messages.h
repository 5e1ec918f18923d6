#pragma once

// Every message box of the editor, with its fixed title and text.

#include <string_view>

#include "formats/outcome.h"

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

// The fixed message for a problem of formats/, chosen by its kind, with its
// file: a font's load "No file" or "Read error" (nothing for a blank name),
// a map's "unable to open:", a save's "File Error:".
void reportFontLoadProblem(const formats::Problem& problem);
void reportMapLoadProblem(const formats::Problem& problem);
void reportSaveProblem(const formats::Problem& problem);
// The import's messages, titled "Import": what is wrong, then the file; the
// format library's own sentence for what it found wrong with the content.
void reportImportProblem(const formats::Problem& problem);
// Pixels of a BDF glyph fell outside the 8 x 8 cell; the rest was imported.
void reportCutOutsideCell(std::string_view name);
// What the format library tells of a file that was imported, with the file.
void reportImportNote(std::string_view note, std::string_view name);
// What the reading of the pasted text tells, titled "Paste".
void reportPasteNote(std::string_view note);
// What the format library found wrong with the glyphs to export, titled
// "Export", with the file.
void reportExportProblem(const formats::Problem& problem);
// A project file that cannot be opened, titled "Open Project": what is
// wrong, as for an import, then the file; or one that cannot be saved,
// titled "Save Project": the save's own sentence, then the file.
void reportProjectOpenProblem(const formats::Problem& problem);
void reportProjectSaveProblem(const formats::Problem& problem);
// A format option's typed text and what is wrong with it, under the
// option's title: "\"$10000\" is no address: ...".
void reportOptionProblem(std::string_view title, std::string_view typed, std::string_view problem);
// The state folder cannot keep what it should (the earlier versions of the
// files that saves replace), titled "Journal", with the folder and the
// system's reason; the run goes on as before.
void reportStateFolderProblem(std::string_view folder, std::string_view reason);
// What File History finds wrong, titled "File History", then the file.
void reportHistoryProblem(std::string_view problem, std::string_view name);
// Picture to Screen's messages, titled "Picture to Screen": a picture that
// cannot be read or converted, as for an import, then the file; what is
// wrong with the options typed; and the cells that clashed.
void reportPictureProblem(const formats::Problem& problem);
void reportPictureOptionProblem(std::string_view typed, std::string_view problem);
void reportPictureClashes(std::string_view list);
