// Whole-file reads and safe writes: what counts as missing, writes through symbolic links, and the
// temporaries that killed writes leave behind.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/file_io.h"
#include "tests/support/temp_files.h"

namespace {

namespace fs = std::filesystem;

FileReadResult read_result(const std::string& path) {
    FileBuffer buf;
    const FileReadResult r = file_read_whole(path.c_str(), 1024, &buf);
    file_buffer_free(&buf);
    return r;
}

bool write_text(const std::string& path, const std::string& text) {
    return file_write_atomic(path.c_str(), text.data(), text.size());
}

// Only nothing there is missing: a loop of links is there but cannot be read (a write-back over it
// would replace it without its backup).
TEST(FileRead, OnlyNothingThereIsMissing) {
    TempDir tmp;
    write_file(tmp.path("file"), "x");
    fs::create_directory(tmp.path("folder"));
    fs::create_symlink("nowhere", tmp.path("dangling"));
    fs::create_symlink("loop", tmp.path("loop"));
    EXPECT_EQ(read_result(tmp.path("file")), FILE_READ_OK);
    EXPECT_EQ(read_result(tmp.path("absent")), FILE_READ_MISSING);
    EXPECT_EQ(read_result(tmp.path("absent/below")), FILE_READ_MISSING);
    EXPECT_EQ(read_result(tmp.path("file/below")), FILE_READ_MISSING);
    EXPECT_EQ(read_result(tmp.path("dangling")), FILE_READ_MISSING);
    EXPECT_EQ(read_result(tmp.path("folder")), FILE_READ_NOT_FILE);
    EXPECT_EQ(read_result(tmp.path("loop")), FILE_READ_FAILED);
}

// A symbolic link (relative, through a second link) stays a link: the file it leads to is replaced
// in its own folder and keeps its permission bits; no temporary is left anywhere.
TEST(FileWrite, ThroughSymbolicLinksKeepingTheMode) {
    TempDir tmp;
    fs::create_directory(tmp.path("real"));
    write_file(tmp.path("real/game.srm"), "old");
    ::chmod(tmp.path("real/game.srm").c_str(), 0640);
    fs::create_symlink("real/game.srm", tmp.path("middle.srm"));
    fs::create_symlink("middle.srm", tmp.path("game.srm"));
    ASSERT_TRUE(write_text(tmp.path("game.srm"), "new"));
    EXPECT_TRUE(fs::is_symlink(tmp.path("game.srm")));
    EXPECT_TRUE(fs::is_symlink(tmp.path("middle.srm")));
    EXPECT_EQ(read_text(tmp.path("real/game.srm")), "new");
    struct stat st {};
    ASSERT_EQ(::stat(tmp.path("real/game.srm").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(folder_names(tmp.path("real")), (std::vector<std::string>{"game.srm"}));
    EXPECT_EQ(folder_names(tmp.dir.string()), (std::vector<std::string>{"game.srm", "middle.srm", "real"}));

    // A link to a file not made yet makes it; a loop is refused and stays.
    fs::create_symlink("real/fresh.srm", tmp.path("fresh.srm"));
    ASSERT_TRUE(write_text(tmp.path("fresh.srm"), "made"));
    EXPECT_EQ(read_text(tmp.path("real/fresh.srm")), "made");
    fs::create_symlink("loop", tmp.path("loop"));
    EXPECT_FALSE(write_text(tmp.path("loop"), "no"));
    EXPECT_TRUE(fs::is_symlink(tmp.path("loop")));
}

// Temporaries of the same file whose process is gone (or is this one) are removed by the next
// write; those of a running process, of other files and names of another shape stay.
TEST(FileWrite, StaleTemporariesOfTheFileAreRemoved) {
    TempDir tmp;
    const std::string own = std::to_string(::getpid());
    const std::vector<std::string> stale = {"game.srm.tmp4999999-1", "game.srm.tmp" + own + "-77"};
    const std::vector<std::string> kept = {"game.srm.tmp1-3", "other.srm.tmp4999999-1", "game.srm.tmpx-1",
                                           "game.srm.tmp4999999-", "game.srm.tmp4999999-2b"};
    for (const std::string& name : stale) write_file(tmp.path(name), "part");
    for (const std::string& name : kept) write_file(tmp.path(name), "part");
    ASSERT_TRUE(write_text(tmp.path("game.srm"), "whole"));
    std::vector<std::string> expected = kept;
    expected.push_back("game.srm");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder_names(tmp.dir.string()), expected);
}

}  // namespace
