// The cartridge's address decoder: where a 24-bit address lands in the ROM image or in battery RAM
// (the LoROM layout). The bus, the translated-code helpers with their pointer forms, the S-DD1's
// plain banks and the host's game-font reader all decode through it.
//
//   ROM:         $8000-$FFFF of every bank whose low seven bits are $00-$7D; 32 KB a bank, bank bits
//                0-5 choose it, so $80-$BD mirror $00-$3D and $40-$7D mirror $00-$3D; an address
//                past the image's end folds back into it (modulo its size).
//   Battery RAM: $0000-$7FFF of banks $70-$7D and $F0-$FD; 32 KB a bank, bank bits 0-3 choose it,
//                folded into the battery RAM's size (a power of two).
#pragma once

#include "base/types.h"

inline bool lorom_is_rom(u32 bank, u32 off) {
    return off >= 0x8000 && (bank & 0x7F) <= 0x7D;
}

// The ROM offset of a ROM address before folding.
inline u32 lorom_rom_offset(u32 bank, u32 off) {
    return ((bank & 0x3F) << 15) | (off & 0x7FFF);
}

// The byte of a ROM address in an image of `size` bytes (0 without an image).
inline u8 lorom_rom_byte(const u8* rom, u32 size, u32 bank, u32 off) {
    if (size == 0) return 0;
    u32 o = lorom_rom_offset(bank, off);
    if (o >= size) o %= size;
    return rom[o];
}

inline bool lorom_is_sram(u32 bank, u32 off) {
    const u32 b = bank & 0x7F;
    return b >= 0x70 && b <= 0x7D && off < 0x8000;
}

// The battery-RAM index of a battery-RAM address, for battery RAM of `size` bytes.
inline u32 lorom_sram_index(u32 bank, u32 off, u32 size) {
    return (((bank & 0x0F) << 15) + off) & (size - 1);
}
