// The stand-in world in a window: the program under a virtual display takes a state of the farm
// (made here on the same machine, walked out of the house) through the launcher's Save states
// page, plays on and shows the farm; its screenshot was looked at and is kept as a checksum.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/engine/wram_map.h"
#include "host/rom/crc32.h"
#include "host/rom/state_file.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "machine/wram.h"
#include "tests/host_runtime/runtime_test_util.h"
#include "tests/support/machine_start.h"
#include "tests/support/process_state.h"
#include "tests/support/standin_play.h"
#include "tests/support/standin_rom.h"
#include "tests/support/standin_world.h"

namespace {

// The window's picture of the farm over three seconds after the state was loaded, as it was looked at:
// grass, the field's ground, the house's front with its door step, the tool shed beside it with its
// door step and well, the player below the house's door, the shipping bin beside him, the thing lying
// at his feet and the villager to his left.
constexpr u32 FARM_SHOT = 0xDE3FC68Bu;

// An FNV-1a hash of a file's bytes.
u32 file_hash(const std::vector<u8>& bytes) {
    u32 h = 2166136261u;
    for (u8 b : bytes) h = (h ^ b) * 16777619u;
    return h;
}

class StandinWindow : public ::testing::Test {
protected:
    void SetUp() override { test_reset_process_state(); }
    void TearDown() override {
        standin_play_detach();
        test_reset_process_state();
    }
    // A new game on the stand-in image played out of the house onto the farm; its state in the
    // slot's file as the program writes them.
    void make_farm_state(const RomBuilder& rom, const std::string& path) {
        std::array<u8, 8192> sram{};
        ASSERT_NE(test_machine_start(rom, sram.data(), static_cast<u32>(sram.size())), nullptr);
        CpuRegs cpu{};
        standin_play_attach(&cpu);
        ASSERT_TRUE(standin_play_new_game(mach_wram));
        for (u32 f = 0; wram_rd16(mach_wram, w_player_x) != STANDIN_FARM_ENTRY_X; ++f)
            ASSERT_TRUE(f < 200 && standin_play_run(mach_wram, 1, JOY_DOWN));
        ASSERT_TRUE(standin_play_run(mach_wram, 60, 0));
        ASSERT_EQ(wram_rd8(mach_wram, w_map_id), 0);
        StandinPlayState state;
        ASSERT_TRUE(standin_play_save(&state));
        standin_play_detach();

        StateFileHeader h{};
        for (u32 i = 0; i < 8; ++i) h.magic[i] = STATE_FILE_MAGIC[i];
        h.crc32 = crc32_compute(rom.image.data(), rom.image.size());
        h.payload_size = static_cast<u32>(state.machine.size());
        h.regs = state.regs;
        std::vector<u8> file(STATE_HEADER_SIZE);
        state_header_encode(&h, file.data());
        file.insert(file.end(), state.machine.begin(), state.machine.end());
        write_file(path, file);
    }
    TempDir dir;
};

TEST_F(StandinWindow, TheFarmFromAStateInAWindow) {
    if (!have_virtual_display()) GTEST_SKIP() << "Xvfb is not installed (tools/install-deps.sh installs it)";
    RomBuilder rom = standin_rom_build();
    standin_rom_add_world(rom);
    standin_rom_checksum(rom);
    write_file(dir.path("standin.sfc"), rom.image);
    make_farm_state(rom, dir.path("standin.st1"));
    if (HasFatalFailure()) return;

    // The launcher over the game at frame 4: down to Save states, into it, the Load tab, slot 1.
    // The farm then plays on at its pace; the shot is taken over three seconds later (when the status
    // line that says the state was loaded has gone) and the script ends the run.
    write_file(dir.path("run.txt"), "wait 204\ndump farm\nquit\n");
    std::vector<std::string> words = virtual_display_words("800x600x24");
    words.insert(words.end(), {program_path(), "--no-launcher", "--script", "run.txt", "--dump-dir", "out",
                               "standin.sfc"});
    const ProgramRun r = run_program(
        dir.dir.string(),
        {"TL_ROM_TITLE=STANDIN TEST", "ASAN_OPTIONS=detect_leaks=0", "SDL_AUDIODRIVER=dummy",
         "TL_TEST_WINDOW=512x448", "TL_MENU_AT=4", "TL_UI_SHOT=" + dir.path("ui"), "TL_UI_TEST=dARA",
         "TL_SHOT_DIR=" + dir.path("shots"), "TL_SHOT_AT=200"},
        words);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("State 1 loaded.\n"), std::string::npos) << r.err;
    const std::vector<u8> wram = read_bytes(dir.path("out/farm.wram"));
    ASSERT_EQ(wram.size(), 131072u);
    EXPECT_EQ(wram[w_map_id & 0x1FFFF], 0);
    const std::vector<u8> shot = read_bytes(dir.path("shots/shot000200.ppm"));
    ASSERT_FALSE(shot.empty());
    EXPECT_EQ(file_hash(shot), FARM_SHOT) << "look at " << dir.path("shots/shot000200.ppm");
}

}  // namespace
