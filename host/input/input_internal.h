// Shared between the input files.
#pragma once

#include "host/platform/plat_input.h"

// The one open gamepad, or null.
PlatPad* input_active_pad();
// Closes the active gamepad (input_globals_reset).
void input_pads_reset();
// Forgets the menu state (input_globals_reset).
void input_menu_reset();
