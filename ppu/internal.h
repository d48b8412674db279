// Helpers shared by the renderer's files (not part of the unit's contract).
#pragma once

#include <cstring>

#include "ppu/ppu.h"

// Index of picture column x in a line buffer.
constexpr i32 ppu_ix(i32 x) {
    return x + PPU_LINE_ORIGIN;
}

// The non-negative remainder.
constexpr i32 ppu_mod(i32 a, i32 m) {
    const i32 r = a % m;
    return r < 0 ? r + m : r;
}

// The buffer range prepared for a line: -side_max .. 255 + side_max rounded out to runs of 4.
inline void ppu_prepared_range(const PpuState* ppu, i32* lo, i32* hi) {
    *lo = (PPU_LINE_ORIGIN - ppu->side_max) & ~3;
    const i32 end = (PPU_LINE_ORIGIN + 256 + ppu->side_max + 3) & ~3;
    *hi = end > PPU_LINE_WIDTH ? PPU_LINE_WIDTH : end;
}

inline void ppu_fill_line(u16* buf, i32 lo, i32 hi, u16 key) {
    using u16x8 = u16 __attribute__((vector_size(16)));
    const u16x8 k = {key, key, key, key, key, key, key, key};
    i32 i = lo;
    for (; i + 8 <= hi; i += 8) std::memcpy(buf + i, &k, 16);
    for (; i < hi; ++i) buf[i] = key;
}

// The mosaic start of v (0-255): v - v mod (size + 1), from the table built at frame start.
inline i32 ppu_mosaic_start(const PpuState* ppu, i32 v) {
    return ppu->color_lut[127 + (v < 0 ? 0 : (v > 255 ? 255 : v))];
}

inline i32 ppu_mosaic_width(const PpuState* ppu) {
    return ppu->lut_mosaic == 0 ? 1 : ppu->lut_mosaic;
}

// The layer a key belongs to for colour math and the side columns: 0-3 BG, 4 / 6 sprite, 5 backdrop.
// In mode 0 the ranks 0x31 and 0x11 are BG4's.
inline i32 ppu_key_layer(u16 key, bool mode0) {
    const u32 hi = key >> 8;
    if (mode0 && (hi == 0x31 || hi == 0x11)) return 3;
    return static_cast<i32>(hi & 15);
}

inline bool ppu_key_is_sprite(u16 key) {
    const u32 code = (key >> 8) & 15;
    return code == 4 || code == 6;
}

// The VRAM the drawers read.
inline const u16* ppu_vram_src(const PpuState* ppu) {
    return ppu->vram_override != nullptr ? ppu->vram_override : ppu->vram;
}

// Whether the layer is on for the screen (TM or TS with the process's layer mask).
inline bool ppu_layer_on(const PpuState* ppu, i32 screen, i32 layer) {
    const u8 t = screen == 0 ? ppu->regs.tm : ppu->regs.ts;
    return ((t & ppu_layer_mask) >> layer & 1) != 0;
}

// The layer's spans for the screen: its window spans when its window is enabled on that screen,
// else its drawable span.
inline void ppu_layer_spans(const PpuState* ppu, i32 screen, i32 layer, i32 line, WinSpans* out) {
    const u8 tw = screen == 0 ? ppu->regs.tmw : ppu->regs.tsw;
    if (tw >> layer & 1)
        ppu_window_spans(out, ppu, layer, line, ppu->extra_left, ppu->extra_right);
    else
        ppu_layer_span(out, ppu, layer, line);
}

// Planar tile rows to pixels: for a plane byte, eight bytes holding its bits, leftmost pixel in the
// lowest byte (PPU_PLANE_REV: rightmost first, for horizontal flips).
struct PpuPlaneTables {
    u64 fwd[256];
    u64 rev[256];
};
constexpr PpuPlaneTables ppu_make_plane_tables() {
    PpuPlaneTables t{};
    for (u32 b = 0; b < 256; ++b) {
        u64 f = 0, r = 0;
        for (u32 p = 0; p < 8; ++p) {
            f |= static_cast<u64>((b >> (7 - p)) & 1) << (8 * p);
            r |= static_cast<u64>((b >> p) & 1) << (8 * p);
        }
        t.fwd[b] = f;
        t.rev[b] = r;
    }
    return t;
}
inline constexpr PpuPlaneTables PPU_PLANES = ppu_make_plane_tables();

