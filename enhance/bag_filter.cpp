// The crop bag's joypad filter: the bag button, the shipping sequence and the pause menu's take-out
// requests, once per frame before the joypad word reaches the game.
#include <cstddef>

#include "enhance/bag.h"
#include "enhance/enh.h"
#include "enhance/link.h"
#include "game/engine/sprite.h"
#include "game/engine/wram_map.h"
#include "game/farm/item.h"
#include "host/launcher/launcher.h"
#include "machine/bus.h"
#include "machine/rc.h"
#include "machine/wram.h"

constexpr u16 BAG_FLAG_HOLDING = 0x0002;  // w_player_flags: an item above the head
constexpr u16 BAG_ACTION_WALK = 9;
constexpr u8 BAG_MODE_FREE_PLAY = 1;
constexpr u8 BAG_LAST_MAP = 86;
constexpr u16 BAG_DIRECTIONS = 0x0F00;
constexpr i32 BAG_STATE_FRAMES_MAX = 180;
constexpr i32 BAG_PRESS_FRAMES = 2;
constexpr i32 BAG_SHIPMENT_FRAMES = 120;
// Frames the button must stay down, counted from the press, before a shipment starts.
constexpr i32 BAG_HOLD_TO_SHIP = 60;

static bool bag_player_holds(const u8* wram) {
    return (wram_rd16(wram, w_player_flags) & BAG_FLAG_HOLDING) != 0;
}

static bool bag_player_free(const u8* wram) {
    const u16 action = wram_rd16(wram, w_player_action);
    // Free means standing (0) or walking (9).
    return action == 0 || action == BAG_ACTION_WALK;
}

static void bag_message(const char* english) {
    launcher_services.status_show(launcher_services.translate(english));
}

// A hand-over out of the bag that the game did not take (the lift never ran: the action is no
// longer 4 and nothing is carried) leaves no mark, so the next lift of a field crop still redraws
// its cell.
static void bag_forget_lost_hand_over(const u8* wram) {
    if (enh_link.bag_item_handed != 0 && wram_rd16(wram, w_player_action) != BAG_ACTION_LIFT &&
        wram_rd8(wram, w_item_carried) == 0)
        enh_link.bag_item_handed = 0;
}

// Step 5: the spot of the last manual shipment, learned from the shipped total.
static void bag_learn_spot(const u8* wram, u32 shipped_before, u32 shipped) {
    CropBagState& s = bag_state;
    // A rising daily total means this frame shipped by hand, so the tile, facing and day are
    // recorded; a falling one forgets the spot; an unchanged one keeps it.
    if (shipped_before < shipped) {
        s.spot_known = 1;
        s.spot_x = wram_rd16(wram, w_player_x) >> 4;
        s.spot_y = wram_rd16(wram, w_player_y) >> 4;
        s.spot_facing = wram_rd16(wram, w_player_facing);
        s.spot_day = wram_rd8(wram, w_day);
    } else if (shipped < shipped_before) {
        s.spot_known = 0;
    }
}

// Step 6: one frame of the shipping sequence.
static u16 bag_ship_step(u8* wram, u16 pad, bool shipped_grew) {
    CropBagState& s = bag_state;
    // Any direction or a state outlasting 180 frames ends the sequence, e.g. ship_frames 180 would
    // become 181 and abort.
    if ((pad & BAG_DIRECTIONS) != 0 || s.ship_frames + 1 > BAG_STATE_FRAMES_MAX) {
        s.ship_state = BAG_SHIP_IDLE;
        return pad;
    }
    ++s.ship_frames;
    const bool holds = bag_player_holds(wram), free = bag_player_free(wram);
    switch (s.ship_state) {
    case BAG_SHIP_TAKE: {
        // TAKE waits while the hands are busy.
        if (holds || !free) return pad;
        const i32 n = bag_count();
        // The bag must be non-empty, the player still on the spot, and the byte at ITEM_TILE_VALUE
        // + 2 * item + 1 for the last item non-zero; otherwise shipping ends.
        if (n == 0 || !bag_at_shipping_spot() || rc_read8(wram, ITEM_TILE_VALUE + 2u * enh_link.crop_bag[n - 1] + 1) == 0) {
            s.ship_state = BAG_SHIP_IDLE;
            return pad;
        }
        bag_take_last_out();
        s.ship_state = BAG_SHIP_THROW;
        s.ship_frames = 0;
        return pad;
    }
    case BAG_SHIP_THROW:
        // THROW waits until the handed item is above the head, then adds A for this frame and
        // moves to WAIT.
        if (!holds || !free) return pad;
        if (!bag_at_shipping_spot()) {
            s.ship_state = BAG_SHIP_IDLE;
            return pad;
        }
        s.ship_state = BAG_SHIP_WAIT;
        s.ship_frames = 0;
        return static_cast<u16>(pad | JOY_A);
    default:
        // WAIT adds A on its first two frames, three A frames counting THROW's; a grown total
        // loops back to TAKE for the next item, and 120 frames without one ends the sequence.
        if (s.ship_frames <= BAG_PRESS_FRAMES) return static_cast<u16>(pad | JOY_A);
        if (shipped_grew) {
            s.ship_state = BAG_SHIP_TAKE;
            s.ship_frames = 0;
        } else if (s.ship_frames > BAG_SHIPMENT_FRAMES) {
            s.ship_state = BAG_SHIP_IDLE;
        }
        return pad;
    }
}

