// Many files saved into one folder at once: every content exact, a failed
// file keeps what its name held and does not stop the others, and no
// temporary file stays behind.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "formats/files.h"
#include "headless/temp_folder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// More files than wait for one flush at a time, new and replaced, with a
// file of two names and a link among them that take the single save.
TEST(FolderSave, WritesEveryFileExactly) {
    const TempFolder folder;
    folder.write("old.fnt", countingBytes(2048, 3));
    folder.write("linked.fnt", countingBytes(100, 5));
    ASSERT_EQ(::link(folder.file("linked.fnt").c_str(), folder.file("other-name").c_str()), 0);
    folder.write("target.fnt", countingBytes(10, 9));
    ASSERT_EQ(::symlink("target.fnt", folder.file("link.fnt").c_str()), 0);
    ASSERT_EQ(::chmod(folder.file("old.fnt").c_str(), 0640), 0);

    std::vector<Bytes> contents;
    std::vector<std::string> bases{"old.fnt", "linked.fnt", "link.fnt"};
    for (int i = 0; i < 600; ++i) bases.push_back("new" + std::to_string(i) + ".psf");
    for (std::size_t i = 0; i < bases.size(); ++i) contents.push_back(countingBytes(1 + i * 3, static_cast<int>(i)));
    std::vector<files::FolderOutput> outputs;
    for (std::size_t i = 0; i < bases.size(); ++i) outputs.push_back({bases[i], contents[i]});

    const std::vector<files::WriteResult> results = files::writeFilesIntoFolder(folder.path(), outputs);

    ASSERT_EQ(results.size(), bases.size());
    std::set<std::string> expected(bases.begin(), bases.end());
    expected.insert({"other-name", "target.fnt"});
    EXPECT_EQ(namesIn(folder.path()), expected);
    for (std::size_t i = 0; i < bases.size(); ++i) {
        EXPECT_EQ(results[i], files::WriteResult::Written) << bases[i];
        EXPECT_EQ(readBytes(folder.file(bases[i])), contents[i]) << bases[i];
    }
    EXPECT_EQ(readBytes(folder.file("other-name")), contents[1]);
    EXPECT_EQ(readBytes(folder.file("target.fnt")), contents[2]);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.fnt")));
    struct stat info {};
    ASSERT_EQ(::stat(folder.file("old.fnt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640U);
}

TEST(FolderSave, AFailedFileKeepsItsOldContentAndTheOthersAreWritten) {
    const TempFolder folder;
    std::filesystem::create_directory(folder.file("a-folder.psf"));
    folder.write("a-folder.psf/inside", countingBytes(7));
    folder.write("kept.psf", countingBytes(50, 2));
    const Bytes first = countingBytes(30, 4);
    const Bytes second = countingBytes(40, 6);
    const std::vector<files::FolderOutput> outputs{
        {"first.psf", first}, {"a-folder.psf", second}, {"missing/x.psf", second}, {"kept.psf", second}};

    const std::vector<files::WriteResult> results = files::writeFilesIntoFolder(folder.path(), outputs);

    const std::vector<files::WriteResult> expected{files::WriteResult::Written, files::WriteResult::CannotCreate,
                                                   files::WriteResult::CannotCreate, files::WriteResult::Written};
    EXPECT_EQ(results, expected);
    EXPECT_EQ(readBytes(folder.file("first.psf")), first);
    EXPECT_EQ(readBytes(folder.file("kept.psf")), second);
    EXPECT_EQ(readBytes(folder.file("a-folder.psf/inside")), countingBytes(7));
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string>{"first.psf", "a-folder.psf", "kept.psf"}));
    EXPECT_EQ(namesIn(folder.file("a-folder.psf")), std::set<std::string>{"inside"});
}

TEST(FolderSave, AFolderThatCannotBeOpenedFailsEveryFile) {
    const TempFolder folder;
    const Bytes bytes = countingBytes(8);
    const std::vector<files::FolderOutput> outputs{{"a.psf", bytes}, {"b.psf", bytes}};
    const std::vector<files::WriteResult> results = files::writeFilesIntoFolder(folder.file("none"), outputs);
    EXPECT_EQ(results, std::vector<files::WriteResult>(2, files::WriteResult::CannotCreate));
    EXPECT_TRUE(namesIn(folder.path()).empty());
}

}  // namespace
