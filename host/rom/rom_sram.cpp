// Battery RAM and its file beside the ROM.
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "host/file_io.h"
#include "host/lang.h"
#include "host/platform/platform.h"
#include "host/rom/rom_load.h"
#include "host/settings/settings.h"
#include "host/status.h"

char rom_srm_path[ROM_SRM_PATH_MAX];
u8 rom_sram[ROM_SRAM_SIZE];
u8 rom_sram_written[ROM_SRAM_SIZE];
u8 rom_sram_enabled = 1;

// Bytes of the battery file beyond the 8 KB the game uses: kept and written back unchanged.
static FileBuffer sram_extra;
// The battery files already backed up in this run.
static std::vector<std::string> backed_up;
// The last write-back failed (it is reported once, then retried quietly).
static bool write_failing = false;
static u32 frame_counter = 0;
// Battery RAM as the game's last boot left it: its boot check formats a diary that fails the check,
// which is no save of the player's. Valid once the game has booted on this battery file.
static u8 sram_booted[ROM_SRAM_SIZE];
static bool sram_booted_valid = false;
// The game wrote battery RAM after an earlier boot of this run (kept across restarts).
static bool saved_before_boot = false;

// No battery file is this large; a larger one is not read (nor ever overwritten).
static constexpr u64 SRM_FILE_MAX = 16 * 1024 * 1024;

void rom_sram_load(const char* srm_path, const char* read_path) {
    cfg_copy_text(rom_srm_path, sizeof rom_srm_path, srm_path);
    std::memset(rom_sram, 0, sizeof rom_sram);
    file_buffer_free(&sram_extra);
    rom_sram_enabled = 1;
    write_failing = false;
    sram_booted_valid = false;
    saved_before_boot = false;

    FileBuffer file;
    const FileReadResult r = file_read_whole(read_path != nullptr ? read_path : srm_path, SRM_FILE_MAX, &file);
    if (r == FILE_READ_OK) {
        u64 n = file.size < ROM_SRAM_SIZE ? file.size : ROM_SRAM_SIZE;
        std::memcpy(rom_sram, file.data, n);
        if (file.size > ROM_SRAM_SIZE) {
            std::memmove(file.data, file.data + ROM_SRAM_SIZE, file.size - ROM_SRAM_SIZE);
            file.size -= ROM_SRAM_SIZE;
            sram_extra = file;
        } else {
            file_buffer_free(&file);
        }
    } else if (r != FILE_READ_MISSING) {
        rom_sram_enabled = 0;
        host_status_show(lang_translate("The battery save could not be read: the diaries will not be saved."));
    }
    std::memcpy(rom_sram_written, rom_sram, sizeof rom_sram);
}

// Keeps the battery file as it was before this run's first write-back as "<file>.bak".
static bool back_up_once(const std::string& path) {
    for (const std::string& done : backed_up)
        if (done == path) return true;
    FileBuffer old;
    FileReadResult r = file_read_whole(path.c_str(), SRM_FILE_MAX, &old);
    if (r == FILE_READ_MISSING) {
        backed_up.push_back(path);  // nothing to keep
        return true;
    }
    if (r != FILE_READ_OK) return false;
    bool ok = file_write_atomic((path + ".bak").c_str(), old.data, old.size);
    file_buffer_free(&old);
    if (ok) backed_up.push_back(path);
    return ok;
}

void rom_sram_booted() {
    if (sram_booted_valid && std::memcmp(rom_sram, sram_booted, sizeof rom_sram) != 0) saved_before_boot = true;
    std::memcpy(sram_booted, rom_sram, sizeof rom_sram);
    sram_booted_valid = true;
}

// The game wrote battery RAM in this run beyond what its boot check did.
static bool sram_saved_by_player() {
    return saved_before_boot || !sram_booted_valid || std::memcmp(rom_sram, sram_booted, sizeof rom_sram) != 0;
}

// Writes battery RAM when it changed; `last` is the write at exit, which no later one follows.
static bool sram_write(bool last) {
    if (rom_srm_path[0] == 0) return true;
    if (std::memcmp(rom_sram, rom_sram_written, sizeof rom_sram) == 0) return true;
    bool ok = false;
    u8 snapshot[ROM_SRAM_SIZE];
    if (rom_sram_enabled) {
        // Copied first: the game may not touch it while it is written, but the copy is what is marked.
        std::memcpy(snapshot, rom_sram, sizeof snapshot);
        const std::span<const u8> pieces[] = {std::span<const u8>(snapshot, sizeof snapshot),
                                              std::span<const u8>(sram_extra.data, sram_extra.size)};
        ok = back_up_once(rom_srm_path) &&
             file_write_atomic(rom_srm_path, std::span<const std::span<const u8>>(pieces, 2));
    }
    if (!ok) {
        if (last) {
            // Only the boot check's formatting is not written: nothing the player saved is lost.
            if (!sram_saved_by_player()) return true;
            host_status_show(lang_translate("The battery save could not be written: the diaries saved in this run are lost."));
        } else if (!write_failing && rom_sram_enabled) {
            host_status_show(lang_translate("The battery save could not be written; it will be tried again."));
        }
        write_failing = true;
        return false;
    }
    write_failing = false;
    std::memcpy(rom_sram_written, snapshot, sizeof snapshot);
    return true;
}

bool rom_sram_write_back() {
    return sram_write(false);
}

bool rom_sram_write_last() {
    return sram_write(true);
}

void rom_sram_frame() {
    if (++frame_counter >= 60) {
        frame_counter = 0;
        rom_sram_write_back();
    }
}

void rom_load_reset() {
    std::free(rom_image);
    rom_image = nullptr;
    rom_image_size = 0;
    rom_image_crc32 = 0;
    rom_loaded_path[0] = 0;
    rom_srm_path[0] = 0;
    std::memset(rom_sram, 0, sizeof rom_sram);
    std::memset(rom_sram_written, 0, sizeof rom_sram_written);
    rom_sram_enabled = 1;
    file_buffer_free(&sram_extra);
    backed_up.clear();
    write_failing = false;
    frame_counter = 0;
    sram_booted_valid = false;
    saved_before_boot = false;
    rom_save_place_reset();
}
