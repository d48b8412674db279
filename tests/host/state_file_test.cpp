// Save-state files.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/rom/rom_load.h"
#include "host/rom/state_file.h"
#include "host/settings/settings.h"
#include "host/status.h"
#include "machine/snap.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_files.h"

namespace {

using Bytes = std::vector<u8>;

// Tests save-state files kept beside the loaded ROM: writing a slot, loading it back into
// host_load_buffer, and refusing files that do not fit the current ROM. Before each test the
// fixture loads a 64 KiB ROM from the temp folder, sets distinct register values and puts a
// pattern in wram; state_file_reset runs before the base teardown. A file starts with the magic
// tag, with the image CRC at offset 8, a size field at 12 and the registers from 16, and the
// snapshot follows. hook_calls counts calls of state_file_loaded_hook, which only the successful
// load below makes.
int hook_calls = 0;

class StateFileTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        host_set_program_folder(tmp.path().c_str());
        RomBuilder image = romb_new(64 * 1024);
        write_file(tmp.path("game.sfc"), image.image);
        ASSERT_TRUE(rom_load(tmp.path("game.sfc").c_str()));
        hook_calls = 0;
        // Each register gets its own value, so the byte layout checked below shows which field
        // lands where.
        cpu = CpuRegs{0x1234, 0x5678, 0x9ABC, 1, 0, 0x00, 0x0000, 0x1F00, 0x80, 0x34};
        // Every 97th byte of the 128 KiB work RAM gets a value from its index, so a load that does
        // not restore it shows.
        for (u32 i = 0; i < 0x20000; i += 97) wram[i] = static_cast<u8>(i >> 3);
    }
    void TearDown() override {
        state_file_reset();
        MachineTest::TearDown();
    }

    std::string slot_path(int slot) {
        char path[STATE_PATH_MAX];
        EXPECT_TRUE(state_file_path(slot, path, sizeof path));
        return path;
    }

    TempDir tmp;
};

TEST_F(StateFileTest, SavedStateLoadsBackWithItsRegisters) {
    Bytes saved_wram(wram, wram + 0x20000);
    ASSERT_TRUE(state_file_write(3, &cpu));
    EXPECT_STREQ(host_status.text, "State saved in slot 3.");
    EXPECT_EQ(slot_path(3), tmp.path("game.st3"));
    Bytes file = read_bytes(tmp.path("game.st3"));
    ASSERT_EQ(file.size(), STATE_HEADER_SIZE + snap_size());
    EXPECT_EQ(std::memcmp(file.data(), "TLNATST1", 8), 0);
    // Registers are stored little-endian: a = 0x1234 is written 34 12, and s = 0x1F00 as 00 1F at
    // offsets 28 and 29.
    const u8 regs[16] = {0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A, 1, 0, 0x00, 0, 0x00, 0x00, 0x00, 0x1F, 0x80, 0x34};
    EXPECT_EQ(std::memcmp(file.data() + 16, regs, 16), 0);

    // Cleared so the comparison below proves snap_load brought the bytes back from the file.
    std::memset(wram, 0, 0x20000);
    state_file_loaded_hook = [] { ++hook_calls; };
    ASSERT_TRUE(state_file_load(3));
    EXPECT_EQ(hook_calls, 1);
    EXPECT_STREQ(host_status.text, "State 3 loaded.");
    // The load only fills host_load_buffer; snap_load applies it as a separate step.
    ASSERT_EQ(host_load_buffer.size, snap_size());
    EXPECT_EQ(host_load_buffer.regs.s, 0x1F00);
    EXPECT_EQ(host_load_buffer.regs.a, 0x1234);
    EXPECT_EQ(host_load_buffer.regs.p, 0x34);
    ASSERT_TRUE(snap_load(host_load_buffer.bytes, host_load_buffer.size));
    EXPECT_EQ(Bytes(wram, wram + 0x20000), saved_wram);

    char when[64];
    EXPECT_TRUE(state_slot_info(3, when, sizeof when));
    EXPECT_EQ(std::strlen(when), 17u);   // "dd/mm/yyyy  hh:mm"
    // Two blanks at offset 10 part date from time; slot 4 was never saved, so it has no info.
    EXPECT_EQ(std::string(when).substr(10, 2), "  ");
    EXPECT_FALSE(state_slot_info(4, when, sizeof when));
}

