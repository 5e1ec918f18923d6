/*
 * Gives each command a fixed number, which ties its item in the command table to the places that
 * raise it or look it up. No two may share a number: findCommand returns the first item that
 * matches, so a second one would run the first one's handler. The numbers say nothing about menu
 * order; that comes from the table alone.
 */
#pragma once

// The number of every command, as menus, shortcuts and buttons raise it.
// New commands take the next free number.

#include "toolkit/toolkit.h"

namespace command {

// Zero is a real command, so a test for zero cannot mean "no command"; tk::noCommand serves for
// that.
inline constexpr tk::CommandId open{0};
inline constexpr tk::CommandId quit{1};
inline constexpr tk::CommandId saveZx768{2};
inline constexpr tk::CommandId saveAtari1024{3};
inline constexpr tk::CommandId saveIbm2048{4};
inline constexpr tk::CommandId saveCharacterMap{5};
inline constexpr tk::CommandId invert{6};
inline constexpr tk::CommandId revertLeftRight{7};
inline constexpr tk::CommandId revertUpDown{8};
inline constexpr tk::CommandId eraseCharset{9};
inline constexpr tk::CommandId clearCharacter{10};
inline constexpr tk::CommandId shiftLeft{11};
inline constexpr tk::CommandId shiftRight{12};
inline constexpr tk::CommandId shiftUp{13};
inline constexpr tk::CommandId shiftDown{14};
inline constexpr tk::CommandId setBeginRange{15};
inline constexpr tk::CommandId setEndRange{16};
inline constexpr tk::CommandId dragModeSwap{17};
inline constexpr tk::CommandId dragModeCopy{18};
inline constexpr tk::CommandId copyRangeToCurrent{19};
inline constexpr tk::CommandId mapZx32x24{20};
inline constexpr tk::CommandId mapAtari40x24{21};
inline constexpr tk::CommandId mapPc80x50{22};
inline constexpr tk::CommandId mapUssr64x30{23};
inline constexpr tk::CommandId fillMap{24};
inline constexpr tk::CommandId setIbmPcCga{25};
inline constexpr tk::CommandId setC64Caps{26};
inline constexpr tk::CommandId setAtariXl{27};
inline constexpr tk::CommandId setIbmPc866{28};
inline constexpr tk::CommandId setZxSpectrum{29};
inline constexpr tk::CommandId setZx80{30};
inline constexpr tk::CommandId setMicrosha{31};
inline constexpr tk::CommandId setJupiterAce{32};
inline constexpr tk::CommandId undo{33};
// Raised by two shortcuts, Ctrl+Y from the command table and Ctrl+Shift+Z from shiftShortcuts.
inline constexpr tk::CommandId redo{34};
inline constexpr tk::CommandId copy{35};
inline constexpr tk::CommandId paste{36};
inline constexpr tk::CommandId importGlyphs{37};
inline constexpr tk::CommandId exportGlyphs{38};
inline constexpr tk::CommandId recoverWork{39};
inline constexpr tk::CommandId fileHistory{40};
inline constexpr tk::CommandId screenPlain{41};
inline constexpr tk::CommandId screenC64Hires{42};
inline constexpr tk::CommandId screenC64Multicolour{43};
inline constexpr tk::CommandId screenC64ExtendedBackground{44};
inline constexpr tk::CommandId screenZxAttributes{45};
inline constexpr tk::CommandId screenC64Size{46};
// Asks for the same 32x24 map as mapZx32x24; the two are separate items in the Screen and Map
// menus, each with its own number.
inline constexpr tk::CommandId screenZxSize{47};
inline constexpr tk::CommandId backgroundColour{48};
inline constexpr tk::CommandId background1Colour{49};
inline constexpr tk::CommandId background2Colour{50};
inline constexpr tk::CommandId background3Colour{51};
inline constexpr tk::CommandId multicolour1Colour{52};
inline constexpr tk::CommandId multicolour2Colour{53};
inline constexpr tk::CommandId borderColour{54};
inline constexpr tk::CommandId showFlash{55};
inline constexpr tk::CommandId paintCode{56};
inline constexpr tk::CommandId paintColour{57};
inline constexpr tk::CommandId paintBoth{58};
inline constexpr tk::CommandId colourToPaint{59};
// The numbers jump from 59 to 70 here, and 60 and 61 follow further down, so look through the
// whole list before taking a number.
inline constexpr tk::CommandId mapZoom1{70};
inline constexpr tk::CommandId mapZoom2{71};
inline constexpr tk::CommandId mapZoom3{72};
inline constexpr tk::CommandId mapZoom4{73};
inline constexpr tk::CommandId typeIntoMap{74};
inline constexpr tk::CommandId showRangeInGrid{75};
inline constexpr tk::CommandId showPointerPosition{76};
inline constexpr tk::CommandId showCharacterMap{77};
inline constexpr tk::CommandId previewText{78};
// 60 to 79 are kept for the "Formats" menu's pictures and binaries and for
// the "View" menu; the rest of "Screen" goes on from 80.
inline constexpr tk::CommandId pictureToScreen{60};
// 62 to 69 and 79 are still unused within the kept block.
inline constexpr tk::CommandId findInBinary{61};
inline constexpr tk::CommandId fillScreenColour{80};
inline constexpr tk::CommandId setGlyphColour{81};
inline constexpr tk::CommandId clearGlyphColour{82};
// The menu captions number the four pens 1 to 4, which has nothing to do with their command
// numbers.
inline constexpr tk::CommandId penBackground{83};
inline constexpr tk::CommandId penMulticolour1{84};
inline constexpr tk::CommandId penMulticolour2{85};
inline constexpr tk::CommandId penCellColour{86};
// This and saveProject are items of the Screen menu and continue its run of numbers; 89 is the
// next one free.
inline constexpr tk::CommandId openProject{87};
inline constexpr tk::CommandId saveProject{88};

}  // namespace command
