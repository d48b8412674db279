// Mode 2's offset-per-tile drawer: BG3's tile map gives each 8-pixel column of BG1 and BG2 its own
// horizontal and vertical scroll.
#include "ppu/bg_row.h"

// BG3's tile map word for a pixel: bgsc bit 0 adds a second screen to the right at +1024 words,
// bit 1 one below at +1024, or +2048 when both are set.
u16 ppu_bg3_map_entry(const PpuState* ppu, i32 px, i32 py) {
    const PpuRegs& r = ppu->regs;
    const bool big = (r.bgmode & 0x40) != 0;
    // With 16-pixel tiles (bgmode bit 6) positions wrap at 1024 instead of 512.
    const i32 m = big ? 1023 : 511, shift = big ? 4 : 3;
    const i32 col = (px & m) >> shift, row = (py & m) >> shift;
    const u8 sc = r.bgsc[2];
    u32 addr = (static_cast<u32>(sc & 0xFC) << 8) + static_cast<u32>(row & 31) * 32 + static_cast<u32>(col & 31);
    if ((col & 32) && (sc & 1)) addr += 1024;
    if ((row & 32) && (sc & 2)) addr += (sc & 1) ? 2048 : 1024;
    return ppu_vram_src(ppu)[addr & 0x7FFF];
}

void ppu_bg_draw_line_opt(PpuState* ppu, i32 line, i32 screen, i32 n, u16 key_hi, u16 key_lo) {
    if (!ppu_layer_on(ppu, screen, n)) return;
    const PpuRegs& r = ppu->regs;
    u16* buf = screen == 0 ? ppu->main_line : ppu->sub_line;
    WinSpans spans;
    i16 offsets[8] = {};
    ppu_layer_spans(ppu, screen, n, line, &spans);
    ppu_bg_side_spans(ppu, n, line, &spans, offsets, true, false);
    i32 store_lo, store_hi;
    ppu_bg_store_range(ppu, n, &store_lo, &store_hi);

    u8* color_row = nullptr;
    u8* palette_row = nullptr;
    if (screen == 0) ppu_snapshot_rows(ppu, n, line, &color_row, &palette_row);

    const i32 hofs = r.bg_hofs[n] & 0x3FF, vofs = r.bg_vofs[n] & 0x3FF;
    const i32 hofs3 = r.bg_hofs[2] & 0x3FF, vofs3 = r.bg_vofs[2] & 0x3FF;
    const bool tile16 = (r.bgmode >> (4 + n) & 1) != 0;
    // Bit 13 of a BG3 entry applies offsets to BG1, bit 14 to BG2.
    const u16 bit = static_cast<u16>(0x2000 << n);
    const i32 first_column_end = 8 - (hofs & 7);

    for (i32 s = 0; s < spans.count; ++s) {
        if (spans.inside >> s & 1) continue;
        const i32 off = offsets[s];
        i32 x = spans.edges[s] < store_lo ? store_lo : spans.edges[s];
        const i32 x1 = spans.edges[s + 1] > store_hi ? store_hi : spans.edges[s + 1];
        while (x < x1) {
            // One column of the layer: the offsets are read for the column's first position.
            const i32 b = x + off;
            // Example: b 5 and hofs 3 give phase 0 and an 8-pixel column; b 6 gives phase 1 and 7
            // pixels.
            const i32 phase = (b + hofs) & 7;
            i32 count = 8 - phase;
            if (count > x1 - x) count = x1 - x;
            const i32 column_start = b - phase;
            i32 h = hofs, v = vofs;
            // The leftmost, partial column never takes offsets and keeps the layer's own scroll.
            if (column_start >= first_column_end) {
                // Horizontal offsets come from BG3's row at vofs3 - 1, vertical ones from the row
                // eight lines below.
                const u16 he = ppu_bg3_map_entry(ppu, column_start + hofs3 - 1, vofs3 - 1);
                const u16 ve = ppu_bg3_map_entry(ppu, column_start + hofs3 - 1, vofs3 + 7);
                // A horizontal offset replaces the coarse scroll but keeps the layer's fine 3
                // bits.
                if (he & bit) h = (he & 0xFFF8) | (hofs & 7);
                if (ve & bit) v = ve + 1;
            }
            BgRow row;
            bg_row_init(&row, ppu, n, line + v, h, 4, tile16, key_hi, key_lo);
            bg_row_draw(row, buf, x, x + count, off, store_lo, store_hi);
            // Only the main screen fills these rows: every pixel gets its palette base, and its
            // colour index only where it is not transparent.
            if (color_row != nullptr || palette_row != nullptr) {
                for (i32 k = 0; k < count; ++k) {
                    const i32 px = x + k;
                    if (px < 0 || px > 255) continue;
                    const i32 sx = (b + k + h) & row.xmask;
                    const u16 e = bg_row_entry(row, sx, px);
                    // Entry bits 12-10 times 16 give the 16-colour palette's base.
                    const u8 pal16 = static_cast<u8>(((e >> 10) & 7) * 16);
                    const u32 v8 = static_cast<u32>(bg_row_pixels(row, e, sx) >> (8 * (sx & 7))) & 0xFF;
                    if (palette_row != nullptr) palette_row[px] = pal16;
                    if (color_row != nullptr && v8 != 0) color_row[px] = static_cast<u8>(pal16 + v8);
                }
            }
            x += count;
        }
    }
}
