// Mods: one folder per mod under `mods` in the program folder, each with a mod.ini (name, author,
// version, description, header) and any number of IPS and BPS patches. The mods turned on are the
// `On` setting: folder names separated by ";", in the order they were turned on, which is the order
// in which they are applied to the image in memory. The ROM file itself is never changed.
#pragma once

#include "base/types.h"
#include "host/rom/mod_record.h"
#include "host/rom/patch.h"

constexpr int MODS_MAX = 32;
constexpr int MODS_ON_MAX = 2048;

// Sorted by folder name without regard to case.
extern ModInfo mods_list[MODS_MAX];
extern int mods_found;
// The On list the loaded image was built with.
extern char mods_started_on[MODS_ON_MAX];

// The program folder followed by "mods".
const char* mods_folder();
// Rebuilds mods_list from the mods folder; the number of mods found.
int mods_scan();
int mods_count();
// The mod at `index`, or null outside 0..mods_found - 1.
const ModInfo* mods_get(int index);
// Turns mod `index` on (moving it to the end of the order) or off, and writes the settings files.
void mods_toggle(int index, bool on);
// True when the On list differs from the one the loaded image was built with.
bool mods_changed();
// Applies the mods turned on, in order, to the image (replaced in place, C allocator). Returns the
// number of mods applied; the first failure goes into `error` ("<mod name>: <reason>").
int mods_apply(PatchImage* image, char* error, int error_size);

// Reads mod.ini text into the record's name, author, version, description and header.
void mod_ini_parse(const char* text, u64 len, ModInfo* mod);
// True for a folder name a mod may have: not "." or "..", and no separator, ";" or line break.
bool mods_folder_name_ok(const char* name);
// Puts the mods state back to its start.
void mods_reset();
