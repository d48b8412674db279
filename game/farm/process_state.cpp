// The farm life's process-wide values and their reset: the unit keeps its state in work RAM and has
// none of its own yet. A value of the unit that lives outside work RAM is defined here, with its
// start value, and put back here.
#include "game/farm/farm.h"

void farm_reset_process_state() {}
