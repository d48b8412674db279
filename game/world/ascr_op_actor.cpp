// Script instructions that act on actors: the running actor's place, animation and motion, and
// starting or removing another actor's script.
#include "game/engine/sprite.h"
#include "game/world/actor.h"

namespace {

constexpr u16 SITE_SPRITE_RELEASE = 0xC7E2;
constexpr u16 SPRITE_ATTR_SHIFT = 6;  // an attribute operand times 64 is the sprite's flag word

// Y = ACTOR_ANIM_TABLE: the standing animation of the actor's direction, ACTOR_ANIM_CHANGED set.
void ascr_load_standing(u8* wram, CpuRegs* cpu) {
    cpu->y = ACTOR_ANIM_TABLE;
    actor_load_anim(wram, cpu);
}

// The running actor's pointer kept in DP $72-$74 while another actor is current, and made current
// again.
void ascr_keep_running(u8* wram, CpuRegs* cpu) {
    dp_wr24(wram, cpu, w_src_ptr, dp_rd24(wram, cpu, w_actor_ptr));
}

void ascr_reselect_running(u8* wram, CpuRegs* cpu) {
    dp_wr24(wram, cpu, w_actor_ptr, dp_rd24(wram, cpu, w_src_ptr));
}

}  // namespace

void ascr_op_actor_place(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    actor_wr16(wram, cpu, ACTOR_X, ascr_take_word(wram, cpu));
    actor_wr16(wram, cpu, ACTOR_Y, ascr_take_word(wram, cpu));
    actor_wr16(wram, cpu, ACTOR_ANIM_TABLE, ascr_take_word(wram, cpu));
    actor_wr8(wram, cpu, ACTOR_DIR, ascr_take_byte(wram, cpu));
    ascr_anim_reselect_yield(wram, cpu);
}

void ascr_op_actor_anim_dir(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    actor_wr16(wram, cpu, ACTOR_ANIM_TABLE, ascr_take_word(wram, cpu));
    actor_wr8(wram, cpu, ACTOR_DIR, ascr_take_byte(wram, cpu));
    ascr_anim_reselect_yield(wram, cpu);
}

void ascr_op_actor_dir_of_player(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    actor_wr16(wram, cpu, ACTOR_ANIM_TABLE, ascr_take_word(wram, cpu));
    actor_wr8(wram, cpu, ACTOR_DIR, dp_rd8(wram, cpu, w_player_facing));
    ascr_anim_reselect_yield(wram, cpu);
}

void ascr_op_actor_anim_table(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    actor_wr16(wram, cpu, ACTOR_ANIM_TABLE, ascr_take_word(wram, cpu));
    ascr_load_standing(wram, cpu);
}

void ascr_op_actor_sprite(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    actor_wr16(wram, cpu, ACTOR_ANIM, ascr_take_word(wram, cpu));
    actor_wr16(wram, cpu, ACTOR_SPRITE_FLAGS, static_cast<u16>(ascr_take_byte(wram, cpu) << SPRITE_ATTR_SHIFT));
    actor_or8(wram, cpu, ACTOR_FLAGS, ACTOR_ANIM_CHANGED);
}

// The actor moves by dx, dy every period frames while its wait (the frames) runs.
void ascr_op_actor_motion(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    actor_wr8(wram, cpu, ACTOR_DX, ascr_take_byte(wram, cpu));
    actor_wr8(wram, cpu, ACTOR_DY, ascr_take_byte(wram, cpu));
    actor_wr8(wram, cpu, ACTOR_WAIT, ascr_take_byte(wram, cpu));
    const u8 period = ascr_take_byte(wram, cpu);
    actor_wr8(wram, cpu, ACTOR_STEP_PERIOD, period);
    actor_wr8(wram, cpu, ACTOR_STEP_TIMER, period);
    actor_or8(wram, cpu, ACTOR_FLAGS, ACTOR_MOTION);
}

void ascr_op_actor_flag2(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    actor_or8(wram, cpu, ACTOR_IN_USE_FIELD, ACTOR_NOT_SOLID);
}

void ascr_op_sprite_release(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    dp_wr16(wram, cpu, w_spr_record, actor_rd16(wram, cpu, ACTOR_SPRITE));
    rc_call_long(wram, cpu, SITE_SPRITE_RELEASE, SPR_BANK, spr_release);
}

// The started actor is fresh (actor_init_new) with the script at the address in the running bank.
// Named on its own slot it is re-initialised, but the write-back keeps the running script.
void ascr_op_run_actor(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_keep_running(wram, cpu);
    const u8 bank = dp_rd8(wram, cpu, w_script_ptr + 2);
    const u8 slot = ascr_take_byte(wram, cpu);
    cpu->a = slot;
    actor_select_slot(wram, cpu);
    if (cpu->flag_c == 0) {
        actor_wr8(wram, cpu, ACTOR_SCRIPT + 2, bank);
        actor_wr16(wram, cpu, ACTOR_SCRIPT, ascr_fetch_word(wram, cpu));
        actor_init_new(wram, cpu);
        actor_wr8(wram, cpu, ACTOR_SLOT, slot);
    }
    ascr_reselect_running(wram, cpu);
    ascr_skip2(wram, cpu);
}

// Named on its own slot the running actor is freed but its script goes on until its next yield.
void ascr_op_remove_actor(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_keep_running(wram, cpu);
    cpu->a = ascr_take_byte(wram, cpu);
    actor_free(wram, cpu);
    ascr_reselect_running(wram, cpu);
}
