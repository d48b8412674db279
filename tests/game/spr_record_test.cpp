// Sprite records: creation, moves, animation changes, state reads and release.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/spr_fixture.h"

namespace {

// Byte offsets of the fields inside one sprite record. The fields up to F_FRAME are words read
// with rec16; F_TIMER and F_PIECES are single bytes read with rec8.
constexpr u32 F_IN_USE = 0, F_ANIM = 2, F_FLAGS = 4, F_USER = 6, F_X = 8, F_Y = 10, F_START = 12,
              F_NEXT = 14, F_FRAME = 16, F_TIMER = 18, F_PIECES = 19;

using SprRecordTest = SpriteTest;

// Creation fills every field from its arguments and from the animation's first step. frame_tasks
// then walks the steps. A move and a state read touch only their own fields, and release frees the
// record while its tile stays resident.
TEST_F(SprRecordTest, RecordLivesThroughCreateMoveAnimationAndRelease) {
    const u16 f1 = frame(0x86, {{5, 0, 0, 0}}), f2 = frame(0x86, {{6, 0, 0, 0}}), f3 = frame(0x86, {{7, 0, 0, 0}});
    const u16 start = anim(3, {{f1, 2}, {f2, 1}, {f3, 3}});
    // The checks below show the arguments in order: animation 3, x 100, y 50, flags 0x0040 and
    // user word 0xBEEF. The return value is the record index.
    ASSERT_EQ(create(3, 100, 50, 0x0040, 0xBEEF), 0);
    EXPECT_EQ(rd16(w_spr_count), 1);
    EXPECT_EQ(rd16(w_spr_offset), 0);
    EXPECT_EQ(rec16(0, F_IN_USE), SPR_IN_USE);
    EXPECT_EQ(rec16(0, F_ANIM), 3);
    EXPECT_EQ(rec16(0, F_FLAGS), 0x0040);
    EXPECT_EQ(rec16(0, F_USER), 0xBEEF);
    EXPECT_EQ(rec16(0, F_X), 100);
    EXPECT_EQ(rec16(0, F_Y), 50);
    EXPECT_EQ(rec16(0, F_START), start);
    // Each step takes three bytes, a frame word and a duration byte, so right after creation the
    // next-step pointer already points at the second step.
    EXPECT_EQ(rec16(0, F_NEXT), start + 3);
    EXPECT_EQ(rec16(0, F_FRAME), f1);
    EXPECT_EQ(rec8(0, F_TIMER), 2);
    EXPECT_EQ(rec8(0, F_PIECES), 1);
    // The piece's slot stays pending until the tile stream runs; creation only queues one request,
    // for tile 5.
    EXPECT_EQ(piece_slot(0, 0), SPR_SLOT_PENDING);
    EXPECT_EQ(requests(), 1);

    // Each step shows for its duration counted from the first tick; the end of the list goes back
    // to the first step, whose tile is still resident and comes back without a transfer.
    const std::vector<u16> shown = {f1, f1, f2, f3, f3, f3, f1, f1, f2, f3};
    // With durations 2, 1 and 3, ticks 1-2 show f1, tick 3 shows f2 and ticks 4-6 show f3. Ticks
    // 7-10 then repeat f1, f1, f2, f3.
    for (size_t t = 0; t < shown.size(); ++t) {
        frame_tasks();
        EXPECT_EQ(rec16(0, F_FRAME), shown[t]) << "tick " << t + 1;
        // frame_tasks also streams tiles, so even on a tick that changes the tile, the piece has
        // its slot before this check.
        EXPECT_NE(piece_slot(0, 0), SPR_SLOT_PENDING) << "tick " << t + 1;
    }
    // Tiles 5, 6 and 7 took slots 0, 1 and 2 in request order. Only the shown frame's tile holds a
    // reference; the others drop to 0 but stay mapped.
    EXPECT_EQ(rd16(w_spr_slots_issued), 3);
    EXPECT_EQ(piece_slot(0, 0), 2);  // tile 7 in slot 2
    EXPECT_EQ(refs(2), 1);
    EXPECT_EQ(refs(0) + refs(1), 0);

    // A move changes position and flags only.
    wr16(w_spr_x, 120);
    wr16(w_spr_y, 60);
    wr16(w_spr_flags, 0x0080);
    // The animation word is set to the animation already running, and spr_pos_set must still leave
    // the current frame alone.
    wr16(w_spr_anim, 3);
    on_record(0, spr_pos_set);
    // Result 0 marks a live record; further down, a free record gives 1.
    EXPECT_EQ(rd16(w_spr_result), 0);
    EXPECT_EQ(rec16(0, F_X), 120);
    EXPECT_EQ(rec16(0, F_Y), 60);
    EXPECT_EQ(rec16(0, F_FLAGS), 0x0080);
    EXPECT_EQ(rec16(0, F_USER), 0xBEEF);
    EXPECT_EQ(rec16(0, F_FRAME), f3);

    wr16(w_spr_x, 0);
    wr16(w_spr_user, 0);
    // The state read refills the zeroed work area with x and the user word from the record, and
    // returns the timer with carry set.
    on_record(0, spr_state_get);
    EXPECT_EQ(rd16(w_spr_x), 120);
    EXPECT_EQ(rd16(w_spr_user), 0xBEEF);
    EXPECT_EQ(rd16(w_spr_result), rec8(0, F_TIMER));
    EXPECT_EQ(cpu.flag_c, 1);

    // Release clears the in-use word, drops slot 2's reference and sets the piece back to pending,
    // while the tile map still points tile 7 at slot 2.
    on_record(0, spr_release);
    EXPECT_EQ(rec16(0, F_IN_USE), 0);
    EXPECT_EQ(refs(2), 0);
    EXPECT_EQ(piece_slot(0, 0), SPR_SLOT_PENDING);
    EXPECT_EQ(resident(7), 2);  // the tile stays in its slot for a later frame

    // A free record: no move, and a state read leaves the work area as it was.
    wr16(w_spr_x, 7);
    // On a free record, spr_pos_set reports 1 and the record's x keeps 120 rather than the 7 just
    // written.
    on_record(0, spr_pos_set);
    EXPECT_EQ(rd16(w_spr_result), 1);
    EXPECT_EQ(rec16(0, F_X), 120);
    wr16(w_spr_anim, 0x5555);
    on_record(0, spr_state_get);
    EXPECT_EQ(rd16(w_spr_anim), 0x5555);
    EXPECT_EQ(rd16(w_spr_x), 7);
    on_record(0, spr_release);  // releasing a free record drops nothing
    EXPECT_EQ(refs(2), 0);
}

// At most 40 records can be live, and each creation returns the lowest free index.
TEST_F(SprRecordTest, CreationTakesTheLowestFreeRecordUntilFortyAreLive) {
    anim(1, {{frame(0x86, {}), 10}});  // a frame of no pieces never waits for a tile
    for (int n = 0; n < 40; ++n) ASSERT_EQ(create(1), n);
    EXPECT_EQ(rd16(w_spr_count), 40);

    // The 17 is a marker: a failed creation must leave w_spr_record untouched while it reports
    // 0xFFFF in the result word and in A, with carry set.
    wr16(w_spr_record, 17);
    EXPECT_EQ(create(1), -1);
    EXPECT_EQ(rd16(w_spr_result), 0xFFFF);
    EXPECT_EQ(cpu.a, 0xFFFF);
    EXPECT_EQ(cpu.flag_c, 1);
    EXPECT_EQ(rd16(w_spr_record), 17);

    // Records 5 and 2 are freed; the next two creations take 2 first, then 5, and the count is
    // back at 40.
    on_record(5, spr_release);
    on_record(2, spr_release);
    EXPECT_EQ(create(1), 2);
    EXPECT_EQ(create(1), 5);
    EXPECT_EQ(rd16(w_spr_count), 40);

    // After a reset the count starts again from 0.
    spr_records_reset(wram, &cpu);
    EXPECT_EQ(rd16(w_spr_count), 0);
    EXPECT_EQ(create(1), 0);
    EXPECT_EQ(rd16(w_spr_count), 1);
}

// A piece still waiting for its tile blocks both release and animation change. The record stays in
// use, the result word keeps its 0x1234 marker and the animation stays 20.
TEST_F(SprRecordTest, PendingTileHoldsReleaseAndAnimationChange) {
    const u16 fa = frame(0x86, {{9, 0, 0, 0}});
    const u16 fb1 = frame(0x86, {{10, 0, 0, 0}}), fb2 = frame(0x86, {{11, 0, 0, 0}});
    anim(20, {{fa, 5}});
    const u16 start_b = anim(21, {{fb1, 1}, {fb2, 4}});
    ASSERT_EQ(create(20, 1, 2), 0);

    on_record(0, spr_release);
    EXPECT_EQ(rec16(0, F_IN_USE), SPR_IN_USE);
    wr16(w_spr_anim, 21);
    wr16(w_spr_result, 0x1234);
    on_record(0, spr_anim_set);
    EXPECT_EQ(rd16(w_spr_result), 0x1234);
    EXPECT_EQ(rec16(0, F_ANIM), 20);

    // Once the stream has given tile 9 its slot, the change goes through. It copies the flags,
    // user word and position from the work area, starts at fb1 and drops the old tile's reference.
    spr_tiles_stream(wram, &cpu);
    wr16(w_spr_anim, 21);
    wr16(w_spr_flags, 0x0040);
    wr16(w_spr_user, 3);
    wr16(w_spr_x, 30);
    wr16(w_spr_y, 40);
    on_record(0, spr_anim_set);
    EXPECT_EQ(rd16(w_spr_result), 0);
    EXPECT_EQ(rec16(0, F_ANIM), 21);
    EXPECT_EQ(rec16(0, F_FLAGS), 0x0040);
    EXPECT_EQ(rec16(0, F_USER), 3);
    EXPECT_EQ(rec16(0, F_X), 30);
    EXPECT_EQ(rec16(0, F_START), start_b);
    EXPECT_EQ(rec16(0, F_FRAME), fb1);
    EXPECT_EQ(refs(0), 0);  // tile 9's slot was dropped

    // The same animation again restarts it from its first step.
    for (int i = 0; i < 2; ++i) frame_tasks();
    ASSERT_EQ(rec16(0, F_FRAME), fb2);
    // w_spr_anim still holds 21, so this call asks for the animation already running. It goes back
    // to fb1 with timer 1 and points the next-step pointer at the second step.
    on_record(0, spr_anim_set);
    EXPECT_EQ(rec16(0, F_FRAME), fb1);
    EXPECT_EQ(rec8(0, F_TIMER), 1);
    EXPECT_EQ(rec16(0, F_NEXT), start_b + 3);
}

// Animations up to 609 take their data from bank 0x86, and 610 and above from bank 0x87. Each case
// checks the start pointer, the two direct-page bytes that receive the bank, and the queued tile
// request.
TEST_F(SprRecordTest, AnimationNumberChoosesTheBankOfItsData) {
    struct Case {
        u16 anim;
        u8 bank;
        u16 tile;
    };
    for (const Case& c : {Case{609, 0x86, 100}, Case{610, 0x87, 200}, Case{700, 0x87, 300}}) {
        SCOPED_TRACE(c.anim);
        const u16 start = anim_tile(c.anim, c.tile);
        const int r = create(c.anim);
        ASSERT_GE(r, 0);
        EXPECT_EQ(rec16(r, F_START), start);
        EXPECT_EQ(rd8(0x7E0077), c.bank);
        EXPECT_EQ(rd8(0x7E007A), c.bank);
        // The write index has just moved past the newest four-byte request.
        const u16 w = static_cast<u16>(rd16(w_spr_req_write) - 4);
        EXPECT_EQ(rd16(w_spr_tile_requests + w), c.tile);
        // A request is the tile number followed by the address of the piece's slot byte, which
        // lies 20 bytes into the record.
        EXPECT_EQ(rd16(w_spr_tile_requests + w + 2), (rec(r) & 0xFFFF) + 20);
    }
    // The table entries the three read: 609 at $86:8080 + 1218, 610 and 700 from $87:8080.
    EXPECT_EQ(romb_get8(rom, 0x868080 + 1218) | (romb_get8(rom, 0x868081 + 1218) << 8), rec16(0, F_START));
    EXPECT_EQ(romb_get8(rom, 0x878080) | (romb_get8(rom, 0x878081) << 8), rec16(1, F_START));
}

// The timer byte is sign-extended into the 16-bit result and A: 0xFF gives 0xFFFF and 0xFD gives
// 0xFFFD, while 5 and 0x7F keep their values.
TEST_F(SprRecordTest, StateReadSignExtendsTheTimer) {
    anim_tile(1, 1);
    ASSERT_EQ(create(1), 0);
    for (const auto& [timer, state] : {std::pair<u8, u16>{0xFF, 0xFFFF}, {0xFD, 0xFFFD}, {5, 5}, {0x7F, 0x7F}}) {
        wr8(rec(0) + F_TIMER, timer);
        on_record(0, spr_state_get);
        EXPECT_EQ(rd16(w_spr_result), state);
        EXPECT_EQ(cpu.a, state);
    }
}

// A frame of 20 pieces is cut to 16, which gives 16 requests and slots 0 to 15.
TEST_F(SprRecordTest, FrameOfMoreThanSixteenPiecesStaysInsideItsRecord) {
    const u16 f = frame_raw(0x86, 20, {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 0, 0, 0}, {5, 0, 0, 0},
                                       {6, 0, 0, 0}, {7, 0, 0, 0}, {8, 0, 0, 0}, {9, 0, 0, 0}, {10, 0, 0, 0},
                                       {11, 0, 0, 0}, {12, 0, 0, 0}, {13, 0, 0, 0}, {14, 0, 0, 0}, {15, 0, 0, 0},
                                       {16, 0, 0, 0}, {17, 0, 0, 0}, {18, 0, 0, 0}, {19, 0, 0, 0}, {20, 0, 0, 0}});
    anim(2, {{f, 3}});
    // Record 1 is filled with a byte pattern first, so any write past the end of record 0 during
    // creation, streaming or release shows up in the final check.
    for (u32 b = 0; b < SPR_RECORD_SIZE; ++b) wr8(rec(1) + b, static_cast<u8>(0xA0 + b));
    ASSERT_EQ(create(2), 0);
    EXPECT_EQ(rec8(0, F_PIECES), 16);
    EXPECT_EQ(requests(), 16);
    frame_tasks();
    for (u32 k = 0; k < 16; ++k) EXPECT_EQ(piece_slot(0, k), k);
    on_record(0, spr_release);
    for (u32 b = 0; b < SPR_RECORD_SIZE; ++b) ASSERT_EQ(rd8(rec(1) + b), 0xA0 + b) << b;
}

}  // namespace
