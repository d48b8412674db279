// Palette buffers, the time-of-day fade and the palette-animation channels (bank $80).
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

// Frame task 4: the time-of-day palette fade. Does nothing yet.
void pal_fade_tick(u8* wram, CpuRegs* cpu);
// Frame task 5: steps the palette-animation channels. Does nothing yet.
void pal_anim_tick(u8* wram, CpuRegs* cpu);
// Stops every palette-animation channel: all 16 stream pointers (w_pal_anim_ptr) become 0; the
// wait, colour and palette bytes are left alone.
void pal_anim_clear_all(u8* wram, CpuRegs* cpu);