TEST_F(StateFileTest, ForeignDamagedOrMissingStatesAreRefusedWithNothingChanged) {
    ASSERT_TRUE(state_file_write(1, &cpu));
    const Bytes good = read_bytes(tmp.path("game.st1"));
    struct Case {
        const char* what;
        Bytes file;
    };
    // Each copy of the good file changes one thing: the last magic character, the CRC byte at 8,
    // the size byte at 12, one byte less or more, or a header cut to 20 bytes.
    Bytes magic = good;
    magic[7] = '2';
    Bytes crc = good;
    crc[8] ^= 1;
    Bytes size_field = good;
    size_field[12] ^= 1;
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes oversized = good;
    oversized.push_back(0);
    Bytes header_only(good.begin(), good.begin() + 20);
    // Registers no state of the game has: a stack pointer whose pushes would land on the tool in
    // hand ($7E:0921), a direct page moved off 0, a data bank without the sound ports.
    Bytes stack = good;
    // The stack bytes sit at 28 and 29, so 0x27, 0x09 set s to 0x0927.
    stack[28] = 0x27, stack[29] = 0x09;
    Bytes direct_page = good;
    direct_page[27] = 0x01;
    Bytes data_bank = good;
    data_bank[24] = 0xFC;
    const Case cases[] = {{"magic", magic},         {"another image", crc},         {"another size", size_field},
                          {"truncated", truncated}, {"oversized", oversized},       {"short header", header_only},
                          {"stack", stack},         {"direct page", direct_page},   {"data bank", data_bank}};
    state_file_loaded_hook = [] { ++hook_calls; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(tmp.path("game.st2"), c.file);
        EXPECT_FALSE(state_file_load(2));
        EXPECT_STREQ(host_status.text, "That state is from another ROM or version.");
        // A refused load leaves host_load_buffer empty, so nothing from a bad file can be applied.
        EXPECT_EQ(host_load_buffer.bytes, nullptr);
    }
    EXPECT_FALSE(state_file_load(5));
    EXPECT_STREQ(host_status.text, "Slot 5 is empty.");
    // A folder under the slot's name counts as an empty slot, not a damaged file.
    std::filesystem::create_directory(tmp.path("game.st6"));
    EXPECT_FALSE(state_file_load(6));
    EXPECT_STREQ(host_status.text, "Slot 6 is empty.");
    EXPECT_EQ(hook_calls, 0);

    // The same file after the image changed (a mod turned off): another ROM.
    rom_image_crc32 ^= 0x10;
    EXPECT_FALSE(state_file_load(1));
    EXPECT_STREQ(host_status.text, "That state is from another ROM or version.");
}

TEST_F(StateFileTest, SlotFilesSitBesideTheRom) {
    EXPECT_EQ(slot_path(10), tmp.path("game.st10"));
    char path[STATE_PATH_MAX];
    EXPECT_FALSE(state_file_path(0, path, sizeof path));
    EXPECT_FALSE(state_file_path(11, path, sizeof path));
    char small[8];
    EXPECT_FALSE(state_file_path(1, small, sizeof small));   // refused, not cut

    write_file(tmp.path("plain"), romb_new(64 * 1024).image);
    ASSERT_TRUE(rom_load(tmp.path("plain").c_str()));
    // A ROM without an extension gets the slot suffix after its whole name.
    EXPECT_EQ(slot_path(1), tmp.path("plain.st1"));

    // With no ROM loaded there is no slot path, so writing and slot info fail too.
    rom_load_reset();
    EXPECT_FALSE(state_file_path(1, path, sizeof path));
    EXPECT_FALSE(state_file_write(1, &cpu));
    EXPECT_STREQ(host_status.text, "The state could not be saved.");
    EXPECT_FALSE(state_slot_info(1, nullptr, 0));
}

TEST_F(StateFileTest, AFailedSaveLeavesTheOldFile) {
    ASSERT_TRUE(state_file_write(1, &cpu));
    const Bytes before = read_bytes(tmp.path("game.st1"));
    // With the whole temp folder moved away, the write cannot reach the slot file's folder.
    std::filesystem::rename(tmp.dir, tmp.dir.string() + "-moved");
    EXPECT_FALSE(state_file_write(1, &cpu));
    EXPECT_STREQ(host_status.text, "The state could not be saved.");
    std::filesystem::rename(tmp.dir.string() + "-moved", tmp.dir);
    EXPECT_EQ(read_bytes(tmp.path("game.st1")), before);
    // The failed save changed nothing and left no temporary file behind.
    EXPECT_EQ(folder_names(tmp.dir.string()), (std::vector<std::string>{"game.sfc", "game.st1"}));
}

}  // namespace
