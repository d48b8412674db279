/*
 * Out-of-line parts of the translated routines' helpers: the I/O dispatch behind the read and
 * write rules, the long-call bodies that build and drop a three-byte return frame on the emulated
 * stack, bit updates of $7F words, and the DP $72 pointer helpers. The pointer forms turn a 24-bit
 * address into a host byte and fall back on the two shared rc_scratch bytes, so every non-RAM
 * pointer aliases the same storage.
 */
#include "machine/rc.h"

u8 rc_scratch[2] = {};

u8 rc_read8_io(u32 off) {
    // The sound port is tested first; an address outside all three I/O windows reads 0, and
    // rc_write8_io drops a write to it.
    if (off >= 0x2140 && off <= 0x217F) return bus_apu_port_read(off);
    if ((off >= 0x2100 && off <= 0x213F) || (off >= 0x2180 && off <= 0x2183) ||
        (off >= 0x4200 && off <= 0x437F))
        return bus_io_read(static_cast<u16>(off));
    return 0;
}

void rc_write8_io(u32 off, u8 value) {
    if (off >= 0x2140 && off <= 0x217F) {
        bus_apu_port_write(off, value);
        return;
    }
    if ((off >= 0x2100 && off <= 0x213F) || (off >= 0x2180 && off <= 0x2183) ||
        (off >= 0x4200 && off <= 0x437F))
        bus_io_write(static_cast<u16>(off), value);
}

// The body of every long call: pb and the return address are pushed, the callee runs in its bank,
// and pb comes back from the stack, not from a saved copy.
static void rc_long_call_steps(u8* wram, CpuRegs* cpu, u16 return_addr, u8 bank, RcRoutine routine) {
    rc_push8(wram, cpu, cpu->pb);
    rc_push16(wram, cpu, return_addr);
    cpu->pb = bank;
    routine(wram, cpu);
    // Example, indices taken through RC_STACK_MASK: with s = $01FF, pb is stored at $01FF, the
    // return address at $01FE/$01FD, and s becomes $01FC; adding 3 brings s back to $01FF, where
    // pb is read. The callee must leave s balanced.
    cpu->s = static_cast<u16>(cpu->s + 3);
    cpu->pb = wram[cpu->s & RC_STACK_MASK];
}

void rc_call_long(u8* wram, CpuRegs* cpu, u16 call_site, u8 bank, RcRoutine routine) {
    rc_long_call_steps(wram, cpu, static_cast<u16>(call_site + 3), bank, routine);
}

void rc_call_long_m8(u8* wram, CpuRegs* cpu, u16 call_site, u8 bank, RcRoutine routine) {
    const u8 old_p = cpu->p;
    rc_push8(wram, cpu, cpu->pb);
    rc_push16(wram, cpu, static_cast<u16>(call_site + 3));
    cpu->p = static_cast<u8>((cpu->flag_c & 1) | (old_p & (CPU_P_D | CPU_P_I)) | CPU_P_M);
    cpu->pb = bank;
    routine(wram, cpu);
    cpu->s = static_cast<u16>(cpu->s + 3);
    cpu->pb = wram[cpu->s & RC_STACK_MASK];
    cpu->p = old_p;
}

void rc_call_long_fixed(u8* wram, CpuRegs* cpu, u16 address, RcRoutine routine) {
    rc_long_call_steps(wram, cpu, address, 0x83, routine);
}

void rc_call_long_fixed83(u8* wram, CpuRegs* cpu, u16 address, RcRoutine routine) {
    rc_long_call_steps(wram, cpu, static_cast<u16>(address + 3), 0x83, routine);
}

void rc_call_long_fixed81(u8* wram, CpuRegs* cpu, u16 address, RcRoutine routine) {
    rc_long_call_steps(wram, cpu, static_cast<u16>(address + 3), 0x81, routine);
}

void rc_call_long_fixed80(u8* wram, CpuRegs* cpu, u16 address, RcRoutine routine) {
    rc_long_call_steps(wram, cpu, static_cast<u16>(address + 3), 0x80, routine);
}

static u16 rc_word7f_read(const u8* wram, u16 addr) {
    // The high byte wraps within bank $7F: addr $FFFF pairs $7F:FFFF with $7F:0000, which is
    // wram[$10000].
    return static_cast<u16>(wram[0x10000 + addr] | (wram[0x10000 + ((addr + 1) & 0xFFFF)] << 8));
}

