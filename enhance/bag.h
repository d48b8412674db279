// The crop bag: what the rest of the layer calls of it besides its joypad filter.
#pragma once

// Drops a hand-over out of the bag or a shipping step still pending (after a machine state was
// loaded, enh_state_restored).
void bag_drop_pending();
