// Sprites: evaluation of the 128 OAM sprites for a line with the 32-sprite and 34-sliver limits,
// their pixels drawn as keys into obj_line, and the sprite placement rules of the side columns.
#include <cstring>

#include "base/env.h"
#include "ppu/internal.h"

namespace {

// Indexed by the top three bits of obsel and then by the sprite's size bit from oam_hi. The same
// value serves as both width and height: rows run up to size and slivers up to size / 8.
constexpr u8 SPRITE_SIZES[8][2] = {{8, 16}, {8, 32}, {8, 64}, {16, 32}, {16, 64}, {32, 64}, {16, 32}, {16, 32}};

// Tests bit s of a 128-bit set stored as 16 bytes, low bit first. Sprite 10 is bit 2 of byte 1.
bool set_has(const u8* set, i32 s) {
    return (set[s >> 3] >> (s & 7) & 1) != 0;
}

// Each oam_hi byte holds a two-bit pair for each of four sprites, and the upper bit of the pair
// picks the second size. For s = 5 it reads byte 1, bit 3.
i32 sprite_size(const PpuState* ppu, i32 s) {
    const i32 big = ppu->oam_hi[s >> 2] >> (2 * (s & 3) + 1) & 1;
    return SPRITE_SIZES[ppu->regs.obsel >> 5][big];
}

// The sprite's 9-bit x placed in the picture: right of the core it stays in the right side area when
// the frame draws it there (and the right mask lets it), else it wraps to the left.
i32 sprite_x(const PpuState* ppu, i32 s) {
    // The low eight bits come from the first OAM word and bit 8 from the low bit of the sprite's
    // oam_hi pair. With extra_right 8, x9 = 260 stays 260 unless the right mask is on without this
    // sprite, while x9 = 300 always becomes -212.
    const i32 x9 = (ppu->oam[2 * s] & 0xFF) | ((ppu->oam_hi[s >> 2] >> (2 * (s & 3)) & 1) << 8);
    if (x9 > 255 + ppu->extra_right) return x9 - 512;
    if (x9 > 255 && ppu->obj_right_on && !set_has(ppu->obj_right_mask, s)) return x9 - 512;
    return x9;
}

// A range whose count is zero matches nothing; each range covers first up to, but not including,
// first + count.
bool in_obj_range(const PpuState* ppu, i32 s) {
    const bool a = ppu->obj_range_a_count != 0 && s >= ppu->obj_range_a_first &&
                   s < ppu->obj_range_a_first + ppu->obj_range_a_count;
    const bool b = ppu->obj_range_b_count != 0 && s >= ppu->obj_range_b_first &&
                   s < ppu->obj_range_b_first + ppu->obj_range_b_count;
    return a || b;
}

// A band sprite in range A or B while the band policy is on.
bool band_sprite(const PpuState* ppu, i32 s) {
    // An obj_band_line of 0 switches the band policy off.
    if (ppu->obj_band_line == 0) return false;
    const i32 y = ppu->oam[2 * s] >> 8;
    return (y < ppu->obj_band_line || y >= 224) && in_obj_range(ppu, s);
}

bool edge_clip_enabled() {
    // Read once and kept in a function-local static. Clipping stays on unless the variable exists
    // and starts with '0'.
    static const bool on = [] {
        const char* v = env_text("KORVAL_WS_OBJ_EDGE_CLIP");
        return !(v != nullptr && v[0] == '0');
    }();
    return on;
}

bool moving(const PpuState* ppu, i32 s) {
    return ppu->track_on && ppu->track_moving[s] != 0;
}

}  // namespace

