// Putting an item down where it is used: into a shipping bin (shipped before five), onto a trough
// or feeding slot (the fodder), into the incubator (an egg), or laid on the map as its tile. An item
// that fits none of these goes on to the special places and the throw (item_put_place.cpp).
#include "game/farm/animal_access.h"
#include "game/farm/item.h"
#include "game/farm/player.h"
#include "game/world/actor.h"
#include "game/world/map_tiles.h"
#include "game/world/tile_draw.h"
#include "game/world/tile_seq.h"
#include "machine/rc.h"

namespace {

// Tags passed as the call site of each long call below; each one is used by exactly one call.
constexpr u16 SITE_BIN_SEQ = 0x9112, SITE_EGG_SPAWN = 0x9168, SITE_EGG_ADD = 0x9183;
constexpr u16 SITE_EGG_CELL = 0x91A0, SITE_EGG_HAPPINESS = 0x91B4, SITE_LAY_DRAW = 0x9232;

// Map ids 0 through 3 count as the farm. The bin also accepts the barn and the coop.
constexpr u8 FARM_LAST_MAP = 3;
// The hour test is inclusive. At hour 16 the ship value is still added. From hour 17 on, the bin
// takes the item but adds nothing.
constexpr u8 HOUR_LAST_SHIPPED = 16;
constexpr u16 TILE_BIN = 242, TILE_INCUBATOR = 247;
// Fodder tiles run from 226 to 238 inclusive, 13 codes in all. Code minus 226 picks a word of
// FEED_SLOT_BITS; for example, code 229 reads the word at offset 6.
constexpr u16 TILE_FEED_FIRST = 226, TILE_FEED_LAST = 238;
constexpr u16 SEQ_BIN_FARM = 36, SEQ_BIN_BARN = 37, SEQ_BIN_COOP = 38;
constexpr u16 EGG_ACTOR_SLOT = 20;
constexpr u8 ACTOR_EGG_IN_USE = 3;
constexpr u16 INCUBATOR_CELL = 161, INCUBATOR_X = 224, INCUBATOR_Y = 176;
constexpr i16 INCUBATOR_HAPPINESS = 5;

}  // namespace

// The tile two tiles ahead (offset 0) is read through property word 0. Only an item with a nonzero
// ship value, facing tile 242, is binned. Anything else passes on to the incubator test and then
// to item_put_at_special_tile.
void item_state_bin(u8* wram, CpuRegs* cpu) {
    const u8 map = dp_rd8(wram, cpu, w_map_id);
    if (map <= FARM_LAST_MAP || map == MAP_BARN || map == MAP_COOP) {
        item_front_position(wram, cpu, 2, 0);
        cpu->a = 0;
        item_front_tile_props(wram, cpu);
        const u8 value = item_ship_value(wram);
        if (cpu->x == TILE_BIN && value != 0) {
            // A late item is still released and the bin sequence still plays; only the shipped sum
            // is skipped.
            if (wram_rd8(wram, w_hour) <= HOUR_LAST_SHIPPED) {
                cpu->a = value;
                item_add_shipped(wram, cpu);
            }
            item_release_sprite(wram, cpu);
            // The barn plays sequence 37, the coop 38, and every farm map 36.
            cpu->a = map == MAP_BARN ? SEQ_BIN_BARN : map == MAP_COOP ? SEQ_BIN_COOP : SEQ_BIN_FARM;
            rc_call_long(wram, cpu, SITE_BIN_SEQ, TILE_SEQ_BANK, tile_seq_start);
            // The player waits for the bin's sequence; item_state_end gives the control back.
            item_set_state(wram, ITEM_STATE_END);
            player_drop_flags(wram, cpu, PLAYER_FLAG_ACTIVE);
            wram_wr8(wram, w_item_carried, 0);
            return;
        }
    }
    item_put_egg_in_incubator(wram, cpu);
}

