// Widescreen side columns: the frame width, the side masks and the per-layer side policies, and the
// rule that decides which layers reach into the side columns.
#include <cctype>
#include <cstdlib>

#include "base/env.h"
#include "ppu/ppu.h"

namespace {

i32 clamp_i32(i32 v, i32 lo, i32 hi) {
    // The lower bound wins if lo exceeds hi.
    return v < lo ? lo : (v > hi ? hi : v);
}

bool in_range(const PpuLineRange& r, i32 line) {
    // Same rule as the drawing side: end is exclusive, and first >= end never matches.
    return r.first < r.end && line >= r.first && line < r.end;
}

}  // namespace

void ppu_set_side_max(PpuState* ppu, i32 n) {
    const u16 v = static_cast<u16>(n);
    // Every policy, mask and extra is reset here, so this must come before any other side setter.
    ppu->side_max = static_cast<u16>(v > PPU_SIDE_MAX ? PPU_SIDE_MAX : v);
    ppu->extra_left = ppu->extra_right = ppu->side_max;
    ppu->side_exclude_mask = ppu->side_mirror_mask = ppu->side_wrap_mask = 0;
    ppu->side = PpuSidePolicy{};
}

void ppu_reset_side(PpuState* ppu, i32 n) {
    ppu_set_side_max(ppu, n);
    // Same reset, but with both sides closed until ppu_set_side_extra opens them.
    ppu->extra_left = ppu->extra_right = 0;
}

void ppu_set_side_extra(PpuState* ppu, i32 left, i32 right, i32 bottom) {
    // The extras are clamped to the current side_max, so side_max must be set first; bottom is
    // clamped to 0 to 16.
    ppu->extra_left = static_cast<u16>(clamp_i32(left, 0, ppu->side_max));
    ppu->extra_right = static_cast<u16>(clamp_i32(right, 0, ppu->side_max));
    ppu->extra_bottom = static_cast<u8>(clamp_i32(bottom, 0, 16));
}

void ppu_set_side_exclude(PpuState* ppu, u8 mask) { ppu->side_exclude_mask = mask; }
void ppu_set_side_mirror(PpuState* ppu, u8 mask) { ppu->side_mirror_mask = mask; }
void ppu_set_side_wrap(PpuState* ppu, u8 mask) { ppu->side_wrap_mask = mask; }
// Only the BG1 to BG4 bits are kept; zero means every layer is allowed.
void ppu_set_side_allow(PpuState* ppu, u8 mask) { ppu->side_allow_mask = mask & 15; }
// Zero keeps BG3 out of the sides on every line; other values are truncated to u8.
void ppu_set_bg3_side_line(PpuState* ppu, i32 line) { ppu->bg3_side_line = static_cast<u8>(line); }

void ppu_set_side_core_lines(PpuState* ppu, i32 layer, i32 first, i32 end) {
    if (layer < 0 || layer > 3) return;
    // First and end are truncated to u8 with no check, and first >= end stores an empty range that
    // never matches.
    ppu->side.core[layer] = PpuLineRange{static_cast<u8>(first), static_cast<u8>(end)};
}

void ppu_set_side_wrap_lines(PpuState* ppu, i32 layer, i32 first, i32 end) {
    if (layer < 0 || layer > 3) return;
    ppu->side.wrap[layer] = PpuLineRange{static_cast<u8>(first), static_cast<u8>(end)};
}

void ppu_set_side_stretch_lines(PpuState* ppu, i32 layer, i32 first, i32 end) {
    if (layer < 0 || layer > 3) return;
    ppu->side.stretch_lines[layer] = PpuLineRange{static_cast<u8>(first), static_cast<u8>(end)};
}

void ppu_set_side_split_set(PpuState* ppu, i32 set, i32 layer, i32 first, i32 end, i32 left, i32 right) {
    if (layer < 0 || layer > 3 || set < 0 || set > 1) return;
    PpuSideSplit& s = ppu->side.split[set][layer];
    // Invalid input clears the set rather than leaving an older one in place, and it matches the
    // checks the readers repeat.
    if (first >= end || left == 0 || left >= right) {
        s = PpuSideSplit{};
        return;
    }
    s = PpuSideSplit{static_cast<u8>(first), static_cast<u8>(end), static_cast<u16>(left), static_cast<u16>(right)};
}

