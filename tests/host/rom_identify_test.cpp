// ROM identification and the ROM list.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/lang.h"
#include "host/rom/crc32.h"
#include "host/rom/rom_info.h"
#include "host/settings/settings.h"
#include "tests/support/fixtures.h"
#include "tests/support/rom_builder.h"
#include "tests/support/temp_files.h"

namespace {

class RomIdentifyTest : public ::testing::Test {
protected:
    // TL_ROM_TITLE makes "TEST GAME" count as the game's title. TearDown removes it, so a test
    // that changes it affects only itself.
    void SetUp() override {
        test_reset_process_state();
        ::setenv("TL_ROM_TITLE", "TEST GAME", 1);
    }
    void TearDown() override {
        ::unsetenv("TL_ROM_TITLE");
        test_reset_process_state();
    }

    // A synthetic image with the game's title, and a copier header in front when asked.
    std::vector<u8> image(u32 size, const char* title = "TEST GAME", bool header = false) {
        RomBuilder rom = romb_new(size);
        romb_set_title(rom, title);
        // Byte 0 is changed after the title is set, and the 512 bytes of 0xEE put in front stand
        // for a copier header.
        rom.image[0] = 0x5A;
        if (header) rom.image.insert(rom.image.begin(), 512, 0xEE);
        return rom.image;
    }

    // Only the path is filled in, and rom_identify fills in the rest from the file.
    RomInfo identify(const std::vector<u8>& bytes, const char* name = "game.sfc") {
        std::string path = tmp.path(name);
        write_file(path, bytes);
        RomInfo info{};
        std::strcpy(info.path, path.c_str());
        rom_identify(&info);
        return info;
    }

