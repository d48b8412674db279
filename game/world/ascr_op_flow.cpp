// Script instructions that steer the script: end, jump, wait, nothing, and
// the instructions that wait for a flag or for the screen to be lit.
#include "game/world/actor.h"

void ascr_op_end(u8* wram, CpuRegs* cpu) {
    actor_wr8(wram, cpu, ACTOR_IN_USE_FIELD, 0);
    ascr_yield(wram, cpu);
}

void ascr_op_jump(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_jump(wram, cpu);
}

void ascr_op_wait(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    actor_wr16(wram, cpu, ACTOR_WAIT, ascr_fetch_word(wram, cpu));
    ascr_skip2(wram, cpu);
}

void ascr_op_nop(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
}

// ---- Waiting instructions: they stay on their opcode and yield until their condition holds ----

namespace {

// Past the instruction of `length` bytes when `holds`; else back at its opcode, yield.
void ascr_wait_until(u8* wram, CpuRegs* cpu, bool holds, i32 length) {
    if (holds) {
        ascr_skip(wram, cpu, length);
        return;
    }
    ascr_yield(wram, cpu);
}

constexpr u16 EVENT0_SCREEN_LIT = 0x8000;  // w_event_flags word 0: the last fade was a fade-in

}  // namespace

void ascr_op_flag_wait(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    const u16 mask = ascr_take_mask(wram, cpu, ASCR_MASKS_SET);
    ascr_skip(wram, cpu, -2);
    ascr_wait_until(wram, cpu, (wram_rd16(wram, w_script_flags) & mask) != 0, 2);
}

void ascr_op_wait_lit(u8* wram, CpuRegs* cpu) {
    ascr_wait_until(wram, cpu, (wram_rd16(wram, w_event_word(0)) & EVENT0_SCREEN_LIT) != 0, 1);
}