void ppu_set_side_split(PpuState* ppu, i32 layer, i32 first, i32 end, i32 left, i32 right) {
    ppu_set_side_split_set(ppu, 0, layer, first, end, left, right);
}

void ppu_set_side_scroll(PpuState* ppu, i32 layer, i32 left, i32 right) {
    if (layer < 0 || layer > 3) return;
    ppu->side.scroll_left[layer] = static_cast<i16>(left);
    ppu->side.scroll_right[layer] = static_cast<i16>(right);
}

void ppu_set_side_fill_insets(PpuState* ppu, i32 layer, i32 left, i32 right) {
    if (layer < 0 || layer > 3) return;
    ppu->side.inset_left[layer] = static_cast<u16>(left);
    ppu->side.inset_right[layer] = static_cast<u16>(right);
}

void ppu_set_side_reflect_set(PpuState* ppu, i32 set, i32 layer, i32 first, i32 end, i32 x0, i32 x1) {
    if (layer < 0 || layer > 3 || set < 0 || set > 1) return;
    PpuSideReflect& s = ppu->side.reflect[set][layer];
    // The columns are compared after truncation to u16, the same width they are stored at.
    if (first >= end || static_cast<u16>(x0) >= static_cast<u16>(x1)) {
        s = PpuSideReflect{};
        return;
    }
    s = PpuSideReflect{static_cast<u8>(first), static_cast<u8>(end), static_cast<u16>(x0), static_cast<u16>(x1)};
}

void ppu_set_side_reflect(PpuState* ppu, i32 layer, i32 first, i32 end, i32 x0, i32 x1) {
    ppu_set_side_reflect_set(ppu, 0, layer, first, end, x0, x1);
}

void ppu_set_side_stretch_slot(PpuState* ppu, i32 slot, i32 layer, i32 first, i32 end,
                               const SideStretchSpan* spans, i32 count) {
    if (slot < 0 || slot > 5 || layer < 0 || layer > 3) return;
    PpuSideStretch& s = ppu->side.stretch[slot][layer];
    // The slot is cleared first, so any rejected input leaves it empty rather than half-written.
    s = PpuSideStretch{};
    if (count < 1 || count > 8 || spans == nullptr || first >= end) return;
    for (i32 i = 0; i < count; ++i) {
        const SideStretchSpan& sp = spans[i];
        if (!(0 <= sp.src_x0 && sp.src_x0 < sp.src_x1 && sp.src_x1 <= 256 && sp.dst_x0 < sp.dst_x1)) return;
        // Destinations must run left to right without overlap: after [-16, 40), a span starting at
        // 30 rejects the whole slot.
        if (i > 0 && sp.dst_x0 < spans[i - 1].dst_x1) return;
    }
    s.first = static_cast<u8>(first);
    s.end = static_cast<u8>(end);
    s.count = static_cast<u8>(count);
    for (i32 i = 0; i < count; ++i) s.spans[i] = spans[i];
}

void ppu_set_side_stretch(PpuState* ppu, i32 layer, i32 first, i32 end, const SideStretchSpan* spans,
                          i32 count) {
    ppu_set_side_stretch_slot(ppu, 0, layer, first, end, spans, count);
}

bool ppu_set_side_stretch_anchored(PpuState* ppu, i32 slot, i32 layer, i32 first, i32 end, i32 l0, i32 l1,
                                   i32 r0, i32 r1) {
    if (slot < 0 || slot > 5 || layer < 0 || layer > 3) return false;
    const bool left = l0 < l1, right = r0 < r1;
    SideStretchSpan spans[8];
    i32 n = 0;
    auto add = [&](i32 a, i32 b, i32 c, i32 d) {
        spans[n++] = SideStretchSpan{static_cast<i16>(a), static_cast<i16>(b), static_cast<i16>(c),
                                     static_cast<i16>(d)};
    };
    // With neither range, a single identity span is stored, so the slot still matches its lines
    // and blocks the split form.
    if (!left && !right) {
        add(0, 256, 0, 256);
    } else if (left && right && r0 >= l1 && r1 <= 256) {
        // Uses the current extras, so they must be set before this. With L = R = 32, l0 16, l1 64,
        // r0 192 and r1 240, the spans are 0-16 to -32..-16, 16-64 to -16..64, 64-192 unchanged,
        // 192-240 to 192..272, and 240-256 to 272..288.
        const i32 L = ppu->extra_left, R = ppu->extra_right;
        if (l0 != 0) {
            add(0, l0, -L, l0 - L);
            add(l0, l1, l0 - L, l1);
        } else {
            add(0, l1, -L, l1);
        }
        if (l1 < r0) add(l1, r0, l1, r0);
        add(r0, r1, r0, r1 + R);
        if (r1 != 256) add(r1, 256, r1 + R, 256 + R);
    } else {
        // One range alone, overlapping ranges, or r1 past 256 clear the slot and fail.
        ppu->side.stretch[slot][layer] = PpuSideStretch{};
        return false;
    }
    ppu_set_side_stretch_slot(ppu, slot, layer, first, end, spans, n);
    // True only if the slot stored every span; it fails, for example, when first >= end.
    return ppu->side.stretch[slot][layer].count == n;
}

