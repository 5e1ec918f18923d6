#include "editor/messages.h"

#include <string>

#include "toolkit/toolkit.h"

namespace {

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
    }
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

}  // namespace

void report(Failure failure) {
    const FixedMessage message = fixedMessage(failure);
    tk::messageBox(message.title, message.text);
}

void report(FileFailure failure, std::string_view name) {
    const FixedMessage message = fileMessage(failure);
    tk::messageBox(message.title, std::string(message.text) + std::string(name));
}
