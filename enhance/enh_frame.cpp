// The layer's per-frame work and reset.
#include "base/hooks.h"
#include "enhance/enh.h"
#include "enhance/wsm.h"

void enh_frame(u8*) {}

void enh_reset() {
    wsm_cull_left = WSM_CULL_LEFT_START;
    wsm_cull_right = WSM_CULL_RIGHT_START;
}

void enhance_reset_process_state() {
    mouse_state = MOUSE_STATE_START;
    pause_reset();
    wsm_globals_reset();
}