// Decodes one row of an 8x8 tile of `bpp` bits per pixel starting at VRAM word `addr` into 8 pixel
// values (byte p = pixel p from the left; flipped when hflip).
inline u64 ppu_decode_row(const u16* vram, u32 addr, i32 bpp, bool hflip) {
    const u64* t = hflip ? PPU_PLANES.rev : PPU_PLANES.fwd;
    u64 px = 0;
    for (i32 pair = 0; pair < bpp / 2; ++pair) {
        const u16 w = vram[(addr + 8u * pair) & 0x7FFF];
        px |= t[w & 0xFF] << (2 * pair);
        px |= t[w >> 8] << (2 * pair + 1);
    }
    return px;
}

// How a BG layer is spread into the side columns on a line (none: drawn straight over its span).
struct PpuSpreadPlan {
    i32 stretch_slot;   // -1 none
    i32 reflect_set;    // -1 none
    bool edge;          // edge fill (mirror or wrap)
    bool wrap;
    bool use_side_max;  // edge widths side_max (wrap lines)
    bool full_stretch;  // stretched over the whole width
};
bool ppu_side_spread_plan(const PpuState* ppu, i32 layer, i32 line, PpuSpreadPlan* plan);
void ppu_side_spread(const PpuState* ppu, const PpuSpreadPlan& plan, i32 layer, u16* dst, const u16* src);

// Draws a BG layer with its side treatment: the member `draw(buf)` straight into `buf`, or into the
// scratch line first and then spread into `buf`.
template <typename Draw>
inline void ppu_bg_draw_sided(PpuState* ppu, u16* buf, i32 line, i32 layer, Draw draw) {
    PpuSpreadPlan plan;
    if (!ppu_side_spread_plan(ppu, layer, line, &plan)) {
        draw(buf);
        return;
    }
    ppu_fill_line(ppu->scratch_line, 0, PPU_LINE_WIDTH, PPU_BACKDROP_KEY);
    draw(ppu->scratch_line);
    ppu_side_spread(ppu, plan, layer, buf, ppu->scratch_line);
}

// Side handling of a BG layer's spans: the split form (when `split`), else the side scroll offsets
// (when `scroll`). `offsets` gets each span's extra fetch offset.
void ppu_bg_side_spans(const PpuState* ppu, i32 layer, i32 line, WinSpans* spans, i16* offsets, bool split,
                       bool scroll);
// The BG3 band split of the plain drawer; true when it applied.
bool ppu_bg3_band_split(const PpuState* ppu, i32 line, WinSpans* spans, i16* offsets);
// The columns a drawer may store while the side-fill callback is installed: [*lo, *hi).
void ppu_bg_store_range(const PpuState* ppu, i32 layer, i32* lo, i32* hi);
// The BG3 tile-map entry at BG3 plane position (px, py), for offset-per-tile.
u16 ppu_bg3_map_entry(const PpuState* ppu, i32 px, i32 py);
// The BG snapshot rows a layer fills on a line while the snapshot is on (null when it fills none).
void ppu_snapshot_rows(PpuState* ppu, i32 layer, i32 line, u8** color_row, u8** palette_row);

// Stores base + v over 8 keys wherever the pixel value v (byte k of px) is not 0 and the key there is
// below base.
inline void ppu_store_keys8(u16* d, u64 px, u16 base) {
    using u8x8 = u8 __attribute__((vector_size(8)));
    using u16x8 = u16 __attribute__((vector_size(16)));
    u8x8 bytes;
    std::memcpy(&bytes, &px, 8);
    const u16x8 v = __builtin_convertvector(bytes, u16x8);
    u16x8 keys;
    std::memcpy(&keys, d, 16);
    const u16x8 take = reinterpret_cast<u16x8>((v != 0) & (keys < base));
    const u16x8 out = ((v + base) & take) | (keys & ~take);
    std::memcpy(d, &out, 16);
}

