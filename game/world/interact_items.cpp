// The places that give an item into the hands: fodder from the stock, the 19 item places, the
// hidden spots and the eggs of the coop. None asks whether the hands are free: the item given
// replaces one already carried.
#include "game/engine/wram_map.h"
#include "game/farm/animal.h"
#include "game/farm/field_probe.h"
#include "game/farm/item.h"
#include "game/farm/player.h"
#include "game/farm/stock.h"
#include "game/world/interact.h"
#include "game/world/interact_places.h"
#include "game/world/map_tiles.h"
#include "game/world/tile_draw.h"
#include "machine/rc.h"

namespace {

constexpr u16 FODDER_TAKEN = 0xFFFF;         // minus 1
constexpr u16 STOCK_REFUSED = 1;
constexpr u16 SPOT_MARK_TILE = 251, SPOT_EMPTY_CELL = 161;
constexpr u8 SPOT_ITEM_BASE = 29;            // spot item n is carried as item n + 29
constexpr u32 SPOT_TAKEN_WORD = 15;          // w_event_flags word 15: spot items taken today
constexpr u32 CHICKEN_PLACE_COUNT = 13;
constexpr u16 CHICKEN_PLACE_X_OFFSET = 8;    // a place's x is 8 right of its tile's left edge
constexpr u16 SITE_FODDER_ADD = 0xE2F3, SITE_SPOT_DRAW = 0xE5C8, SITE_SPOT_CELL = 0xE60B;
constexpr u16 SITE_EGG_FRONT = 0xE64A;

struct SpotPlace {
    u16 x, y;
};
constexpr SpotPlace SPOT_PLACES[8] = {
    {736, 416}, {16, 48}, {176, 144}, {448, 80}, {672, 48}, {80, 704}, {528, 592}, {528, 816},
};

void hold_item(u8* wram, CpuRegs* cpu, u8 item) {
    wram_wr8(wram, w_item_carried, item);
    dp_wr16(wram, cpu, w_player_action, PLAYER_ACT_HOLD_ITEM);
}

}  // namespace

void interact_take_fodder(u8* wram, CpuRegs* cpu) {
    cpu->a = FODDER_TAKEN;
    rc_call_long(wram, cpu, SITE_FODDER_ADD, STOCK_BANK, item_add_fodder);
    if (cpu->a != STOCK_REFUSED) hold_item(wram, cpu, ITEM_FODDER);
    interact_end(wram, cpu);
}

void interact_take_item_body(u8* wram, CpuRegs* cpu, u8 place) {
    hold_item(wram, cpu, rc_read8(wram, ITEM_PLACES + 4u * place));
    interact_end(wram, cpu);
}

void interact_spot_item_body(u8* wram, CpuRegs* cpu, u8 spot) {
    const SpotPlace& at = SPOT_PLACES[spot & 7];
    wram_wr16(wram, w_spot_pos, at.x);
    wram_wr16(wram, w_spot_pos + 2, at.y);
    cpu->a = SPOT_MARK_TILE;
    cpu->x = at.x;
    cpu->y = at.y;
    rc_call_long(wram, cpu, SITE_SPOT_DRAW, TILE_DRAW_BANK, tile_draw);

    const u8 item = wram_rd8(wram, w_place_items + (spot & 7));
    if (item != 0) {
        const u16 mask = rc_read16(wram, SPOT_ITEM_MASKS + 2u * static_cast<u8>(item - 1));
        if (!(mask & wram_rd16(wram, w_event_word(SPOT_TAKEN_WORD)))) {
            hold_item(wram, cpu, static_cast<u8>(item + SPOT_ITEM_BASE));
            interact_end(wram, cpu);
            return;
        }
    }
    cpu->a = SPOT_EMPTY_CELL;
    cpu->x = wram_rd16(wram, w_spot_pos);
    cpu->y = wram_rd16(wram, w_spot_pos + 2);
    rc_call_long(wram, cpu, SITE_SPOT_CELL, MAP_BANK, map_set_cell);
    interact_end(wram, cpu);
}

void interact_take_egg(u8* wram, CpuRegs* cpu) {
    cpu->a = 1;
    cpu->x = cpu->y = 0;
    rc_call_long(wram, cpu, SITE_EGG_FRONT, FIELD_FRONT_BANK, field_front_position);
    hold_item(wram, cpu, ITEM_EGG);
    interact_end(wram, cpu);

    const u16 x = static_cast<u16>(wram_rd16(wram, w_front_x) & ~0x000F);
    for (u32 place = 0; place < CHICKEN_PLACE_COUNT; ++place) {
        if (static_cast<u16>(rc_read16(wram, CHICKEN_HOME_POS + 4 * place) - CHICKEN_PLACE_X_OFFSET) != x) continue;
        const u16 mask = rc_read16(wram, EGG_PLACE_MASKS + 2 * place);
        wram_wr16(wram, w_animal_flags, static_cast<u16>(wram_rd16(wram, w_animal_flags) & mask));
        return;
    }
}
