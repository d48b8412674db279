// Script bodies that deal with the player: talking, taking an actor away, the scripted buttons, and
// turning or showing the actor.
#include <array>

#include "game/flow/flow.h"
#include "game/flow/modes.h"
#include "game/flow/text.h"
#include "game/world/actor.h"

namespace {

// The talk starts when the player touches the actor, is free and presses A.
constexpr std::array<CarryCondition, 5> ASCR_TALK_CONDS = {{{0, 0}, {1, 0}, {2, 4}, {3, 0}, {4, 0}}};
// Taking away also needs that no pet is carried and the hands are empty.
constexpr std::array<CarryCondition, 7> ASCR_TAKE_CONDS = {
    {{0, 0}, {1, 0}, {2, 4}, {3, 0}, {4, 0}, {2, 0x0800}, {5, 0}}};

constexpr u8 INTERACT_SCRIPT_TALK = 86;
constexpr u16 PLAYER_INTERACTING = 0x0040;     // w_player_flags bit 6
constexpr u16 PLAYER_SCRIPTED_PAD = 0x1000;    // w_player_flags bit 12
// The same value as the giving action that ascr_op_player_state5 sets.
constexpr u16 PLAYER_GIVING = 5;
constexpr u8 PAD_EXTRA_MASK = 4;                // the mask the extended form adds
constexpr u16 SITE_MESSAGE_OPEN = 0xB3F6;

// DP $72-$74 = the actor's standing animation table, and the entry of its direction.
void ascr_pick_standing(u8* wram, CpuRegs* cpu) {
    dp_wr16(wram, cpu, w_src_ptr, actor_rd16(wram, cpu, ACTOR_ANIM_TABLE));
    dp_wr8(wram, cpu, w_src_ptr + 2, ACTOR_ANIM_BANK);
    actor_pick_dir_anim(wram, cpu);
}

// Reads word n of the SCRIPT_PAD_MASKS table; n is not range-checked here.
u16 ascr_pad_mask(u8* wram, u8 n) {
    return rc_read16(wram, SCRIPT_PAD_MASKS + 2u * n);
}

}  // namespace

// The operands are `targets` jump words after the opcode. When the talk conditions fail, all of
// them are skipped (two targets skip 4 bytes) and the actor yields. Otherwise one of them is
// jumped to, the actor turns to the player, interaction 86 starts and the player's action is
// reset.
void ascr_on_talk(u8* wram, CpuRegs* cpu, u8 targets) {
    ascr_skip1(wram, cpu);
    if (!ascr_carry_conds_hold(wram, cpu, ASCR_TALK_CONDS)) {
        ascr_skip(wram, cpu, 2 * targets);
        ascr_yield(wram, cpu);
        return;
    }
    const u8 carried = wram_rd8(wram, w_item_carried);
    // With two targets, a player who is giving a carried item has it recorded, and the first word
    // is stepped over so the jump takes the second.
    if (targets == 2 && dp_rd16(wram, cpu, w_player_action) == PLAYER_GIVING && carried != 0) {
        wram_wr8(wram, w_item_given, carried);
        ascr_skip2(wram, cpu);
    }
    ascr_jump(wram, cpu);
    ascr_face_player(wram, cpu);
    wram_wr8(wram, w_interaction, INTERACT_SCRIPT_TALK);
    wram_wr8(wram, w_interaction_step, 0);
    wram_wr8(wram, w_interaction_sub, 0);
    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) | PLAYER_INTERACTING));
    dp_wr16(wram, cpu, w_player_action, 0);
    ascr_yield(wram, cpu);
}

