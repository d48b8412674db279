// Background drawers of the 8x8 and 16x16 tile layers (2, 4 and 8 bits per pixel), with and without
// mosaic, and the dispatchers that pick one for a layer.
#include "ppu/bg_row.h"

namespace {

// The vertical and horizontal scroll of a layer, masked to their 10 bits.
i32 bg_vofs(const PpuState* ppu, i32 n) { return ppu->regs.bg_vofs[n] & 0x3FF; }
i32 bg_hofs(const PpuState* ppu, i32 n) { return ppu->regs.bg_hofs[n] & 0x3FF; }

// Bit 4 + n of BGMODE selects 16x16 tiles for layer n; for example, layer 1 reads bit 5 (0x20),
// the same bit the mode-3 dispatch tests.
bool bg_tile16(const PpuState* ppu, i32 n) { return (ppu->regs.bgmode >> (4 + n) & 1) != 0; }

// The layer's spans for the screen (its window, else its drawable span).
void bg_spans(const PpuState* ppu, i32 screen, i32 layer, i32 line, WinSpans* spans, i16* offsets) {
    ppu_layer_spans(ppu, screen, layer, line, spans);
    // All eight offsets start at zero so every span draws at its plain scroll; the side-span and
    // band-split helpers may later write nonzero offsets.
    for (i32 i = 0; i < 8; ++i) offsets[i] = 0;
}

// Mosaic runs over one span: each run samples its first position and covers w positions (the first
// run only up to the first block boundary).
void bg_mosaic_span(const PpuState* ppu, const BgRow& b, u16* buf, i32 x0, i32 x1, i32 store_lo, i32 store_hi) {
    // The first run's length puts its end on the block boundary after x0. For example, with w = 4,
    // x0 = 6 and a block that starts at 4, len = 4 + 4 - 6 = 2, so the run covers 6 and 7 and the
    // next run starts at 8.
    const i32 w = ppu_mosaic_width(ppu);
    const i32 m = x0;
    // m is clamped to 0..255 before the lookup. A negative x0 joins the first block: with x0 = -3
    // and w = 4, len = 7 covers -3..3. A length below 1, which can happen past column 255, falls
    // back to w.
    const i32 mc = m < 0 ? 0 : (m > 255 ? 255 : m);
    i32 len = w + ppu_mosaic_start(ppu, mc) - m;
    if (len < 1) len = w;
    i32 pos = x0;
    i32 sx = m + b.hofs;
    while (pos < x1) {
        // Each run samples only its first position, and sx advances with pos, so every run repeats
        // the plane column under its own start.
        const u16 key = bg_row_sample(b, sx, pos);
        i32 end = pos + len;
        if (end > x1) end = x1;
        if (key != 0) {
            // An existing key is replaced only when it is below the new key's high-byte base, the
            // same rule bg_row_draw_t uses with d[k] < t.base.
            const u16 base = static_cast<u16>(key & 0xFF00);
            // Writes are clamped to the store range, but sampling walks the whole span so run
            // boundaries don't move when the range is narrower.
            const i32 a = pos < store_lo ? store_lo : pos;
            const i32 e = end > store_hi ? store_hi : end;
            for (i32 x = a; x < e; ++x) {
                u16& d = buf[ppu_ix(x)];
                if (d < base) d = key;
            }
        }
        pos += len;
        sx += len;
        len = w;
    }
}

}  // namespace

// With no alternate source, or a layer above 3, the range covers every side column. Otherwise the
// insets narrow it. With both insets zero, layers 0 and 2 are limited to the core 0..256 while
// layers 1 and 3 keep the full range.
void ppu_bg_store_range(const PpuState* ppu, i32 layer, i32* lo, i32* hi) {
    *lo = -PPU_SIDE_MAX;
    *hi = 256 + PPU_SIDE_MAX;
    if (ppu->alt_source == nullptr || layer > 3) return;
    const i32 l = ppu->side.inset_left[layer], r = ppu->side.inset_right[layer];
    if (l == 0 && r == 0) {
        if (layer == 0 || layer == 2) {
            *lo = 0;
            *hi = 256;
        }
        return;
    }
    *lo = l;
    *hi = 256 - r;
}

