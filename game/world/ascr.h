// Actor scripts: the byte-code that every actor runs, and its interpreter.
//
// A script is a run of instructions in one ROM bank: an opcode byte 0..89, then its operands packed
// without padding (bytes, signed bytes, little-endian words, 24-bit values and bus addresses, jump
// targets in the running bank, mask-table indices). Scripts are named by group and number through
// the directory at ROM $84:94CD (actor.h): a pointer to 3-byte group pointers, each pointing at a
// table of 16-bit script addresses in the group's bank.
//
// While an instruction runs, the actor's script pointer lives in w_script_ptr (DP $C9-$CB). Moving it
// forward adds to its 16-bit part only (it wraps inside the bank); a jump replaces the 16-bit part;
// reading an operand does not move it, and a word operand's second byte is read at the next 24-bit
// address (carrying into the next bank).
//
// The handler contract, binding on every entry of ASCR_OP_TABLE: a handler is entered with the
// pointer at its own opcode and DP $CC-$CE at the running actor; it returns with the pointer at the
// instruction to run next and DP $CC-$CE at the actor that pointer belongs to. It ends the actor's
// turn for the frame by making Actor.wait non-zero, and only that way.
//
// Truth values. The shared bodies and helpers here, and the interaction steps of interact.h, take
// what the game passes them in registers as parameters and return their result; a truth value is
// returned as bool (true as the game's code takes it), and the registers the game's code leaves are
// left as well where later code reads them. Routines reached through a table (the opcode and
// interaction handlers, the frame tasks) or through a long call with its pushes keep the plain
// routine shape and leave their results in the CPU registers.
#pragma once

#include <array>
#include <bitset>
#include <span>

#include "base/types.h"
#include "machine/cpu.h"

constexpr u32 ASCR_OP_COUNT = 90;

// ROM tables of 16-bit masks, indexed by a mask operand n (word at table + 2n).
constexpr u32 ASCR_MASKS_SET = 0x8494D3;    // ORed by ops 11, 35; tested by ops 12, 20
constexpr u32 ASCR_MASKS_CLEAR = 0x8494F3;  // ANDed by ops 38-40
constexpr u32 ASCR_MASKS_TEST = 0x84C014;   // tested by op 85
constexpr u32 SCRIPT_PAD_MASKS = 0x84B4D2;  // joypad masks of the scripted buttons
// ROM: the chickens' home positions in the coop, {x, y} per chicken record.
constexpr u32 ASCR_CHICKEN_HOMES = 0x83CA10;

// More steps than this in one actor's turn end the turn: no script of the game runs more than a
// few dozen instructions without waiting, so only a loop that never yields reaches it.
constexpr u32 ASCR_TURN_STEP_LIMIT = 4096;

// The instruction handlers, indexed by opcode.
using AscrOpTable = std::array<RcRoutine, ASCR_OP_COUNT>;
extern const AscrOpTable ASCR_OP_TABLE;

// One instruction of the current actor: the handler of its opcode, then the pointer is written back
// into the actor DP $CC-$CE designates afterwards. An opcode of 90 or more ends the actor's turn (a
// yield, the pointer left at it) and, under TL_SCRIPT_DEBUG, prints one line per actor slot.
void ascr_step(u8* wram, CpuRegs* cpu);
// The same with the handlers of `ops`.
void ascr_step_with_ops(u8* wram, CpuRegs* cpu, const AscrOpTable& ops);
// Under TL_SCRIPT_DEBUG: one line on standard error the first time the actor in `slot` has its turn
// ended by the interpreter (`why`).
void ascr_debug_turn_ended(u8 slot, const char* why);
// The slots that have had their debug line (process_state.cpp).
extern std::bitset<256> ascr_debug_reported;

void ascr_op_end(u8* wram, CpuRegs* cpu);          // 16: the actor is freed (sprite kept); yield
void ascr_op_jump(u8* wram, CpuRegs* cpu);         // 18 t: jump
void ascr_op_wait(u8* wram, CpuRegs* cpu);         // 19 w: Actor.wait = frames
void ascr_op_wander(u8* wram, CpuRegs* cpu);       // 34 b b b w b: wander within the ranges
void ascr_op_wander_solid(u8* wram, CpuRegs* cpu); // 46 b w b: wander until the tiles stop it

