// A day of play in the stand-in world on the real machine: the stand-in cartridge with its world,
// the game's reset, a new game into the house, and then the frame loop with pad input, the picture
// drawn and the sound unit running every frame. A watchdog ends a run that takes too many frames.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdlib>

#include "base/hooks.h"
#include "game/engine/boot.h"
#include "game/engine/frame.h"
#include "game/engine/nmi.h"
#include "game/farm/tool.h"
#include "game/flow/title.h"
#include "game/world/actor.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "ppu/ppu.h"
#include "tests/game/engine_fixture.h"
#include "tests/support/standin_rom.h"
#include "tests/support/standin_world.h"

namespace {

constexpr double CLOCKS_PER_FRAME = 1024000.0 / 60.0988;
constexpr u32 WATCHDOG_FRAMES = 1000;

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

    // Runs the game's entries, whole ones, until `frames` more frames have passed, with `pad` held;
    // false when the game went to an entry this build does not know or the watchdog ended an entry
    // that ran WATCHDOG_FRAMES frames past the end.
    bool play(u32 frames, u16 pad = 0) {
        host.pad = pad;
        const u32 end = host.frames + frames;
        host.frame_limit = end + WATCHDOG_FRAMES;
        if (setjmp(host.watchdog) != 0) return false;
        while (host.frames < end) {
            const EntryPoint* e = frame_entry_find(frame_next_address);
            if (e == nullptr || e->routine == nullptr) return false;
            e->routine(wram, &cpu);
        }
        return true;
    }
    // Plays frame by frame with `pad` held until `done` says so; false after `frames` frames.
    template <typename F>
    bool play_until(F done, u32 frames, u16 pad = 0) {
        for (u32 f = 0; f < frames; ++f) {
            if (done()) return true;
            if (!play(1, pad)) return false;
        }
        return done();
    }
    // The reset on the stand-in cartridge, then a new game in slot 0 into the house.
    bool new_game() {
        cpu = CpuRegs{};
        cpu.s = 0x1EFC;
        cpu.p = 0x34;
        frame_next_address = 0;
        host.frame_limit = WATCHDOG_FRAMES;
        if (setjmp(host.watchdog) != 0) return false;
        boot_reset(wram, &cpu);
        if (frame_next_address != FRAME_TITLE_ADDRESS) return false;
        frame_next_address = TITLE_NEW_GAME_BEGIN_ADDRESS;
        return play(120);
    }
    // From the house's start down through the door until the farm is lit.
    bool walk_to_farm() {
        return play_until([this] { return rd16(w_player_x) == STANDIN_FARM_ENTRY_X; }, 200, JOY_DOWN) &&
               play_until([this] { return machine->ppu->regs.inidisp == 0x0F; }, 60);
    }
    // Y pressed for a frame, then frames until the tool's use has ended.
    bool use_tool() {
        return play(1, JOY_Y) && play(2) &&
               play_until([this] { return rd16(w_player_action) != TOOL_ACTION_USE; }, 120) && play(4);
    }
    u32 field_count(u8 code) const {
        u32 n = 0;
        for (u32 i = 0; i < 64 * 64; ++i) n += rd8(w_map_tiles + i) == code;
        return n;
    }
    u32 field_find(u8 code) const {
        for (u32 i = 0; i < 64 * 64; ++i)
            if (rd8(w_map_tiles + i) == code) return i;
        return 0xFFFF;
    }
    // An FNV-1a hash of the picture.
    static u32 picture_hash() {
        u32 h = 2166136261u;
        for (u32 p : host.picture) h = (h ^ p) * 16777619u;
        return h;
    }
};

// The house's picture as it was looked at: the floor, the walls, the door and the player.
constexpr u32 HOUSE_PICTURE = 0x23ADE28Bu;

TEST_F(StandinWorldTest, ANewGameStartsInTheHouseAndWalksOutToTheFarm) {
    ASSERT_TRUE(new_game());
    EXPECT_EQ(rd8(w_map_id), 21);
    EXPECT_EQ(rd16(w_player_x), 136);
    EXPECT_EQ(rd16(w_player_y), 120);
    EXPECT_EQ(machine->ppu->regs.inidisp, 0x0F);
    EXPECT_EQ(picture_hash(), HOUSE_PICTURE);

    // Down through the door: the farm in spring, entered at the house's door step.
    ASSERT_TRUE(walk_to_farm());
    EXPECT_EQ(rd8(w_map_id), 0);
    EXPECT_EQ(rd16(w_player_y) / 16, STANDIN_FARM_ENTRY_Y / 16);  // the pass that loaded the farm walked on
    // The farm's picture: grass from the field's cells, the door step from the scene's tile map.
    EXPECT_EQ(rd16(w_bg_map_image), 2);
    const u32 step = w_bg_map_image + 2 * STANDIN_FARM_DOOR_ROW * 256 + 4 * STANDIN_FARM_DOOR_FIRST_COL;
    EXPECT_EQ(rd16(step), 8);
}

