// Start-up's helpers: the ROM search and the services the launcher uses.
#pragma once

#include "host/settings/settings.h"

// The ROM when none was named on the command line: the configured Rom when it opens for reading,
// else the first of "rom.sfc", "tillvale.sfc", "tillvale.smc", "Tillvale (USA).sfc" that opens, in
// the working folder, then in the program folder. Rom stays as it was when none opens.
void host_find_rom(Settings* s);
// Hands the launcher the host's window, sound, gamepad, desktop and save-state services.
void host_install_launcher_services();