// Flow, flags, memory, clock, sound and messages. Operands after the opcode: b byte, s signed
// byte, w word, l 24-bit value, a bus address (into DP $72-$74), t jump target in the running bank,
// n mask index, x skipped byte. A conditional jump goes to t when its test holds, else past it; the
// compares are unsigned, and the range tests keep hi + 1 in the operand's width, so a hi of all ones
// never jumps.
void ascr_op_music(u8* wram, CpuRegs* cpu);             //  0 b x: w_music_request = track
void ascr_op_clock_run(u8* wram, CpuRegs* cpu);         //  1: the clock runs
void ascr_op_clock_stop(u8* wram, CpuRegs* cpu);        //  2: the clock stops
void ascr_op_set_hour(u8* wram, CpuRegs* cpu);          //  3 b: w_hour
void ascr_op_nop(u8* wram, CpuRegs* cpu);               //  4
void ascr_op_flag_set(u8* wram, CpuRegs* cpu);          // 11 n: w_script_flags |= mask
void ascr_op_flag_wait(u8* wram, CpuRegs* cpu);         // 12 n: runs again each frame until set
void ascr_op_music_apply(u8* wram, CpuRegs* cpu);       // 14 x: slow stop of a changed track
void ascr_op_branch_bit_set(u8* wram, CpuRegs* cpu);    // 20 a n t: word & mask != 0
void ascr_op_branch_byte_eq(u8* wram, CpuRegs* cpu);    // 21 a b t
void ascr_op_branch_byte_range(u8* wram, CpuRegs* cpu); // 22 a b b t: lo <= byte <= hi
void ascr_op_random(u8* wram, CpuRegs* cpu);            // 23 b: Actor.var = 0..bound - 1
void ascr_op_branch_var_eq(u8* wram, CpuRegs* cpu);     // 24 b t: Actor.var = value
void ascr_op_message(u8* wram, CpuRegs* cpu);           // 28 w b: ascr_message_body
void ascr_op_message_alt(u8* wram, CpuRegs* cpu);       // 29 w b: the same
void ascr_op_branch_answer(u8* wram, CpuRegs* cpu);     // 32 b t: w_msg_answer = value
void ascr_op_add_byte(u8* wram, CpuRegs* cpu);          // 33 a s: byte += delta within 0..255
void ascr_op_bit_set(u8* wram, CpuRegs* cpu);           // 35 a n: word |= mask
void ascr_op_bit_clear(u8* wram, CpuRegs* cpu);         // 38-40 a n: word &= clear mask
void ascr_op_sound_effect(u8* wram, CpuRegs* cpu);      // 44 b w w: effect, its frames pass
void ascr_op_store_word(u8* wram, CpuRegs* cpu);        // 50 a w
void ascr_op_wait_lit(u8* wram, CpuRegs* cpu);          // 56: runs again each frame until lit
void ascr_op_flag5c_set(u8* wram, CpuRegs* cpu);        // 64: w_event_flags word 1 bit 3 set
void ascr_op_add_word(u8* wram, CpuRegs* cpu);          // 65 a w: word += delta within 0..999
void ascr_op_add_money(u8* wram, CpuRegs* cpu);         // 66 x x x l: w_money += amount
void ascr_op_branch_word_eq(u8* wram, CpuRegs* cpu);    // 67 a w t
void ascr_op_branch_long_eq(u8* wram, CpuRegs* cpu);    // 68 a l t
void ascr_op_branch_word_range(u8* wram, CpuRegs* cpu); // 69 a w w t: lo <= word <= hi
void ascr_op_branch_long_range(u8* wram, CpuRegs* cpu); // 70 a l l t: lo <= value <= hi
void ascr_op_store_byte(u8* wram, CpuRegs* cpu);        // 71 a b
void ascr_op_store_long(u8* wram, CpuRegs* cpu);        // 72 a l
void ascr_op_flag5c_clear(u8* wram, CpuRegs* cpu);      // 78: w_event_flags word 1 bit 3 cleared
void ascr_op_flag60_bit15(u8* wram, CpuRegs* cpu);      // 79: w_event_flags word 3 bit 15 set
void ascr_op_message_mode6(u8* wram, CpuRegs* cpu);     // 84 w b: a message that closes itself
void ascr_op_branch_bit_clear(u8* wram, CpuRegs* cpu);  // 85 a n t: word & test mask = 0

