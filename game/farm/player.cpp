// The player task, free play and the scripted pad, the action-state dispatch and the common tails.
#include "game/farm/player.h"

#include "game/engine/rng.h"
#include "game/engine/scroll.h"
#include "game/engine/sprite.h"
#include "game/world/interact.h"
#include "machine/bus.h"
#include "machine/rc.h"

namespace {

// Return sites of the near interaction call and the long camera call.
constexpr u16 SITE_INTERACTION = 0x8123, SITE_CAMERA = 0x81F6;
constexpr u16 CLOCK_DAY_CHANGE = 0x0002;    // w_clock_state: the day change is pending
constexpr u16 EVENT1_NO_FREE_PLAY = 0x0020; // w_event_flags word 1: free play is off
// Any of these flags stops free play from reading the pad.
constexpr u16 FREE_PLAY_OFF = PLAYER_FLAG_SHORT_SCENE | PLAYER_FLAG_INTERACTING | PLAYER_FLAG_NO_COLLIDE;

// The first direction set in `pad` in the order down, up, right, left, as a facing; -1 for none.
int pad_direction(u16 pad) {
    // The array index is the facing (0 down, 1 up, 2 right, 3 left). With up and left held, the
    // result is 1.
    constexpr u16 DIRECTIONS[4] = {JOY_DOWN, JOY_UP, JOY_RIGHT, JOY_LEFT};
    for (int facing = 0; facing < 4; ++facing) {
        if (pad & DIRECTIONS[facing]) return facing;
    }
    return -1;
}

// Sets state 1 and both facing words, so this frame's action state walks that way.
void walk_toward(u8* wram, CpuRegs* cpu, u16 facing) {
    player_set_action(wram, cpu, PLAYER_ACT_WALK);
    dp_wr16(wram, cpu, w_player_facing, facing);
    wram_wr16(wram, w_player_dir, facing);
}

// A jump through player_action_handlers with A = X = 2 x state; a state above 28 runs nothing.
void player_dispatch(u8* wram, CpuRegs* cpu) {
    const u16 state = player_action(wram, cpu);
    // States at or above PLAYER_ACT_COUNT (29) are skipped, which keeps the index inside
    // player_action_handlers.
    if (state >= PLAYER_ACT_COUNT) return;
    // Handlers receive A = X = 2 x state: state 10 gives 20.
    cpu->a = cpu->x = static_cast<u16>(2 * state);
    player_action_handlers[state](wram, cpu);
}

}  // namespace

// Indexed by w_player_action. Several states share player_act_default, including 14, the scripted
// step.
const RcRoutine player_action_handlers[PLAYER_ACT_COUNT] = {
    player_act_default,         // 0 standing
    player_act_default,         // 1 walking
    player_act_default,         // 2 running
    player_act_jump,            // 3
    player_act_hold_item,       // 4
    player_act_put_down,        // 5
    player_act_default,         // 6
    player_act_default,         // 7
    player_act_eat,             // 8
    player_act_idle_anim,       // 9
    player_act_use_tool,        // 10
    player_act_tired,           // 11
    player_act_select_message,  // 12
    player_act_call_pet_b,      // 13
    player_act_default,         // 14 the scripted step
    player_act_spot_idle,       // 15
    player_act_spot_begin,      // 16
    player_act_spot_wait,       // 17
    player_act_spot_cue,        // 18
    player_act_spot_end,        // 19
    player_act_finish_pose,     // 20
    player_act_lead_pose,       // 21
    player_act_set_pet_down,    // 22
    player_act_mount,           // 23
    player_act_dismount,        // 24
    player_act_wait,            // 25
    player_act_put_animal,      // 26
    player_act_call_pet_a,      // 27
    player_act_swap_tools,      // 28
};

// Without PLAYER_FLAG_ACTIVE no state handler runs, only the common tail. An interaction takes
// precedence over the plain dispatch.
void player_update(u8* wram, CpuRegs* cpu) {
    const u16 flags = player_flags(wram, cpu);
    if (!(flags & PLAYER_FLAG_ACTIVE)) {
        player_action_tail(wram, cpu);
        return;
    }
    if (flags & PLAYER_FLAG_INTERACTING) {
        player_update_interacting(wram, cpu);
        return;
    }
    player_dispatch(wram, cpu);
}

// The idle timer is reset on every interaction frame. While the day change is pending only the
// move tail runs and the action state is skipped.
void player_update_interacting(u8* wram, CpuRegs* cpu) {
    rc_call_short(wram, cpu, SITE_INTERACTION, interact_run_handler);
    wram_wr8(wram, w_player_idle_timer, 0);
    if (wram_rd16(wram, w_clock_state) & CLOCK_DAY_CHANGE) {
        wram_wr8(wram, w_player_idle_timer, 0);
        player_move_tail(wram, cpu);
        return;
    }
    player_dispatch(wram, cpu);
}

