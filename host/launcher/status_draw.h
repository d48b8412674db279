// Drawing the status line over a 224-row host picture: a parchment panel at the top, centred on
// the text (or the picture's width less 8 for a long one), in the large font.
#pragma once

#include "base/types.h"

// Draws the status message when it is to be shown at `now_ms`; makes the picture the canvas target.
void status_draw(u32* pixels, i32 width, i32 height, u64 now_ms);
