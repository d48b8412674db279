// The actor table: one 64-byte record for every person, animal and scripted object of the map on
// screen, 49 of them at $7E:B586, and the actor task that gives each its turn once per frame.
//
// Every actor routine and every script instruction reaches its actor through the current-actor
// pointer (w_actor_ptr, DP $CC-$CE) with the console's long indexed addressing: the field offset is
// added to the full 24-bit pointer. Selecting, spawning and freeing move the pointer; whoever moves it
// inside an actor's turn hands the rest of the turn to that actor.
//
// Slot numbers above 48 never reach memory: the cow and chicken records that follow the table are
// saved in the diary. A selection, spawn or free of such a slot is refused (see each routine).
//
// Routines of bank $84 unless noted; all keep the shape of a translated routine and take their
// inputs in the CPU registers as the game passes them.
#pragma once

#include <cstddef>

#include "base/types.h"
#include "game/engine/wram_map.h"
#include "game/world/ascr.h"
#include "machine/cpu.h"
#include "machine/rc.h"

constexpr u8 ACTOR_BANK = 0x84;
constexpr u32 ACTOR_SLOT_COUNT = 49;
constexpr u32 ACTOR_RECORD_SIZE = 64;
constexpr u16 ACTOR_LAST_SLOT = ACTOR_SLOT_COUNT - 1;

// Fixed roles: the wife's actor (driven by the enhancement layer), the pets, the cows (cow record
// = slot - 24) and the chickens (chicken record = slot - 36).
constexpr u16 ACTOR_SLOT_WIFE = 19;
constexpr u16 ACTOR_SLOT_PET_A = 22;
constexpr u16 ACTOR_SLOT_PET_B = 23;
constexpr u16 ACTOR_SLOT_FIRST_COW = 24;
constexpr u16 ACTOR_SLOT_LAST_COW = 35;
constexpr u16 ACTOR_SLOT_FIRST_CHICKEN = 36;

// One record as it lies in work RAM (little-endian words).
struct Actor {
    u8 in_use;          // ACTOR_IN_USE, ACTOR_NOT_SOLID; 0 a free slot
    u8 flags;           // ACTOR_SHOWN .. ACTOR_TILE_PROBE
    u8 dir;             // 0 down, 1 up, 2 right, 3 left
    i8 dx, dy;          // pixels added at each motion tick
    u8 step_period;     // frames per motion tick
    u8 step_timer;      // frames left to the next tick
    u8 run_steps;       // moves one chosen direction lasts
    u8 steps_left;      // moves left in the current run
    u8 range_x, range_y;  // wander range around home
    u8 walk_period;     // step period of every new run
    u8 contact;         // 1 while the latest actor probe found this actor ahead of the prober
    u8 var;             // the script's own variable
    u8 tile_ahead;      // tile code under the first front corner at the latest tile probe
    u8 dir_mask;        // requested direction of the next run: 1 down, 2 up, 4 right, 8 left
    u16 wait;           // frames until the script runs again
    u16 sprite;         // the actor's sprite record
    u16 sprite_flags;   // flag word handed to the sprite engine
    u16 anim;           // animation the actor should show
    u16 anim_shown;     // animation last handed to the sprite
    u16 x, y;           // position in map pixels
    u16 home_x, home_y; // centre of the wander range
    u8 unused_22[14];
    u8 script[3];       // script pointer: low, high, bank
    u8 anim_table[2];   // u16: standing animation table in ROM bank $B3
    u8 unused_35;
    u16 walk_anim;      // walking animation table in ROM bank $B3
    u8 unused_38[7];
    u8 slot;            // the actor's own slot number
};
static_assert(sizeof(Actor) == ACTOR_RECORD_SIZE);
static_assert(offsetof(Actor, dir) == 0x02 && offsetof(Actor, dir_mask) == 0x0F);
static_assert(offsetof(Actor, wait) == 0x10 && offsetof(Actor, anim_shown) == 0x18);
static_assert(offsetof(Actor, home_y) == 0x20 && offsetof(Actor, script) == 0x30);
static_assert(offsetof(Actor, anim_table) == 0x33 && offsetof(Actor, walk_anim) == 0x36);
static_assert(offsetof(Actor, slot) == 0x3F);

