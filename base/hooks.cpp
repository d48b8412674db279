/*
 * Defines the process-wide hooks and switches at their start values. The reset writes the same
 * start values back and then clears the debug channels, so a later run starts as the first did.
 */
#include "base/hooks.h"

#include "base/debug_line.h"

HostFrameHook host_frame_hook_ptr = nullptr;
u32 host_ppu_flags = HOST_PPU_FLAGS_START;
u8 host_enhancements_on = HOST_ENHANCEMENTS_ON_START;
u8 host_apu_hook_busy = 0;
u8 host_sound_off = 0;
i16 wsm_cull_left = WSM_CULL_LEFT_START;
i16 wsm_cull_right = WSM_CULL_RIGHT_START;

void base_reset_process_state() {
    host_frame_hook_ptr = nullptr;
    host_ppu_flags = HOST_PPU_FLAGS_START;
    host_enhancements_on = HOST_ENHANCEMENTS_ON_START;
    host_apu_hook_busy = 0;
    host_sound_off = 0;
    wsm_cull_left = WSM_CULL_LEFT_START;
    wsm_cull_right = WSM_CULL_RIGHT_START;
    debug_channels_reset();
}
