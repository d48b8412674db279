// Palette tasks and the channel clear.
#include "game/engine/palette.h"

#include "game/engine/wram_map.h"

void pal_fade_tick(u8*, CpuRegs*) {}

void pal_anim_tick(u8*, CpuRegs*) {}

void pal_anim_clear_all(u8* wram, CpuRegs* cpu) {
    for (u32 n = 0; n < 16; ++n) dp_wr24(wram, cpu, w_pal_anim_ptr + 3 * n, 0);
}
