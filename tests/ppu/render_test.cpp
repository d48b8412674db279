// Line composition: background modes, scrolling, the mode-7 plane, colour math, brightness, mosaic
// and forced blank, on small hand-built scenes.
#include "tests/ppu/ppu_fixture.h"

namespace {

using PpuRenderTest = PpuTest;

struct TileCase {
    const char* name;
    u8 mode;        // BGMODE value
    i32 layer;
    i32 bpp;
    u16 entry_bits;  // flips and palette of the map entry
    u16 hofs, vofs;
    u8 bgsc_size;    // BGnSC bits 0-1
    u32 map_offset;  // word offset of the entry from the map base
    i32 x, row;      // where the marked pixel shows
    u8 cgram;        // the CGRAM index it shows
};

// A dot of value 3 at pixel (5, 6) of tile 1, placed at tile-map column 3, row 2 (plus screen
// offsets), shows at picture column 29, plane row 22 (output row 21) without scrolling.
TEST_F(PpuRenderTest, BackgroundModesDrawAKnownTile) {
    const TileCase cases[] = {
        {"mode0 bg1", 0, 0, 2, 0x0400, 0, 0, 0, 2 * 32 + 3, 29, 21, 0 + 4 + 3},
        {"mode0 bg2", 0, 1, 2, 0x0800, 0, 0, 0, 2 * 32 + 3, 29, 21, 32 + 8 + 3},
        {"mode0 bg3", 0, 2, 2, 0x0000, 0, 0, 0, 2 * 32 + 3, 29, 21, 64 + 3},
        {"mode0 bg4", 0, 3, 2, 0x1C00, 0, 0, 0, 2 * 32 + 3, 29, 21, 96 + 28 + 3},
        {"mode1 bg1", 1, 0, 4, 0x0C00, 0, 0, 0, 2 * 32 + 3, 29, 21, 48 + 3},
        {"mode1 bg2", 1, 1, 4, 0x0400, 0, 0, 0, 2 * 32 + 3, 29, 21, 16 + 3},
        {"mode1 bg3", 1, 2, 2, 0x0400, 0, 0, 0, 2 * 32 + 3, 29, 21, 4 + 3},
        {"mode2 bg1", 2, 0, 4, 0x0400, 0, 0, 0, 2 * 32 + 3, 29, 21, 16 + 3},
        {"mode2 bg2", 2, 1, 4, 0x0000, 0, 0, 0, 2 * 32 + 3, 29, 21, 3},
        {"mode3 bg1", 3, 0, 8, 0x1C00, 0, 0, 0, 2 * 32 + 3, 29, 21, 3},
        {"mode3 bg2", 3, 1, 4, 0x0400, 0, 0, 0, 2 * 32 + 3, 29, 21, 16 + 3},
        {"hflip", 1, 0, 4, 0x4000, 0, 0, 0, 2 * 32 + 3, 24 + 2, 21, 3},
        {"vflip", 1, 0, 4, 0x8000, 0, 0, 0, 2 * 32 + 3, 29, 16 + 1 - 1, 3},
        {"hscroll 3", 1, 0, 4, 0x0000, 3, 0, 0, 2 * 32 + 3, 26, 21, 3},
        {"vscroll 5", 1, 0, 4, 0x0000, 0, 5, 0, 2 * 32 + 3, 29, 16, 3},
        {"vscroll 0x1FF", 1, 0, 4, 0x0000, 0, 0x1FF, 0, 2 * 32 + 3, 29, 22, 3},
        {"second screen by x", 1, 0, 4, 0x0000, 256, 0, 1, 1024 + 2 * 32 + 3, 29, 21, 3},
        {"second screen by y", 1, 0, 4, 0x0000, 0, 256, 2, 1024 + 2 * 32 + 3, 29, 21, 3},
        {"fourth screen", 1, 0, 4, 0x0000, 256, 256, 3, 3072 + 2 * 32 + 3, 29, 21, 3},
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.name);
        ppu_reset(ppu);
        for (u16& v : ppu->vram) v = 0;
        for (i32 i = 0; i < 256; ++i) colour(static_cast<u8>(i), bgr(static_cast<u32>(i) & 31, (i >> 5) & 7, 1));
        colour(0, bgr(0, 0, 31));
        const u32 map = 0x4000;
        w(static_cast<u8>(0x07 + c.layer), static_cast<u8>((map >> 8) | c.bgsc_size));
        w(0x0B, 0x00);
        w(0x0C, 0x00);
        dot_tile(0, 1, c.bpp, 5, 6, 3);
        ppu->vram[map + c.map_offset] = static_cast<u16>(1 | c.entry_bits);
        w(0x05, c.mode);
        w(static_cast<u8>(0x0D + 2 * c.layer), static_cast<u8>(c.hofs));
        w(static_cast<u8>(0x0D + 2 * c.layer), static_cast<u8>(c.hofs >> 8));
        w(static_cast<u8>(0x0E + 2 * c.layer), static_cast<u8>(c.vofs));
        w(static_cast<u8>(0x0E + 2 * c.layer), static_cast<u8>(c.vofs >> 8));
        w(0x2C, static_cast<u8>(1 << c.layer));
        w(0x00, 0x0F);
        render();
        const u16 col = ppu->cgram[c.cgram];
        EXPECT_EQ(px(c.x, c.row), ppu_rgb(col & 31, (col >> 5) & 31, col >> 10));
        EXPECT_EQ(px(c.x + 1, c.row), ppu_rgb(0, 0, 31));
        EXPECT_EQ(px(c.x, c.row + 1), ppu_rgb(0, 0, 31));
    }
}

