// The title screen's OPTIONS entry: its per-frame step (enh_frame) and reset.
#pragma once

#include "base/types.h"

struct PpuState;

// Step 8 of enh_frame: the word, the room under the menu, the highlight and the overlay.
void titleopt_frame(u8* wram, PpuState* ppu);
// Back to no entry selected and nothing assembled (enh_reset).
void titleopt_reset();
void titleopt_globals_reset();
