// Window spans: where a layer's two windows, combined by its logic, cover a line.
#include "ppu/ppu.h"

namespace {

// One window's bounds taken from the wh registers, plus its enable and invert bits for the layer
// being built.
struct WinRange {
    i32 left, right;  // inclusive; empty when right < left
    bool enabled, invert;
};

bool win_covers(const WinRange& w, i32 x) {
    // An empty window covers no x, so an inverted empty window covers every x.
    const bool in = w.left <= w.right && x >= w.left && x <= w.right;
    return in != w.invert;
}

}  // namespace

// Builds a layer's spans: an ascending edge list over the visible span with one inside bit per
// segment, bit i covering the half-open segment from edges[i] to edges[i+1].
static void ppu_window_spans_work(WinSpans* out, const PpuState* ppu, i32 layer, bool core, i32 el, i32 er) {
    const PpuRegs& r = ppu->regs;
    // The visible span.
    i32 s0 = -el, s1 = 256 + er;
    if (core) {
        s0 = 0;
        s1 = 256;
    }
    // sides is set only for an extended, non-core span.
    const bool sides = !core && (el != 0 || er != 0);

    // The three select registers are packed so each layer 0-5 gets a 4-bit nibble, e.g. layer 3
    // reads bits 12-15, the high nibble of w34sel, and layer 4 the low nibble of wobjsel.
    const u32 sel = r.w12sel | r.w34sel << 8 | static_cast<u32>(r.wobjsel) << 16;
    const u32 nib = (sel >> (4 * layer)) & 15;
    // Two logic bits per layer from wbglog and wobjlog packed side by side, e.g. layer 5 reads
    // bits 10-11, which are wobjlog bits 2-3.
    const u32 logic = ((r.wbglog | r.wobjlog << 8) >> (2 * layer)) & 3;

    // In the nibble bit 1 enables window 1 and bit 0 inverts it; bits 3 and 2 do the same for
    // window 2.
    WinRange w[2] = {{r.wh0, r.wh1, (nib & 2) != 0, (nib & 1) != 0},
                     {r.wh2, r.wh3, (nib & 8) != 0, (nib & 4) != 0}};
    for (i32 k = 0; k < 2; ++k) {
        WinRange& win = w[k];
        if (win.right < win.left) continue;
        if (sides) {
            // With extended sides a window touching screen column 0 or 255 is stretched to the
            // extended edge, e.g. el 16 turns left 0 into -16 and er 16 turns right 255 into 271.
            if (win.left == 0) win.left = s0;
            if (win.right == 255) win.right = 255 + er;
        }
        // Widening needs both the layer's bit and this window's bit; the widened ends are clamped
        // to the span.
        if ((ppu->side.widen_layers >> layer & 1) && (ppu->side.widen_windows >> k & 1)) {
            win.left = win.left - el < s0 ? s0 : win.left - el;
            win.right = win.right + er > s1 - 1 ? s1 - 1 : win.right + er;
        }
    }

    // Edges: the span's ends and every enabled window's ends strictly inside it, ascending.
    i32 edges[6];
    i32 n = 0;
    edges[n++] = s0;
    // Candidates are each enabled window's left and one past its right, so segments are half-open;
    // ends at or beyond the span's ends are dropped because s0 and s1 already bound it, and
    // duplicates are skipped, leaving at most six edges.
    for (const WinRange& win : w) {
        if (!win.enabled || win.right < win.left) continue;
        const i32 cand[2] = {win.left, win.right + 1};
        for (i32 e : cand) {
            if (e <= s0 || e >= s1) continue;
            bool dup = false;
            for (i32 j = 0; j < n; ++j) dup |= edges[j] == e;
            if (!dup) edges[n++] = e;
        }
    }
    edges[n++] = s1;
    // Insertion sort, enough for at most six values.
    for (i32 i = 1; i < n; ++i)
        for (i32 j = i; j > 0 && edges[j - 1] > edges[j]; --j) {
            const i32 t = edges[j];
            edges[j] = edges[j - 1];
            edges[j - 1] = t;
        }

    out->count = static_cast<u8>(n - 1);
    out->inside = 0;
    // Slots past the last real edge are filled with s1 so all 8 stored edges stay ascending.
    for (i32 i = 0; i < 8; ++i) out->edges[i] = static_cast<i16>(i < n ? edges[i] : s1);
    for (i32 i = 0; i + 1 < n; ++i) {
        // Coverage is sampled at the segment's left edge; within a segment no enabled window's
        // boundary changes, so one sample holds for the whole segment.
        const i32 x = edges[i];
        bool in;
        if (w[0].enabled && w[1].enabled) {
            const bool a = win_covers(w[0], x), b = win_covers(w[1], x);
            // Logic 0 is OR, 1 AND, 2 XOR and 3 XNOR; with only one window enabled the logic is
            // not used.
            switch (logic) {
                case 0: in = a || b; break;
                case 1: in = a && b; break;
                case 2: in = a != b; break;
                default: in = a == b; break;
            }
        } else if (w[0].enabled) {
            in = win_covers(w[0], x);
        } else if (w[1].enabled) {
            in = win_covers(w[1], x);
        } else {
            in = false;
        }
        if (in) out->inside = static_cast<u8>(out->inside | 1u << i);
    }
}

