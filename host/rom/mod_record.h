// A mod as found (ModInfo): what the launcher shows of the host's mods (mods.h) without calling them.
#pragma once

#include "base/types.h"

// One mod folder under `mods`.
struct ModInfo {
    char folder[128];        // the folder's name under mods
    char name[64];           // mod.ini `name`, else the folder name
    char author[64];
    char version[24];
    char description[240];
    i32 patch_count;         // *.ips plus *.bps files in the folder, case ignored
    u8 header;               // the patches count offsets with a 512-byte copier header
    u8 on;                   // the folder is in the On list
};
