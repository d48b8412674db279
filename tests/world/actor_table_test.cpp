// The actor table: the three spawn entries, freeing, clearing, the accessors and refused slots.
#include <gtest/gtest.h>

#include <vector>

#include "tests/world/world_fixture.h"

namespace {

using ActorTableTest = WorldTest;

struct SpawnCase {
    const char* name;
    RcRoutine entry;
    bool restart;        // actor_init_keep: flags 1, position, sprite and contact kept
    bool at_front;       // the position comes from w_front_x/w_front_y
    u16 select_return, init_return;
    u16 a_after, y_after;
};

// Byte i of the slot's previous occupant.
constexpr u8 old_byte(u32 i) {
    return static_cast<u8>(0x40 + i);
}

TEST_F(ActorTableTest, SpawnEntriesKeepWhatTheirInitialiserKeeps) {
    wrom_group(world, 3, 0x85A000);  // the group's scripts lie in bank $85
    wrom_script(world, 3, 2, {4});
    const u32 start = 0x858000;
    const std::vector<SpawnCase> cases = {
        {"spawn", actor_spawn, false, false, 0x809D, 0x80EA, 5, ACTOR_SLOT},
        {"spawn_at", actor_spawn_at, false, true, 0x80FE, 0x814B, 0x0321, ACTOR_Y},
        {"spawn_from_script", actor_spawn_from_script, true, false, 0x8044, 0x8095, 0, ACTOR_WAIT},
    };
    for (const SpawnCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (u32 i = 0; i < ACTOR_RECORD_SIZE; ++i) wr8(rec(5) + i, old_byte(i));
        wr16(w_front_x, 0x0123);
        wr16(w_front_y, 0x0321);
        wr24(w_src_ptr, 0xAAAAAA);
        wr24(w_script_ptr, 0xBBBBBB);
        cpu.s = 0x1F00;
        spawn(c.entry, 5, 3, 2);

        EXPECT_EQ(current(), 0x7EB6C6u);
        EXPECT_EQ(cpu.flag_c, 0);
        EXPECT_EQ(a8(5, ACTOR_IN_USE_FIELD), 1);
        EXPECT_EQ(a8(5, ACTOR_FLAGS), c.restart ? ACTOR_SHOWN : 0);
        EXPECT_EQ(script_of(5), start);
        for (u16 f : {ACTOR_DIR_MASK, ACTOR_DX, ACTOR_DY, ACTOR_STEP_PERIOD, ACTOR_STEP_TIMER}) EXPECT_EQ(a8(5, f), 0) << f;
        EXPECT_EQ(a16(5, ACTOR_WAIT), 0);
        // What only a fresh spawn clears.
        for (u16 f : std::initializer_list<u16>{ACTOR_CONTACT, ACTOR_SPRITE, ACTOR_SPRITE + 1, ACTOR_SPRITE_FLAGS,
                                              ACTOR_SPRITE_FLAGS + 1})
            EXPECT_EQ(a8(5, f), c.restart ? old_byte(f) : 0) << f;
        const u16 old_x = static_cast<u16>(old_byte(ACTOR_X) | old_byte(ACTOR_X + 1) << 8);
        const u16 old_y = static_cast<u16>(old_byte(ACTOR_Y) | old_byte(ACTOR_Y + 1) << 8);
        EXPECT_EQ(a16(5, ACTOR_X), c.restart ? old_x : c.at_front ? 0x0123 : 0);
        EXPECT_EQ(a16(5, ACTOR_Y), c.restart ? old_y : c.at_front ? 0x0321 : 0);
        EXPECT_EQ(a8(5, ACTOR_SLOT), c.restart ? old_byte(ACTOR_SLOT) : 5);
        // The previous occupant's direction, runs, ranges, animations, home and tables stay.
        for (u16 f : {ACTOR_DIR, ACTOR_RUN_STEPS, ACTOR_STEPS_LEFT, ACTOR_RANGE_X, ACTOR_RANGE_Y, ACTOR_WALK_PERIOD,
                      ACTOR_VAR, ACTOR_TILE_AHEAD, ACTOR_ANIM, ACTOR_ANIM_SHOWN, ACTOR_HOME_X, ACTOR_HOME_Y,
                      ACTOR_ANIM_TABLE, ACTOR_WALK_ANIM})
            EXPECT_EQ(a8(5, f), old_byte(f)) << f;

        EXPECT_EQ(cpu.a, c.a_after);
        EXPECT_EQ(cpu.x, 2);
        EXPECT_EQ(cpu.y, c.y_after);
        EXPECT_EQ(rd16(w_scratch), 3);
        EXPECT_EQ(rd16(w_scratch + 2), 2);
        // Scratch pointers: the plain spawns overwrite DP $72 and $C9; the restart keeps DP $72 and
        // leaves the new script in DP $C9.
        EXPECT_EQ(rd24(w_src_ptr), c.restart ? 0xAAAAAAu : WROM_GROUP_TABLE);
        EXPECT_EQ(rd24(w_script_ptr), c.restart ? start : 0x85A000u);
        if (c.restart) {
            EXPECT_EQ(rd24(w_dst_ptr), WROM_GROUP_TABLE);
            EXPECT_EQ(rd24(w_anim_ptr), 0x85A000u);
        }
        // The initialiser's return address over the slot selection's (bank, then address).
        EXPECT_EQ(wram[0x1F00], wrom_hi(c.init_return));
        EXPECT_EQ(wram[0x1EFF], wrom_lo(c.init_return));
        EXPECT_EQ(wram[0x1EFE], wrom_lo(c.select_return));
        EXPECT_EQ(cpu.s, 0x1F00);
    }
}

TEST_F(ActorTableTest, FreeReleasesTheSpriteAndClearAllKeepsEveryOtherByte) {
    wrom_sprite_anim(world, 12);
    wr16(w_spr_anim, 12);
    spr_create(wram, &cpu);
    const u16 record = rd16(w_spr_record);
    ASSERT_TRUE(spr_live(record));
    frame();  // the sprite's tile arrives, so the release is not held back
    set8(9, ACTOR_IN_USE_FIELD, 1);
    set16(9, ACTOR_SPRITE, record);
    set16(9, ACTOR_X, 77);

    cpu.a = 9;
    actor_free(wram, &cpu);
    EXPECT_EQ(current(), rec(9));
    EXPECT_EQ(a8(9, ACTOR_IN_USE_FIELD), 0);
    EXPECT_FALSE(spr_live(record));
    EXPECT_EQ(a16(9, ACTOR_SPRITE), record);
    EXPECT_EQ(a16(9, ACTOR_X), 77);

    for (u32 i = 0; i < ACTOR_SLOT_COUNT * ACTOR_RECORD_SIZE; ++i) wr8(w_actors + i, static_cast<u8>(i * 7 + 1));
    actor_clear_all(wram, &cpu);
    for (u32 i = 0; i < ACTOR_SLOT_COUNT * ACTOR_RECORD_SIZE; ++i)
        ASSERT_EQ(rd8(w_actors + i), i % ACTOR_RECORD_SIZE == 0 ? 0 : static_cast<u8>(i * 7 + 1)) << i;
    EXPECT_EQ(current(), rec(48));
    EXPECT_EQ(cpu.x, 49);
}

TEST_F(ActorTableTest, AccessorsReachTheCurrentActor) {
    select(2);
    EXPECT_EQ(current(), 0x7EB606u);
    EXPECT_EQ(rd16(w_scratch), 128);
    cpu.a = 0x1234;
    cpu.y = ACTOR_VAR;
    actor_put_a(wram, &cpu);
    EXPECT_EQ(a8(2, ACTOR_VAR), 0x34);
    EXPECT_EQ(a8(2, ACTOR_VAR + 1), 0);
    cpu.a = 0xAB00;
    actor_get_byte(wram, &cpu);
    EXPECT_EQ(cpu.a, 0xAB34);
    set16(2, ACTOR_X, 0x5678);
    cpu.y = ACTOR_X;
    actor_get_word(wram, &cpu);
    EXPECT_EQ(cpu.a, 0x5678);
    cpu.y = ACTOR_DIR;
    actor_put_byte(wram, &cpu, 3);
    EXPECT_EQ(a8(2, ACTOR_DIR), 3);
    EXPECT_EQ(cpu.a & 0xFF, 3);
}

// A slot number beyond the table (from a script, a spawn or a loaded record) never reaches the cow
// and chicken records that follow it: the selection, spawn or free is refused.
TEST_F(ActorTableTest, SlotsBeyondTheTableAreRefused) {
    wrom_script(world, 0, 1, {4});
    std::vector<u8> after(0x7EC2EE - 0x7EC1C6);
    for (u32 i = 0; i < after.size(); ++i) wr8(0x7EC1C6 + i, after[i] = static_cast<u8>(i + 3));
    for (RcRoutine entry : {actor_spawn, actor_spawn_at, actor_spawn_from_script, actor_select_slot, actor_free}) {
        for (u16 slot : {49, 60, 0x0105, 0xFFFF}) {
            select(4);
            cpu.a = slot;
            cpu.x = 0;
            cpu.y = 1;
            entry(wram, &cpu);
            EXPECT_EQ(cpu.flag_c, 1) << slot;
            EXPECT_EQ(current(), rec(4)) << slot;
        }
    }
    for (u32 i = 0; i < after.size(); ++i) ASSERT_EQ(rd8(0x7EC1C6 + i), after[i]) << i;
    spawn(actor_spawn, 48, 0, 1);
    EXPECT_EQ(cpu.flag_c, 0);
    EXPECT_EQ(current(), rec(48));
}

}  // namespace