// Free play stops at the first failing check: scene, interaction or no-collide flags, then the
// jump, then event word 1 bit 5, then the scripted pad, then pad control.
void player_free_play_update(u8* wram, CpuRegs* cpu) {
    const u16 flags = player_flags(wram, cpu);
    if (flags & FREE_PLAY_OFF) return;
    const u16 state = player_action(wram, cpu);
    if (state == PLAYER_ACT_JUMP) return;
    if (wram_rd16(wram, w_event_word(1)) & EVENT1_NO_FREE_PLAY) return;
    if (flags & PLAYER_FLAG_SCRIPT_PAD) {
        player_scripted_pad_update(wram, cpu);
        return;
    }
    if (!(flags & PLAYER_FLAG_PAD_CONTROL)) return;
    // While waiting or cued at a spot, only a Y press acts.
    if (state == PLAYER_ACT_SPOT_WAIT || state == PLAYER_ACT_SPOT_CUE) {
        if (wram_rd16(wram, w_joy1_pressed) & JOY_Y) player_press_y(wram, cpu);
        return;
    }
    // Reads the busy byte for this state from the table at PLAYER_STATE_BUSY; state 4 reads
    // $84:C7BA. A non-zero byte blocks both walking and buttons.
    if (rc_read8(wram, (PLAYER_STATE_BUSY + state) & 0xFFFFFF) != 0) return;
    const int facing = pad_direction(wram_rd16(wram, w_joy1_held));
    if (facing >= 0) walk_toward(wram, cpu, static_cast<u16>(facing));
    // The button scan runs after walk_toward, so a button handler can replace state 1 in the same
    // frame. Holding B, for example, turns the walk into a run (2) or a jump (3).
    player_scan_buttons(wram, cpu);
}

void player_scripted_pad_update(u8* wram, CpuRegs* cpu) {
    // A scripted direction takes precedence over scripted buttons.
    const int facing = pad_direction(wram_rd16(wram, w_script_pad));
    if (facing >= 0) {
        walk_toward(wram, cpu, static_cast<u16>(facing));
        player_scan_buttons(wram, cpu);
        return;
    }
    // The buttons straight from the scripted pad, whatever the flag word says.
    player_scan_script_pad(wram, cpu);
}

void player_action_tail(u8* wram, CpuRegs* cpu) {
    // Only the standing state gets the idle update; every other state resets the idle timer and
    // takes the move tail.
    if (player_action(wram, cpu) == PLAYER_ACT_STAND) {
        player_idle_update(wram, cpu);
        return;
    }
    wram_wr8(wram, w_player_idle_timer, 0);
    player_move_tail(wram, cpu);
}

void player_move_tail(u8* wram, CpuRegs* cpu) {
    // The camera follows the player through a long call into bank $80. The step is then zeroed and
    // w_player_dir becomes both the facing and the saved direction.
    rc_call_long(wram, cpu, SITE_CAMERA, PLAYER_CAMERA_BANK, scroll_camera_follow);
    dp_wr16(wram, cpu, w_move_step, 0);
    const u16 dir = wram_rd16(wram, w_player_dir);
    dp_wr16(wram, cpu, w_player_facing, dir);
    wram_wr16(wram, w_player_dir_saved, dir);
}

void player_clear_flags(u8* wram, CpuRegs* cpu) {
    // The mask comes in A, for callers that pass it in the register.
    player_drop_flags(wram, cpu, cpu->a);
}

// Returns true only on the first call; later calls return false until PLAYER_FLAG_ACT_STARTED is
// dropped again.
bool player_begin_act(u8* wram, CpuRegs* cpu) {
    if (player_flags(wram, cpu) & PLAYER_FLAG_ACT_STARTED) return false;
    player_set_flags(wram, cpu, PLAYER_FLAG_ACT_STARTED);
    return true;
}

void player_try_begin_act(u8* wram, CpuRegs* cpu) {
    // The result is passed back in A, 1 or 0.
    cpu->a = player_begin_act(wram, cpu) ? 1 : 0;
}

bool player_show_pose(u8* wram, CpuRegs* cpu, u16 site) {
    rc_call_short(wram, cpu, site, spr_player_update);
    // 0xFFFF in w_player_anim_state marks a played-out pose.
    return wram_rd16(wram, w_player_anim_state) == 0xFFFF;
}

u16 player_random(u8* wram, CpuRegs* cpu, u16 site, u16 n) {
    // n goes in A, and rng_range returns its result in A.
    cpu->a = n;
    rc_call_long(wram, cpu, site, RNG_RANGE_BANK, rng_range);
    return cpu->a;
}