// The farm animals' and the pets' behaviours: one frame of it for the running actor, then yield (or
// a restart with another script of group 0 that acts until it comes back to the loop).
void ascr_op_chicken_logic(u8* wram, CpuRegs* cpu);       // 48: sale spot, pick-up, laying
void ascr_op_cow_logic(u8* wram, CpuRegs* cpu);           // 49: doors, sale, talk, tools, idle
void ascr_op_pet_logic(u8* wram, CpuRegs* cpu);           // 53: the second pet (slot 23)
void ascr_op_animal_near_player(u8* wram, CpuRegs* cpu);  // 54: the first pet (slot 22)

// The player, actors, carrying and the scene (ops 36 pal_script_set, game/engine/palette.h). A slot operand above 48 (ops 9 and 37) names no actor: the
// instruction is passed over and changes nothing.
void ascr_op_player_place(u8* wram, CpuRegs* cpu);       //  5 w w: player and entry position
void ascr_op_set_destination(u8* wram, CpuRegs* cpu);    //  6 b: w_next_map (no change asked); yield
void ascr_op_player_face(u8* wram, CpuRegs* cpu);        //  7 b: facing, the copy, the pose
void ascr_op_input_release(u8* wram, CpuRegs* cpu);      //  8: w_player_flags bit 14 off, pad 0
void ascr_op_run_actor(u8* wram, CpuRegs* cpu);          //  9 b w: another slot starts a script
void ascr_op_fade_in(u8* wram, CpuRegs* cpu);            // 10 x: 3 to 15 inside the step
void ascr_op_actor_motion(u8* wram, CpuRegs* cpu);       // 13 s s b b: timed straight motion
void ascr_op_fade_out(u8* wram, CpuRegs* cpu);           // 15 x: 15 to 0 inside the step
void ascr_op_input_hold(u8* wram, CpuRegs* cpu);         // 17: w_player_flags bit 14 on
void ascr_op_player_anim(u8* wram, CpuRegs* cpu);        // 25 w b: the player's pose
void ascr_op_actor_place(u8* wram, CpuRegs* cpu);        // 26 w w w b: place and show; yield
void ascr_op_actor_sprite(u8* wram, CpuRegs* cpu);       // 27 w b: the actor's animation
void ascr_op_on_talk(u8* wram, CpuRegs* cpu);            // 30, 31 t: the talk; yield
void ascr_op_remove_actor(u8* wram, CpuRegs* cpu);       // 37 b: a slot freed, its sprite released
void ascr_op_shake(u8* wram, CpuRegs* cpu);              // 41 w w b: the screen shakes
void ascr_op_tile_seq(u8* wram, CpuRegs* cpu);           // 42 w: a tile-change sequence; yield
void ascr_op_actor_anim_dir(u8* wram, CpuRegs* cpu);     // 43 w b: standing table, dir; yield
void ascr_op_on_talk_give(u8* wram, CpuRegs* cpu);       // 45 t t: the talk, or the item given
void ascr_op_actor_anim_table(u8* wram, CpuRegs* cpu);   // 47 w: standing table, no yield
void ascr_op_carry_or_spawn(u8* wram, CpuRegs* cpu);     // 51: picked up, or a call now and then
void ascr_op_carry_when_free(u8* wram, CpuRegs* cpu);    // 52: picked up as item 7
void ascr_op_sprite_release(u8* wram, CpuRegs* cpu);     // 55: the actor's sprite released
void ascr_op_press_buttons(u8* wram, CpuRegs* cpu);      // 57 b w: scripted buttons
void ascr_op_press_buttons_ext(u8* wram, CpuRegs* cpu);  // 58 b w: the same, extended
void ascr_op_carry_item(u8* wram, CpuRegs* cpu);         // 59 b: item carried
void ascr_op_goto_house(u8* wram, CpuRegs* cpu);         // 60: area change to the house
void ascr_op_goto_area(u8* wram, CpuRegs* cpu);          // 61 b: area change to the map
void ascr_op_hold_item(u8* wram, CpuRegs* cpu);          // 62 b: item held above the head
void ascr_op_player_state5(u8* wram, CpuRegs* cpu);      // 63: w_player_action = 5
void ascr_op_actor_dir_of_player(u8* wram, CpuRegs* cpu);// 73 w: the player's direction; yield
void ascr_op_carry_now(u8* wram, CpuRegs* cpu);          // 74: picked up as item 8
void ascr_op_set_map_cell(u8* wram, CpuRegs* cpu);       // 75 b w w: a cell of the map
void ascr_op_actor_flag2(u8* wram, CpuRegs* cpu);        // 76: the actor stops no one
void ascr_op_on_flag5e(u8* wram, CpuRegs* cpu);          // 77 t: turn to the player on a signal
void ascr_op_drop_carried(u8* wram, CpuRegs* cpu);       // 80: put down what is carried
void ascr_op_drop_carried_alt(u8* wram, CpuRegs* cpu);   // 81: put down an animal
void ascr_op_take_on_button(u8* wram, CpuRegs* cpu);     // 82: taken away (word 3 bit 1)
void ascr_op_take_on_button_alt(u8* wram, CpuRegs* cpu); // 83: taken away (word 3 bit 2)
void ascr_op_use_tool(u8* wram, CpuRegs* cpu);           // 86: the tool in hand is used
void ascr_op_stamina(u8* wram, CpuRegs* cpu);            // 87 s: stamina_change
void ascr_op_set_farm_cell(u8* wram, CpuRegs* cpu);      // 88 b w w: a cell of the stored farm
void ascr_op_player_state28(u8* wram, CpuRegs* cpu);     // 89: w_player_action = 28

