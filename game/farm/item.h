// Carried items (bank $81): everything the player lifts, carries, puts down, sells or is offered in
// a shop lives, while it is shown, as an object in one of ten slots (HeldItem, w_object_slots) with
// a sprite record of its own. Frame task 7 (item_task, farm.h) copies each live object into the
// working record w_held_record, runs the handler of its item id and writes the record back into the
// slot and its sprite. The same slots carry the tools' short effect objects, which run no handler.
//
// Every handler works on the working record only; the state byte ($0976) drives a small state
// machine per family of ids: the edible items ask whether to eat first, ordinary items follow the
// player until put down, sold or handed over, the ground items become map tiles, carried animals go
// back into the world, tools lying in their places go into the hand, and shop goods ask to be
// bought. The item routines that others call (item_task, item_lift_carried, item_load_graphics)
// are declared in farm.h.
#pragma once

#include <cstddef>

#include "base/types.h"
#include "game/engine/sprite.h"
#include "game/engine/wram_map.h"
#include "game/farm/farm.h"
#include "machine/cpu.h"

// One object slot ($7E:B4E6 + 16k).
struct HeldItem {
    u8 flags;     // HELD_IN_USE, HELD_END_WITH_SPRITE, HELD_RUN_ALWAYS
    u8 aux;       // 1 an item object whose handler runs; 0 an effect object (never written back)
    u8 state;     // ITEM_STATE_*
    u8 item;      // item id 1..90
    u16 sprite;   // the object's sprite record
    u16 anim;     // animation wanted
    u16 anim_set; // animation last given to the sprite
    u16 attr;     // sprite flags word
    u16 x, y;     // position in pixels
};
static_assert(sizeof(HeldItem) == SPR_OBJECT_SLOT_SIZE);
static_assert(offsetof(HeldItem, item) == 3 && offsetof(HeldItem, sprite) == 4);
static_assert(offsetof(HeldItem, anim) == 6 && offsetof(HeldItem, anim_set) == 8);
static_assert(offsetof(HeldItem, attr) == 10 && offsetof(HeldItem, x) == 12 && offsetof(HeldItem, y) == 14);

constexpr u8 HELD_IN_USE = 0x01;
constexpr u8 HELD_END_WITH_SPRITE = 0x02;  // the object ends when its sprite reaches step -3
constexpr u8 HELD_RUN_ALWAYS = 0x04;       // run every frame, not only once the animation rests

// The working record's fields besides those the engine's spawn copies (sprite.h).
constexpr u32 HELD_SPRITE = 0x7E0978;    // u16
constexpr u32 HELD_ANIM_SET = 0x7E097C;  // u16
static_assert(HELD_SPRITE == HELD_STATE + 2 && HELD_ANIM_SET == HELD_ANIM + 2);

// The state byte.
constexpr u8 ITEM_STATE_NEW = 0, ITEM_STATE_EAT = 1, ITEM_STATE_CARRY = 2, ITEM_STATE_PUT_DOWN = 3;
constexpr u8 ITEM_STATE_REMOVE = 4, ITEM_STATE_MESSAGE = 5, ITEM_STATE_ANSWER = 6, ITEM_STATE_END = 7;
constexpr u8 ITEM_STATE_DROP = 8, ITEM_STATE_TAKEN = 0xFF;

// Item ids.
constexpr u8 ITEM_ID_FIRST = 1, ITEM_ID_LAST = 90;
constexpr u8 ITEM_CORN = 16, ITEM_TOMATO = 17, ITEM_POTATO = 18, ITEM_TURNIP = 19, ITEM_EGG = 20;
constexpr u8 ITEM_FODDER = 26, ITEM_HEN = 37, ITEM_CHICK = 38, ITEM_ANIMAL = 41;
constexpr u8 ITEM_TOOL_BASE = 41;  // ids 42..67: tool id - 41 lying in its place
constexpr u8 ITEM_OFFER_FIRST = 68;
constexpr u8 ITEM_LUMBER = 87;

// Graphics variants of an item's list.
constexpr u16 ITEM_GFX_SHOWN = 0, ITEM_GFX_CARRIED = 1, ITEM_GFX_LIFT = 2, ITEM_GFX_PUT = 6;
constexpr u16 ITEM_GFX_THROWN = 10, ITEM_GFX_JUMP = 11;

