// The game's animated sprites at their first frame, as ARGB pictures for the host's menus.
#include <algorithm>
#include <cstring>

#include "enhance/gspr.h"
#include "enhance/gspr_bus.h"
#include "game/engine/sprite.h"
#include "game/engine/wram_map.h"

// Animation headers (the sprite tables' animation pointers, each header starting with the pointer to
// its first frame in the same bank), the tile base (the cell table's byte by the tile word's low six
// bits) and the sprite graphics, 16 tiles to a row of 512 bytes.
constexpr u32 GSPR_GRAPHICS = static_cast<u32>(SPR_GFX_FIRST_BANK) << 16 | 0x8000;
constexpr u32 GSPR_OBJ_PALETTES = w_palette_buffer + 0x100;
constexpr i32 GSPR_PIECES_MAX = 16;
constexpr i32 GSPR_PIECE_BYTES = 5;
constexpr u8 GSPR_ATTR_HFLIP = 0x10, GSPR_ATTR_VFLIP = 0x20;
// The work picture, with the sprite's anchor at (32, 32).
constexpr i32 GSPR_WORK = 64;
constexpr i32 GSPR_ANCHOR = 32;

static u32 gspr_first_frame(u16 n) {
    const bool low = n < SPR_FIRST_HIGH_ANIM;
    const u32 header_table = low ? SPR_ANIM_TABLE_LOW : SPR_ANIM_TABLE_HIGH;
    const u32 index = low ? n : static_cast<u32>(n - SPR_FIRST_HIGH_ANIM);
    const u32 bank = header_table & 0xFF0000;
    const u16 header = gspr_read16(header_table + 2 * index);
    return bank | gspr_read16(bank | header);
}

// Colour indices of a piece's 16 x 16 pixels as stored (before flips).
static void gspr_piece_indices(u16 tile_word, u8 idx[16][16]) {
    const u8 a = gspr_read8(SPR_CELL_TABLE + 2u * (tile_word & 0x3F));
    const u32 top_left = GSPR_GRAPHICS + 0x10000u * (tile_word >> 8) + 0x2000u * ((tile_word >> 6) & 3) + 32u * a;
    for (i32 r = 0; r < 16; ++r) {
        for (i32 half = 0; half < 2; ++half) {
            const u32 tile = top_left + (r >= 8 ? 512u : 0u) + (half != 0 ? 32u : 0u);
            const u32 s = 2u * static_cast<u32>(r & 7);
            gspr_planar_row(gspr_read16(tile + s), gspr_read16(tile + 16 + s), false, &idx[r][8 * half]);
        }
    }
}

bool gspr_decode_metasprite(u16 n, bool mirror, u32* out, i32 width, i32 height) {
    if (width <= 0 || height <= 0) return false;
    std::fill(out, out + static_cast<size_t>(width) * static_cast<size_t>(height), 0u);
    u32 work[GSPR_WORK][GSPR_WORK];
    std::memset(work, 0, sizeof work);
    const u32 frame = gspr_first_frame(n);
    const u8 count = gspr_read8(frame);
    if (count < 1 || count > GSPR_PIECES_MAX) return false;
    i32 left = GSPR_WORK, top = GSPR_WORK, right = -1, bottom = -1;
    for (u32 k = 0; k < count; ++k) {
        const u32 piece = frame + 1 + GSPR_PIECE_BYTES * k;
        const u16 tile_word = gspr_read16(piece);
        const i32 dx = static_cast<i8>(gspr_read8(piece + 2)), dy = static_cast<i8>(gspr_read8(piece + 3));
        const u8 attr = gspr_read8(piece + 4);
        i32 x0 = dx + GSPR_ANCHOR;
        const i32 y0 = dy + GSPR_ANCHOR;
        bool hflip = (attr & GSPR_ATTR_HFLIP) != 0;
        if (mirror) {
            x0 = 48 - x0;
            hflip = !hflip;
        }
        const u32 palette = GSPR_OBJ_PALETTES + 32u * (attr & 7);
        u8 idx[16][16];
        gspr_piece_indices(tile_word, idx);
        for (i32 r = 0; r < 16; ++r) {
            const i32 y = y0 + r;
            if (y < 0 || y >= GSPR_WORK) continue;
            const i32 sr = (attr & GSPR_ATTR_VFLIP) != 0 ? 15 - r : r;
            for (i32 c = 0; c < 16; ++c) {
                const i32 x = x0 + c;
                const u8 ci = idx[sr][hflip ? 15 - c : c];
                if (ci == 0 || x < 0 || x >= GSPR_WORK) continue;
                work[y][x] = gspr_bgr555_to_argb(gspr_read16(palette + 2u * ci));
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) return false;
    const i32 ox = (width - (right - left + 1)) / 2 - left, oy = (height - (bottom - top + 1)) / 2 - top;
    for (i32 y = top; y <= bottom; ++y) {
        for (i32 x = left; x <= right; ++x) {
            const i32 tx = x + ox, ty = y + oy;
            if (work[y][x] == 0 || tx < 0 || tx >= width || ty < 0 || ty >= height) continue;
            out[ty * width + tx] = work[y][x];
        }
    }
    return true;
}