TEST_F(PpuRenderTest, SixteenPixelTilesAndTheirFlips) {
    // Tile 1 as a 16x16 tile is made of 8x8 tiles 1, 2, 17 and 18; mark the lower right one.
    for (i32 flips = 0; flips < 4; ++flips) {
        SCOPED_TRACE(flips);
        ppu_reset(ppu);
        for (u16& v : ppu->vram) v = 0;
        colour(7, bgr(31, 0, 0));
        dot_tile(0, 18, 4, 5, 6, 7);
        w(0x07, 0x40);
        ppu->vram[0x4000 + 32 + 3] = static_cast<u16>(1 | flips << 14);
        w(0x05, 0x11);
        w(0x2C, 0x01);
        w(0x00, 0x0F);
        render();
        const i32 lx = (flips & 1) ? 15 - 13 : 13, ly = (flips & 2) ? 15 - 14 : 14;
        EXPECT_EQ(px(48 + lx, 16 + ly - 1), ppu_rgb(31, 0, 0));
    }
}

TEST_F(PpuRenderTest, Mode7PlaneAndItsOutsideModes) {
    // Identity matrix: the plane pixel (x, line) shows at column x of line `line`.
    w16(0x1B, 0x0100);
    w16(0x1C, 0x0000);
    w16(0x1D, 0x0000);
    w16(0x1E, 0x0100);
    for (i32 i = 0; i < 64; ++i) {
        ppu->vram[0 * 64 + i] |= 0x1100;  // tile 0: every pixel 0x11
        ppu->vram[2 * 64 + i] |= 0x2200;
        ppu->vram[3 * 64 + i] |= 0x3300;
    }
    ppu->vram[2 * 64 + 6 * 8 + 5] = 0x4200;
    ppu->vram[2 * 128 + 3] = (ppu->vram[2 * 128 + 3] & 0xFF00) | 2;  // map (3, 2) = tile 2
    for (i32 ty = 0; ty < 128; ++ty) ppu->vram[ty * 128] = (ppu->vram[ty * 128] & 0xFF00) | 3;  // column 0 = tile 3
    colour(0x11, bgr(1, 0, 0));
    colour(0x22, bgr(2, 0, 0));
    colour(0x33, bgr(3, 0, 0));
    colour(0x42, bgr(31, 31, 0));
    colour(0, bgr(0, 0, 9));
    w(0x05, 0x07);
    w(0x2C, 0x01);
    w(0x00, 0x0F);
    render();
    EXPECT_EQ(px(29, 21), ppu_rgb(31, 31, 0));
    EXPECT_EQ(px(28, 21), ppu_rgb(2, 0, 0));
    EXPECT_EQ(px(2, 21), ppu_rgb(3, 0, 0));
    EXPECT_EQ(px(40, 21), ppu_rgb(1, 0, 0));

    // Scrolled to plane x 1023: column 0 is inside, column 1 beyond the plane.
    w16(0x0D, 1023);
    const struct {
        u8 m7sel;
        u32 beyond;
    } outside[] = {{0x00, ppu_rgb(3, 0, 0)}, {0x80, ppu_rgb(0, 0, 9)}, {0xC0, ppu_rgb(1, 0, 0)}};
    for (const auto& o : outside) {
        SCOPED_TRACE(o.m7sel);
        w(0x1A, o.m7sel);
        render();
        EXPECT_EQ(px(0, 50), ppu_rgb(1, 0, 0));  // plane column 1023: tile 127 of row 6 is tile 0
        EXPECT_EQ(px(1, 50), o.beyond);
    }
    // Modes 4-6 are drawn as the mode-7 plane.
    w16(0x0D, 0);
    w(0x1A, 0);
    w(0x05, 0x05);
    render();
    EXPECT_EQ(px(29, 21), ppu_rgb(31, 31, 0));
    // Horizontal flip: column x shows plane column 255 - x.
    w(0x05, 0x07);
    w(0x1A, 0x01);
    render();
    EXPECT_EQ(px(255 - 29, 21), ppu_rgb(31, 31, 0));
}

