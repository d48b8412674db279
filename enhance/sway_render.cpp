// The crop sway's pictures: a crop tile decoded from VRAM, its plant told from the ground, the still
// plant hidden under ground colours and the plant drawn again with its rows shifted.
#include <cstring>
#include <initializer_list>

#include "enhance/gspr.h"
#include "enhance/gspr_bus.h"
#include "enhance/sway.h"
#include "game/engine/wram_map.h"
#include "game/world/tile_draw.h"

constexpr u16 SWAY_OPAQUE = 0x8000;
constexpr u16 SWAY_TILE_PRIORITY = 0x2000;
constexpr u16 SWAY_TILE_HFLIP = 0x4000, SWAY_TILE_VFLIP = 0x8000;
// (22 - 16) / 2 = 3 columns of room on each side of the tile.
constexpr i32 SWAY_MARGIN = (SWAY_PICTURE_WIDTH - 16) / 2;
// The ground's colours: metatiles 23 and 24 of the game's metatile table (6 bytes each, its first
// word the graphics word g), whose 2 x 2 tile words lie at $A6:A096 + g, +2, +$40 and +$42.
constexpr u32 SWAY_GROUND_GRAPHICS[2] = {TILE_METATILES + 6 * 23, TILE_METATILES + 6 * 24};
constexpr u32 SWAY_METATILE_OFFSETS[4] = {0, 2, 0x40, 0x42};
// The full swing (table value 10, amplitude 100) moves the top row by SWAY_MARGIN pixels.
constexpr i32 SWAY_SHIFT_DIVISOR = 10 * 100 * 15 / SWAY_MARGIN;

void sway_decode_bg_tile(const PpuState* ppu, const u16 words[4], u16 out[16 * 16]) {
    // BG1's character base is the low nibble of bg12nba in 4096-word steps (2 gives word 8192);
    // each 8 x 8 tile is 16 words.
    const u32 base = (ppu->regs.bg12nba & 15u) * 4096u;
    for (i32 q = 0; q < 4; ++q) {
        const u16 w = words[q];
        const u32 chr = base + 16u * (w & 0x3FF);
        // Bits 10..12 choose a 16-colour group in CGRAM; colour index 0 stays 0, transparent.
        const u32 palette = 16u * ((w >> 10) & 7);
        const i32 x0 = 8 * (q & 1), y0 = 8 * (q >> 1);
        for (i32 r = 0; r < 8; ++r) {
            // A vertical flip reads source rows bottom up; the horizontal flip is left to
            // gspr_planar_row. Addresses wrap within 32K words.
            const u32 sr = static_cast<u32>((w & SWAY_TILE_VFLIP) != 0 ? 7 - r : r);
            u8 idx[8];
            gspr_planar_row(ppu->vram[(chr + sr) & 0x7FFF], ppu->vram[(chr + sr + 8) & 0x7FFF],
                            (w & SWAY_TILE_HFLIP) != 0, idx);
            for (i32 c = 0; c < 8; ++c)
                out[(y0 + r) * 16 + x0 + c] =
                    idx[c] != 0 ? static_cast<u16>(ppu->cgram[palette + idx[c]] | SWAY_OPAQUE) : 0;
        }
    }
}

static void sway_decode_ground(const PpuState* ppu, i32 which, u16 out[16 * 16]) {
    // The metatile's first word g locates its four tile words in TILE_SHEET, in the top left, top
    // right, bottom left, bottom right order that sway_decode_bg_tile expects.
    const u16 g = gspr_read16(SWAY_GROUND_GRAPHICS[which]);
    u16 words[4];
    for (i32 k = 0; k < 4; ++k) words[k] = gspr_read16(TILE_SHEET + g + SWAY_METATILE_OFFSETS[k]);
    sway_decode_bg_tile(ppu, words, out);
}

static i32 sway_channel(u16 colour, i32 shift) {
    return (colour >> shift) & 0x1F;
}

// Two colours are near when each 5-bit channel differs by at most 1.
static bool sway_near(u16 a, u16 b) {
    for (i32 shift = 0; shift <= 10; shift += 5) {
        const i32 d = sway_channel(a, shift) - sway_channel(b, shift);
        if (d < -1 || d > 1) return false;
    }
    return true;
}

// The plant mask: 1 where the tile shows the plant, 0 where it shows ground or nothing.
static void sway_plant_mask(const u16 tile[256], const u16 ground1[256], const u16 ground2[256], u8 mask[16][16]) {
    // The ground's distinct colours (a tile has at most 16).
    u16 ground[512];
    // Sized for all 512 pixels of both ground tiles, so no count of distinct colours can overflow
    // it.
    i32 grounds = 0;
    for (const u16* g : {ground1, ground2}) {
        for (i32 p = 0; p < 256; ++p) {
            if (g[p] == 0) continue;
            bool seen = false;
            for (i32 k = 0; k < grounds && !seen; ++k) seen = ground[k] == g[p];
            if (!seen) ground[grounds++] = g[p];
        }
    }
    for (i32 r = 0; r < 16; ++r) {
        for (i32 c = 0; c < 16; ++c) {
            const u16 px = tile[r * 16 + c];
            if (px == 0) {
                mask[r][c] = 0;
            } else if (sway_channel(px, 5) >= sway_channel(px, 0)) {
                mask[r][c] = 1;
            } else {
                bool ground_colour = false;
                for (i32 k = 0; k < grounds && !ground_colour; ++k) ground_colour = sway_near(px, ground[k]);
                mask[r][c] = ground_colour ? 0 : 1;
            }
        }
    }
    // Holes closed in reading order, later pixels seeing the earlier ones' new values.
    for (i32 r = 0; r < 16; ++r) {
        for (i32 c = 0; c < 16; ++c) {
            const bool edge_r = r == 0 || r == 15, edge_c = c == 0 || c == 15;
            // Corners, transparent pixels and pixels already marked as plant are skipped.
            if (mask[r][c] != 0 || tile[r * 16 + c] == 0 || (edge_r && edge_c)) continue;
            i32 ones = 0;
            for (i32 dr = -1; dr <= 1; ++dr)
                for (i32 dc = -1; dc <= 1; ++dc)
                    if ((dr != 0 || dc != 0) && r + dr >= 0 && r + dr < 16 && c + dc >= 0 && c + dc < 16)
                        ones += mask[r + dr][c + dc];
            if (ones >= 5) mask[r][c] = 1;  // 5 of 8 inside, all 5 on an edge
        }
    }
}

