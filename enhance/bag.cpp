// The crop bag.
#include "enhance/bag.h"

#include "enhance/enh.h"

u16 bag_filter_joypad(u16 pad, bool) {
    return pad;
}

void bag_drop_pending() {}