// ---- The pointer and the operands ----

// Actor.wait += 1: the next instruction runs in the next frame.
void ascr_yield(u8* wram, CpuRegs* cpu);
// The pointer takes the word at the pointer (same bank).
void ascr_jump(u8* wram, CpuRegs* cpu);
u8 ascr_fetch_byte(u8* wram, const CpuRegs* cpu);
u16 ascr_fetch_word(u8* wram, const CpuRegs* cpu);
void ascr_skip1(u8* wram, const CpuRegs* cpu);
void ascr_skip2(u8* wram, const CpuRegs* cpu);
// The pointer moved by a signed count (inside the bank).
void ascr_skip(u8* wram, const CpuRegs* cpu, i32 bytes);
// A 24-bit operand into DP $72-$74 (the word, then the third byte); the pointer moves by 3.
void ascr_fetch_addr24(u8* wram, const CpuRegs* cpu);

// The operand readers of the instructions: each reads the operand at the pointer and moves past it.
u8 ascr_take_byte(u8* wram, const CpuRegs* cpu);
u16 ascr_take_word(u8* wram, const CpuRegs* cpu);
// An `l` operand: the word, then the top byte.
u32 ascr_take_long(u8* wram, const CpuRegs* cpu);
// An `a` operand: into DP $72-$74 (ascr_fetch_addr24); the address.
u32 ascr_take_addr(u8* wram, const CpuRegs* cpu);
// An `n` operand: the 16-bit mask at `table` + 2n of the ROM.
u16 ascr_take_mask(u8* wram, const CpuRegs* cpu, u32 table);
// The tail of every conditional jump: at the target `t` under the pointer when `holds`, else past it.
void ascr_branch(u8* wram, CpuRegs* cpu, bool holds);
// The byte, word and 24-bit value at the address in DP $72-$74, and their stores (through the bus;
// a word's high byte and a 24-bit value's top byte at the next addresses, carrying into the bank).
u8 ascr_at72_read8(u8* wram, const CpuRegs* cpu);
u16 ascr_at72_read16(u8* wram, const CpuRegs* cpu);
u32 ascr_at72_read24(u8* wram, const CpuRegs* cpu);
void ascr_at72_write8(u8* wram, const CpuRegs* cpu, u8 value);
void ascr_at72_write16(u8* wram, const CpuRegs* cpu, u16 value);
void ascr_at72_write24(u8* wram, const CpuRegs* cpu, u32 value);

