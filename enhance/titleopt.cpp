// The title screen's OPTIONS entry.
#include "enhance/titleopt.h"

#include "enhance/enh.h"

void titleopt_frame(u8*, PpuState*) {}

void titleopt_reset() {}

void titleopt_globals_reset() {}

u16 titleopt_filter_joypad(u16 pad, u8* chosen) {
    *chosen = 0;
    return pad;
}
