// The endless game: after the third year's ending the player wakes on Summer 30 and plays on. The
// host keeps a machine-state snapshot of Summer 29, lets the ending run 900 frames, restores the
// snapshot with a day change pending, and from then on tells the game that the ending was shown.
// It also gives the diary panels the ordinal suffixes of the years after the third.
#pragma once

#include "base/types.h"

struct EndlessState {
    i32 watching;      // the ending is being watched
    u8 have_snapshot;  // the main loop holds a Summer-29 snapshot
    u8 ending_done;    // the ending has been dealt with this year
    u8 skip;           // the rest of the ending is to be skipped (the frame hook's request)
    i32 frames;        // frames of the ending counted so far
};
static_assert(sizeof(EndlessState) == 12);

extern EndlessState endless_state;

// Frames of the ending watched before it is skipped: once more than 899 are counted.
constexpr i32 ENDLESS_ENDING_FRAMES = 900;

// Step 4 of enh_frame: the watch over Summer 29 and 30 of Year 3, and the game link's year-suffix
// callback and ending-shown flag.
void endless_frame(u8* wram);
// Clears the endless state (enh_reset).
void endless_reset();
// The diary panels' suffix letter: `index` is 4 x year (+ 2 for the second letter, year 0-based),
// `glyph` the game's own; years after the third get "st", "nd", "rd" or "th" in the font's codes.
u16 endless_year_suffix_letter(u16 index, u16 glyph);
