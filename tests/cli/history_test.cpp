// The versions that the tool's writes keep of the files they replace, and
// history, which lists them and writes one back.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "cli_runner.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The tool with the keeping on and its state folder in the test's folder.
class History : public testing::Test {
protected:
    // gtest builds a new fixture for every test, so neither files nor kept versions carry over
    // from one test to the next.
    TempFolder folder;

    // TESSERY_JOURNAL is unset in the shell so that an inherited value cannot turn the keeping
    // off, and XDG_STATE_HOME moves the store under the test's folder. state names an entry of
    // that folder; a test can pass another one to point the store at a place that cannot be used.
    // Arguments are quoted one by one, so spaces and shell characters reach the tool unchanged.
    CliRun run(const std::vector<std::string>& arguments, const std::string& state = "state") const {
        std::string command =
            "unset TESSERY_JOURNAL; export XDG_STATE_HOME=" + shellQuoted(folder.file(state)) + "; \"$CLI\"";
        for (const std::string& argument : arguments) command += " " + shellQuoted(argument);
        return runShell(folder, command);
    }

    // The bytes history writes of the file's version n.
    Bytes restored(const std::string& file, int n) const {
        // Written to a side file, so the file itself stays as it is and its list does not grow.
        // Later calls overwrite the same side file, which is why the bytes are returned.
        const CliRun written = run({"history", file, "--restore", std::to_string(n), "-o", "restored"});
        EXPECT_EQ(written.status, 0) << written.err;
        return readBytes(folder.file("restored"));
    }

    // One string for each line of the listing, so the size of the result is the number of versions
    // kept. A file without versions gives an empty vector, as the tool then exits with 0 and
    // leaves its output empty.
    std::vector<std::string> listed(const std::string& file) const {
        const CliRun listing = run({"history", file});
        EXPECT_EQ(listing.status, 0) << listing.err;
        std::vector<std::string> lines;
        std::istringstream in(listing.out);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

// One command that replaces an existing file. The last argument tells the test which file that is,
// so -o or --out-dir has to come last.
struct WriteCase {
    const char* name;
    std::vector<std::string> arguments;  // over the existing file old.fnt
};

// History already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class EveryWrite : public History, public testing::WithParamInterface<WriteCase> {};

TEST_P(EveryWrite, KeepsTheFileItReplaces) {
    const Bytes old = countingBytes(2048, 5);
    folder.write("old.fnt", old);
    folder.write("input.fnt", countingBytes(2048, 9));
    std::filesystem::create_directory(folder.file("out"));
    // Both possible targets start with the same bytes, so the checks below need not know which
    // command ran.
    folder.write("out/input.fnt", old);
    const CliRun write = run(GetParam().arguments);
    ASSERT_EQ(write.status, 0) << write.err;
    EXPECT_EQ(write.err, "");
    // With --out-dir the output takes the input's name inside that folder; in the other cases it
    // is old.fnt.
    const std::string replaced = GetParam().arguments.back() == "out" ? "out/input.fnt" : "old.fnt";
    // Makes sure the command really changed the file. Otherwise a restored version equal to old
    // would prove nothing.
    ASSERT_NE(readBytes(folder.file(replaced)), old);
    EXPECT_EQ(listed(replaced).size(), 1U);
    EXPECT_EQ(restored(replaced, 1), old);
}

INSTANTIATE_TEST_SUITE_P(Cases, EveryWrite,
                         testing::Values(WriteCase{"builtin", {"builtin", "c64", "-o", "old.fnt"}},
                                         WriteCase{"apply_in_place", {"apply", "invert", "old.fnt", "-o", "old.fnt"}},
                                         WriteCase{"convert", {"convert", "input.fnt", "-o", "old.fnt"}},
                                         WriteCase{"convert_into_a_folder",
                                                   {"convert", "input.fnt", "--to", "raw", "--out-dir", "out"}}),
                         [](const auto& info) { return std::string{info.param.name}; });

// Version 1 is the content replaced last, so numbers shift with each write. After the two commands
// the list is cga, counting bytes; restoring version 2 in place first keeps the inverted font,
// which makes it inverted, cga, counting bytes.
TEST_F(History, ListsTheNewestFirstAndRestoresInPlaceKeepingWhatItReplaces) {
    const std::string file = folder.write("font.fnt", countingBytes(2048, 1));
    ASSERT_EQ(run({"builtin", "cga", "-o", "font.fnt"}).status, 0);
    ASSERT_EQ(run({"apply", "invert", "font.fnt", "-o", "font.fnt"}).status, 0);
    const Bytes cga = restored("font.fnt", 1);
    EXPECT_EQ(restored("font.fnt", 2), countingBytes(2048, 1));
    const std::vector<std::string> lines = listed("font.fnt");
    ASSERT_EQ(lines.size(), 2U);
    // Number, date and time, size, then the recognised format. All the contents kept here are raw
    // fonts of 2048 bytes, which is 256 glyphs of 8 bytes, so one pattern fits every line.
    const std::regex line(R"((\d+)  \d{4}-\d\d-\d\d \d\d:\d\d:\d\d  2048 bytes  raw, 256 glyphs)");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::smatch parts;
        // Fatal, because parts holds no groups to read unless the line matched.
        ASSERT_TRUE(std::regex_match(lines[i], parts, line)) << lines[i];
        EXPECT_EQ(parts[1], std::to_string(i + 1));
    }
    // Read before the restore, which overwrites these bytes; afterwards they must be found as
    // version 1.
    const Bytes inverted = readBytes(file);
    const CliRun back = run({"history", "font.fnt", "--restore", "2"});
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.out, "");
    EXPECT_EQ(readBytes(file), countingBytes(2048, 1));
    EXPECT_EQ(listed("font.fnt").size(), 3U);
    EXPECT_EQ(restored("font.fnt", 1), inverted);
    EXPECT_EQ(restored("font.fnt", 2), cga);
    // -o only with --restore, and versions count from 1.
    EXPECT_EQ(run({"history", "font.fnt", "-o", "out.fnt"}).status, 2);
    EXPECT_EQ(run({"history", "font.fnt", "--restore", "0"}).status, 2);
    EXPECT_FALSE(exists(folder.file("out.fnt")));
}

