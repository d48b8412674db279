// The crop sway of walking through crops: what the layer's per-frame work and reset call of it.
#pragma once

#include "base/types.h"

// Step 11 of enh_frame: the swaying crops' overlay sprites, added to this frame's overlay list.
void sway_frame(u8* wram);
// All sway slots ended and the last player tile forgotten (enh_reset).
void sway_reset();
