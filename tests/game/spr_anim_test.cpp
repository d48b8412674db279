// The animation tick: step marks, held steps, the end mark and steps that wait for their tiles.
#include <gtest/gtest.h>

#include "tests/game/spr_fixture.h"

namespace {

constexpr u32 F_IN_USE = 0, F_FRAME = 16, F_TIMER = 18;

using SprAnimTest = SpriteTest;

TEST_F(SprAnimTest, StepMarksHoldCountAndFree) {
    const u16 f1 = frame(0x86, {{1, 0, 0, 0}}), f2 = frame(0x86, {{2, 0, 0, 0}});
    anim(1, {{f1, 1}, {f2, 0}});          // the second step holds ($FF after its first tick)
    anim(2, {{f1, 1}, {f2, SPR_TIMER_END}});  // an end mark reached by advancing counts down
    anim(3, {{f1, SPR_TIMER_END}});       // an end mark as first step frees at the first tick
    ASSERT_EQ(create(1), 0);
    ASSERT_EQ(create(2), 1);
    ASSERT_EQ(create(3), 2);

    struct Tick {
        u8 timer0, timer1;
        bool live2;
    };
    const Tick want[] = {{0, 0, false}, {0xFF, 0xFD, false}, {0xFF, 0xFC, false}, {0xFF, 0xFB, false}};
    for (const Tick& w : want) {
        frame_tasks();
        EXPECT_EQ(rec8(0, F_TIMER), w.timer0);
        EXPECT_EQ(rec8(1, F_TIMER), w.timer1);
        EXPECT_EQ(rec16(2, F_IN_USE) != 0, w.live2);
    }
    EXPECT_EQ(rec16(0, F_FRAME), f2);
    on_record(0, spr_state_get);
    EXPECT_EQ(rd16(w_spr_result), 0xFFFF);

    // Record 2 was freed with its piece still requested: the stream served the request into the
    // freed record's piece slot, and its slot keeps the reference.
    EXPECT_EQ(piece_slot(2, 0), resident(1));
    EXPECT_EQ(requests(), 0);
    EXPECT_EQ(refs(63), 0);  // its pending piece dropped no slot's reference
}

TEST_F(SprAnimTest, StepWaitsWhileItsFrameHasAPendingTile) {
    const u16 f1 = frame(0x86, {{1, 0, 0, 0}}), f2 = frame(0x86, {{2, 0, 0, 0}}), f3 = frame(0x86, {{3, 0, 0, 0}});
    anim(1, {{f1, 1}, {f2, 1}, {f3, 1}});
    ASSERT_EQ(create(1), 0);
    frame_tasks();  // timer 1 -> 0; tile 1 resident
    spr_anim_tick(wram, &cpu);  // to f2, whose tile is requested; timer 1 -> 0
    ASSERT_EQ(rec16(0, F_FRAME), f2);
    ASSERT_EQ(piece_slot(0, 0), SPR_SLOT_PENDING);
    for (int i = 0; i < 3; ++i) {
        spr_anim_tick(wram, &cpu);
        EXPECT_EQ(rec16(0, F_FRAME), f2);
        EXPECT_EQ(rec8(0, F_TIMER), 0);
    }
    spr_tiles_stream(wram, &cpu);
    spr_anim_tick(wram, &cpu);
    EXPECT_EQ(rec16(0, F_FRAME), f3);
}

TEST_F(SprAnimTest, TickVisitsOnlyRecordsBelowTheCount) {
    anim_tile(1, 1, 5);
    ASSERT_EQ(create(1), 0);
    ASSERT_EQ(create(1), 1);
    wr16(w_spr_count, 1);
    spr_anim_tick(wram, &cpu);
    EXPECT_EQ(rec8(0, F_TIMER), 4);
    EXPECT_EQ(rec8(1, F_TIMER), 5);
    wr16(w_spr_count, 0);
    spr_anim_tick(wram, &cpu);
    EXPECT_EQ(rec8(0, F_TIMER), 4);
}

}  // namespace
