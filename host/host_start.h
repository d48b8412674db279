// Start-up's helpers: the ROM search and the services the launcher uses.
#pragma once

#include "host/settings/settings.h"

// The ROM when none was named on the command line: the configured Rom when it opens for reading,
// else the first of "rom.sfc", "tillvale.sfc", "tillvale.smc", "Tillvale (USA).sfc" that opens, in
// the working folder, then in the program folder. Rom stays as it was when none opens.
void host_find_rom(Settings* s);
// Hands the launcher every service of the host (launcher_services): the records below, and the
// window, sound, gamepads, desktop and save-state files.
void host_install_launcher_services();
// Only the services over the host's records: the settings, the texts and status line, the ROM list,
// the mods and key names (tests and tools that stand in for the devices install these).
void host_install_launcher_records();