// Compares only after a reset (track_line -1) or when the line number goes back, so it runs once
// per pass through the lines, not on every line. A sprite with the same identity that moved 1 to
// 31 pixels reloads its counter to 4; no move or a larger jump counts it down; a new identity
// resets it and marks it seen.
void ppu_obj_track_step(PpuState* ppu, i32 line) {
    if (ppu->track_line < 0 || line < ppu->track_line) {
        for (i32 s = 0; s < 128; ++s) {
            const i32 x = sprite_x(ppu, s);
            const u32 big = ppu->oam_hi[s >> 2] >> (2 * (s & 3) + 1) & 1;
            // Packs the size bit above the second OAM word (shifted up eight) and y. Any change of
            // tile, attributes, y or size therefore counts as a different sprite.
            const u32 id = big * 0x1000000u + static_cast<u32>(ppu->oam[2 * s + 1]) * 0x100u + (ppu->oam[2 * s] >> 8);
            if (set_has(ppu->track_seen, s) && id == ppu->track_id[s]) {
                const i32 d = x - ppu->track_x[s];
                const i32 ad = d < 0 ? -d : d;
                if (ad >= 1 && ad <= 31)
                    ppu->track_moving[s] = 4;
                else if (ppu->track_moving[s] != 0)
                    --ppu->track_moving[s];
            } else {
                ppu->track_moving[s] = 0;
                ppu->track_seen[s >> 3] = static_cast<u8>(ppu->track_seen[s >> 3] | 1u << (s & 7));
            }
            ppu->track_x[s] = static_cast<i16>(x);
            ppu->track_id[s] = id;
        }
    }
    ppu->track_line = static_cast<i16>(line);
}

// Only marks the lists stale when OAM differs from the copies taken at the last build; the rebuild
// happens in the next ppu_obj_lists call.
void ppu_obj_lists_check(PpuState* ppu) {
    if (std::memcmp(ppu->obj_shadow_oam, ppu->oam, sizeof ppu->oam) != 0 ||
        std::memcmp(ppu->obj_shadow_hi, ppu->oam_hi, sizeof ppu->oam_hi) != 0)
        ppu->obj_lists_valid = 0;
}

// The sprites in vertical range of each line, in evaluation order from `first`; rebuilt when an OAM
// write or the frame start marked them stale or the registers they depend on changed.
static void ppu_obj_lists(PpuState* ppu, i32 first) {
    // Any change in obsel, the interlace bit or the first evaluated sprite rebuilds the lists even
    // when OAM is unchanged.
    const u8 regs[3] = {ppu->regs.obsel, static_cast<u8>(ppu->regs.setini & 2), static_cast<u8>(first)};
    if (ppu->obj_lists_valid && std::memcmp(ppu->obj_shadow_regs, regs, sizeof regs) == 0) return;
    std::memcpy(ppu->obj_shadow_oam, ppu->oam, sizeof ppu->oam);
    std::memcpy(ppu->obj_shadow_hi, ppu->oam_hi, sizeof ppu->oam_hi);
    std::memcpy(ppu->obj_shadow_regs, regs, sizeof regs);
    ppu->obj_lists_valid = 1;
    std::memset(ppu->obj_line_count, 0, sizeof ppu->obj_line_count);
    const bool interlace = (ppu->regs.setini & 2) != 0;
    for (i32 k = 0; k < 128; ++k) {
        // Starts at first and wraps, so each line's list is already in evaluation order. For first
        // = 120 the order is 120-127, then 0-119.
        const i32 s = (first + k) & 127;
        const i32 size = sprite_size(ppu, s);
        // In interlace each field covers half the rows, because the renderer doubles the row and
        // adds the field bit.
        const i32 rows = interlace ? size / 2 : size;
        const i32 y = ppu->oam[2 * s] >> 8;
        // Row r shows on line y + r + 1 (mod 256).
        for (i32 r = 0; r < rows; ++r) {
            const i32 line = (y + r + 1) & 255;
            if (line >= 1 && line <= 224) ppu->obj_line_list[line][ppu->obj_line_count[line]++] = static_cast<u8>(s);
        }
    }
}

