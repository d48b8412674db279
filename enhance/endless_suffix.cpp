// The ordinal suffixes of the years after the third in the diary panels.
#include "enhance/endless.h"
#include "game/flow/text.h"

u16 endless_year_suffix_letter(u16 index, u16 glyph) {
    if (index <= 11) return glyph;  // years 1-3: the game's own suffixes
    const u32 year = (index >> 2) + 1u;
    const char* suffix = "th";
    if (year % 100 < 11 || year % 100 > 13) {
        if (year % 10 == 1) suffix = "st";
        else if (year % 10 == 2) suffix = "nd";
        else if (year % 10 == 3) suffix = "rd";
    }
    return text_glyph_of(suffix[(index >> 1) & 1]);
}
