// Loading a ROM, its mods and its battery RAM.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/rom/crc32.h"
#include "host/rom/rom_info.h"
#include "host/rom/rom_load.h"
#include "host/settings/settings.h"
#include "host/status.h"
#include "tests/support/fixtures.h"
#include "tests/support/rom_builder.h"
#include "tests/support/temp_files.h"

namespace {

using Bytes = std::vector<u8>;

// Tests how a ROM file becomes the global image, how its CRC and battery save path are derived,
// how mods are applied, and how battery RAM is read, compared and written back. Each fixture test
// starts from reset process state with the program folder set to a fresh temp folder, so the mods/
// folders and files it makes there are the ones the loader sees. Most tests call rom_load and then
// inspect globals such as rom_image, rom_image_crc32, rom_sram and rom_sram_written, or the text
// of host_status. The battery tests show rom_sram_written equal to rom_sram after a load, catching
// up only after a successful write, so a failed write is tried again.
class RomLoadTest : public ::testing::Test {
protected:
    // Global state is cleared before the program folder is pointed at tmp, so no ROM, settings or
    // status from another test is seen, and mods made under tmp are found.
    void SetUp() override {
        test_reset_process_state();
        host_set_program_folder(tmp.path().c_str());
    }
    void TearDown() override { test_reset_process_state(); }

    // Builds a valid image titled "TEST GAME" and writes mark into byte 0 afterwards, so two calls
    // with different marks give images with the same title but different bytes and CRCs.
    Bytes image(u32 size = 64 * 1024, u8 mark = 0x42) {
        RomBuilder rom = romb_new(size);
        romb_set_title(rom, "TEST GAME");
        rom.image[0] = mark;
        return rom.image;
    }

