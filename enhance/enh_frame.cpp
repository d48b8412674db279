// The layer's per-frame work, its reset, and the settings it reads.
#include "base/hooks.h"
#include "enhance/bag.h"
#include "enhance/cheats.h"
#include "enhance/endless.h"
#include "enhance/enh.h"
#include "enhance/link.h"
#include "enhance/mouse.h"
#include "enhance/overlay.h"
#include "enhance/pause.h"
#include "enhance/sway.h"
#include "enhance/titleopt.h"
#include "enhance/wife.h"
#include "enhance/wsm.h"
#include "game/engine/wram_map.h"
#include "machine/machine.h"

// Zero-initialised, so every switch reads off; the pointer is never null, and
// enhance_reset_process_state points it here again.
static const Settings ENH_SETTINGS_OFF = {};
const Settings* enh_settings = &ENH_SETTINGS_OFF;

constexpr u8 DAYS_IN_SEASON = 30;
constexpr u8 LAST_SEASON = 3;

bool enh_game_in_progress(const u8* wram) {
    const u8 day = wram_rd8(wram, w_day);
    return day >= 1 && day <= DAYS_IN_SEASON && wram_rd8(wram, w_season) <= LAST_SEASON &&
           wram_rd8(wram, w_stamina_max) != 0;
}

// Null while no machine is current: enh_frame then stops after its work-RAM steps, and enh_reset
// hands the null on to overlay_clear.
static PpuState* enh_ppu() {
    return mach_current != nullptr ? mach_current->ppu : nullptr;
}

void enh_frame(u8* wram) {
    cheats_frame(wram);
    endless_frame(wram);
    sowing_frame(wram);
    wife_hide_indoor_actor(wram);
    // The picture steps run only with a PPU, between overlay_begin and overlay_commit; the two
    // crop switches in enh_link are refreshed only then too.
    PpuState* ppu = enh_ppu();
    if (ppu == nullptr) return;
    overlay_begin();
    titleopt_frame(wram, ppu);
    wsm_frame(wram, ppu);
    enh_link.walk_through_crops_on = enh_settings->WalkThroughCrops ? 1 : 0;
    enh_link.one_seed_on = enh_settings->OneSeedAtATime ? 1 : 0;
    sway_frame(wram, ppu);
    overlay_commit(ppu);
}

// Unlike enhance_reset_process_state, leaves enh_settings, sowing_parity, the mouse state and the
// bag's globals alone, and sets the cull margins straight to their start values.
void enh_reset() {
    wife_reset();
    clock_cheat_state = ClockCheatState{};
    endless_reset();
    titleopt_reset();
    enh_link.ending_shown = 0;
    sway_reset();
    pause_portraits_forget();
    overlay_clear(enh_ppu());
    wsm_cull_left = WSM_CULL_LEFT_START;
    wsm_cull_right = WSM_CULL_RIGHT_START;
}

void enh_state_restored() {
    enh_link.bag_item_handed = 0;
    bag_drop_pending();
}

void enhance_reset_process_state() {
    enh_settings = &ENH_SETTINGS_OFF;
    clock_cheat_state = ClockCheatState{};
    sowing_parity = 0;
    mouse_state = MouseState{};
    overlay_globals_reset();
    titleopt_globals_reset();
    pause_reset();
    bag_globals_reset();
    sway_reset();
    wsm_globals_reset();
    wife_reset();
    wife_offer_globals_reset();
    wife_dialog_globals_reset();
    endless_reset();
}
