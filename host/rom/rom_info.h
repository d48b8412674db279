// ROM identification and the ROM list. Before a file is played it is identified: a compressed
// archive is told from a ROM image, a copier header is left out of the count, the image's CRC-32 is
// taken and its internal title read, and from these the file is judged the supported release of the
// game, another release of it, or something else. The launcher lists the candidate files found in
// the usual places with this verdict. Identification only reads files.
#pragma once

#include "base/types.h"
#include "host/file_io.h"
#include "host/rom/rom_record.h"

// CRC-32 of the supported release's image (without copier header). Not known to this build: 0 never
// matches a real image, so every copy of the game is judged by its title.
constexpr u32 ROM_SUPPORTED_CRC32 = 0;
// CRC-32 of the first 12 characters of the game's internal title (capital letters and blanks).
// TL_ROM_TITLE, when set, gives the title to expect instead (for synthetic test images).
constexpr u32 ROM_TITLE_CRC32 = 0x377680C1;
constexpr int ROM_TITLE_CHECK_LEN = 12;

// Image sizes the game's ROM can have, and the largest file identification reads.
constexpr u64 ROM_IMAGE_MIN = 32 * 1024;
constexpr u64 ROM_IMAGE_MAX = 8 * 1024 * 1024;
constexpr u64 ROM_FILE_MAX = 64 * 1024 * 1024;
constexpr u64 ROM_COPIER_HEADER = 512;

extern RomInfo rom_list[ROM_LIST_MAX];
extern int rom_list_count;
// The record rom_check_path fills.
extern RomInfo rom_current_info;

// Fills every field of `info` but `path`.
void rom_identify(RomInfo* info);
// Judges a whole file's bytes: every field but `path` and `file_name`.
void rom_identify_bytes(RomInfo* info, const u8* file, u64 file_size);
// True when the first 12 characters of `title` are the game's.
bool rom_title_is_game(const char* title);
// The English text for a status (translate it before showing).
const char* rom_status_text(i32 status);
// Identifies `path` into rom_current_info; with a buffer, writes the translated text of
// rom_check_text into it (at most size - 1 characters). True for the game (supported release or
// another release).
bool rom_check_path(const char* path, char* text, int size);
// Hands over the bytes of the file the last rom_check_path found to be the game when `path` is that
// file and it still has the size and modification time it had then (its CRC-32 is then
// rom_current_info's); false otherwise. The kept bytes go either way: one load follows one check.
bool rom_checked_take(const char* path, FileBuffer* out);
// The English text that tells the player what `info` (identified from `path`) is: the status text,
// or for a file that cannot be played for a plainer reason, that there is no such file, that it is a
// folder, or that it is too small or too large to be the game.
const char* rom_check_text(const char* path, const RomInfo* info);

// Adds the file to the list unless the list is full, the path is listed, the file cannot be read, or
// the same file (CRC and name) is listed through another path.
void rom_list_add(const char* path);
// Adds the folder's *.sfc, *.smc, *.zip and *.7z files (case ignored); "" is the working folder.
void rom_list_scan_folder(const char* folder);
// Rebuilds the list: the configured ROM, the recent ROMs, the program folder, its roms folder, then
// the working folder when it differs from the program folder.
void rom_list_build();
// The same with the folders given: `working_folder` null leaves the working folder out.
void rom_list_build_from(const char* program_folder, const char* working_folder);
// Empties the list and the current record (and drops the bytes kept from the last check).
void rom_list_reset();
