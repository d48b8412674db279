// The player's sprite and the sprites of the ten object slots.
#include <gtest/gtest.h>

#include "tests/game/spr_fixture.h"

namespace {

// Byte offsets of fields within a sprite record.
constexpr u32 F_IN_USE = 0, F_ANIM = 2, F_FLAGS = 4, F_X = 8, F_Y = 10, F_FRAME = 16, F_TIMER = 18;

class SprPlayerTest : public SpriteTest {
protected:
    void pose(u16 p, u16 anim_number, u8 attr) {
        // Three bytes per pose: the animation number, then an attribute byte.
        romb_put16(rom, SPR_POSE_TABLE + 3 * p, anim_number);
        romb_put8(rom, SPR_POSE_TABLE + 3 * p + 2, attr);
    }
    void player_at(u16 p, u16 x, u16 y) {
        wr16(w_player_anim, p);
        wr16(w_player_x, x);
        wr16(w_player_y, y);
    }
};

TEST_F(SprPlayerTest, PoseGivesAnimationAndFlags) {
    const struct {
        u8 attr;
        u16 flags;
    } cases[] = {{0, 0x0000}, {1, 0x0040}, {2, 0x0080}, {0x83, 0x20C0}};
    u16 p = 200;
    for (const auto& c : cases) {
        pose(p, static_cast<u16>(p + 1000), c.attr);
        cpu.a = p;
        // Carry is set first, so its clearing is seen.
        cpu.flag_c = 1;
        spr_player_pose_set(wram, &cpu);
        EXPECT_EQ(rd16(w_player_anim_applied), p);
        EXPECT_EQ(rd16(w_scratch), p);
        EXPECT_EQ(rd16(w_spr_anim), p + 1000);
        EXPECT_EQ(rd16(w_spr_flags), c.flags);
        EXPECT_EQ(rd16(w_player_sprite_flags), c.flags);
        EXPECT_EQ(cpu.flag_c, 0);
        ++p;
    }
}

TEST_F(SprPlayerTest, SpriteFollowsThePlayersPositionAndPose) {
    const u16 fw1 = frame(0x86, {{1, 0, 0, 0}}), fw2 = frame(0x86, {{2, 0, 0, 0}});
    anim(40, {{fw1, 3}, {fw2, 3}});
    const u16 fs = frame(0x86, {{3, 0, 0, 0}});
    anim(41, {{fs, 2}});
    pose(5, 40, 1);
    pose(6, 41, 0);
    anim_tile(1, 9);
    // Record 0 is taken, so the player's sprite lands in record 1.
    ASSERT_EQ(create(1), 0);  // someone else's record first
    player_at(5, 64, 80);
    spr_player_create(wram, &cpu);
    EXPECT_EQ(rd16(w_action_sprite), 1);
    EXPECT_EQ(rec16(1, F_ANIM), 40);
    EXPECT_EQ(rec16(1, F_FLAGS), 0x0040);
    EXPECT_EQ(rec16(1, F_X), 64);
    frame_tasks();

    // Same pose: moved, flags from the applied pose, animation running on.
    wr16(w_player_sprite_flags, 0x0080);
    player_at(5, 70, 90);
    spr_player_update(wram, &cpu);
    EXPECT_EQ(rec16(1, F_X), 70);
    EXPECT_EQ(rec16(1, F_Y), 90);
    // Flags come from w_player_sprite_flags, not from the pose table, and w_player_anim_state
    // copies the record's timer.
    EXPECT_EQ(rec16(1, F_FLAGS), 0x0080);
    EXPECT_EQ(rec8(1, F_TIMER), 2);
    EXPECT_EQ(rd16(w_player_anim_state), 2);
    EXPECT_EQ(cpu.flag_c, 0);

    // A new pose restarts the record with the pose's animation at the new position.
    player_at(6, 72, 92);
    // Going from pose 5 to 6 restarts record 1 at frame fs, with flags 0 from pose 6's attribute.
    spr_player_update(wram, &cpu);
    EXPECT_EQ(rec16(1, F_ANIM), 41);
    EXPECT_EQ(rec16(1, F_FRAME), fs);
    EXPECT_EQ(rec16(1, F_FLAGS), 0);
    EXPECT_EQ(rec16(1, F_X), 72);
    EXPECT_EQ(rd16(w_player_anim_applied), 6);

    // Refused while the new frame's tile is pending: the pose counts as applied and is not tried
    // again until it changes.
    player_at(5, 72, 92);
    spr_player_update(wram, &cpu);
    EXPECT_EQ(rec16(1, F_ANIM), 41);
    EXPECT_EQ(rd16(w_player_anim_applied), 5);
    frame_tasks();
    spr_player_update(wram, &cpu);
    EXPECT_EQ(rec16(1, F_ANIM), 41);
}

TEST_F(SprPlayerTest, HeldStepEndsAScriptedPose) {
    pose(7, 50, 0);
    anim_tile(50, 4, 3);
    player_at(7, 0, 0);
    spr_player_create(wram, &cpu);
    const u16 player = rd16(w_action_sprite);
    struct Case {
        u8 timer;
        u16 state;
        u8 carry;
        u16 flags_after;
    };
    // The state is the timer widened with its sign ($FF to $FFFF, $FD to $FFFD); only the held
    // step $FF sets carry and clears 0x2000 in the player flags.
    for (const Case& c : {Case{3, 3, 0, 0xA001}, Case{0xFF, 0xFFFF, 1, 0x8001}, Case{0xFD, 0xFFFD, 0, 0xA001}}) {
        wr8(rec(player) + F_TIMER, c.timer);
        wr16(w_player_flags, 0xA001);
        spr_player_update(wram, &cpu);
        EXPECT_EQ(rd16(w_player_anim_state), c.state);
        EXPECT_EQ(cpu.flag_c, c.carry);
        EXPECT_EQ(rd16(w_player_flags), c.flags_after);
    }
}

TEST_F(SprPlayerTest, PlayerWithoutAFreeRecordKeepsItsRecordNumber) {
    anim(1, {{frame(0x86, {}), 10}});
    // Forty creates of a frame with no pieces take every record without requesting any tile.
    for (int n = 0; n < 40; ++n) ASSERT_EQ(create(1), n);
    pose(1, 1, 0);
    // A preset record number of 3 shows that the failed create leaves it unchanged.
    wr16(w_action_sprite, 3);
    player_at(1, 0, 0);
    spr_player_create(wram, &cpu);
    EXPECT_EQ(rd16(w_action_sprite), 3);
}

class SprObjectTest : public SpriteTest {
protected:
    // Object slots are 16 bytes apart.
    static u32 slot(u32 k) { return w_object_slots + 16 * k; }
    void held(u8 flags, u8 b1, u8 state, u8 item, u16 anim_number, u16 sflags, u16 x, u16 y) {
        // The held record's layout: flag byte 0, bytes 1 and 2, the item at $10, the animation at
        // 6, sprite flags at 10, X at 12 and Y at 14.
        wr8(w_held_record + 0, flags);
        wr8(w_held_record + 1, b1);
        wr8(w_held_record + 2, state);
        wr8(w_held_record + 0x10, item);
        wr16(w_held_record + 6, anim_number);
        wr16(w_held_record + 10, sflags);
        wr16(w_held_record + 12, x);
        wr16(w_held_record + 14, y);
    }
};

TEST_F(SprObjectTest, SpawnFillsTheFirstFreeSlotAndItsSprite) {
    anim_tile(77, 12);
    ASSERT_EQ(create(77), 0);
    // $CAFE in every slot's word 8 shows that spawning leaves that word alone.
    for (u32 k = 0; k < 10; ++k) wr16(slot(k) + 8, 0xCAFE);
    // Slots 0, 1 and 3 are in use, so slot 2 is the first free one.
    for (u32 k : {0u, 1u, 3u}) wr8(slot(k), 1);
    held(1, 0x22, 2, 33, 77, 0x0040, 120, 130);
    spr_spawn(wram, &cpu);
    EXPECT_EQ(rd24(w_object_ptr), slot(2));
    EXPECT_EQ(rd8(slot(2) + 0), 1);
    EXPECT_EQ(rd8(slot(2) + 1), 0x22);
    EXPECT_EQ(rd8(slot(2) + 2), 2);
    EXPECT_EQ(rd8(slot(2) + 3), 33);
    // Word 4 of the slot holds the record number, 1 because record 0 is taken; the item moves from
    // the held record's byte $10 to slot byte 3.
    EXPECT_EQ(rd16(slot(2) + 4), 1);
    EXPECT_EQ(rd16(slot(2) + 6), 77);
    EXPECT_EQ(rd16(slot(2) + 8), 0xCAFE);
    EXPECT_EQ(rd16(slot(2) + 10), 0x0040);
    EXPECT_EQ(rd16(slot(2) + 12), 120);
    EXPECT_EQ(rd16(slot(2) + 14), 130);
    EXPECT_EQ(rec16(1, F_IN_USE), SPR_IN_USE);
    EXPECT_EQ(rec16(1, F_ANIM), 77);
    EXPECT_EQ(rec16(1, F_FLAGS), 0x0040);
    EXPECT_EQ(rec16(1, F_X), 120);
    EXPECT_EQ(rec16(1, 6), 0);  // user word

    // Nine in use: the tenth fills; ten in use: nothing changes.
    for (u32 k = 0; k < 9; ++k) wr8(slot(k), 1);
    spr_spawn(wram, &cpu);
    EXPECT_EQ(rd16(slot(9) + 4), 2);
    // Three records are now in use: the one created first and the two spawns.
    EXPECT_EQ(rd16(w_spr_count), 3);
    spr_spawn(wram, &cpu);
    EXPECT_EQ(rd16(w_spr_count), 3);
    // With every slot in use, the search ends one past the last slot.
    EXPECT_EQ(rd24(w_object_ptr), slot(10));

    // Clearing frees every slot and leaves the rest of each slot and the records as they were.
    spr_effects_clear(wram, &cpu);
    for (u32 k = 0; k < 10; ++k) EXPECT_EQ(rd8(slot(k)), 0) << k;
    EXPECT_EQ(rd16(slot(9) + 4), 2);
    EXPECT_EQ(rd8(slot(2) + 3), 33);
    // The object pointer goes back to the first slot.
    EXPECT_EQ(rd24(w_object_ptr), w_object_slots);
    EXPECT_EQ(rec16(2, F_IN_USE), SPR_IN_USE);
}

TEST_F(SprObjectTest, SpawnWithoutAFreeRecordLeavesTheSlotFree) {
    anim(1, {{frame(0x86, {}), 10}});
    for (int n = 0; n < 40; ++n) ASSERT_EQ(create(1), n);
    // A marked word 4 shows that the failed spawn wrote nothing into the slot.
    wr16(slot(0) + 4, 0x0011);
    held(1, 0, 2, 5, 1, 0, 0, 0);
    spr_spawn(wram, &cpu);
    EXPECT_EQ(rd8(slot(0)), 0);
    EXPECT_EQ(rd16(slot(0) + 4), 0x0011);
}

}  // namespace
