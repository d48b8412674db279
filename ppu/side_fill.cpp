// Widescreen side columns while drawing: spreading a layer's core line into the sides (edge fill by
// mirroring or wrapping, reflect, stretch), the split and side-scroll span forms, the full-width
// lines and the BG snapshot rows.
#include "ppu/internal.h"

namespace {

bool in_range(u8 first, u8 end, i32 line) {
    return first < end && line >= first && line < end;
}

// A zero allow mask lets every layer through; otherwise the layer's own bit must be set.
bool layer_allowed(const PpuState* ppu, i32 layer) {
    return ppu->side_allow_mask == 0 || (ppu->side_allow_mask >> layer & 1);
}

// Only layer 2 (BG3) is limited here: it passes from bg3_side_line onward, and a zero
// bg3_side_line keeps it out on every line; any other layer passes.
bool bg3_reaches(const PpuState* ppu, i32 layer, i32 line) {
    return layer != 2 || (ppu->bg3_side_line != 0 && line >= ppu->bg3_side_line);
}

// A line inside any of the layer's core, wrap or stretch-lines ranges bars it from the
// stretch-slot, reflect and split forms, which are only looked up when this is false.
bool in_any_line_range(const PpuState* ppu, i32 layer, i32 line) {
    const PpuSidePolicy& p = ppu->side;
    return in_range(p.core[layer].first, p.core[layer].end, line) ||
           in_range(p.wrap[layer].first, p.wrap[layer].end, line) ||
           in_range(p.stretch_lines[layer].first, p.stretch_lines[layer].end, line);
}

// A layer whose bit is in any of the three masks is treated like one on a line range: no stretch
// slot, reflect set or split is looked up for it.
u8 layer_masks(const PpuState* ppu) {
    return ppu->side_exclude_mask | ppu->side_mirror_mask | ppu->side_wrap_mask;
}

// The key of the larger of two.
inline void put_max(u16* dst, i32 x, u16 key) {
    // Only a larger key is written, so the fills can overlap and run in any order without lowering
    // a pixel already drawn; keys compare as plain u16 values.
    u16& d = dst[ppu_ix(x)];
    if (key > d) d = key;
}

// The split set that holds the line (set 0 first), or null.
const PpuSideSplit* split_for_line(const PpuState* ppu, i32 layer, i32 line) {
    // Set 0 is checked first, so when both sets cover the line set 0 wins.
    for (i32 set = 0; set < 2; ++set) {
        const PpuSideSplit& s = ppu->side.split[set][layer];
        if (in_range(s.first, s.end, line)) return &s;
    }
    return nullptr;
}

// The five-span split: core [0, d) shows at [-g, d - g), core [e, 256) at [e + h, 256 + h); the
// columns between are hidden.
void split_spans(WinSpans* spans, i16* offsets, i32 d, i32 e, i32 g, i32 h) {
    // With d 100, e 180, g 16, h 16 the edges are -16, 84, 100, 180, 196, 272: span 0 at offset 16
    // shows core [0, 100), span 2 keeps core [100, 180) at offset 0, span 4 at offset -16 shows
    // core [180, 256), and spans 1 and 3 are the ones marked inside.
    const i32 edges[6] = {-g, d - g, d, e, e + h, 256 + h};
    for (i32 i = 0; i < 6; ++i) spans->edges[i] = static_cast<i16>(edges[i]);
    // The unused edges repeat the last edge, so any span past count has zero width.
    spans->edges[6] = spans->edges[7] = static_cast<i16>(256 + h);
    spans->count = 5;
    spans->inside = 0x0A;  // spans 2 and 4 (0-based 1 and 3)
    const i16 off[5] = {static_cast<i16>(g), 0, 0, 0, static_cast<i16>(-h)};
    for (i32 i = 0; i < 8; ++i) offsets[i] = i < 5 ? off[i] : 0;
}

}  // namespace

