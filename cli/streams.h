#pragma once

// The tool's files: whole reads, atomic saves, and standard input and
// output for the name "-".

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/outcome.h"

// Reads the whole file, or standard input for "-"; larger inputs than any
// format's file are refused.
formats::Outcome<std::vector<std::uint8_t>> readInput(const std::string& name);

// Writes the bytes with the atomic save, or to standard output for "-".
formats::Outcome<void> writeOutput(const std::string& name, std::span<const std::uint8_t> bytes);

// One line on standard error, the first time in the run that the atomic
// save could not keep the file it replaced; the outputs are written all the
// same.
void warnOfStoreProblem();

// "tessery-cli: NAME: PROBLEM" on standard error, with "standard input" or
// "standard output" for "-".
void reportInput(std::string_view name, std::string_view problem);
void reportOutput(std::string_view name, std::string_view problem);
// The same for the problem's file and text.
void reportInput(const formats::Problem& problem);
void reportOutput(const formats::Problem& problem);

// While one lives, its thread's reports are kept in the text it was given
// instead of going to standard error: work on many inputs at once shows
// them afterwards, in the inputs' order (showHeldMessages).
struct HeldMessages {
    std::string* outer;
    explicit HeldMessages(std::string& into);
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;
    ~HeldMessages();
};

void showHeldMessages(const std::string& messages);