// Clears obj_line to the backdrop key over the prepared range and, when OBJ export is set up,
// clears the whole export row. With forced blank (inidisp bit 7) the line stays empty and
// obj_line_used drops to 0, before any evaluation, so range_over and time_over are left untouched.
void ppu_obj_render_line(PpuState* ppu, i32 line) {
    const PpuRegs& r = ppu->regs;
    i32 lo, hi;
    ppu_prepared_range(ppu, &lo, &hi);
    ppu_fill_line(ppu->obj_line, lo, hi, PPU_BACKDROP_KEY);
    const bool obj_export = ppu->export_pixels[4] != nullptr && ppu->export_pitch[4] != 0;
    if (obj_export) ppu_fill_line(ppu->export_line[4], 0, PPU_LINE_WIDTH, 0);
    if (r.inidisp & 0x80) {
        ppu->obj_line_used = 0;
        return;
    }
    const bool overlays = ppu->overlays != nullptr && ppu->overlay_count != 0;
    if (overlays) {
        for (i32 i = 0; i < PPU_LINE_WIDTH; ++i) {
            ppu->overlay_color_line[i] = 0;
            // All-ones order means that any sprite or overlay order written later beats it.
            ppu->overlay_order_line[i] = ~0ull;
        }
    }
    const bool unlimited = (ppu->render_flags & PPU_FLAG_NO_SPRITE_LIMIT) != 0;
    // With bit 7 of oamaddh set, evaluation starts at sprite oamaddl / 2 instead of 0.
    const i32 first = (r.oamaddh & 0x80) ? (r.oamaddl >> 1) : 0;
    const bool interlace = (r.setini & 2) != 0;
    const i32 el = ppu->extra_left, er = ppu->extra_right, sm = ppu->side_max;
    const bool band_full = (ppu->obj_band_mode & 0x80) != 0;

    // Evaluation, over the sprites in vertical range in evaluation order.
    ppu_obj_lists(ppu, first);
    u8 list[128];
    i32 count = 0;
    const i32 candidates = ppu->obj_line_count[line];
    for (i32 k = 0; k < candidates; ++k) {
        const i32 s = ppu->obj_line_list[line][k];
        const i32 size = sprite_size(ppu, s);
        const i32 x = sprite_x(ppu, s);
        bool taken = false;
        // left is how far left of column 0 a sprite may reach and still be evaluated. Band sprites
        // with x >= 0 are always taken, and negative ones use side_max in full band mode.
        i32 left = el;
        if (band_sprite(ppu, s)) {
            if (x >= 0)
                taken = true;
            else if (band_full)
                left = sm;
        }
        if (!taken) {
            // Drops a sprite lying fully left of column 0 but reaching into the left side area,
            // unless it is masked or moving. With left 8 and size 16, x = -20 gives x + size = -4,
            // so it is dropped; x = -12 reaches column 3 and stays.
            if (ppu->obj_clip_on && x < 0 && x + size <= 0 && x + size > -left && !set_has(ppu->obj_clip_mask, s) &&
                !moving(ppu, s))
                continue;
            // Sprites entirely left of the side area are skipped here, so they never count toward
            // the per-line limit.
            if (x + size <= -left) continue;
        }
        // range_over is set only when one more candidate than the limit exists.
        // PPU_FLAG_NO_SPRITE_LIMIT lets every candidate through.
        if (count >= PPU_SPRITES_PER_LINE && !unlimited) {
            ppu->range_over = 1;
            break;
        }
        list[count++] = static_cast<u8>(s);
    }

    // Drawing, from the last sprite in the list to the first, so the first ends up in front.
    const LayerExportRect& ex = ppu->export_rect[4];
    const bool export_on = obj_export && ppu_export_applies(ppu, 4, line);
    i32 slivers = 0;
    bool counted = false;
    bool stop = false;
    // Drawn back to front, so earlier list entries overwrite later ones. stop ends the whole loop
    // once the sliver limit is passed.
    for (i32 li = count - 1; li >= 0 && !stop; --li) {
        const i32 s = list[li];
        const i32 size = sprite_size(ppu, s);
        const u16 attr_tile = ppu->oam[2 * s + 1];
        const u32 tile_no = attr_tile & 0xFF;
        const u32 attr = attr_tile >> 8;
        i32 x = sprite_x(ppu, s);
        const bool band = band_sprite(ppu, s) && x >= 0;
        if (band) {
            const i32 ls = band_full ? sm : el, rs = band_full ? sm : er;
            // A band sprite left of obj_band_left_x moves left by the side width. One at or past
            // obj_band_right_x, inside the core, moves right by it.
            if (x < ppu->obj_band_left_x)
                x -= ls;
            else if (x >= ppu->obj_band_right_x && x <= 255)
                x += rs;
        }
        // A sliver counts toward the limit only when its x lies in the interval above vis_lo and
        // up to vis_hi.
        const i32 vis_lo = (band && band_full) ? -sm - 8 : -el - 8;
        const i32 vis_hi = (band && band_full) ? 255 + sm : 255 + er;
        const i32 y = ppu->oam[2 * s] >> 8;
        i32 row = (line - 1 - y) & 255;
        if (interlace) row = 2 * row + (ppu->interlace_field ^ 1);
        if (attr & 0x80) row = size - 1 - row;
        // The base comes from obsel bits 0-2 in steps of 8192 words. Attribute bit 0 adds ((obsel
        // >> 3 & 3) + 1) * 4096.
        u32 name = static_cast<u32>(r.obsel & 7) << 13;
        if (attr & 1) name += static_cast<u32>(((r.obsel >> 3) & 3) + 1) << 12;
        const u32 pal = (attr >> 1) & 7;
        // Bits 14-15 hold the priority from attribute bits 4-5, and bit 13 is always set. The low
        // byte is 128 + 16 * pal, with the pixel value added later. The pixel renderer matches key
        // >> 12 against 4 * prio + 2 and treats a low byte under 192, meaning palettes 0-3,
        // differently.
        const u16 key = static_cast<u16>(((attr >> 4) & 3) << 14 | 0x2000 | (pal < 4 ? 0x0600 : 0x0400) |
                                         (128 + 16 * pal));
        const bool hflip = (attr & 0x40) != 0;
        // Pixel-level clipping left of column 0. The environment switch turns off only this part,
        // not the drop during evaluation.
        const bool clip = edge_clip_enabled() && ppu->obj_clip_on && !set_has(ppu->obj_clip_mask, s) && !moving(ppu, s);
        // Depth is the sprite's position after first in evaluation order, in the high half.
        // Overlays compare their orders against it, and a smaller value is in front.
        const u64 depth = static_cast<u64>((s - first) & 127) << 32;
        const bool in_export = export_on && s >= ex.obj_first && s < ex.obj_first + ex.obj_count;
        const u16* vram = ppu_vram_src(ppu);

        for (i32 k = 0; k < size / 8; ++k) {
            // Slivers are counted before decoding, so a transparent sliver still counts. Passing
            // the limit sets time_over and stops this sprite and all remaining, earlier ones.
            const i32 sx = x + 8 * k;
            if (sx > vis_lo && sx <= vis_hi) {
                counted = true;
                if (++slivers > PPU_SLIVERS_PER_LINE && !unlimited) {
                    ppu->time_over = 1;
                    stop = true;
                    break;
                }
            }
            // With hflip the source columns run from the right, so sliver k reads column size - 8
            // - 8k.
            const i32 c = hflip ? size - 8 - 8 * k : 8 * k;
            // Tile rows step by 16 names, and columns wrap within a row of 16. For tile_no 0x1E
            // and c = 16, the column becomes (14 + 2) & 15 = 0.
            const u32 tile = ((tile_no >> 4) + static_cast<u32>(row >> 3)) * 16 + (((tile_no & 15) + static_cast<u32>(c >> 3)) & 15);
            // Each name is 16 words. px carries one 4-bit value per byte, read below as px >> 8p &
            // 15.
            const u64 px = ppu_decode_row(vram, (name + tile * 16 + static_cast<u32>(row & 7)) & 0x7FFF, 4, hflip);
            if (px == 0) continue;
            // Takes the whole-sliver store only when no per-pixel policy applies and all eight
            // pixels fall inside the buffer.
            if (!clip && !in_export && !overlays && sx >= -PPU_SIDE_MAX && sx + 8 <= 256 + PPU_SIDE_MAX) {
                ppu_store_obj8(ppu->obj_line + ppu_ix(sx), px, key);
                continue;
            }
            for (i32 p = 0; p < 8; ++p) {
                const u32 v = static_cast<u32>(px >> (8 * p)) & 15;
                const i32 px_x = sx + p;
                if (v == 0 || px_x < -PPU_SIDE_MAX || px_x >= 256 + PPU_SIDE_MAX) continue;
                if (clip && px_x < 0) continue;
                const i32 i = ppu_ix(px_x);
                if (in_export && px_x >= ex.x0 && px_x < ex.x1) {
                    ppu->export_line[4][i] = static_cast<u16>(key + v);
                    // Export flag bit 0 sends export pixels only to the export row, leaving
                    // obj_line unchanged.
                    if (ex.flags & 1) continue;
                }
                ppu->obj_line[i] = static_cast<u16>(key + v);
                if (overlays) ppu->overlay_order_line[i] = depth;
            }
        }
    }

    bool drew_overlay = false;
    // Overlays draw after all sprites, so their order checks see every sprite depth on the line.
    // Rows are 0-based, hence line - 1.
    if (overlays)
        drew_overlay = ppu_draw_overlays(ppu->overlays, ppu->overlay_count, line - 1, -PPU_SIDE_MAX, PPU_LINE_WIDTH,
                                         first, ppu->obj_line, ppu->overlay_color_line, ppu->overlay_order_line);
    // Set when a visible sliver was counted, even a transparent one, or an overlay drew.
    ppu->obj_line_used = (drew_overlay || counted) ? 1 : 0;
}

