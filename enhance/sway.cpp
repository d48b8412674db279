// The crop sway of walking through crops.
#include "enhance/sway.h"

void sway_frame(u8*) {}

void sway_reset() {}
