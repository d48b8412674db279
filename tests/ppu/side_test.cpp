// Widescreen side columns: which layers reach them, how mirrored, repeated and stretched layers are
// spread into them, and sprites standing there.
#include <vector>

#include "tests/ppu/ppu_fixture.h"
#include "tests/support/ppu_scene.h"

namespace {

// A 384-column frame (64 columns each side). BG1 shows map column c as red 1 + c % 15 (a 64-wide
// map), BG2 is solid green, BG3 solid blue; TM picks the layers.
class PpuSideTest : public PpuTest {
protected:
    void SetUp() override {
        PpuTest::SetUp();
        width = 256 + 2 * 64;
        for (u32 t = 1; t < 16; ++t) solid_tile(0, t, 4, static_cast<u8>(t));
        for (i32 c = 0; c < 64; ++c)
            for (i32 row = 0; row < 32; ++row)
                ppu->vram[0x4000 + (c >= 32 ? 1024 : 0) + row * 32 + (c & 31)] = static_cast<u16>(1 + c % 15);
        solid_tile(0x2000, 0, 4, 2);
        for (i32 i = 0; i < 1024; ++i) ppu->vram[0x4800 + i] = 0x0400;  // BG2: palette 1
        solid_tile(0x3000, 0, 2, 3);
        for (i32 i = 0; i < 1024; ++i) ppu->vram[0x5000 + i] = 0x1C00;  // BG3: palette 7
        w(0x07, 0x41);
        w(0x08, 0x48);
        w(0x09, 0x50);
        w(0x0B, 0x20);
        w(0x0C, 0x03);
        w(0x05, 0x01);
        w(0x00, 0x0F);
        for (i32 i = 1; i < 16; ++i) colour(static_cast<u8>(i), bgr(static_cast<u32>(i), 0, 0));
        colour(18, bgr(0, 20, 0));
        colour(31, bgr(0, 0, 20));
        hide_sprites();
    }
    // Renders with the frame driver's side settings for the masks.
    void render_sides(u8 tm, u8 exclude, u8 mirror, u8 wrap, i32 left = 64, i32 right = 64) {
        w(0x2C, tm);
        frame.assign(static_cast<size_t>(width) * 224, 0xDEADBEEF);
        ppu_begin_frame(ppu, frame.data(), static_cast<u32>(width) * 4, PPU_FLAGS_DEFAULT);
        ppu_set_side_max(ppu, 64);
        ppu_set_side_extra(ppu, left, right, 0);
        ppu_set_side_exclude(ppu, exclude);
        ppu_set_side_mirror(ppu, mirror);
        ppu_set_side_wrap(ppu, wrap);
        for (i32 line = 0; line <= 224; ++line) ppu_render_line(ppu, line);
    }
    // The red level shown at picture column x on row 10 (BG1's map column c shows 1 + c % 15).
    u32 red(i32 x) { return (px(x, 10) >> 16) >> 3; }
};

TEST_F(PpuSideTest, MasksLeaveOutMirrorOrRepeatALayer) {
    render_sides(0x01, 0, 0, 0);  // BG1 reaches the sides from its own map
    EXPECT_EQ(red(-8), 1u + 63 % 15);
    EXPECT_EQ(red(256), 1u + 32 % 15);
    EXPECT_EQ(red(0), 1u);

    render_sides(0x03, PPU_LAYER_BG1, 0, 0);  // mask A: BG2 shows in the sides instead
    EXPECT_EQ(px(-8, 10), ppu_rgb(0, 20, 0));
    EXPECT_EQ(px(300, 10), ppu_rgb(0, 20, 0));
    EXPECT_EQ(red(0), 1u);

    render_sides(0x01, 0, PPU_LAYER_BG1, 0);  // mask B: mirrored about columns 0 and 255
    EXPECT_EQ(red(-1), 1u);                  // core column 1, map column 0
    EXPECT_EQ(red(-9), 2u);                  // core column 9, map column 1
    EXPECT_EQ(red(256), 1u + 31 % 15);       // core column 254
    EXPECT_EQ(red(263), 1u + 30 % 15);       // core column 247

    render_sides(0x01, 0, 0, PPU_LAYER_BG1);  // mask C: repeated
    EXPECT_EQ(red(-8), 1u + 31 % 15);         // core column 248
    EXPECT_EQ(red(256), 1u);                  // core column 0
    EXPECT_EQ(red(300), 1u + 5 % 15);         // core column 44

    render_sides(0x04, 0, 0, 0);  // BG3 never reaches the sides
    EXPECT_EQ(px(10, 10), ppu_rgb(0, 0, 20));
    EXPECT_EQ(px(-1, 10), 0u);
    EXPECT_EQ(px(256, 10), 0u);

    // Narrower extras: only those columns are drawn; the rest is left to the frame driver.
    render_sides(0x01, 0, 0, 0, 10, 0);
    EXPECT_EQ(red(-10), 1u + 62 % 15);
    EXPECT_EQ(px(-11, 10), 0xDEADBEEFu);
    EXPECT_EQ(px(256, 10), 0xDEADBEEFu);
}

TEST_F(PpuSideTest, SpritesStandInTheSideColumns) {
    solid_tile(0, 0x40, 4, 5);
    colour(128 + 5, bgr(31, 31, 31));
    sprite(0, 280, 20, 0x40, 0x30);  // 9-bit x 280: right side area while 64 columns are drawn there
    sprite(1, 500, 40, 0x40, 0x30);  // 9-bit x 500: x -12
    render_sides(0x10, 0, 0, 0);
    EXPECT_EQ(px(283, 22), ppu_rgb(31, 31, 31));
    EXPECT_EQ(px(-12, 42), ppu_rgb(31, 31, 31));
    EXPECT_EQ(px(-13, 42), 0u);
    render_sides(0x10, 0, 0, 0, 64, 0);  // no right side: x 280 wraps to -232, out of sight
    EXPECT_EQ(px(283, 22), 0xDEADBEEFu);
    EXPECT_EQ(px(-40, 22), 0u);
}

TEST(PpuSideWidthTest, CoreIsTheSameWithAndWithoutSideColumns) {
    test_reset_process_state();
    PpuState* ppu = ppu_create();
    ppu_reset(ppu);
    ppu_scene_build(ppu);
    std::vector<u32> narrow(256 * 224);
    ppu_scene_render(ppu, narrow.data(), PPU_FLAGS_DEFAULT);
    for (i32 margin : {0, 64}) {
        const i32 wide_w = 256 + 2 * 64;
        std::vector<u32> wide(static_cast<size_t>(wide_w) * 224, 0);
        ppu_begin_frame(ppu, wide.data(), static_cast<u32>(wide_w) * 4, PPU_FLAGS_DEFAULT);
        ppu_set_side_max(ppu, 64);
        ppu_set_side_extra(ppu, margin, margin, 0);
        for (i32 line = 0; line <= 224; ++line) ppu_render_line(ppu, line);
        for (i32 row = 0; row < 224; ++row)
            for (i32 x = 0; x < 256; ++x)
                ASSERT_EQ(wide[static_cast<size_t>(row * wide_w + 64 + x)], narrow[static_cast<size_t>(row * 256 + x)])
                    << "margin " << margin << " x " << x << " row " << row;
    }
    ppu_free(ppu);
    test_reset_process_state();
}

// Key lines spread directly: key = 0x8000 + core column, so each entry tells its source.
class PpuSpreadTest : public PpuTest {
protected:
    void SetUp() override {
        PpuTest::SetUp();
        for (i32 i = 0; i < PPU_LINE_WIDTH; ++i) src[i] = dst[i] = PPU_BACKDROP_KEY;
        for (i32 x = 0; x < 256; ++x) src[x + 272] = static_cast<u16>(0x8000 + x);
    }
    i32 at(i32 x) const { return dst[x + 272] == PPU_BACKDROP_KEY ? -1 : dst[x + 272] - 0x8000; }
    u16 src[PPU_LINE_WIDTH];
    u16 dst[PPU_LINE_WIDTH];
};

TEST_F(PpuSpreadTest, EdgeFillStretchAndSettings) {
    ppu_set_side_max(ppu, 71);
    ppu_set_side_extra(ppu, 3, 2, 0);
    ppu_side_fill_edge(ppu, dst, src, false, false);
    EXPECT_EQ(at(-1), 1);
    EXPECT_EQ(at(-3), 3);
    EXPECT_EQ(at(-4), -1);
    EXPECT_EQ(at(256), 254);
    EXPECT_EQ(at(257), 253);
    EXPECT_EQ(at(258), -1);
    for (i32 i = 0; i < PPU_LINE_WIDTH; ++i) dst[i] = PPU_BACKDROP_KEY;
    ppu_side_fill_edge(ppu, dst, src, true, false);
    EXPECT_EQ(at(-3), 253);
    EXPECT_EQ(at(-1), 255);
    EXPECT_EQ(at(256), 0);

    ppu_set_side_max(ppu, 64);
    for (i32 i = 0; i < PPU_LINE_WIDTH; ++i) dst[i] = PPU_BACKDROP_KEY;
    ppu_side_fill_full_stretch(ppu, dst, src);
    EXPECT_EQ(at(-64), 0);
    EXPECT_EQ(at(319), 255);

    ppu_set_side_max(ppu, 71);
    ppu_set_side_extra(ppu, -5, 500, 20);
    EXPECT_EQ(ppu->extra_left, 0);
    EXPECT_EQ(ppu->extra_right, 71);
    EXPECT_EQ(ppu->extra_bottom, 16);
    ppu_set_side_max(ppu, 1000);
    EXPECT_EQ(ppu->side_max, 272);

    ppu_set_side_max(ppu, 32);
    EXPECT_TRUE(ppu_set_side_stretch_anchored(ppu, 0, 0, 1, 100, 0, 16, 240, 256));
    const PpuSideStretch& st = ppu->side.stretch[0][0];
    ASSERT_EQ(st.count, 3);
    const SideStretchSpan want[3] = {{0, 16, -32, 16}, {16, 240, 16, 240}, {240, 256, 240, 288}};
    for (i32 k = 0; k < 3; ++k) {
        EXPECT_EQ(st.spans[k].src_x0, want[k].src_x0);
        EXPECT_EQ(st.spans[k].src_x1, want[k].src_x1);
        EXPECT_EQ(st.spans[k].dst_x0, want[k].dst_x0);
        EXPECT_EQ(st.spans[k].dst_x1, want[k].dst_x1);
    }
    // A layer with a stretch slot on the line is spread through it.
    for (i32 i = 0; i < PPU_LINE_WIDTH; ++i) dst[i] = PPU_BACKDROP_KEY;
    ppu_side_fill_stretch(ppu, dst, src, st.spans, st.count);
    EXPECT_EQ(at(-32), 0);
    EXPECT_EQ(at(15), 15);
    EXPECT_EQ(at(287), 255);
    // Checks of the setters.
    ppu_set_side_split(ppu, 0, 10, 5, 20, 40);
    EXPECT_EQ(ppu->side.split[0][0].end, 0);
    ppu_set_side_reflect(ppu, 5, 1, 2, 3, 4);  // layer out of range: ignored
    const SideStretchSpan bad[2] = {{0, 100, 0, 50}, {100, 200, 40, 90}};
    ppu_set_side_stretch(ppu, 1, 1, 50, bad, 2);
    EXPECT_EQ(ppu->side.stretch[0][1].count, 0);
}

}  // namespace