bool ppu_side_spread_plan(const PpuState* ppu, i32 layer, i32 line, PpuSpreadPlan* plan) {
    *plan = PpuSpreadPlan{-1, -1, false, false, false, false};
    const u8 bit = static_cast<u8>(1u << layer);
    const bool S = ((ppu->side_mirror_mask | ppu->side_wrap_mask) & bit) != 0;
    const PpuSidePolicy& p = ppu->side;
    const bool W = in_range(p.wrap[layer].first, p.wrap[layer].end, line);
    const bool T = in_range(p.stretch_lines[layer].first, p.stretch_lines[layer].end, line);
    // Stretch slots and reflect sets are looked up only when some extra column exists and the
    // layer passes the allow, mask, line-range and BG3 checks; the mask and line ranges that block
    // them here instead select the edge or full-stretch forms below.
    if ((ppu->extra_left != 0 || ppu->extra_right != 0) && layer_allowed(ppu, layer) && !(layer_masks(ppu) & bit) &&
        !in_any_line_range(ppu, layer, line) && bg3_reaches(ppu, layer, line)) {
        // The first slot with spans whose lines hold this line wins, and the loop stops there; a
        // slot with count 0 is unset.
        for (i32 slot = 0; slot < 6 && plan->stretch_slot < 0; ++slot) {
            const PpuSideStretch& st = p.stretch[slot][layer];
            if (st.count != 0 && in_range(st.first, st.end, line)) plan->stretch_slot = slot;
        }
        for (i32 set = 0; set < 2 && plan->reflect_set < 0; ++set) {
            const PpuSideReflect& rf = p.reflect[set][layer];
            // A reflect set also needs a non-empty column range x0 < x1.
            if (in_range(rf.first, rf.end, line) && rf.x0 < rf.x1) plan->reflect_set = set;
        }
    }
    // Nothing applies, so the caller keeps the layer to its core.
    if (!(S || W || T || plan->stretch_slot >= 0 || plan->reflect_set >= 0)) return false;
    // Order of precedence: stretch slot, then reflect set (both can be found, and ppu_side_spread
    // takes the stretch slot first), then full stretch on stretch lines, then edge fill. Edge fill
    // wraps on wrap lines or when the wrap mask bit is set and mirrors otherwise; only wrap lines
    // fill side_max columns instead of the current extras.
    if (plan->stretch_slot < 0 && plan->reflect_set < 0) {
        if (T) {
            plan->full_stretch = true;
        } else {
            plan->edge = true;
            plan->wrap = W || (ppu->side_wrap_mask & bit) != 0;
            plan->use_side_max = W;
        }
    }
    return true;
}

void ppu_side_spread(const PpuState* ppu, const PpuSpreadPlan& plan, i32 layer, u16* dst, const u16* src) {
    // The branches follow the same order of precedence as the plan.
    if (plan.stretch_slot >= 0) {
        const PpuSideStretch& st = ppu->side.stretch[plan.stretch_slot][layer];
        ppu_side_fill_stretch(ppu, dst, src, st.spans, st.count);
    } else if (plan.reflect_set >= 0) {
        const PpuSideReflect& rf = ppu->side.reflect[plan.reflect_set][layer];
        // The scroll is masked to 10 bits so that x0 and x1 can be moved into screen columns by
        // ppu_side_fill_reflect.
        ppu_side_fill_reflect(ppu, dst, src, rf.x0, rf.x1, ppu->regs.bg_hofs[layer] & 0x3FF);
    } else if (plan.full_stretch) {
        ppu_side_fill_full_stretch(ppu, dst, src);
    } else {
        ppu_side_fill_edge(ppu, dst, src, plan.wrap, plan.use_side_max);
    }
}

