// Helpers of the script instructions: the current actor's fields, the record at DP $72-$74, and the
// compares.
#include "game/world/actor.h"

namespace {

// The record pointer at DP w_src_ptr plus offset, kept within 24 bits.
u32 ascr_ptr72_at(const u8* wram, const CpuRegs* cpu, u16 offset) {
    return (dp_rd24(wram, cpu, w_src_ptr) + offset) & 0xFFFFFF;
}

}  // namespace

u8 ascr_actor_byte(u8* wram, CpuRegs* cpu, u16 offset) {
    return actor_rd8(wram, cpu, offset);
}

u16 ascr_actor_word(u8* wram, CpuRegs* cpu, u16 offset) {
    return actor_rd16(wram, cpu, offset);
}

void ascr_actor_set_byte(u8* wram, CpuRegs* cpu, u16 offset, u8 value) {
    actor_wr8(wram, cpu, offset, value);
}

u8 ascr_ptr72_byte(u8* wram, CpuRegs* cpu, u16 offset) {
    return rc_read8(wram, ascr_ptr72_at(wram, cpu, offset));
}

void ascr_ptr72_set_byte(u8* wram, CpuRegs* cpu, u16 offset, u8 value) {
    rc_write8(wram, ascr_ptr72_at(wram, cpu, offset), value);
}

void ascr_ptr72_set_word(u8* wram, CpuRegs* cpu, u16 offset, u16 value) {
    rc_write16(wram, ascr_ptr72_at(wram, cpu, offset), value);
}

void ascr_ptr72_and_byte(u8* wram, CpuRegs* cpu, u16 offset, u8 mask) {
    const u32 at = ascr_ptr72_at(wram, cpu, offset);
    rc_write8(wram, at, static_cast<u8>(rc_read8(wram, at) & mask));
}

// Only byte 1 of the record is changed.
void ascr_ptr72_or_byte1(u8* wram, CpuRegs* cpu, u8 bits) {
    const u32 at = ascr_ptr72_at(wram, cpu, 1);
    rc_write8(wram, at, static_cast<u8>(rc_read8(wram, at) | bits));
}

// The difference is taken as signed 16 bits, and its magnitude goes to r. f is written with 1 only
// when it is negative and is never cleared, so the caller must zero it. For example, a = 3 and b =
// 5 gives d = 0xFFFE, r = 2 and f = 1.
void ascr_abs_diff(u8* wram, CpuRegs* cpu, u16 a, u16 b, u32 r, u32 f) {
    const u16 d = static_cast<u16>(a - b);
    const bool negative = (d & 0x8000) != 0;
    dp_wr16(wram, cpu, r, negative ? static_cast<u16>(-d) : d);
    if (negative) dp_wr16(wram, cpu, f, 1);
}

// An unsigned 24-bit compare of the value from ascr_at72_read24 against the 24 bits at DP k.
bool ascr_cmp24(u8* wram, CpuRegs* cpu, u32 k) {
    return ascr_at72_read24(wram, cpu) >= dp_rd24(wram, cpu, k);
}