// ROM tables, by item id unless noted.
constexpr u32 ITEM_GFX_LISTS = 0x8196AF;     // u24 pointer to 3-byte entries {u16 anim, u8 attr}
constexpr u32 ITEM_EAT_RECORDS = 0x819FC6;   // by id - 1 (ids 1..8): u16 message, i8 stamina
constexpr u32 ITEM_TILE_VALUE = 0x819FDE;    // 2 bytes: tile laid down, shipping value
constexpr u32 ITEM_SALE_RECORDS = 0x81A094;  // 3 bytes: u16 sale message (0 not for sale), u8 price
constexpr u32 ITEM_OFFER_RECORDS = 0x81A1A5; // 12 bytes by offer record (item_offer.cpp)
constexpr u32 ITEM_LIFT_TILE = 0x81A2AD;     // u8: tile code whose entry is drawn where lifted
constexpr u32 ITEM_LIFT_SOUND = 0x81A308;    // u8: non-zero plays the lift sound
constexpr u32 ITEM_SPOT_POSITIONS = 0x81A363; // 8 x {u16 x, u16 y}
constexpr u32 TOOL_SHED_RECORDS = 0x81BE0F;  // 8 bytes by tool id (record 0: an empty hand)

// w_event_flags bits the items use.
constexpr u16 EVENT1_HANDOVER_SHIPS = 0x0010;  // word 1: a hand-over ships the item
constexpr u16 EVENT1_HANDOVER_SHIPPED = 0x0040;
constexpr u16 EVENT2_SHIPPED = 0x0001;         // word 2: the running object was shipped in this run
constexpr u16 EVENT6_SPOT_EVENT = 0x2000;      // word 6: item 7's event at tile 240 has happened
constexpr u16 EVENT10_INCUBATING = 0x2000;     // word 10: the incubator holds an egg
constexpr u16 EVENT13_PLACE_VANISH = 0x0020;   // word 13: a carried place-thing vanishes
constexpr u16 EVENT13_PLACE_DONE = 0x0040;

// A tool's place in the shed records: where it lies, the metatile that shows it there, and its bit
// in w_tools_owned (set while it lies in its place).
struct ToolShedRecord {
    u16 x, y;
    u16 tile;
    u8 byte;  // index into w_tools_owned
    u8 mask;
};
static_assert(sizeof(ToolShedRecord) == 8);

// Record `tool` of the shed records, read from ROM (any tool number reads some ROM record).
ToolShedRecord tool_shed_record(u8* wram, u16 tool);

// ---- The task and the shared routines (item_task.cpp, item_shared.cpp) ----

// Runs entry $0984 - 1 of item_handlers for ids 1..90 (none for others), then clears the shipped
// mark (w_event_flags word 2 bit 0).
void item_dispatch(u8* wram, CpuRegs* cpu);
// Ends the running object: 0 into the flags byte of the slot at DP $07-$09 and into $0974; Y = 0,
// A's low byte 0. The sprite stays (callers release it first).
void item_end_interaction(u8* wram, CpuRegs* cpu);
// w_player_action = 0, w_player_flags bit 1 cleared.
void item_reset_player_action(u8* wram, CpuRegs* cpu);
// The object's sprite ($0978) released.
void item_release_sprite(u8* wram, CpuRegs* cpu);
// item_release_sprite, then item_end_interaction.
void item_release_and_end(u8* wram, CpuRegs* cpu);
// X = message: $0191 = 0, text_message_open. Callers set w_mode = 2 themselves.
void item_open_message(u8* wram, CpuRegs* cpu);
// w_mode = 2 (MODE_MESSAGE), then item_open_message with X = message.
void item_message(u8* wram, CpuRegs* cpu, u16 message);
// A = 0 or 2: field_tile_props_at at w_front_x/w_front_y; A = the property word, X = the code.
void item_front_tile_props(u8* wram, CpuRegs* cpu);
// The probe box at the player with reach 16: A != 0 when an actor stands ahead.
void item_actors_ahead(u8* wram, CpuRegs* cpu);
// $0980/$0982 = w_front_x/w_front_y.
void item_set_front_position(u8* wram, CpuRegs* cpu);
// field_front_position with A = distance, X = Y = offset.
void item_front_position(u8* wram, CpuRegs* cpu, u16 distance, u16 offset);
// item_load_graphics with Y = variant.
void item_graphics(u8* wram, CpuRegs* cpu, u16 variant);
// The working record's item, state and flags.
inline u8 item_id(const u8* wram) {
    return wram_rd8(wram, HELD_ITEM);
}
inline u8 item_state(const u8* wram) {
    return wram_rd8(wram, HELD_STATE);
}
inline void item_set_state(u8* wram, u8 state) {
    wram_wr8(wram, HELD_STATE, state);
}
// Shipping value and laid-down tile of the running item (ITEM_TILE_VALUE).
u8 item_ship_value(u8* wram);
u8 item_laid_tile(u8* wram);
// The running item's sale message word (ITEM_SALE_RECORDS).
u16 item_sale_message(u8* wram);
// Word k of w_event_flags: bits set.
void item_event_set(u8* wram, u32 word, u16 bits);
bool item_event_test(const u8* wram, u32 word, u16 bits);

