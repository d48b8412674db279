#include "base/hooks.h"

HostFrameHook host_frame_hook_ptr = nullptr;
u32 host_ppu_flags = 9;
u8 host_enhancements_on = 1;
u8 host_apu_hook_busy = 0;

void base_hooks_reset() {
    host_frame_hook_ptr = nullptr;
    host_ppu_flags = 9;
    host_enhancements_on = 1;
    host_apu_hook_busy = 0;
}
