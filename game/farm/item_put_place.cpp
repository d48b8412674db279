// Where an item goes that no bin, trough or incubator takes: to one of the fixed spots of the farm's
// and the village's special places, or thrown two tiles ahead. Also the ground items (laid on open
// ground as their tile) and the carried animals (back into the world as actors).
#include "game/farm/animal_access.h"
#include "game/farm/item.h"
#include "game/farm/player.h"
#include "game/world/actor.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_SPOT_EVENT = 0x92B1, SITE_ANIMAL_PTR = 0x9368, SITE_ANIMAL_SPAWN = 0x93A6;

constexpr u8 FARM_LAST_MAP = 3, VILLAGE_FIRST_MAP = 16, VILLAGE_LAST_MAP = 20;
constexpr u16 ANIM_TO_SPOT = 202;
constexpr u16 TILE_SPECIAL = 240, TILE_VILLAGE_SPOT = 244;
constexpr u16 FARM_SPOT_CODES[6] = {240, 249, 250, 251, 252, 253};  // spots 0..5
constexpr u16 VILLAGE_SPOT_240 = 6, VILLAGE_SPOT_244 = 7;
constexpr u8 ITEM_SPOT_EVENT = 7;           // starts an event at tile 240 of the village
constexpr u8 HOUR_LAST_SPOT_EVENT = 16;
constexpr u16 SPOT_EVENT_SLOT = 0, SPOT_EVENT_GROUP = 0x10, SPOT_EVENT_SCRIPT = 0;
constexpr u16 OPEN_GROUND[4] = {1, 2, 7, 8};
constexpr u16 SCRIPT_CHICK = 1, SCRIPT_HEN = 2, SCRIPT_ANIMAL = 49;
constexpr u16 CHICKEN_ACTOR_LAST = CHICKEN_ACTOR_FIRST + CHICKEN_RECORDS - 1;

// The spot of a farm tile code, or -1.
int farm_spot(u16 code) {
    for (int k = 0; k < 6; ++k)
        if (FARM_SPOT_CODES[k] == code) return k;
    return -1;
}

void to_spot(u8* wram, CpuRegs* cpu, u16 spot) {
    cpu->a = spot;
    item_send_to_spot(wram, cpu);
}

// The tile code one tile ahead, 6 pixels beyond (property word 2).
u16 place_ahead(u8* wram, CpuRegs* cpu) {
    item_front_position(wram, cpu, 1, 6);
    cpu->a = 2;
    item_front_tile_props(wram, cpu);
    return cpu->x;
}

}  // namespace

void item_put_at_special_tile(u8* wram, CpuRegs* cpu) {
    const u8 map = dp_rd8(wram, cpu, w_map_id);
    if (map <= FARM_LAST_MAP) {
        const int spot = farm_spot(place_ahead(wram, cpu));
        if (spot >= 0) to_spot(wram, cpu, static_cast<u16>(spot));
        else item_throw_ahead(wram, cpu);
        return;
    }
    if (map < VILLAGE_FIRST_MAP || map > VILLAGE_LAST_MAP) {
        item_throw_ahead(wram, cpu);
        return;
    }
    const u16 code = place_ahead(wram, cpu);
    if (code == TILE_SPECIAL) {
        if (wram_rd8(wram, w_item_carried) == ITEM_SPOT_EVENT && wram_rd8(wram, w_hour) <= HOUR_LAST_SPOT_EVENT &&
            !item_event_test(wram, 6, EVENT6_SPOT_EVENT)) {
            actor_spawn_call(wram, cpu, actor_spawn, SITE_SPOT_EVENT, SPOT_EVENT_SLOT, SPOT_EVENT_GROUP, SPOT_EVENT_SCRIPT);
            item_event_set(wram, 6, EVENT6_SPOT_EVENT);
        }
        to_spot(wram, cpu, VILLAGE_SPOT_240);
    } else if (code == TILE_VILLAGE_SPOT) {
        to_spot(wram, cpu, VILLAGE_SPOT_244);
    } else {
        item_throw_ahead(wram, cpu);
    }
}

void item_throw_ahead(u8* wram, CpuRegs* cpu) {
    wram_wr8(wram, w_item_carried, 0);
    item_graphics(wram, cpu, ITEM_GFX_THROWN);
    item_front_position(wram, cpu, 2, 0);
    item_set_front_position(wram, cpu);
    item_set_state(wram, ITEM_STATE_REMOVE);
}

void item_send_to_spot(u8* wram, CpuRegs* cpu) {
    const u32 record = ITEM_SPOT_POSITIONS + static_cast<u16>(4 * cpu->a);
    wram_wr16(wram, HELD_X, rc_read16(wram, record));
    wram_wr16(wram, HELD_Y, rc_read16(wram, record + 2));
    wram_wr16(wram, HELD_ANIM, ANIM_TO_SPOT);
    wram_wr8(wram, w_item_carried, 0);
    item_set_state(wram, ITEM_STATE_REMOVE);
}

void item_state_put_ground(u8* wram, CpuRegs* cpu) {
    const u16 code = place_ahead(wram, cpu);
    for (u16 ground : OPEN_GROUND)
        if (code == ground) {
            item_lay_as_tile(wram, cpu);
            return;
        }
    const int spot = farm_spot(code);
    if (spot >= 0) to_spot(wram, cpu, static_cast<u16>(spot));
    else player_set_action(wram, cpu, PLAYER_ACT_STAND);  // tried again at the next run
}

void item_state_put_animal(u8* wram, CpuRegs* cpu) {
    const u8 item = wram_rd8(wram, w_item_carried);
    const u8 slot = wram_rd8(wram, w_carried_actor);
    if (item != ITEM_ANIMAL) {
        // A chicken: its record takes this map and the spot ahead. A carried actor that is no
        // chicken's slot has no record: the item only leaves the hands.
        if (slot < CHICKEN_ACTOR_FIRST || slot > CHICKEN_ACTOR_LAST) {
            item_release_and_end(wram, cpu);
            wram_wr8(wram, w_item_carried, 0);
            return;
        }
        cpu->a = static_cast<u16>(slot - CHICKEN_ACTOR_FIRST);
        rc_call_long(wram, cpu, SITE_ANIMAL_PTR, ANIMAL_BANK, animal_chicken_ptr);
        animal_wr8(wram, cpu, CHICKEN_LOCATION, dp_rd8(wram, cpu, w_map_id));
        animal_wr8(wram, cpu, CHICKEN_FLAGS, static_cast<u8>(animal_rd8(wram, cpu, CHICKEN_FLAGS) & ~CHICKEN_FLAG_CARRIED));
        animal_wr16(wram, cpu, CHICKEN_X, wram_rd16(wram, w_front_x));
        animal_wr16(wram, cpu, CHICKEN_Y, wram_rd16(wram, w_front_y));
    }
    const u16 script = item == ITEM_CHICK ? SCRIPT_CHICK : item == ITEM_HEN ? SCRIPT_HEN : SCRIPT_ANIMAL;
    actor_spawn_call(wram, cpu, actor_spawn_at, SITE_ANIMAL_SPAWN, slot, 0, script);
    item_release_and_end(wram, cpu);
    wram_wr8(wram, w_item_carried, 0);
}
