// Script instructions of talking to, picking up, taking away and putting down actors.
#include "game/world/actor.h"

namespace {

constexpr u16 SITE_CALL_PET = 0xC8F0;

constexpr u8 ITEM_NONE = 0, ITEM_LIFTED = 7, ITEM_PICKED = 8, ITEM_CHICKEN_A = 37, ITEM_CHICKEN_B = 38,
             ITEM_ANIMAL = 41;
constexpr u16 ACTION_TOOL = 10;
constexpr u16 EVENT2_SIGNAL = 0x0040;      // w_event_flags word 2 bit 6, one frame
constexpr u16 TAKEN_A = 2, TAKEN_B = 4;    // w_event_flags word 3 bits set by a taking away
constexpr u8 SPAWN_TIMER_CALL = 180;       // frames between the chances of a call
constexpr u16 CALLER_SLOT = 17, CALLER_SCRIPT = 129;

// How a put-down instruction goes on.
enum class Drop { ends, stands };

// What the player carries put down (op 80 the full form, op 81 the animal form).
Drop ascr_drop(u8* wram, CpuRegs* cpu, bool full) {
    const u8 item = wram_rd8(wram, w_item_carried);
    if (item == ITEM_NONE) {
        const bool pet = ascr_pet_to_farm(wram, cpu);
        return full && pet ? Drop::stands : Drop::ends;
    }
    if (item == ITEM_CHICKEN_A || item == ITEM_CHICKEN_B) ascr_chicken_to_coop(wram, cpu);
    else if (full || item == ITEM_ANIMAL) wram_wr8(wram, w_item_carried, ITEM_NONE);
    return full ? Drop::stands : Drop::ends;
}

}  // namespace

void ascr_op_on_talk(u8* wram, CpuRegs* cpu) {
    ascr_on_talk(wram, cpu, 1);
}

void ascr_op_on_talk_give(u8* wram, CpuRegs* cpu) {
    ascr_on_talk(wram, cpu, 2);
}

// Turns to the player and jumps while the player touches the actor in a frame of the word-2 bit 6
// signal (no interaction starts).
void ascr_op_on_flag5e(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    const bool met = actor_rd8(wram, cpu, ACTOR_CONTACT) != 0 &&
                     dp_rd16(wram, cpu, w_player_action) != ACTION_TOOL &&
                     (wram_rd16(wram, w_event_word(2)) & EVENT2_SIGNAL) != 0;
    if (!met) {
        ascr_skip2(wram, cpu);
        return;
    }
    ascr_jump(wram, cpu);
    ascr_face_player(wram, cpu);
    ascr_yield(wram, cpu);
}

void ascr_op_take_on_button(u8* wram, CpuRegs* cpu) {
    ascr_take_on_button(wram, cpu, TAKEN_A);
}

void ascr_op_take_on_button_alt(u8* wram, CpuRegs* cpu) {
    ascr_take_on_button(wram, cpu, TAKEN_B);
}

void ascr_op_carry_now(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    if (ascr_can_carry(wram, cpu)) ascr_carry_actor(wram, cpu, ITEM_PICKED, false);
    else ascr_yield(wram, cpu);
}

void ascr_op_carry_when_free(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    if (ascr_carry_conds_hold(wram, cpu, ASCR_CARRY_CONDS_SHORT)) ascr_carry_actor(wram, cpu, ITEM_LIFTED, true);
    else ascr_yield(wram, cpu);
}

// Picked up when the player may; otherwise every 181st run, on a frame whose random byte has bit 7,
// script 129 starts in slot 17, which then has the rest of the turn (and the yield).
void ascr_op_carry_or_spawn(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    if (ascr_can_carry(wram, cpu)) {
        ascr_carry_actor(wram, cpu, ITEM_ANIMAL, true);
        return;
    }
    const u8 timer = wram_rd8(wram, w_spawn_timer);
    if (timer == SPAWN_TIMER_CALL) {
        wram_wr8(wram, w_spawn_timer, 0);
        if (dp_rd8(wram, cpu, w_frame_random) & 0x80)
            actor_spawn_call(wram, cpu, actor_spawn_from_script, SITE_CALL_PET, CALLER_SLOT, 0, CALLER_SCRIPT);
    } else {
        wram_wr8(wram, w_spawn_timer, static_cast<u8>(timer + 1));
    }
    ascr_yield(wram, cpu);
}

// Puts down what the player carries and shows the standing pose; with nothing and no pet carried it
// changes nothing.
void ascr_op_drop_carried(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    if (ascr_drop(wram, cpu, true) == Drop::stands)
        wram_wr16(wram, w_player_anim, dp_rd16(wram, cpu, w_player_facing));
}

// Puts down only a carried animal (the pet, a chicken or item 41); other items stay in hand.
void ascr_op_drop_carried_alt(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_drop(wram, cpu, false);
}
