// How the picture decoders read the game's tables: through the machine's memory map, with the I/O
// registers left alone (a bad pointer in a patched ROM reads 0 there instead of stepping the sound
// unit or moving a PPU port).
#pragma once

#include "base/types.h"
#include "machine/rc.h"

inline u8 gspr_read8(u32 addr) {
    addr &= 0xFFFFFF;
    const u32 bank = addr >> 16, off = addr & 0xFFFF;
    const bool io = bank != 0x7E && bank != 0x7F && (bank & 0x40) == 0 && off >= 0x2000 && off < 0x8000;
    return io ? 0 : rc_read8(mach_wram, addr);
}

inline u16 gspr_read16(u32 addr) {
    return static_cast<u16>(gspr_read8(addr) | (gspr_read8(addr + 1) << 8));
}