// Till, sow and water one cell of the field with the pad. The tools are put in hand here (the shed
// that holds them comes later).
TEST_F(StandinWorldTest, TheHoeTillsACellTheSeedsSowItAndTheCanWatersIt) {
    ASSERT_TRUE(new_game());
    ASSERT_TRUE(walk_to_farm());
    // Down into the field's second row, facing down.
    const u16 row_y = 16 * (STANDIN_FIELD_FIRST_ROW + 1) + 8;
    ASSERT_TRUE(play_until([this, row_y] { return rd16(w_player_y) >= row_y; }, 200, JOY_DOWN));
    ASSERT_TRUE(play(10));
    const u32 before = field_count(STANDIN_GROUND);

    wr8(w_tool_hand, TOOL_HOE);
    ASSERT_TRUE(use_tool());
    ASSERT_EQ(field_count(STANDIN_TILLED), 1u);
    EXPECT_EQ(field_count(STANDIN_GROUND), before - 1);
    const u32 cell = field_find(STANDIN_TILLED);
    EXPECT_EQ(cell / 64, rd16(w_player_y) / 16 + 1u);  // the cell in front
    EXPECT_EQ(cell % 64, rd16(w_player_x) / 16);

    wr8(w_tool_hand, TOOL_TURNIP_SEEDS);
    wr8(w_seed_bags + 4, 1);
    ASSERT_TRUE(use_tool());
    EXPECT_EQ(rd8(w_map_tiles + cell), STANDIN_SOWN);
    EXPECT_EQ(rd8(w_seed_bags + 4), 0);
    EXPECT_EQ(field_count(STANDIN_GROUND), before - 1);  // the seeds fall on tilled ground only

    wr8(w_tool_hand, TOOL_WATERING_CAN);
    wr8(w_can_water, 5);
    ASSERT_TRUE(use_tool());
    EXPECT_EQ(rd8(w_map_tiles + cell), STANDIN_SOWN_WET);
    EXPECT_EQ(rd8(w_can_water), 4);
}

// Lift the ripe turnip in front of the farm's door step and ship it through the bin.
TEST_F(StandinWorldTest, ATurnipLiftedAndPutInTheBinIsShipped) {
    ASSERT_TRUE(new_game());
    ASSERT_TRUE(walk_to_farm());
    ASSERT_TRUE(play(4));
    const u32 ripe = w_map_tiles + 64 * STANDIN_RIPE_ROW + STANDIN_RIPE_COL;
    ASSERT_EQ(rd8(ripe), STANDIN_RIPE);

    ASSERT_TRUE(play(1, JOY_A) && play(30));
    EXPECT_EQ(rd8(w_item_carried), STANDIN_TURNIP);
    EXPECT_EQ(rd8(ripe), STANDIN_TILLED);  // the spot it came from

    // Right until the bin stops the player, then A puts the turnip in.
    ASSERT_TRUE(play(40, JOY_RIGHT) && play(4));
    EXPECT_LT(rd16(w_player_x), 16 * STANDIN_BIN_COL);
    ASSERT_TRUE(play(1, JOY_A) && play(60));
    EXPECT_EQ(rd8(w_item_carried), 0);
    EXPECT_EQ(rd24(w_shipped_today), STANDIN_TURNIP_VALUE);
}

// The villager wanders about its place on the farm on the first visit, and talking to it opens its
// message.
TEST_F(StandinWorldTest, TheVillagerWandersAndTalks) {
    ASSERT_TRUE(new_game());
    ASSERT_TRUE(walk_to_farm());
    ASSERT_EQ(rd8(w_actors), 1);  // slot 0 in use
    const u32 villager = w_actors + ACTOR_X;
    bool moved = false;
    for (u32 f = 0; f < 600 && !moved; f += 10) {
        ASSERT_TRUE(play(10));
        const i32 dx = rd16(villager) - STANDIN_VILLAGER_X, dy = rd16(villager + 2) - STANDIN_VILLAGER_Y;
        ASSERT_LE(std::abs(dx), STANDIN_VILLAGER_RANGE + 1);
        ASSERT_LE(std::abs(dy), STANDIN_VILLAGER_RANGE + 1);
        moved = dx != 0 || dy != 0;
    }
    EXPECT_TRUE(moved);

    // Left along the villager's row until the player stands against it, facing it, then A.
    ASSERT_TRUE(play_until([this, villager] { return rd16(w_player_x) <= rd16(villager) + 14; }, 300, JOY_LEFT));
    ASSERT_TRUE(play(1, JOY_A) && play(30));
    EXPECT_EQ(rd8(w_mode), 2);
    EXPECT_EQ(rd16(w_msg_id), STANDIN_VILLAGER_MESSAGE);
}

// Up from the house's start to the bed, A, and yes to its first question: the day changes and the
// new day wakes the player in the house at 6:00 (the morning's music uploaded on the way).
TEST_F(StandinWorldTest, GoingToBedAnsweringYesBeginsTheNextDay) {
    ASSERT_TRUE(new_game());
    ASSERT_TRUE(play(60, JOY_UP));
    EXPECT_EQ(rd16(w_player_y) / 16, STANDIN_BED_ROW + 1);
    ASSERT_TRUE(play(1, JOY_A) && play(60));
    EXPECT_EQ(rd8(w_mode), 2);
    EXPECT_EQ(rd16(w_msg_id), STANDIN_BED_SAVE_MESSAGE);
    ASSERT_TRUE(play(1, JOY_A));
    ASSERT_TRUE(play_until([this] { return rd8(w_day) == 2 && machine->ppu->regs.inidisp == 0x0F; }, 600));
    EXPECT_EQ(rd8(w_hour), 6);
    EXPECT_EQ(rd8(w_map_id), 21);
    EXPECT_EQ(rd16(w_player_x), 136);
    EXPECT_EQ(rd16(w_player_y), 120);
}

}  // namespace
