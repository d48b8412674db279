// The crop sway's slots and its per-frame step.
#include "enhance/sway.h"

#include "enhance/enh.h"
#include "enhance/overlay.h"
#include "game/engine/wram_map.h"

// No slot active and no last tile (-1, -1), so the first sway_frame only records where the player
// stands.
SwayState sway_state = {{}, -1, -1, {}};

constexpr u8 SWAY_LAST_FARM_MAP = 3;
constexpr i32 SWAY_MAP_SIZE = 64;
constexpr u8 SWAY_CROP_FIRST = 30, SWAY_CROP_LAST = 111;

bool sway_is_crop(const u8* wram, i32 x, i32 y) {
    if (x < 0 || y < 0 || x >= SWAY_MAP_SIZE || y >= SWAY_MAP_SIZE) return false;
    const u8 code = wram_rd8(wram, w_map_tiles + static_cast<u32>(SWAY_MAP_SIZE * y + x));
    return code >= SWAY_CROP_FIRST && code <= SWAY_CROP_LAST;
}

// Three passes in order: an active slot already on (x, y), then the first inactive slot, then the
// slot with the largest frame. The chosen slot restarts at frame 0 with the new direction and
// amplitude.
void sway_slot_claim(i32 x, i32 y, i32 dir, i32 amplitude) {
    SwaySlot* slots = sway_state.slots;
    i32 pick = -1;
    for (i32 i = 0; i < SWAY_SLOTS && pick < 0; ++i)
        if (slots[i].active && slots[i].tile_x == x && slots[i].tile_y == y) pick = i;
    for (i32 i = 0; i < SWAY_SLOTS && pick < 0; ++i)
        if (!slots[i].active) pick = i;
    if (pick < 0) {
        pick = 0;
        for (i32 i = 1; i < SWAY_SLOTS; ++i)
            if (slots[i].frame > slots[pick].frame) pick = i;
    }
    SwaySlot& s = slots[pick];
    s.active = 1;
    s.tile_x = x;
    s.tile_y = y;
    s.frame = 0;
    s.dir = dir;
    s.amplitude = amplitude;
}

static void sway_end_all() {
    SwayState& st = sway_state;
    for (SwaySlot& s : st.slots) s = SwaySlot{};
    st.last_x = st.last_y = -1;
}

void sway_frame(u8* wram, PpuState* ppu) {
    SwayState& st = sway_state;
    // Off the farm maps (map id above 3) or with WalkThroughCrops off, every slot ends and the
    // last tile is forgotten. Coming back therefore never starts a sway from a stale tile.
    if (wram_rd8(wram, w_map_id) > SWAY_LAST_FARM_MAP || !enh_settings->WalkThroughCrops) {
        sway_end_all();
        return;
    }
    // Pixel positions shifted right by 4 give 16-pixel tile coordinates.
    const i32 x = wram_rd16(wram, w_player_x) >> 4, y = wram_rd16(wram, w_player_y) >> 4;
    if (st.last_x >= 0 && (st.last_x != x || st.last_y != y)) {
        // Horizontal movement sets the direction; purely vertical movement uses the parity of x +
        // y. For example, stepping to (5, 8) gives 13, odd, so +1.
        const i32 dir = x > st.last_x ? 1 : x < st.last_x ? -1 : ((x + y) & 1) != 0 ? 1 : -1;
        if (sway_is_crop(wram, st.last_x, st.last_y)) sway_slot_claim(st.last_x, st.last_y, dir, SWAY_AMPLITUDE_LEFT);
        if (sway_is_crop(wram, x, y)) sway_slot_claim(x, y, dir, SWAY_AMPLITUDE_ENTERED);
    }
    st.last_x = x;
    st.last_y = y;
    i32 count = 0;
    for (i32 i = 0; i < SWAY_SLOTS; ++i) {
        SwaySlot& s = st.slots[i];
        if (!s.active) continue;
        // A slot past its last frame holds frame 31 while the player stands on its tile, and ends
        // once the player is elsewhere.
        if (s.frame > SWAY_FRAMES - 1) {
            if (s.tile_x != x || s.tile_y != y) {
                s.active = 0;
                continue;
            }
            s.frame = SWAY_FRAMES - 1;
        }
        // sway_render_tile writes the overlay at index count and increments it; the slot advances
        // a frame, or ends when its tile is no longer a crop.
        if (sway_render_tile(wram, ppu, i, &count))
            ++s.frame;
        else
            s.active = 0;
    }
    // Overlays are added only after every slot is drawn, in slot order.
    for (i32 k = 0; k < count; ++k) overlay_add(st.overlays[k]);
}

void sway_reset() {
    sway_end_all();
}
