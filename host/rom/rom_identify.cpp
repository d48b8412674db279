// Telling what a file is: archive, the game, another release of it, or something else.
#include <cstdio>
#include <cstring>

#include "base/env.h"
#include "host/file_io.h"
#include "host/lang.h"
#include "host/platform/platform.h"
#include "host/rom/crc32.h"
#include "host/rom/rom_info.h"
#include "host/settings/settings.h"

// Filled by rom_check_path for the file checked last.
RomInfo rom_current_info;

// The file rom_check_path found to be the game, kept for the load that follows the check (the file
// is then read once), with its path, size and modification time as they were when it was read.
static FileBuffer rom_checked_file;
static PlatPathInfo rom_checked_info;
// The same size as RomInfo::path, so any path that fitted there fits here.
static char rom_checked_path[sizeof rom_current_info.path];

// The first 12 characters of a title, blank-padded (a title shorter than that lost its trailing
// blanks when it was read).
static void title_prefix(const char* title, char out[ROM_TITLE_CHECK_LEN]) {
    int i = 0;
    // Copying stops at the terminator; blank padding makes "ABC" equal to "ABC" followed by nine
    // blanks.
    for (; i < ROM_TITLE_CHECK_LEN && title[i] != 0; ++i) out[i] = title[i];
    for (; i < ROM_TITLE_CHECK_LEN; ++i) out[i] = ' ';
}

bool rom_title_is_game(const char* title) {
    char have[ROM_TITLE_CHECK_LEN];
    title_prefix(title, have);
    // When env_text gives a TL_ROM_TITLE text, its first 12 characters, padded the same way, are
    // compared instead of the built-in CRC.
    if (const char* expected = env_text("TL_ROM_TITLE")) {
        char want[ROM_TITLE_CHECK_LEN];
        title_prefix(expected, want);
        return std::memcmp(have, want, ROM_TITLE_CHECK_LEN) == 0;
    }
    // Otherwise only the CRC-32 of the padded prefix is compared with ROM_TITLE_CRC32.
    return crc32_compute(reinterpret_cast<const u8*>(have), ROM_TITLE_CHECK_LEN) == ROM_TITLE_CRC32;
}

static bool is_archive(const u8* b, u64 n) {
    static constexpr u8 ZIP[] = {'P', 'K', 3, 4};
    static constexpr u8 SEVEN_Z[] = {0x37, 0x7A, 0xBC, 0xAF, 0x27, 0x1C};
    static constexpr u8 RAR[] = {'R', 'a', 'r', '!'};
    static constexpr u8 GZIP[] = {0x1F, 0x8B};
    // A signature matches only at the start of the data and only when at least its length is
    // there.
    auto starts = [&](const u8* magic, u64 len) { return n >= len && std::memcmp(b, magic, len) == 0; };
    return starts(ZIP, sizeof ZIP) || starts(SEVEN_Z, sizeof SEVEN_Z) || starts(RAR, sizeof RAR) ||
           starts(GZIP, sizeof GZIP);
}

