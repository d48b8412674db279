// The game flow's process-wide values and their reset: the unit keeps its state in work RAM and has
// none of its own yet. A value of the unit that lives outside work RAM is defined here, with its
// start value, and put back here.
#include "game/flow/flow.h"

void flow_reset_process_state() {}
