// Script instructions that steer the script: the least instruction, end, jump and wait.
#include "game/world/actor.h"

void ascr_op_least(u8* wram, CpuRegs* cpu) {
    ascr_yield(wram, cpu);
}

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
