// The game's own pictures for the host's menus: the one decoder of the console's 4-bit planar tile
// rows (used for sprites, icons, portraits, the swaying crops and the title's OPTIONS word), the
// colour conversion of sprite palettes to the canvas, the game's animated sprites ("metasprites")
// at their first frame, item icons, and the built-in patterns drawn when the ROM gives no icon.
//
// Every ROM and work-RAM byte is read through the machine's memory map (so a patched ROM shows its
// own pictures); a table pointer that leads into the I/O registers reads as 0 and never touches them.
#pragma once

#include "base/types.h"

// One row of an 8 x 8 tile in the console's 4-bit planar form: `p01` holds planes 0 (low byte) and
// 1 (high byte), `p23` planes 2 and 3, as VRAM words or as the bytes at +2s, +2s + 1 and +16 + 2s,
// +17 + 2s of a tile in ROM. Writes the eight colour indices 0..15 from the left; `hflip` mirrors
// the row.
inline void gspr_planar_row(u16 p01, u16 p23, bool hflip, u8 out[8]) {
    for (i32 x = 0; x < 8; ++x) {
        const i32 bit = hflip ? x : 7 - x;
        out[x] = static_cast<u8>(((p01 >> bit) & 1) | (((p01 >> (bit + 8)) & 1) << 1) | (((p23 >> bit) & 1) << 2) |
                                 (((p23 >> (bit + 8)) & 1) << 3));
    }
}

// A sprite palette colour (BGR555: red bits 0..4, green 5..9, blue 10..14) as opaque ARGB.
constexpr u32 gspr_bgr555_to_argb(u16 w) {
    return 0xFF000000u | (static_cast<u32>(w & 0x1F) << 19) | (static_cast<u32>((w >> 5) & 0x1F) << 11) |
           (static_cast<u32>((w >> 10) & 0x1F) << 3);
}

// The built-in 12 x 12 item patterns: corn (16), tomato (17), potato (18), turnip (19), egg (20),
// milk (21..23) and a sack for every other item. Letters name colours (gspr_pattern_colour), '.' is
// not drawn.
constexpr i32 GSPR_PATTERN_SIZE = 12;
struct ItemPattern {
    char rows[GSPR_PATTERN_SIZE][GSPR_PATTERN_SIZE + 1];
};
constexpr i32 GSPR_PATTERN_COUNT = 7;
extern const ItemPattern ITEM_FALLBACK_PATTERNS[GSPR_PATTERN_COUNT];
// The pattern of an item, and a pattern letter's ARGB colour (0 for '.' and anything unknown).
const ItemPattern& gspr_fallback_pattern(u8 item);
u32 gspr_pattern_colour(char letter);

// Sprite N's first frame, cropped to its drawn pixels and centred in `out` (width x height ARGB, 0
// transparent; cleared first). `mirror` draws it mirrored left to right. False (and `out` clear)
// when the frame has no pieces, more than 16, or draws no pixel.
bool gspr_decode_metasprite(u16 n, bool mirror, u32* out, i32 width, i32 height);

// The icon of item 1..90 in the given variant of the item's icon list, into out[16 x 16] ARGB.
// False when the item has no icon of that variant (item out of range, or metasprite number 0).
constexpr i32 GSPR_ICON_SIZE = 16;
bool gspr_decode_item_icon(u8 item, u16 variant, u32* out);

// Draws the item's icon (variant 1) on the host canvas with its top-left at (x, y), or, when the ROM
// gives none, the item's built-in pattern at (x + 2, y + 2).
void gspr_draw_item_icon(i32 x, i32 y, u8 item);
