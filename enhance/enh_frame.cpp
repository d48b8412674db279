// The layer's per-frame work and reset.
#include "enhance/enh.h"
#include "enhance/link.h"
#include "enhance/wsm.h"

void enh_frame(u8*) {}

void enh_reset() {
    wsm_cull_left = -16;
    wsm_cull_right = 256;
}

void enh_globals_reset() {
    enh_link = EnhGameLink{};
    mouse_state = MouseState{-1, -1, 0, 0};
    pause_on_key("B");
}
