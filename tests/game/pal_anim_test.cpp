// The palette-animation channels.
#include <gtest/gtest.h>

#include "tests/game/pal_fixture.h"

namespace {

// Two test streams 0x100 bytes apart; each test writes its entries with put_stream before calling
// restart().
constexpr u32 STREAM_A = 0x819000, STREAM_B = 0x819100;

class PalAnimTest : public PalTest {
protected:
    // Stream entries as words and bytes: {colour, wait} steps, {0xFFFF} ends, {0xFFFE, at} jumps.
    struct Entry {
        u16 first;
        u32 arg;
    };
    // Lays the entries out back to back: a step is its colour word then one wait byte (3 bytes),
    // an end is its word alone (2 bytes), a jump is 0xFFFE then a 24-bit target (5 bytes). The
    // first test's stream thus spans 3 + 3 + 5 = 11 bytes.
    void put_stream(u32 at, std::initializer_list<Entry> entries) {
        u32 p = at;
        for (const Entry& e : entries) {
            romb_put16(rom, p, e.first);
            if (e.first == 0xFFFF) {
                p += 2;
            } else if (e.first == 0xFFFE) {
                romb_put24(rom, p + 2, e.arg);
                p += 5;
            } else {
                romb_put8(rom, p + 2, static_cast<u8>(e.arg));
                p += 3;
            }
        }
    }
    // pal_anim_start takes the stream from w_src_ptr, the channel in X, the palette row in Y and
    // the colour index in A.
    void start(u8 channel, u32 stream, u8 colour, u8 palette) {
        wr24(w_src_ptr, stream);
        cpu.x = channel;
        cpu.y = palette;
        call(pal_anim_start, colour);
    }
    // One tick; true when it queued the upload of palettes 0-7.
    bool tick() {
        // Clears the queue flag so that only a request made by this tick is seen.
        wr8(w_dmaq_pending, 0);
        call(pal_anim_tick);
        if (!pending(5)) return false;
        // 256 bytes are 128 colours, palettes 0-7 of 16 colours each; 0x22 in the B-bus register
        // names the CGRAM data port.
        EXPECT_EQ(dma_count(5), 256);
        EXPECT_EQ(dma(0x4351), 0x22);
        return true;
    }
    // Three pointer bytes per channel; a pointer of 0 marks a free channel.
    u32 ptr(u8 channel) const { return rd24(w_pal_anim_ptr + 3u * channel); }
};

TEST_F(PalAnimTest, StepsShowForTheirWaitPlusOneFramesAndJumpsCostNoFrame) {
    put_stream(STREAM_A, {{0x0111, 2}, {0x0222, 0}, {0xFFFE, STREAM_A}});
    restart();
    start(4, STREAM_A, 3, 2);
    wr8(PAL_FLAG, 1);  // the tick writes into the screen buffer whatever the flag was
    // Wait 2 shows 0x0111 for ticks 1-3 and wait 0 shows 0x0222 for tick 4; the jump back is taken
    // in the same tick as the next step, so tick 5 already shows 0x0111 again.
    const u16 want[] = {0x0111, 0x0111, 0x0111, 0x0222, 0x0111, 0x0111, 0x0111, 0x0222, 0x0111};
    for (u32 t = 0; t < std::size(want); ++t) {
        EXPECT_TRUE(tick());
        EXPECT_EQ(colour(w_palette_buffer, 2 * 16 + 3), want[t]) << "tick " << t + 1;
    }
    EXPECT_EQ(colour(w_palette_night, 2 * 16 + 3), 0);
}

TEST_F(PalAnimTest, AnEndEntryFreesTheChannelAtTheNextTickAndTheLastColourStays) {
    put_stream(STREAM_A, {{0x7C00, 1}, {0x0001, 5}, {0xFFFF, 0}});
    restart();
    // A stale wait that pal_anim_start must reset to 0.
    wr8(w_pal_anim_wait + 4, 7);
    start(4, STREAM_A, 15, 9);  // palette 9 lies beyond the upload, but the buffer changes
    EXPECT_EQ(rd8(w_pal_anim_wait + 4), 0);
    EXPECT_TRUE(tick());
    EXPECT_EQ(colour(w_palette_buffer, 9 * 16 + 15), 0x7C00);
    EXPECT_TRUE(tick());  // counting down alone still sends the palettes
    EXPECT_TRUE(tick());
    EXPECT_EQ(colour(w_palette_buffer, 9 * 16 + 15), 0x0001);
    EXPECT_TRUE(tick());  // the end entry stops the channel whatever wait is left
    EXPECT_EQ(ptr(4), 0u);
    EXPECT_FALSE(tick());
    EXPECT_EQ(colour(w_palette_buffer, 9 * 16 + 15), 0x0001);
    // Freeing clears only the pointer: the wait, colour and palette bytes keep their last values.
    EXPECT_EQ(rd8(w_pal_anim_wait + 4), 5);
    EXPECT_EQ(rd8(w_pal_anim_colour + 4), 15);
    EXPECT_EQ(rd8(w_pal_anim_palette + 4), 9);
}

TEST_F(PalAnimTest, ScanStopsAtTheFirstFreePresetChannelAndChannelsZeroToThreeNeedTheirState) {
    put_stream(STREAM_A, {{0x0001, 0}, {0xFFFE, STREAM_A}});
    put_stream(STREAM_B, {{0x0002, 0}, {0xFFFE, STREAM_B}});
    restart();
    // Channels 5 and 15 drive colours 1 and 2 of palette 0, channels 0 and 2 colours 12 and 14;
    // channel 4 stays free.
    start(5, STREAM_A, 1, 0);
    start(15, STREAM_A, 2, 0);
    start(0, STREAM_B, 12, 0);
    start(2, STREAM_B, 14, 0);
    struct Case {
        u16 state;
        bool upload;
        u16 colour1, colour12;
    };
    const Case cases[] = {
        {0x0000, false, 0, 0},
        {0x0001, false, 0, 0},
        {0x0002, true, 0, 2},
        {0x0008, true, 0, 2},
    };
    // State 0x0001 leaves channels 0-3 idle, 0x0002 or 0x0008 runs them; channel 5 never runs here
    // because the scan of 4 onward meets the free channel 4 first.
    for (const Case& c : cases) {
        fill(w_palette_buffer, 0);
        wr16(w_state_flags, c.state);
        EXPECT_EQ(tick(), c.upload) << c.state;
        EXPECT_EQ(colour(w_palette_buffer, 1), c.colour1) << c.state;
        EXPECT_EQ(colour(w_palette_buffer, 12), c.colour12) << c.state;
        EXPECT_EQ(colour(w_palette_buffer, 14), c.colour12) << c.state;
    }
    // With channel 4 running the scan reaches 5 but stops at the free 6 before 15.
    start(4, STREAM_A, 3, 0);
    wr16(w_state_flags, 0);
    fill(w_palette_buffer, 0);
    // Colour 2 stays 0, showing that channel 15 was not reached.
    EXPECT_TRUE(tick());
    EXPECT_EQ(colour(w_palette_buffer, 3), 1);
    EXPECT_EQ(colour(w_palette_buffer, 1), 1);
    EXPECT_EQ(colour(w_palette_buffer, 2), 0);
}

TEST_F(PalAnimTest, PickRunsThePresetOfTheMapAndHour) {
    // Six words per map, so map 1's row starts 12 bytes after map 0's.
    const u32 map0 = PAL_ANIM_MAP_TABLE, map1 = PAL_ANIM_MAP_TABLE + 12;
    const u16 words0[6] = {0xD934, 0xFFFF, 0xFFFF, 0xD96B, 0xC36C, 0xFFFF};
    const u16 words1[6] = {0xD934, 0xD934, 0xD934, 0x1234, 0xD934, 0x0000};  // gated
    for (u32 i = 0; i < 6; ++i) {
        romb_put16(rom, map0 + 2 * i, words0[i]);
        romb_put16(rom, map1 + 2 * i, words1[i]);
    }
    restart();
    struct Case {
        u8 map, hour, season;
        u32 stream4, stream5;
    };
    const Case cases[] = {
        {0, 6, 0, 0x80ECE4, 0x80ECF5},  // preset 41
        {0, 17, 0, 0x80ED06, 0x80ED17}, // preset 42
        {0, 10, 0, 0, 0},               // no preset in the bracket
        {0, 20, 0, 0x80DD5B, 0x80DD78}, // preset 0
        {1, 6, 1, 0, 0},                // gated map in summer
        {1, 6, 2, 0x80ECE4, 0x80ECF5},  // and in fall
        {1, 17, 3, 0, 0},               // an address that names no preset
    };
    for (const Case& c : cases) {
        call(pal_anim_clear_all);
        wr8(w_map_id, c.map);
        wr8(w_hour, c.hour);
        wr8(w_season, c.season);
        // The stack pointer must come back unchanged on every path, including those that start no
        // preset.
        const u16 s = cpu.s;
        call(pal_anim_pick);
        EXPECT_EQ(cpu.s, s);
        EXPECT_EQ(ptr(4), c.stream4) << int(c.map) << " " << int(c.hour);
        EXPECT_EQ(ptr(5), c.stream5) << int(c.map) << " " << int(c.hour);
        if (c.stream4 == 0) continue;
        EXPECT_EQ(rd8(w_pal_anim_palette + 4), 4);
        // Preset 0 puts its second row on colour 10, presets 41 and 42 on colour 11.
        EXPECT_EQ(rd8(w_pal_anim_colour + 5), c.stream4 == 0x80DD5B ? 10 : 11);
    }
}

TEST_F(PalAnimTest, PresetTableMatchesTheGamesLayout) {
    ASSERT_EQ(PAL_ANIM_PRESETS.size(), 51u);
    for (u32 n = 0; n < PAL_ANIM_PRESETS.size(); ++n) {
        const PalAnimPreset& p = PAL_ANIM_PRESETS[n];
        // Each preset follows the one before it by 27 bytes per row plus one; preset 49 is not
        // bound by this spacing after preset 48.
        if (n + 1 < PAL_ANIM_PRESETS.size() && n != 48) {
            EXPECT_EQ(PAL_ANIM_PRESETS[n + 1].address - p.address, 27 * p.rows.size() + 1) << n;
        }
        for (u32 i = 0; i < p.rows.size(); ++i) {
            // Rows take channels 4, 5, 6 and so on in order.
            EXPECT_EQ(p.rows[i].channel, 4 + i) << n;
            EXPECT_EQ(p.rows[i].bank, 0x80) << n;
            EXPECT_LT(p.rows[i].colour, 16) << n;
        }
    }
    EXPECT_EQ(PAL_ANIM_PRESETS[49].rows[3].stream, 0xEEA2);
    EXPECT_EQ(PAL_ANIM_PRESETS[49].rows[3].palette, 6);
}

TEST_F(PalAnimTest, ClearsFreeChannelsAndKeepTheirOtherBytes) {
    for (u8 n = 0; n < 16; ++n) {
        start(n, STREAM_A, n, n);
        wr8(w_pal_anim_wait + n, 3);
    }
    // pal_anim_clear_from frees channels 6 to 15; pal_anim_clear_one then frees channel 4, leaving
    // 0-3 and 5 running.
    cpu.y = 6;
    call(pal_anim_clear_from);
    call(pal_anim_clear_one, 4);
    for (u8 n = 0; n < 16; ++n) {
        EXPECT_EQ(ptr(n), (n < 6 && n != 4) ? STREAM_A : 0u) << int(n);
        EXPECT_EQ(rd8(w_pal_anim_wait + n), 3);
        EXPECT_EQ(rd8(w_pal_anim_colour + n), n);
    }
    call(pal_anim_clear_all);
    for (u8 n = 0; n < 16; ++n) EXPECT_EQ(ptr(n), 0u);
    // pal_anim_clear_all does not touch the stream pointer that the last pal_anim_start left.
    EXPECT_NE(rd24(w_src_ptr), 0u);
}

}  // namespace
