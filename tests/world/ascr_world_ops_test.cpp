// The script instructions of the player, actors, carrying and the scene: operand bytes in, work RAM
// and the script pointer out, and a few short runs of the actor task where the frames matter.
#include <gtest/gtest.h>

#include <vector>

#include "tests/world/ascr_op_fixture.h"

namespace {

// One work-RAM place an instruction writes: its width in bytes, its value before and after.
struct Place {
    // Work-RAM address that get and put read and write.
    u32 place;
    // 1 reads and writes 8 bits, 2 reads and writes 16 bits, and any other value reads and writes
    // 24 bits.
    u8 bytes;
    // put writes only before; after is only compared with what get reads once the step has run.
    u32 before, after;
};

class AscrWorldOpTest : public AscrOpTest {
protected:
    // Builds one animation table of four entries, with animations 12 to 15, and a sprite animation
    // for each. The cases below show the entry picked by direction: direction 2 gives 14 and
    // direction 3 gives 15.
    void SetUp() override {
        AscrOpTest::SetUp();
        // The table's address is kept in standing; tests split it with wrom_lo and wrom_hi into
        // the two operand bytes that the animation instructions take.
        standing = wrom_anim_table(world, {{{12, 0}, {13, 0}, {14, 0}, {15, 1}}});
        for (u16 anim : {12, 13, 14, 15}) wrom_sprite_anim(world, anim);
    }
    u32 get(const Place& p) const { return p.bytes == 1 ? rd8(p.place) : p.bytes == 2 ? rd16(p.place) : rd24(p.place); }
    void put(const Place& p) {
        if (p.bytes == 1) wr8(p.place, static_cast<u8>(p.before));
        else if (p.bytes == 2) wr16(p.place, static_cast<u16>(p.before));
        else wr24(p.place, p.before);
    }
    u16 standing = 0;
};

// Each row is one instruction run once on actor 7 from CODE. Op 6 and op 42 are the only rows that
// expect a wait of 1 afterwards. Op 61 and op 60 set bit 14 of the state flags, and op 6 leaves it
// clear.
TEST_F(AscrWorldOpTest, PlayerAndSceneInstructions) {
    // Entry 5 of the 3-byte pointer table at $81:B963, so op 42 with operand 5 loads $81:C000 into
    // the tile-sequence pointer.
    romb_put24(rom, 0x81B963 + 3 * 5, 0x81C000);  // tile-change sequence 5
    // Operands are pixels and cells are 16 pixels, 64 to a row: x 0x20 and y 0x30 give 3 * 64 + 2
    // = 194. Op 75 writes the map tile and clears the farm store there, and op 88 does the
    // reverse.
    const u32 cell = (0x30 / 16) * 64 + 0x20 / 16;
    struct Case {
        const char* name;
        std::vector<u8> code;
        std::vector<Place> places;
        u16 wait;
    } cases[] = {
        {"place the player", {5, 0x34, 0x12, 0x78, 0x56},
         {{w_entry_x, 2, 0, 0x1234}, {w_player_x, 2, 0, 0x1234}, {w_entry_y, 2, 0, 0x5678}, {w_player_y, 2, 0, 0x5678}}, 0},
        {"face", {7, 2}, {{w_player_facing, 2, 0xFFFF, 2}, {w_player_dir, 2, 0xFFFF, 2}, {w_player_anim, 2, 0xFFFF, 2}}, 0},
        {"input release", {8}, {{w_player_flags, 2, 0xFFFF, 0xBFFF}, {w_script_pad, 2, 0x1234, 0}, {w_script_pad_frames, 2, 9, 0}}, 0},
        {"input hold", {17}, {{w_player_flags, 2, 0x0001, 0x4001}}, 0},
        {"player pose", {25, 0x21, 0x01, 3},
         {{w_player_anim, 2, 0, 0x0121}, {w_player_sprite_flags, 2, 0xFFFF, 0x00C0}, {w_player_flags, 2, 1, 0x2001}}, 0},
        {"carry an item", {59, 12}, {{w_item_carried, 1, 0, 12}, {w_player_flags, 2, 0x0100, 0x0102}}, 0},
        {"hold an item", {62, 12}, {{w_item_carried, 1, 0, 12}, {w_player_action, 2, 1, 4}}, 0},
        {"action 5", {63}, {{w_player_action, 2, 1, 5}}, 0},
        {"action 28", {89}, {{w_player_action, 2, 1, 28}}, 0},
        {"no tool in hand", {86}, {{w_tool_hand, 1, 0, 0}, {w_player_action, 2, 7, 7}}, 0},
        {"a tool in hand", {86}, {{w_tool_hand, 1, 3, 3}, {w_player_action, 2, 7, 10}}, 0},
        {"stamina", {87, 5}, {{w_stamina_max, 1, 100, 100}, {w_stamina, 1, 40, 45}}, 0},
        {"destination only", {6, 14}, {{w_next_map, 1, 0, 14}, {w_state_flags, 2, 0x0001, 0x0001}}, 1},
        {"area change", {61, 14}, {{w_next_map, 1, 0, 14}, {w_state_flags, 2, 0x0001, 0x4001}}, 0},
        {"home", {60}, {{w_next_map, 1, 0, 21}, {w_state_flags, 2, 0x0001, 0x4001}, {w_event_word(3), 2, 1, 0x21}}, 0},
        {"shake", {41, 1, 0, 0xFF, 0xFF, 8},
         {{w_shake_step_x, 2, 0, 1}, {w_shake_step_y, 2, 0, 0xFFFF}, {w_shake_timer, 1, 0, 8}}, 0},
        {"tile sequence", {42, 5, 0}, {{w_tile_seq_ptr, 3, 0, 0x81C000}}, 1},
        {"map cell", {75, 9, 0x20, 0, 0x30, 0}, {{w_map_tiles + cell, 1, 0, 9}, {w_farm_store + cell, 1, 0, 0}}, 0},
        {"farm cell", {88, 9, 0x20, 0, 0x30, 0}, {{w_farm_store + cell, 1, 0, 9}, {w_map_tiles + cell, 1, 0, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several rows share a place, such as the player flags, so each row first writes its own
        // starting values.
        for (const Place& p : c.places) put(p);
        // A result of CODE plus the code's length shows that the instruction consumed exactly its
        // operand bytes and did not jump.
        EXPECT_EQ(step(c.code), CODE + c.code.size());
        for (const Place& p : c.places) EXPECT_EQ(get(p), p.after) << std::hex << p.place;
        EXPECT_EQ(a16(7, ACTOR_WAIT), c.wait);
    }
}

// Op 10 takes the fade level to 15 and event word 0 to 0x8000 within a single step, and op 15
// brings both back to 0. Neither op yields.
TEST_F(AscrWorldOpTest, FadesRunInsideTheStep) {
    wr16(w_event_word(0), 0);
    EXPECT_EQ(step({10, 0}), CODE + 2);
    EXPECT_EQ(rd8(w_fade_level), 15);
    EXPECT_EQ(rd16(w_event_word(0)), 0x8000);
    EXPECT_EQ(step({15, 0}), CODE + 2);
    EXPECT_EQ(rd8(w_fade_level), 0);
    EXPECT_EQ(rd16(w_event_word(0)), 0);
    EXPECT_EQ(a16(7, ACTOR_WAIT), 0);
}

TEST_F(AscrWorldOpTest, ActorAnimationInstructions) {
    // The low and high bytes of the table address, written as operands.
    const u8 t0 = wrom_lo(standing), t1 = wrom_hi(standing);
    struct Case {
        const char* name;
        std::vector<u8> code;
        u8 dir, flags;
        u16 anim, wait;
    } cases[] = {
        {"place", {26, 0x64, 0, 0x50, 0, t0, t1, 2}, 2, ACTOR_SHOWN | ACTOR_SPRITE_NEW, 14, 1},
        {"table and direction", {43, t0, t1, 3}, 3, ACTOR_SHOWN | ACTOR_SPRITE_NEW, 15, 1},
        {"the player's direction", {73, t0, t1}, 1, ACTOR_SHOWN | ACTOR_SPRITE_NEW, 13, 1},
        {"table only", {47, t0, t1}, 0, ACTOR_ANIM_CHANGED, 12, 0},
        {"animation", {27, 0x50, 0x01, 2}, 0, ACTOR_ANIM_CHANGED, 0x0150, 0},
    };
    // Op 26 places the actor at x 0x64 and y 0x50 with direction 2, so it takes entry 2 (anim 14),
    // shows a new sprite and yields. Op 73 takes its direction from w_player_facing (1, so anim
    // 13). Op 47 only sets the table, marks the animation changed and does not yield. Op 27 sets
    // animation 0x0150 directly.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These fields are cleared for every row so that each row's direction, flags and animation
        // come from its own instruction alone.
        set8(7, ACTOR_FLAGS, 0);
        set8(7, ACTOR_DIR, 0);
        set16(7, ACTOR_ANIM_TABLE, 0);
        set16(7, ACTOR_ANIM, 0);
        wr16(w_player_facing, 1);
        EXPECT_EQ(step(c.code), CODE + c.code.size());
        EXPECT_EQ(a8(7, ACTOR_DIR), c.dir);
        EXPECT_EQ(a8(7, ACTOR_FLAGS), c.flags);
        EXPECT_EQ(a16(7, ACTOR_ANIM), c.anim);
        EXPECT_EQ(a16(7, ACTOR_WAIT), c.wait);
    }
    // The sprite flags are not reset between rows, so this checks what the rows left behind: 2 *
    // 64 = 0x80.
    EXPECT_EQ(a16(7, ACTOR_SPRITE_FLAGS), 2 * 64);
    step({26, 0x64, 0, 0x50, 0, t0, t1, 2});
    EXPECT_EQ(a16(7, ACTOR_X), 0x64);
    EXPECT_EQ(a16(7, ACTOR_Y), 0x50);
    EXPECT_EQ(a16(7, ACTOR_ANIM_TABLE), standing);
    // Op 76 leaves the actor in use but marks it not solid.
    step({76});
    EXPECT_EQ(a8(7, ACTOR_IN_USE_FIELD), ACTOR_IN_USE | ACTOR_NOT_SOLID);
}

// Op 13 moves the actor once a period while its wait runs; with 0 frames it moves nothing. Op 55
// then releases the sprite the placement made.
TEST_F(AscrWorldOpTest, TimedMotionEndsWithItsWait) {
    // The script places the actor at (100, 80) and yields. Op 13 with steps 1 and 0xFF (-1), 3
    // frames and a period of 1 moves it three times. The second op 13 has 0 frames and moves
    // nothing. A wait of 3 then holds the actor at 103 until op 55 runs on the eighth frame.
    const u8 t0 = wrom_lo(standing), t1 = wrom_hi(standing);
    const u32 script = wrom_script(world, 1, 0,
                                   {26, 100, 0, 80, 0, t0, t1, 2,  // place and show; yield
                                    13, 1, 0xFF, 3, 1,             // 3 frames of +1, -1
                                    13, 1, 1, 0, 1,                // 0 frames: goes on at once
                                    19, 3, 0, 55, 19, 1, 0, 16});
    run_at(7, script);
    const u16 xs[] = {100, 101, 102, 103, 103, 103, 103};
    for (u16 x : xs) {
        frame();
        EXPECT_EQ(a16(7, ACTOR_X), x);
        // y falls by one for each pixel that x gains, because the y operand 0xFF counts as -1.
        EXPECT_EQ(a16(7, ACTOR_Y), 80 - (x - 100));
    }
    // The sprite that op 26 made; it stays live through the wait and is gone one frame later,
    // after op 55.
    const u16 sprite = a16(7, ACTOR_SPRITE);
    EXPECT_TRUE(spr_live(sprite));
    frame();
    EXPECT_FALSE(spr_live(sprite));
}

// Op 9 takes a slot and the low 16 bits of a script address. Slot 20 comes after actor 7 in the
// pass, so it runs that frame: var set to 0 and its pointer at counting + 5, after op 23 (2 bytes)
// and op 19 (3 bytes). Slot 2 has already had its turn, so it keeps var 9 and its pointer at the
// start.
TEST_F(AscrWorldOpTest, StartingAndRemovingOtherActors) {
    const u32 counting = wrom_script(world, 1, 0, {23, 0, 19, 1, 0, 16});  // var = 0, then ends
    const u8 c0 = wrom_lo(counting), c1 = wrom_hi(counting);
    struct Case {
        const char* name;
        u8 slot;
        bool runs_this_frame;
    } cases[] = {{"a later slot", 20, true}, {"an earlier slot", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set8(c.slot, ACTOR_IN_USE_FIELD, 0);
        set8(c.slot, ACTOR_VAR, 9);
        set16(c.slot, ACTOR_X, 55);
        // Each case uses its own script number (its slot) in group 2, so the two cases do not
        // overwrite one script.
        const u32 script = wrom_script(world, 2, c.slot, {9, c.slot, c0, c1, 19, 1, 0, 16});
        run_at(7, script);
        frame();
        // Op 9 (4 bytes) and op 19 (3 bytes) put the pointer at op 16 while the actor waits.
        EXPECT_EQ(script_of(7), script + 7);  // the running actor went on after op 9 and waits
        EXPECT_EQ(a8(c.slot, ACTOR_IN_USE_FIELD), 1);
        EXPECT_EQ(a8(c.slot, ACTOR_SLOT), c.slot);
        EXPECT_EQ(a16(c.slot, ACTOR_X), 0);  // a fresh actor
        EXPECT_EQ(a8(c.slot, ACTOR_VAR), c.runs_this_frame ? 0 : 9);
        EXPECT_EQ(script_of(c.slot), c.runs_this_frame ? counting + 5 : counting);
    }

    // On its own slot: re-initialised, but the running script goes on.
    set16(7, ACTOR_X, 55);
    // On actor 7's own slot, op 9 clears the record while the step still ends with actor 7 current
    // and the pointer past the operands.
    EXPECT_EQ(step({9, 7, c0, c1}), CODE + 4);
    EXPECT_EQ(a16(7, ACTOR_X), 0);
    EXPECT_EQ(current(), rec(7));

    // Removing: another slot loses its sprite; the own slot is freed but runs on in this turn.
    const u8 t0 = wrom_lo(standing), t1 = wrom_hi(standing);
    // Slot 12 places itself, which gives it a live sprite, and then waits 50 frames.
    run_at(12, wrom_script(world, 1, 1, {26, 10, 0, 10, 0, t0, t1, 0, 19, 50, 0}));
    // Slot 7 is freed for this frame so that only slot 12's script runs; it is marked in use again
    // before the direct steps.
    set8(7, ACTOR_IN_USE_FIELD, 0);
    frame();
    set8(7, ACTOR_IN_USE_FIELD, 1);
    const u16 sprite = a16(12, ACTOR_SPRITE);
    ASSERT_TRUE(spr_live(sprite));
    // Op 37 on another slot frees it and releases its sprite, and it neither yields nor changes
    // the current actor.
    EXPECT_EQ(step({37, 12}), CODE + 2);
    EXPECT_EQ(a8(12, ACTOR_IN_USE_FIELD), 0);
    EXPECT_FALSE(spr_live(sprite));
    EXPECT_EQ(current(), rec(7));
    EXPECT_EQ(a16(7, ACTOR_WAIT), 0);
    // On its own slot, op 37 frees actor 7 even though the step has just run for it.
    EXPECT_EQ(step({37, 7}), CODE + 2);
    EXPECT_EQ(a8(7, ACTOR_IN_USE_FIELD), 0);
}

// Slot operands above 48 name no actor: the instruction is passed over and nothing changes, not
// even the cow records that follow the table.
TEST_F(AscrWorldOpTest, SlotsAboveTheTableAreRefused) {
    // Puts a pattern (i * 7 + 1) into 64 bytes past the last slot, so that a write there by any of
    // the refused instructions would show.
    std::vector<u8> after(64);
    for (u32 i = 0; i < after.size(); ++i) {
        after[i] = static_cast<u8>(i * 7 + 1);
        wr8(actor_record(ACTOR_SLOT_COUNT) + i, after[i]);
    }
    // Slot 49 with script $A000 still moves the pointer past all four bytes.
    EXPECT_EQ(step({9, 49, 0x00, 0xA0}), CODE + 4);
    EXPECT_EQ(step({37, 49}), CODE + 2);
    // 255 is refused in the same way as 49.
    EXPECT_EQ(step({37, 255}), CODE + 2);
    EXPECT_EQ(current(), rec(7));
    EXPECT_EQ(a8(7, ACTOR_IN_USE_FIELD), 1);
    for (u32 i = 0; i < after.size(); ++i) EXPECT_EQ(rd8(actor_record(ACTOR_SLOT_COUNT) + i), after[i]) << i;
}

class AscrCarryTest : public AscrWorldOpTest {
protected:
    // The player free, touching actor 7 and pressing A.
    void player_free() {
        // Actor 7 is in use and touching, the player does nothing, and no item or carried actor is
        // set.
        set8(7, ACTOR_IN_USE_FIELD, 1);
        set8(7, ACTOR_CONTACT, 1);
        wr16(w_player_action, 0);
        wr16(w_player_flags, 0);
        wr16(w_event_word(3), 0);
        wr16(w_joy1_pressed, 0x0080);
        wr8(w_item_carried, 0);
        wr8(w_carried_actor, 0);
    }
};

// Op 52 takes actor 7 as item 7, even while riding (action 23). Op 74 gives item 8 but is refused
// while riding. Op 51 gives item 41. Op 82 and op 83 only set event word 3 (to 2 and to 4), and op
// 83 is refused while using a tool (action 10).
TEST_F(AscrCarryTest, PickingUpAndTakingAway) {
    struct Case {
        const char* name;
        u8 op;
        u16 action;
        bool taken;
        u8 item, carried_actor;
        u16 word3;
    } cases[] = {
        {"op 52", 52, 0, true, 7, 7, 0},
        {"op 52 while riding", 52, 23, true, 7, 7, 0},
        {"op 74", 74, 0, true, 8, 0, 0},
        {"op 74 while riding", 74, 23, false, 0, 0, 0},
        {"op 51", 51, 0, true, 41, 7, 0},
        {"op 82", 82, 0, true, 0, 0, 2},
        {"op 83", 83, 0, true, 0, 0, 4},
        {"op 83 while using a tool", 83, 10, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player_free();
        wr16(w_player_action, c.action);
        // Op 51 counts its failed runs in this timer, so it is cleared here.
        wr8(w_spawn_timer, 0);
        EXPECT_EQ(step({c.op}), CODE + 1);
        // Every row consumes one byte and yields, whether the actor is taken or not.
        EXPECT_EQ(a16(7, ACTOR_WAIT), 1);
        EXPECT_EQ(a8(7, ACTOR_IN_USE_FIELD), c.taken ? 0 : 1);
        EXPECT_EQ(rd8(w_item_carried), c.item);
        EXPECT_EQ(rd8(w_carried_actor), c.carried_actor);
        EXPECT_EQ(rd16(w_event_word(3)), c.word3);
        // Taking any item puts the player in action 4.
        if (c.item != 0) {
            EXPECT_EQ(rd16(w_player_action), 4);
        }
    }
}

// Op 51 that cannot pick up counts its runs; at 180 it starts over, and on a frame whose random
// byte has bit 7 it starts script 129 in slot 17, which takes the write-back and the yield.
TEST_F(AscrCarryTest, CallsNowAndThenWhenItCannotPickUp) {
    // Script 129 of group 0, which holds only op 16.
    const u32 caller = wrom_script(world, 0, 129, {16});
    struct Case {
        u8 timer, random, timer_after;
        bool spawns;
    } cases[] = {{5, 0x80, 6, false}, {180, 0x7F, 0, false}, {180, 0x80, 0, true}};
    for (const Case& c : cases) {
        player_free();
        // Without contact, op 51 cannot pick anything up.
        set8(7, ACTOR_CONTACT, 0);
        set8(17, ACTOR_IN_USE_FIELD, 0);
        wr8(w_spawn_timer, c.timer);
        wr8(w_frame_random, c.random);
        // When slot 17 is started, the write-back goes to slot 17. Actor 7's pointer stays at CODE
        // and its wait stays 0, so the instruction runs again on its next turn.
        EXPECT_EQ(step({51}), c.spawns ? CODE : CODE + 1) << int(c.timer);
        EXPECT_EQ(rd8(w_spawn_timer), c.timer_after);
        EXPECT_EQ(a16(7, ACTOR_WAIT), c.spawns ? 0 : 1);
        EXPECT_EQ(a8(17, ACTOR_IN_USE_FIELD), c.spawns ? 1 : 0);
        if (c.spawns) {
            EXPECT_EQ(script_of(17), caller);
            EXPECT_EQ(a16(17, ACTOR_WAIT), 1);
            EXPECT_EQ(current(), rec(17));
        }
    }
}

TEST_F(AscrCarryTest, PuttingDown) {
    // Entry 2 of the chicken homes, 4 bytes each: x 300 and y 400.
    romb_put16(rom, ASCR_CHICKEN_HOMES + 4 * 2, 300);
    romb_put16(rom, ASCR_CHICKEN_HOMES + 4 * 2 + 2, 400);
    // Chicken 2's record, 8 bytes to a chicken, which matches the carried actor FIRST_CHICKEN + 2.
    const u32 hen = w_chickens + 8 * 2;
    struct Case {
        const char* name;
        u8 op, item;
        u16 flags;
        u8 item_after;
        bool posed;
        u16 flags_after;
    } cases[] = {
        {"op 80, nothing carried", 80, 0, 0, 0, false, 0},
        {"op 80, the pet", 80, 0, 0x0802, 0, true, 0x0002},
        {"op 80, a chicken", 80, 37, 0, 0, true, 0},
        {"op 80, an animal", 80, 41, 0, 0, true, 0},
        {"op 80, an item", 80, 12, 0, 0, true, 0},
        {"op 81, the pet", 81, 0, 0x0800, 0, false, 0},
        {"op 81, a chicken", 81, 38, 0, 0, false, 0},
        {"op 81, an animal", 81, 41, 0, 0, false, 0},
        {"op 81, an item", 81, 12, 0, 12, false, 0},
    };
    // Op 80 sets the player animation to the facing (3) whenever something is carried, the pet
    // (flag 0x0800) included. Op 81 does not. Both ops drop the pet, a chicken or an animal. Op 81
    // keeps an item (12). Both clear flag 0x0800, and neither yields.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player_free();
        wr8(w_item_carried, c.item);
        wr8(w_carried_actor, ACTOR_SLOT_FIRST_CHICKEN + 2);
        wr16(w_player_flags, c.flags);
        wr16(w_player_facing, 3);
        wr16(w_player_anim, 60);
        wr8(w_pet_maps, 0xEE);
        wr8(w_season, 2);
        wr8(hen, 0x21);
        wr8(hen + 1, 0);
        EXPECT_EQ(step({c.op}), CODE + 1);
        EXPECT_EQ(a16(7, ACTOR_WAIT), 0);
        EXPECT_EQ(rd8(w_item_carried), c.item_after);
        EXPECT_EQ(rd16(w_player_anim), c.posed ? 3 : 60);
        EXPECT_EQ(rd16(w_player_flags), c.flags_after);
        // Dropping the pet writes 2 to w_pet_maps in place of the 0xEE set before the step.
        EXPECT_EQ(rd8(w_pet_maps), c.flags & 0x0800 ? 2 : 0xEE);
        const bool chicken = c.item == 37 || c.item == 38;
        // A dropped chicken has its first byte go from 0x21 to 0x01 and its second byte set to 40.
        // Its position becomes x 316 and y 400, next to the home entry of (300, 400).
        EXPECT_EQ(rd8(hen), chicken ? 0x01 : 0x21);
        EXPECT_EQ(rd8(hen + 1), chicken ? 40 : 0);
        if (chicken) {
            EXPECT_EQ(rd16(hen + 4), 316);
            EXPECT_EQ(rd16(hen + 6), 400);
        }
    }
}

TEST_F(AscrCarryTest, TalkingAndTheSignalTurnTheActorToThePlayer) {
    // The player faces 0, and an actor that turns to the player takes direction 1.
    wr16(w_player_facing, 0);
    struct Case {
        const char* name;
        std::vector<u8> code;
        u16 action, signal;
        u32 next;
        u16 wait;
        u8 interaction;
    } cases[] = {
        {"op 30", {30, T_LO, T_HI}, 0, 0, TARGET, 1, 86},
        {"op 31", {31, T_LO, T_HI}, 0, 0, TARGET, 1, 86},
        {"op 45 giving", {45, 0, 0x90, T_LO, T_HI}, 5, 0, TARGET, 1, 86},
        {"op 77 with the signal", {77, T_LO, T_HI}, 0, 0x0040, TARGET, 1, 0},
        {"op 77 without it", {77, T_LO, T_HI}, 0, 0, CODE + 3, 0, 0},
        {"op 77 using a tool", {77, T_LO, T_HI}, 10, 0x0040, CODE + 3, 0, 0},
    };
    // Ops 30, 31 and 45 jump to TARGET, yield and set interaction 86. Op 45 runs here with action
    // 5 and item 16. Op 77 jumps only when event word 2 has bit 0x0040 and the player is not using
    // a tool. Otherwise it moves past its 3 bytes, does not yield and leaves both the interaction
    // and the direction unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player_free();
        wr16(w_player_action, c.action);
        wr8(w_item_carried, c.action == 5 ? 16 : 0);
        wr16(w_event_word(2), c.signal);
        wr8(w_interaction, 0);
        set8(7, ACTOR_DIR, 0);
        EXPECT_EQ(step(c.code), c.next);
        EXPECT_EQ(a16(7, ACTOR_WAIT), c.wait);
        EXPECT_EQ(rd8(w_interaction), c.interaction);
        EXPECT_EQ(a8(7, ACTOR_DIR), c.next == TARGET ? 1 : 0);  // turned up, to the player facing down
    }
}

TEST_F(AscrWorldOpTest, ScriptedButtonsThroughBothInstructions) {
    // Entries 1 and 4 of the scripted-button masks.
    romb_put16(rom, SCRIPT_PAD_MASKS + 2 * 1, 0x0200);
    romb_put16(rom, SCRIPT_PAD_MASKS + 2 * 4, 0x0080);
    for (u8 op : {57, 58}) {
        wr16(w_player_flags, 0);
        wr16(w_script_pad, 0);
        // The first step keeps the pointer at CODE and sets the scripted pad: 0x0200 from entry 1
        // for op 57, and that mask plus entry 4's 0x0080 for op 58.
        EXPECT_EQ(step({op, 1, 0, 0}), CODE);
        EXPECT_EQ(rd16(w_script_pad), op == 58 ? 0x0280 : 0x0200);
        // Running the same bytes again finishes the instruction: the pointer moves past its 4
        // bytes and the pad is cleared.
        EXPECT_EQ(step({op, 1, 0, 0}), CODE + 4);
        EXPECT_EQ(rd16(w_script_pad), 0);
    }
}

}  // namespace
