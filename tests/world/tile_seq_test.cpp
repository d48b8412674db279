// Tile sequences played frame by frame, and winter tracks.
#include <gtest/gtest.h>

#include <string>

#include "game/farm/farm.h"
#include "game/world/tile_draw.h"
#include "game/world/tile_seq.h"
#include "tests/world/map_fixture.h"

namespace {

// Each test writes sequence records into the synthetic ROM, starts one and then runs the task once
// per frame, watching w_tile_seq_ptr and the first map cells.
class TileSeqTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        // The winter test addresses its cell as 64 * 6 + 5 under this width class.
        wr8(w_map_width_class, 4);
        // Metatile n (1-3) marks cell n of row 0 with code 30 + n when drawn.
        for (u16 n = 1; n <= 3; ++n)
            trom_metatile(rom, n, {static_cast<u16>(0x80 * n), 1, 1, static_cast<u16>(30 + n)});
    }
    // The sequence number goes in A, and X and Y are zero.
    void start(u16 n) { run(tile_seq_start, n, 0, 0); }
    void frame() { tile_seq_task(wram, &cpu); }
};

// Trace: step 1 is drawn in frame 1 and waits 0 + 1 frame; the empty step runs in frame 2 and
// waits 3 frames; step 2 is drawn in frame 5 and waits 256 frames; step 3 is drawn in frame 261
// and waits 1 frame; the end is reached in frame 262.
TEST_F(TileSeqTest, StepsWaitTheirDelayPlusOneFrame) {
    // Each call writes one step at the given address and returns the address after it; the first
    // number is the metatile and the last is the delay.
    u32 at = trom_seq_step(rom, TROM_RECORDS, 1, 16, 0, 0);
    at = trom_seq_step(rom, at, 0, 0, 0, 2);   // draws nothing, still waits
    at = trom_seq_step(rom, at, 2, 32, 0, 255);
    at = trom_seq_step(rom, at, 3, 48, 0, 0);
    trom_seq_end(rom, at);
    trom_seq(rom, 4, TROM_RECORDS);
    start(4);
    EXPECT_EQ(rd24(w_tile_seq_ptr), TROM_RECORDS);
    EXPECT_EQ(rd16(0x7E007E), 4);
    EXPECT_EQ(cpu.x, 12);

    u32 seen[4] = {};
    u32 ended = 0;
    // Records the first frame in which each cell shows its code and the frame in which the pointer
    // drops to 0; the loop stops at the end or after 300 frames.
    for (u32 f = 1; f <= 300 && ended == 0; ++f) {
        frame();
        for (u32 n = 1; n <= 3; ++n)
            if (seen[n] == 0 && rd8(w_map_tiles + n) == 30 + n) seen[n] = f;
        if (rd24(w_tile_seq_ptr) == 0) ended = f;
    }
    EXPECT_EQ(seen[1], 1u);    // the first step in the first frame after the start
    EXPECT_EQ(seen[2], 5u);    // delay 0, then the empty step's 2 + 1 frames
    EXPECT_EQ(seen[3], 261u);  // 255 waits 256 frames
    EXPECT_EQ(ended, 262u);
    // The empty step uses metatile 0, and nothing ever writes cell 0.
    EXPECT_EQ(rd8(w_map_tiles), 0);
}

// a jumps to b, b jumps to c, the step at c is drawn, and the record after it jumps to d, where
// the sequence ends.
TEST_F(TileSeqTest, JumpsAreFollowedInTheSameFrame) {
    const u32 a = TROM_RECORDS, b = TROM_RECORDS + 0x100, c = 0x8B9000, d = 0x8BA000;
    trom_seq_jump(rom, a, b);
    trom_seq_jump(rom, b, c);  // a jump to a jump
    trom_seq_jump(rom, trom_seq_step(rom, c, 1, 16, 0, 0), d);
    trom_seq_end(rom, d);
    trom_seq(rom, 9, a);
    start(9);
    frame();
    EXPECT_EQ(rd8(w_map_tiles + 1), 31);
    // After the step is drawn, the pointer rests on the jump that follows the step, which has not
    // been followed yet.
    EXPECT_EQ(rd24(w_tile_seq_ptr), c + TILE_SEQ_STEP_BYTES);
    frame();  // a jump to the end ends in that frame
    EXPECT_EQ(rd24(w_tile_seq_ptr), 0u);
}

