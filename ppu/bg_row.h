// One background layer's tile row on one line: where its tile map and characters are, and the
// walkers that turn it into keys (shared by the background drawers).
#pragma once

#include "ppu/internal.h"
#include "ppu/ws_deck.h"

struct BgRow {
    const u16* vram;
    i32 layer;
    i32 bpp;          // 2, 4 or 8
    i32 tile_shift;   // 3 (8x8) or 4 (16x16)
    u32 chr;          // character base, words
    u32 map_left;     // tile-map row of the left screen (word address)
    u32 map_right;    // and of the right screen
    i32 y;            // row in the layer plane
    i32 hofs;
    i32 xmask;        // 511 or 1023
    u16 hi, lo;       // key bases: tiles with and without the priority bit
    bool deck;        // the tile-map cache answers for this layer
};

// Sets the row up for plane row y_raw (before wrapping) and horizontal scroll hofs.
inline void bg_row_init(BgRow* b, const PpuState* ppu, i32 layer, i32 y_raw, i32 hofs, i32 bpp, bool tile16,
                        u16 hi, u16 lo) {
    const PpuRegs& r = ppu->regs;
    b->vram = ppu_vram_src(ppu);
    b->layer = layer;
    b->bpp = bpp;
    b->tile_shift = tile16 ? 4 : 3;
    const i32 size = tile16 ? 1024 : 512;
    b->xmask = size - 1;
    b->y = ppu_mod(y_raw, size);
    b->hofs = hofs;
    b->hi = hi;
    b->lo = lo;
    const u32 nba = r.bg12nba | static_cast<u32>(r.bg34nba) << 8;
    b->chr = ((nba >> (4 * layer)) & 15) << 12;
    const u8 sc = r.bgsc[layer];
    const u32 base = static_cast<u32>(sc & 0xFC) << 8;
    u32 ysc = 0;
    if ((b->y & (size >> 1)) && (sc & 2)) ysc = (sc & 1) ? 2048 : 1024;
    b->map_left = base + ysc + static_cast<u32>((b->y >> b->tile_shift) & 31) * 32;
    b->map_right = b->map_left + ((sc & 1) ? 1024 : 0);
    b->deck = false;
}

// The tile-map entry for plane column sx (wrapped), for picture column x.
inline u16 bg_row_entry(const BgRow& b, i32 sx, i32 x) {
    const i32 tx = (sx >> b.tile_shift) & 63;
    const u32 addr = ((tx & 32) ? b.map_right : b.map_left) + static_cast<u32>(tx & 31);
    const u16 e = b.vram[addr & 0x7FFF];
    if (!b.deck) return e;
    return ws_deck_fetch_tile(b.layer, x, b.y, b.hofs, addr & 0x7FFF, e);
}

// The 8 pixels of the 8x8 (sub)tile that holds plane column sx, pixel p at byte p (flips applied).
inline u64 bg_row_pixels(const BgRow& b, u16 entry, i32 sx) {
    i32 r = b.y & ((1 << b.tile_shift) - 1);
    if (entry & 0x8000) r = (1 << b.tile_shift) - 1 - r;
    u32 tile = entry & 0x3FF;
    const bool hf = (entry & 0x4000) != 0;
    if (b.tile_shift == 4) {
        const u32 sub_c = static_cast<u32>((sx >> 3) & 1) ^ (hf ? 1u : 0u);
        tile = (tile + sub_c + 16u * static_cast<u32>(r >> 3)) & 0x3FF;
        r &= 7;
    }
    const u32 addr = b.chr + tile * static_cast<u32>(b.bpp * 4) + static_cast<u32>(r);
    return ppu_decode_row(b.vram, addr, b.bpp, hf);
}

// The key base of an entry (priority, palette).
inline u16 bg_row_base(const BgRow& b, u16 entry) {
    const u16 base = (entry & 0x2000) ? b.hi : b.lo;
    const u32 pal = (entry >> 10) & 7;
    if (b.bpp == 2) return static_cast<u16>(base + pal * 4);
    if (b.bpp == 4) return static_cast<u16>(base + pal * 16);
    return base;
}

// The key at plane column sx (0 when transparent).
inline u16 bg_row_sample(const BgRow& b, i32 sx, i32 x) {
    sx &= b.xmask;
    const u16 e = bg_row_entry(b, sx, x);
    const u32 v = static_cast<u32>(bg_row_pixels(b, e, sx) >> (8 * (sx & 7))) & 0xFF;
    return v == 0 ? 0 : static_cast<u16>(bg_row_base(b, e) + v);
}

