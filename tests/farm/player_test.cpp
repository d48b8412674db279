// The player: free play's direction and busy rules, the button scan and the buttons' choices, the
// walk and run records, the move against actors, walls, corners and exits over a synthetic tile
// table, the idle animation, the timed states' ends and the Select message.
#include <gtest/gtest.h>

#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/engine/wram_map.h"
#include "game/farm/player.h"
#include "game/world/actor.h"
#include "game/world/coll.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "sound/apu.h"
#include "sound/spc.h"
#include "tests/farm/farm_fixture.h"
#include "tests/support/tile_rom.h"

namespace {

// Most cases need both flags: the "without pad control" case shows that a held direction and
// Select do nothing when only PLAYER_FLAG_ACTIVE is set.
constexpr u16 ACTIVE_PAD = PLAYER_FLAG_ACTIVE | PLAYER_FLAG_PAD_CONTROL;
// Tile codes for the synthetic table. SetUp makes WALL solid, gives the low and high fences 0x20
// and 0x40 in property byte 2, and gives EXIT and ANIMAL_PEN a zero property byte.
constexpr u8 WALL = 50, EXIT = 195, LOW_FENCE = 60, HIGH_FENCE = 61, ANIMAL_PEN = 245;

class PlayerTest : public FarmTest {
protected:
    // The table entries go into rom before the base SetUp runs. The wram writes after it set the
    // map geometry, the tile-table pointer and a default pose.
    void SetUp() override {
        trom_default(rom);
        entry(WALL, COLL_SOLID);
        entry(EXIT, 0);
        entry(LOW_FENCE, 0x20);
        entry(HIGH_FENCE, 0x40);
        entry(ANIMAL_PEN, 0);
        FarmTest::SetUp();
        // A sound program that never answers again, showing ready with an effect playing: effect
        // requests are dropped after w_sfx_request is written.
        machine->apu->spc->halted = 1;
        machine->apu->out_ports[3] = SND_READY;
        machine->apu->out_ports[0] = SND_STATUS_EFFECT;
        wr8(w_map_width_class, 4);
        // Points the tile lookups at the entries filled by entry() above.
        wr24(w_tile_table_ptr, TROM_INFO);
        // The default position (200, 200) is cell (12, 12), facing 0. The free-play cases show
        // that 0 is down, 1 is up and 2 is right, and the dismount test shows that 3 is left.
        place(200, 200, 0);
    }
    // Tile-table entry of `code` with property byte 2 = `props` (masks always matching).
    void entry(u8 code, u8 props) { trom_info(rom, TROM_INFO, code, {0, 0, props, 0xFF}); }
    // Facing and move direction are set to the same value, so a following move goes the way the
    // player faces.
    void place(u16 x, u16 y, u16 facing) {
        wr16(w_player_x, x);
        wr16(w_player_y, y);
        wr16(w_player_facing, facing);
        wr16(w_player_dir, facing);
    }
    // Converts pixels to 16-pixel cells in rows of 64. For example, (212, 200) is column 13, row
    // 12, which is byte 64 * 12 + 13 = 781.
    void put_cell(u16 x, u16 y, u8 code) { wr8(w_map_tiles + 64u * (y / 16) + x / 16, code); }
    // Only the in-use byte and the position are written; every other field of the slot keeps what
    // an earlier case left.
    void actor_at(u32 slot, u16 x, u16 y) {
        wr8(actor_record(slot) + ACTOR_IN_USE_FIELD, 1);
        wr16(actor_record(slot) + ACTOR_X, x);
        wr16(actor_record(slot) + ACTOR_Y, y);
    }
    void state(u16 action, u16 flags) {
        wr16(w_player_action, action);
        wr16(w_player_flags, flags);
    }
    // The player's sprite reports the end of `pose`'s animation (shown already).
    void anim_ends(u16 pose) {
        wr16(w_player_anim, pose);
        wr16(w_player_anim_applied, pose);
        // Writing 0xFF to byte 18 of the first sprite record is the end signal the update sees.
        wr8(w_sprite_records + 18, 0xFF);
    }
    // Sets this frame's held and pressed buttons, then runs one free-play step on them.
    void frame_free_play(u16 held, u16 pressed) {
        wr16(w_joy1_held, held);
        wr16(w_joy1_pressed, pressed);
        player_free_play_update(wram, &cpu);
    }
};

TEST_F(PlayerTest, FreePlayTakesTheFirstDirectionUnlessTheStateIsBusy) {
    // Marks state 4 busy in the per-state byte table before the machine starts, so the busy case
    // finds it busy.
    romb_put8(rom, PLAYER_STATE_BUSY + 4, 1);
    start_machine();
    // Gives the emulated stack pointer a fixed start before the calls.
    cpu.s = 0x1F00;
    struct Case {
        const char* what;
        u16 action, flags, held, pressed;
        u16 want_action, want_facing;
    };
    // Priority is down over left, up over right and right over left. A facing of 9 is none of the
    // four directions, so a want_facing of 9 shows the frame left the facing alone. Action 1 is
    // the walk a direction starts, and 12 is the state Select starts, which beats the held
    // direction while the facing still turns.
    const Case cases[] = {
        {"down wins over left", 0, ACTIVE_PAD, JOY_DOWN | JOY_LEFT, 0, 1, 0},
        {"up wins over right", 0, ACTIVE_PAD, JOY_UP | JOY_RIGHT, 0, 1, 1},
        {"right wins over left", 0, ACTIVE_PAD, JOY_RIGHT | JOY_LEFT, 0, 1, 2},
        {"a busy state keeps state, facing and buttons", 4, ACTIVE_PAD, JOY_LEFT, JOY_SELECT, 4, 9},
        {"without pad control the pad is ignored", 0, PLAYER_FLAG_ACTIVE, JOY_LEFT, JOY_SELECT, 0, 9},
        {"a jump ignores everything", 3, ACTIVE_PAD, JOY_LEFT, JOY_SELECT, 3, 9},
        {"an interaction turns free play off", 0, ACTIVE_PAD | PLAYER_FLAG_INTERACTING, JOY_LEFT, 0, 0, 9},
        {"state 17: directions do nothing", 17, ACTIVE_PAD, JOY_LEFT, JOY_SELECT, 17, 9},
        {"state 17: Y goes back to 15", 17, ACTIVE_PAD, JOY_LEFT, JOY_Y, 15, 9},
        {"state 18: Y catches", 18, ACTIVE_PAD, 0, JOY_Y, 19, 9},
        {"a direction and a button: the button's state wins", 0, ACTIVE_PAD, JOY_UP, JOY_SELECT, 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state(c.action, c.flags);
        wr16(w_player_facing, 9);
        frame_free_play(c.held, c.pressed);
        EXPECT_EQ(rd16(w_player_action), c.want_action);
        EXPECT_EQ(rd16(w_player_facing), c.want_facing);
    }
}

TEST_F(PlayerTest, ScriptedPadReadsOnlyTheScriptsButtons) {
    // Bit 12 with nothing in the scripted pad: the joypad is not read at all.
    state(0, ACTIVE_PAD | PLAYER_FLAG_SCRIPT_PAD);
    wr16(w_script_pad, 0);
    frame_free_play(JOY_LEFT, JOY_SELECT);
    EXPECT_EQ(rd16(w_player_action), 0);
    // The script's B is a set bit that runs even without pad control; A wins over every other button.
    state(0, PLAYER_FLAG_ACTIVE | PLAYER_FLAG_SCRIPT_PAD | PLAYER_FLAG_HOLDING);
    wr16(w_script_pad, JOY_B | JOY_A);
    frame_free_play(0, 0);
    EXPECT_EQ(rd16(w_player_action), PLAYER_ACT_PUT_DOWN);
    wr16(w_script_pad, JOY_B | JOY_Y);
    state(0, PLAYER_FLAG_ACTIVE | PLAYER_FLAG_SCRIPT_PAD);
    frame_free_play(0, 0);
    EXPECT_EQ(rd16(w_player_action), PLAYER_ACT_RUN);
    // A scripted direction walks in any state.
    state(4, PLAYER_FLAG_SCRIPT_PAD);
    wr16(w_script_pad, JOY_RIGHT);
    frame_free_play(0, 0);
    EXPECT_EQ(rd16(w_player_action), PLAYER_ACT_WALK);
    // Direction 2 is right. It is taken from the script even though state 4 is pending and pad
    // control is off.
    EXPECT_EQ(rd16(w_player_dir), 2);
}

TEST_F(PlayerTest, ButtonScanRunsOneHandler) {
    struct Case {
        const char* what;
        u16 action, flags, held, pressed, tool, event7;
        u16 want;
    };
    constexpr u16 HOLD = PLAYER_FLAG_HOLDING, REST = PLAYER_FLAG_RESTING;
    // The table shows the priorities: A comes before B and Select before X. Resting blocks B but
    // not A. Holding refuses Select, mounting refuses X and carrying the pet refuses Y. In state
    // 15 only Y counts. With event word 7 at 0x0100 R calls a pet, at 0x0080 it does not, while L
    // already works at 0x0080.
    const Case cases[] = {
        {"A and B together: only A", 0, HOLD, JOY_B, JOY_A, 0, 0, PLAYER_ACT_PUT_DOWN},
        {"B held runs", 0, 0, JOY_B, 0, 0, 0, PLAYER_ACT_RUN},
        {"resting: B is ignored", 0, REST, JOY_B, JOY_SELECT, 0, 0, 0},
        {"resting: A still works", 0, REST | HOLD, 0, JOY_A, 0, 0, PLAYER_ACT_PUT_DOWN},
        {"Select", 0, 0, 0, JOY_SELECT, 0, 0, PLAYER_ACT_SELECT},
        {"X", 0, 0, 0, JOY_X, 0, 0, PLAYER_ACT_SWAP_TOOLS},
        {"Select before X", 0, 0, 0, JOY_X | JOY_SELECT, 0, 0, PLAYER_ACT_SELECT},
        {"R calls the pet once allowed", 0, 0, 0, JOY_R, 0, 0x0100, PLAYER_ACT_CALL_PET_B},
        {"R not yet allowed", 0, 0, 0, JOY_R, 0, 0x0080, 0},
        {"L calls the other pet", 0, 0, 0, JOY_L, 0, 0x0080, PLAYER_ACT_CALL_PET_A},
        {"Y uses the tool in hand", 0, 0, 0, JOY_Y, 2, 0, PLAYER_ACT_USE_TOOL},
        {"Y with empty hands", 0, 0, 0, JOY_Y, 0, 0, 0},
        {"holding: Select refused", 0, HOLD, 0, JOY_SELECT, 0, 0, 0},
        {"mounted: X refused", 0, PLAYER_FLAG_MOUNTED, 0, JOY_X, 0, 0, 0},
        {"carrying the pet: Y refused", 0, PLAYER_FLAG_CARRY_PET, 0, JOY_Y, 2, 0, 0},
        {"state 15: Y begins", 15, 0, 0, JOY_Y, 0, 0, PLAYER_ACT_SPOT_BEGIN},
        {"state 15: only Y counts", 15, HOLD, 0, JOY_A, 0, 0, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case adds both pad flags, so only the listed flags differ from case to case.
        state(c.action, c.flags | ACTIVE_PAD);
        // A tool of 0 means empty hands, and Y then does nothing.
        wr8(w_tool_hand, c.tool);
        set_event(7, c.event7);
        wr16(w_joy1_held, c.held);
        wr16(w_joy1_pressed, c.pressed);
        // Only the button scan is called here, not the whole free-play step.
        player_scan_buttons(wram, &cpu);
        EXPECT_EQ(rd16(w_player_action), c.want);
    }
    // State 18: Y catches with one of the three poses.
    state(18, ACTIVE_PAD);
    wr16(w_joy1_pressed, JOY_Y);
    player_free_play_update(wram, &cpu);
    EXPECT_EQ(rd16(w_player_action), PLAYER_ACT_SPOT_END);
    // Which of the three poses is picked is not fixed, so only the range is checked.
    EXPECT_GE(rd16(w_player_anim), 139);
    EXPECT_LE(rd16(w_player_anim), 141);
}

TEST_F(PlayerTest, BJumpsOnlyWhereTheLandingIsFree) {
    // Facing right from (205, 200): the fence 7 pixels ahead; the landing probe reaches column 14
    // (x 239) for the low jump and column 15 (x 244) for the high one; actors within 12 pixels of x 237.
    struct Case {
        const char* what;
        u8 fence;
        u16 wall_x;  // 0: none
        u16 actor_x;
        u16 want_action;
        bool want_high;
    };
    const Case cases[] = {
        {"no fence: run", 0, 0, 0, PLAYER_ACT_RUN, false},
        {"low fence, free landing: jump", LOW_FENCE, 0, 0, PLAYER_ACT_JUMP, false},
        {"high fence, free landing: high jump", HIGH_FENCE, 0, 0, PLAYER_ACT_JUMP, true},
        {"low fence, a wall where it lands: run", LOW_FENCE, 224, 0, PLAYER_ACT_RUN, false},
        {"low fence, a wall beyond its reach: jump", LOW_FENCE, 240, 0, PLAYER_ACT_JUMP, false},
        {"high fence, a wall 33 pixels on: run, bit 9 stays", HIGH_FENCE, 240, 0, PLAYER_ACT_RUN, true},
        {"an actor within 32 pixels: run", LOW_FENCE, 0, 240, PLAYER_ACT_RUN, false},
        {"an actor farther: jump", LOW_FENCE, 0, 260, PLAYER_ACT_JUMP, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears columns 0 to 19 of row 12, so the previous case's fence or wall is gone.
        for (u16 x = 0; x < 320; x += 16) put_cell(x, 200, 0);
        // Frees slot 5 before the case decides whether to place an actor there.
        wr8(actor_record(5) + ACTOR_IN_USE_FIELD, 0);
        place(205, 200, 2);
        // Column 13 lies 7 pixels ahead of x 205; code 0 leaves no fence.
        put_cell(212, 200, c.fence);
        // x 224 is column 14, the low jump's landing. x 240 is column 15, past the low landing but
        // where the high jump lands.
        if (c.wall_x) put_cell(c.wall_x, 200, WALL);
        if (c.actor_x) actor_at(5, c.actor_x, 200);
        state(0, ACTIVE_PAD);
        player_press_b(wram, &cpu);
        EXPECT_EQ(rd16(w_player_action), c.want_action);
        // The high-jump flag is checked apart from the action: in the blocked high-jump case it
        // stays set even though B runs.
        EXPECT_EQ((rd16(w_player_flags) & PLAYER_FLAG_HIGH_JUMP) != 0, c.want_high);
    }
}

TEST_F(PlayerTest, ATakesTheFirstCaseThatApplies) {
    struct Case {
        const char* what;
        u16 flags, event3;
        u8 ahead;  // code one tile ahead (facing down)
        u16 want_action;
        u16 want_flags;
    };
    constexpr u16 PET = PLAYER_FLAG_CARRY_PET, MOUNT = PLAYER_FLAG_MOUNTED, HOLD = PLAYER_FLAG_HOLDING;
    const Case cases[] = {
        {"the pet goes down before anything else", PET | MOUNT | HOLD, 0, 0, PLAYER_ACT_SET_PET_DOWN, MOUNT | HOLD},
        {"no room for the pet: nothing", PET | HOLD, 0, WALL, 0, PET | HOLD},
        {"not on an exit", PET, 0, EXIT, 0, PET},
        {"mounted: dismount before a small animal or the item", MOUNT | HOLD, 6, 0, PLAYER_ACT_DISMOUNT, MOUNT | HOLD},
        {"a small animal goes into its pen", HOLD, 2, 245, PLAYER_ACT_PUT_ANIMAL, HOLD},
        {"a small animal elsewhere: nothing, not even the item", HOLD, 2, 0, 0, HOLD},
        {"the item goes down", HOLD, 0, 0, PLAYER_ACT_PUT_DOWN, HOLD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(200, 200, 0);
        // y 207 is still row 12, the player's own cell, and y 216 is row 13, so both cells get the
        // code.
        put_cell(200, 207, c.ahead);
        put_cell(200, 216, c.ahead);
        state(0, c.flags);
        // The cases name event-word-3 values 2 and 6 as carrying a small animal. Only the pen code
        // ahead lets it go down, and being mounted takes priority.
        set_event(3, c.event3);
        wr16(w_joy1_pressed, JOY_A);
        player_press_a(wram, &cpu);
        EXPECT_EQ(rd16(w_player_action), c.want_action);
        EXPECT_EQ(rd16(w_player_flags), c.want_flags);
    }
    // The pet is put one tile straight ahead on this map.
    wr8(w_map_id, 2);
    state(0, PET);
    put_cell(200, 207, 0);
    put_cell(200, 216, 0);
    player_press_a(wram, &cpu);
    // The pet lands one tile, 16 pixels, below the player.
    EXPECT_EQ(rd16(w_pet_x), 200);
    EXPECT_EQ(rd16(w_pet_y), 216);
    EXPECT_EQ(rd8(w_pet_maps), 2);
}

TEST_F(PlayerTest, DismountTakesTheFirstFreeSide) {
    // Facing down: right first, then left; the mount is spawned where the player stands.
    state(0, PLAYER_FLAG_MOUNTED);
    place(200, 200, 0);
    // Column 13 is to the right of (200, 200). Blocking it makes the dismount take the left side,
    // direction 3.
    put_cell(216, 200, WALL);
    player_press_a(wram, &cpu);
    EXPECT_EQ(rd16(w_player_action), PLAYER_ACT_DISMOUNT);
    EXPECT_EQ(rd16(w_player_dir), 3);
    // Slot 23 holds the spawned mount, at the player's own x.
    EXPECT_EQ(rd8(actor_record(23) + ACTOR_IN_USE_FIELD), 1);
    EXPECT_EQ(rd16(actor_record(23) + ACTOR_X), 200);
    // Both sides blocked: still mounted, facing as before.
    put_cell(184, 200, WALL);
    // The first dismount changed the state, flags and position, so they are set again.
    state(0, PLAYER_FLAG_MOUNTED);
    place(200, 200, 0);
    player_press_a(wram, &cpu);
    EXPECT_EQ(rd16(w_player_action), 0);
    EXPECT_EQ(rd16(w_player_facing), 0);
    EXPECT_EQ(rd16(w_player_dir), 0);
}

TEST_F(PlayerTest, WalkAndRunRecords) {
    struct Case {
        const char* what;
        u16 action, flags, event3;
        u16 want_dx, want_pose;
    };
    // Pixels moved per frame: walk 1, run 2, and 3 when mounted for both. Running while resting,
    // with the pet or with a small animal moves 1. Each pose is the record's base plus facing 2;
    // for example, running while holding gives 44 + 2 = 46.
    const Case cases[] = {
        {"walk", 1, 0, 0, 1, 4 + 2},
        {"run", 2, 0, 0, 2, 8 + 2},
        {"walk holding", 1, PLAYER_FLAG_HOLDING, 0, 1, 40 + 2},
        {"run holding", 2, PLAYER_FLAG_HOLDING, 0, 2, 44 + 2},
        {"walk mounted", 1, PLAYER_FLAG_MOUNTED, 0, 3, 180 + 2},
        {"run mounted", 2, PLAYER_FLAG_MOUNTED, 0, 3, 180 + 2},
        {"run resting", 2, PLAYER_FLAG_RESTING, 0, 1, 196 + 2},
        {"run with the pet", 2, PLAYER_FLAG_CARRY_PET, 0, 1, 212 + 2},
        {"run with a small animal", 2, 0, 4, 1, 238 + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(200, 200, 2);
        // With ACT_STARTED set the frame counts as a later one of the state, which then ends. The
        // checks below show action 0 with the latch, the tool hits and the move step cleared.
        state(c.action, c.flags | ACTIVE_PAD | PLAYER_FLAG_ACT_STARTED);
        set_event(3, c.event3);
        // A nonzero hit count, so the reset to 0 can be seen.
        wr8(w_tool_hits, 3);
        player_update(wram, &cpu);
        EXPECT_EQ(rd16(w_player_x), 200 + c.want_dx);
        EXPECT_EQ(rd16(w_player_anim), c.want_pose);
        EXPECT_EQ(rd16(w_player_action), 0);
        EXPECT_EQ(rd8(w_tool_hits), 0);
        EXPECT_EQ(rd16(w_player_flags) & PLAYER_FLAG_ACT_STARTED, 0);
        EXPECT_EQ(rd16(w_move_step), 0);
    }
    // Running without pad control stands still.
    place(200, 200, 2);
    // Run with PLAYER_FLAG_PAD_CONTROL missing.
    state(2, PLAYER_FLAG_ACTIVE);
    player_update(wram, &cpu);
    EXPECT_EQ(rd16(w_player_x), 200);
}

TEST_F(PlayerTest, FootstepsEverySixteenthFrameOfARunOnly) {
    // Action 1 walks and 2 runs. The footstep counter is zeroed once per action and then carries
    // across the 32 frames.
    for (u16 action : {1, 2}) {
        SCOPED_TRACE(action);
        wr8(w_player_footstep, 0);
        int sounds = 0;
        for (int frame = 0; frame < 32; ++frame) {
            // Cleared every frame, so a 5 read after the update was written during that same
            // frame.
            wr8(w_sfx_request, 0);
            // Position and state are reset each frame, so only the footstep counter carries over.
            place(200, 200, 0);
            state(action, ACTIVE_PAD);
            player_update(wram, &cpu);
            if (rd8(w_sfx_request) == 5) ++sounds;
        }
        // A run sounds every sixteenth frame, giving two in 32 frames; a walk gives none.
        EXPECT_EQ(sounds, action == 2 ? 2 : 0);
    }
}

TEST_F(PlayerTest, TheMoveAgainstActorsWallsCornersAndExits) {
    struct Case {
        const char* what;
        u16 x, y, facing, step;
        u16 wall_x, wall_y;
        u8 code;
        bool actor;
        u16 want_x, want_y;
        u16 want_probe0;
    };
    // Facing 0 is down. The wall code sits at (200, 216), row 13, just below the player's row 12.
    // In the corner cases it sits at x 190 (column 11) and x 198 (column 12) instead. The two
    // corner cases differ in bit 3 of x: 196 & 8 is 0, so the player slides to 197, while 204 & 8
    // is 8, so it stops.
    const Case cases[] = {
        {"free", 200, 200, 0, 2, 0, 0, 0, false, 200, 202, 0},
        {"an actor ahead stops the move before any tile test", 200, 200, 0, 2, 200, 216, EXIT, true, 200, 200, 0x1234},
        {"a wall takes the overlap off the step", 200, 200, 0, 2, 200, 216, WALL, false, 200, 201, WALL},
        {"an overlap larger than the step moves back", 200, 205, 0, 1, 200, 216, WALL, false, 200, 201, WALL},
        {"one corner with bit 3 clear slides", 196, 202, 0, 1, 190, 216, WALL, false, 197, 202, 0},
        {"one corner with bit 3 set stops", 204, 201, 0, 1, 198, 216, WALL, false, 204, 201, WALL},
        {"an exit tile ahead stops with the probe tiles set", 200, 200, 0, 2, 200, 216, EXIT, false, 200, 200, EXIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A 7-by-7 block of cells around the player is cleared for each case.
        for (u16 y = 160; y < 260; y += 16)
            for (u16 x = 160; x < 260; x += 16) put_cell(x, y, 0);
        if (c.wall_x) put_cell(c.wall_x, c.wall_y, c.code);
        wr8(actor_record(5) + ACTOR_IN_USE_FIELD, 0);
        // The actor stands 14 pixels ahead in the facing direction, at the player's x.
        if (c.actor) actor_at(5, c.x, static_cast<u16>(c.y + 14));
        // 0x1234 is a sentinel that survives only when no tile test writes the probe tiles. A
        // want_probe0 of 0 skips the check.
        wr16(w_probe_tiles, 0x1234);
        place(c.x, c.y, c.facing);
        state(1, ACTIVE_PAD);
        wr16(w_move_step, c.step);
        player_move(wram, &cpu);
        EXPECT_EQ(rd16(w_player_x), c.want_x);
        EXPECT_EQ(rd16(w_player_y), c.want_y);
        if (c.want_probe0 != 0) {
            EXPECT_EQ(rd16(w_probe_tiles), c.want_probe0);
        }
    }
    // A jump passes through the wall and leaves the probe tiles alone.
    put_cell(200, 216, WALL);
    wr16(w_probe_tiles, 0x1234);
    place(200, 205, 0);
    state(PLAYER_ACT_JUMP, ACTIVE_PAD);
    wr16(w_move_step, 2);
    player_move(wram, &cpu);
    EXPECT_EQ(rd16(w_player_y), 207);
    EXPECT_EQ(rd16(w_probe_tiles), 0x1234);
}

TEST_F(PlayerTest, TrackPointsEveryEighthMovingFrame) {
    // The counter and the recorded y start at 0, and the player starts at SetUp's (200, 200)
    // facing down.
    wr8(w_player_step_count, 0);
    wr16(w_player_track_y, 0);
    for (int frame = 1; frame <= 8; ++frame) {
        // The walk is set again each frame because the update ends it.
        state(1, ACTIVE_PAD);
        player_update(wram, &cpu);
        // The counter runs from 1 to 7 and wraps to 0 on the eighth frame.
        EXPECT_EQ(rd8(w_player_step_count), frame % 8);
    }
    // Eight one-pixel walk frames down from y 200 reach 208, the y recorded at the wrap.
    EXPECT_EQ(rd16(w_player_track_y), 208);
}

TEST_F(PlayerTest, IdleAnimationAfter240FramesThenEvery120) {
    place(200, 200, 2);
    state(0, ACTIVE_PAD);
    wr8(w_player_idle_timer, 0);
    int frames = 0;
    // Counts frames until the idle animation starts a nonzero action; the limit of 400 bounds the
    // loop if it never does.
    while (rd16(w_player_action) == 0 && frames < 400) {
        player_update(wram, &cpu);
        ++frames;
    }
    // The action appears on frame 241, after 240 idle frames.
    EXPECT_EQ(frames, 241);
    const u16 pose = rd16(w_player_anim);
    // Either idle pose may be picked.
    EXPECT_TRUE(pose == 64 || pose == 65) << pose;
    // Ending the idle pose brings the player back to standing in one update.
    anim_ends(pose);
    player_update(wram, &cpu);
    EXPECT_EQ(rd16(w_player_action), 0);
    frames = 0;
    while (rd16(w_player_action) == 0 && frames < 400) {
        player_update(wram, &cpu);
        ++frames;
    }
    // Later idle animations come after 120 frames, so the action appears on frame 121.
    EXPECT_EQ(frames, 121);
    // Holding an item keeps the timer at 0.
    state(0, ACTIVE_PAD | PLAYER_FLAG_HOLDING);
    wr8(w_player_idle_timer, 100);
    player_update(wram, &cpu);
    EXPECT_EQ(rd8(w_player_idle_timer), 0);
    // 22 is the standing pose for holding while facing 2.
    EXPECT_EQ(rd16(w_player_anim), 22);
}

TEST_F(PlayerTest, TaskRulesForInactiveAndFrozenStates) {
    // Bit 0 clear with state 4 pending: nothing of state 4 happens, only the tail.
    state(4, 0);
    // These values show which writes happen: the anim is kept, while the tail resets the idle
    // timer and the move step.
    wr16(w_player_anim, 7);
    wr8(w_player_idle_timer, 9);
    wr16(w_move_step, 5);
    player_update(wram, &cpu);
    EXPECT_EQ(rd16(w_player_anim), 7);
    EXPECT_EQ(rd16(w_player_action), 4);
    EXPECT_EQ(rd8(w_player_idle_timer), 0);
    EXPECT_EQ(rd16(w_move_step), 0);
    // A state above 28 runs nothing, not even the tail.
    state(29, PLAYER_FLAG_ACTIVE);
    wr16(w_move_step, 5);
    player_update(wram, &cpu);
    EXPECT_EQ(rd16(w_move_step), 5);
    // While the day change is pending an interaction runs without any action state.
    state(1, PLAYER_FLAG_ACTIVE | PLAYER_FLAG_INTERACTING);
    wr8(w_interaction, 200);
    // With clock state 2 the walk state does not move the player. Back at 0, the same call walks
    // it 1 pixel down.
    wr16(w_clock_state, 2);
    place(200, 200, 0);
    player_update(wram, &cpu);
    EXPECT_EQ(rd16(w_player_y), 200);
    wr16(w_clock_state, 0);
    player_update(wram, &cpu);
    EXPECT_EQ(rd16(w_player_y), 201);
}

TEST_F(PlayerTest, TimedStatesEndByTheirRows) {
    struct Case {
        const char* what;
        u16 action, flags, pose, facing;
        u16 want_action, want_flags;
    };
    // The latched states are in their later frames; standing clears the latch at once.
    constexpr u16 A = PLAYER_FLAG_ACTIVE | PLAYER_FLAG_ACT_STARTED, S = PLAYER_FLAG_ACTIVE;
    // The poses are the states' end poses, some given as base plus facing, such as 12 + 3 for a
    // jump facing left. Pose 204 leads on to state 20 and pose 137 to state 17 instead of
    // standing.
    const Case cases[] = {
        {"put down clears holding", 5, A | PLAYER_FLAG_HOLDING, 30, 2, 0, S},
        {"lift sets holding", 4, A, 18, 2, 0, S | PLAYER_FLAG_HOLDING},
        {"a jump facing left ends the resting state", 3, A | PLAYER_FLAG_RESTING | PLAYER_FLAG_HIGH_JUMP, 12 + 3,
         3, 0, S},
        {"a jump facing right keeps it", 3, A | PLAYER_FLAG_RESTING, 12 + 2, 2, 0, S | PLAYER_FLAG_RESTING},
        {"lead pose goes on to the finish pose", 21, S, 204, 0, 20, S},
        {"the finish pose stands", 20, S, 143, 0, 0, S},
        {"the spot's start waits", 16, S, 137, 0, 17, S},
        {"dismount ends the mount", 24, S | PLAYER_FLAG_MOUNTED, 224 + 1, 1, 0, S},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(200, 200, c.facing);
        state(c.action, c.flags);
        anim_ends(c.pose);
        player_update(wram, &cpu);
        EXPECT_EQ(rd16(w_player_action), c.want_action);
        EXPECT_EQ(rd16(w_player_flags), c.want_flags);
    }
}

TEST_F(PlayerTest, HighJumpStepsAlternate) {
    place(200, 200, 0);
    // A high jump facing down, with the toggle starting at 1.
    state(3, PLAYER_FLAG_ACTIVE | PLAYER_FLAG_HIGH_JUMP);
    wr8(w_player_jump_toggle, 1);
    u16 y = 200;
    // Per-frame y steps: the high jump alternates between 2 and 1.
    const u16 want[] = {2, 1, 2, 1};
    for (u16 step : want) {
        player_update(wram, &cpu);
        EXPECT_EQ(rd16(w_player_y), y + step);
        y = rd16(w_player_y);
    }
    // The resting jump moves 2 pixels in its first frame, then 1.
    state(3, PLAYER_FLAG_ACTIVE | PLAYER_FLAG_RESTING | PLAYER_FLAG_HIGH_JUMP);
    player_update(wram, &cpu);
    EXPECT_EQ(rd16(w_player_y), y + 2);
    // 200 is the resting jump's pose.
    EXPECT_EQ(rd16(w_player_anim), 200);
}

TEST_F(PlayerTest, SelectMessageByHourAndMarriage) {
    struct Case {
        const char* what;
        u16 event10, event3, event6;
        u8 hour;
        u16 want;
    };
    // Bit 14 of event word 10 (0x4000) must be set for the hour-based ids, and bit 9 of word 3
    // (0x0200) overrides them with 1130. At 17:00, bit 2 of word 6 picks 1144 over 1142. Hours
    // before 6 and after 18 fall back to 1131, the same as 6:00.
    const Case cases[] = {
        {"word 10 bit 14 clear: always 1130", 0, 0, 0, 10, 1130},
        {"word 3 bit 9 set: 1130", 0x4000, 0x0200, 0, 10, 1130},
        {"6:00", 0x4000, 0, 0, 6, 1131},
        {"16:00", 0x4000, 0, 0, 16, 1141},
        {"17:00 single", 0x4000, 0, 0, 17, 1142},
        {"17:00 married", 0x4000, 0, 0x0004, 17, 1144},
        {"18:00", 0x4000, 0, 0, 18, 1143},
        {"before 6:00", 0x4000, 0, 0, 5, 1131},
        {"after 18:00", 0x4000, 0, 0, 20, 1131},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_event(10, c.event10);
        set_event(3, c.event3);
        set_event(6, c.event6);
        wr8(w_hour, c.hour);
        wr16(w_msg_id, 0);
        // 12 is the state Select starts in the free-play test.
        state(12, PLAYER_FLAG_ACTIVE);
        player_update(wram, &cpu);
        EXPECT_EQ(rd16(w_msg_id), c.want);
        // The message also sets w_mode to 2.
        EXPECT_EQ(rd8(w_mode), 2);
    }
}

TEST_F(PlayerTest, EatingTheMealRaisesTheMaximumWithoutWrapping) {
    struct Case {
        u8 max_before, want_max;
    };
    // The maximum rises by 10 and stops at 255: 100 gives 110, 250 gives 255 instead of wrapping
    // to 4, and 255 stays at 255.
    for (const Case c : {Case{100, 110}, Case{250, 255}, Case{255, 255}}) {
        SCOPED_TRACE(c.max_before);
        wr8(w_stamina_max, c.max_before);
        wr8(w_held_record + 16, 8);
        wr16(w_happiness, 5);
        wr8(w_map_id, 22);
        set_event(9, 0);
        state(8, PLAYER_FLAG_ACTIVE | PLAYER_FLAG_ACT_STARTED | PLAYER_FLAG_HOLDING);
        // Ends whatever pose the state shows, so the eating state finishes in this update.
        anim_ends(rd16(w_player_anim));
        player_update(wram, &cpu);
        EXPECT_EQ(rd8(w_stamina_max), c.want_max);
        // Happiness rises by 10, from 5 to 15.
        EXPECT_EQ(rd16(w_happiness), 15);
        EXPECT_EQ(event(9), 0x4000);
        EXPECT_EQ(rd16(w_player_action), 0);
        EXPECT_EQ(rd16(w_player_flags) & PLAYER_FLAG_HOLDING, 0);
    }
}

}  // namespace
