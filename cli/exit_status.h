#pragma once

// What the tool's exit status tells a script.
enum class ExitStatus : int {
    Done = 0,
    Differences = 1,  // diff found glyphs that differ
    Usage = 2,
    BadInput = 3,   // an input could not be read or understood
    BadOutput = 4,  // an output could not be written
};

// Of two outcomes the graver, so that many inputs end with the worst.
inline ExitStatus graver(ExitStatus a, ExitStatus b) { return static_cast<int>(a) >= static_cast<int>(b) ? a : b; }