// Mode 1: BG1 shows CGRAM 1 everywhere (main screen), BG2 CGRAM 2 everywhere (sub screen).
class PpuMathTest : public PpuTest {
protected:
    void scene() {
        solid_tile(0, 0, 4, 1);
        solid_tile(0x2000, 0, 4, 2);
        w(0x07, 0x40);
        w(0x08, 0x44);
        w(0x0B, 0x20);
        w(0x05, 0x01);
        w(0x2C, 0x01);
        w(0x00, 0x0F);
    }
};

TEST_F(PpuMathTest, AddSubtractHalfAndClip) {
    struct Case {
        const char* name;
        u16 main, sub, coldata;
        u8 ts, cgwsel, cgadsub;
        u32 red;  // the 8-bit red channel expected
    };
    const u8 T31 = ppu_c8(31);
    const Case cases[] = {
        {"add sub", bgr(20, 0, 0), bgr(25, 0, 0), 0, 0x02, 0x02, 0x01, T31},
        {"add sub half", bgr(20, 0, 0), bgr(25, 0, 0), 0, 0x02, 0x02, 0x41, ppu_c8(22)},
        {"subtract below zero", bgr(5, 0, 0), bgr(9, 0, 0), 0, 0x02, 0x02, 0x81, 0},
        {"subtract below zero half", bgr(5, 0, 0), bgr(9, 0, 0), 0, 0x02, 0x02, 0xC1, 0},
        {"subtract half", bgr(20, 0, 0), bgr(9, 0, 0), 0, 0x02, 0x02, 0xC1, ppu_c8(5)},
        {"coldata add", bgr(3, 0, 0), 0, bgr(10, 0, 0), 0x00, 0x00, 0x01, ppu_c8(13)},
        {"coldata add half", bgr(3, 0, 0), 0, bgr(10, 0, 0), 0x00, 0x00, 0x41, ppu_c8(6)},
        {"empty sub screen adds coldata unhalved", bgr(3, 0, 0), 0, bgr(10, 0, 0), 0x00, 0x02, 0x41, ppu_c8(13)},
        {"clip always, add sub", bgr(20, 0, 0), bgr(7, 0, 0), 0, 0x02, 0xC2, 0x01, ppu_c8(7)},
        {"clip always, no math", bgr(20, 0, 0), bgr(7, 0, 0), 0, 0x02, 0xC2, 0x00, 0},
        {"math never", bgr(20, 0, 0), bgr(7, 0, 0), 0, 0x02, 0x32, 0x01, ppu_c8(20)},
        {"layer not selected", bgr(20, 0, 0), bgr(7, 0, 0), 0, 0x02, 0x02, 0x02, ppu_c8(20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ppu_reset(ppu);
        scene();
        colour(1, c.main);
        colour(2, c.sub);
        colour(0, 0);
        ppu->regs.coldata = c.coldata;
        w(0x2D, c.ts);
        w(0x30, c.cgwsel);
        w(0x31, c.cgadsub);
        render();
        EXPECT_EQ(px(100, 100), c.red << 16);
    }
}

TEST_F(PpuMathTest, ColourWindowRegionsAndSpriteMath) {
    scene();
    colour(1, bgr(10, 0, 0));
    ppu->regs.coldata = bgr(5, 0, 0);
    w(0x26, 100);  // window 1 = [100, 150] as the colour window
    w(0x27, 150);
    w(0x25, 0x20);
    w(0x31, 0x01);
    // Clip outside the window, math only inside.
    w(0x30, 0x50);
    render();
    EXPECT_EQ(px(99, 10), 0u);
    EXPECT_EQ(px(100, 10), ppu_c8(15) << 16);
    EXPECT_EQ(px(150, 10), ppu_c8(15) << 16);
    EXPECT_EQ(px(151, 10), 0u);
    // Clip inside, math only outside.
    w(0x30, 0xA0);
    render();
    EXPECT_EQ(px(99, 10), ppu_c8(15) << 16);
    EXPECT_EQ(px(120, 10), 0u);

    // Sprites: palettes 0-3 never take colour math; palettes 4-7 follow CGADSUB bit 4.
    w(0x30, 0x00);
    w(0x31, 0x10);
    w(0x2C, 0x11);
    hide_sprites();
    solid_tile(0, 0x20, 4, 1);
    sprite(0, 40, 40, 0x20, 0x32);  // palette 1, in front of BG1
    sprite(1, 60, 40, 0x20, 0x3A);  // palette 5
    colour(128 + 16 + 1, bgr(1, 0, 0));
    colour(128 + 80 + 1, bgr(1, 0, 0));
    render();
    EXPECT_EQ(px(41, 41), ppu_c8(1) << 16);
    EXPECT_EQ(px(61, 41), ppu_c8(6) << 16);
}

TEST_F(PpuMathTest, Mode0MathTakesBg4ButNotBg2) {
    for (i32 n = 0; n < 4; ++n) w(static_cast<u8>(0x07 + n), static_cast<u8>(0x40 + 4 * n));
    solid_tile(0x1000, 0, 2, 1);
    w(0x0B, 0x11);
    w(0x0C, 0x11);
    w(0x05, 0x00);
    w(0x2C, 0x0A);  // BG2 and BG4 on the main screen
    w(0x00, 0x0F);
    colour(32 + 1, bgr(4, 0, 0));
    colour(96 + 1, bgr(4, 0, 0));
    ppu->regs.coldata = bgr(3, 0, 0);
    w(0x31, 0x08);
    render();
    EXPECT_EQ(px(10, 10), ppu_c8(4) << 16);  // BG2 is in front and takes no math
    w(0x2C, 0x08);
    render();
    EXPECT_EQ(px(10, 10), ppu_c8(7) << 16);
}

TEST_F(PpuMathTest, BrightnessAndForcedBlank) {
    const u8 b7[9] = {0, 3, 7, 11, 15, 19, 22, 26, 30};
    ppu_lut_build_brightness(ppu, 7);
    for (i32 c = 0; c < 9; ++c) EXPECT_EQ(ppu->color_lut[c], b7[c]);
    EXPECT_EQ(ppu->color_lut[31], 119);
    ppu_lut_build_brightness(ppu, 15);
    for (u32 c = 0; c < 32; ++c) EXPECT_EQ(ppu->color_lut[c], ppu_c8(c));

    scene();
    colour(1, bgr(31, 16, 8));
    for (u8 b : {0, 7, 15}) {
        w(0x00, b);
        render();
        const u32 t[3] = {ppu_c8(31) * b / 15, ppu_c8(16) * b / 15, ppu_c8(8) * b / 15};
        EXPECT_EQ(px(5, 5), t[0] << 16 | t[1] << 8 | t[2]) << int(b);
    }
    // Forced blank: black over the full width, margins included; no sprite line.
    width = 256 + 2 * 40;
    w(0x00, 0x8F);
    hide_sprites();
    sprite(0, 10, 10, 0, 0);
    render(PPU_FLAGS_DEFAULT, 40, 40);
    for (i32 x = -40; x < 296; ++x) EXPECT_EQ(px(x, 50), 0u) << x;
    EXPECT_EQ(ppu->obj_line_used, 0);
}

TEST_F(PpuRenderTest, MosaicRunsAndTheirWindowStart) {
    // Tile 0 pixel (c, r) = (c & 3) * 4 + (r & 3): its value tells the sampled plane column and row.
    std::array<u8, 64> p{};
    for (i32 r0 = 0; r0 < 8; ++r0)
        for (i32 c = 0; c < 8; ++c) p[static_cast<size_t>(r0 * 8 + c)] = static_cast<u8>((c & 3) * 4 + (r0 & 3));
    tile(0, 0, 4, p);
    for (i32 i = 0; i < 16; ++i) colour(static_cast<u8>(i), bgr(static_cast<u32>(i), 0, 0));
    w(0x07, 0x40);
    w(0x05, 0x01);
    w(0x2C, 0x01);
    w(0x00, 0x0F);
    w(0x06, 0x11);  // size 2, BG1
    render();
    auto value = [&](i32 x, i32 row) { return (px(x, row) >> 16) >> 3; };
    EXPECT_EQ(value(3, 2), 10u);  // line 3: plane row 2, column 2
    EXPECT_EQ(value(5, 5), 2u);   // line 6: row 6, column 4
    EXPECT_EQ(value(4, 5), 2u);

    // Width 4 with a window masking 0..5: the span starting at 6 samples 6 for 6-7, then 8 for 8-11.
    w(0x06, 0x31);
    w16(0x0E, 1);
    w(0x26, 0);
    w(0x27, 5);
    w(0x23, 0x02);
    w(0x2E, 0x01);
    render();
    EXPECT_EQ(value(6, 9), 9u);
    EXPECT_EQ(value(7, 9), 9u);
    EXPECT_EQ(value(8, 9), 1u);
    EXPECT_EQ(value(11, 9), 1u);
    EXPECT_EQ(px(5, 9), 0u);

    // A size written during a frame changes the start table from the next frame on.
    ppu_begin_frame(ppu, frame.data(), 1024, PPU_FLAGS_DEFAULT);
    ppu_render_line(ppu, 0);
    w(0x06, 0x71);
    ppu_render_line(ppu, 1);
    EXPECT_EQ(ppu->lut_mosaic, 4);
    ppu_render_line(ppu, 0);
    EXPECT_EQ(ppu->lut_mosaic, 8);
}

}  // namespace
