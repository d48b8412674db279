// The player (bank $81): the per-frame player task (player_update, farm.h) with the running
// interaction and the action-state dispatch, free play turning the pad (or a script's buttons) into
// a walking direction and a button, the button handlers, every action state and the move.
//
// Input chosen by free play in task 6 is carried out by the action state in task 8 of the same
// frame. Walking lasts one frame: its step sets the state back to 0 and free play sets 1 again
// while a direction is held. Every handler ends through player_action_tail or player_move_tail,
// which keep the camera on the player and put back the facing chosen this frame.
#pragma once

#include "base/types.h"
#include "game/engine/wram_map.h"
#include "game/farm/farm.h"
#include "machine/cpu.h"

constexpr u8 PLAYER_BANK = 0x81;
constexpr u8 PLAYER_CAMERA_BANK = 0x80;  // scroll_camera_follow, scroll_camera_place, the scroll steps

// w_player_flags.
constexpr u16 PLAYER_FLAG_ACTIVE = 0x0001;       // the action-state handlers run
constexpr u16 PLAYER_FLAG_HOLDING = 0x0002;      // an item is held above the head
constexpr u16 PLAYER_FLAG_SHORT_SCENE = 0x0004;  // a short player scene is pending or running
constexpr u16 PLAYER_FLAG_COLLAPSED = 0x0008;    // stamina ran out
constexpr u16 PLAYER_FLAG_MOUNTED = 0x0010;      // riding the animal of actor slot 23
constexpr u16 PLAYER_FLAG_RESTING = 0x0020;      // in the resting place: only A works
constexpr u16 PLAYER_FLAG_INTERACTING = 0x0040;  // an interaction handler runs
constexpr u16 PLAYER_FLAG_NO_COLLIDE = 0x0080;   // the move skips its collision probes
constexpr u16 PLAYER_FLAG_TALK_POSE = 0x0100;    // standing pose 79
constexpr u16 PLAYER_FLAG_HIGH_JUMP = 0x0200;    // the jump started at a tile with property bit 6
constexpr u16 PLAYER_FLAG_NOON_DONE = 0x0400;    // the noon event has run
constexpr u16 PLAYER_FLAG_CARRY_PET = 0x0800;    // the pet is carried in the arms
constexpr u16 PLAYER_FLAG_SCRIPT_PAD = 0x1000;   // w_script_pad drives the player
constexpr u16 PLAYER_FLAG_SCRIPT_ANIM = 0x2000;  // a scripted pose plays
constexpr u16 PLAYER_FLAG_PAD_CONTROL = 0x4000;  // the pad may move the player in free play
constexpr u16 PLAYER_FLAG_ACT_STARTED = 0x8000;  // first-frame latch of an action state

// w_player_action: index of player_action_handlers.
constexpr u16 PLAYER_ACT_STAND = 0, PLAYER_ACT_WALK = 1, PLAYER_ACT_RUN = 2, PLAYER_ACT_JUMP = 3;
constexpr u16 PLAYER_ACT_HOLD_ITEM = 4, PLAYER_ACT_PUT_DOWN = 5, PLAYER_ACT_EAT = 8;
constexpr u16 PLAYER_ACT_IDLE_ANIM = 9, PLAYER_ACT_USE_TOOL = 10, PLAYER_ACT_TIRED = 11;
constexpr u16 PLAYER_ACT_SELECT = 12, PLAYER_ACT_CALL_PET_B = 13, PLAYER_ACT_SCRIPT_STEP = 14;
constexpr u16 PLAYER_ACT_SPOT_IDLE = 15, PLAYER_ACT_SPOT_BEGIN = 16, PLAYER_ACT_SPOT_WAIT = 17;
constexpr u16 PLAYER_ACT_SPOT_CUE = 18, PLAYER_ACT_SPOT_END = 19, PLAYER_ACT_FINISH_POSE = 20;
constexpr u16 PLAYER_ACT_LEAD_POSE = 21, PLAYER_ACT_SET_PET_DOWN = 22, PLAYER_ACT_MOUNT = 23;
constexpr u16 PLAYER_ACT_DISMOUNT = 24, PLAYER_ACT_WAIT = 25, PLAYER_ACT_PUT_ANIMAL = 26;
constexpr u16 PLAYER_ACT_CALL_PET_A = 27, PLAYER_ACT_SWAP_TOOLS = 28;
constexpr u16 PLAYER_ACT_COUNT = 29;

// ROM $84:C7B6: a byte per action state, non-zero while a held direction may not start walking.
constexpr u32 PLAYER_STATE_BUSY = 0x84C7B6;

// w_event_flags word 3 bits 1, 2: a small animal is carried (bit 2 the second kind).
constexpr u16 PLAYER_SMALL_ANIMAL = 0x0006;

extern const RcRoutine player_action_handlers[PLAYER_ACT_COUNT];

// ---- The task and free play (player.cpp) ----

// From player_update while an interaction runs: its handler (a near call), then the action state,
// or only player_move_tail while the day change is pending.
void player_update_interacting(u8* wram, CpuRegs* cpu);
// w_script_pad in place of the pad: a direction walks (then the button scan), else the first
// button in PLAYER_BUTTON_ORDER runs its handler. Also called by the title's intro scene.
void player_scripted_pad_update(u8* wram, CpuRegs* cpu);
// State 0: the standing update; any other: w_player_idle_timer = 0, player_move_tail.
void player_action_tail(u8* wram, CpuRegs* cpu);
// The camera follows; w_player_step = 0; w_player_facing = w_player_dir_saved = w_player_dir.
void player_move_tail(u8* wram, CpuRegs* cpu);
// A = mask: w_player_flags &= ~A.
void player_clear_flags(u8* wram, CpuRegs* cpu);
// A = 1 after setting the first-frame latch (bit 15) when it was clear, else A = 0.
void player_try_begin_act(u8* wram, CpuRegs* cpu);
// The latch as player_try_begin_act: true on the state's first frame.
bool player_begin_act(u8* wram, CpuRegs* cpu);

