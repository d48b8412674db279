// The bits of w_event_flags as the farm's routines test, set and clear them (the sets and clears
// leave the new word in a, as the game's word helpers do).
#pragma once

#include "game/engine/wram_map.h"
#include "machine/rc.h"

inline bool event_has(const u8* wram, u32 k, u16 bits) {
    return (wram_rd16(wram, w_event_word(k)) & bits) != 0;
}
inline void event_set(u8* wram, CpuRegs* cpu, u32 k, u16 bits) {
    rc_word7f_set_bits(wram, cpu, static_cast<u16>(w_event_word(k)), bits);
}
inline void event_clear(u8* wram, CpuRegs* cpu, u32 k, u16 bits) {
    rc_word7f_clear_bits(wram, cpu, static_cast<u16>(w_event_word(k)), bits);
}