// Sequence 1 draws metatile 1 and then waits 201 frames before metatile 3. Starting sequence 2 two
// frames in draws metatile 2 in the very next frame, and metatile 3 is never drawn.
TEST_F(TileSeqTest, StartingAnotherDropsTheRestAndItsWait) {
    trom_seq_end(rom, trom_seq_step(rom, trom_seq_step(rom, TROM_RECORDS, 1, 16, 0, 200), 3, 48, 0, 0));
    trom_seq_end(rom, trom_seq_step(rom, TROM_RECORDS + 0x40, 2, 32, 0, 0));
    trom_seq(rom, 1, TROM_RECORDS);
    trom_seq(rom, 2, TROM_RECORDS + 0x40);
    start(1);
    frame();
    frame();
    start(2);
    frame();
    EXPECT_EQ(rd8(w_map_tiles + 2), 32);
    frame();
    EXPECT_EQ(rd24(w_tile_seq_ptr), 0u);
    EXPECT_EQ(rd8(w_map_tiles + 3), 0);
}

// A loop made only of jumps draws nothing, and the task clears the pointer within one frame.
TEST_F(TileSeqTest, AJumpLoopWithoutAStepEndsTheSequence) {
    const u32 a = TROM_RECORDS, b = TROM_RECORDS + 0x10;
    trom_seq_jump(rom, a, b);
    trom_seq_jump(rom, b, a);
    trom_seq(rom, 3, a);
    start(3);
    frame();
    EXPECT_EQ(rd24(w_tile_seq_ptr), 0u);
}

// The five codes share one info record, yet code 3 is refused, so the code list is checked apart
// from the record.
TEST_F(TileSeqTest, WinterTrackOnlyInWinterOnTheListedMapsAndCodes) {
    trom_metatile(rom, TILE_WINTER_TRACK, {0x0300, 1, 1, 0});
    for (u8 code : {1, 2, 3, 168, 246}) trom_info(rom, TROM_INFO, code, {0, 0, 0, 0x01});
    wr24(w_tile_table_ptr, TROM_INFO);
    wr16(w_player_track_x, 80);
    wr16(w_player_track_y, 96);
    struct Case {
        u8 season, map, code;
        u16 winter_mask;  // the season mask of winter
        bool drawn;
    };
    // The drawn cases sit at maps 0, 3, 16 and 20 with season 3; the refused maps 4, 15 and 21 lie
    // next to them.
    const Case cases[] = {
        {3, 0, 1, 0xFFFF, true},    {3, 3, 2, 0xFFFF, true},    {3, 16, 168, 0xFFFF, true},
        {3, 20, 246, 0xFFFF, true}, {0, 0, 1, 0xFFFF, false},   {2, 0, 1, 0xFFFF, false},
        {3, 4, 1, 0xFFFF, false},   {3, 15, 1, 0xFFFF, false},  {3, 21, 1, 0xFFFF, false},
        {3, 0, 3, 0xFFFF, false},   {3, 0, 1, 0x0002, false},  // the cell's masks do not match
    };
    for (const Case& c : cases) {
        // Only winter's mask changes between cases; the other three masks stay 0xFFFF.
        trom_masks(rom, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF, 0xFFFF, c.winter_mask});
        // The pending flag is cleared so each case sees only its own call.
        wr8(w_dmaq_pending, 0);
        wr8(w_season, c.season);
        wr8(w_map_id, c.map);
        wr8(w_map_tiles + 64 * 6 + 5, c.code);
        tile_winter_track(wram, &cpu);
        const std::string what =
            std::to_string(c.season) + " " + std::to_string(c.map) + " " + std::to_string(c.code);
        EXPECT_EQ(rd8(w_dmaq_pending), c.drawn ? 0x0C : 0) << what;
        if (c.drawn) {
            // For column 5 and row 6 this is 0x6000 + 10 + 384 = 0x618A.
            EXPECT_EQ(rd16(w_dmaq_dest + 4), 0x6000 + 2 * 5 + 64 * 6) << what;
        }
        // The track reaches the screen only through the DMA queue, and the map image in WRAM stays
        // untouched.
        EXPECT_EQ(rd16(w_bg_map_image + 512 * 6 + 20), 0) << what;
    }
    // While w_event_flags word 1 bit 3 is set the probe sees nothing.
    wr8(w_season, 3);
    wr8(w_map_id, 0);
    wr8(w_map_tiles + 64 * 6 + 5, 1);
    wr16(w_event_word(1), 0x0008);
    tile_winter_track(wram, &cpu);
    EXPECT_EQ(rd8(w_dmaq_pending), 0);
}

}  // namespace
