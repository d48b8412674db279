// The widescreen margins: the picture width and each frame's margins, scene code and culling window.
#include "enhance/wsm.h"

#include <algorithm>

#include "base/hooks.h"
#include "enhance/enh.h"
#include "game/engine/wram_map.h"
#include "ppu/ppu.h"

i32 wsm_scene_code = WSM_SCENE_CODE_START;
i32 wsm_margin_left = 0;
i32 wsm_margin_right = 0;

static float wsm_aspect = 0.0f;
// The margins in force came from a full-width scene, and how long a narrower target has waited.
static u8 wsm_hold = 0;
static i32 wsm_hold_frames = 0;
// How long a differing scene has waited.
static i32 wsm_scene_frames = 0;

constexpr i32 CORE_WIDTH = 256;
constexpr i32 LINES = 224;
constexpr u32 GAME_MAPS_END = 87;  // maps 0..86 are the game's own
constexpr u32 TITLE_SCENE = 60;    // without a game: the title, shown full width
constexpr u32 FULL_WIDTH_FIRST = 91, FULL_WIDTH_LAST = 95;

void wsm_set_aspect(float aspect) {
    wsm_aspect = aspect;
}

i32 wsm_side_margin() {
    if (!(wsm_aspect > 0.0f)) return WSM_MARGIN_MAX;
    const float e = (wsm_aspect * static_cast<float>(LINES) - static_cast<float>(CORE_WIDTH)) * 0.5f + 0.5f;
    if (!(e > 0.0f)) return 0;
    return e >= static_cast<float>(WSM_MARGIN_MAX) ? WSM_MARGIN_MAX : static_cast<i32>(e);
}

i32 wsm_picture_width() {
    if (!enh_settings->Widescreen) return CORE_WIDTH;
    if (!(wsm_aspect > 0.0f)) return CORE_WIDTH + 2 * WSM_MARGIN_MAX;
    return CORE_WIDTH + 2 * wsm_side_margin();
}

void wsm_get_margins(i32* left, i32* right) {
    *left = wsm_margin_left;
    *right = wsm_margin_right;
}

// How far the camera can still scroll each way from the view. The register's scroll (10 bits) is
// taken into the same 1024-pixel window as the game's scroll word, and the nearer of the two counts.
static void wsm_map_margins(const u8* wram, const PpuState* ppu, i32 e, i32* left, i32* right) {
    const i32 cam_min = wram_rd16(wram, w_camera_min_x), cam_max = wram_rd16(wram, w_camera_max_x);
    if (cam_min > cam_max) {
        *left = *right = 0;
        return;
    }
    const i32 s = wram_rd16(wram, w_bg1_scroll_x);
    i32 d = (s & ~0x3FF) | (ppu->regs.bg_hofs[0] & 0x3FF);
    if (d - s > 512) d -= 1024;
    else if (s - d > 512) d += 1024;
    *left = std::clamp(std::min(d, s) - cam_min, 0, e);
    *right = std::clamp(cam_max - std::max(d, s), 0, e);
}

static void wsm_take(i32 left, i32 right) {
    wsm_margin_left = left;
    wsm_margin_right = right;
    wsm_hold = 0;
    wsm_hold_frames = 0;
}

void wsm_frame(const u8* wram, const PpuState* ppu) {
    const u8 inidisp = ppu->regs.inidisp;
    const bool dark = (inidisp & 0x80) != 0 || (inidisp & 0x0F) == 0;
    const i32 e = wsm_side_margin();
    const u32 map = wram_rd8(wram, w_map_id);
    const bool in_game = enh_game_in_progress(wram);
    bool full = false;
    i32 left = 0, right = 0;
    if (enh_settings->Widescreen) {
        if (map < GAME_MAPS_END) {
            if (map == TITLE_SCENE && !in_game) full = true;
            else wsm_map_margins(wram, ppu, e, &left, &right);
        } else if (map >= FULL_WIDTH_FIRST && map <= FULL_WIDTH_LAST) {
            full = true;
        }
    }
    if (full) {
        wsm_margin_left = wsm_margin_right = e;
        wsm_hold = 1;
        wsm_hold_frames = 0;
    } else if (wsm_hold && (left < wsm_margin_left || right < wsm_margin_right) && !dark &&
               wsm_hold_frames <= WSM_HOLD_FRAMES) {
        ++wsm_hold_frames;
    } else {
        wsm_take(left, right);
    }
    wsm_cull_left = static_cast<i16>(WSM_CULL_LEFT_START - wsm_margin_left);
    wsm_cull_right = static_cast<i16>(WSM_CULL_RIGHT_START + wsm_margin_right);

    const i32 scene = static_cast<i32>(map) + (in_game ? 256 : 0);
    if (scene == wsm_scene_code || wsm_scene_code < 0 || dark || wsm_scene_frames > WSM_HOLD_FRAMES) {
        wsm_scene_code = scene;
        wsm_scene_frames = 0;
    } else {
        ++wsm_scene_frames;
    }
}

u8 wsm_scene_side_exclude() {
    const i32 scene = wsm_scene_code & 0xFF;
    return (scene == 94 || scene == 95) ? 5 : 4;
}

u8 wsm_scene_side_mirror() {
    return wsm_scene_code == 60 ? 15 : 0;
}

bool wsm_scene_scroll_clamp(i32* lo, i32* hi) {
    if ((wsm_scene_code & 0xFF) != 91 || wsm_margin_left == 0) return false;
    *lo = wsm_margin_left;
    *hi = 256 - wsm_margin_right;
    return true;
}

void wsm_globals_reset() {
    wsm_scene_code = WSM_SCENE_CODE_START;
    wsm_margin_left = wsm_margin_right = 0;
    wsm_aspect = 0.0f;
    wsm_hold = 0;
    wsm_hold_frames = 0;
    wsm_scene_frames = 0;
}
