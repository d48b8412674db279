// The widescreen tile-map cache ("deck") of BG1 and BG2 and its per-frame update with the vertical
// estimator. Idle until a deck is enabled: the mirror returns at once and the fetch returns the VRAM
// entry it was given.
#include "ppu/ws_deck.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "base/debug_line.h"
#include "ppu/ppu.h"

namespace {

// The valid and stale arrays hold one bit per entry, WORLD_ENTRIES/8 bytes, and stamps one byte
// per entry.
constexpr u32 WORLD_ENTRIES = static_cast<u32>(WS_DECK_COLS) * WS_DECK_ROWS;
// The capture buffers hold the largest capture: 64 columns for a wide map and up to 29 rows.
constexpr i32 CAP_COLS = 64, CAP_ROWS = 32;

// row_period's cached answer for one tile-map row, keyed by the start column m it was computed
// from.
struct RowPeriod {
    u8 valid, key, period;
};

// One deck: a world map of entries with valid and stale bits and frame stamps, plus the previous
// and current captures the vertical estimator compares each frame.
struct WsDeck {
    u8 enable_request, active, wide, period_on, moved;
    i32 direction;
    u8 tile_shift;
    i32 origin_x, origin_y, view_x, view_y;
    u16 map_base;
    // world, valid, stale and stamps are allocated together in ws_deck_enable and freed together,
    // so either all are set or all are null.
    u16* world;
    u8* valid;
    u8* stale;
    u8* stamps;
    // Holding entry+1 lets 0 mean none, e.g. fill entry 0 is held as 1.
    i32 fallback;  // entry + 1, 0 = none
    u8 screen_mode, last_screen_mode;
    u16 last_map_base;
    u32 tuning_word;
    i32 margin_top, margin_bottom;
    u8 freeze;
    i32 age_limit;
    // The previous capture and the current one.
    u16 prev[CAP_ROWS][CAP_COLS];
    u8 prev_mark[CAP_ROWS][CAP_COLS];
    i32 prev_cols, prev_rows, prev_x, prev_y;
    u16 cur[CAP_ROWS][CAP_COLS];
    u8 cur_mark[CAP_ROWS][CAP_COLS];
    i32 cur_cols, cur_rows;
    const u16* vram;
    RowPeriod periods[32];
    WsDeckSummary summary;
};

// Index 0 is BG1 and index 1 BG2; ws_ylog_estimate reads bgsc[i] and bgmode bit 4+i for deck i.
WsDeck ws_decks[2];

// Bit i lives in byte i>>3 at position i&7.
bool bit_get(const u8* bits, u32 i) {
    return (bits[i >> 3] >> (i & 7) & 1) != 0;
}
void bit_set(u8* bits, u32 i, bool on) {
    if (on)
        bits[i >> 3] = static_cast<u8>(bits[i >> 3] | 1u << (i & 7));
    else
        bits[i >> 3] = static_cast<u8>(bits[i >> 3] & ~(1u << (i & 7)));
}

// Any index other than 0 or 1 gives null, which every public function checks before use.
WsDeck* deck_of(i32 i) {
    return (i < 0 || i > 1) ? nullptr : &ws_decks[i];
}

// A tile_shift of 0, before the estimator has set it, is treated as 3, i.e. 8-pixel tiles; 4 means
// 16-pixel tiles.
i32 shift_of(const WsDeck& d) {
    return d.tile_shift == 0 ? 3 : d.tile_shift;
}

bool in_world(i32 x, i32 y) {
    return x >= 0 && x < WS_DECK_COLS && y >= 0 && y < WS_DECK_ROWS;
}

u32 world_index(i32 x, i32 y) {
    return static_cast<u32>(y) * WS_DECK_COLS + static_cast<u32>(x);
}

void free_maps(WsDeck& d) {
    std::free(d.world);
    std::free(d.valid);
    std::free(d.stale);
    std::free(d.stamps);
    d.world = nullptr;
    d.valid = d.stale = d.stamps = nullptr;
}

void clear_maps(WsDeck& d) {
    if (d.world == nullptr) return;
    std::memset(d.world, 0, WORLD_ENTRIES * sizeof(u16));
    std::memset(d.valid, 0, WORLD_ENTRIES / 8);
    std::memset(d.stale, 0, WORLD_ENTRIES / 8);
    std::memset(d.stamps, 0, WORLD_ENTRIES);
}

void clear_history(WsDeck& d) {
    std::memset(d.prev, 0, sizeof d.prev);
    std::memset(d.prev_mark, 0, sizeof d.prev_mark);
    d.prev_cols = d.prev_rows = d.prev_x = d.prev_y = 0;
    std::memset(d.periods, 0, sizeof d.periods);
}

// Stores an entry as known and fresh, stamped when the age limit is on.
void store(WsDeck& d, i32 x, i32 y, u16 v) {
    const u32 k = world_index(x, y);
    d.world[k] = v;
    bit_set(d.valid, k, true);
    bit_set(d.stale, k, false);
    // The stamp is the frame counter's low 8 bits; with the age limit at 0 stamps are not written.
    if (d.age_limit != 0) d.stamps[k] = static_cast<u8>(ppu_clock.frame);
}

// The VRAM entry of tile-map row t at column c (0-63) of the deck's map.
u16 map_entry(const WsDeck& d, i32 t, i32 c) {
    // Each map row holds 32 entries; in a wide map columns 32-63 come from the second 1024-entry
    // screen, e.g. t=2, c=40 reads map_base+64+8+1024.
    u32 addr = d.map_base + static_cast<u32>(t & 31) * 32 + static_cast<u32>(c & 31);
    if (d.wide && (c & 32)) addr += 1024;
    return d.vram[addr & 0x7FFF];
}

// The period (4, 8 or 16) with which row t repeats over the 32 columns loaded from column m; 0 none.
i32 row_period(WsDeck& d, i32 t, i32 m) {
    RowPeriod& rp = d.periods[t & 31];
    if (rp.valid && rp.key == m) return rp.period;
    i32 found = 0;
    for (i32 p : {4, 8, 16}) {
        bool fits = true;
        for (i32 k = 0; k + p < 32 && fits; ++k) fits = map_entry(d, t, (m + k) & 63) == map_entry(d, t, (m + k + p) & 63);
        if (fits) {
            found = p;
            break;
        }
    }
    // A row with no period caches 0 as well, so it is not retested for the same m.
    rp = RowPeriod{1, static_cast<u8>(m), static_cast<u8>(found)};
    return found;
}

// The mask ignores bit 9 (0x0200), and the value 3502 also counts as empty.
bool entry_non_empty(u16 e) {
    return (e & 0xFDFF) != 0 && e != 3502;
}

}  // namespace

