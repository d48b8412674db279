// The items' state machines: the five shapes the families of ids share with their state tables,
// the eat question of the edible items, and the states that end an object (removal, the end after
// a tile sequence, leaving the hands) or ship it.
#include "game/farm/item.h"
#include "game/farm/player.h"
#include "game/farm/stamina.h"
#include "game/flow/modes.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_EAT_STAMINA = 0x8E47, SITE_REMOVE_END = 0x8E5C, SITE_END_END = 0x8E6B;

// States 1..8 of the edible items.
constexpr RcRoutine ITEM_STATE_HANDLERS[8] = {
    item_state_eat, item_state_carry, item_state_bin, item_state_remove,
    item_state_message, item_state_answer, item_state_end, item_state_drop};
// States 2..8 of the ordinary items.
constexpr RcRoutine ITEM_PLAIN_STATE_TABLE[7] = {
    item_state_carry, item_state_bin, item_state_remove, item_state_message,
    item_state_answer, item_state_end, item_state_drop};
// States 2, 3, 4 and 8 of the fodder.
constexpr RcRoutine ITEM_FEED_STATE_TABLE[4] = {
    item_state_carry, item_state_trough, item_state_remove, item_state_drop};
// States 2, 3, 4 of the items laid on the ground.
constexpr RcRoutine ITEM_GROUND_STATE_TABLE[3] = {
    item_state_carry_ground, item_state_put_ground, item_state_remove};

u32 eat_record(const u8* wram) {
    return ITEM_EAT_RECORDS + 3u * (item_id(wram) - 1u);
}

// State 0 of every shape but the edible one: the carried graphics, then carrying.
void first_run(u8* wram, CpuRegs* cpu) {
    item_graphics(wram, cpu, ITEM_GFX_CARRIED);
    item_set_state(wram, ITEM_STATE_CARRY);
}

}  // namespace

void item_run_state(u8* wram, CpuRegs* cpu) {
    const u8 state = item_state(wram);
    if (state == ITEM_STATE_NEW) item_show_message(wram, cpu);
    else if (state <= ITEM_STATE_DROP) ITEM_STATE_HANDLERS[state - 1](wram, cpu);
}

void item_run_plain_state(u8* wram, CpuRegs* cpu) {
    const u8 state = item_state(wram);
    if (state == ITEM_STATE_NEW) first_run(wram, cpu);
    else if (state >= ITEM_STATE_CARRY && state <= ITEM_STATE_DROP) ITEM_PLAIN_STATE_TABLE[state - 2](wram, cpu);
}

void item_run_feed_state(u8* wram, CpuRegs* cpu) {
    const u8 state = item_state(wram);
    if (state == ITEM_STATE_NEW) first_run(wram, cpu);
    else if (state >= ITEM_STATE_CARRY && state <= ITEM_STATE_REMOVE) ITEM_FEED_STATE_TABLE[state - 2](wram, cpu);
    else if (state == ITEM_STATE_DROP) ITEM_FEED_STATE_TABLE[3](wram, cpu);
}

void item_run_ground_state(u8* wram, CpuRegs* cpu) {
    const u8 state = item_state(wram);
    if (state == ITEM_STATE_NEW) first_run(wram, cpu);
    else if (state >= ITEM_STATE_CARRY && state <= ITEM_STATE_REMOVE) ITEM_GROUND_STATE_TABLE[state - 2](wram, cpu);
}

void item_run_animal_state(u8* wram, CpuRegs* cpu) {
    const u8 state = item_state(wram);
    if (state == ITEM_STATE_NEW) first_run(wram, cpu);
    else if (state == ITEM_STATE_CARRY) item_state_carry_animal(wram, cpu);
    else if (state == ITEM_STATE_PUT_DOWN) item_state_put_animal(wram, cpu);
}

void item_show_message(u8* wram, CpuRegs* cpu) {
    item_graphics(wram, cpu, ITEM_GFX_CARRIED);
    item_message(wram, cpu, rc_read16(wram, eat_record(wram)));
    item_set_state(wram, ITEM_STATE_EAT);
}

void item_state_eat(u8* wram, CpuRegs* cpu) {
    if (wram_rd8(wram, w_mode) == MODE_MESSAGE) return;
    if (wram_rd8(wram, w_msg_answer) != 0) {
        // Not eaten: the item stays in the hands.
        player_set_action(wram, cpu, PLAYER_ACT_STAND);
        player_set_flags(wram, cpu, PLAYER_FLAG_HOLDING);
        item_set_state(wram, ITEM_STATE_CARRY);
        return;
    }
    player_set_action(wram, cpu, PLAYER_ACT_EAT);
    player_drop_flags(wram, cpu, PLAYER_FLAG_ACT_STARTED);
    item_release_and_end(wram, cpu);
    wram_wr8(wram, w_item_carried, 0);
    const i8 amount = static_cast<i8>(rc_read8(wram, eat_record(wram) + 2));
    stamina_change_by(wram, cpu, SITE_EAT_STAMINA, amount);
    player_drop_flags(wram, cpu, PLAYER_FLAG_HOLDING);
}

void item_state_remove(u8* wram, CpuRegs* cpu) {
    rc_call_long(wram, cpu, SITE_REMOVE_END, ITEM_BANK, item_end_interaction);
}

void item_state_end(u8* wram, CpuRegs* cpu) {
    if (dp_rd24(wram, cpu, w_tile_seq_ptr) != 0) return;
    rc_call_long(wram, cpu, SITE_END_END, ITEM_BANK, item_end_interaction);
    player_set_flags(wram, cpu, PLAYER_FLAG_ACTIVE);
}

void item_state_drop(u8* wram, CpuRegs* cpu) {
    item_release_and_end(wram, cpu);
    wram_wr8(wram, w_item_carried, 0);
    player_set_action(wram, cpu, PLAYER_ACT_STAND);
    player_drop_flags(wram, cpu, PLAYER_FLAG_HOLDING);
}

void item_add_shipped(u8* wram, CpuRegs* cpu) {
    const u32 sum = wram_rd24(wram, w_shipped_today) + (cpu->a & 0xFF);
    wram_wr24(wram, w_shipped_today, sum & 0xFFFFFF);
    item_event_set(wram, 2, EVENT2_SHIPPED);
}