// Works from the bytes alone; title, size and crc32 are cleared first, so each early return leaves
// them empty except an archive, which reports its full size.
void rom_identify_bytes(RomInfo* info, const u8* file, u64 file_size) {
    info->title[0] = 0;
    info->size = 0;
    info->crc32 = 0;
    // Tested before the archive signatures, so an archive above ROM_FILE_MAX is reported as
    // another game.
    if (file_size < 8 || file_size > ROM_FILE_MAX) {
        info->status = ROM_STATUS_OTHER_GAME;
        return;
    }
    if (is_archive(file, file_size)) {
        info->status = ROM_STATUS_ARCHIVE;
        info->size = static_cast<i32>(file_size);
        return;
    }
    if (file_size < ROM_IMAGE_MIN || file_size > ROM_IMAGE_MAX) {
        info->status = ROM_STATUS_OTHER_GAME;
        return;
    }
    // A size leaving exactly ROM_COPIER_HEADER bytes over a multiple of 1024 is taken to carry a
    // copier header, which is left out of the CRC, the title and the reported size.
    const u64 skip = (file_size & 1023) == ROM_COPIER_HEADER ? ROM_COPIER_HEADER : 0;
    const u8* image = file + skip;
    const u64 size = file_size - skip;
    info->size = static_cast<i32>(size);
    info->crc32 = crc32_compute(image, size);

    // The LoROM header's 21-byte title at $7FC0.
    char title[22] = {};
    for (int i = 0; i < 21; ++i) {
        const u64 at = 0x7FC0 + static_cast<u64>(i);
        // A title byte past the image end reads as a blank, so a small image is never read past
        // its end.
        const u8 c = at < size ? image[at] : ' ';
        // Non-printable bytes become blanks before trailing blanks are cut: "GAME" followed by
        // seventeen zero bytes becomes "GAME".
        title[i] = (c >= 32 && c <= 126) ? static_cast<char>(c) : ' ';
    }
    int len = 21;
    while (len > 0 && title[len - 1] == ' ') --len;
    title[len] = 0;
    std::memcpy(info->title, title, sizeof info->title);

    // The exact CRC match is tried first; the title then only decides between another version and
    // another game.
    if (ROM_SUPPORTED_CRC32 != 0 && info->crc32 == ROM_SUPPORTED_CRC32) info->status = ROM_STATUS_SUPPORTED;
    else if (rom_title_is_game(info->title)) info->status = ROM_STATUS_OTHER_VERSION;
    else info->status = ROM_STATUS_OTHER_GAME;
}

// rom_identify; the bytes read go to `keep` (when given) instead of being freed.
static void rom_identify_keeping(RomInfo* info, FileBuffer* keep) {
    // The base name starts after whichever of '/' or '\\' comes last, so both separators are
    // handled.
    const char* slash = std::strrchr(info->path, '/');
    const char* back = std::strrchr(info->path, '\\');
    const char* base = info->path;
    if (slash != nullptr && slash + 1 > base) base = slash + 1;
    if (back != nullptr && back + 1 > base) base = back + 1;
    cfg_copy_text(info->file_name, sizeof info->file_name, base);
    info->title[0] = 0;
    // Unreadable is the default: every early return below that sets no status reports the file as
    // unreadable.
    info->status = ROM_STATUS_UNREADABLE;
    info->size = 0;
    info->crc32 = 0;

    PlatPathInfo pi;
    if (!plat_path_info(info->path, &pi) || pi.kind != PLAT_PATH_FILE) return;
    // The same bounds as rom_identify_bytes, decided from the path info before any byte is read.
    if (pi.size < 8 || pi.size > ROM_FILE_MAX) {
        info->status = ROM_STATUS_OTHER_GAME;
        return;
    }

    // An archive is known by its first bytes; the rest of it is never needed.
    std::FILE* f = plat_open_regular(info->path);
    if (f == nullptr) return;
    u8 head[8];
    u64 got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // A file that became shorter than 8 bytes since plat_path_info stays unreadable.
    if (got != sizeof head) return;
    if (is_archive(head, got)) {
        info->status = ROM_STATUS_ARCHIVE;
        info->size = static_cast<i32>(pi.size);
        return;
    }
    // A file that is not an archive and lies outside the image size range is refused before the
    // full read.
    if (pi.size < ROM_IMAGE_MIN || pi.size > ROM_IMAGE_MAX) {
        info->status = ROM_STATUS_OTHER_GAME;
        return;
    }

    FileBuffer buf;
    // rom_identify_bytes repeats the size checks on the bytes actually read, in case the file
    // changed in between.
    if (file_read_whole(info->path, ROM_IMAGE_MAX, &buf) != FILE_READ_OK) return;
    rom_identify_bytes(info, buf.data, buf.size);
    // With keep, ownership of buf passes to the caller, who must free it; nothing is handed over
    // when the read fails.
    if (keep != nullptr)
        *keep = buf;
    else
        file_buffer_free(&buf);
}

void rom_identify(RomInfo* info) {
    rom_identify_keeping(info, nullptr);
}

