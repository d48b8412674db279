// Script instructions that set an actor walking by itself: within a range around where it stands,
// or until the tiles ahead stop it.
#include "game/world/actor.h"

namespace {

// The walking period byte at the pointer into the walk period, step period and step timer.
void ascr_take_period(u8* wram, CpuRegs* cpu) {
    const u8 period = ascr_fetch_byte(wram, cpu);
    actor_wr8(wram, cpu, ACTOR_WALK_PERIOD, period);
    actor_wr8(wram, cpu, ACTOR_STEP_PERIOD, period);
    actor_wr8(wram, cpu, ACTOR_STEP_TIMER, period);
    ascr_skip1(wram, cpu);
}

}  // namespace

void ascr_wander_setup(u8* wram, CpuRegs* cpu, u8 flags) {
    actor_wr16(wram, cpu, ACTOR_WALK_ANIM, ascr_fetch_word(wram, cpu));
    ascr_skip2(wram, cpu);
    const u8 steps = ascr_fetch_byte(wram, cpu);
    actor_wr8(wram, cpu, ACTOR_RUN_STEPS, steps);
    actor_wr8(wram, cpu, ACTOR_STEPS_LEFT, steps);
    ascr_skip1(wram, cpu);
    actor_or8(wram, cpu, ACTOR_FLAGS, flags);
    actor_wr16(wram, cpu, ACTOR_HOME_X, actor_rd16(wram, cpu, ACTOR_X));
    actor_wr16(wram, cpu, ACTOR_HOME_Y, actor_rd16(wram, cpu, ACTOR_Y));
}

void ascr_op_wander(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    actor_wr8(wram, cpu, ACTOR_RANGE_X, ascr_fetch_byte(wram, cpu));
    ascr_skip1(wram, cpu);
    actor_wr8(wram, cpu, ACTOR_RANGE_Y, ascr_fetch_byte(wram, cpu));
    ascr_skip1(wram, cpu);
    ascr_take_period(wram, cpu);
    ascr_wander_setup(wram, cpu, ACTOR_WANDERS | ACTOR_MOTION);
}

void ascr_op_wander_solid(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_take_period(wram, cpu);
    ascr_wander_setup(wram, cpu, ACTOR_WANDERS | ACTOR_MOTION | ACTOR_TILE_PROBE);
}