// ---- Overlays ----

void ppu_set_overlays(PpuState* ppu, const PpuOverlay* list, u32 count) {
    ppu->overlays = list;
    // A null list always stores a count of 0.
    ppu->overlay_count = list != nullptr ? count : 0;
}

// Draws each valid overlay row into the sprite line at columns x_min to x_min + n. A pixel lands
// only if bit 15 is set and its order is below the one already stored there.
bool ppu_draw_overlays(const PpuOverlay* list, u32 count, i32 row, i32 x_min, i32 n, i32 first, u16* obj_line,
                       u16* color_line, u64* order_line) {
    if (list == nullptr) return false;
    bool drew = false;
    for (u32 k = 0; k < count; ++k) {
        const PpuOverlay& o = list[k];
        // Skips entries with null pixels, order 0, priority above 3, negative depth or stride
        // below width.
        if (o.pixels == nullptr || o.order == 0 || o.priority > 3 || o.depth < 0 || o.stride < o.width) continue;
        if (row < o.y || row >= static_cast<i64>(o.y) + o.height) continue;
        const u16 key = o.color_math ? static_cast<u16>(o.priority * 0x4000 + 0x24C0)
                                     : static_cast<u16>(o.priority * 0x4000 + 0x2680);
        // Depth relative to first goes in the high half and order in the low half. A sprite at the
        // same depth stores a low half of 0, so an overlay with order 5 (above 0) stays behind it.
        // For first 10 and depth 12 the value is (2 << 32) + 5.
        const u64 order = (static_cast<u64>((o.depth - first) & 127) << 32) + o.order;
        const i64 xa = o.x > x_min ? o.x : x_min;
        const i64 xe_o = static_cast<i64>(o.x) + o.width, xe_l = static_cast<i64>(x_min) + n;
        const i64 xb = xe_o < xe_l ? xe_o : xe_l;
        const i16* src = o.pixels + static_cast<i64>(row - o.y) * o.stride;
        for (i64 x = xa; x < xb; ++x) {
            const u16 p = static_cast<u16>(src[x - o.x]);
            const i64 i = x - x_min;
            if (!(p & 0x8000) || order >= order_line[i]) continue;
            obj_line[i] = key;
            color_line[i] = p;
            order_line[i] = order;
            drew = true;
        }
    }
    return drew;
}