    TempDir tmp;
};

// The extension is replaced only when the last dot follows the last / or \\: "saves.old/game" and
// "C:\\roms.x\\game" just gain .srm, "game.v1.smc" loses only .smc, upper-case .SFC is replaced
// too, and a name that is nothing but ".sfc" keeps it.
TEST(RomSrmPathTest, ExtensionIsReplacedOnlyWithinTheFileName) {
    struct Case {
        const char* rom;
        const char* srm;
    };
    const Case cases[] = {
        {"game.sfc", "game.srm"},
        {"saves.old/game", "saves.old/game.srm"},
        {"game", "game.srm"},
        {"dir/game.v1.smc", "dir/game.v1.srm"},
        {"C:\\roms.x\\game", "C:\\roms.x\\game.srm"},
        {"C:\\roms\\game.SFC", "C:\\roms\\game.srm"},
        {"dir/.sfc", "dir/.sfc.srm"},
    };
    for (const Case& c : cases) {
        char out[64];
        ASSERT_TRUE(rom_srm_path_for(c.rom, out, sizeof out)) << c.rom;
        EXPECT_STREQ(out, c.srm);
    }
    // "game.srm" needs 9 bytes with its terminator, one more than this buffer holds, so the call
    // must refuse rather than cut the path.
    char small[8];
    EXPECT_FALSE(rom_srm_path_for("game.sfc", small, sizeof small));
}

TEST_F(RomLoadTest, LoadDropsTheCopierHeaderAndReadsTheBatteryFile) {
    Bytes rom = image();
    // 512 bytes of 0xEE ahead of the 64 KiB image form a copier header; the load must drop them so
    // the size, bytes and CRC below match the bare image.
    Bytes file(512 + rom.size(), 0xEE);
    std::memcpy(file.data() + 512, rom.data(), rom.size());
    write_file(tmp.path("game.smc"), file);
    // A 4096-byte battery file fills only the start of battery RAM; the checks at 4095 and 4096
    // show the rest is zero.
    write_file(tmp.path("game.srm"), Bytes(4096, 0x5C));
    ASSERT_TRUE(rom_load(tmp.path("game.smc").c_str()));
    ASSERT_EQ(rom_image_size, 64 * 1024);
    EXPECT_EQ(Bytes(rom_image, rom_image + rom_image_size), rom);
    EXPECT_EQ(rom_image_crc32, crc32_compute(rom.data(), rom.size()));
    EXPECT_STREQ(rom_current_path(), tmp.path("game.smc").c_str());
    EXPECT_STREQ(rom_srm_path, tmp.path("game.srm").c_str());
    EXPECT_EQ(rom_sram[4095], 0x5C);
    EXPECT_EQ(rom_sram[4096], 0);
    // Right after a load the written copy equals battery RAM, so nothing counts as changed until
    // the game writes to it.
    EXPECT_EQ(std::memcmp(rom_sram, rom_sram_written, ROM_SRAM_SIZE), 0);
}

TEST_F(RomLoadTest, FilesThatAreNoRomImageAreRefusedWithNothingChanged) {
    write_file(tmp.path("good.sfc"), image());
    // Each file is refused for its own reason: one byte under 32 KiB, 1 KiB left after the header,
    // a battery file's upper-case extension, no bytes, just over 8 MiB, a folder, and (none.sfc
    // below) no file at all.
    write_file(tmp.path("small.sfc"), Bytes(32 * 1024 - 1, 1));
    write_file(tmp.path("header-only.smc"), Bytes(512 + 1024, 1));  // 1 KiB once the header is gone
    write_file(tmp.path("save.SRM"), image());
    write_file(tmp.path("empty.sfc"), Bytes{});
    write_file(tmp.path("huge.sfc"), Bytes((8u << 20) + 1024, 0));
    std::filesystem::create_directory(tmp.path("folder.sfc"));
    ASSERT_TRUE(rom_load(tmp.path("good.sfc").c_str()));
    // Battery RAM is changed so that a refused load that cleared or wrote it back would show.
    rom_sram[0] = 0x12;
    const u8* before = rom_image;
    for (const char* name : {"small.sfc", "header-only.smc", "save.SRM", "empty.sfc", "huge.sfc", "folder.sfc", "none.sfc"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(rom_load(tmp.path(name).c_str()));
        EXPECT_EQ(rom_image, before);
        EXPECT_STREQ(rom_current_path(), tmp.path("good.sfc").c_str());
        EXPECT_EQ(rom_sram[0], 0x12);
    }
    // Loading another ROM writes the old battery RAM first; a refused load must stop before that,
    // so the changed byte never reaches good.srm.
    EXPECT_FALSE(file_exists(tmp.path("good.srm")));
}

TEST_F(RomLoadTest, ModsAreAppliedAndTheirFailureIsShown) {
    std::filesystem::create_directories(tmp.path("mods/Fix"));
    std::filesystem::create_directories(tmp.path("mods/Bad"));
    // This IPS patch puts 0x99 at offset 1 of the image, as the checks below expect.
    write_file(tmp.path("mods/Fix/fix.ips"), Bytes{'P', 'A', 'T', 'C', 'H', 0, 0, 1, 0, 1, 0x99, 'E', 'O', 'F'});
    // Twenty 'x' bytes are no BPS patch, so this mod fails.
    write_file(tmp.path("mods/Bad/bad.bps"), Bytes(20, 'x'));
    // Bad comes first in the list: its failure does not stop Fix from being applied, and the load
    // itself still succeeds.
    std::strcpy(host_settings.On, "Bad;Fix");
    write_file(tmp.path("game.sfc"), image());
    ASSERT_TRUE(rom_load(tmp.path("game.sfc").c_str()));
    EXPECT_EQ(rom_image[1], 0x99);
    Bytes patched = image();
    patched[1] = 0x99;
    // The CRC is taken of the image after its mods, not of the file's bytes.
    EXPECT_EQ(rom_image_crc32, crc32_compute(patched.data(), patched.size()));
    EXPECT_STREQ(host_status.text, "A mod could not be used: Bad: not a BPS patch");
}

TEST_F(RomLoadTest, TheImageCrcIsTheIdentifiedOneOnlyForThatFileUnpatched) {
    ::setenv("TL_ROM_TITLE", "TEST GAME", 1);
    std::filesystem::create_directories(tmp.path("mods/Fix"));
    write_file(tmp.path("mods/Fix/fix.ips"), Bytes{'P', 'A', 'T', 'C', 'H', 0, 0, 1, 0, 1, 0x99, 'E', 'O', 'F'});
    const Bytes a = image(64 * 1024, 0x11);
    const Bytes b = image(64 * 1024, 0x22);
    Bytes a_patched = a;
    a_patched[1] = 0x99;
    write_file(tmp.path("a.sfc"), a);
    write_file(tmp.path("b.sfc"), b);
    struct Case {
        const char* checked;
        const char* loaded;
        const char* mods;
        const Bytes& image;
    };
    // The checked file loaded as it is, another file loaded after the check, and the checked file
    // with a mod on: in each case the CRC must be that of the image actually in memory.
    const Case cases[] = {
        {"a.sfc", "a.sfc", "", a},
        {"a.sfc", "b.sfc", "", b},
        {"a.sfc", "a.sfc", "Fix", a_patched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.checked) + " checked, " + c.loaded + " loaded, mods: " + c.mods);
        std::strcpy(host_settings.On, c.mods);
        ASSERT_TRUE(rom_check_path(tmp.path(c.checked).c_str(), nullptr, 0));
        ASSERT_TRUE(rom_load(tmp.path(c.loaded).c_str()));
        EXPECT_EQ(rom_image_crc32, crc32_compute(c.image.data(), c.image.size()));
    }
    ::unsetenv("TL_ROM_TITLE");
}

// The load takes the bytes its check read, unless the file changed since (another size or time).
TEST_F(RomLoadTest, AFileChangedAfterItsCheckIsReadAgain) {
    ::setenv("TL_ROM_TITLE", "TEST GAME", 1);
    const Bytes a = image(64 * 1024, 0x11);
    const Bytes b = image(64 * 1024, 0x22);
    const std::string path = tmp.path("game.sfc");
    write_file(path, a);
    ASSERT_TRUE(rom_check_path(path.c_str(), nullptr, 0));
    write_file(path, b);
    // Both images are 64 KiB, so the size does not change; moving the modification time 5 seconds
    // on makes the change visible even if both writes fall in one timestamp tick.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(5));
    ASSERT_TRUE(rom_load(path.c_str()));
    EXPECT_EQ(Bytes(rom_image, rom_image + rom_image_size), b);
    EXPECT_EQ(rom_image_crc32, crc32_compute(b.data(), b.size()));
    // Checked again and loaded twice: the second load reads the file itself.
    ASSERT_TRUE(rom_check_path(path.c_str(), nullptr, 0));
    ASSERT_TRUE(rom_load(path.c_str()));
    EXPECT_EQ(Bytes(rom_image, rom_image + rom_image_size), b);
    ASSERT_TRUE(rom_load(path.c_str()));
    EXPECT_EQ(Bytes(rom_image, rom_image + rom_image_size), b);
    EXPECT_EQ(rom_image_crc32, crc32_compute(b.data(), b.size()));
    ::unsetenv("TL_ROM_TITLE");
}

TEST_F(RomLoadTest, BatteryRamIsWrittenBackOnlyWhenChangedKeepingABackupAndExtraBytes) {
    write_file(tmp.path("game.sfc"), image());
    Bytes old(10000);
    // Byte i holds i mod 256, so any shifted or lost byte shows in the comparisons below.
    for (u64 i = 0; i < old.size(); ++i) old[i] = static_cast<u8>(i);
    write_file(tmp.path("game.srm"), old);
    ASSERT_TRUE(rom_load(tmp.path("game.sfc").c_str()));
    EXPECT_EQ(Bytes(rom_sram, rom_sram + ROM_SRAM_SIZE), Bytes(old.begin(), old.begin() + ROM_SRAM_SIZE));

    // Unchanged: the file is not touched.
    std::filesystem::remove(tmp.path("game.srm"));
    // With the file gone, any write would create it again; its absence proves unchanged RAM is not
    // written.
    rom_sram_write_back();
    EXPECT_FALSE(file_exists(tmp.path("game.srm")));
    // Put back so the next write-back has an old file to back up and to keep the tail of.
    write_file(tmp.path("game.srm"), old);

    rom_sram[0] = 0xF0;
    rom_sram_write_back();
    Bytes now = read_bytes(tmp.path("game.srm"));
    ASSERT_EQ(now.size(), 10000u);          // the bytes beyond 8 KB are kept
    EXPECT_EQ(now[0], 0xF0);
    EXPECT_EQ(Bytes(now.begin() + 1, now.end()), Bytes(old.begin() + 1, old.end()));
    // The first write of the run keeps the file as it was before as game.srm.bak.
    EXPECT_EQ(read_bytes(tmp.path("game.srm.bak")), old);
    // The written copy catches up after a successful write, so this byte no longer counts as
    // changed.
    EXPECT_EQ(rom_sram_written[0], 0xF0);

    // Later write-backs of the run keep the first backup.
    rom_sram[1] = 0xF1;
    rom_sram_write_back();
    EXPECT_EQ(read_bytes(tmp.path("game.srm"))[1], 0xF1);
    EXPECT_EQ(read_bytes(tmp.path("game.srm.bak")), old);
    // Only the ROM, the save and one backup are left: no temporary files.
    EXPECT_EQ(folder_names(tmp.dir.string()), (std::vector<std::string>{"game.sfc", "game.srm", "game.srm.bak"}));
}

TEST_F(RomLoadTest, AFailedWriteIsReportedAndTriedAgain) {
    std::filesystem::create_directory(tmp.path("saves"));
    write_file(tmp.path("saves/game.sfc"), image());
    ASSERT_TRUE(rom_load(tmp.path("saves/game.sfc").c_str()));
    // The loaded ROM's save path now points into a folder that no longer exists.
    std::filesystem::rename(tmp.path("saves"), tmp.path("gone"));  // the folder cannot be written now
    rom_sram[7] = 7;
    rom_sram_write_back();
    EXPECT_STREQ(host_status.text, "The battery save could not be written; it will be tried again.");
    // The failed write leaves the written copy as it was, so byte 7 still counts as changed and
    // the next write-back tries again.
    EXPECT_EQ(rom_sram_written[7], 0);
    std::filesystem::rename(tmp.path("gone"), tmp.path("saves"));
    rom_sram_write_back();
    EXPECT_EQ(rom_sram_written[7], 7);
    EXPECT_EQ(read_bytes(tmp.path("saves/game.srm")).at(7), 7);
}

TEST_F(RomLoadTest, AnUnreadableBatteryFileIsNeverOverwritten) {
    write_file(tmp.path("game.sfc"), image());
    // A folder named game.srm exists but cannot be read as a battery file.
    std::filesystem::create_directory(tmp.path("game.srm"));
    ASSERT_TRUE(rom_load(tmp.path("game.sfc").c_str()));
    // Battery saving is turned off for this ROM instead of starting from empty RAM that would
    // later replace the unread file.
    EXPECT_EQ(rom_sram_enabled, 0);
    EXPECT_STREQ(host_status.text, "The battery save could not be read: the diaries will not be saved.");
    rom_sram[0] = 1;
    rom_sram_write_back();
    // Even with RAM changed, the folder is left alone and no backup appears.
    EXPECT_TRUE(std::filesystem::is_directory(tmp.path("game.srm")));
    EXPECT_EQ(folder_names(tmp.dir.string()), (std::vector<std::string>{"game.sfc", "game.srm"}));
}

// A battery file that cannot be read is never written, so the last write fails; what is lost is
// only what the player saved after the game's boot check (whose formatting of failed diaries is no
// save), also when the save came before a restart's boot.
TEST_F(RomLoadTest, AFailedLastWriteLosesOnlyWhatThePlayerSaved) {
    const char* const lost = "The battery save could not be written: the diaries saved in this run are lost.";
    write_file(tmp.path("game.sfc"), image());
    // Both kinds of unreadable battery file are run: a folder and a 17 MiB file; remove_all clears
    // either before the next round.
    for (const bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "a folder" : "17 MiB");
        std::filesystem::remove_all(tmp.path("game.srm"));
        if (folder) std::filesystem::create_directory(tmp.path("game.srm"));
        else write_file(tmp.path("game.srm"), Bytes(17 * 1024 * 1024, 0x33));
        ASSERT_TRUE(rom_load(tmp.path("game.sfc").c_str()));
        ASSERT_EQ(rom_sram_enabled, 0);
        // The boot check formats both diaries.
        std::memset(rom_sram, 0xF0, ROM_SRAM_SIZE);
        // The bytes as they stand after the boot check become the base, so the formatting itself
        // is not counted as something to save.
        rom_sram_booted();
        // Nothing changed beyond the boot check, so the last write reports success even though the
        // file cannot be written.
        EXPECT_TRUE(rom_sram_write_last());
        EXPECT_STRNE(host_status.text, lost);
        // A restart boots again over the same bytes: still nothing saved.
        rom_sram_booted();
        EXPECT_TRUE(rom_sram_write_last());
        // The player saves, then restarts: the save is lost.
        rom_sram[100] = 1;
        rom_sram_booted();
        EXPECT_FALSE(rom_sram_write_last());
        EXPECT_STREQ(host_status.text, lost);
        // Cleared so the next round's EXPECT_STRNE does not see this round's message.
        host_status_reset();
    }
    // Without a boot on this file every change counts.
    ASSERT_TRUE(rom_load(tmp.path("game.sfc").c_str()));
    rom_sram[0] = 1;
    EXPECT_FALSE(rom_sram_write_last());
}

