// Support helpers of the translated game routines: reads and writes through a 24-bit address, the
// direct page and the emulated stack, and long calls.
//
// Read rules, first match decides (bank = address bits 16-23, off = bits 0-15):
//   1-2. banks $7E/$7F: work RAM;
//   3.   banks $00-$3F/$80-$BF below $2000: the low-RAM mirror;
//   4.   bank & $7F in $70-$7D below $8000: battery RAM (0 without it);
//   5.   $8000-$FFFF of banks with bank & $7F <= $7D: ROM in the LoROM layout, modulo the image size;
//   6.   every other bank with bit 6 set ($FE/$FF included): 0;
//   7.   $2140-$217F: the sound port, stepping the sound unit (bus_apu_port_read);
//   8.   $2100-$213F, $2180-$2183, $4200-$437F: bus_io_read;
//   9.   anything else: 0.
// Writes follow the same map; ROM and banks with bit 6 set ignore them.
//
// The common cases ($7E, $7F, low RAM, ROM) are inline; I/O goes through the out-of-line helpers.
#pragma once

#include "base/types.h"
#include "machine/bus.h"
#include "machine/cpu.h"
#include "machine/lorom.h"
#include "machine/wram.h"

// What the pointer helpers hand out for targets that are not RAM: two bytes, so that a 16-bit field
// read or written through the pointer stays within them. rc_scratch_byte is the first.
extern u8 rc_scratch[2];
inline u8& rc_scratch_byte = rc_scratch[0];

// The I/O part of the read and write rules (rules 7-9), for bank-0-style banks at $2000-$7FFF.
u8 rc_read8_io(u32 off);
void rc_write8_io(u32 off, u8 value);

inline u8 rc_read8(u8* wram, u32 addr) {
    const u32 bank = (addr >> 16) & 0xFF;
    const u32 off = addr & 0xFFFF;
    if (bank == 0x7E) return wram[off];
    if (bank == 0x7F) return wram[0x10000 + off];
    if (off >= 0x8000) return lorom_is_rom(bank, off) ? lorom_rom_byte(bus_rom, bus_rom_size, bank, off) : 0;
    if (bank & 0x40) {
        if (!lorom_is_sram(bank, off) || bus_sram == nullptr) return 0;
        return bus_sram[lorom_sram_index(bank, off, bus_sram_size)];
    }
    if (off < 0x2000) return wram[off];
    return rc_read8_io(off);
}

inline void rc_write8(u8* wram, u32 addr, u8 value) {
    const u32 bank = (addr >> 16) & 0xFF;
    const u32 off = addr & 0xFFFF;
    if (bank == 0x7E) { wram[off] = value; return; }
    if (bank == 0x7F) { wram[0x10000 + off] = value; return; }
    if (bank & 0x40) {
        if (lorom_is_sram(bank, off) && bus_sram != nullptr)
            bus_sram[lorom_sram_index(bank, off, bus_sram_size)] = value;
        return;
    }
    if (off < 0x2000) { wram[off] = value; return; }
    if (off < 0x8000) rc_write8_io(off, value);
}

inline u16 rc_read16(u8* wram, u32 addr) {
    const u8 lo = rc_read8(wram, addr);
    const u8 hi = rc_read8(wram, (addr + 1) & 0xFFFFFF);
    return static_cast<u16>(lo | (hi << 8));
}

inline void rc_write16(u8* wram, u32 addr, u16 value) {
    rc_write8(wram, addr, static_cast<u8>(value));
    rc_write8(wram, (addr + 1) & 0xFFFFFF, static_cast<u8>(value >> 8));
}

// Direct page: operand n is element (d + n) & RC_STACK_MASK; a 16-bit operand takes its second byte
// at (d + n + 1) & RC_STACK_MASK.
inline u8& rc_dp(u8* wram, const CpuRegs* cpu, u32 n) {
    return wram[(cpu->d + n) & RC_STACK_MASK];
}
inline u8 rc_dp_read8(const u8* wram, const CpuRegs* cpu, u32 n) {
    return wram[(cpu->d + n) & RC_STACK_MASK];
}
inline u16 rc_dp_read16(const u8* wram, const CpuRegs* cpu, u32 n) {
    return static_cast<u16>(wram[(cpu->d + n) & RC_STACK_MASK] |
                            (wram[(cpu->d + n + 1) & RC_STACK_MASK] << 8));
}
inline void rc_dp_write8(u8* wram, const CpuRegs* cpu, u32 n, u8 v) {
    wram[(cpu->d + n) & RC_STACK_MASK] = v;
}
inline void rc_dp_write16(u8* wram, const CpuRegs* cpu, u32 n, u16 v) {
    wram[(cpu->d + n) & RC_STACK_MASK] = static_cast<u8>(v);
    wram[(cpu->d + n + 1) & RC_STACK_MASK] = static_cast<u8>(v >> 8);
}
// The 24-bit long pointer at direct-page offset n (low, high, bank).
inline u32 rc_dp_read24(const u8* wram, const CpuRegs* cpu, u32 n) {
    return rc_dp_read16(wram, cpu, n) | (static_cast<u32>(rc_dp_read8(wram, cpu, n + 2)) << 16);
}