void ppu_bg_draw_line(PpuState* ppu, u16* buf, i32 line, i32 screen, i32 n, u16 key_hi, u16 key_lo) {
    if (!ppu_layer_on(ppu, screen, n)) return;
    WinSpans spans;
    i16 offsets[8];
    bg_spans(ppu, screen, n, line, &spans, offsets);
    // The BG3 band split is tried only when drawing into the screen's own line, not into a shared
    // or export line. When it handles the spans, the side-span adjustment is skipped.
    const bool own = buf == (screen == 0 ? ppu->main_line : ppu->sub_line);
    if (!(n == 2 && own && ppu_bg3_band_split(ppu, line, &spans, offsets)))
        ppu_bg_side_spans(ppu, n, line, &spans, offsets, true, true);
    BgRow b;
    bg_row_init(&b, ppu, n, line + bg_vofs(ppu, n), bg_hofs(ppu, n), 2, false, key_hi, key_lo);
    for (i32 s = 0; s < spans.count; ++s)
        if (!(spans.inside >> s & 1))
            bg_row_draw(b, buf, spans.edges[s], spans.edges[s + 1], offsets[s], -PPU_SIDE_MAX, 256 + PPU_SIDE_MAX);
}

void ppu_bg_draw_line_full(PpuState* ppu, u16* buf, i32 line, i32 screen, i32 n, u16 key_hi, u16 key_lo) {
    if (!ppu_layer_on(ppu, screen, n)) return;
    WinSpans spans;
    i16 offsets[8];
    bg_spans(ppu, screen, n, line, &spans, offsets);
    ppu_bg_side_spans(ppu, n, line, &spans, offsets, true, true);
    BgRow b;
    bg_row_init(&b, ppu, n, line + bg_vofs(ppu, n), bg_hofs(ppu, n), 4, false, key_hi, key_lo);
    // The tile-map cache is used only for layers 0 and 1, and only while it reports being in use
    // for that layer.
    b.deck = n < 2 && ws_deck_in_use(n) != 0;
    i32 lo, hi;
    ppu_bg_store_range(ppu, n, &lo, &hi);
    for (i32 s = 0; s < spans.count; ++s)
        if (!(spans.inside >> s & 1)) bg_row_draw(b, buf, spans.edges[s], spans.edges[s + 1], offsets[s], lo, hi);
}

void ppu_bg_draw_line_mosaic(PpuState* ppu, u16* buf, i32 line, i32 screen, i32 n, u16 key_hi, u16 key_lo) {
    if (!ppu_layer_on(ppu, screen, n)) return;
    WinSpans spans;
    i16 offsets[8];
    bg_spans(ppu, screen, n, line, &spans, offsets);
    BgRow b;
    // The plane row comes from the mosaic start of the line, so every line of a vertical block
    // repeats the same row.
    bg_row_init(&b, ppu, n, ppu_mosaic_start(ppu, line) + bg_vofs(ppu, n), bg_hofs(ppu, n), 2, false, key_hi,
                key_lo);
    i32 lo, hi;
    ppu_bg_store_range(ppu, n, &lo, &hi);
    for (i32 s = 0; s < spans.count; ++s)
        if (!(spans.inside >> s & 1)) bg_mosaic_span(ppu, b, buf, spans.edges[s], spans.edges[s + 1], lo, hi);
}

void ppu_bg_draw_line_deck(PpuState* ppu, u16* buf, i32 line, i32 screen, i32 n, u16 key_hi, u16 key_lo) {
    if (!ppu_layer_on(ppu, screen, n)) return;
    WinSpans spans;
    i16 offsets[8];
    bg_spans(ppu, screen, n, line, &spans, offsets);
    BgRow b;
    bg_row_init(&b, ppu, n, ppu_mosaic_start(ppu, line) + bg_vofs(ppu, n), bg_hofs(ppu, n), 4, false, key_hi,
                key_lo);
    // Despite its name, this variant draws through bg_mosaic_span like the 2bpp mosaic drawer,
    // with 4bpp tiles and the cache flag set.
    b.deck = n < 2 && ws_deck_in_use(n) != 0;
    i32 lo, hi;
    ppu_bg_store_range(ppu, n, &lo, &hi);
    for (i32 s = 0; s < spans.count; ++s)
        if (!(spans.inside >> s & 1)) bg_mosaic_span(ppu, b, buf, spans.edges[s], spans.edges[s + 1], lo, hi);
}

