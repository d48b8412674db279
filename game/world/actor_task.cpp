// The actor task: every actor's turn once per frame (its script until it waits, then its move and
// its sprite), and the end of the one-frame event signals.
#include <array>

#include "game/engine/rng.h"
#include "game/engine/sprite.h"
#include "game/flow/modes.h"
#include "game/world/actor.h"

namespace {

constexpr u16 SITE_TASK_RANDOM = 0x8512;
constexpr u16 SITE_UPDATE_RELEASE = 0x85B0, SITE_UPDATE_CREATE = 0x85BE;
constexpr u16 SITE_UPDATE_ANIM = 0x85D9, SITE_UPDATE_POS = 0x85E3;

constexpr u16 PLAYER_RESTING = 3;

// The one-frame signals other code raises for the actors' scripts: (word, mask kept).
struct SignalMask {
    u32 word;
    u16 keep;
};
constexpr std::array<SignalMask, 4> ACTOR_FRAME_SIGNAL_MASKS = {{
    {w_event_word(0), 0xFE2F},  // bell, tool effect, cow medicine, miracle potion
    {w_event_word(1), 0xFBFF},  // call of the second pet
    {w_event_word(2), 0xFFBF},
    {w_event_word(3), 0xFFEF},  // call of the first pet
}};

// The words the sprite engine takes from the actor at each update: (actor field, DP place).
struct SpriteCopy {
    u16 field;
    u32 dp;
};
constexpr std::array<SpriteCopy, 5> ACTOR_SPRITE_COPY = {{
    {ACTOR_SPRITE, w_spr_record},
    {ACTOR_SPRITE_FLAGS, w_spr_flags},
    {ACTOR_X, w_spr_x},
    {ACTOR_Y, w_spr_y},
    {ACTOR_ANIM, w_spr_anim},
}};

// The record `ptr` addresses when it is one of the 49 slots' records; the pass never goes further.
bool actor_in_table(u32 ptr) {
    if (ptr < w_actors) return false;
    const u32 offset = ptr - w_actors;
    return offset % ACTOR_RECORD_SIZE == 0 && offset / ACTOR_RECORD_SIZE < ACTOR_SLOT_COUNT;
}

// One actor's run of instructions, until one of them makes the current actor's wait non-zero. A run
// that reaches the step limit is ended as a yield would end it.
void actor_run_script(u8* wram, CpuRegs* cpu, const AscrOpTable& ops) {
    for (u32 steps = 0; actor_rd16(wram, cpu, ACTOR_WAIT) == 0; ++steps) {
        if (steps == ASCR_TURN_STEP_LIMIT) {
            ascr_debug_turn_ended(actor_rd8(wram, cpu, ACTOR_SLOT), "ran too many instructions in one frame");
            ascr_yield(wram, cpu);
            return;
        }
        if (!(actor_rd8(wram, cpu, ACTOR_FLAGS) & ACTOR_WANDERS)) {
            actor_wr8(wram, cpu, ACTOR_DX, 0);
            actor_wr8(wram, cpu, ACTOR_DY, 0);
        }
        ascr_step_with_ops(wram, cpu, ops);
    }
}

}  // namespace

void actor_task(u8* wram, CpuRegs* cpu) {
    actor_task_with_ops(wram, cpu, ASCR_OP_TABLE);
}

void actor_task_with_ops(u8* wram, CpuRegs* cpu, const AscrOpTable& ops) {
    const u8 mode = wram_rd8(wram, w_mode);
    const bool frozen = mode == MODE_MESSAGE || mode == MODE_SCRIPT_MESSAGE ||
                        dp_rd16(wram, cpu, w_player_action) == PLAYER_RESTING;
    if (!frozen) {
        rc_call_long(wram, cpu, SITE_TASK_RANDOM, RNG_BANK, rng_next);
        dp_wr8(wram, cpu, w_frame_random, static_cast<u8>(cpu->a));
        dp_wr24(wram, cpu, w_actor_ptr, w_actors);
        for (u32 turn = 0; turn < ACTOR_SLOT_COUNT; ++turn) {
            if (actor_rd8(wram, cpu, ACTOR_IN_USE_FIELD) & ACTOR_IN_USE) {
                const u16 wait = actor_rd16(wram, cpu, ACTOR_WAIT);
                if (wait != 0) actor_wr16(wram, cpu, ACTOR_WAIT, static_cast<u16>(wait - 1));
                actor_run_script(wram, cpu, ops);
                dp_wr8(wram, cpu, w_frame_random,
                       static_cast<u8>(dp_rd8(wram, cpu, w_frame_random) + ACTOR_RANDOM_STEP));
                if (actor_rd8(wram, cpu, ACTOR_FLAGS) & ACTOR_SHOWN) actor_update(wram, cpu);
            }
            // The pass goes on from whatever record is current now (a spawn into a later slot moves
            // it up), but never past slot 48.
            const u32 next = actor_ptr(wram, cpu) + ACTOR_RECORD_SIZE;
            if (!actor_in_table(next)) break;
            dp_wr24(wram, cpu, w_actor_ptr, next);
        }
    }
    for (const SignalMask& m : ACTOR_FRAME_SIGNAL_MASKS)
        wram_wr16(wram, m.word, static_cast<u16>(wram_rd16(wram, m.word) & m.keep));
}

void actor_update(u8* wram, CpuRegs* cpu) {
    if (!(actor_rd8(wram, cpu, ACTOR_FLAGS) & ACTOR_HOLD)) {
        if (actor_rd8(wram, cpu, ACTOR_FLAGS) & ACTOR_WANDERS) {
            dp_wr8(wram, cpu, w_fade_from, actor_rd8(wram, cpu, ACTOR_STEP_TIMER));
            actor_move_if_flagged(wram, cpu);
        }
        actor_apply_motion(wram, cpu);
    }
    for (const SpriteCopy& c : ACTOR_SPRITE_COPY) dp_wr16(wram, cpu, c.dp, actor_rd16(wram, cpu, c.field));

    const u8 flags = actor_rd8(wram, cpu, ACTOR_FLAGS);
    u8 keep = 0;
    if (flags & ACTOR_SPRITE_DROP) {
        rc_call_long(wram, cpu, SITE_UPDATE_RELEASE, SPR_BANK, spr_release);
    } else if (flags & ACTOR_SPRITE_NEW) {
        rc_call_long(wram, cpu, SITE_UPDATE_CREATE, SPR_BANK, spr_create);
        // With no free sprite record the actor stays without one (rather than driving whatever
        // record Actor.sprite names) and tries again at its next update.
        if (cpu->flag_c) keep = ACTOR_SPRITE_NEW;
        else actor_wr16(wram, cpu, ACTOR_SPRITE, dp_rd16(wram, cpu, w_spr_record));
    } else if (flags & ACTOR_ANIM_CHANGED) {
        if (actor_rd16(wram, cpu, ACTOR_ANIM) != actor_rd16(wram, cpu, ACTOR_ANIM_SHOWN))
            rc_call_long(wram, cpu, SITE_UPDATE_ANIM, SPR_BANK, spr_anim_set);
    } else {
        rc_call_long(wram, cpu, SITE_UPDATE_POS, SPR_BANK, spr_pos_set);
    }
    actor_wr16(wram, cpu, ACTOR_ANIM_SHOWN, actor_rd16(wram, cpu, ACTOR_ANIM));
    actor_wr8(wram, cpu, ACTOR_FLAGS, static_cast<u8>((actor_rd8(wram, cpu, ACTOR_FLAGS) & 0xE9) | keep));
}
