#include "tests/support/ppu_scene.h"

namespace {

void wr(PpuState* ppu, u8 reg, u8 v) {
    ppu_write_reg(ppu, reg, v);
}

void vram_at(PpuState* ppu, u16 addr) {
    wr(ppu, 0x16, static_cast<u8>(addr));
    wr(ppu, 0x17, static_cast<u8>(addr >> 8));
}

void vram_word(PpuState* ppu, u16 v) {
    wr(ppu, 0x18, static_cast<u8>(v));
    wr(ppu, 0x19, static_cast<u8>(v >> 8));
}

// A tile of `bpp` bits at the current VRAM address, pixel (c, r) from f(c, r).
template <typename F>
void put_tile(PpuState* ppu, i32 bpp, F f) {
    u16 words[32] = {};
    for (i32 r = 0; r < 8; ++r)
        for (i32 pair = 0; pair < bpp / 2; ++pair) {
            u32 lo = 0, hi = 0;
            for (i32 c = 0; c < 8; ++c) {
                const u32 v = f(c, r);
                lo |= ((v >> (2 * pair)) & 1) << (7 - c);
                hi |= ((v >> (2 * pair + 1)) & 1) << (7 - c);
            }
            words[r + 8 * pair] = static_cast<u16>(lo | hi << 8);
        }
    for (i32 i = 0; i < bpp * 4; ++i) vram_word(ppu, words[i]);
}

u16 bgr(u32 r, u32 g, u32 b) {
    return static_cast<u16>((r & 31) | (g & 31) << 5 | (b & 31) << 10);
}

void colour(PpuState* ppu, u8 index, u16 c) {
    wr(ppu, 0x21, index);
    wr(ppu, 0x22, static_cast<u8>(c));
    wr(ppu, 0x22, static_cast<u8>(c >> 8));
}

}  // namespace