// Cached front of the span builder: one slot per layer, rebuilt only when the packed inputs differ
// from the last build.
void ppu_window_spans(WinSpans* out, const PpuState* ppu, i32 layer, i32 line, i32 el, i32 er) {
    const bool core = layer < 4 && ppu_layer_core_only(ppu, layer, line);
    // Layers or extensions outside the key's ranges are built directly without touching the cache,
    // since el and er get only 10 bits each in the key.
    if (layer < 0 || layer > 5 || el < 0 || el > 1023 || er < 0 || er > 1023) {
        ppu_window_spans_work(out, ppu, layer, core, el, er);
        return;
    }
    // Everything the spans depend on, packed.
    const PpuRegs& r = ppu->regs;
    const u32 sel = r.w12sel | r.w34sel << 8 | static_cast<u32>(r.wobjsel) << 16;
    const u32 logic = ((r.wbglog | r.wobjlog << 8) >> (2 * layer)) & 3;
    const u32 widen = (ppu->side.widen_layers >> layer & 1) ? ppu->side.widen_windows & 3 : 0;
    // Key layout: wh0-wh3 in bits 0-31, the layer's select nibble in 32-35, logic in 36-37, core
    // in 38, the two widen bits in 39-40, el in 41-50, er in 51-60, and bit 63 always set.
    const u64 key = (static_cast<u64>(r.wh0) | static_cast<u64>(r.wh1) << 8 | static_cast<u64>(r.wh2) << 16 |
                     static_cast<u64>(r.wh3) << 24) |
                    static_cast<u64>((sel >> (4 * layer)) & 15) << 32 | static_cast<u64>(logic) << 36 |
                    static_cast<u64>(core) << 38 | static_cast<u64>(widen) << 39 | static_cast<u64>(el) << 41 |
                    static_cast<u64>(er) << 51 | 1ull << 63;
    if (ppu->win_key[layer] != key) {
        ppu_window_spans_work(&ppu->win_spans[layer], ppu, layer, core, el, er);
        ppu->win_key[layer] = key;
    }
    *out = ppu->win_spans[layer];
}

// Splits the segment strictly containing x into two that share its inside bit; an x equal to an
// existing edge or outside every segment leaves the spans unchanged.
void ppu_win_edge_insert(WinSpans* spans, i32 x) {
    const i32 count = spans->count;
    // Seven segments already use all 8 edges.
    if (count >= 7) return;  // a list never grows beyond 8 edges
    for (i32 i = 0; i < count; ++i) {
        if (x <= spans->edges[i] || x >= spans->edges[i + 1]) continue;
        for (i32 j = count + 1; j > i + 1; --j) spans->edges[j] = spans->edges[j - 1];
        spans->edges[i + 1] = static_cast<i16>(x);
        // Bits below i+1 stay, bits from i+1 upward shift up one, and the new bit i+1 copies bit
        // i; e.g. inside 0b101 split at i=1 gives low 0b01, same 0, high 0b1000, so 0b1001.
        const u32 low = spans->inside & ((1u << (i + 1)) - 1);
        const u32 high = (spans->inside >> (i + 1)) << (i + 2);
        const u32 same = (spans->inside >> i & 1) << (i + 1);
        spans->inside = static_cast<u8>(low | same | high);
        spans->count = static_cast<u8>(count + 1);
        return;
    }
}
