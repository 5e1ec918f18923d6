/*
 * Holds plain integers, counted separately for windows, widgets, menus and images: 0 is
 * mainWindow, gridCanvas, mainMenu and gridImage alike, and the compiler cannot tell them apart.
 */
#pragma once

// The fixed numbers by which windows, widgets, menus and images are known.

#include <cstdint>

constexpr std::int32_t mainWindow = 0;
constexpr std::int32_t mapWindow = 1;

// Canvases and other widgets share one run, 0 to 12, across both windows, so a new one needs a
// number free in all of it.
constexpr std::int32_t gridCanvas = 0;
constexpr std::int32_t editorCanvas = 1;
constexpr std::int32_t mapCanvas = 2;
constexpr std::int32_t dataField = 3;
constexpr std::int32_t rangeCheck = 4;
constexpr std::int32_t rangeBeginSlider = 5;
constexpr std::int32_t rangeEndSlider = 6;
constexpr std::int32_t rangeBeginLabel = 7;
constexpr std::int32_t rangeEndLabel = 8;
constexpr std::int32_t shiftLeftButton = 9;
constexpr std::int32_t shiftRightButton = 10;
constexpr std::int32_t shiftUpButton = 11;
constexpr std::int32_t shiftDownButton = 12;

constexpr std::int32_t mainMenu = 0;
constexpr std::int32_t rangePopup = 2;

constexpr std::int32_t gridImage = 0;
constexpr std::int32_t dragImage = 1;