// The emulated stack: a push writes at s & RC_STACK_MASK and then decrements s; a pull increments s
// and then reads. 16-bit values are pushed high byte first.
inline void rc_push8(u8* wram, CpuRegs* cpu, u8 v) {
    wram[cpu->s & RC_STACK_MASK] = v;
    cpu->s = static_cast<u16>(cpu->s - 1);
}
inline u8 rc_pull8(u8* wram, CpuRegs* cpu) {
    cpu->s = static_cast<u16>(cpu->s + 1);
    return wram[cpu->s & RC_STACK_MASK];
}
inline void rc_push16(u8* wram, CpuRegs* cpu, u16 v) {
    rc_push8(wram, cpu, static_cast<u8>(v >> 8));
    rc_push8(wram, cpu, static_cast<u8>(v));
}
inline u16 rc_pull16(u8* wram, CpuRegs* cpu) {
    const u8 lo = rc_pull8(wram, cpu);
    const u8 hi = rc_pull8(wram, cpu);
    return static_cast<u16>(lo | (hi << 8));
}

// A short call within the bank (JSR at `call_site`): pushes call_site + 2, calls, drops it again.
inline void rc_call_short(u8* wram, CpuRegs* cpu, u16 call_site, RcRoutine routine) {
    rc_push16(wram, cpu, static_cast<u16>(call_site + 2));
    routine(wram, cpu);
    cpu->s = static_cast<u16>(cpu->s + 2);
}

// The console's long call (JSL at `call_site` into `bank`): pushes pb and call_site + 3, runs the
// routine in that bank, then takes pb back from the stack. `p` is left as the callee left it.
void rc_call_long(u8* wram, CpuRegs* cpu, u16 call_site, u8 bank, RcRoutine routine);
// The same, entering the callee with an 8-bit accumulator (carry from flag_c, D and I kept, 16-bit
// index); the caller's `p` is put back afterwards.
void rc_call_long_m8(u8* wram, CpuRegs* cpu, u16 call_site, u8 bank, RcRoutine routine);
// Long calls into a bank fixed by the form. The first form pushes `address` as given (its callers
// pass the call site + 3); the others push `address` + 3.
void rc_call_long_fixed(u8* wram, CpuRegs* cpu, u16 address, RcRoutine routine);    // bank $83
void rc_call_long_fixed83(u8* wram, CpuRegs* cpu, u16 address, RcRoutine routine);  // bank $83
void rc_call_long_fixed81(u8* wram, CpuRegs* cpu, u16 address, RcRoutine routine);  // bank $81
void rc_call_long_fixed80(u8* wram, CpuRegs* cpu, u16 address, RcRoutine routine);  // bank $80

// Word at $7F:addr (second byte at $7F:((addr + 1) & $FFFF)) ORed with / cleared by mask; a := result.
void rc_word7f_set_bits(u8* wram, CpuRegs* cpu, u16 addr, u16 mask);
void rc_word7f_clear_bits(u8* wram, CpuRegs* cpu, u16 addr, u16 mask);

// The long pointer at DP $72-$74, used with y as index. The pointer forms return the work-RAM or
// battery-RAM byte the address names, or &rc_scratch_byte for any other target and for the last byte
// of work RAM ($7F:FFFF) or of battery RAM, where a 16-bit field's second byte would lie outside it.
u8* rc_dp72_ptr_y(u8* wram, CpuRegs* cpu, u16 index);
u8* rc_dp72_ptr(u8* wram, CpuRegs* cpu);
void rc_dp72_write8_y(u8* wram, CpuRegs* cpu, u16 index, u8 value);
void rc_dp72_zero8_y(u8* wram, CpuRegs* cpu, u16 index);
u8 rc_dp72_read8(u8* wram, u16 d);
void rc_dp72_write16_y(u8* wram, CpuRegs* cpu, u16 index, u16 value);
// The byte at bank:(16-bit pointer at DP $18 of direct page d) + y.
u8 rc_read8_dp18_y(u8* wram, u16 y, u8 bank, u16 d);

// The empty routine.
void rc_nothing(u8* wram, CpuRegs* cpu);