void ppu_side_fill_edge(const PpuState* ppu, u16* dst, const u16* src, bool wrap, bool use_side_max) {
    // The side widths are side_max on wrap lines, otherwise the current extras; both reach into
    // the buffer on the left as negative x.
    const i32 l = use_side_max ? ppu->side_max : ppu->extra_left;
    const i32 r = use_side_max ? ppu->side_max : ppu->extra_right;
    // The core is copied first, and the sides are filled from the source line.
    for (i32 x = 0; x < 256; ++x) put_max(dst, x, src[ppu_ix(x)]);
    if (wrap) {
        // Wrapping reads the opposite end: x = -1 takes source 255, and x = 256 + k takes source
        // k.
        for (i32 x = -l; x < 0; ++x) put_max(dst, x, src[ppu_ix(x + 256)]);
        for (i32 k = 0; k < r; ++k) put_max(dst, 256 + k, src[ppu_ix(k)]);
    } else {
        // The edge columns 0 and 255 are not repeated; a source beyond the core stays in the buffer.
        for (i32 k = 1; k <= l; ++k) put_max(dst, -k, src[ppu_ix(k)]);
        // Mirroring on the right: x = 256 takes source 254 and x = 255 + r takes source 255 - r.
        for (i32 k = 1; k <= r; ++k) put_max(dst, 255 + k, src[ppu_ix(255 - k)]);
    }
}

void ppu_side_fill_reflect(const PpuState* ppu, u16* dst, const u16* src, i32 x0, i32 x1, i32 hofs) {
    // The reflected range [a, b) is [x0, x1) moved into screen columns by the scroll; with x0 300,
    // x1 320 and hofs 290, it becomes [10, 30).
    const i32 a = x0 - hofs, b = x1 - hofs;
    const i32 v0 = -ppu->extra_left, v1 = 256 + ppu->extra_right;
    for (i32 x = v0; x < v1; ++x) {
        i32 s;
        if (x >= a && x < b) {
            s = x;
        } else {
            // Outside the range a column reflects across the nearer edge: with a 10 and b 20, x =
            // 9 reads 10, x = 5 reads 14, and x = 25 reads 14. A reflection that still lands
            // outside [a, b), such as x = -5 giving 24, is skipped.
            s = x < a ? 2 * a - 1 - x : 2 * b - 1 - x;
            if (s < a || s >= b) continue;
        }
        // The source column must also lie within the visible width, from -extra_left to 256 +
        // extra_right.
        if (s < v0 || s >= v1) continue;
        put_max(dst, x, src[ppu_ix(s)]);
    }
}

void ppu_side_fill_stretch(const PpuState* ppu, u16* dst, const u16* src, const SideStretchSpan* spans, i32 count) {
    const i32 v0 = -ppu->extra_left, v1 = 256 + ppu->extra_right;
    for (i32 k = 0; k < count; ++k) {
        const SideStretchSpan& sp = spans[k];
        // Spans with an empty source or destination are ignored, and each destination is clipped
        // to the visible width.
        if (!(sp.src_x0 < sp.src_x1 && sp.dst_x0 < sp.dst_x1)) continue;
        const i32 a = sp.dst_x0 > v0 ? sp.dst_x0 : v0;
        const i32 b = sp.dst_x1 < v1 ? sp.dst_x1 : v1;
        const i64 sw = sp.src_x1 - sp.src_x0, dw = sp.dst_x1 - sp.dst_x0;
        for (i32 x = a; x < b; ++x) {
            // Samples are taken at pixel centres in 64-bit arithmetic: source [0, 16) drawn over
            // destination [-16, 16) gives sw 16 and dw 32, so x = -16 and -15 both read 0, and x =
            // -14 reads 1; each source column covers two screen columns.
            const i64 s = sp.src_x0 + ((2 * static_cast<i64>(x - sp.dst_x0) + 1) * sw) / (2 * dw);
            // Samples outside the core columns 0 to 255 are dropped.
            if (s >= 0 && s <= 255) put_max(dst, x, src[ppu_ix(static_cast<i32>(s))]);
        }
    }
}