void ppu_set_side_window_widen(PpuState* ppu, u8 layers, u8 windows) {
    // Layer bits are kept to 6 and window bits to 2.
    ppu->side.widen_layers = layers & 0x3F;
    ppu->side.widen_windows = windows & 3;
}

i32 ppu_set_bg_snapshot_mode(PpuState* ppu, i32 m) {
    // Argument 0 stores mode 1, argument 1 stores mode 2, and anything else turns snapshots off;
    // the stored mode is returned.
    ppu->bg_snapshot_mode = static_cast<u8>(m == 0 || m == 1 ? m + 1 : 0);
    return ppu->bg_snapshot_mode;
}

u8* ppu_bg_snapshot_color_rows(PpuState* ppu) {
    // The rows are exposed only while a mode is on.
    return ppu->bg_snapshot_mode != 0 ? &ppu->snap_color[0][0] : nullptr;
}

u8* ppu_bg_snapshot_palette_rows(PpuState* ppu) {
    return ppu->bg_snapshot_mode != 0 ? &ppu->snap_palette[0][0] : nullptr;
}

void ppu_set_alt_source(PpuState* ppu, PpuSideFillFn callback, void* user) {
    ppu->alt_source = callback;
    // A null callback also drops the user pointer.
    ppu->alt_source_arg = callback != nullptr ? user : nullptr;
}

i32 ppu_ws_extra_env() {
    // The variable is read once, on the first call, and cached. If it is unset or empty the result
    // is -1; otherwise it is parsed as decimal and capped at PPU_SIDE_MAX.
    static const i32 value = [] {
        const char* v = env_text("KORVAL_WS_EXTRA");
        if (v == nullptr || v[0] == '\0') return -1;
        const long n = std::strtol(v, nullptr, 10);
        return static_cast<i32>(n > PPU_SIDE_MAX ? PPU_SIDE_MAX : n);
    }();
    return value;
}

// ---- Which layers reach the sides ----

bool ppu_layer_core_only(const PpuState* ppu, i32 layer, i32 line) {
    const u8 bit = static_cast<u8>(1u << layer);
    // These checks match the ones that bar the stretch, reflect and split forms in side_fill.
    // Masked layers and line-range layers count as core-only here, while the edge or full-stretch
    // spread still fills their sides.
    if (ppu->side_allow_mask != 0 && !(ppu->side_allow_mask & bit)) return true;
    if ((ppu->side_exclude_mask | ppu->side_mirror_mask | ppu->side_wrap_mask) & bit) return true;
    if (in_range(ppu->side.core[layer], line) || in_range(ppu->side.wrap[layer], line) ||
        in_range(ppu->side.stretch_lines[layer], line))
        return true;
    if (layer == 2 && !(ppu->bg3_side_line != 0 && line >= ppu->bg3_side_line)) return true;
    return false;
}

void ppu_layer_span(WinSpans* out, const PpuState* ppu, i32 layer, i32 line) {
    // Layers 4 and up always get the full width, as do layers that are not core-only on this line.
    i32 s0 = -ppu->extra_left, s1 = 256 + ppu->extra_right;
    if (layer < 4 && ppu_layer_core_only(ppu, layer, line)) {
        s0 = 0;
        s1 = 256;
    }
    out->edges[0] = static_cast<i16>(s0);
    // The unused edges repeat the right edge, so only one span has width.
    for (i32 i = 1; i < 8; ++i) out->edges[i] = static_cast<i16>(s1);
    out->count = 1;
    out->inside = 0;
}
