// The widescreen tile-map cache: idle until a deck is enabled.
#include "ppu/ws_deck.h"

i32 ws_deck_in_use(i32) { return 0; }
void ws_deck_mirror_vram(u32, u16) {}
u16 ws_deck_fetch_tile(i32, i32, i32, i32, u32, u16 entry) { return entry; }
void ws_deck_free_all() {}
