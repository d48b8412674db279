// The endless game: what the layer's per-frame work and reset call of it.
#pragma once

#include "base/types.h"

// Step 4 of enh_frame: publishes the year-suffix callback and the ending-shown flag of the game link.
void endless_frame(u8* wram);
// Clears the endless state (enh_reset).
void endless_reset();
