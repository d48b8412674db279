// The game link: the one small block of host data that the enhancement layer shares with the
// translated game. The layer publishes its switches here before the game's frame runs, keeps here
// the state that travels with a diary (the seed counters, the crop bag, the last day of the wife's
// help), and offers one callback for the diary panels. The game's diary code saves the three
// travelling blocks into bytes of each slot that the game's own record leaves free, and restores
// them; it never changes a switch.
//
// The record and its reset are a unit of their own below the game (link.cpp): game code includes
// this header without depending on the rest of the layer.
#pragma once

#include "base/types.h"

// Replaces a letter of the year's ordinal suffix in the diary panels: called with the byte index of
// the letter in the game's suffix table (4 x year, or 4 x year + 2 for the second letter, year
// 0-based) and the glyph word the game's table gives; returns the glyph word to draw.
using EnhYearSuffixFn = u16 (*)(u16 index, u16 glyph);

struct EnhGameLink {
    EnhYearSuffixFn year_suffix_fn;  // null: the game's own suffix glyphs
    u8 seeds_used[5];                // seeds sown from the current bag, per seed bag; 0..8
    u8 crop_bag[9];                  // item ids packed from cell 0; count = leading non-zero cells
    u16 help_until_day;              // last absolute day (120 x year + 30 x season + day) of the
                                     // wife's help; 0 none
    u32 wife_helps_on;               // the switches: non-zero while the feature is on
    u32 bag_item_handed;             // 1: the host put a crop-bag item into the player's hands; the
                                     // lift that takes it clears it and skips its tile redraw
    u32 crop_bag_on;
    u32 one_seed_on;
    u32 walk_through_crops_on;       // non-zero: on the farm maps the player's probes pass crops
                                     // (and a lift's front position is 7 pixels ahead, not 16)
    u32 ending_shown;                // 1: the endless game has shown the ending this year, so
                                     // Summer 30 of Year 3 passes like any other day
};
static_assert(sizeof(EnhGameLink) == 48);

// The one instance, zero at program start.
extern EnhGameLink enh_link;
// Puts the instance back to zero.
void enhance_link_reset_process_state();

// The items that go into the crop bag: crops and products, ids 1-12, 16-25, 36 and 88-90.
constexpr bool enh_bag_item_allowed(u8 item) {
    return (item >= 1 && item <= 12) || (item >= 16 && item <= 25) || item == 36 || (item >= 88 && item <= 90);
}
// The most seeds the one-seed-at-a-time counters reach, and the most days the wife helps ahead.
constexpr u8 ENH_SEEDS_PER_BAG = 8;
constexpr u16 ENH_HELP_DAYS_MAX = 7;