// ---- Buttons (player_buttons.cpp) ----

// At most one button handler per frame: the scripted buttons in PLAYER_BUTTON_ORDER, or A, then
// (unless resting) B held, Select, X, R, L, Y pressed; in state 15 only Y.
void player_scan_buttons(u8* wram, CpuRegs* cpu);
// The handler of the first button set in w_script_pad in PLAYER_BUTTON_ORDER; none: nothing.
void player_scan_script_pad(u8* wram, CpuRegs* cpu);
void player_press_a(u8* wram, CpuRegs* cpu);
void player_press_b(u8* wram, CpuRegs* cpu);
void player_press_select(u8* wram, CpuRegs* cpu);
void player_press_x(u8* wram, CpuRegs* cpu);
void player_press_r(u8* wram, CpuRegs* cpu);
void player_press_l(u8* wram, CpuRegs* cpu);
void player_press_y(u8* wram, CpuRegs* cpu);
// field_front_position (A = distance, X = Y = offset) then field_tile_props_at there with A =
// `selector` (0 or 2): A = the property word, X = the tile code, w_front_x/y the spot.
void player_front_tile_props(u8* wram, CpuRegs* cpu, u16 distance, u16 offset, u16 selector);
// A = reach: the probe box at the player with that reach and no extent.
void player_probe_setup(u8* wram, CpuRegs* cpu);

// ---- Walking and the move (player_move.cpp) ----

// A = pose base: w_player_anim = A + w_player_facing.
void player_set_pose(u8* wram, CpuRegs* cpu);
// A = sound effect: played with parameter 6.
void player_play_effect(u8* wram, CpuRegs* cpu);
// States 1 (walking, `running` false) and 2: the record by the flags sets the pose, the step and
// the footsteps; the move; then state 0 and player_move_tail.
void player_walk_step(u8* wram, CpuRegs* cpu, bool running);
void player_walk_run(u8* wram, CpuRegs* cpu);
void player_act_script_step(u8* wram, CpuRegs* cpu);
// Moves the player w_player_step pixels along w_player_facing: actors stop it, walls shorten it,
// a single blocked corner may slide it, an exit tile stops it with w_probe_tiles set; then the
// scroll and the winter-track points. No probes in states 3, 23, 24 or with bit 7.
void player_move(u8* wram, CpuRegs* cpu);

// ---- Action states (player_stand.cpp, player_states.cpp, player_spot.cpp) ----

void player_idle_update(u8* wram, CpuRegs* cpu);
void player_act_default(u8* wram, CpuRegs* cpu);
void player_noon_event_act(u8* wram, CpuRegs* cpu);
void player_act_jump(u8* wram, CpuRegs* cpu);
void player_act_hold_item(u8* wram, CpuRegs* cpu);
void player_act_put_down(u8* wram, CpuRegs* cpu);
void player_act_eat(u8* wram, CpuRegs* cpu);
void player_act_idle_anim(u8* wram, CpuRegs* cpu);
void player_act_use_tool(u8* wram, CpuRegs* cpu);
void player_act_tired(u8* wram, CpuRegs* cpu);
void player_act_select_message(u8* wram, CpuRegs* cpu);
void player_act_call_pet_b(u8* wram, CpuRegs* cpu);
void player_act_spot_idle(u8* wram, CpuRegs* cpu);
void player_act_spot_begin(u8* wram, CpuRegs* cpu);
void player_act_spot_wait(u8* wram, CpuRegs* cpu);
void player_act_spot_cue(u8* wram, CpuRegs* cpu);
void player_act_spot_end(u8* wram, CpuRegs* cpu);
void player_act_finish_pose(u8* wram, CpuRegs* cpu);
void player_act_lead_pose(u8* wram, CpuRegs* cpu);
void player_act_set_pet_down(u8* wram, CpuRegs* cpu);
void player_act_mount(u8* wram, CpuRegs* cpu);
void player_act_dismount(u8* wram, CpuRegs* cpu);
void player_act_wait(u8* wram, CpuRegs* cpu);
void player_act_put_animal(u8* wram, CpuRegs* cpu);
void player_act_call_pet_a(u8* wram, CpuRegs* cpu);
void player_act_swap_tools(u8* wram, CpuRegs* cpu);

// ---- Shared by the player's files ----

// spr_player_update (a near call from `site`): true when the pose's animation has played out.
bool player_show_pose(u8* wram, CpuRegs* cpu, u16 site);
// A long call of rng_range from `site`: a number 0..n-1.
u16 player_random(u8* wram, CpuRegs* cpu, u16 site, u16 n);

inline u16 player_flags(const u8* wram, const CpuRegs* cpu) {
    return dp_rd16(wram, cpu, w_player_flags);
}
inline void player_set_flags(u8* wram, const CpuRegs* cpu, u16 bits) {
    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(player_flags(wram, cpu) | bits));
}
inline void player_drop_flags(u8* wram, const CpuRegs* cpu, u16 bits) {
    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(player_flags(wram, cpu) & ~bits));
}
inline u16 player_action(const u8* wram, const CpuRegs* cpu) {
    return dp_rd16(wram, cpu, w_player_action);
}
inline void player_set_action(u8* wram, const CpuRegs* cpu, u16 state) {
    dp_wr16(wram, cpu, w_player_action, state);
}
inline u16 player_facing(const u8* wram, const CpuRegs* cpu) {
    return dp_rd16(wram, cpu, w_player_facing);
}