static void rc_word7f_write(u8* wram, u16 addr, u16 v) {
    wram[0x10000 + addr] = static_cast<u8>(v);
    wram[0x10000 + ((addr + 1) & 0xFFFF)] = static_cast<u8>(v >> 8);
}

void rc_word7f_set_bits(u8* wram, CpuRegs* cpu, u16 addr, u16 mask) {
    const u16 v = static_cast<u16>(rc_word7f_read(wram, addr) | mask);
    rc_word7f_write(wram, addr, v);
    // a takes the full 16-bit result whatever the accumulator width.
    cpu->a = v;
}

void rc_word7f_clear_bits(u8* wram, CpuRegs* cpu, u16 addr, u16 mask) {
    const u16 v = static_cast<u16>(rc_word7f_read(wram, addr) & ~mask);
    rc_word7f_write(wram, addr, v);
    cpu->a = v;
}

static u32 rc_dp72_target(const u8* wram, u16 d, u16 y) {
    const u32 ptr = wram[(d + 0x72) & RC_STACK_MASK] | (wram[(d + 0x73) & RC_STACK_MASK] << 8) |
                    (static_cast<u32>(wram[(d + 0x74) & RC_STACK_MASK]) << 16);
    // y is added to the whole 24-bit pointer, so a carry moves into the bank: $7E:FFFF plus y = 1
    // gives $7F:0000.
    return (ptr + y) & 0xFFFFFF;
}

// The host byte behind a 24-bit address for the pointer helpers: RAM where the address names RAM,
// battery RAM under the read rules, the scratch bytes for everything else. The caller may reach the
// byte after it, so the last byte of work RAM and of battery RAM become the scratch bytes too.
static u8* rc_host_pointer(u8* wram, u32 addr) {
    const u32 bank = addr >> 16;
    const u32 off = addr & 0xFFFF;
    if (bank == 0x7E) return &wram[off];
    // $7F:FFFF gets scratch because its next byte lies past work RAM; $7E:FFFF stays, since its
    // next byte is $7F:0000.
    if (bank == 0x7F) return off < 0xFFFF ? &wram[0x10000 + off] : rc_scratch;
    if (!(bank & 0x40) && off < 0x2000) return &wram[off];
    if (lorom_is_sram(bank, off) && bus_sram != nullptr) {
        const u32 i = lorom_sram_index(bank, off, bus_sram_size);
        // The last battery-RAM index fails this test and gets scratch, so a 16-bit access never
        // runs past bus_sram.
        if (i + 1 < bus_sram_size) return &bus_sram[i];
    }
    return rc_scratch;
}

u8* rc_dp72_ptr_y(u8* wram, CpuRegs* cpu, u16 index) {
    // Only the low byte of index becomes y here (index $0123 gives y = $23); the write forms below
    // keep all 16 bits.
    cpu->y = index & 0xFF;
    return rc_host_pointer(wram, rc_dp72_target(wram, cpu->d, cpu->y));
}

u8* rc_dp72_ptr(u8* wram, CpuRegs* cpu) {
    cpu->y = 0;
    return rc_host_pointer(wram, rc_dp72_target(wram, cpu->d, 0));
}

void rc_dp72_write8_y(u8* wram, CpuRegs* cpu, u16 index, u8 value) {
    cpu->y = index;
    rc_write8(wram, rc_dp72_target(wram, cpu->d, cpu->y), value);
}

void rc_dp72_zero8_y(u8* wram, CpuRegs* cpu, u16 index) {
    cpu->y = index;
    rc_write8(wram, rc_dp72_target(wram, cpu->d, cpu->y), 0);
}

u8 rc_dp72_read8(u8* wram, u16 d) {
    return rc_read8(wram, rc_dp72_target(wram, d, 0));
}

void rc_dp72_write16_y(u8* wram, CpuRegs* cpu, u16 index, u16 value) {
    cpu->y = index;
    rc_write16(wram, rc_dp72_target(wram, cpu->d, cpu->y), value);
}

u8 rc_read8_dp18_y(u8* wram, u16 y, u8 bank, u16 d) {
    // The bank comes from the argument, not the direct page; a sum past $FFFF carries into the
    // next bank.
    const u32 ptr = wram[(d + 0x18) & RC_STACK_MASK] | (wram[(d + 0x19) & RC_STACK_MASK] << 8);
    return rc_read8(wram, ((static_cast<u32>(bank) << 16) + ptr + y) & 0xFFFFFF);
}

void rc_nothing(u8*, CpuRegs*) {}
