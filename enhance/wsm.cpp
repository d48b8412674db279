#include "enhance/wsm.h"

i32 wsm_scene_code = 0;
i32 wsm_margin_left = 0;
i32 wsm_margin_right = 0;

static float wsm_aspect = 0.0f;

i32 wsm_picture_width() {
    return 256;
}

void wsm_set_aspect(float aspect) {
    wsm_aspect = aspect;
}

void wsm_get_margins(i32* left, i32* right) {
    *left = wsm_margin_left;
    *right = wsm_margin_right;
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
    wsm_scene_code = 0;
    wsm_margin_left = wsm_margin_right = 0;
    wsm_aspect = 0.0f;
}
