// The game world's process-wide values and their reset: the unit keeps its state in work RAM, apart
// from the interpreter's record of the debug lines it has printed.
#include "game/world/world.h"

std::bitset<256> ascr_debug_reported;

void world_reset_process_state() {
    ascr_debug_reported.reset();
}
