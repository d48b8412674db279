// Carrying: the object follows the player (with its own animation during a jump), and the put-down
// action decides where the item goes: handed to a person in front, offered for sale at a sale spot,
// or put down. Ground items and animals may refuse to go down where they cannot lie.
#include "game/farm/item.h"
#include "game/farm/player.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_JUMP_STATE = 0x8F14;

constexpr u8 MAP_SALE_FIRST = 4, MAP_SALE_LAST = 7;
constexpr u8 HOUR_LAST_SALE = 16;          // sales and shipped hand-overs until 16:59
constexpr u16 STATE_RAIN = 0x0002;         // w_state_flags: rain today
constexpr u16 TILE_SALE_SPOT = 240;
constexpr u16 TILE_ANIMAL_BARRED = 225;
constexpr u16 TILE_EXIT_FIRST = 192, TILE_EXIT_LAST = 207;
constexpr u16 TILE_NO_MATCH = 0xFF;
constexpr u16 PROPS_BLOCKING = 0x001F;
// The ground items' places: open ground and the farm's special places.
constexpr u16 GROUND_CODES[10] = {1, 2, 7, 8, 240, 249, 250, 251, 252, 253};

// The three points an animal needs free: {distance, offset}.
struct ProbePoint {
    u16 distance, offset;
};
constexpr ProbePoint ANIMAL_POINTS[3] = {{0, 7}, {1, 10}, {1, 0}};

bool actor_ahead(u8* wram, CpuRegs* cpu) {
    item_actors_ahead(wram, cpu);
    return cpu->a != 0;
}

// Handing the item to a person ahead: it leaves the hands (state 8), shipped when the day's
// hand-overs ship.
void hand_over(u8* wram, CpuRegs* cpu) {
    item_front_position(wram, cpu, 1, 0);
    item_set_front_position(wram, cpu);
    item_graphics(wram, cpu, ITEM_GFX_SHOWN);
    if (item_event_test(wram, 1, EVENT1_HANDOVER_SHIPS)) {
        const u8 value = item_ship_value(wram);
        if (value != 0 && wram_rd8(wram, w_hour) <= HOUR_LAST_SALE) {
            cpu->a = value;
            item_add_shipped(wram, cpu);
            item_event_set(wram, 1, EVENT1_HANDOVER_SHIPPED);
        }
    }
    item_set_state(wram, ITEM_STATE_DROP);
}

// On a sale map on a market day before five without rain, facing the sale spot with an item that
// is for sale: the sale question (state 5). False when the item is to be put down.
bool offer_for_sale(u8* wram, CpuRegs* cpu) {
    const u8 map = dp_rd8(wram, cpu, w_map_id);
    if (map < MAP_SALE_FIRST || map > MAP_SALE_LAST || wram_rd8(wram, w_weekday_count) != 0 ||
        wram_rd8(wram, w_hour) > HOUR_LAST_SALE || (wram_rd16(wram, w_state_flags) & STATE_RAIN))
        return false;
    item_front_position(wram, cpu, 1, 0);
    cpu->a = 0;
    item_front_tile_props(wram, cpu);
    if (cpu->x != TILE_SALE_SPOT || item_sale_message(wram) == 0) return false;
    item_set_front_position(wram, cpu);
    item_graphics(wram, cpu, ITEM_GFX_SHOWN);
    item_set_state(wram, ITEM_STATE_MESSAGE);
    item_reset_player_action(wram, cpu);
    return true;
}

// item_follow_player; true when the player puts the item down this frame.
bool follow_until_put_down(u8* wram, CpuRegs* cpu) {
    item_follow_player(wram, cpu);
    return player_action(wram, cpu) == PLAYER_ACT_PUT_DOWN;
}

void refuse(u8* wram, CpuRegs* cpu) {
    player_set_action(wram, cpu, PLAYER_ACT_STAND);
}

}  // namespace

void item_follow_player(u8* wram, CpuRegs* cpu) {
    wram_wr16(wram, HELD_X, dp_rd16(wram, cpu, w_player_x));
    wram_wr16(wram, HELD_Y, static_cast<u16>(dp_rd16(wram, cpu, w_player_y) + 2));
    if (player_action(wram, cpu) == PLAYER_ACT_JUMP) {
        if (!(wram_rd8(wram, HELD_FLAGS) & HELD_RUN_ALWAYS)) {
            item_graphics(wram, cpu, ITEM_GFX_JUMP);
            wram_wr8(wram, HELD_FLAGS, static_cast<u8>(wram_rd8(wram, HELD_FLAGS) | HELD_RUN_ALWAYS));
            return;
        }
        dp_wr16(wram, cpu, w_spr_record, wram_rd16(wram, HELD_SPRITE));
        rc_call_long(wram, cpu, SITE_JUMP_STATE, SPR_BANK, spr_state_get);
        if (dp_rd16(wram, cpu, w_spr_result) != 0xFFFF) return;
    }
    item_graphics(wram, cpu, ITEM_GFX_CARRIED);
    wram_wr8(wram, HELD_FLAGS, static_cast<u8>(wram_rd8(wram, HELD_FLAGS) & ~HELD_RUN_ALWAYS));
}

void item_start_put_down(u8* wram, CpuRegs* cpu) {
    item_graphics(wram, cpu, static_cast<u16>(player_facing(wram, cpu) + ITEM_GFX_PUT));
    item_set_state(wram, ITEM_STATE_PUT_DOWN);
}

void item_state_carry(u8* wram, CpuRegs* cpu) {
    if (!follow_until_put_down(wram, cpu)) return;
    if (actor_ahead(wram, cpu)) {
        hand_over(wram, cpu);
        return;
    }
    if (offer_for_sale(wram, cpu)) return;
    item_start_put_down(wram, cpu);
}

void item_state_carry_ground(u8* wram, CpuRegs* cpu) {
    if (!follow_until_put_down(wram, cpu)) return;
    item_front_position(wram, cpu, 1, 6);
    cpu->a = 2;
    item_front_tile_props(wram, cpu);
    bool place = false;
    for (u16 code : GROUND_CODES) place = place || cpu->x == code;
    if (place && !actor_ahead(wram, cpu)) item_start_put_down(wram, cpu);
    else refuse(wram, cpu);
}

void item_state_carry_animal(u8* wram, CpuRegs* cpu) {
    if (!follow_until_put_down(wram, cpu)) return;
    if (actor_ahead(wram, cpu)) {
        refuse(wram, cpu);
        return;
    }
    for (const ProbePoint& p : ANIMAL_POINTS) {
        item_front_position(wram, cpu, p.distance, p.offset);
        cpu->a = 2;
        item_front_tile_props(wram, cpu);
        if ((cpu->a & PROPS_BLOCKING) != 0 || cpu->x == TILE_NO_MATCH) {
            refuse(wram, cpu);
            return;
        }
    }
    const u16 code = cpu->x;
    if (code == TILE_ANIMAL_BARRED || (code >= TILE_EXIT_FIRST && code <= TILE_EXIT_LAST)) refuse(wram, cpu);
    else item_start_put_down(wram, cpu);
}
