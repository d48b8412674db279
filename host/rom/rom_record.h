// A ROM file as identified (RomInfo) and the list's size: what the launcher shows of the host's ROM
// list (rom_info.h) without calling it.
#pragma once

#include "base/types.h"

constexpr int ROM_LIST_MAX = 40;
constexpr int ROM_PATH_MAX = 1024;

enum RomStatus : i32 {
    ROM_STATUS_ARCHIVE = -2,       // ZIP, 7z, RAR or gzip by its first bytes
    ROM_STATUS_UNREADABLE = -1,    // could not be opened or read whole, or no memory
    ROM_STATUS_OTHER_GAME = 0,     // sizes out of range, or neither CRC nor title match
    ROM_STATUS_OTHER_VERSION = 1,  // the title matches, the CRC does not
    ROM_STATUS_SUPPORTED = 2,      // the supported release's CRC
};

struct RomInfo {
    char path[ROM_PATH_MAX];   // as given
    char file_name[256];       // the part after the last '/' or '\'
    char title[22];            // internal title, non-printable bytes as blanks, trailing blanks removed
    i32 size;                  // image size without copier header (file size for an archive)
    u32 crc32;                 // of the image without copier header
    i32 status;                // RomStatus
};