// ---- Tracking and sprite side policies ----

void ppu_track_reset(PpuState* ppu) {
    ppu->track_on = 1;
    ppu->track_line = -1;
    for (auto& v : ppu->track_x) v = 0;
    for (auto& v : ppu->track_id) v = 0;
    for (auto& v : ppu->track_seen) v = 0;
    for (auto& v : ppu->track_moving) v = 0;
}

void ppu_track_get(const PpuState* ppu, SpriteTrackSnapshot* out) {
    if (ppu == nullptr || out == nullptr) return;
    out->oam_port[0] = ppu->oam_addr;
    out->oam_port[1] = ppu->oam_high;
    out->oam_port[2] = ppu->oam_flip;
    out->oam_port[3] = ppu->oam_latch;
    out->track_line = ppu->track_line;
    for (i32 s = 0; s < 128; ++s) {
        out->track_x[s] = ppu->track_x[s];
        out->track_id[s] = ppu->track_id[s];
        out->track_moving[s] = ppu->track_moving[s];
    }
    // 16 bytes hold the 128 seen bits.
    for (i32 i = 0; i < 16; ++i) out->track_seen[i] = ppu->track_seen[i];
}

void ppu_track_set(PpuState* ppu, const SpriteTrackSnapshot* in) {
    if (ppu == nullptr || in == nullptr) return;
    ppu->oam_addr = in->oam_port[0];
    // Flags are normalised to 0 or 1 on restore.
    ppu->oam_high = in->oam_port[1] ? 1 : 0;
    ppu->oam_flip = in->oam_port[2] ? 1 : 0;
    ppu->oam_latch = in->oam_port[3];
    ppu->track_line = in->track_line;
    for (i32 s = 0; s < 128; ++s) {
        ppu->track_x[s] = in->track_x[s];
        ppu->track_id[s] = in->track_id[s];
        ppu->track_moving[s] = in->track_moving[s];
    }
    for (i32 i = 0; i < 16; ++i) ppu->track_seen[i] = in->track_seen[i];
}

