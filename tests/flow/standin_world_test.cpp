// A day of play in the stand-in world on the real machine: the stand-in cartridge with its world,
// the game's reset, a new game into the house, and then the frame loop with pad input, the picture
// drawn and the sound unit running every frame. A watchdog ends a run that takes too many frames.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include "base/hooks.h"
#include "game/engine/boot.h"
#include "game/engine/frame.h"
#include "game/engine/nmi.h"
#include "game/flow/title.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "tests/game/engine_fixture.h"
#include "tests/support/standin_rom.h"
#include "tests/support/standin_world.h"

namespace {

constexpr double CLOCKS_PER_FRAME = 1024000.0 / 60.0988;

// The host of these runs: each frame draws the picture, runs the sound unit for a frame and hands
// the game the pad word; past `frame_limit` frames the watchdog jumps out of the run.
struct WorldHost {
    std::jmp_buf watchdog;
    u32 frames = 0;
    u32 frame_limit = 0;
    u16 pad = 0;
    CpuRegs* cpu = nullptr;
    u32 picture[256 * 224];
};
WorldHost host;

void world_host_frame(u8*) {
    mach_run_frame(host.picture, 256, 0, 0);
    ++host.frames;
    bus_apu_run_to(static_cast<u64>(host.frames * CLOCKS_PER_FRAME));
    bus_set_joypads(host.pad, 0);
    if (host.frames > host.frame_limit) std::longjmp(host.watchdog, 1);
}

void world_host_apu_wait() {
    if (bus_nmi_enabled()) {
        const CpuRegs saved = *host.cpu;
        nmi_enter(mach_wram, host.cpu, 0, host.cpu->p);
        *host.cpu = saved;
    } else {
        world_host_frame(mach_wram);
    }
}

class StandinWorldTest : public EngineTest {
protected:
    void SetUp() override {
        rom = standin_rom_build();
        standin_rom_add_world(rom);
        standin_rom_checksum(rom);
        EngineTest::SetUp();
        host.frames = 0;
        host.pad = 0;
        host.cpu = &cpu;
        host_frame_hook_ptr = world_host_frame;
        bus_apu_wait_hook = world_host_apu_wait;
    }
    void TearDown() override {
        host_frame_hook_ptr = nullptr;
        bus_apu_wait_hook = nullptr;
        EngineTest::TearDown();
    }

    // Runs the game's entries for `frames` more frames with `pad` held; false when the watchdog
    // ended the run or the game went to an entry this build does not know.
    bool play(u32 frames, u16 pad = 0) {
        host.pad = pad;
        host.frame_limit = host.frames + frames;
        if (setjmp(host.watchdog) != 0) return host.frames > host.frame_limit - 1 && known_entry();
        while (true) {
            const EntryPoint* e = frame_entry_find(frame_next_address);
            if (e == nullptr || e->routine == nullptr) return false;
            e->routine(wram, &cpu);
        }
    }
    bool known_entry() const {
        const EntryPoint* e = frame_entry_find(frame_next_address);
        return e != nullptr && e->routine != nullptr;
    }
    // The reset on the stand-in cartridge, then a new game in slot 0 into the house.
    bool new_game() {
        cpu = CpuRegs{};
        cpu.s = 0x1EFC;
        cpu.p = 0x34;
        frame_next_address = 0;
        host.frame_limit = 600;
        if (setjmp(host.watchdog) != 0) return false;
        boot_reset(wram, &cpu);
        if (frame_next_address != FRAME_TITLE_ADDRESS) return false;
        frame_next_address = TITLE_NEW_GAME_BEGIN_ADDRESS;
        return play(120);
    }
    // An FNV-1a hash of the picture.
    static u32 picture_hash() {
        u32 h = 2166136261u;
        for (u32 p : host.picture) h = (h ^ p) * 16777619u;
        return h;
    }
    static u32 lit_pixels() {
        u32 n = 0;
        for (u32 p : host.picture) n += (p & 0xFFFFFF) != 0;
        return n;
    }
    // The picture as a PPM file (for looking at it while the world is built).
    static void save_picture(const std::string& path) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return;
        std::fprintf(f, "P6\n256 224\n255\n");
        for (u32 p : host.picture) {
            const u8 rgb[3] = {static_cast<u8>(p >> 16), static_cast<u8>(p >> 8), static_cast<u8>(p)};
            std::fwrite(rgb, 1, 3, f);
        }
        std::fclose(f);
    }
};

TEST_F(StandinWorldTest, ANewGameStartsInTheHouseAndWalksOutToTheFarm) {
    ASSERT_TRUE(new_game());
    EXPECT_EQ(rd8(w_map_id), 21);
    save_picture("/tmp/world_house.ppm");
    EXPECT_GT(lit_pixels(), 0u);
    std::printf("house %08X lit %u frames %u\n", picture_hash(), lit_pixels(), host.frames);
    ASSERT_TRUE(play(200, JOY_DOWN));
    ASSERT_TRUE(play(120));
    save_picture("/tmp/world_farm.ppm");
    EXPECT_EQ(rd8(w_map_id), 0);
    std::printf("farm %08X lit %u frames %u x %u y %u\n", picture_hash(), lit_pixels(), host.frames, rd16(w_player_x), rd16(w_player_y));
}

}  // namespace
