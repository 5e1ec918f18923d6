/*
 * Numbers the menu bar's commands from 0 to 32 without a gap, so that each value can serve as a
 * command id.
 */
#pragma once

#include <cstdint>

// One number per item of the menu bar.
enum class MenuCommand : std::int32_t {
    Open = 0,
    Quit = 1,
    SaveZx768 = 2,
    SaveAtari1024 = 3,
    SaveIbm2048 = 4,
    SaveCharacterMap = 5,
    Invert = 6,
    RevertLeftRight = 7,
    RevertUpDown = 8,
    EraseCharset = 9,
    ClearCharacter = 10,
    ShiftLeft = 11,
    ShiftRight = 12,
    ShiftUp = 13,
    ShiftDown = 14,
    SetBeginRange = 15,
    SetEndRange = 16,
    DragModeSwap = 17,
    DragModeCopy = 18,
    CopyRangeToCurrent = 19,
    MapZx32x24 = 20,
    MapAtari40x24 = 21,
    MapPc80x50 = 22,
    MapUssr64x30 = 23,
    FillMap = 24,
    SetIbmPcCga = 25,
    SetC64Caps = 26,
    SetAtariXl = 27,
    SetIbmPc866 = 28,
    SetZxSpectrum = 29,
    SetZx80 = 30,
    SetMicrosha = 31,
    SetJupiterAce = 32,
};

// One more than the last value, SetJupiterAce = 32. Nothing ties it to the enum, so an item added
// there needs this raised by hand.
constexpr std::int32_t menuCommandCount = 33;