TEST_F(History, AFileThatIsGoneIsFoundAndRestored) {
    folder.write("font.fnt", countingBytes(8, 1));
    ASSERT_EQ(run({"builtin", "cga", "-o", "font.fnt"}).status, 0);
    std::filesystem::remove(folder.file("font.fnt"));
    // The lookup goes by name and works without the file. Deleting it outside the tool adds no
    // version, so there is still just the one kept by builtin.
    EXPECT_EQ(listed("font.fnt").size(), 1U);
    ASSERT_EQ(run({"history", "font.fnt", "--restore", "1"}).status, 0);
    EXPECT_EQ(readBytes(folder.file("font.fnt")), countingBytes(8, 1));
}

TEST_F(History, AFileIsFoundThroughLinksAndOtherNames) {
    folder.write("font.fnt", countingBytes(8, 1));
    std::filesystem::create_directory(folder.file("sub"));
    // The target of a symbolic link is resolved from the folder that holds the link, so
    // ../font.fnt seen from sub is the file written above.
    std::filesystem::create_symlink("../font.fnt", folder.file("sub/link.fnt"));
    // Written through the link, yet the version is then looked up under the real file, once by a
    // path with detours and once by an absolute one.
    ASSERT_EQ(run({"builtin", "cga", "-o", "sub/link.fnt"}).status, 0);
    EXPECT_EQ(listed("./sub/../font.fnt").size(), 1U);
    EXPECT_EQ(restored(folder.file("font.fnt"), 1), countingBytes(8, 1));
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    // The exact message, with STATE in place of the state folder, whose path is known only at run
    // time.
    std::string err;
};

class Refusal : public History, public testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, SaysWhatIsWrong) {
    folder.write("font.fnt", countingBytes(8, 1));
    folder.write("new.fnt", countingBytes(8, 2));
    // Gives font.fnt one kept version of 8 bytes and leaves 2048 bytes in the file itself; new.fnt
    // is never replaced and so has none.
    ASSERT_EQ(run({"builtin", "cga", "-o", "font.fnt"}).status, 0);
    // The one content kept so far, damaged.
    for (const auto& entry : std::filesystem::directory_iterator(folder.file("state/tessery/versions/objects"))) {
        // Cuts the stored 8 bytes to 3. The std::string makes this a comparison of text instead of
        // pointers.
        if (GetParam().name == std::string{"damaged"}) std::filesystem::resize_file(entry.path(), 3);
    }
    const CliRun refused = run(GetParam().arguments);
    EXPECT_EQ(refused.status, GetParam().status);
    EXPECT_EQ(refused.out, "");
    std::string expected = GetParam().err;
    // Replaces the five letters of STATE and keeps the slash, so STATE/tessery becomes the
    // folder's path followed by state/tessery.
    if (const std::size_t state = expected.find("STATE/"); state != std::string::npos) {
        expected.replace(state, 5, folder.file("state"));
    }
    EXPECT_EQ(refused.err, expected);
    // The 8 bytes of the old version must not have reached the file, not even in the damaged case.
    EXPECT_EQ(readBytes(folder.file("font.fnt")).size(), 2048U);
}

