/*
 * Words the editor's messages and shows them through tk::messageBox. Fixed failures are looked up
 * by enumerator in fixedMessage or fileMessage; problems from formats/ are either reduced to one
 * of those or put into a sentence by importProblem. showProblem gives the newer messages their
 * common shape, the sentence on one line and the file on the next. Nothing here keeps state or
 * returns a result, so a caller decides by itself whether to go on.
 */
#include "editor/messages.h"

#include <string>

#include "toolkit/toolkit.h"

namespace {

// Views of string literals, which last for the whole run, so the struct can be returned by value
// without copying text.
struct FixedMessage {
    std::string_view title;
    std::string_view text;
};

FixedMessage fixedMessage(Failure failure) {
    switch (failure) {
        case Failure::DrawImageChar: return {"tessery", "draw image char error!"};
        case Failure::DrawCursor: return {"tessery", "draw cursor error!"};
        case Failure::DrawCharacter: return {"tessery", "draw character error!"};
        case Failure::DrawCharMap: return {"tessery", "draw char map error!"};
        case Failure::CreateMenu: return {"tessery", "create menu error!"};
        case Failure::MapNotAvailable: return {"Tessery", "Character Map not available"};
        case Failure::RangeError: return {"Tessery", "Range Error!"};
        case Failure::OutOfSize: return {"Save File", "out of size"};
        case Failure::NoGlyphsToPaste: return {"Paste", "The clipboard holds no glyphs."};
        case Failure::PasteTooLarge:
            return {"Paste", "The clipboard holds more than 16 MiB, more than any font to paste."};
        case Failure::PastePictureTooLarge:
            return {"Paste",
                    "The clipboard holds a picture wider or higher than 4096 pixels; at most 4096 x 4096 paste."};
    }
    // Reached only by a value that is none of the enumerators, since the switch has a case for
    // each. A new Failure needs its case above, or its box comes up without text.
    return {"tessery", ""};
}

// Title and the text that stands before the name (no space between them).
FixedMessage fileMessage(FileFailure failure) {
    switch (failure) {
        case FileFailure::NoFile: return {"No file", ""};
        case FileFailure::ReadError: return {"Read error", ""};
        case FileFailure::SaveFileError: return {"Save file", "File Error:"};
        case FileFailure::UnableToOpen: return {"Open File", "unable to open:"};
    }
    return {"tessery", ""};
}

// Kinds that concern the file itself get a sentence here; the rest show the problem's own text.
// The result may view problem.text, so it has to be used while problem still exists.
std::string_view importProblem(const formats::Problem& problem) {
    using formats::ProblemKind;
    switch (problem.kind) {
        case ProblemKind::NoFile: return "The file does not exist.";
        case ProblemKind::Folder: return "The name is that of a folder.";
        case ProblemKind::Empty: return "The file is empty.";
        case ProblemKind::TooLarge: return "The file is larger than 16 MiB, more than any font to import.";
        case ProblemKind::CannotOpen: return "The file cannot be opened.";
        case ProblemKind::ReadFailed: return "The file cannot be read.";
        default: break;
    }
    return problem.text;
}

void showProblem(std::string_view title, std::string_view problem, std::string_view name) {
    // Two string_views cannot be joined with +, hence the std::string copies.
    tk::messageBox(title, std::string(problem) + "\n" + std::string(name));
}

}  // namespace

void report(Failure failure) {
    const FixedMessage message = fixedMessage(failure);
    tk::messageBox(message.title, message.text);
}

void report(FileFailure failure, std::string_view name) {
    const FixedMessage message = fileMessage(failure);
    // No space or line break is added: UnableToOpen with "a.map" reads "unable to open:a.map", and
    // NoFile shows the bare name under its title.
    tk::messageBox(message.title, std::string(message.text) + std::string(name));
}

void reportFontLoadProblem(const formats::Problem& problem) {
    if (problem.kind == formats::ProblemKind::BlankName) return;
    // Each kind but NoFile ends up as "Read error" here, a folder or a file that is too large
    // included; the finer wording of importProblem is not used for a font's load.
    report(problem.kind == formats::ProblemKind::NoFile ? FileFailure::NoFile : FileFailure::ReadError, problem.file);
}

void reportMapLoadProblem(const formats::Problem& problem) { report(FileFailure::UnableToOpen, problem.file); }

void reportSaveProblem(const formats::Problem& problem) { report(FileFailure::SaveFileError, problem.file); }

void reportImportProblem(const formats::Problem& problem) {
    showProblem("Import", importProblem(problem), problem.file);
}

void reportCutOutsideCell(std::string_view name) {
    showProblem("Import", "Pixels outside the 8 x 8 cell were cut off.", name);
}

void reportImportNote(std::string_view note, std::string_view name) { showProblem("Import", note, name); }

void reportPasteNote(std::string_view note) { tk::messageBox("Paste", note); }

// Takes problem.text as it is, because the sentences of importProblem speak of reading a file, not
// of writing one.
void reportExportProblem(const formats::Problem& problem) { showProblem("Export", problem.text, problem.file); }

void reportProjectOpenProblem(const formats::Problem& problem) {
    showProblem("Open Project", importProblem(problem), problem.file);
}

void reportProjectSaveProblem(const formats::Problem& problem) {
    showProblem("Save Project", problem.text, problem.file);
}

void reportOptionProblem(std::string_view title, std::string_view typed, std::string_view problem) {
    // The problem carries on the sentence that the quoted text begins, and the full stop is added
    // here, so callers pass it without a capital or a full stop: "300 1" is not a code from 0 to
    // 255 and so on.
    tk::messageBox(title, "\"" + std::string(typed) + "\" " + std::string(problem) + ".");
}

void reportStateFolderProblem(std::string_view folder, std::string_view reason) {
    tk::messageBox("Journal", "The earlier versions of the files that saves replace cannot be kept in " +
                                  std::string(folder) + ": " + std::string(reason) +
                                  ".\nFiles are saved as before, without them.");
}

void reportHistoryProblem(std::string_view problem, std::string_view name) {
    showProblem("File History", problem, name);
}

void reportPictureProblem(const formats::Problem& problem) {
    // importProblem would call this file larger than any font to import, so the one kind that
    // names fonts gets its own sentence for pictures.
    const std::string_view text = problem.kind == formats::ProblemKind::TooLarge
                                      ? "The file is larger than 16 MiB, more than any picture to convert."
                                      : importProblem(problem);
    showProblem("Picture to Screen", text, problem.file);
}

void reportPictureOptionProblem(std::string_view typed, std::string_view problem) {
    reportOptionProblem("Picture to Screen", typed, problem);
}

void reportPictureClashes(std::string_view list) { tk::messageBox("Picture to Screen", list); }