void ppu_bg_draw_line_16px(PpuState* ppu, u16* buf, i32 line, i32 screen, i32 n, u16 key_hi, u16 key_lo, i32 bpp,
                           bool mosaic) {
    if (!ppu_layer_on(ppu, screen, n)) return;
    WinSpans spans;
    i16 offsets[8];
    bg_spans(ppu, screen, n, line, &spans, offsets);
    const i32 y = (mosaic ? ppu_mosaic_start(ppu, line) : line) + bg_vofs(ppu, n);
    BgRow b;
    bg_row_init(&b, ppu, n, y, bg_hofs(ppu, n), bpp, true, key_hi, key_lo);
    const bool deck = n < 2 && ws_deck_in_use(n) != 0;
    for (i32 s = 0; s < spans.count; ++s) {
        if (spans.inside >> s & 1) continue;
        const i32 x0 = spans.edges[s], x1 = spans.edges[s + 1];
        // Without mosaic and without the cache, whole spans take the fast tile-row path with zero
        // offset.
        if (!mosaic && !deck) {
            bg_row_draw(b, buf, x0, x1, 0, -PPU_SIDE_MAX, 256 + PPU_SIDE_MAX);
            continue;
        }
        // Position by position: the mosaic source column, and the cache outside the core.
        for (i32 x = x0; x < x1; ++x) {
            const i32 src = mosaic ? ppu_mosaic_start(ppu, x) : x;
            // The cache answers only for columns outside the core 0..255; core columns read VRAM
            // directly.
            b.deck = deck && (x < 0 || x > 255);
            // bg_row_sample masks src + hofs with xmask, so scrolling past the plane's edge wraps.
            const u16 key = bg_row_sample(b, src + b.hofs, x);
            u16& d = buf[ppu_ix(x)];
            if (key != 0 && d < (key & 0xFF00)) d = key;
        }
    }
}

void ppu_bg_draw_line_8bpp(PpuState* ppu, u16* buf, i32 line, i32 screen) {
    if (!ppu_layer_on(ppu, screen, 0)) return;
    WinSpans spans;
    ppu_layer_spans(ppu, screen, 0, line, &spans);
    BgRow b;
    // BG1 at 8bpp uses fixed key bases. bg_row_base adds no palette at 8bpp, and the tile size
    // comes from BGMODE bit 4.
    bg_row_init(&b, ppu, 0, line + bg_vofs(ppu, 0), bg_hofs(ppu, 0), 8, bg_tile16(ppu, 0), 0xC000, 0x8000);
    for (i32 s = 0; s < spans.count; ++s)
        if (!(spans.inside >> s & 1))
            bg_row_draw(b, buf, spans.edges[s], spans.edges[s + 1], 0, -PPU_SIDE_MAX, 256 + PPU_SIDE_MAX);
}

void ppu_bg_layer_line(PpuState* ppu, u16* buf, i32 line, i32 screen, i32 n, u16 key_hi, u16 key_lo, bool mosaic) {
    ppu_bg_draw_sided(ppu, buf, line, n, [&](u16* dst) {
        // The 16x16 check comes first because ppu_bg_draw_line_16px handles mosaic itself.
        if (bg_tile16(ppu, n))
            ppu_bg_draw_line_16px(ppu, dst, line, screen, n, key_hi, key_lo, 2, mosaic);
        else if (mosaic)
            ppu_bg_draw_line_mosaic(ppu, dst, line, screen, n, key_hi, key_lo);
        else
            ppu_bg_draw_line(ppu, dst, line, screen, n, key_hi, key_lo);
    });
}

void ppu_bg_layer_line_deck(PpuState* ppu, u16* buf, i32 line, i32 screen, i32 n, u16 key_hi, u16 key_lo,
                            bool mosaic) {
    ppu_bg_draw_sided(ppu, buf, line, n, [&](u16* dst) {
        // This is the same dispatch as ppu_bg_layer_line but at 4bpp, with the drawers that may
        // use the tile-map cache.
        if (bg_tile16(ppu, n))
            ppu_bg_draw_line_16px(ppu, dst, line, screen, n, key_hi, key_lo, 4, mosaic);
        else if (mosaic)
            ppu_bg_draw_line_deck(ppu, dst, line, screen, n, key_hi, key_lo);
        else
            ppu_bg_draw_line_full(ppu, dst, line, screen, n, key_hi, key_lo);
    });
}