// Step 7.1: the carried item into the bag.
static void bag_put_in(u8* wram) {
    const u8 item = wram_rd8(wram, w_item_carried);
    const i32 n = bag_count();
    // A refused item or a full bag only shows a status message.
    if (!enh_bag_item_allowed(item)) {
        bag_message("That does not go in the bag.");
        return;
    }
    if (n == BAG_CELLS) {
        bag_message("The bag is full (9).");
        return;
    }
    // Only a slot in use, carrying this item, in carry state counts; with none found, neither the
    // hands nor the bag change.
    for (u32 k = 0; k < SPR_OBJECT_SLOT_COUNT; ++k) {
        const u32 slot = w_object_slots + SPR_OBJECT_SLOT_SIZE * k;
        if ((wram_rd8(wram, slot + offsetof(HeldItem, flags)) & HELD_IN_USE) == 0 ||
            wram_rd8(wram, slot + offsetof(HeldItem, item)) != item ||
            wram_rd8(wram, slot + offsetof(HeldItem, state)) != ITEM_STATE_CARRY)
            continue;
        // The game's drop state empties the player's hands.
        wram_wr8(wram, slot + offsetof(HeldItem, state), ITEM_STATE_DROP);
        enh_link.crop_bag[n] = item;
        return;
    }
}

// Step 7: the bag button.
static void bag_button_step(u8* wram, bool pressed, bool held) {
    CropBagState& s = bag_state;
    const bool holds = bag_player_holds(wram);
    if (pressed && holds) {
        s.hold_frames = -1;
        // A press while holding puts in only when the action is 2 or less.
        if (wram_rd16(wram, w_player_action) <= 2) bag_put_in(wram);
        return;
    }
    if (pressed) {
        // A press with empty hands starts counting a hold.
        s.hold_frames = 1;
        return;
    }
    if (s.hold_frames < 0) return;
    if (held) {
        const i32 old = s.hold_frames++;
        // Starts shipping on the frame old reaches 59, the 60th frame since the press; if the
        // checks fail then, counting goes on and can no longer start it.
        if (old == BAG_HOLD_TO_SHIP - 1 && !holds && bag_player_free(wram) && bag_count() > 0 && bag_at_shipping_spot()) {
            s.hold_frames = -1;
            s.ship_state = BAG_SHIP_TAKE;
            s.ship_frames = 0;
        }
        return;
    }
    // A release before shipping began, a short tap or a failed hold, takes the last item out when
    // the hands are free.
    s.hold_frames = -1;
    if (!holds && bag_player_free(wram) && bag_count() > 0) bag_take_last_out();
}

// Step 8: the pause menu's take-out of item k, once the hands are free.
static void bag_take_out_step(u8* wram) {
    CropBagState& s = bag_state;
    // The request stays pending until the hands are free.
    if (bag_player_holds(wram) || !bag_player_free(wram)) return;
    const i32 k = s.take_out_index, n = bag_count();
    s.take_out_index = -1;
    // The bag may have shrunk since the request; such a request is dropped.
    if (k >= n) return;
    const u8 item = enh_link.crop_bag[k];
    // Rotates item k to the end so bag_take_last_out hands it over, e.g. {A, B, C} with k 0
    // becomes {B, C, A} and A is handed.
    for (i32 i = k; i + 1 < n; ++i) enh_link.crop_bag[i] = enh_link.crop_bag[i + 1];
    enh_link.crop_bag[n - 1] = item;
    bag_take_last_out();
}

u16 bag_filter_joypad(u16 pad, bool bag_button) {
    CropBagState& s = bag_state;
    u8* wram = mach_wram;
    bag_forget_lost_hand_over(wram);
    // An edge: true only on the frame the button goes down.
    const bool pressed = bag_button && s.button_prev == 0;
    s.button_prev = bag_button ? 1 : 0;
    enh_link.wife_helps_on = enh_settings->WifeHelps ? 1 : 0;
    if (!enh_settings->CropBag) {
        enh_link.crop_bag_on = 0;
        s.ship_state = BAG_SHIP_IDLE;
        s.take_out_index = -1;
        return pad;
    }
    enh_link.crop_bag_on = enh_settings->PauseMenu ? 1 : 0;
    // Outside free play of a game in progress on maps up to 86, shipping and any request are
    // dropped; hold_frames is kept.
    if (!enh_settings->PauseMenu || !enh_game_in_progress(wram) || wram_rd8(wram, w_map_id) > BAG_LAST_MAP ||
        wram_rd8(wram, w_mode) != BAG_MODE_FREE_PLAY) {
        s.ship_state = BAG_SHIP_IDLE;
        s.take_out_index = -1;
        return pad;
    }
    // The spot is learned before the shipping step, so shipped_grew and the spot see the same
    // frame's total.
    const u32 shipped = wram_rd24(wram, w_shipped_today), shipped_before = s.shipped_prev;
    bag_learn_spot(wram, shipped_before, shipped);
    s.shipped_prev = shipped;
    // A running shipment takes priority; the button is read only when no take-out is pending.
    if (s.ship_state != BAG_SHIP_IDLE) return bag_ship_step(wram, pad, shipped_before < shipped);
    if (s.take_out_index < 0) {
        bag_button_step(wram, pressed, bag_button);
        return pad;
    }
    bag_take_out_step(wram);
    return pad;
}