void ppu_side_fill_full_stretch(const PpuState* ppu, u16* dst, const u16* src) {
    const i32 m = ppu->side_max;
    for (i32 x = -m; x < 256 + m; ++x) {
        // The whole width [-m, 256 + m) is mapped linearly onto the 256 core columns. With m 32, x
        // = -32 reads 0, x = 0 reads 25, and x = 287 reads 255.
        i32 s = (256 * (x + m)) / (256 + 2 * m);
        if (s >= 256) s = 255;
        put_max(dst, x, src[ppu_ix(s)]);
    }
}

// ---- Span forms ----

i32 ppu_layer_side_range(const PpuState* ppu, i32 layer, i32 line, WinSpans* spans, i16* offsets) {
    // Only BG1 to BG4 use this form, and only while the spans are still a single span; it returns
    // 1 when the split spans were written and 0 when the spans were left as they were.
    if (layer > 3 || spans->count != 1) return 0;
    if (ppu->extra_left == 0 && ppu->extra_right == 0) return 0;
    const u8 bit = static_cast<u8>(1u << layer);
    if (!layer_allowed(ppu, layer) || (layer_masks(ppu) & bit) || in_any_line_range(ppu, layer, line)) return 0;
    // An active stretch slot on this line rules out the split form.
    for (i32 slot = 0; slot < 6; ++slot) {
        const PpuSideStretch& st = ppu->side.stretch[slot][layer];
        if (st.count != 0 && in_range(st.first, st.end, line)) return 0;
    }
    const PpuSideSplit* s = split_for_line(ppu, layer, line);
    if (s == nullptr || !(0 < s->left && s->left < s->right)) return 0;
    // When bit 7 of obj_band_mode is set and side_max is non-zero, both sides use the full
    // side_max width instead of the current extras.
    const bool full = (ppu->obj_band_mode & 0x80) && ppu->side_max != 0;
    const i32 g = full ? ppu->side_max : ppu->extra_left;
    const i32 h = full ? ppu->side_max : ppu->extra_right;
    split_spans(spans, offsets, s->left, s->right, g, h);
    return 1;
}

i32 ppu_win_edges_side(const PpuState* ppu, i32 layer, WinSpans* spans, i16* offsets) {
    // Returns the new span count when side scroll applies and 0 when the spans were left as they
    // were. Zero scroll on both sides, or no extra columns, leaves them unchanged.
    if (layer > 3) return 0;
    const i32 left = ppu->side.scroll_left[layer], right = ppu->side.scroll_right[layer];
    if ((left == 0 && right == 0) || (ppu->extra_left == 0 && ppu->extra_right == 0)) return 0;
    // Edges at 0 and 256 are inserted first so that the tests below can sort each span into left
    // side, core or right side.
    ppu_win_edge_insert(spans, 0);
    ppu_win_edge_insert(spans, 256);
    for (i32 i = 0; i < spans->count; ++i) {
        offsets[i] = 0;
        // A span ending at or before column 0 takes the left scroll negated, a span starting after
        // 255 takes the right scroll, and every other span keeps offset 0.
        if (spans->edges[i + 1] <= 0) offsets[i] = static_cast<i16>(-left);
        if (spans->edges[i] > 255) offsets[i] = static_cast<i16>(right);
    }
    return spans->count;
}

void ppu_bg_side_spans(const PpuState* ppu, i32 layer, i32 line, WinSpans* spans, i16* offsets, bool split,
                       bool scroll) {
    // The split form is tried first; the scroll form applies only when split is off or the split
    // did not apply.
    if (split && ppu_layer_side_range(ppu, layer, line, spans, offsets)) return;
    if (scroll) ppu_win_edges_side(ppu, layer, spans, offsets);
}