// ---- Set-up ----

void ws_deck_enable(i32 i, i32 x, i32 y) {
    // Maps are allocated on first enable; if any allocation fails all are freed and the whole deck
    // reset to zero, leaving it idle. The request only takes effect in ws_ylog_estimate, which
    // moves enable_request into active and clears it, so staying active takes an enable each
    // frame.
    WsDeck* d = deck_of(i);
    if (d == nullptr) return;
    if (d->world == nullptr) {
        d->world = static_cast<u16*>(std::calloc(WORLD_ENTRIES, sizeof(u16)));
        d->valid = static_cast<u8*>(std::calloc(WORLD_ENTRIES / 8, 1));
        d->stale = static_cast<u8*>(std::calloc(WORLD_ENTRIES / 8, 1));
        d->stamps = static_cast<u8*>(std::calloc(WORLD_ENTRIES, 1));
        if (d->world == nullptr || d->valid == nullptr || d->stale == nullptr || d->stamps == nullptr) {
            free_maps(*d);
            *d = WsDeck{};
            return;
        }
    }
    d->enable_request = 1;
    d->moved = 1;
    // direction keeps the sign of the last change of origin_x; the wide-map mirror uses it to
    // place the second screen's block.
    if (x != d->origin_x) d->direction = x > d->origin_x ? 1 : -1;
    d->origin_x = d->view_x = x;
    d->origin_y = d->view_y = y;
}

void ws_deck_enable_period(i32 i) {
    // Requests activation with period fill, without allocating maps.
    if (WsDeck* d = deck_of(i)) d->enable_request = d->period_on = 1;
}

void ws_deck_set_view(i32 i, i32 x, i32 y) {
    if (WsDeck* d = deck_of(i)) {
        d->view_x = x;
        d->view_y = y;
    }
}

