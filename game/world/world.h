// Game world: the actor table and its per-frame task (actor.h), the actor scripts (ascr.h), the
// collision probes (coll.h) and the interactions (interact.h); the map side has map_tiles.h,
// tile_draw.h and tile_seq.h.
#pragma once

#include "game/world/actor.h"

// Puts the unit's process-wide values back to their start-up values (process_state.cpp).
void world_reset_process_state();