// Nearest integer, halves away from zero.
static i32 sway_round_div(i32 num, i32 den) {
    // For example, 7 / 2 gives (14 + 2) / 4 = 4, and -7 / 2 gives -4.
    return num >= 0 ? (2 * num + den) / (2 * den) : -((-2 * num + den) / (2 * den));
}

// Wraps a 10-bit picture position into -512..511.
static i32 sway_wrap(i32 v) {
    // For example, 1000 gives (1512 & 1023) - 512 = -24.
    return ((v + 512) & 1023) - 512;
}

bool sway_render_tile(const u8* wram, const PpuState* ppu, i32 i, i32* count) {
    SwaySlot& s = sway_state.slots[i];
    const i32 x = s.tile_x, y = s.tile_y;
    if (!sway_is_crop(wram, x, y)) return false;
    const u8 width_class = wram_rd8(wram, w_map_width_class);
    // Tile-map words per row: 32, 64 or 128 by width class. Each farm tile is 2 x 2 words from
    // word 4096 of bank $7E. For example, x = 3, y = 2, n = 64 gives word 4358.
    const u32 n = width_class == 1 ? 32 : width_class == 2 ? 64 : 128;
    const u32 top_left = 4096 + 2u * static_cast<u32>(x) + 2u * static_cast<u32>(y) * n;
    const u32 index[4] = {top_left, top_left + 1, top_left + n, top_left + n + 1};
    u16 words[4];
    for (i32 k = 0; k < 4; ++k) words[k] = wram_rd16(wram, 0x7E0000 + 2 * index[k]);
    u16 tile[256], ground1[256], ground2[256];
    sway_decode_bg_tile(ppu, words, tile);
    sway_decode_ground(ppu, 0, ground1);
    sway_decode_ground(ppu, 1, ground2);
    u8 mask[16][16];
    sway_plant_mask(tile, ground1, ground2, mask);

    // Each plant pixel is first filled with ground: the nearest opaque non-plant pixel on its row,
    // looking left then right at each distance, else ground1's pixel there. This hides the still
    // plant.
    std::memset(s.pixels, 0, sizeof s.pixels);
    for (i32 r = 0; r < 16; ++r) {
        for (i32 c = 0; c < 16; ++c) {
            if (mask[r][c] == 0) continue;
            u16 fill = ground1[r * 16 + c];
            for (i32 d = 1; d < 16; ++d) {
                if (c - d >= 0 && tile[r * 16 + c - d] != 0 && mask[r][c - d] == 0) {
                    fill = tile[r * 16 + c - d];
                    break;
                }
                if (c + d < 16 && tile[r * 16 + c + d] != 0 && mask[r][c + d] == 0) {
                    fill = tile[r * 16 + c + d];
                    break;
                }
            }
            s.pixels[r][c + SWAY_MARGIN] = fill;
        }
    }
    // Row r moves by round((15 - r) x swing / 5000), so the bottom row never moves. The top row at
    // full swing (10 x 100) moves 15000 / 5000 = 3, the margin; frame 0 at amplitude 70 moves it
    // round(0.84) = 1.
    const i32 swing = SWAY_TABLE[s.frame & (SWAY_FRAMES - 1)] * s.dir * s.amplitude;
    for (i32 r = 0; r < 16; ++r) {
        const i32 k = sway_round_div((15 - r) * swing, SWAY_SHIFT_DIVISOR);
        for (i32 c = 0; c < 16; ++c) {
            const i32 to = c + SWAY_MARGIN + k;
            // Shifted plant pixels land over the fill; any that would leave the 22-column picture
            // are dropped.
            if (mask[r][c] != 0 && to >= 0 && to < SWAY_PICTURE_WIDTH) s.pixels[r][to] = tile[r * 16 + c];
        }
    }

    const PpuRegs& regs = ppu->regs;
    const bool rotated = (regs.oamaddh & 0x80) != 0;
    PpuOverlay& o = sway_state.overlays[*count];
    // The tile's screen position is its map pixel minus BG1 scroll, wrapped, and moved left by the
    // margin so the unshifted plant lines up.
    o.x = sway_wrap(16 * x - regs.bg_hofs[0]) - SWAY_MARGIN;
    o.y = sway_wrap(16 * y - regs.bg_vofs[0]);
    o.width = SWAY_PICTURE_WIDTH;
    o.height = SWAY_PICTURE_HEIGHT;
    o.stride = SWAY_PICTURE_WIDTH;
    // Priority 3 when the top-left word's priority bit is set, else 2. Depth comes from oamaddl
    // only when bit 7 of oamaddh is set, else 127.
    o.priority = (words[0] & SWAY_TILE_PRIORITY) != 0 ? 3 : 2;
    o.color_math = regs.cgadsub & 1;
    o.depth = static_cast<i8>(rotated ? (regs.oamaddl / 2 + 127) & 127 : 127);
    o.order = static_cast<u32>(i + 1);
    o.pixels = reinterpret_cast<const i16*>(&s.pixels[0][0]);
    *count += 1;
    return true;
}