void ws_deck_set_fill_entry(i32 i, u32 v) {
    // Values of 65536 and above clear the fallback.
    if (WsDeck* d = deck_of(i)) d->fallback = v < 65536 ? static_cast<i32>(v) + 1 : 0;
}

void ws_deck_set_screen_mode(i32 i, bool on) {
    if (WsDeck* d = deck_of(i)) d->screen_mode = on ? 1 : 0;
}

static i32 clamp_i32(i32 v, i32 lo, i32 hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

void ws_deck_set_tuning_word(i32 i, u32 v) {
    if (WsDeck* d = deck_of(i)) d->tuning_word = v;
}
void ws_deck_set_margin_top(i32 i, i32 v) {
    // The margins, 0 to 32 rows, are trimmed from the capture's top and bottom when it is written
    // into the world map.
    if (WsDeck* d = deck_of(i)) d->margin_top = clamp_i32(v, 0, 32);
}
void ws_deck_set_margin_bottom(i32 i, i32 v) {
    if (WsDeck* d = deck_of(i)) d->margin_bottom = clamp_i32(v, 0, 32);
}
void ws_deck_set_freeze(i32 i, bool on) {
    if (WsDeck* d = deck_of(i)) d->freeze = on ? 1 : 0;
}
void ws_deck_set_age_limit(i32 i, i32 v) {
    // The age limit is 0 to 250 frames; 0 turns stamping off.
    if (WsDeck* d = deck_of(i)) d->age_limit = clamp_i32(v, 0, 250);
}

// ---- Entries ----

void ws_deck_put_entry(i32 i, i32 x, i32 y, u16 v) {
    WsDeck* d = deck_of(i);
    // Writes are taken only while the deck is active or requested and not in screen mode; an
    // out-of-world write is counted and dropped.
    if (d == nullptr || d->screen_mode || d->world == nullptr || !(d->enable_request || d->active)) return;
    if (!in_world(x, y)) {
        ++d->summary.writes;
        return;
    }
    const u32 k = world_index(x, y);
    // An unknown entry is stored as stale; a known one is replaced only while still stale, so
    // entries made fresh by store are kept, and each replacement by a different value counts as a
    // conflict.
    if (!bit_get(d->valid, k)) {
        d->world[k] = v;
        bit_set(d->valid, k, true);
        bit_set(d->stale, k, true);
        ++d->summary.writes;
    } else if (d->world[k] != v && bit_get(d->stale, k)) {
        d->world[k] = v;
        ++d->summary.conflicts;
    }
}

i32 ws_deck_peek_entry(i32 i, i32 x, i32 y, u16* out) {
    const WsDeck* d = deck_of(i);
    if (d == nullptr || d->world == nullptr || !in_world(x, y)) return 0;
    const u32 k = world_index(x, y);
    if (!bit_get(d->valid, k)) return 0;
    if (out != nullptr) *out = d->world[k];
    // Returns 0 for unknown, 1 for fresh and 2 for stale.
    return bit_get(d->stale, k) ? 2 : 1;
}

void ws_deck_store_entry(i32 i, i32 x, i32 y, u16 v) {
    WsDeck* d = deck_of(i);
    if (d == nullptr || d->screen_mode || d->world == nullptr || !in_world(x, y)) return;
    const u8 stamp = d->stamps[world_index(x, y)];
    // The 8-bit subtraction follows the counter's wrap, e.g. stamp 250 at frame low byte 4 gives
    // age 10; an entry no older than the age limit keeps its value, and a stamp of 0 counts as no
    // stamp.
    if (stamp != 0 && static_cast<u8>(ppu_clock.frame - stamp) <= d->age_limit) return;
    store(*d, x, y, v);
}

static bool screen_entry_ok(const WsDeck& d, i32 x, i32 y) {
    if (!d.screen_mode || d.world == nullptr) return false;
    // In screen mode x must lie below origin_x in tiles and at most 4095, y below the capture's
    // row count (16 or 29).
    if (x < 0 || x >= (d.origin_x >> shift_of(d)) || x > 4095 || y < 0) return false;
    return y < (d.tile_shift == 4 ? 16 : 29);
}

void ws_deck_store_screen_entry(i32 i, i32 x, i32 y, u16 v) {
    WsDeck* d = deck_of(i);
    if (d != nullptr && screen_entry_ok(*d, x, y)) store(*d, x, y, v);
}

void ws_deck_fill_screen_entry(i32 i, i32 x, i32 y, u16 v) {
    WsDeck* d = deck_of(i);
    // Unlike ws_deck_store_screen_entry, this fills only entries not yet known.
    if (d != nullptr && screen_entry_ok(*d, x, y) && !bit_get(d->valid, world_index(x, y))) store(*d, x, y, v);
}

void ws_deck_forget_entry(i32 i, i32 x, i32 y) {
    WsDeck* d = deck_of(i);
    // Only the valid bit is cleared; the value and stale bit remain but peek and get report the
    // entry unknown.
    if (d != nullptr && d->world != nullptr && in_world(x, y)) bit_set(d->valid, world_index(x, y), false);
}

i32 ws_deck_get_entry(i32 i, i32 x, i32 y, u16* out) {
    const WsDeck* d = deck_of(i);
    if (d == nullptr || d->world == nullptr || !in_world(x, y) || !bit_get(d->valid, world_index(x, y))) return 0;
    if (out != nullptr) *out = d->world[world_index(x, y)];
    return 1;
}

void ws_deck_get_summary(i32 i, WsDeckSummary* out) {
    if (out == nullptr) return;
    const WsDeck* d = deck_of(i);
    *out = d != nullptr ? d->summary : WsDeckSummary{};
}

// Clears content and history but keeps allocations and settings; ws_deck_free_all releases the
// maps and resets every field.
void ws_deck_reset_all() {
    for (WsDeck& d : ws_decks) {
        clear_maps(d);
        clear_history(d);
    }
}

void ws_deck_free_all() {
    for (WsDeck& d : ws_decks) {
        free_maps(d);
        d = WsDeck{};
    }
}

i32 ws_deck_in_use(i32 i) {
    const WsDeck* d = deck_of(i);
    if (d == nullptr || !d->active) return 0;
    return d->period_on ? 1 : (d->world != nullptr ? 1 : 0);
}
i32 ws_deck_origin_x(i32 i) { const WsDeck* d = deck_of(i); return d != nullptr ? d->origin_x : 0; }
i32 ws_deck_origin_y(i32 i) { const WsDeck* d = deck_of(i); return d != nullptr ? d->origin_y : 0; }
i32 ws_deck_anchor_y(i32 i) {
    const WsDeck* d = deck_of(i);
    // In screen mode the anchor is view_y, otherwise origin_y.
    return d == nullptr ? 0 : (d->screen_mode ? d->view_y : d->origin_y);
}
i32 ws_deck_view_x(i32 i) { const WsDeck* d = deck_of(i); return d != nullptr ? d->view_x : 0; }
i32 ws_deck_view_y(i32 i) { const WsDeck* d = deck_of(i); return d != nullptr ? d->view_y : 0; }

// ---- Mirror and fetch ----

void ws_deck_mirror_vram(u32 address, u16 value) {
    for (WsDeck& d : ws_decks) {
        if (!d.active || d.world == nullptr) continue;
        // The offset from the map base wraps at 16 bits; c and r are the column and row within one
        // 32x32 screen.
        const u32 off = (address - d.map_base) & 0xFFFF;
        const i32 c = static_cast<i32>(off & 31), r = static_cast<i32>((off >> 5) & 31);
        const i32 s = shift_of(d);
        i32 col;
        if (!d.wide) {
            if (off > 1023) continue;
            // A single screen maps to the 32-column block holding origin_x, e.g. shift 3 and
            // origin_x 600 give block 2, so col is 64+c.
            col = (d.origin_x >> (s + 5)) * 32 + c;
        } else {
            if (off > 2047) continue;
            const i32 e = d.origin_x >> (s + 5);
            const i32 half = static_cast<i32>((off >> 10) & 1);
            // In a wide map the screen whose parity matches block e maps to block e, and the other
            // to the neighbouring block on the side of the last horizontal move.
            if ((e & 1) == half)
                col = c + 32 * e;
            else
                col = c + 32 * (d.direction < 0 ? e - 1 : e + 1);
        }
        const i32 r0 = d.origin_y >> s;
        // The row is placed in the 32-row window starting at r0, e.g. r0=40 and r=3 give
        // ((3-40)%32+32)%32=27, so row 67.
        const i32 row = r0 + (((r - r0) % 32) + 32) % 32;
        if (!in_world(col, row)) continue;
        store(d, col, row, value);
    }
}

// Only tiles reaching outside 0 to 256 go through the deck; others return e. Tried in order: a
// known world entry, then period repeat, then the fallback, else e, each outcome counted per side.
u16 ws_deck_fetch_tile(i32 i, i32 x, i32 y, i32 hofs, u32 address, u16 e) {
    WsDeck* d = deck_of(i);
    if (d == nullptr || !d->active) return e;
    const i32 s = shift_of(*d), tile = 1 << s;
    // With 8-pixel tiles x=249 is handled because 249+8 reaches 257, while x=248 returns e.
    if (!(x < 0 || x + tile >= 257)) return e;
    const bool left = x < 0;
    if (d->world != nullptr) {
        const i32 wx = x + d->origin_x;
        // y is taken relative to the view and wrapped into 0 to 1023, then offset by origin_y, or
        // in screen mode by view_y's position within a tile.
        const i32 wy = (((y - d->view_y) % 1024) + 1024) % 1024 + (d->screen_mode ? ((d->view_y % tile) + tile) % tile : d->origin_y);
        if (wx >= 0 && wy >= 0 && in_world(wx >> s, wy >> s) && bit_get(d->valid, world_index(wx >> s, wy >> s))) {
            ++(left ? d->summary.hits_left : d->summary.hits_right);
            return d->world[world_index(wx >> s, wy >> s)];
        }
    }
    ++(left ? d->summary.misses_left : d->summary.misses_right);
    if (d->period_on && d->vram != nullptr) {
        // q is the fetched entry's column in the 64-column space; columns 32 or more past the
        // first loaded column m were not loaded and are replaced by the column rel%p after m, e.g.
        // p=8 and rel=37 read column m+5.
        const u32 off = (address - d->map_base) & 0xFFFF;
        if (off < 2048) {
            const i32 t = static_cast<i32>((off >> 5) & 31);
            const i32 m = (hofs >> s) & 63;
            const i32 p = row_period(*d, t, m);
            const i32 q = static_cast<i32>(((off >> 10) & 1) * 32 + (off & 31));
            const i32 rel = ((q - m) % 64 + 64) % 64;
            if (p != 0 && rel >= 32) {
                ++(left ? d->summary.period_left : d->summary.period_right);
                return map_entry(*d, t, (m + rel % p) & 63);
            }
        }
    }
    if (d->fallback != 0) {
        ++(left ? d->summary.fallback_left : d->summary.fallback_right);
        return static_cast<u16>(d->fallback - 1);
    }
    ++(left ? d->summary.unresolved_left : d->summary.unresolved_right);
    return e;
}

// ---- Per-frame update ----

i32 ws_ylog_match_rows(i32 i, i32 offset, i32* mass) {
    // Compares current capture rows with previous rows shifted by offset over the columns both
    // hold: cells marked in neither are skipped, marked in either add to the mass, and marked in
    // both score 2 when equal, else 1. Returns -1 below 4 common columns or a mass of 15 or less.
    const WsDeck* d = deck_of(i);
    if (mass != nullptr) *mass = 0;
    if (d == nullptr) return -1;
    const i32 cols = d->cur_cols < d->prev_cols ? d->cur_cols : d->prev_cols;
    if (cols < 4) return -1;
    i32 score = 0, m = 0;
    for (i32 r = 0; r < d->cur_rows; ++r) {
        const i32 pr = r + offset;
        if (pr < 0 || pr >= d->prev_rows) continue;
        for (i32 c = 0; c < cols; ++c) {
            const bool a = d->cur_mark[r][c] != 0, b = d->prev_mark[pr][c] != 0;
            if (!a && !b) continue;
            ++m;
            if (a && b) score += d->cur[r][c] == d->prev[pr][c] ? 2 : 1;
        }
    }
    if (mass != nullptr) *mass = m;
    return m > 15 ? score : -1;
}

static i32 sign_of(i32 v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// The vertical estimator's steps (KORVAL_WS_YLOG starting with "1"), 200 lines a run.
static DebugSwitch ws_ylog_switch = debug_switch("KORVAL_WS_YLOG", DEBUG_WHEN_1);
static DebugChannel ws_ylog_lines = debug_channel("[ws_ylog] ", &ws_ylog_switch, 200);

static void ws_ylog_print(i32 est, i32 mass, i32 reveal, i32 deck_d, i32 world_dty, i32 apply, i32 ldeck, i32 best,
                          i32 id, u32 wy, u32 sy, i32 wrap) {
    debug_line(ws_ylog_lines,
               "est=%d mass=%d reveal=%d deck_d=%d world_dty=%d apply=%d ldeck=%d best=%d id=%d wy=%u sy=%u wrap=%d\n",
               est, mass, reveal, deck_d, world_dty, apply, ldeck, best, id, wy, sy, wrap);
}

// Runs once a frame per deck: turns the request into active state, takes wide, tile size and map
// base from the registers, which mirror and fetch read, then captures the visible map, votes on
// vertical movement and writes the capture into the world map.
void ws_ylog_estimate(PpuState* ppu) {
    for (i32 i = 0; i < 2; ++i) {
        WsDeck& d = ws_decks[i];
        d.active = d.enable_request;
        d.enable_request = 0;
        if (!d.active) continue;
        const PpuRegs& r = ppu->regs;
        d.wide = r.bgsc[i] & 1;
        d.moved = 0;
        // bgsc bit 0 selects a wide map and bgmode bit 4+i 16-pixel tiles; the base is bgsc bits
        // 2-7 shifted up 8, e.g. bgsc 0x7C gives 0x7C00.
        d.tile_shift = static_cast<u8>((r.bgmode >> (4 + i) & 1) ? 4 : 3);
        if (d.period_on) {
            d.vram = ppu->vram;
            std::memset(d.periods, 0, sizeof d.periods);
        }
        const u16 base = static_cast<u16>((r.bgsc[i] & 0xFC) << 8);
        // In screen mode entering it or changing the map base wipes the map and history.
        if (d.screen_mode && (!d.last_screen_mode || base != d.last_map_base)) {
            clear_maps(d);
            clear_history(d);
        }
        d.last_screen_mode = d.screen_mode;
        d.last_map_base = base;
        d.map_base = base;
        // A frozen deck skips capture, estimation and world writes, keeping its previous capture.
        if (d.freeze) continue;

        // Capture the visible part of the tile map at the view.
        const i32 s = d.tile_shift;
        d.cur_cols = d.wide ? 64 : 32;
        d.cur_rows = s == 4 ? 16 : 29;
        const i32 vx = d.view_x >> s, vy = d.view_y >> s;
        i32 count = 0, rows_sum = 0, top = 0, bottom = 0;
        for (i32 row = 0; row < d.cur_rows; ++row)
            for (i32 c = 0; c < d.cur_cols; ++c) {
                // The view wraps into the map: rows modulo 32, columns modulo 64 or 32.
                const i32 mr = (vy + row) & 31, mc = (vx + c) & (d.wide ? 63 : 31);
                u32 addr = base + static_cast<u32>(mr) * 32 + static_cast<u32>(mc & 31);
                if (mc & 32) addr += 1024;
                const u16 e = ppu->vram[addr & 0x7FFF];
                d.cur[row][c] = e;
                d.cur_mark[row][c] = entry_non_empty(e) ? 1 : 0;
                if (d.cur_mark[row][c]) {
                    ++count;
                    rows_sum += row;
                    if (row < 2) ++top;
                    if (row >= d.cur_rows - 2) ++bottom;
                }
            }
        i32 prev_count = 0, prev_sum = 0, prev_top = 0, prev_bottom = 0;
        for (i32 row = 0; row < d.prev_rows; ++row)
            for (i32 c = 0; c < d.prev_cols; ++c)
                if (d.prev_mark[row][c]) {
                    ++prev_count;
                    prev_sum += row;
                    if (row < 2) ++prev_top;
                    if (row >= d.prev_rows - 2) ++prev_bottom;
                }

        // Three signals of the vertical movement.
        i32 mass0 = 0;
        const i32 score0 = ws_ylog_match_rows(i, 0, &mass0);
        i32 best = 0, best_score = score0;
        for (i32 off = -8; off <= 8; ++off) {
            i32 m;
            const i32 sc = ws_ylog_match_rows(i, off, &m);
            if (sc > best_score) {
                best_score = sc;
                best = off;
            }
        }
        // An offset counts only when it beats the zero-offset score by at least 2, and only its
        // sign is kept.
        const i32 est = best_score >= score0 + 2 ? sign_of(best) : 0;
        i32 mass_dir = 0, reveal = 0;
        if (count >= 8 && prev_count >= 8) {
            // For each aligned row pair the smaller marked count is summed, so this signal ignores
            // the entries' values.
            auto row_mass = [&](i32 off) {
                i32 sum = 0;
                for (i32 row = 0; row < d.cur_rows; ++row) {
                    const i32 pr = row + off;
                    if (pr < 0 || pr >= d.prev_rows) continue;
                    i32 a = 0, b = 0;
                    for (i32 c = 0; c < d.cur_cols; ++c) a += d.cur_mark[row][c];
                    for (i32 c = 0; c < d.prev_cols; ++c) b += d.prev_mark[pr][c];
                    sum += a < b ? a : b;
                }
                return sum;
            };
            const i32 m0 = row_mass(0);
            i32 mbest = 0, mscore = m0;
            for (i32 off = -8; off <= 8; ++off) {
                const i32 v = row_mass(off);
                if (v > mscore) {
                    mscore = v;
                    mbest = off;
                }
            }
            if (mscore > m0 + 2) mass_dir = sign_of(mbest);
            // More marked cells in the top two rows than max(prev_top+1, 2) means content appeared
            // at the top (-1), likewise at the bottom (+1); otherwise the rounded mean marked row
            // decides, e.g. count 10, rows_sum 47 gives (10+94)/20 = 5.
            const i32 prev_max_top = prev_top + 1 > 2 ? prev_top + 1 : 2;
            const i32 prev_max_bottom = prev_bottom + 1 > 2 ? prev_bottom + 1 : 2;
            if (top > prev_max_top) {
                reveal = -1;
            } else if (bottom > prev_max_bottom) {
                reveal = 1;
            } else {
                const i32 mean = (count + 2 * rows_sum) / (2 * count);
                const i32 prev_mean = (prev_count + 2 * prev_sum) / (2 * prev_count);
                if (mean > prev_mean) reveal = -1;
                else if (mean < prev_mean) reveal = 1;
            }
        }
        // The signals vote; two in agreement (or one alone) move the deck by one tile row.
        const i32 votes = est + mass_dir + reveal;
        // E.g. est 1 alone gives votes 1 and apply 1, while mass_dir 1 alone gives 0; the origin
        // moves by one tile row, 8 or 16 pixels.
        const i32 apply = votes >= 2 || (votes == 1 && est != 0) ? 1 : (votes <= -2 || (votes == -1 && est != 0) ? -1 : 0);
        if (!d.screen_mode) d.origin_y += apply * (1 << s);

        // The capture goes into the world map at its world position; columns far from the view are
        // forgotten.
        if (d.world != nullptr && !d.screen_mode) {
            // wx0 equals view_x >> s.
            const i32 wx0 = (d.origin_x + (d.view_x - d.origin_x)) >> s, wy0 = d.origin_y >> s;
            for (i32 row = d.margin_top; row < d.cur_rows - d.margin_bottom; ++row)
                for (i32 c = 0; c < d.cur_cols; ++c) {
                    const i32 wx = wx0 + c, wy = wy0 + row;
                    if (in_world(wx, wy)) store(d, wx, wy, d.cur[row][c]);
                }
            // Only one column per row on each side is forgotten each frame, three capture widths
            // away, e.g. 32 columns and wx0=100 clear columns 4 and 228.
            const i32 band = 3 * d.cur_cols;
            for (i32 wy = 0; wy < WS_DECK_ROWS; ++wy)
                for (i32 side = 0; side < 2; ++side) {
                    const i32 wx = side == 0 ? wx0 - band : wx0 + d.cur_cols + band;
                    if (in_world(wx, wy)) bit_set(d.valid, world_index(wx, wy), false);
                }
        }
        // The current capture becomes the previous one for the next frame's comparison.
        std::memcpy(d.prev, d.cur, sizeof d.prev);
        std::memcpy(d.prev_mark, d.cur_mark, sizeof d.prev_mark);
        d.prev_cols = d.cur_cols;
        d.prev_rows = d.cur_rows;
        d.prev_x = d.view_x;
        d.prev_y = d.view_y;
        ws_ylog_print(est, mass0, reveal, mass_dir, apply << s, apply, i, best, 0, static_cast<u32>(d.origin_y),
                      static_cast<u32>(d.view_y), 0);
    }
}