// The exit statuses differ by cause: 0 for listing a file without versions, 2 for asking to
// restore a version that does not exist, 3 for damaged content in the store and 4 for an output
// that cannot be written. The message goes to the error stream even with status 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    testing::Values(RefusalCase{"no_versions",
                                {"history", "new.fnt"},
                                0,
                                "tessery-cli: new.fnt: has no kept versions in STATE/tessery/versions\n"},
                    RefusalCase{"no_versions_to_restore",
                                {"history", "new.fnt", "--restore", "1"},
                                2,
                                "tessery-cli: new.fnt: has no kept versions in STATE/tessery/versions\n"},
                    RefusalCase{"beyond_the_list",
                                {"history", "font.fnt", "--restore", "2"},
                                2,
                                "tessery-cli: font.fnt: has 1 kept versions, no version 2\n"},
                    RefusalCase{"damaged",
                                {"history", "font.fnt", "--restore", "1"},
                                3,
                                "tessery-cli: font.fnt: version 1 is damaged in the store: its content differs from "
                                "what was kept\n"},
                    RefusalCase{"output_that_cannot_be_written",
                                {"history", "font.fnt", "--restore", "1", "-o", "missing/out.fnt"},
                                4,
                                "tessery-cli: missing/out.fnt: cannot be created or replaced: No such file or "
                                "directory\n"}),
    [](const auto& info) { return std::string{info.param.name}; });

TEST_F(History, AStateFolderThatCannotBeWrittenIsOneWarningAndTheOutputsAreWritten) {
    // A plain file where the state folder should be: no folder can be made beneath it, which gives
    // the error Not a directory.
    folder.write("blocked", {0});
    // All the outputs exist beforehand, so each write has an earlier version it would want to
    // keep.
    for (const char* name : {"a.fnt", "b.fnt", "out/a.fnt", "out/b.fnt"}) {
        std::filesystem::create_directories(folder.file("out"));
        folder.write(name, countingBytes(16, 3));
    }
    const std::string warning = "tessery-cli: warning: " + folder.file("blocked/tessery/versions") +
                                ": earlier versions of files cannot be kept there (Not a directory)\n";
    const CliRun single = run({"builtin", "c64", "-o", "a.fnt"}, "blocked");
    EXPECT_EQ(single.status, 0);
    EXPECT_EQ(single.err, warning);
    EXPECT_EQ(readBytes(folder.file("a.fnt")).size(), 2048U);
    // Two files are replaced in one run, but the warning must appear once. a.fnt now holds the
    // 2048 bytes of the run before, b.fnt still its 16.
    const CliRun many = run({"convert", "a.fnt", "b.fnt", "--to", "raw", "--out-dir", "out"}, "blocked");
    EXPECT_EQ(many.status, 0);
    EXPECT_EQ(many.err, warning);
    EXPECT_EQ(readBytes(folder.file("out/a.fnt")).size(), 2048U);
    EXPECT_EQ(readBytes(folder.file("out/b.fnt")), countingBytes(16, 3));
}

TEST_F(History, NothingIsKeptWithTheJournalOff) {
    folder.write("font.fnt", countingBytes(8, 1));
    // Goes through runShell directly, because run would unset the variable under test.
    const CliRun off =
        runShell(folder, "export TESSERY_JOURNAL=off XDG_STATE_HOME=" + shellQuoted(folder.file("state")) +
                             "; \"$CLI\" builtin c64 -o font.fnt");
    ASSERT_EQ(off.status, 0);
    // An existing file was replaced, so with the keeping on there would be a store here; off, not
    // even its folder is made.
    EXPECT_FALSE(exists(folder.file("state")));
}

}  // namespace