void ppu_scene_build(PpuState* ppu) {
    wr(ppu, 0x00, 0x80);
    wr(ppu, 0x15, 0x80);

    // Palettes: backgrounds 0-7 as colour ramps, sprites 8-15 as brighter ramps.
    colour(ppu, 0, bgr(2, 4, 10));
    for (u32 p = 0; p < 8; ++p)
        for (u32 v = 1; v < 16; ++v) {
            colour(ppu, static_cast<u8>(16 * p + v), bgr(v * 2 * ((p & 1) + 1) / 2, v * ((p >> 1) & 1) * 2, 31 - 2 * v * (p >> 2)));
            colour(ppu, static_cast<u8>(128 + 16 * p + v), bgr(31 - v, 8 + v + 2 * p, (v * 3 + p * 5) & 31));
        }
    // BG3's palettes 0-1 (2 bits): text colours.
    colour(ppu, 1, bgr(31, 31, 31));
    colour(ppu, 2, bgr(8, 8, 8));
    colour(ppu, 3, bgr(31, 24, 0));

    // BG1: 4-bit tiles 1-8 at word 0: rings, checks and diagonals; tile 0 empty.
    vram_at(ppu, 0x0000);
    put_tile(ppu, 4, [](i32, i32) { return 0u; });
    for (u32 t = 1; t <= 8; ++t)
        put_tile(ppu, 4, [t](i32 c, i32 r) {
            const i32 dx = 2 * c - 7, dy = 2 * r - 7, d = dx * dx + dy * dy;
            if (t & 1) return static_cast<u32>(d < 20 + 4 * static_cast<i32>(t) ? 1 + (d / 8 + t) % 15 : 0);
            return static_cast<u32>(1 + ((c ^ r) + t * 3) % 15);
        });
    // BG2: 4-bit diagonal stripes at word 0x2000.
    vram_at(ppu, 0x2000);
    put_tile(ppu, 4, [](i32 c, i32 r) { return static_cast<u32>(1 + ((c + r) / 2) % 8 * 2 % 15); });
    // BG3: 2-bit glyph-like tiles at word 0x3000.
    vram_at(ppu, 0x3000);
    put_tile(ppu, 2, [](i32, i32) { return 0u; });
    for (u32 t = 1; t < 16; ++t)
        put_tile(ppu, 2, [t](i32 c, i32 r) {
            if (r == 0 || r == 7) return 2u;
            return ((t >> (c & 3)) & 1) && (r & 1) ? 1u : (c == 0 ? 3u : 0u);
        });
    // Sprite tiles at word 0x6000 (name base 3): 16x16 and 32x32 balls, 4 bits.
    vram_at(ppu, 0x6000);
    for (u32 t = 0; t < 64; ++t) {
        // Tiles 0x00-0x01 and 0x10-0x11: a 16x16 ball; tiles 0x04-0x07 to 0x34-0x37: a 32x32 ball.
        const i32 tc = static_cast<i32>(t & 15), tr = static_cast<i32>(t >> 4);
        const bool small = tc < 2 && tr < 2, big = tc >= 4 && tc < 8;
        put_tile(ppu, 4, [=](i32 c, i32 r) {
            if (!small && !big) return 0u;
            const i32 size = small ? 16 : 32;
            const i32 x = (small ? tc : tc - 4) * 8 + c, y = tr * 8 + r;
            const i32 dx = 2 * x - size + 1, dy = 2 * y - size + 1;
            const i32 d = dx * dx + dy * dy;
            if (d > size * size) return 0u;
            return static_cast<u32>(1 + (d * 14) / (size * size + 1));
        });
    }

    // Tile maps: BG1 at 0x4000 (64x32), BG2 at 0x4800, BG3 at 0x5000.
    vram_at(ppu, 0x4000);
    for (u32 i = 0; i < 2048; ++i) {
        const u32 col = i & 31, row = (i >> 5) & 31;
        const u32 t = ((col / 2 + row / 3) % 9);
        const u32 pal = (col / 4 + row / 4) % 8;
        const u32 prio = (row >= 20 && row < 24) ? 0x2000 : 0;
        vram_word(ppu, static_cast<u16>(t | pal << 10 | prio | ((col & 4) ? 0x4000 : 0)));
    }
    vram_at(ppu, 0x4800);
    for (u32 i = 0; i < 1024; ++i) vram_word(ppu, static_cast<u16>(((i >> 5) % 8) << 10 | (((i >> 6) & 1) ? 0x8000 : 0)));
    vram_at(ppu, 0x5000);
    for (u32 i = 0; i < 1024; ++i) {
        const u32 row = i >> 5, col = i & 31;
        const bool bar = row >= 1 && row <= 2 && col >= 2 && col < 30;
        vram_word(ppu, bar ? static_cast<u16>((1 + (col * 7 + row) % 15) | 0x2000 | ((col & 1) << 10)) : 0);
    }

    // 64 sprites on a spiral: 16x16 and 32x32, palettes 0-7, priorities 1-3.
    wr(ppu, 0x02, 0);
    wr(ppu, 0x03, 0);
    u8 hi[32] = {};
    for (u32 s = 0; s < 128; ++s) {
        i32 x = 0, y = 224;
        u32 tile = 0, attr = 0;
        if (s < 64) {
            x = 128 + static_cast<i32>((s * 37) % 180) - 90 + static_cast<i32>(s % 5) * 7;
            y = 16 + static_cast<i32>((s * 53) % 180);
            const bool big = (s % 3) == 0;
            tile = big ? 0x04 : 0x00;
            attr = ((s % 8) << 1) | ((s % 7 == 0 ? 1 : 2 + s % 2) << 4) | ((s & 4) ? 0x40 : 0);
            if (big) hi[s >> 2] |= static_cast<u8>(2 << (2 * (s & 3)));
            if (x < 0) hi[s >> 2] |= static_cast<u8>(1 << (2 * (s & 3)));
        }
        wr(ppu, 0x04, static_cast<u8>(x));
        wr(ppu, 0x04, static_cast<u8>(y));
        wr(ppu, 0x04, static_cast<u8>(tile));
        wr(ppu, 0x04, static_cast<u8>(attr));
    }
    for (u8 b : hi) wr(ppu, 0x04, b);

    // Registers: mode 1 with BG3 in front, 16/32 sprites at name base 3.
    wr(ppu, 0x01, 0x63);
    wr(ppu, 0x05, 0x09);
    wr(ppu, 0x07, 0x41);
    wr(ppu, 0x08, 0x48);
    wr(ppu, 0x09, 0x50);
    wr(ppu, 0x0B, 0x20);
    wr(ppu, 0x0C, 0x03);
    wr(ppu, 0x0D, 20);
    wr(ppu, 0x0D, 0);
    wr(ppu, 0x0E, 4);
    wr(ppu, 0x0E, 0);
    wr(ppu, 0x0F, 37);
    wr(ppu, 0x0F, 0);
    wr(ppu, 0x10, 11);
    wr(ppu, 0x10, 0);
    // Colour window = window 1 over columns 64-191: half-added sub screen (BG2) on BG1 and on sprites of
    // palettes 4-7 inside it.
    wr(ppu, 0x26, 64);
    wr(ppu, 0x27, 191);
    wr(ppu, 0x25, 0x20);
    wr(ppu, 0x2C, 0x17);
    wr(ppu, 0x2D, 0x02);
    wr(ppu, 0x30, 0x12);
    wr(ppu, 0x31, 0x51);
    wr(ppu, 0x00, 0x0F);
}

void ppu_scene_render(PpuState* ppu, u32* pixels, u32 flags) {
    ppu_begin_frame(ppu, pixels, 256 * 4, flags);
    ppu_set_side_max(ppu, 0);
    for (i32 line = 0; line <= 224; ++line) ppu_render_line(ppu, line);
    ppu_latch_overscan(ppu);
    ppu_end_frame(ppu);
}

u64 ppu_scene_hash(const u32* pixels, u32 count) {
    u64 h = 1469598103934665603ull;
    for (u32 i = 0; i < count; ++i) {
        h ^= pixels[i];
        h *= 1099511628211ull;
    }
    return h;
}
