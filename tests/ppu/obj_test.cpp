// Sprites: sizes, flips, tile layout, their order, the per-line limits and the overlay sprites.
#include "tests/ppu/ppu_fixture.h"

namespace {

// Mode 1 with only sprites on the main screen; sprite tiles at VRAM word 0.
class PpuObjTest : public PpuTest {
protected:
    void SetUp() override {
        PpuTest::SetUp();
        hide_sprites();
        w(0x05, 0x01);
        w(0x2C, 0x10);
        w(0x00, 0x0F);
        colour(0, 0);
        for (i32 p = 0; p < 8; ++p)
            for (i32 v = 1; v < 16; ++v) colour(static_cast<u8>(128 + 16 * p + v), bgr(static_cast<u32>(p + 1), static_cast<u32>(v), 0));
    }
    // The (palette, value) a pixel shows, from the colours set up above; (-1, -1) for black.
    std::pair<i32, i32> at(i32 x, i32 row) {
        const u32 c = px(x, row);
        if (c == 0) return {-1, -1};
        return {static_cast<i32>((c >> 16) >> 3) - 1, static_cast<i32>(((c >> 8) & 0xFF) >> 3)};
    }
};

TEST_F(PpuObjTest, SizesFlipsAndTileLayout) {
    struct Case {
        u8 obsel;
        bool large;
        i32 size;
    };
    const Case cases[] = {{0x00, false, 8}, {0x00, true, 16}, {0x20, true, 32}, {0x40, true, 64},
                          {0x60, false, 16}, {0xA0, false, 32}, {0xE0, true, 32}};
    // Each tile marks its own pixel (1, 2) with a value from its number, so the tile layout shows too.
    for (u32 t = 0; t < 256; ++t) dot_tile(0, t, 4, 1, 2, static_cast<u8>(1 + (t % 15)));
    for (const Case& c : cases) {
        for (i32 flips = 0; flips < 4; ++flips) {
            SCOPED_TRACE(testing::Message() << "size " << c.size << " flips " << flips);
            w(0x01, c.obsel);
            hide_sprites();
            sprite(0, 20, 30, 0x00, static_cast<u8>(0x04 | flips << 6), c.large);
            render();
            // Tile row 0, column 0 (tile 0) at local (1, 2); the last tile of the sprite (tile
            // 0x11 * (size/8 - 1)) at local (size - 7, size - 6).
            const i32 last = 0x11 * (c.size / 8 - 1);
            const i32 lx0 = (flips & 1) ? c.size - 2 : 1, ly0 = (flips & 2) ? c.size - 3 : 2;
            const i32 lx1 = (flips & 1) ? 6 : c.size - 7, ly1 = (flips & 2) ? 5 : c.size - 6;
            EXPECT_EQ(at(20 + lx0, 30 + ly0), std::make_pair(2, 1));
            EXPECT_EQ(at(20 + lx1, 30 + ly1), std::make_pair(2, 1 + last % 15));
        }
    }
    // The tile column wraps inside its row of 16 tiles: a 16x16 sprite of tile 0x0F uses 0x00 on its right.
    w(0x01, 0x00);
    hide_sprites();
    sprite(0, 50, 60, 0x0F, 0x00, true);
    render();
    EXPECT_EQ(at(50 + 8 + 1, 60 + 2), std::make_pair(0, 1));
    EXPECT_EQ(at(50 + 1, 60 + 2 + 8), std::make_pair(0, 1 + 0x1F % 15));
    // The second name table: (OBSEL bits 3-4 + 1) * 4K words above the first.
    solid_tile(0x1000 * 2, 5, 4, 9);
    w(0x01, 0x08);
    hide_sprites();
    sprite(0, 80, 80, 0x05, 0x01);
    render();
    EXPECT_EQ(at(83, 83), std::make_pair(0, 9));
}

TEST_F(PpuObjTest, PlacementWrapsAndRowsBeyondTheBottom) {
    for (u32 t = 0; t < 0x40; ++t) solid_tile(0, t, 4, 3);
    w(0x01, 0x20);
    // y 240 and size 32: rows 16-31 on output rows 0-15.
    dot_tile(0, 0x20, 4, 0, 0, 5);
    sprite(0, 10, 240, 0x00, 0x00, true);
    render();
    EXPECT_EQ(at(10, 0), std::make_pair(0, 5));
    EXPECT_EQ(at(10, 15), std::make_pair(0, 3));
    EXPECT_EQ(at(10, 16), std::make_pair(-1, -1));
    // A 9-bit x of 508 is x -4.
    hide_sprites();
    sprite(0, 508, 100, 0x00, 0x00, false);
    render();
    EXPECT_EQ(at(3, 100), std::make_pair(0, 3));
    EXPECT_EQ(at(4, 100), std::make_pair(-1, -1));
}

TEST_F(PpuObjTest, FirstSpriteIsInFrontWhateverThePriorities) {
    solid_tile(0, 1, 4, 1);
    solid_tile(0, 2, 4, 2);
    sprite(0, 10, 10, 1, 0x00);  // priority 0
    sprite(1, 14, 10, 2, 0x30);  // priority 3
    render();
    EXPECT_EQ(at(15, 12), std::make_pair(0, 1));
    EXPECT_EQ(at(20, 12), std::make_pair(0, 2));
    // With OAMADDH bit 7 the evaluation starts at OAMADDL >> 1: sprite 1 is now first.
    w(0x02, 2);
    w(0x03, 0x80);
    render();
    EXPECT_EQ(at(15, 12), std::make_pair(0, 2));

    // Against the backgrounds: priority 2 is in front of BG1's low tiles, behind its high ones.
    w(0x03, 0x00);
    solid_tile(0x2000, 0, 4, 1);
    w(0x07, 0x40);
    w(0x0B, 0x02);
    w(0x2C, 0x11);
    colour(1, bgr(0, 0, 31));
    for (i32 i = 0; i < 32; ++i) ppu->vram[0x4000 + i] = 0x2000;  // tile-map row 0: high priority
    hide_sprites();
    sprite(0, 10, 2, 1, 0x20);
    sprite(1, 10, 20, 1, 0x20);
    render();
    EXPECT_EQ(px(12, 4), ppu_rgb(0, 0, 31));
    EXPECT_EQ(at(12, 22), std::make_pair(0, 1));
}

TEST_F(PpuObjTest, LineLimits) {
    solid_tile(0, 1, 4, 1);
    // 33 sprites in range: the 33rd sets range-over, is neither drawn nor counted.
    for (i32 s = 0; s < 33; ++s) sprite(s, 7 * s, 50, 1, static_cast<u8>(s == 32 ? 0x02 : 0x00));
    render(PPU_FLAG_LINE_RENDERER);
    EXPECT_EQ(ppu->range_over, 1);
    EXPECT_EQ(ppu->time_over, 0);
    EXPECT_EQ(at(7 * 32 + 7, 51), std::make_pair(-1, -1));
    EXPECT_EQ(r(0x3E), 0x41);
    render(PPU_FLAG_LINE_RENDERER | PPU_FLAG_NO_SPRITE_LIMIT);
    EXPECT_EQ(ppu->range_over, 0);
    EXPECT_EQ(at(7 * 32 + 7, 51), std::make_pair(1, 1));

    // Nine 32x32 sprites make 36 slivers: the frontmost draws only its two left slivers.
    hide_sprites();
    w(0x01, 0x20);
    for (u32 t = 0; t < 256; ++t) solid_tile(0, t, 4, 2);
    for (i32 s = 0; s < 9; ++s) sprite(s, 24 * s, 100, 0, static_cast<u8>(s == 0 ? 0x02 : 0x00), true);
    render(PPU_FLAG_LINE_RENDERER);
    EXPECT_EQ(ppu->time_over, 1);
    EXPECT_EQ(ppu->range_over, 0);
    EXPECT_EQ(at(15, 110), std::make_pair(1, 2));
    EXPECT_EQ(at(16, 110), std::make_pair(-1, -1));
    EXPECT_EQ(r(0x3E), 0x81);
    render(PPU_FLAG_LINE_RENDERER | PPU_FLAG_NO_SPRITE_LIMIT);
    EXPECT_EQ(ppu->time_over, 0);
    EXPECT_EQ(at(16, 110), std::make_pair(1, 2));
    // A 64-pixel sprite at x 256 without side columns lies at -256 and counts toward nothing.
    hide_sprites();
    w(0x01, 0x40);
    sprite(0, 256, 100, 0, 0, true);
    for (i32 s = 1; s < 33; ++s) sprite(s, 0, 100, 0, 0, false);
    render(PPU_FLAG_LINE_RENDERER);
    EXPECT_EQ(ppu->range_over, 0);
}

TEST_F(PpuObjTest, OverlaysByDepthOrderAndPriority) {
    solid_tile(0, 1, 4, 1);
    sprite(0, 10, 10, 1, 0x00);
    sprite(1, 20, 10, 1, 0x02);
    // Two overlays over 8..31, rows 8..15: a red one behind sprite 0 (depth 0), a green one behind
    // sprite 1 only (depth 1); where they overlap the smaller depth wins.
    std::vector<i16> red(24 * 8, static_cast<i16>(0x8000 | bgr(31, 0, 0)));
    std::vector<i16> green(24 * 8, static_cast<i16>(0x8000 | bgr(0, 31, 0)));
    green[0] = 0;  // transparent at (8, 8)
    const PpuOverlay list[] = {
        {8, 8, 24, 8, 24, 3, 0, 1, 1, green.data()},
        {8, 8, 24, 8, 24, 3, 0, 0, 2, red.data()},
    };
    ppu_set_overlays(ppu, list, 2);
    render();
    EXPECT_EQ(at(12, 12), std::make_pair(0, 1));  // sprite 0 in front of both
    EXPECT_EQ(px(24, 12), ppu_rgb(31, 0, 0));      // red (depth 0) in front of sprite 1
    EXPECT_EQ(px(9, 9), ppu_rgb(31, 0, 0));
    EXPECT_EQ(px(8, 8), ppu_rgb(31, 0, 0));

    // Depth 127 lies behind every sprite but shows where none is; equal depth: smaller order wins.
    const PpuOverlay back[] = {
        {8, 8, 24, 8, 24, 3, 0, 127, 5, red.data()},
        {8, 8, 24, 8, 24, 3, 0, 127, 4, green.data()},
    };
    ppu_set_overlays(ppu, back, 2);
    render();
    EXPECT_EQ(at(12, 12), std::make_pair(0, 1));
    EXPECT_EQ(at(24, 12), std::make_pair(1, 1));
    EXPECT_EQ(px(9, 9), ppu_rgb(0, 31, 0));
    EXPECT_EQ(px(8, 8), ppu_rgb(31, 0, 0));

    // Records failing their checks draw nothing.
    const PpuOverlay bad[] = {
        {40, 8, 8, 8, 24, 3, 0, 0, 0, red.data()},
        {50, 8, 8, 8, 24, 4, 0, 0, 1, red.data()},
        {60, 8, 8, 8, 24, 3, 0, -1, 1, red.data()},
        {70, 8, 8, 8, 4, 3, 0, 0, 1, red.data()},
        {80, 8, 8, 8, 24, 3, 0, 0, 1, nullptr},
    };
    ppu_set_overlays(ppu, bad, 5);
    render();
    for (i32 x : {40, 50, 60, 70, 80}) EXPECT_EQ(px(x + 1, 9), 0u) << x;

    // The overlay's priority ranks it against the backgrounds like a sprite's; its colour math
    // follows its own flag.
    solid_tile(0x2000, 0, 4, 1);
    w(0x07, 0x40);
    w(0x0B, 0x02);
    w(0x2C, 0x11);
    colour(1, bgr(0, 0, 10));
    ppu->regs.coldata = bgr(0, 0, 5);
    w(0x31, 0x10);
    const PpuOverlay pri[] = {
        {100, 8, 8, 8, 24, 0, 1, 0, 1, red.data()},
        {110, 8, 8, 8, 24, 2, 1, 0, 1, red.data()},
        {120, 8, 8, 8, 24, 2, 0, 0, 1, red.data()},
    };
    ppu_set_overlays(ppu, pri, 3);
    render();
    EXPECT_EQ(px(101, 9), ppu_rgb(0, 0, 10));
    EXPECT_EQ(px(111, 9), ppu_rgb(31, 0, 5));
    EXPECT_EQ(px(121, 9), ppu_rgb(31, 0, 0));
    ppu_set_overlays(ppu, nullptr, 3);
    EXPECT_EQ(ppu->overlay_count, 0u);
}

TEST_F(PpuObjTest, TrackingMarksMovingSprites) {
    sprite(3, 10, 10, 1, 0);
    render();
    EXPECT_EQ(ppu->track_moving[3], 0);
    sprite(3, 15, 10, 1, 0);
    render();
    EXPECT_EQ(ppu->track_moving[3], 4);
    render();
    EXPECT_EQ(ppu->track_moving[3], 3);
    sprite(3, 15, 10, 2, 0);  // a new identity starts over
    render();
    EXPECT_EQ(ppu->track_moving[3], 0);
    SpriteTrackSnapshot snap;
    ppu_track_get(ppu, &snap);
    EXPECT_EQ(snap.track_x[3], 15);
    ppu_track_reset(ppu);
    EXPECT_EQ(ppu->track_line, -1);
    ppu_track_set(ppu, &snap);
    EXPECT_EQ(ppu->track_x[3], 15);
}

}  // namespace