// A null mask turns the policy off and clears all 128 bits.
static void ppu_set_obj_mask(u8* on, u8* dst, const u8* mask) {
    *on = mask != nullptr ? 1 : 0;
    for (i32 i = 0; i < 16; ++i) dst[i] = mask != nullptr ? mask[i] : 0;
}

void ppu_set_obj_side_mask(PpuState* ppu, const u8* mask) {
    ppu_set_obj_mask(&ppu->obj_clip_on, ppu->obj_clip_mask, mask);
}

void ppu_set_obj_right_mask(PpuState* ppu, const u8* mask) {
    ppu_set_obj_mask(&ppu->obj_right_on, ppu->obj_right_mask, mask);
}

void ppu_set_obj_band(PpuState* ppu, i32 line, i32 left_x, i32 right_x) {
    // The band stays on only when 0 < left_x < right_x. The line is cut to 7 bits and copied into
    // the low bits of obj_band_mode, keeping bit 7, the full flag.
    const u8 band = (0 < left_x && left_x < right_x) ? static_cast<u8>(line & 0x7F) : 0;
    ppu->obj_band_line = band;
    ppu->obj_band_left_x = static_cast<u8>(left_x);
    ppu->obj_band_right_x = static_cast<u8>(right_x);
    ppu->obj_band_mode = static_cast<u8>((ppu->obj_band_mode & 0x80) | band);
}

void ppu_set_obj_band_full(PpuState* ppu, bool on) {
    // Touches only bit 7, leaving the stored band line in place.
    ppu->obj_band_mode = static_cast<u8>((ppu->obj_band_mode & 0x7F) | (on ? 0x80 : 0));
}

void ppu_set_obj_band_line(PpuState* ppu, i32 line, i32 left_x, i32 right_x) {
    // Unlike ppu_set_obj_band, keeps all eight bits of the line and leaves obj_band_mode alone.
    ppu->obj_band_line = (0 < left_x && left_x < right_x) ? static_cast<u8>(line) : 0;
    ppu->obj_band_left_x = static_cast<u8>(left_x);
    ppu->obj_band_right_x = static_cast<u8>(right_x);
}

void ppu_set_obj_range_a_head(PpuState* ppu, i32 n) {
    ppu->obj_range_a_first = 0;
    // Range A then covers sprites 0 to n - 1, with n clamped to 0-128.
    ppu->obj_range_a_count = static_cast<u8>(n < 0 ? 0 : (n > 128 ? 128 : n));
}

static void ppu_set_obj_range(u8* first_out, u8* count_out, i32 first, i32 n) {
    // An invalid start or a non-positive n clears the range. The count is cut so the range ends at
    // 128: first 120 with n 20 gives count 8.
    if (first < 0 || first >= 128 || n <= 0) {
        *first_out = *count_out = 0;
        return;
    }
    *first_out = static_cast<u8>(first);
    *count_out = static_cast<u8>(n < 128 - first ? n : 128 - first);
}

void ppu_set_obj_range_a(PpuState* ppu, i32 first, i32 n) {
    ppu_set_obj_range(&ppu->obj_range_a_first, &ppu->obj_range_a_count, first, n);
}

void ppu_set_obj_range_b(PpuState* ppu, i32 first, i32 n) {
    ppu_set_obj_range(&ppu->obj_range_b_first, &ppu->obj_range_b_count, first, n);
}
