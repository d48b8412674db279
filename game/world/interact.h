// Interactions: short programs that run one step per frame while the player deals with a person, an
// animal or a place (a talk, a purchase, taking an item, the bed, a visitor). One runs at a time; its
// state is the InteractionState record:
//
//   w_interaction       ($7E:096E) handler number 0-87; above 87 none runs
//   w_interaction_step  ($7E:096F) step of the handler's state machine, 0 at the start
//   w_interaction_sub   ($7E:0970) frame counter of the timed steps, 0 at the start
//   w_player_flags bit 6           an interaction runs; set by every starter, cleared by interact_end
//
// While bit 6 is set, the player's update calls the handler (interact_run_handler) once per frame.
// Every handler is a state machine over w_interaction_step whose steps act and advance, wait for the
// message window (return while interact_message_open), count frames (interact_count_to), wait for
// something other code does, or end (interact_end, as a rule right after the last message opens).
//
// Truth values, as for the script bodies (ascr.h): the shared steps below take what the game passes
// them in registers as parameters and return their result; a truth value is returned as bool. The
// handlers themselves, reached through INTERACT_HANDLER_TABLE, keep the plain routine shape.
#pragma once

#include <array>

#include "base/types.h"
#include "machine/cpu.h"

constexpr u32 INTERACT_HANDLER_COUNT = 88;
constexpr u16 INTERACT_RUNNING = 0x0040;  // w_player_flags bit 6

// The handlers, indexed by w_interaction; the numbers the game leaves without one hold interact_none.
using InteractHandlerTable = std::array<RcRoutine, INTERACT_HANDLER_COUNT>;
extern const InteractHandlerTable INTERACT_HANDLER_TABLE;

// The empty handler: does nothing, not even end the interaction.
void interact_none(u8* wram, CpuRegs* cpu);
// The handler of w_interaction when it is at most 87; a number above 87 runs none and is never used
// as an index.
void interact_run_handler(u8* wram, CpuRegs* cpu);

// ---- Shared steps ----

// Clears w_player_flags bit 6; the number, the step and an open message window stay.
void interact_end(u8* wram, CpuRegs* cpu);
// w_interaction_step += 1.
void interact_next_step(u8* wram, CpuRegs* cpu);
// w_interaction_sub += 1 (8-bit); true when it now equals n.
bool interact_count_to(u8* wram, CpuRegs* cpu, u8 n);
// True while the message window is open (w_mode 2).
bool interact_message_open(u8* wram, CpuRegs* cpu);
// Opens message `msg` in the message window, placed by the player's screen position (w_mode 2).
void interact_show_message(u8* wram, CpuRegs* cpu, u16 msg);
// Opens the list window: BG2 scroll y 0, w_mode 3, w_msg_flags bit 5, the next step, the list's
// blink timer 0.
void interact_open_list(u8* wram, CpuRegs* cpu);
// The player waits in pose `anim` (action 25), shown at once.
void interact_set_pose(u8* wram, CpuRegs* cpu, u16 anim);
// The player takes action state `action` facing `facing` (w_player_flags bit 7 set).
void interact_set_action(u8* wram, CpuRegs* cpu, u16 action, u16 facing);
// w_event_flags word 0 |= mask.
void interact_set_story_flag(u8* wram, CpuRegs* cpu, u16 mask);
// Pays a price passed as 65536 - price: true when paid; false when the money is short (unchanged).
bool interact_pay(u8* wram, CpuRegs* cpu, u16 negative_price);
// True when w_grass_sown is at least 16 x (a + b) (16-bit); DP $7E = 16 x (a + b), DP $80 = 16 x b.
bool interact_pasture_check(u8* wram, CpuRegs* cpu, u16 a, u16 b);
// Frees the slot (its sprite released) and spawns script `script` of group 0 there afresh.
void interact_actor_restart(u8* wram, CpuRegs* cpu, u16 slot, u16 script);
// The animal buyer (script 33 of group 0) into slot 7; w_interaction_step = 1.
void interact_sale_start(u8* wram, CpuRegs* cpu);
// The actor whose slot is the byte at `slot_place` becomes current and wanders until the tiles stop
// it (ACTOR_WANDERS, ACTOR_MOTION and ACTOR_TILE_PROBE set).
void interact_actor_wander(u8* wram, CpuRegs* cpu, u32 slot_place);
// True when the byte at [DP $72-$74] has a bit of `mask` set; Y = 0.
bool interact_record_test(u8* wram, CpuRegs* cpu, u8 mask);
// The B cancel of a first question: when B is held, the open window is closed without an answer
// (text_message_end, w_mode 1), the same frame's A press is dropped and the interaction ends; true
// then, false (nothing done) when B is not held.
bool interact_cancel_by_b(u8* wram, CpuRegs* cpu);

// A kind of farm animal an interaction can take away.
struct AnimalKind {
    u32 slot_place;     // byte holding the actor slot of the animal dealt with
    u16 slot_base;      // first actor slot of the kind: record index = slot - base
    u16 leave_script;   // script of group 0 the animal walks off by
    RcRoutine record;   // points DP $72-$74 at record A
    u32 count_place;    // the kind's head count
};
extern const std::array<AnimalKind, 2> ANIMAL_KINDS;  // the chicken kind, then the cow kind
constexpr u32 ANIMAL_KIND_CHICKEN = 0, ANIMAL_KIND_COW = 1;

// The animal in the kind's slot walks off by its leave script, its record is freed and the head
// count lowered; w_interaction_step = 4, w_interaction_sub = 0.
void interact_remove_animal(u8* wram, CpuRegs* cpu, const AnimalKind& kind);
