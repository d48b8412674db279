// Shared between the frame hook, the modal loops and start-up.
#pragma once

#include "base/types.h"

// Forgets that the frame hook runs (the restart point is reached from inside it).
void frame_hook_leave();
// The status line over a picture of host_frame_width x 224 while one is showing.
void frame_draw_status(u32* pixels);
