// The built-in item patterns, drawn where the ROM gives no icon.
#include "enhance/gspr.h"

// Corn, tomato, potato, turnip, egg, milk, sack.
const ItemPattern ITEM_FALLBACK_PATTERNS[GSPR_PATTERN_COUNT] = {
    {{"......g.....", ".....yyg....", "....yyyyg...", "...yyyyyg...", "...yyyyygg..", "..yyyyyygg..",
      "..yyyyygg...", ".gyyyyyg....", ".ggyyygg....", "..ggggg.....", "...gg.......", "............"}},
    {{"............", ".....gg.....", "...gggggg...", "..rrggggrr..", ".rrrrrrrrrr.", ".rrwrrrrrrr.",
      ".rrrrrrrrrr.", ".rrrrrrrrrr.", ".rrrrrrrrrr.", "..rrrrrrrr..", "...rrrrrr...", "............"}},
    {{"............", "............", "...bbbbb....", "..bbbbbbbb..", ".bbbkbbbbbb.", ".bbbbbbbkbb.",
      ".bbkbbbbbbb.", ".bbbbbbbbbb.", "..bbbbkbbb..", "...bbbbbb...", "............", "............"}},
    {{"...g..g.....", "....gggg....", "...gggggg...", "....gggg....", "....pppp....", "...pwwwwp...",
      "..wwwwwwww..", "..wwwwwwww..", "..wwwwwwww..", "...wwwwww...", ".....ww.....", "......w....."}},
    {{"............", ".....ww.....", "....wwww....", "...wwwwww...", "...wwwwww...", "..wwwwwwww..",
      "..wwwwwwww..", "..wwwwwwww..", "..wwwwwwkw..", "...wwwwkw...", "....wwww....", "............"}},
    {{"....uuuu....", "....uuuu....", ".....ww.....", ".....ww.....", "....wwww....", "...wwwwww...",
      "...wuuuuw...", "...wuuuuw...", "...wwwwww...", "...wwwwww...", "...wwwwww...", "....kkkk...."}},
    {{"............", ".....kk.....", "....bbbb....", ".....bb.....", "...bbbbbb...", "..bbbbbbbb..",
      ".bbbbbbbbbb.", ".bbbbbbbbbb.", ".bbbbbbbbbb.", ".bbbbbbbbbb.", "..bbbbbbbb..", "............"}},
};

// Items 16 to 20 index the first five patterns in table order, 21 to 23 share the milk pattern,
// and any other item, 0 included, gets the sack.
constexpr u8 GSPR_FIRST_OWN_PATTERN = 16, GSPR_LAST_OWN_PATTERN = 20, GSPR_LAST_MILK = 23;
constexpr i32 GSPR_MILK_PATTERN = 5, GSPR_SACK_PATTERN = 6;

// Worked: item 18 gives 18 - 16 = 2, the potato; item 22 is above 20 and at most 23, so it takes
// pattern 5; items 12 and 90 both fall through to pattern 6.
const ItemPattern& gspr_fallback_pattern(u8 item) {
    if (item >= GSPR_FIRST_OWN_PATTERN && item <= GSPR_LAST_OWN_PATTERN)
        return ITEM_FALLBACK_PATTERNS[item - GSPR_FIRST_OWN_PATTERN];
    if (item > GSPR_LAST_OWN_PATTERN && item <= GSPR_LAST_MILK) return ITEM_FALLBACK_PATTERNS[GSPR_MILK_PATTERN];
    return ITEM_FALLBACK_PATTERNS[GSPR_SACK_PATTERN];
}

// Every colour carries a full alpha byte, so none equals 0; 0 is kept for '.' and unknown letters,
// and gspr_draw_item_icon skips any pixel whose colour is 0.
u32 gspr_pattern_colour(char letter) {
    switch (letter) {
    case 'b': return 0xFFB07A40;
    case 'g': return 0xFF4C9A3C;
    case 'k': return 0xFF6A4220;
    case 'p': return 0xFF9A4CA0;
    case 'r': return 0xFFD8402C;
    case 'u': return 0xFF4878C8;
    case 'w': return 0xFFF8F4E4;
    case 'y': return 0xFFF0C838;
    // Upper-case letters and digits land here too, since only the eight lower-case letters are
    // matched.
    default: return 0;
    }
}
