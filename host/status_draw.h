// Drawing the status line over a 224-row host picture: a parchment panel at the top, centred on
// the text, in the large font. A message too wide for that takes the small font, and one too wide
// even there is wrapped over several lines in a panel the picture's width less 8.
#pragma once

#include "base/types.h"

constexpr i32 STATUS_DRAW_LINE_HEIGHT = 9;
// A message of 159 characters needs at most five lines on the narrowest picture.
constexpr i32 STATUS_DRAW_MAX_LINES = 6;

// Draws the status message when it is to be shown at `now_ms`; makes the picture the canvas target.
void status_draw(u32* pixels, i32 width, i32 height, u64 now_ms);
