// The title screen's OPTIONS entry.
#include "enhance/enh.h"

u16 titleopt_filter_joypad(u16 pad, u8* chosen) {
    *chosen = 0;
    return pad;
}