// Works in two phases. The first call ORs the mask into the pad, stores the frame count and moves
// the pointer back onto the opcode, so the instruction runs again. Each later call counts down one
// frame and yields. At zero it clears the pad, the flag and the action, then skips the opcode, the
// mask byte and the frame word. With frames set to 3, calls two to four count down and the fifth
// call moves on.
void ascr_press_buttons(u8* wram, CpuRegs* cpu, bool extended) {
    const u16 flags = dp_rd16(wram, cpu, w_player_flags);
    if (!(flags & PLAYER_SCRIPTED_PAD)) {
        ascr_skip1(wram, cpu);
        u16 pad = static_cast<u16>(wram_rd16(wram, w_script_pad) | ascr_pad_mask(wram, ascr_fetch_byte(wram, cpu)));
        if (extended) pad |= ascr_pad_mask(wram, PAD_EXTRA_MASK);
        wram_wr16(wram, w_script_pad, pad);
        ascr_skip1(wram, cpu);
        wram_wr16(wram, w_script_pad_frames, ascr_fetch_word(wram, cpu));
        // The net move is zero: one byte for the opcode and one for the mask byte, then back two.
        ascr_skip(wram, cpu, -2);
        ascr_yield(wram, cpu);
        dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(flags | PLAYER_SCRIPTED_PAD));
        return;
    }
    const u16 frames = wram_rd16(wram, w_script_pad_frames);
    if (frames != 0) {
        wram_wr16(wram, w_script_pad_frames, static_cast<u16>(frames - 1));
        ascr_yield(wram, cpu);
        return;
    }
    wram_wr16(wram, w_script_pad, 0);
    wram_wr16(wram, w_script_pad_frames, 0);
    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(flags & ~PLAYER_SCRIPTED_PAD));
    dp_wr16(wram, cpu, w_player_action, 0);
    ascr_skip(wram, cpu, 4);
}

// Operands are a word loaded into X and a window position byte, 4 bytes in all with the opcode.
// The mode is set before text_message_open is called.
void ascr_message_body(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    cpu->x = ascr_fetch_word(wram, cpu);
    ascr_skip2(wram, cpu);
    wram_wr8(wram, w_msg_window_pos, ascr_fetch_byte(wram, cpu));
    wram_wr8(wram, w_mode, MODE_MESSAGE);
    rc_call_long(wram, cpu, SITE_MESSAGE_OPEN, TEXT_BANK, text_message_open);
    ascr_skip1(wram, cpu);
    ascr_yield(wram, cpu);
}

void ascr_take_on_button(u8* wram, CpuRegs* cpu, u16 bits) {
    ascr_skip1(wram, cpu);
    // When the conditions fail, only the opcode has been consumed.
    if (!ascr_carry_conds_hold(wram, cpu, ASCR_TAKE_CONDS)) {
        ascr_yield(wram, cpu);
        return;
    }
    actor_wr8(wram, cpu, ACTOR_IN_USE_FIELD, 0);
    actor_or8(wram, cpu, ACTOR_FLAGS, ACTOR_SPRITE_DROP);
    ascr_yield(wram, cpu);
    // The bits are ORed into event word 3 only when the conditions hold.
    const u32 word3 = w_event_word(3);
    wram_wr16(wram, word3, static_cast<u16>(wram_rd16(wram, word3) | bits));
}

void ascr_face_player(u8* wram, CpuRegs* cpu) {
    // Restores the step count, stops motion and clears the contact mark before choosing the
    // standing animation.
    actor_wr8(wram, cpu, ACTOR_STEPS_LEFT, actor_rd8(wram, cpu, ACTOR_RUN_STEPS));
    actor_wr8(wram, cpu, ACTOR_DX, 0);
    actor_wr8(wram, cpu, ACTOR_DY, 0);
    actor_wr8(wram, cpu, ACTOR_CONTACT, 0);
    // Directions are 0 down, 1 up, 2 right and 3 left, so XOR 1 turns the actor to face the
    // player: a player facing 2 gives the actor 3.
    actor_wr8(wram, cpu, ACTOR_DIR, static_cast<u8>(dp_rd8(wram, cpu, w_player_facing) ^ 1));
    ascr_pick_standing(wram, cpu);
    actor_or8(wram, cpu, ACTOR_FLAGS, ACTOR_ANIM_CHANGED | ACTOR_HOLD);
}

// Marks the actor shown with a new sprite, picks the standing animation for its current direction,
// and yields.
void ascr_anim_reselect_yield(u8* wram, CpuRegs* cpu) {
    actor_or8(wram, cpu, ACTOR_FLAGS, ACTOR_SHOWN | ACTOR_SPRITE_NEW);
    ascr_pick_standing(wram, cpu);
    ascr_yield(wram, cpu);
}
