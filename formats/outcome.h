#pragma once

// What every read and write of the formats gives back: its value, or the
// problem that stopped it. Header only and on the standard library alone,
// so that both libraries of formats/ share it.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace formats {

// What went wrong, coarse enough for the editor to choose its fixed message.
enum class ProblemKind {
    BlankName,     // empty or only spaces: nothing is tried
    NoFile,        // nothing has the name (for a font also an empty file or a folder)
    Folder,        // the name is a folder's
    Empty,         // 0 bytes
    TooLarge,      // more than any font file holds
    CannotOpen,    // there, but it cannot be opened
    ReadFailed,    // opened, but the read failed halfway
    CannotCreate,  // the file cannot be made or replaced
    WriteFailed,   // the write began but did not end whole
    BadContent,    // the bytes are not a file of the format
    BadInput,      // the glyphs or options cannot be written in the format
};

struct Problem {
    ProblemKind kind = ProblemKind::BadContent;
    // What is wrong, as the command line says it after the file's name.
    std::string text;
    // The file it concerns; empty where the bytes came without a name.
    std::string file;
};

template <typename T>
class Outcome {
public:
    Outcome(T value) : held_(std::move(value)) {}
    Outcome(Problem problem) : held_(std::move(problem)) {}

    bool ok() const { return held_.index() == 0; }
    T& value() { return std::get<0>(held_); }
    const T& value() const { return std::get<0>(held_); }
    Problem& problem() { return std::get<1>(held_); }
    const Problem& problem() const { return std::get<1>(held_); }

private:
    std::variant<T, Problem> held_;
};

// A write's outcome: done, or its problem.
template <>
class Outcome<void> {
public:
    Outcome() = default;
    Outcome(Problem problem) : problem_(std::move(problem)) {}

    bool ok() const { return !problem_.has_value(); }
    Problem& problem() { return *problem_; }
    const Problem& problem() const { return *problem_; }

private:
    std::optional<Problem> problem_;
};

}  // namespace formats