// ---- Shared bodies ----

// The talk test of ops 30, 31 (one target) and 45 (two targets).
void ascr_on_talk(u8* wram, CpuRegs* cpu, u8 targets);
// The scripted buttons of ops 57 (not extended) and 58 (extended).
void ascr_press_buttons(u8* wram, CpuRegs* cpu, bool extended);
// The message instruction of ops 28 and 29: the message (word) in the window at the position
// (byte), w_mode 2; yield. The actors stand still until the window has closed.
void ascr_message_body(u8* wram, CpuRegs* cpu);
// The take-away test of ops 82 (bits 2) and 83 (bits 4).
void ascr_take_on_button(u8* wram, CpuRegs* cpu, u16 bits);
// The player lifts the running actor as `item`; with keep_slot its slot goes to w_carried_actor.
void ascr_carry_actor(u8* wram, CpuRegs* cpu, u8 item, bool keep_slot);
// The common tail of the wander instructions: walking table, run steps, `flags`, home.
void ascr_wander_setup(u8* wram, CpuRegs* cpu, u8 flags);
// Stops the running actor and turns it toward the player (ACTOR_ANIM_CHANGED and ACTOR_HOLD set).
void ascr_face_player(u8* wram, CpuRegs* cpu);
// Shows the actor (ACTOR_SHOWN and ACTOR_SPRITE_NEW) with its standing animation; yield.
void ascr_anim_reselect_yield(u8* wram, CpuRegs* cpu);

// A condition on the player for picking up an actor: {kind, parameter}.
struct CarryCondition {
    u16 kind;   // 0 contact, 1 player free, 2 player flags & p clear, 3 word $7F:1F60 & 6 clear,
                // 4 A newly pressed, 5 nothing carried, 6 action differs from p; above 6 passes
    u16 param;
};
static_assert(sizeof(CarryCondition) == 4);
extern const std::array<CarryCondition, 8> ASCR_CARRY_CONDS;
extern const std::array<CarryCondition, 6> ASCR_CARRY_CONDS_SHORT;
// True when every condition of the list holds (checked in order, stopping at the first failure).
bool ascr_carry_conds_hold(u8* wram, CpuRegs* cpu, std::span<const CarryCondition> conds);
// ascr_carry_conds_hold over ASCR_CARRY_CONDS.
bool ascr_can_carry(u8* wram, CpuRegs* cpu);

// ---- Helpers of the handlers ----

u8 ascr_actor_byte(u8* wram, CpuRegs* cpu, u16 offset);
u16 ascr_actor_word(u8* wram, CpuRegs* cpu, u16 offset);
void ascr_actor_set_byte(u8* wram, CpuRegs* cpu, u16 offset, u8 value);
// The record at the long pointer DP $72-$74.
u8 ascr_ptr72_byte(u8* wram, CpuRegs* cpu, u16 offset);
void ascr_ptr72_set_byte(u8* wram, CpuRegs* cpu, u16 offset, u8 value);
void ascr_ptr72_set_word(u8* wram, CpuRegs* cpu, u16 offset, u16 value);
void ascr_ptr72_and_byte(u8* wram, CpuRegs* cpu, u16 offset, u8 mask);
void ascr_ptr72_or_byte1(u8* wram, CpuRegs* cpu, u8 bits);
// Direct-page word r = |a - b|; when a - b has bit 15 set, word f = 1 (untouched otherwise).
void ascr_abs_diff(u8* wram, CpuRegs* cpu, u16 a, u16 b, u32 r, u32 f);
// True when the 24-bit value at [DP $72] is at least the one at direct-page place k (unsigned).
bool ascr_cmp24(u8* wram, CpuRegs* cpu, u32 k);

