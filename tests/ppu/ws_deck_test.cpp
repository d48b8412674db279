// The widescreen tile-map cache: entries by world position, the fetch for side columns, and the
// mirror of VRAM tile-map writes.
#include "ppu/ws_deck.h"
#include "tests/ppu/ppu_fixture.h"

namespace {

using WsDeckTest = PpuTest;

TEST_F(WsDeckTest, EntriesByWorldPosition) {
    u16 v = 0;
    EXPECT_EQ(ws_deck_peek_entry(0, 10, 2, &v), 0);
    ws_deck_enable(0, 512, 0);
    ws_deck_put_entry(0, 10, 2, 0x1234);
    EXPECT_EQ(ws_deck_peek_entry(0, 10, 2, &v), 2);
    EXPECT_EQ(v, 0x1234);
    ws_deck_put_entry(0, 10, 2, 0x4321);  // a stale entry is replaced: a conflict
    ws_deck_store_entry(0, 11, 2, 0x0042);
    EXPECT_EQ(ws_deck_peek_entry(0, 11, 2, nullptr), 1);
    ws_deck_put_entry(0, 11, 2, 0x0043);  // a fresh one is not
    EXPECT_EQ(ws_deck_get_entry(0, 11, 2, &v), 1);
    EXPECT_EQ(v, 0x0042);
    ws_deck_put_entry(0, 5000, 2, 1);  // beyond the world: only counted
    WsDeckSummary sum;
    ws_deck_get_summary(0, &sum);
    EXPECT_EQ(sum.writes, 2u);
    EXPECT_EQ(sum.conflicts, 1u);
    ws_deck_forget_entry(0, 10, 2);
    EXPECT_EQ(ws_deck_get_entry(0, 10, 2, &v), 0);
    EXPECT_EQ(ws_deck_get_entry(0, 4096, 0, &v), 0);
    ws_deck_enable(2, 0, 0);  // no such deck
    ws_deck_get_summary(5, &sum);
    EXPECT_EQ(sum.writes, 0u);
    EXPECT_EQ(ws_deck_in_use(0), 0);  // active only from the next update
}

TEST_F(WsDeckTest, SideColumnsFetchFromTheCache) {
    // Mode 1 BG1: every map entry tile 1 (red); the cache holds tile 2 (green) at world column 63,
    // row 2, which side column -8 of lines 17-24 reaches with the origin at x 512.
    solid_tile(0, 1, 4, 1);
    solid_tile(0, 2, 4, 2);
    for (i32 i = 0; i < 1024; ++i) ppu->vram[0x4000 + i] = 1;
    colour(1, bgr(31, 0, 0));
    colour(2, bgr(0, 31, 0));
    w(0x07, 0x40);
    w(0x05, 0x01);
    w(0x2C, 0x01);
    w(0x00, 0x0F);
    ws_deck_enable(0, 512, 0);
    ws_ylog_estimate(ppu);
    ws_deck_enable(0, 512, 0);  // stays enabled for the next update
    ASSERT_EQ(ws_deck_in_use(0), 1);
    ws_deck_store_entry(0, 63, 2, 2);
    width = 256 + 2 * 16;
    render(PPU_FLAGS_DEFAULT, 16, 16);
    EXPECT_EQ(px(-8, 17), ppu_rgb(0, 31, 0));
    EXPECT_EQ(px(-9, 17), ppu_rgb(31, 0, 0));
    EXPECT_EQ(px(0, 17), ppu_rgb(31, 0, 0));
    WsDeckSummary sum;
    ws_deck_get_summary(0, &sum);
    EXPECT_GT(sum.hits_left, 0u);
    EXPECT_GT(sum.unresolved_right, 0u);
    // A fill entry answers the misses.
    ws_deck_set_fill_entry(0, 2);
    render(PPU_FLAGS_DEFAULT, 16, 16);
    EXPECT_EQ(px(260, 17), ppu_rgb(0, 31, 0));
    EXPECT_EQ(px(255, 17), ppu_rgb(31, 0, 0));

    // VRAM tile-map writes are mirrored to their world position: map word 2 * 32 + 5 of the origin's
    // screen (x 512 = world column 64).
    w(0x15, 0x80);
    w(0x16, 0x45);
    w(0x17, 0x40);
    w(0x18, 0x99);
    w(0x19, 0x00);
    u16 v = 0;
    EXPECT_EQ(ws_deck_get_entry(0, 69, 2, &v), 1);
    EXPECT_EQ(v, 0x0099);
}

}  // namespace
