// Script instructions that jump on a test: a flag word's bits, a byte, word or 24-bit value in
// memory against a value or a range, the script's variable and the answer of the last choice.
#include "game/world/actor.h"

namespace {

// lo <= v and v < (hi + 1) kept in the operand's width (`all_ones`): a hi of all ones never holds.
bool ascr_in_range(u32 v, u32 lo, u32 hi, u32 all_ones) {
    return lo <= v && v < ((hi + 1) & all_ones);
}

}  // namespace

void ascr_op_branch_bit_set(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_take_addr(wram, cpu);
    const u16 mask = ascr_take_mask(wram, cpu, ASCR_MASKS_SET);
    ascr_branch(wram, cpu, (ascr_at72_read16(wram, cpu) & mask) != 0);
}

void ascr_op_branch_bit_clear(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_take_addr(wram, cpu);
    const u16 mask = ascr_take_mask(wram, cpu, ASCR_MASKS_TEST);
    ascr_branch(wram, cpu, (ascr_at72_read16(wram, cpu) & mask) == 0);
}

void ascr_op_branch_byte_eq(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_take_addr(wram, cpu);
    ascr_branch(wram, cpu, ascr_at72_read8(wram, cpu) == ascr_take_byte(wram, cpu));
}

void ascr_op_branch_word_eq(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_take_addr(wram, cpu);
    ascr_branch(wram, cpu, ascr_at72_read16(wram, cpu) == ascr_take_word(wram, cpu));
}

void ascr_op_branch_long_eq(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_take_addr(wram, cpu);
    ascr_branch(wram, cpu, ascr_at72_read24(wram, cpu) == ascr_take_long(wram, cpu));
}

void ascr_op_branch_byte_range(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_take_addr(wram, cpu);
    const u8 lo = ascr_take_byte(wram, cpu);
    const u8 hi = ascr_take_byte(wram, cpu);
    ascr_branch(wram, cpu, ascr_in_range(ascr_at72_read8(wram, cpu), lo, hi, 0xFF));
}

void ascr_op_branch_word_range(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_take_addr(wram, cpu);
    const u16 lo = ascr_take_word(wram, cpu);
    const u16 hi = ascr_take_word(wram, cpu);
    ascr_branch(wram, cpu, ascr_in_range(ascr_at72_read16(wram, cpu), lo, hi, 0xFFFF));
}

// The bounds go to the compare scratch (lo at DP $7E-$80, hi + 1 at DP $81-$83) for ascr_cmp24.
void ascr_op_branch_long_range(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_take_addr(wram, cpu);
    constexpr u32 LO = w_scratch, HI_PLUS_1 = w_scratch + 3;
    dp_wr24(wram, cpu, LO, ascr_take_long(wram, cpu));
    dp_wr24(wram, cpu, HI_PLUS_1, (ascr_take_long(wram, cpu) + 1) & 0xFFFFFF);
    ascr_branch(wram, cpu, ascr_cmp24(wram, cpu, LO) && !ascr_cmp24(wram, cpu, HI_PLUS_1));
}

void ascr_op_branch_var_eq(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_branch(wram, cpu, actor_rd8(wram, cpu, ACTOR_VAR) == ascr_take_byte(wram, cpu));
}

void ascr_op_branch_answer(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_branch(wram, cpu, wram_rd8(wram, w_msg_answer) == ascr_take_byte(wram, cpu));
}