// ---- The state machines (item_states.cpp, item_carry.cpp, item_sale.cpp) ----

void item_run_state(u8* wram, CpuRegs* cpu);         // edible items 1..8
void item_run_plain_state(u8* wram, CpuRegs* cpu);   // ordinary items
void item_run_feed_state(u8* wram, CpuRegs* cpu);    // the fodder
void item_run_ground_state(u8* wram, CpuRegs* cpu);  // items laid on the ground as tiles
void item_run_animal_state(u8* wram, CpuRegs* cpu);  // carried animals

void item_show_message(u8* wram, CpuRegs* cpu);
void item_state_eat(u8* wram, CpuRegs* cpu);
void item_state_carry(u8* wram, CpuRegs* cpu);
void item_state_carry_ground(u8* wram, CpuRegs* cpu);
void item_state_carry_animal(u8* wram, CpuRegs* cpu);
void item_follow_player(u8* wram, CpuRegs* cpu);
void item_start_put_down(u8* wram, CpuRegs* cpu);
void item_state_remove(u8* wram, CpuRegs* cpu);
void item_state_message(u8* wram, CpuRegs* cpu);
void item_state_answer(u8* wram, CpuRegs* cpu);
void item_take_back(u8* wram, CpuRegs* cpu);
void item_state_end(u8* wram, CpuRegs* cpu);
void item_state_drop(u8* wram, CpuRegs* cpu);
// A = value 0..255: w_shipped_today += A (24-bit, no cap); the shipped mark set.
void item_add_shipped(u8* wram, CpuRegs* cpu);

// ---- Putting down (item_put.cpp, item_put_ground.cpp) ----

void item_state_bin(u8* wram, CpuRegs* cpu);
void item_put_egg_in_incubator(u8* wram, CpuRegs* cpu);
void item_put_at_special_tile(u8* wram, CpuRegs* cpu);
void item_throw_ahead(u8* wram, CpuRegs* cpu);
// A = spot k (bits 14, 15 ignored).
void item_send_to_spot(u8* wram, CpuRegs* cpu);
void item_lay_as_tile(u8* wram, CpuRegs* cpu);
void item_state_trough(u8* wram, CpuRegs* cpu);
void item_state_put_ground(u8* wram, CpuRegs* cpu);
void item_state_put_animal(u8* wram, CpuRegs* cpu);

// ---- Items by id (item_handlers.cpp, item_tools.cpp) ----

extern const RcRoutine item_handlers[ITEM_ID_LAST];

void item_plain(u8* wram, CpuRegs* cpu);
void item_no_handler(u8* wram, CpuRegs* cpu);
void item_count_crop_shipped(u8* wram, CpuRegs* cpu);
// A = the kind 1..5 of the place the thing belongs to.
void item_place_at_spot(u8* wram, CpuRegs* cpu);
void item_pick_tool(u8* wram, CpuRegs* cpu);
void item_shelve_hand_tool(u8* wram, CpuRegs* cpu);
void item_take_tool_in_hand(u8* wram, CpuRegs* cpu);

// ---- Offers (item_offer.cpp) ----

// Runs the offer state machine once: carry set and A = $FF when the goods were just bought, else
// carry clear and A = the state.
void item_offer_flow(u8* wram, CpuRegs* cpu);
void item_accept_offer(u8* wram, CpuRegs* cpu);
void item_offer_to_carried(u8* wram, CpuRegs* cpu);
void item_offer_open(u8* wram, CpuRegs* cpu);
void item_offer_answer(u8* wram, CpuRegs* cpu);
void item_offer_wait_put_back(u8* wram, CpuRegs* cpu);
void item_offer_close(u8* wram, CpuRegs* cpu);
void item_offer_put_back(u8* wram, CpuRegs* cpu);