// Field offsets, as the game's code passes them in Y.
constexpr u16 ACTOR_IN_USE_FIELD = offsetof(Actor, in_use);
constexpr u16 ACTOR_FLAGS = offsetof(Actor, flags);
constexpr u16 ACTOR_DIR = offsetof(Actor, dir);
constexpr u16 ACTOR_DX = offsetof(Actor, dx);
constexpr u16 ACTOR_DY = offsetof(Actor, dy);
constexpr u16 ACTOR_STEP_PERIOD = offsetof(Actor, step_period);
constexpr u16 ACTOR_STEP_TIMER = offsetof(Actor, step_timer);
constexpr u16 ACTOR_RUN_STEPS = offsetof(Actor, run_steps);
constexpr u16 ACTOR_STEPS_LEFT = offsetof(Actor, steps_left);
constexpr u16 ACTOR_RANGE_X = offsetof(Actor, range_x);
constexpr u16 ACTOR_RANGE_Y = offsetof(Actor, range_y);
constexpr u16 ACTOR_WALK_PERIOD = offsetof(Actor, walk_period);
constexpr u16 ACTOR_CONTACT = offsetof(Actor, contact);
constexpr u16 ACTOR_VAR = offsetof(Actor, var);
constexpr u16 ACTOR_TILE_AHEAD = offsetof(Actor, tile_ahead);
constexpr u16 ACTOR_DIR_MASK = offsetof(Actor, dir_mask);
constexpr u16 ACTOR_WAIT = offsetof(Actor, wait);
constexpr u16 ACTOR_SPRITE = offsetof(Actor, sprite);
constexpr u16 ACTOR_SPRITE_FLAGS = offsetof(Actor, sprite_flags);
constexpr u16 ACTOR_ANIM = offsetof(Actor, anim);
constexpr u16 ACTOR_ANIM_SHOWN = offsetof(Actor, anim_shown);
constexpr u16 ACTOR_X = offsetof(Actor, x);
constexpr u16 ACTOR_Y = offsetof(Actor, y);
constexpr u16 ACTOR_HOME_X = offsetof(Actor, home_x);
constexpr u16 ACTOR_HOME_Y = offsetof(Actor, home_y);
constexpr u16 ACTOR_SCRIPT = offsetof(Actor, script);
constexpr u16 ACTOR_ANIM_TABLE = offsetof(Actor, anim_table);
constexpr u16 ACTOR_WALK_ANIM = offsetof(Actor, walk_anim);
constexpr u16 ACTOR_SLOT = offsetof(Actor, slot);

// Actor.in_use bits.
constexpr u8 ACTOR_IN_USE = 0x01;     // the task runs the actor
constexpr u8 ACTOR_NOT_SOLID = 0x02;  // the actor probe marks it as met but is not stopped by it

// Actor.flags bits.
constexpr u8 ACTOR_SHOWN = 0x01;         // actor_update runs every frame
constexpr u8 ACTOR_SPRITE_NEW = 0x02;    // create the sprite at the next update
constexpr u8 ACTOR_ANIM_CHANGED = 0x04;  // hand Actor.anim to the sprite at the next update
constexpr u8 ACTOR_WANDERS = 0x08;       // actor_move chooses the runs
constexpr u8 ACTOR_HOLD = 0x10;          // no movement at the next update
constexpr u8 ACTOR_MOTION = 0x20;        // motion ticks move the actor
constexpr u8 ACTOR_SPRITE_DROP = 0x40;   // release the sprite at the next update
constexpr u8 ACTOR_TILE_PROBE = 0x80;    // moves probe the tiles instead of the range

// ROM: the script directory, a 3-byte pointer to the table of script groups (see ascr.h).
constexpr u32 ACTOR_SCRIPT_DIRECTORY = 0x8494CD;
// ROM bank of the animation tables (3 bytes per direction: animation u16, flag code).
constexpr u8 ACTOR_ANIM_BANK = 0xB3;
// Added to w_frame_random after each in-use actor's turn.
constexpr u8 ACTOR_RANDOM_STEP = 51;

// Work-RAM place of slot n's record.
constexpr u32 actor_record(u32 slot) {
    return w_actors + ACTOR_RECORD_SIZE * slot;
}

// ---- The current actor's fields, [DP $CC] + offset through the bus ----

inline u32 actor_ptr(const u8* wram, const CpuRegs* cpu) {
    return dp_rd24(wram, cpu, w_actor_ptr);
}
inline u8 actor_rd8(u8* wram, const CpuRegs* cpu, u16 field) {
    return rc_read8(wram, (actor_ptr(wram, cpu) + field) & 0xFFFFFF);
}
inline u16 actor_rd16(u8* wram, const CpuRegs* cpu, u16 field) {
    return rc_read16(wram, (actor_ptr(wram, cpu) + field) & 0xFFFFFF);
}
inline void actor_wr8(u8* wram, const CpuRegs* cpu, u16 field, u8 v) {
    rc_write8(wram, (actor_ptr(wram, cpu) + field) & 0xFFFFFF, v);
}
inline void actor_wr16(u8* wram, const CpuRegs* cpu, u16 field, u16 v) {
    rc_write16(wram, (actor_ptr(wram, cpu) + field) & 0xFFFFFF, v);
}
inline void actor_or8(u8* wram, const CpuRegs* cpu, u16 field, u8 bits) {
    actor_wr8(wram, cpu, field, static_cast<u8>(actor_rd8(wram, cpu, field) | bits));
}

// ---- Selecting and accessing ----

