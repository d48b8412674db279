// The crop bag.
#include "enhance/enh.h"

u16 bag_filter_joypad(u16 pad, bool) {
    return pad;
}
