// The widescreen tile-map cache ("deck") of BG1 and BG2: a world-sized copy of every tile-map entry
// the game wrote, placed by world position, so that the side columns can show tiles that VRAM no
// longer or not yet holds; and its per-frame update with the vertical estimator.
//
// Idle unless a deck is enabled: the mirror hook returns at once and the fetch returns the VRAM entry
// it was given.
#pragma once

#include "base/types.h"

struct PpuState;

constexpr i32 WS_DECK_COLS = 4096;
constexpr i32 WS_DECK_ROWS = 512;

struct WsDeckSummary {
    u64 hits_left, misses_left, hits_right, misses_right;
    u64 writes, conflicts;
    u64 period_left, period_right;
    u64 fallback_left, fallback_right;
    u64 unresolved_left, unresolved_right;
};

void ws_deck_enable(i32 i, i32 x, i32 y);
void ws_deck_enable_period(i32 i);
void ws_deck_set_view(i32 i, i32 x, i32 y);
void ws_deck_set_fill_entry(i32 i, u32 v);
void ws_deck_set_screen_mode(i32 i, bool on);
void ws_deck_set_tuning_word(i32 i, u32 v);
void ws_deck_set_margin_top(i32 i, i32 v);
void ws_deck_set_margin_bottom(i32 i, i32 v);
void ws_deck_set_freeze(i32 i, bool on);
void ws_deck_set_age_limit(i32 i, i32 v);
void ws_deck_put_entry(i32 i, i32 x, i32 y, u16 v);
i32 ws_deck_peek_entry(i32 i, i32 x, i32 y, u16* out);
void ws_deck_store_entry(i32 i, i32 x, i32 y, u16 v);
void ws_deck_store_screen_entry(i32 i, i32 x, i32 y, u16 v);
void ws_deck_fill_screen_entry(i32 i, i32 x, i32 y, u16 v);
void ws_deck_forget_entry(i32 i, i32 x, i32 y);
i32 ws_deck_get_entry(i32 i, i32 x, i32 y, u16* out);
void ws_deck_get_summary(i32 i, WsDeckSummary* out);
void ws_deck_reset_all();
// Queries: 0 inactive, else the period flag, else whether a world map exists (read by the drawers).
i32 ws_deck_in_use(i32 i);
i32 ws_deck_origin_x(i32 i);
i32 ws_deck_origin_y(i32 i);
i32 ws_deck_anchor_y(i32 i);  // view y in screen mode, else origin y
i32 ws_deck_view_x(i32 i);
i32 ws_deck_view_y(i32 i);
// Called by the VRAM data ports after each word write.
void ws_deck_mirror_vram(u32 address, u16 value);
// Called by the background drawers for each tile-map entry (picture column, plane row, horizontal
// scroll, the entry's VRAM index and the VRAM entry); returns the entry to use.
u16 ws_deck_fetch_tile(i32 i, i32 column, i32 row, i32 hofs, u32 address, u16 entry);
// Scores a row offset of the current capture against the previous one (-1: too little overlap);
// `mass` gets the positions where either capture has a tile.
i32 ws_ylog_match_rows(i32 i, i32 offset, i32* mass);
// The per-frame update of both decks.
void ws_ylog_estimate(PpuState* ppu);
// Frees the decks' maps and zeroes both decks (process state reset).
void ws_deck_free_all();
