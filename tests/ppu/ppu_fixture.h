// A picture processor without a machine, small scenes built through its ports and memories, and a
// 256x224 frame to render into.
#pragma once

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "ppu/ppu.h"
#include "tests/support/process_state.h"

// The 8-bit channel of a 5-bit component at full brightness.
constexpr u32 ppu_c8(u32 c) {
    return (c << 3) | (c >> 2);
}
constexpr u32 ppu_rgb(u32 r, u32 g, u32 b) {
    return ppu_c8(r) << 16 | ppu_c8(g) << 8 | ppu_c8(b);
}
constexpr u16 bgr(u32 r, u32 g, u32 b) {
    return static_cast<u16>(r | g << 5 | b << 10);
}

class PpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_reset_process_state();
        ppu = ppu_create();
        ASSERT_NE(ppu, nullptr);
        ppu_reset(ppu);
        frame.assign(static_cast<size_t>(width) * 224, 0xDEADBEEF);
    }
    void TearDown() override {
        ppu_free(ppu);
        test_reset_process_state();
    }

    void w(u8 reg, u8 v) { ppu_write_reg(ppu, reg, v); }
    void w16(u8 reg, u16 v) {  // a write-twice register: low byte, then high byte
        w(reg, static_cast<u8>(v));
        w(reg, static_cast<u8>(v >> 8));
    }
    u8 r(u8 reg) { return ppu_read_reg(ppu, reg); }

    // Draws one frame of `width` columns (margins left and right when wider than 256).
    void render(u32 flags = PPU_FLAGS_DEFAULT, i32 left = 0, i32 right = 0) {
        const i32 margin = (width - 256) / 2;
        frame.assign(static_cast<size_t>(width) * 224, 0xDEADBEEF);
        ppu_begin_frame(ppu, frame.data(), static_cast<u32>(width) * 4, flags);
        ppu_set_side_max(ppu, margin);
        if (margin != 0) ppu_set_side_extra(ppu, left, right, 0);
        for (i32 line = 0; line <= 224; ++line) ppu_render_line(ppu, line);
        ppu_latch_overscan(ppu);
        ppu_end_frame(ppu);
    }
    // The output pixel of picture column x on output row y.
    u32 px(i32 x, i32 y) const { return frame[static_cast<size_t>(y) * width + (width - 256) / 2 + x]; }

    void colour(u8 index, u16 c) { ppu->cgram[index] = c; }

    // A tile of `bpp` bits per pixel at VRAM word `base` + tile * (bpp * 4), from 64 pixel values.
    void tile(u32 base, u32 number, i32 bpp, const std::array<u8, 64>& pixels) {
        const u32 at = base + number * static_cast<u32>(bpp * 4);
        for (i32 row = 0; row < 8; ++row)
            for (i32 pair = 0; pair < bpp / 2; ++pair) {
                u32 lo = 0, hi = 0;
                for (i32 c = 0; c < 8; ++c) {
                    const u32 v = pixels[static_cast<size_t>(row * 8 + c)];
                    lo |= ((v >> (2 * pair)) & 1) << (7 - c);
                    hi |= ((v >> (2 * pair + 1)) & 1) << (7 - c);
                }
                ppu->vram[(at + row + 8 * pair) & 0x7FFF] = static_cast<u16>(lo | hi << 8);
            }
    }
    // A tile filled with one value.
    void solid_tile(u32 base, u32 number, i32 bpp, u8 v) {
        std::array<u8, 64> p;
        p.fill(v);
        tile(base, number, bpp, p);
    }
    // A tile whose pixel (c, r) is value `v` and all others 0.
    void dot_tile(u32 base, u32 number, i32 bpp, i32 c, i32 row, u8 v) {
        std::array<u8, 64> p{};
        p[static_cast<size_t>(row * 8 + c)] = v;
        tile(base, number, bpp, p);
    }
    // Sprite s: x (9 bits), y, tile, attributes, large.
    void sprite(i32 s, i32 x, i32 y, u8 tile_no, u8 attr, bool large = false) {
        ppu->oam[2 * s] = static_cast<u16>((x & 0xFF) | (y & 0xFF) << 8);
        ppu->oam[2 * s + 1] = static_cast<u16>(tile_no | attr << 8);
        u8& hi = ppu->oam_hi[s >> 2];
        const i32 sh = 2 * (s & 3);
        hi = static_cast<u8>((hi & ~(3 << sh)) | ((x >> 8) & 1) << sh | (large ? 2 : 0) << sh);
    }
    // Moves every sprite off the picture (y 224, small).
    void hide_sprites() {
        for (i32 s = 0; s < 128; ++s) sprite(s, 0, 224, 0, 0);
    }

    PpuState* ppu = nullptr;
    i32 width = 256;
    std::vector<u32> frame;
};