// A battery file that is there but cannot be read when the first write-back comes (here a loop of
// links) is no missing file: nothing is written without its backup, and the write is tried again.
TEST_F(RomLoadTest, NoWriteBackWithoutTheBackupOfAFileThatTurnedUnreadable) {
    write_file(tmp.path("game.sfc"), image());
    write_file(tmp.path("game.srm"), Bytes(ROM_SRAM_SIZE, 0x33));
    ASSERT_TRUE(rom_load(tmp.path("game.sfc").c_str()));
    std::filesystem::rename(tmp.path("game.srm"), tmp.path("kept.srm"));
    // The relative link game.srm points at itself, so the path exists but cannot be opened; the
    // old content waits in kept.srm.
    std::filesystem::create_symlink("game.srm", tmp.path("game.srm"));
    rom_sram[0] = 1;
    EXPECT_FALSE(rom_sram_write_back());
    EXPECT_STREQ(host_status.text, "The battery save could not be written; it will be tried again.");
    EXPECT_TRUE(std::filesystem::is_symlink(tmp.path("game.srm")));
    // No backup either, since the old file could not be read to copy it.
    EXPECT_FALSE(file_exists(tmp.path("game.srm.bak")));
    // Readable again: the old file is kept as the backup, then replaced.
    std::filesystem::remove(tmp.path("game.srm"));
    std::filesystem::rename(tmp.path("kept.srm"), tmp.path("game.srm"));
    EXPECT_TRUE(rom_sram_write_back());
    EXPECT_EQ(read_bytes(tmp.path("game.srm.bak")), Bytes(ROM_SRAM_SIZE, 0x33));
    EXPECT_EQ(read_bytes(tmp.path("game.srm")).at(0), 1);
}

TEST_F(RomLoadTest, LoadingAnotherRomWritesTheOldBatteryRamFirst) {
    write_file(tmp.path("one.sfc"), image(64 * 1024, 1));
    write_file(tmp.path("two.sfc"), image(64 * 1024, 2));
    ASSERT_TRUE(rom_load(tmp.path("one.sfc").c_str()));
    rom_sram[0] = 0x11;
    ASSERT_TRUE(rom_load(tmp.path("two.sfc").c_str()));
    EXPECT_EQ(read_bytes(tmp.path("one.srm")).at(0), 0x11);
    // two.srm does not exist, so battery RAM starts at zero for the new ROM.
    EXPECT_EQ(rom_sram[0], 0);
    EXPECT_EQ(rom_image[0], 2);
    // Frames 1 to 59 write nothing, so the change made after them reaches two.srm only with the
    // next call.
    for (int i = 0; i < 59; ++i) rom_sram_frame();
    rom_sram[0] = 0x22;
    rom_sram_frame();   // the 60th frame writes
    EXPECT_EQ(read_bytes(tmp.path("two.srm")).at(0), 0x22);
}

}  // namespace
