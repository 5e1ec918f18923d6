// The problems of the file reads and saves of formats/: the kind the editor
// chooses its fixed message by, the file, and the text the command line
// shows after the name.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "formats/files.h"
#include "formats/font_file.h"
#include "formats/import_file.h"
#include "formats/map_file.h"
#include "headless/temp_folder.h"

namespace {

using formats::ProblemKind;

// One row of the table below: a call that is expected to fail and the three parts of the problem
// it must give.
struct ProblemCase {
    std::string what;
    // Reads or saves the name in the folder.
    std::function<formats::Problem(const std::string& name)> problemOf;
    std::string name;  // within the test's folder, made as made() makes it
    ProblemKind kind;
    std::string text;
};

// Makes any outcome comparable with an expected problem. A success has no problem to ask for, so
// it becomes BadContent with the text "no problem", which no case expects; a call that wrongly
// succeeds then fails the comparison with a readable text.
template <typename T>
formats::Problem problemOf(const formats::Outcome<T>& outcome) {
    return outcome.ok() ? formats::Problem{ProblemKind::BadContent, "no problem", {}} : outcome.problem();
}

formats::Problem importProblem(const std::string& name) { return problemOf(formats::readImportFile(name)); }

// The glyphs are needed by the call but not looked at afterwards, as these cases check only the
// problem.
formats::Problem fontProblem(const std::string& name) {
    model::GlyphBytes glyphs{};
    return problemOf(formats::readFontFile(name, glyphs, 0));
}

formats::Problem mapProblem(const std::string& name) {
    model::ScreenMap map;
    return problemOf(formats::readMapFile(name, map));
}

// The content does not matter: the cases fail because of where the name points.
formats::Problem saveProblem(const std::string& name) {
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    return problemOf(files::saveWholeFile(name, bytes));
}

TEST(FileProblems, NameTheirKindTheFileAndWhatIsWrong) {
    TempFolder folder;
    folder.write("empty.fnt", {});
    std::filesystem::create_directory(folder.file("folder"));
    const std::string large = folder.file("large.bdf");
    folder.write("large.bdf", {});
    // One byte above the limit, the smallest size that must be refused. Growing the empty file
    // spares the test from building that many bytes in memory.
    std::filesystem::resize_file(large, formats::maxImportBytes + 1);
    // The same fault reads differently by caller: an import tells a missing file from a folder, a
    // font read has one kind and text for both, and a map read passes on the system's reason.
    const std::vector<ProblemCase> cases{
        {"import of nothing", importProblem, "none.bdf", ProblemKind::NoFile, "does not exist"},
        {"import of a folder", importProblem, "folder", ProblemKind::Folder, "is a folder, not a file"},
        {"import of an empty file", importProblem, "empty.fnt", ProblemKind::Empty, "is empty"},
        {"import of more than 16 MiB", importProblem, "large.bdf", ProblemKind::TooLarge,
         "is larger than 16 MiB, more than any font file holds"},
        {"font of nothing", fontProblem, "none.fnt", ProblemKind::NoFile, "does not exist, is empty or is a folder"},
        {"font of a folder", fontProblem, "folder", ProblemKind::NoFile, "does not exist, is empty or is a folder"},
        {"map of nothing", mapProblem, "none.map", ProblemKind::CannotOpen,
         "cannot be opened: No such file or directory"},
        {"save into no folder", saveProblem, "none/out.fnt", ProblemKind::CannotCreate,
         "cannot be created or replaced: No such file or directory"},
        {"save onto a folder", saveProblem, "folder", ProblemKind::CannotCreate,
         "cannot be created or replaced: Is a directory"},
    };
    for (const ProblemCase& c : cases) {
        const formats::Problem problem = c.problemOf(folder.file(c.name));
        EXPECT_EQ(problem.kind, c.kind) << c.what;
        EXPECT_EQ(problem.text, c.text) << c.what;
        // The problem must carry the full path it was called with, not just the last part of it.
        EXPECT_EQ(problem.file, folder.file(c.name)) << c.what;
    }
}

TEST(FileProblems, ABlankFontNameIsNotTried) {
    model::GlyphBytes glyphs{};
    // A name of blanks has a kind of its own, so it is not reported as a missing file.
    const formats::Outcome<model::Changed> read = formats::readFontFile("   ", glyphs, 0);
    // Must stop the test on success, because problem() is asked for next.
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.problem().kind, ProblemKind::BlankName);
}

TEST(FileProblems, ASaveIntoAFolderNamesEachOutputInIt) {
    TempFolder folder;
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    const std::vector<files::FolderOutput> outputs{{"a.fnt", bytes}, {"b.fnt", bytes}};
    const std::string missing = folder.file("none");
    // The folder does not exist, so no output can be saved, yet the result has one outcome for
    // each output and not one for the whole call.
    const std::vector<formats::Outcome<void>> saved = files::saveFilesIntoFolder(missing, outputs);
    ASSERT_EQ(saved.size(), 2U);
    for (std::size_t i = 0; i < saved.size(); ++i) {
        ASSERT_FALSE(saved[i].ok());
        EXPECT_EQ(saved[i].problem().kind, ProblemKind::CannotCreate);
        // Outcomes stand in the order of the outputs, so index i belongs to both. The file is
        // named by the folder, a slash and the output's base.
        EXPECT_EQ(saved[i].problem().file, missing + "/" + outputs[i].base);
    }
}

}  // namespace