bool ppu_bg3_band_split(const PpuState* ppu, i32 line, WinSpans* spans, i16* offsets) {
    // The low 7 bits of obj_band_mode give the end line of the BG3 band, and bit 7 lets the split
    // apply even when the spans are already cut.
    const i32 band_end = ppu->obj_band_mode & 0x7F;
    if (!(line < band_end && ppu->side_max != 0)) return false;
    if (!((ppu->obj_band_mode & 0x80) || spans->count == 1)) return false;
    const i32 d = ppu->obj_band_left_x, e = ppu->obj_band_right_x;
    // The band's left and right x play the roles of the split's d and e, with the full side_max
    // width on both sides.
    if (!(0 < d && d < e)) return false;
    split_spans(spans, offsets, d, e, ppu->side_max, ppu->side_max);
    return true;
}

// ---- Full-width lines ----

bool ppu_line_full_width(const PpuState* ppu, i32 line, u8* layers) {
    *layers = 0;
    // Without side columns no line is full width, and layers stays 0.
    if (ppu->side_max == 0) return false;
    const i32 band_end = ppu->obj_band_mode & 0x7F;
    const bool ranges = ppu->obj_range_a_count != 0 || ppu->obj_range_b_count != 0;
    // When bit 7 is clear, a line is full width only if it lies in the band or in any layer's wrap
    // or stretch-lines range, and the window spans for index 5 over the current extras come out as
    // one span.
    if (!(ppu->obj_band_mode & 0x80)) {
        bool wrap_or_stretch = false;
        for (i32 n = 0; n < 4; ++n)
            wrap_or_stretch |= in_range(ppu->side.wrap[n].first, ppu->side.wrap[n].end, line) ||
                               in_range(ppu->side.stretch_lines[n].first, ppu->side.stretch_lines[n].end, line);
        if (!(line < band_end || wrap_or_stretch)) return false;
        WinSpans cw;
        ppu_window_spans(&cw, ppu, 5, line, ppu->extra_left, ppu->extra_right);
        if (cw.count != 1) return false;
        // Which layers show outside the extras: BG3 below the band line, and layers on wrap or
        // stretch lines.
        if (line < band_end) *layers |= PPU_LAYER_BG3;
        for (i32 n = 0; n < 4; ++n)
            if (in_range(ppu->side.wrap[n].first, ppu->side.wrap[n].end, line) ||
                in_range(ppu->side.stretch_lines[n].first, ppu->side.stretch_lines[n].end, line))
                *layers |= static_cast<u8>(1u << n);
        return true;
    }
    if (line < band_end) *layers |= PPU_LAYER_BG3;
    if (ppu->obj_band_line != 0 && (line < ppu->obj_band_line || line == 224) && ranges) *layers |= PPU_LAYER_OBJ;
    // One BG layer by its split sets: set 0 BG1, set 1 BG1, set 0 BG2, ...
    for (i32 n = 0; n < 4; ++n) {
        bool passes = false;
        for (i32 set = 0; set < 2 && !passes; ++set) {
            const PpuSideSplit& s = ppu->side.split[set][n];
            passes = in_range(s.first, s.end, line) && 0 < s.left && s.left < s.right;
        }
        // The break adds at most one BG layer, the lowest-numbered one with a valid split set on
        // this line. The result is true only when some layer bit is set.
        if (passes) {
            *layers |= static_cast<u8>(1u << n);
            break;
        }
    }
    return *layers != 0;
}

// ---- BG snapshot ----

void ppu_snapshot_rows(PpuState* ppu, i32 layer, i32 line, u8** color_row, u8** palette_row) {
    *color_row = *palette_row = nullptr;
    if (ppu->bg_snapshot_mode == 0 || line < 1 || line > 224) return;
    u8* c = ppu->snap_color[line - 1];
    u8* p = ppu->snap_palette[line - 1];
    if (ppu->bg_snapshot_mode == 1 && layer == 0) {
        *color_row = c;
        *palette_row = p;
    } else if (ppu->bg_snapshot_mode == 2 && layer == 0) {
        *palette_row = p;
    } else if (ppu->bg_snapshot_mode == 2 && layer == 1) {
        *color_row = c;
    }
    // Rows are zeroed here, before drawing, so a column the layer does not draw reads 0.
    if (*color_row != nullptr)
        for (i32 x = 0; x < 256; ++x) (*color_row)[x] = 0;
    if (*palette_row != nullptr)
        for (i32 x = 0; x < 256; ++x) (*palette_row)[x] = 0;
}

