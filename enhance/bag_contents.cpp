// The crop bag's contents: counting, handing the last item over, the pause menu's view and requests,
// and the learned shipping spot.
#include <cstring>

#include "enhance/bag.h"
#include "enhance/enh.h"
#include "enhance/link.h"
#include "game/engine/wram_map.h"
#include "machine/wram.h"

// The start state: no take-out request (-1), shipping idle, no hold in progress (-1) and no known
// spot; bag_globals_reset writes the same values.
CropBagState bag_state = {-1, 0, BAG_SHIP_IDLE, 0, -1, 0, 0, 0, 0, 0, 0};

constexpr u8 BAG_LAST_FARM_MAP = 3;
constexpr u8 BAG_SHIPPING_CLOSES = 17;

i32 bag_count() {
    i32 n = 0;
    while (n < BAG_CELLS && enh_link.crop_bag[n] != 0) ++n;
    return n;
}

void bag_take_last_out() {
    const i32 n = bag_count();
    // An empty bag changes nothing.
    if (n == 0) return;
    const u8 item = enh_link.crop_bag[n - 1];
    enh_link.crop_bag[n - 1] = 0;
    wram_wr8(mach_wram, w_item_carried, item);
    enh_link.bag_item_handed = 1;
    // Action 4 makes the game lift the item just written to w_item_carried.
    wram_wr16(mach_wram, w_player_action, BAG_ACTION_LIFT);
}

static bool bag_enabled() {
    return enh_settings->CropBag != 0 && enh_settings->PauseMenu != 0;
}

i32 bag_copy_contents(u8 out[BAG_CELLS]) {
    // Zeroed before the check, so a disabled bag yields nine zeros.
    std::memset(out, 0, BAG_CELLS);
    if (!bag_enabled()) return 0;
    const i32 n = bag_count();
    std::memcpy(out, enh_link.crop_bag, static_cast<size_t>(n));
    return n;
}

bool bag_request_take_out(i32 k) {
    if (!bag_enabled() || k < 0 || k >= bag_count()) return false;
    bag_state.take_out_index = k;
    return true;
}

bool bag_at_shipping_spot() {
    const CropBagState& s = bag_state;
    const u8* wram = mach_wram;
    // Tiles are pixels shifted right by 4, e.g. x 200 gives tile 12; maps 0..3 count as the farm.
    return s.spot_known != 0 && wram_rd16(wram, w_player_x) >> 4 == s.spot_x &&
           wram_rd16(wram, w_player_y) >> 4 == s.spot_y && wram_rd16(wram, w_player_facing) == s.spot_facing &&
           wram_rd8(wram, w_day) == s.spot_day && wram_rd8(wram, w_map_id) <= BAG_LAST_FARM_MAP &&
           wram_rd8(wram, w_hour) < BAG_SHIPPING_CLOSES;
}

void bag_drop_pending() {
    // Only pending work is dropped; the learned spot, button_prev and shipped_prev stay.
    bag_state.take_out_index = -1;
    bag_state.ship_state = BAG_SHIP_IDLE;
    bag_state.ship_frames = 0;
    bag_state.hold_frames = -1;
}

void bag_globals_reset() {
    bag_state = CropBagState{-1, 0, BAG_SHIP_IDLE, 0, -1, 0, 0, 0, 0, 0, 0};
}
