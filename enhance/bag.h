// The crop bag: up to nine crops and products carried besides the item above the head. The bag
// button puts the carried item in, takes the last one out, and, held for a second on the spot where
// the player last shipped by hand, ships the whole bag item by item. The pause menu shows it and
// takes any item out. Its contents are enh_link.crop_bag (they travel in the diary); all of it runs
// in bag_filter_joypad, the host's third joypad filter (enh.h).
#pragma once

#include "base/types.h"

constexpr i32 BAG_CELLS = 9;
// The game's player action 4: lift the item that w_item_carried names.
constexpr u16 BAG_ACTION_LIFT = 4;

struct CropBagState {
    i32 take_out_index;  // a take-out request of the pause menu, -1 none
    u8 button_prev;      // last frame's bag button
    i32 ship_state;      // BAG_SHIP_*
    i32 ship_frames;     // frames in the current shipping state
    i32 hold_frames;     // frames the button has been held since a press with free hands, -1 none
    u32 shipped_prev;    // last frame's w_shipped_today
    // Where the player last shipped by hand: tile (16 pixels), facing and day.
    u8 spot_known;
    i32 spot_x, spot_y;
    u32 spot_facing;
    u32 spot_day;
};

constexpr i32 BAG_SHIP_IDLE = 0, BAG_SHIP_TAKE = 1, BAG_SHIP_THROW = 2, BAG_SHIP_WAIT = 3;

extern CropBagState bag_state;

// The number of items in the bag (the leading non-zero cells).
i32 bag_count();
// Hands the last item over: its cell cleared, w_item_carried set, and the player's action 4 (lift
// what is held), with enh_link.bag_item_handed telling the lift that nothing came off the map.
void bag_take_last_out();
// The items into out[9] (the rest zero); the count. 0 and nine zeros unless CropBag and PauseMenu.
i32 bag_copy_contents(u8 out[BAG_CELLS]);
// A take-out of item k asked by the pause menu, carried out by the next bag_filter_joypad once the
// player's hands are free. False when refused (the bag off, or k not in it).
bool bag_request_take_out(i32 k);
// The player stands on the learned shipping spot: same tile, facing and day, on the farm, before
// 17:00.
bool bag_at_shipping_spot();

// Drops a hand-over out of the bag or a shipping step still pending (after a machine state was
// loaded, enh_state_restored).
void bag_drop_pending();
// The state as at start (the contents stay in enh_link).
void bag_globals_reset();