// A = slot: DP $CC-$CE = the slot's record, DP $7E/$7F = 64 x slot; carry clear. A slot above 48
// (all 16 bits of A count) is refused: nothing changes and the carry is set.
void actor_select_slot(u8* wram, CpuRegs* cpu);
// Y = offset: A's low byte = the current actor's byte there (high byte kept).
void actor_get_byte(u8* wram, CpuRegs* cpu);
// Y = offset: A = the current actor's word there.
void actor_get_word(u8* wram, CpuRegs* cpu);
// Y = offset: stores `value` into the current actor and leaves it in A's low byte.
void actor_put_byte(u8* wram, CpuRegs* cpu, u8 value);
// Y = offset: stores A's low byte into the current actor.
void actor_put_a(u8* wram, CpuRegs* cpu);

// ---- Spawning and freeing ----

// The current actor for a fresh spawn: in use 1; flags, dir_mask, dx, dy, step period and timer,
// contact, wait, x, y, sprite and sprite flags 0; the rest keeps what the slot held. A = 0, Y = $14.
void actor_init_new(u8* wram, CpuRegs* cpu);
// The current actor restarted in place: in use 1, flags = ACTOR_SHOWN, dir_mask, dx, dy, step
// period and timer and wait 0; position, sprite and the rest stay. A = 0, Y = $10.
void actor_init_keep(u8* wram, CpuRegs* cpu);
// A = slot, X = script group, Y = script number: the slot's actor starts that script of the ROM's
// directory. The spawned slot is current afterwards, X = 2, DP $7E = group, DP $80 = script number.
//   actor_spawn: actor_init_new, Actor.slot = slot; A = slot, Y = $3F; DP $72-$74 = the directory
//     pointer, DP $C9-$CB = the group's script table.
//   actor_spawn_at: the same, then Actor.x, Actor.y = w_front_x, w_front_y; A = w_front_y, Y = $1C.
//   actor_spawn_from_script: actor_init_keep (Actor.slot kept); DP $C9-$CB = the new script pointer,
//     DP $72-$74 untouched (DP $75-$7A hold the directory and group pointers); A = 0, Y = $10.
// A slot above 48 is refused: nothing changes and the carry is set (clear after a spawn).
void actor_spawn(u8* wram, CpuRegs* cpu);
void actor_spawn_at(u8* wram, CpuRegs* cpu);
void actor_spawn_from_script(u8* wram, CpuRegs* cpu);
// A = slot: selects it, frees it (in use 0) and releases its sprite (Actor.sprite into DP $A5,
// spr_release); the other fields stay. A slot above 48 is refused as in actor_select_slot.
void actor_free(u8* wram, CpuRegs* cpu);
// A long call of a spawn entry (bank $84) from `site` with A = slot, X = group, Y = script.
inline void actor_spawn_call(u8* wram, CpuRegs* cpu, RcRoutine entry, u16 site, u16 slot, u16 group, u16 script) {
    cpu->a = slot;
    cpu->x = group;
    cpu->y = script;
    rc_call_long(wram, cpu, site, ACTOR_BANK, entry);
}
// Frees all 49 slots in turn (in use 0, each selected, sprites not released); slot 48 stays
// current, X = 49.
void actor_clear_all(u8* wram, CpuRegs* cpu);

// ---- The actor task, movement and animation ----

// Frame task 10: one frame of all actors (their scripts, moves and sprites), unless a message
// window is open (w_mode 2 or 6) or the player rests (action 3); the one-frame event signals are
// cleared at the end either way. The pass never goes past slot 48.
void actor_task(u8* wram, CpuRegs* cpu);
// The same with the instructions of `ops` in place of ASCR_OP_TABLE.
void actor_task_with_ops(u8* wram, CpuRegs* cpu, const AscrOpTable& ops);
// The current actor's movement (unless ACTOR_HOLD) and sprite.
void actor_update(u8* wram, CpuRegs* cpu);
// actor_move when ACTOR_WANDERS is set and the step timer equals the step period.
void actor_move_if_flagged(u8* wram, CpuRegs* cpu);
// One movement decision of a wandering actor: a new run, the run going on, or standing.
void actor_move(u8* wram, CpuRegs* cpu);
// The wander-range test of one axis (0: y, 1: x) and side (1: position <= home + range; 0:
// position > home - range). Leaves DP $7E = the range, DP $80 = the position, A = the bound and the
// carry = (bound >= position).
bool actor_range_check(u8* wram, CpuRegs* cpu, u8 axis, u8 side);
// One frame of straight motion: with ACTOR_MOTION, the step timer counts down and at 0 is reloaded
// and moves the actor by dx, dy.
void actor_apply_motion(u8* wram, CpuRegs* cpu);
// Ends a blocked step: dx = dy = 0, step period and timer = walk period, dir_mask = 0.
void actor_stop_motion(u8* wram, CpuRegs* cpu);
// Y = ACTOR_ANIM_TABLE or ACTOR_WALK_ANIM: that table (bank $B3) into DP $72-$74,
// actor_pick_dir_anim, and ACTOR_ANIM_CHANGED set.
void actor_load_anim(u8* wram, CpuRegs* cpu);
// With DP $72-$74 at an animation table: Actor.anim and Actor.sprite_flags from the entry of
// Actor.dir; DP $7E = the direction, DP $7F = 0; carry clear.
void actor_pick_dir_anim(u8* wram, CpuRegs* cpu);