// Script s of group 0 into actor slot 22 or 23 (actor_spawn_from_script: that actor is current).
void ascr_spawn_slot22(u8* wram, CpuRegs* cpu, u16 script);
void ascr_spawn_slot23(u8* wram, CpuRegs* cpu, u16 script);

// One choice of ascr_spawn_by_threshold.
struct SpawnChoice {
    u16 bound;   // taken when the value's low byte is below it; 256 takes any value
    u8 script;   // of group 0, into slot 22
    u16 clear;   // bits cleared in w_pet_state
    u16 set;     // bits set in w_pet_state
};
extern const std::array<SpawnChoice, 1> ASCR_SPAWN_CHOICES_A;
extern const std::array<SpawnChoice, 2> ASCR_SPAWN_CHOICES_B;
extern const std::array<SpawnChoice, 3> ASCR_SPAWN_CHOICES_C;
// The first choice whose bound fits the low byte of `value`: its script into slot 22, then its bits
// into w_pet_state when it has any. No choice fits: nothing.
void ascr_spawn_by_threshold(u8* wram, CpuRegs* cpu, u16 value, std::span<const SpawnChoice> choices);

// Restarts the running actor in its own slot with script s of group 0 (the new script goes on in
// this turn unless the handler yields afterwards).
void ascr_respawn_self(u8* wram, CpuRegs* cpu, u16 script);
// The same with script base + Actor.dir (base alone for a direction of 4 or more).
void ascr_respawn_self_dir(u8* wram, CpuRegs* cpu, u16 base);
// w_pet_b_timer = 0, ascr_respawn_self, then Actor.dir_mask = the direction toward the player
// along the longer axis and Actor.steps_left = 32.
void ascr_respawn_toward_player(u8* wram, CpuRegs* cpu, u16 script);

// The running animal's record (slot - first_slot) through `record` into DP $72-$74, its x and y
// words at x_field and x_field + 2 set from the actor; the record index.
u16 ascr_animal_record(u8* wram, CpuRegs* cpu, u16 first_slot, RcRoutine record, u16 x_field);
// animal_add_happiness with `amount` on the animal record at DP $72.
void ascr_animal_update_call(u8* wram, CpuRegs* cpu, u16 amount);
// The running cow's idle counter: 256 becomes 0 (true), anything else counts up (false).
bool ascr_cow_timer_tick(u8* wram, CpuRegs* cpu);
// With the cow record at DP $72 not yet resting: marks it resting, clears its idle counter and
// restarts the cow with the script its flags choose.
void ascr_cow_settle(u8* wram, CpuRegs* cpu);
// By the cow record at DP $72: a calf or young cow restarts with its idle script (false); a cranky
// or sick cow changes nothing (true); any other restarts with its own idle script (true).
bool ascr_cow_pick_script(u8* wram, CpuRegs* cpu);
// The chicken the player carries goes back to its place in the coop; the hands are empty.
void ascr_chicken_to_coop(u8* wram, CpuRegs* cpu);
// When the first pet is carried: it goes back to the farm of the season (true); else false.
bool ascr_pet_to_farm(u8* wram, CpuRegs* cpu);
// The player deals with the running animal: it is in contact, and the player is free (no tool, no
// call, no noon scene, $7F:1F60 bits 1 and 2 clear). The farm animals' form also needs no
// interaction running.
extern const std::array<CarryCondition, 4> ASCR_PET_CONTACT;
extern const std::array<CarryCondition, 5> ASCR_FARM_ANIMAL_CONTACT;
// DP $82-$85 = 0; DP $7E = |Actor.x - w_player_x| with DP $82 = 1 when the actor is left of the
// player, DP $80 = |Actor.y - w_player_y| with DP $84 = 1 when it is above; Actor.steps_left = 32;
// Actor.dir_mask along the longer axis (the vertical one on a tie), toward the player or away.
void ascr_head_for_player(u8* wram, CpuRegs* cpu, bool away);
// The bit of the direction from the running actor toward the player along the longer axis (the
// vertical one on a tie): 1 down, 2 up, 4 right, 8 left.
u8 ascr_mask_toward_player(u8* wram, CpuRegs* cpu);