    TempDir tmp;
};

TEST_F(RomIdentifyTest, CopierHeaderIsLeftOutOfSizeAndCrc) {
    std::vector<u8> plain = image(1 << 20);
    RomInfo a = identify(plain, "plain.sfc");
    EXPECT_EQ(a.status, ROM_STATUS_OTHER_VERSION);
    EXPECT_EQ(a.size, 1 << 20);
    EXPECT_EQ(a.crc32, crc32_compute(plain.data(), plain.size()));
    EXPECT_STREQ(a.title, "TEST GAME");
    EXPECT_STREQ(a.file_name, "plain.sfc");

    // The same 1 MiB image behind a 512-byte header gives the same size and CRC, so the header is
    // left out of both.
    RomInfo b = identify(image(1 << 20, "TEST GAME", true), "header.smc");
    EXPECT_EQ(b.status, ROM_STATUS_OTHER_VERSION);
    EXPECT_EQ(b.size, 1 << 20);
    EXPECT_EQ(b.crc32, a.crc32);
}

TEST_F(RomIdentifyTest, SizesArchivesAndTitlesDecideTheStatus) {
    struct Case {
        const char* what;
        std::vector<u8> bytes;
        i32 status;
        i32 size;
    };
    std::vector<u8> zip = {'P', 'K', 3, 4, 0, 0, 0, 0, 1};
    std::vector<u8> big_zip(9u << 20, 0);
    std::memcpy(big_zip.data(), "PK\x03\x04", 4);
    // Images below 32768 bytes or above 8 MiB count as another game with a size of 0. Archives are
    // recognised by their leading magic bytes, even the 9 MiB zip that is over the limit. For them
    // size is the file size and crc32 stays 0. The title must match the given one in case, and
    // "TEST GAME   DX" agrees in its first 12 characters.
    const Case cases[] = {
        {"7 bytes", std::vector<u8>(7, 'P'), ROM_STATUS_OTHER_GAME, 0},
        {"32767 bytes", image(32767), ROM_STATUS_OTHER_GAME, 0},
        {"32768 bytes", image(32768), ROM_STATUS_OTHER_VERSION, 32768},
        {"8 MiB", image(8u << 20), ROM_STATUS_OTHER_VERSION, 8 << 20},
        {"8 MiB + 1", image((8u << 20) + 1), ROM_STATUS_OTHER_GAME, 0},
        {"zip", zip, ROM_STATUS_ARCHIVE, 9},
        {"zip of 9 MiB", big_zip, ROM_STATUS_ARCHIVE, 9 << 20},
        {"7z", {0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C, 0, 4}, ROM_STATUS_ARCHIVE, 8},
        {"rar", {'R', 'a', 'r', '!', 0x1A, 7, 0, 0}, ROM_STATUS_ARCHIVE, 8},
        {"gzip", {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 0}, ROM_STATUS_ARCHIVE, 10},
        {"another game", image(65536, "SOME OTHER GAME"), ROM_STATUS_OTHER_GAME, 65536},
        {"title with more after 12", image(65536, "TEST GAME   DX"), ROM_STATUS_OTHER_VERSION, 65536},
        {"title differs in case", image(65536, "Test Game"), ROM_STATUS_OTHER_GAME, 65536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RomInfo info = identify(c.bytes);
        EXPECT_EQ(info.status, c.status);
        EXPECT_EQ(info.size, c.size);
        if (c.status == ROM_STATUS_ARCHIVE) {
            EXPECT_EQ(info.crc32, 0u);
        }
    }
}

TEST_F(RomIdentifyTest, UnprintableTitleBytesBecomeBlanks) {
    std::vector<u8> bytes = image(65536, "");
    // The title is read from the 21 bytes at 0x7FC0. 0x01, 0x7F and each byte of the two-byte "é"
    // become a blank, and trailing blanks and zeros are dropped, giving "A B   C".
    const u8 title[21] = {'A', 0x01, 'B', 0x7F, 0xC3, 0xA9, 'C', ' ', ' '};
    std::memcpy(&bytes[0x7FC0], title, 21);
    EXPECT_STREQ(identify(bytes).title, "A B   C");
    std::memset(&bytes[0x7FC0], 0x00, 21);
    EXPECT_STREQ(identify(bytes).title, "");
}

TEST_F(RomIdentifyTest, WhatCannotBeReadIsUnreadable) {
    // Even a missing file gets its file_name filled in from the path.
    RomInfo missing{};
    std::strcpy(missing.path, tmp.path("nothing.sfc").c_str());
    rom_identify(&missing);
    EXPECT_EQ(missing.status, ROM_STATUS_UNREADABLE);
    EXPECT_STREQ(missing.file_name, "nothing.sfc");

    std::filesystem::create_directory(tmp.path("folder.sfc"));
    RomInfo folder{};
    std::strcpy(folder.path, tmp.path("folder.sfc").c_str());
    rom_identify(&folder);
    EXPECT_EQ(folder.status, ROM_STATUS_UNREADABLE);

    // A pipe is never opened (opening one for reading would wait for a writer).
    ASSERT_EQ(::mkfifo(tmp.path("pipe.sfc").c_str(), 0600), 0);
    RomInfo pipe{};
    std::strcpy(pipe.path, tmp.path("pipe.sfc").c_str());
    rom_identify(&pipe);
    EXPECT_EQ(pipe.status, ROM_STATUS_UNREADABLE);
}

TEST_F(RomIdentifyTest, CheckPathGivesTheTranslatedVerdict) {
    write_file(tmp.path("g.sfc"), image(65536));
    write_file(tmp.path("o.sfc"), image(65536, "OTHER"));
    char text[200];
    lang_set("es");
    // rom_check_path writes the translated verdict into the buffer, returns whether the ROM may be
    // used, and stores the result in rom_current_info.
    EXPECT_TRUE(rom_check_path(tmp.path("g.sfc").c_str(), text, sizeof text));
    EXPECT_STREQ(text, "Otra versión de Tillvale: puede funcionar (el programa sigue la de EE. UU.).");
    EXPECT_EQ(rom_current_info.status, ROM_STATUS_OTHER_VERSION);
    lang_set("en");
    // The 10-byte buffer keeps 9 characters and the terminator. A null buffer of size 0 is also
    // accepted, and rom_current_info is still updated.
    EXPECT_FALSE(rom_check_path(tmp.path("o.sfc").c_str(), text, 10));
    EXPECT_STREQ(text, "Not Tillv");
    EXPECT_FALSE(rom_check_path(tmp.path("none.sfc").c_str(), nullptr, 0));
    EXPECT_EQ(rom_current_info.status, ROM_STATUS_UNREADABLE);
}

TEST_F(RomIdentifyTest, TitleCheckWithoutTheTestVariableUsesTheStoredCrc) {
    ::unsetenv("TL_ROM_TITLE");
    EXPECT_FALSE(rom_title_is_game("TEST GAME"));
    EXPECT_FALSE(rom_title_is_game(""));
    ::setenv("TL_ROM_TITLE", "TEST GAME   AND MORE", 1);
    // With the variable set, a title matches when it agrees with the variable's first 12
    // characters: "TEST GAME" and "TEST GAME   X" pass, while "TEST GAMES" differs at its tenth
    // character.
    EXPECT_TRUE(rom_title_is_game("TEST GAME"));
    EXPECT_TRUE(rom_title_is_game("TEST GAME   X"));
    EXPECT_FALSE(rom_title_is_game("TEST GAMES"));
}

TEST_F(RomIdentifyTest, ListKeepsItsOrderAndListsEachFileOnce) {
    std::string prog = tmp.path("prog/");
    std::string work = tmp.path("work/");
    std::filesystem::create_directories(prog + "roms");
    std::filesystem::create_directories(work);
    std::filesystem::create_directory(prog + "dir.sfc");                 // unreadable: not listed
    write_file(prog + "b.sfc", image(65536, "TEST GAME"));
    write_file(prog + "A.SMC", image(65536, "OTHER"));
    write_file(prog + "c.zip", std::vector<u8>{'P', 'K', 3, 4, 0, 0, 0, 0});
    write_file(prog + "notes.txt", image(65536));
    write_file(prog + "roms/d.sfc", image(65536, "ROMS"));
    write_file(work + "b.sfc", image(65536, "TEST GAME"));              // the same file again
    write_file(work + "e.sfc", image(65536, "WORK"));
    write_file(work + "config.sfc", image(65536, "CONFIGURED"));
    std::strcpy(host_settings.Rom, (work + "config.sfc").c_str());
    cfg_recent_add((prog + "roms/d.sfc").c_str());
    cfg_recent_add((work + "missing.sfc").c_str());

    // The configured ROM comes first and the existing recent entries next, then the program folder
    // and the work folder. work/b.sfc repeats the bytes of prog/b.sfc and is not listed. Also left
    // out are the missing recent file, the folder named dir.sfc and notes.txt.
    rom_list_build_from(prog.c_str(), work.c_str());
    std::vector<std::string> names;
    for (int i = 0; i < rom_list_count; ++i) names.push_back(rom_list[i].path);
    EXPECT_EQ(names, (std::vector<std::string>{work + "config.sfc", prog + "roms/d.sfc", prog + "b.sfc",
                                               prog + "A.SMC", prog + "c.zip", work + "e.sfc"}));
    // The zip is listed as an archive.
    EXPECT_EQ(rom_list[4].status, ROM_STATUS_ARCHIVE);

    // A folder without a trailing separator gets one between folder and name.
    rom_list_count = 0;
    // The count is reset by hand, so the folder scan adds to an empty list.
    rom_list_scan_folder((prog + "roms").c_str());
    ASSERT_EQ(rom_list_count, 1);
    EXPECT_EQ(std::string(rom_list[0].path), prog + "roms/d.sfc");
}

TEST_F(RomIdentifyTest, ListHoldsFortyFiles) {
    for (int i = 0; i < 41; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "f%02d.zip", i);
        // Byte 4 differs from file to file, so no two of the 41 files share their contents.
        write_file(tmp.path(name), std::vector<u8>{'P', 'K', 3, 4, static_cast<u8>(i), 0, 0, 0});
    }
    rom_list_build_from(tmp.path("nowhere/").c_str(), tmp.path().c_str());
    // The program folder does not exist, and the list stops at ROM_LIST_MAX, so f40.zip is left
    // out.
    ASSERT_EQ(rom_list_count, ROM_LIST_MAX);
    EXPECT_STREQ(rom_list[39].file_name, "f39.zip");
}

}  // namespace
