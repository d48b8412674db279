// The wife's help on the farm: what the layer's per-frame work and reset call of it.
#pragma once

#include "base/types.h"

// Back to no help under way (enh_reset).
void wife_reset();
// Step 6 of enh_frame: her actor kept out of sight indoors while she helps outside.
void wife_hide_indoor_actor(u8* wram);