// Stores key + v over 8 keys wherever the pixel value v (byte k of px) is not 0.
inline void ppu_store_obj8(u16* d, u64 px, u16 key) {
    using u8x8 = u8 __attribute__((vector_size(8)));
    using u16x8 = u16 __attribute__((vector_size(16)));
    u8x8 bytes;
    std::memcpy(&bytes, &px, 8);
    const u16x8 v = __builtin_convertvector(bytes, u16x8);
    u16x8 keys;
    std::memcpy(&keys, d, 16);
    const u16x8 take = reinterpret_cast<u16x8>(v != 0);
    const u16x8 out = ((v + key) & take) | (keys & ~take);
    std::memcpy(d, &out, 16);
}

// dst[i] = max(dst[i], src[i]) for i in [lo, hi).
inline void ppu_max_keys(u16* dst, const u16* src, i32 lo, i32 hi) {
    using u16x8 = u16 __attribute__((vector_size(16)));
    i32 i = lo;
    for (; i + 8 <= hi; i += 8) {
        u16x8 a, b;
        std::memcpy(&a, dst + i, 16);
        std::memcpy(&b, src + i, 16);
        const u16x8 out = a > b ? a : b;
        std::memcpy(dst + i, &out, 16);
    }
    for (; i < hi; ++i) dst[i] = src[i] > dst[i] ? src[i] : dst[i];
}


// Writes the composed line (main_line, sub_line) through the colour window, colour math and the
// brightness table into `row`, a row of 256 + 2 * side_max pixels.
void ppu_output_line(PpuState* ppu, i32 line, bool sub_drawn, bool full, u8 pass_layers, u32* row);
// Marks the sprites' line lists stale when OAM differs from the image they were built for (OAM
// written in place rather than through the port); once per frame.
void ppu_obj_lists_check(PpuState* ppu);

// One colour-window span's colour math without overlay colours, as the kernels take it.
struct PpuMathRun {
    const u16* main;   // the main screen's keys of the run
    const u16* sub;    // the sub screen's keys of the run; null: COLDATA is the operand
    const u32* split;  // cg_split
    const u32* rgb;    // cg_rgb
    const u32* math;   // key_math
    const u8* t;       // color_lut
    u32 coldata;       // COLDATA split as cg_split
    u32 keep;          // 0x1F1F1F: the main colour is kept; 0: clipped to black
    u32 brightness;    // lut_brightness
    bool half;         // CGADSUB bit 6
    bool subtract;     // CGADSUB bit 7
};
// Writes the run's n output pixels.
using PpuMathKernel = void (*)(const PpuMathRun& run, u32* out, i32 n);
// The kernel chosen for this CPU at the first call (the widest of those below it offers).
PpuMathKernel ppu_math_kernel();
// The kernel of a level: 0 plain, 1 SSE2, 2 AVX2; null when this CPU or build lacks it.
PpuMathKernel ppu_math_kernel_at(i32 level);
// A run without colour math: out[k] = rgb[keys[k] & 0xFF] (cg_rgb). The same choice of kernels; at
// level 1 there is none (the plain one is as fast).
using PpuColourKernel = void (*)(const u16* keys, const u32* rgb, u32* out, i32 n);
PpuColourKernel ppu_colour_kernel();
PpuColourKernel ppu_colour_kernel_at(i32 level);

// Whether the sub screen is composed for colour math on this line (before TS is looked at).
inline bool ppu_sub_wanted(const PpuRegs& r) {
    return (r.cgwsel & 0x30) != 0x30 && (r.cgwsel & 2) && (r.cgadsub & 0x3F);
}
