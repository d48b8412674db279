// The wife's offer of help: an A press while facing her, on a day she may offer, is taken out of the
// joypad word and raises the offer dialog. The press stays held back until A is released.
#include "enhance/enh.h"
#include "enhance/link.h"
#include "enhance/wife.h"
#include "machine/bus.h"
#include "machine/wram.h"
#include "game/engine/wram_map.h"

namespace {

constexpr u16 HEARTS_TO_OFFER = 950;
constexpr u8 LAST_OFFER_HOUR = 17;
constexpr u8 LAST_OFFER_MAP = 86;
constexpr u16 PLAYER_BUSY = 1u << 4;
constexpr u16 TALK_BIT = 1u << 14;
constexpr i32 FACE_REACH = 12;

u8 wife_swallow_a = 0;
u16 wife_prev_pad = 0;

i32 distance(i32 a, i32 b) {
    return a > b ? a - b : b - a;
}

// Every condition of an offer, in the order the game's state is read.
bool offer_allowed(const u8* wram, u16 previous) {
    const WifeState& w = wife_state;
    if ((previous & JOY_A) || !enh_settings->WifeHelps || !enh_game_in_progress(wram) || w.offers_done) return false;
    const i32 k = wife_index(wram);
    if (k < 0 || w.talks_today <= 0) return false;
    const i32 today = wife_absolute_day(wram);
    if (w.day != today || wram_rd16(wram, w_hearts + 2u * static_cast<u32>(k)) < HEARTS_TO_OFFER) return false;
    const u16 until = enh_link.help_until_day;
    if (wram_rd8(wram, w_hour) > LAST_OFFER_HOUR || (until != 0 && until >= today)) return false;
    if (!wife_actor_is_hers(wram) || wram_rd8(wram, w_map_id) > LAST_OFFER_MAP) return false;
    if ((wram_rd16(wram, w_player_flags) & PLAYER_BUSY) || (wram_rd16(wram, w_event_word(0)) & TALK_BIT)) return false;
    const WifeCell front = WIFE_STEP_PIXELS[wram_rd16(wram, w_player_facing) & 3];
    return distance(wram_rd16(wram, WIFE_ACTOR + ACTOR_X), wram_rd16(wram, w_player_x) + front.x) <= FACE_REACH &&
           distance(wram_rd16(wram, WIFE_ACTOR + ACTOR_Y), wram_rd16(wram, w_player_y) + front.y) <= FACE_REACH;
}

}  // namespace

u16 wife_filter_joypad(u16 pad) {
    if (!(pad & JOY_A)) {
        wife_prev_pad = pad;
        wife_swallow_a = 0;
        return pad;
    }
    const u16 previous = wife_prev_pad;
    wife_prev_pad = pad;
    if (wife_swallow_a) return static_cast<u16>(pad & ~JOY_A);
    if (!offer_allowed(mach_wram, previous)) return pad;
    wife_state.offer_raised = 1;
    wife_swallow_a = 1;
    return static_cast<u16>(pad & ~JOY_A);
}

bool wife_take_offer() {
    const bool raised = wife_state.offer_raised != 0;
    wife_state.offer_raised = 0;
    return raised;
}

void wife_offer_globals_reset() {
    wife_swallow_a = 0;
    wife_prev_pad = 0;
}