// Only an egg placed on tile 247 in the coop, while the incubating bit in event word 10 is clear,
// goes in. Setting that bit below turns away any further egg until something clears it.
void item_put_egg_in_incubator(u8* wram, CpuRegs* cpu) {
    if (wram_rd8(wram, w_item_carried) == ITEM_EGG && dp_rd8(wram, cpu, w_map_id) == MAP_COOP) {
        item_front_position(wram, cpu, 1, 0);
        cpu->a = 0;
        item_front_tile_props(wram, cpu);
        if (cpu->x == TILE_INCUBATOR && !item_event_test(wram, 10, EVENT10_INCUBATING)) {
            actor_spawn_call(wram, cpu, actor_spawn_at, SITE_EGG_SPAWN, EGG_ACTOR_SLOT, 0, 0);
            // Marks the actor record that w_actor_ptr points at after the spawn with value 3.
            rc_write8(wram, dp_rd24(wram, cpu, w_actor_ptr), ACTOR_EGG_IN_USE);
            cpu->a = CHICKEN_KIND_EGG;
            rc_call_long(wram, cpu, SITE_EGG_ADD, ANIMAL_BANK, animal_add_chicken);
            item_event_set(wram, 10, EVENT10_INCUBATING);
            cpu->a = INCUBATOR_CELL;
            cpu->x = INCUBATOR_X;
            cpu->y = INCUBATOR_Y;
            // The incubator cell is always redrawn at the fixed point 224,176, wherever the player
            // stands.
            rc_call_long(wram, cpu, SITE_EGG_CELL, MAP_BANK, map_set_cell);
            item_release_and_end(wram, cpu);
            wram_wr8(wram, w_item_carried, 0);
            farm_happiness_by(wram, cpu, SITE_EGG_HAPPINESS, INCUBATOR_HAPPINESS);
            return;
        }
    }
    item_put_at_special_tile(wram, cpu);
}

// The carried id is cleared before any test. A fodder that falls through to item_state_bin
// therefore never matches the egg test, the event item test, or any other w_item_carried test
// further down the chain.
void item_state_trough(u8* wram, CpuRegs* cpu) {
    wram_wr8(wram, w_item_carried, 0);
    item_front_position(wram, cpu, 1, 6);
    cpu->a = 0;
    item_front_tile_props(wram, cpu);
    const u8 map = dp_rd8(wram, cpu, w_map_id);
    const u16 code = cpu->x;
    if ((map != MAP_BARN && map != MAP_COOP) || code < TILE_FEED_FIRST || code > TILE_FEED_LAST) {
        item_state_bin(wram, cpu);
        return;
    }
    const u32 count = map == MAP_BARN ? w_troughs_filled : w_feeders_filled;
    const u32 mask = map == MAP_BARN ? w_cows_fed : w_feeders_full;
    // The slot bit is ORed in, so filling a slot twice leaves the mask unchanged, while the count
    // below still rises by one each time.
    wram_wr16(wram, mask, static_cast<u16>(wram_rd16(wram, mask) | rc_read16(wram, FEED_SLOT_BITS + 2u * (code - TILE_FEED_FIRST))));
    wram_wr8(wram, count, static_cast<u8>(wram_rd8(wram, count) + 1));
    item_lay_as_tile(wram, cpu);
}

// Draws the item's laid tile (byte 0 of its tile record) at the spot one tile ahead with offset 6,
// then ends the object.
void item_lay_as_tile(u8* wram, CpuRegs* cpu) {
    item_front_position(wram, cpu, 1, 6);
    cpu->a = item_laid_tile(wram);
    cpu->x = wram_rd16(wram, w_front_x);
    cpu->y = wram_rd16(wram, w_front_y);
    rc_call_long(wram, cpu, SITE_LAY_DRAW, TILE_DRAW_BANK, tile_draw);
    item_release_and_end(wram, cpu);
    wram_wr8(wram, w_item_carried, 0);
}
