// The operand readers of the script instructions, the tail of the conditional jumps, and the memory
// an `a` operand names.
#include "game/world/actor.h"

// Reads the byte under the script pointer, then advances past it. take_word follows the same
// read-then-skip order.
u8 ascr_take_byte(u8* wram, const CpuRegs* cpu) {
    const u8 v = ascr_fetch_byte(wram, cpu);
    ascr_skip1(wram, cpu);
    return v;
}

u16 ascr_take_word(u8* wram, const CpuRegs* cpu) {
    const u16 v = ascr_fetch_word(wram, cpu);
    ascr_skip2(wram, cpu);
    return v;
}

// Little-endian: operand bytes 34 12 7E give 0x7E1234.
u32 ascr_take_long(u8* wram, const CpuRegs* cpu) {
    const u16 lo = ascr_take_word(wram, cpu);
    return lo | static_cast<u32>(ascr_take_byte(wram, cpu)) << 16;
}

// Consumes three bytes into w_src_ptr, the address that the ascr_at72_* readers and writers then
// use.
u32 ascr_take_addr(u8* wram, const CpuRegs* cpu) {
    ascr_fetch_addr24(wram, cpu);
    return dp_rd24(wram, cpu, w_src_ptr);
}

// Index byte n selects the word at table + 2n, wrapped to 24 bits; for example, n = 3 reads table
// + 6.
u16 ascr_take_mask(u8* wram, const CpuRegs* cpu, u32 table) {
    return rc_read16(wram, (table + 2u * ascr_take_byte(wram, cpu)) & 0xFFFFFF);
}

// The 2-byte target is consumed either way: a jump loads it as the new pointer, otherwise it is
// skipped.
void ascr_branch(u8* wram, CpuRegs* cpu, bool holds) {
    if (holds) ascr_jump(wram, cpu);
    else ascr_skip2(wram, cpu);
}

u8 ascr_at72_read8(u8* wram, const CpuRegs* cpu) {
    return rc_read8(wram, dp_rd24(wram, cpu, w_src_ptr));
}

u16 ascr_at72_read16(u8* wram, const CpuRegs* cpu) {
    return rc_read16(wram, dp_rd24(wram, cpu, w_src_ptr));
}

u32 ascr_at72_read24(u8* wram, const CpuRegs* cpu) {
    const u32 at = dp_rd24(wram, cpu, w_src_ptr);
    // The third byte comes from at + 2, wrapped to 24 bits like the first address.
    return rc_read16(wram, at) | static_cast<u32>(rc_read8(wram, (at + 2) & 0xFFFFFF)) << 16;
}

void ascr_at72_write8(u8* wram, const CpuRegs* cpu, u8 value) {
    rc_write8(wram, dp_rd24(wram, cpu, w_src_ptr), value);
}

void ascr_at72_write16(u8* wram, const CpuRegs* cpu, u16 value) {
    rc_write16(wram, dp_rd24(wram, cpu, w_src_ptr), value);
}

void ascr_at72_write24(u8* wram, const CpuRegs* cpu, u32 value) {
    const u32 at = dp_rd24(wram, cpu, w_src_ptr);
    rc_write16(wram, at, static_cast<u16>(value));
    rc_write8(wram, (at + 2) & 0xFFFFFF, static_cast<u8>(value >> 16));
}