// The kept bytes are handed over at most once: after this call the cache is always empty, whether
// the file matched or not.
bool rom_checked_take(const char* path, FileBuffer* out) {
    *out = FileBuffer{};
    if (rom_checked_file.data == nullptr) return false;
    PlatPathInfo now;
    // The path must match byte for byte and the file must still have the size and modification
    // time seen before it was read; otherwise the kept bytes are freed and false is returned.
    const bool same = std::strcmp(path, rom_checked_path) == 0 && plat_path_info(path, &now) &&
                      now.kind == PLAT_PATH_FILE && now.size == rom_checked_info.size &&
                      now.mtime_sec == rom_checked_info.mtime_sec;
    if (same)
        *out = rom_checked_file;
    else
        file_buffer_free(&rom_checked_file);
    // On a match ownership moved to out, so the cache is cleared without freeing to avoid freeing
    // the buffer twice.
    rom_checked_file = FileBuffer{};
    return same;
}

const char* rom_status_text(i32 status) {
    switch (status) {
    case ROM_STATUS_SUPPORTED: return "Tillvale (USA): checked, ready to play.";
    case ROM_STATUS_OTHER_VERSION: return "Another version of Tillvale: it may work (the program follows the USA one).";
    case ROM_STATUS_OTHER_GAME: return "Not Tillvale: this program only plays Tillvale (SNES).";
    case ROM_STATUS_ARCHIVE:
        return "A compressed file (.zip / .7z): extract it first and choose the .sfc or .smc inside.";
    default: return "The file could not be read.";
    }
}

const char* rom_check_text(const char* path, const RomInfo* info) {
    // Only the unreadable and other-game statuses get a more exact reason from the path.
    if (info->status != ROM_STATUS_UNREADABLE && info->status != ROM_STATUS_OTHER_GAME)
        return rom_status_text(info->status);
    PlatPathInfo pi;
    if (path == nullptr || std::strlen(path) >= sizeof info->path || !plat_path_info(path, &pi)) {
        // For a null, too long or unknown path, the text says the file is missing only when the
        // platform reports it missing.
        if (path != nullptr && plat_path_missing(path)) return "There is no such file.";
        return rom_status_text(info->status);
    }
    if (pi.kind == PLAT_PATH_FOLDER) return "That is a folder, not a ROM file.";
    // Size reasons are given only for other-game; the upper limit leaves room for a copier header.
    if (pi.kind == PLAT_PATH_FILE && info->status == ROM_STATUS_OTHER_GAME) {
        if (pi.size < ROM_IMAGE_MIN) return "That file is too small to be a ROM of the game.";
        if (pi.size > ROM_IMAGE_MAX + ROM_COPIER_HEADER) return "That file is too large to be a ROM of the game.";
    }
    return rom_status_text(info->status);
}

bool rom_check_path(const char* path, char* text, int size) {
    // The previous result is cleared and any bytes still kept from an earlier check are freed, so
    // only the latest file is ever kept.
    rom_current_info = RomInfo{};
    file_buffer_free(&rom_checked_file);
    if (path != nullptr && std::strlen(path) < sizeof rom_current_info.path) {
        cfg_copy_text(rom_current_info.path, sizeof rom_current_info.path, path);
        // The size and time first: a file changed while it is read then no longer matches them.
        PlatPathInfo info;
        const bool known = plat_path_info(path, &info);
        FileBuffer bytes{};
        rom_identify_keeping(&rom_current_info, &bytes);
        // Bytes are kept only for the game or another version of it, and only when size and time
        // were known before the read.
        if (known && bytes.data != nullptr &&
            (rom_current_info.status == ROM_STATUS_OTHER_VERSION || rom_current_info.status == ROM_STATUS_SUPPORTED)) {
            rom_checked_file = bytes;
            rom_checked_info = info;
            cfg_copy_text(rom_checked_path, sizeof rom_checked_path, path);
        } else {
            file_buffer_free(&bytes);
        }
    } else {
        // A path that does not fit would name another file.
        rom_current_info.status = ROM_STATUS_UNREADABLE;
    }
    if (text != nullptr && size > 0)
        cfg_copy_text(text, static_cast<u64>(size), lang_translate(rom_check_text(path, &rom_current_info)));
    // True exactly for a playable file: the supported image or another version of the game.
    return rom_current_info.status == ROM_STATUS_OTHER_VERSION || rom_current_info.status == ROM_STATUS_SUPPORTED;
}
