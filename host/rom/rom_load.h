// Loading a ROM file into the image the machine maps: the copier header dropped, the mods turned on
// applied, the image's CRC-32 taken as the identity of save states, and the game's battery RAM (its
// two diaries) read from the `.srm` file beside the ROM and written back whenever it changes.
#pragma once

#include "base/types.h"

constexpr int ROM_SRAM_SIZE = 8192;
constexpr int ROM_SRM_PATH_MAX = 1100;

// The loaded image: copier header removed, mods applied (C allocator; null before the first load).
extern u8* rom_image;
extern i32 rom_image_size;
extern u32 rom_image_crc32;
extern char rom_loaded_path[1024];
// The battery-save path; empty until the first load.
extern char rom_srm_path[ROM_SRM_PATH_MAX];
// Battery RAM as the machine sees it, and as last read from or written to the file.
extern u8 rom_sram[ROM_SRAM_SIZE];
extern u8 rom_sram_written[ROM_SRAM_SIZE];
// 0 when the battery file exists but could not be read: it is then never written for this ROM.
extern u8 rom_sram_enabled;

// Loads the ROM at `path`. False (with nothing changed) when the file cannot be read, is not a ROM
// image of a possible size, or is a battery file (*.srm).
bool rom_load(const char* path);
// The path the loaded image came from.
const char* rom_current_path();
// The battery-save path of a ROM path: its extension (a '.' within the file name) replaced by ".srm".
// False when it does not fit in `size`.
bool rom_srm_path_for(const char* rom_path, char* out, u64 size);

// Writes battery RAM to the battery file when it changed since it was last read or written. The
// first write of a run keeps the file it replaces as "<file>.bak"; no write happens without that
// backup. A failed write is reported on the status line and tried again at the next call. True when
// the file holds what the game saved (nothing to write, or written).
bool rom_sram_write_back();
// The same for the last write, at the end of the program. A failure that loses something the
// player saved in this run (the game wrote battery RAM after its boot check) says so and gives false;
// one that leaves out only the boot check's formatting of diaries that failed the check gives true.
bool rom_sram_write_last();
// Called each time the game's reset routine, which checks the diaries, has run: battery RAM as it
// stands now is what the boot left, no save of the player's.
void rom_sram_booted();
// Makes `srm_path` the battery file written back to and reads battery RAM from `read_path` (null:
// the same file): zeros when it is missing; battery saves off when it is there but cannot be read.
void rom_sram_load(const char* srm_path, const char* read_path);
// Where a ROM's battery save and states are kept: beside it (`srm` is its battery-save path), or,
// when the ROM's folder cannot be written, in "<per-user data folder><ROM name>/", said once on the
// status line. Replaces `srm` (of `size` bytes) with the chosen path and fills `read_from` with the
// file battery RAM is read from (the one beside the ROM while the per-user one does not exist yet).
void rom_save_place(char* srm, u64 size, char* read_from, u64 read_size);
// Called once a frame: writes battery RAM back every 60th call.
void rom_sram_frame();

// Releases the image and puts every value above back to its start.
void rom_load_reset();
// Forgets which per-user folder the status line named (rom_load_reset).
void rom_save_place_reset();
