// Items by id: the handler table of ids 1..90, and the handlers that do more than run their family's
// state machine: the crops that count their shipments and the things that belong to a numbered
// place.
#include "game/farm/item.h"
#include "game/flow/modes.h"
#include "game/world/map_tiles.h"
#include "game/world/tile_draw.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_PLACE_REFUSED = 0x94C2, SITE_PLACE_TAKEN = 0x94F5;

constexpr u8 ITEM_PLACE_FIRST = 30;  // ids 30..34: kind id - 29
constexpr u32 PLACE_KIND = 0x7E09AC;  // u8: the kind of the place that takes a place-thing back
constexpr u32 PLACE_X = 0x7E09AD, PLACE_Y = 0x7E09AF;  // u16 each: that place in pixels
constexpr u16 TILE_PLACE_REFUSED = 252, CELL_PLACE_TAKEN = 161;
constexpr u16 MSG_WRONG_PLACE = 909;

// The crops' words in w_kind_counts by id - 16: corn, tomato, potato, turnip lie at words 0, 1, 3, 2.
constexpr u8 CROP_COUNT_WORD[4] = {0, 1, 3, 2};

template <u16 kind>
void place_thing(u8* wram, CpuRegs* cpu) {
    cpu->a = kind;
    item_place_at_spot(wram, cpu);
}

constexpr RcRoutine P = item_plain, N = item_no_handler, G = item_run_ground_state;
constexpr RcRoutine E = item_run_state, C = item_count_crop_shipped, A = item_run_animal_state;
constexpr RcRoutine T = item_pick_tool, O = item_accept_offer, H = item_offer_to_carried;

}  // namespace

// Entry id - 1.
const RcRoutine item_handlers[ITEM_ID_LAST] = {
    E, E, E, E, E, E, E, E,                                   // 1..8 edible
    P, P, P, P,                                               // 9..12
    G, G, G,                                                  // 13..15 laid on the ground
    C, C, C, C,                                               // 16..19 crops
    P, P, P, P, P, P,                                         // 20..25
    item_run_feed_state,                                      // 26 fodder
    H, H, H,                                                  // 27..29 offers kept in the hands
    place_thing<1>, place_thing<2>, place_thing<3>, place_thing<4>, place_thing<5>,  // 30..34
    N, P, A, A, N, N, A,                                      // 35..41
    T, T, T, T, T, T, T, T, T, T, T, T, T,                    // 42..54 tools in their places
    T, T, T, T, T, T, T, T, T, T, T, T, T,                    // 55..67
    O, O, O, O, O, H,                                         // 68..73 shop offers
    O, O, O, O, O, O, O, O, O, O, O, O, H,                    // 74..86
    G,                                                        // 87 lumber
    P, P, P,                                                  // 88..90
};

void item_plain(u8* wram, CpuRegs* cpu) {
    item_run_plain_state(wram, cpu);
}

void item_no_handler(u8*, CpuRegs*) {}

void item_count_crop_shipped(u8* wram, CpuRegs* cpu) {
    item_run_plain_state(wram, cpu);
    if (!item_event_test(wram, 2, EVENT2_SHIPPED)) return;
    const u32 word = w_kind_counts + 2u * CROP_COUNT_WORD[(item_id(wram) - ITEM_CORN) & 3];
    wram_wr16(wram, word, static_cast<u16>(wram_rd16(wram, word) + 1));
}

void item_place_at_spot(u8* wram, CpuRegs* cpu) {
    const u8 kind = static_cast<u8>(cpu->a);
    if (item_event_test(wram, 13, EVENT13_PLACE_VANISH)) {
        item_release_and_end(wram, cpu);
        wram_wr8(wram, w_item_carried, 0);
        item_reset_player_action(wram, cpu);
        item_event_set(wram, 13, EVENT13_PLACE_DONE);
        return;
    }
    if (item_state(wram) == ITEM_STATE_NEW) {
        cpu->x = wram_rd16(wram, PLACE_X);
        cpu->y = wram_rd16(wram, PLACE_Y);
        if (wram_rd8(wram, PLACE_KIND) != kind) {
            // The wrong place: it shows the refused tile and the thing vanishes.
            cpu->a = TILE_PLACE_REFUSED;
            rc_call_long(wram, cpu, SITE_PLACE_REFUSED, TILE_DRAW_BANK, tile_draw);
            item_release_and_end(wram, cpu);
            wram_wr8(wram, w_item_carried, 0);
            item_reset_player_action(wram, cpu);
            item_message(wram, cpu, MSG_WRONG_PLACE);
            return;
        }
        cpu->a = CELL_PLACE_TAKEN;
        rc_call_long(wram, cpu, SITE_PLACE_TAKEN, MAP_BANK, map_set_cell);
    }
    item_run_plain_state(wram, cpu);
    if (item_state(wram) == ITEM_STATE_PUT_DOWN) item_event_set(wram, 13, EVENT13_PLACE_DONE);
}
