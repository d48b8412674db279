// Small helpers the engine's translated routines share: register widths, the status byte on the
// emulated stack, and I/O register access through the data bank.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"
#include "machine/rc.h"

// The low byte of the accumulator (8-bit code leaves the high byte as it is).
inline void eng_set_a8(CpuRegs* cpu, u8 v) {
    cpu->a = static_cast<u16>((cpu->a & 0xFF00) | v);
}
// The accumulator at the width the status byte selects.
inline void eng_set_a(CpuRegs* cpu, u16 v) {
    if (cpu->p & CPU_P_M)
        eng_set_a8(cpu, static_cast<u8>(v));
    else
        cpu->a = v;
}
// An index register at the width the status byte selects (8-bit index registers have a zero high
// byte).
inline void eng_set_index(const CpuRegs* cpu, u16& reg, u16 v) {
    reg = (cpu->p & CPU_P_X) ? static_cast<u16>(v & 0xFF) : v;
}
// Switches to 8-bit index registers: their high bytes become 0.
inline void eng_index8(CpuRegs* cpu) {
    cpu->p |= CPU_P_X;
    cpu->x &= 0xFF;
    cpu->y &= 0xFF;
}

// Takes a status byte pulled from the stack into the live flags: carry and negative, and the index
// high bytes cleared when it selects 8-bit index registers. `p` itself is left to the caller.
inline void eng_apply_pulled_status(CpuRegs* cpu, u8 status) {
    cpu->flag_c = status & 1;
    cpu->flag_n = (status >> 7) & 1;
    if (status & CPU_P_X) {
        cpu->x &= 0xFF;
        cpu->y &= 0xFF;
    }
}

// An I/O register ($2100-$21FF, $4200-$437F) written or read through the data bank, as the game's
// absolute addressing does.
inline void eng_io_write(u8* wram, const CpuRegs* cpu, u16 addr, u8 v) {
    rc_write8(wram, (static_cast<u32>(cpu->db) << 16) | addr, v);
}
inline u8 eng_io_read(u8* wram, const CpuRegs* cpu, u16 addr) {
    return rc_read8(wram, (static_cast<u32>(cpu->db) << 16) | addr);
}
// A 16-bit store to a register pair (low byte at addr, high byte at addr + 1).
inline void eng_io_write16(u8* wram, const CpuRegs* cpu, u16 addr, u16 v) {
    eng_io_write(wram, cpu, addr, static_cast<u8>(v));
    eng_io_write(wram, cpu, static_cast<u16>(addr + 1), static_cast<u8>(v >> 8));
}