// Draws picture columns [x0, x1) fetching plane column x + hofs + off, tile row by tile row.
template <i32 BPP, bool TILE16, bool DECK>
struct BgTileRow {
    u64 px;     // the 8 pixels of the (sub)tile holding sx, leftmost first
    u16 base;   // key base with the palette
};

// The tile row under plane column sx (picture column x).
template <i32 BPP, bool TILE16, bool DECK>
inline BgTileRow<BPP, TILE16, DECK> bg_tile_row(const BgRow& b, i32 sx, i32 x) {
    constexpr i32 TMASK = TILE16 ? 15 : 7;
    u16 e;
    if (DECK) {
        e = bg_row_entry(b, sx, x);
    } else {
        const i32 tx = (sx >> (TILE16 ? 4 : 3)) & 63;
        e = b.vram[(((tx & 32) ? b.map_right : b.map_left) + static_cast<u32>(tx & 31)) & 0x7FFF];
    }
    const u32 pal = (e >> 10) & 7;
    const u16 base = static_cast<u16>(((e & 0x2000) ? b.hi : b.lo) + (BPP == 2 ? pal * 4 : (BPP == 4 ? pal * 16 : 0)));
    const i32 row = b.y & TMASK;
    i32 r = (e & 0x8000) ? TMASK - row : row;
    u32 tile = e & 0x3FF;
    const bool hf = (e & 0x4000) != 0;
    if (TILE16) {
        tile = (tile + (static_cast<u32>((sx >> 3) & 1) ^ (hf ? 1u : 0u)) + 16u * static_cast<u32>(r >> 3)) & 0x3FF;
        r &= 7;
    }
    return {ppu_decode_row(b.vram, b.chr + tile * (BPP * 4) + static_cast<u32>(r), BPP, hf), base};
}

// Draws picture columns [x0, x1) fetching plane column x + hofs + off: a partial first tile, whole
// tiles, a partial last tile.
template <i32 BPP, bool TILE16, bool DECK>
inline void bg_row_draw_t(const BgRow& b, u16* buf, i32 x0, i32 x1, i32 off) {
    i32 x = x0;
    i32 sx = (x0 + b.hofs + off) & b.xmask;
    auto partial = [&](i32 n) {
        const auto t = bg_tile_row<BPP, TILE16, DECK>(b, sx, x);
        const u64 px = t.px >> (8 * (sx & 7));
        u16* d = buf + ppu_ix(x);
        for (i32 k = 0; k < n; ++k) {
            const u16 v = static_cast<u16>((px >> (8 * k)) & 0xFF);
            d[k] = (v != 0 && d[k] < t.base) ? static_cast<u16>(t.base + v) : d[k];
        }
        x += n;
        sx = (sx + n) & b.xmask;
    };
    if (sx & 7) {
        const i32 n = 8 - (sx & 7);
        partial(n < x1 - x ? n : x1 - x);
    }
    while (x + 8 <= x1) {
        const auto t = bg_tile_row<BPP, TILE16, DECK>(b, sx, x);
        if (t.px != 0) ppu_store_keys8(buf + ppu_ix(x), t.px, t.base);
        x += 8;
        sx = (sx + 8) & b.xmask;
    }
    if (x < x1) partial(x1 - x);
}

template <i32 BPP>
inline void bg_row_draw_bpp(const BgRow& b, u16* buf, i32 x0, i32 x1, i32 off) {
    if (b.deck && b.tile_shift == 4)
        bg_row_draw_t<BPP, true, true>(b, buf, x0, x1, off);
    else if (b.deck)
        bg_row_draw_t<BPP, false, true>(b, buf, x0, x1, off);
    else if (b.tile_shift == 4)
        bg_row_draw_t<BPP, true, false>(b, buf, x0, x1, off);
    else
        bg_row_draw_t<BPP, false, false>(b, buf, x0, x1, off);
}

inline void bg_row_draw(const BgRow& b, u16* buf, i32 x0, i32 x1, i32 off, i32 store_lo, i32 store_hi) {
    if (x0 < store_lo) x0 = store_lo;
    if (x1 > store_hi) x1 = store_hi;
    if (x0 >= x1) return;
    switch (b.bpp) {
        case 2: bg_row_draw_bpp<2>(b, buf, x0, x1, off); break;
        case 4: bg_row_draw_bpp<4>(b, buf, x0, x1, off); break;
        default: bg_row_draw_bpp<8>(b, buf, x0, x1, off); break;
    }
}