void ppu_bg_snapshot_line(PpuState* ppu, i32 line, i32 screen, i32 layer) {
    // Only screen 0 and layers 0 and 1 can have snapshot rows.
    if (screen != 0 || layer > 1) return;
    u8* color_row;
    u8* palette_row;
    ppu_snapshot_rows(ppu, layer, line, &color_row, &palette_row);
    if ((color_row == nullptr && palette_row == nullptr) || !ppu_layer_on(ppu, 0, layer)) return;
    // The layer's own pixels on the core, through its window.
    const PpuRegs& r = ppu->regs;
    WinSpans spans;
    // Spans marked inside are skipped below, and columns are clipped to 0 to 255.
    ppu_layer_spans(ppu, 0, layer, line, &spans);
    const u16* vram = ppu_vram_src(ppu);
    const i32 hofs = r.bg_hofs[layer] & 0x3FF;
    const i32 y = (line + (r.bg_vofs[layer] & 0x3FF)) & 511;
    const u8 sc = r.bgsc[layer];
    const u32 base = static_cast<u32>(sc & 0xFC) << 8;
    // Bits 2 to 7 of bgsc give the tilemap base. A y of 256 or more selects the lower screen when
    // bgsc bit 1 is set, at 2048 words if bit 0 is also set and at 1024 otherwise; for x, tile
    // column 32 or more adds 1024 when bit 0 is set.
    const u32 ysc = ((y & 256) && (sc & 2)) ? ((sc & 1) ? 2048 : 1024) : 0;
    const u32 nba = r.bg12nba | static_cast<u32>(r.bg34nba) << 8;
    // Each layer's character base is a 4-bit field of the combined nba value, with layer 0 in the
    // low nibble and layer 1 in the next, shifted up by 12.
    const u32 chr = ((nba >> (4 * layer)) & 15) << 12;
    for (i32 s = 0; s < spans.count; ++s) {
        if (spans.inside >> s & 1) continue;
        for (i32 x = spans.edges[s] < 0 ? 0 : spans.edges[s]; x < spans.edges[s + 1] && x < 256; ++x) {
            const i32 sx = (x + hofs) & 511;
            const i32 tx = sx >> 3;
            const u32 addr = base + ysc + static_cast<u32>((y >> 3) & 31) * 32 + static_cast<u32>(tx & 31) +
                             (((tx & 32) && (sc & 1)) ? 1024 : 0);
            const u16 e = vram[addr & 0x7FFF];
            // Entry bit 15 flips the tile row vertically, bit 14 goes to the decoder as its flip
            // flag, bits 10 to 12 pick the palette, and the low 10 bits pick the tile.
            const i32 row = (e & 0x8000) ? 7 - (y & 7) : (y & 7);
            const u64 px = ppu_decode_row(vram, chr + (e & 0x3FF) * 16u + static_cast<u32>(row), 4, (e & 0x4000) != 0);
            const u32 v = static_cast<u32>(px >> (8 * (sx & 7))) & 0xFF;
            const u8 pal16 = static_cast<u8>(((e >> 10) & 7) * 16);
            // Every drawn column records its palette base. The colour row gets only non-zero
            // pixels, so palette 3 with pixel 5 stores 53.
            if (palette_row != nullptr) palette_row[x] = pal16;
            if (color_row != nullptr && v != 0) color_row[x] = static_cast<u8>(pal16 + v);
        }
    }
}
