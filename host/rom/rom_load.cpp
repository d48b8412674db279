// Loading the ROM image.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/file_io.h"
#include "host/host_log.h"
#include "host/lang.h"
#include "host/rom/crc32.h"
#include "host/rom/mods.h"
#include "host/rom/rom_info.h"
#include "host/rom/rom_load.h"
#include "host/settings/settings.h"
#include "host/status.h"

u8* rom_image = nullptr;
i32 rom_image_size = 0;
u32 rom_image_crc32 = 0;
char rom_loaded_path[1024];

bool rom_srm_path_for(const char* rom_path, char* out, u64 size) {
    u64 len = std::strlen(rom_path);
    u64 name_start = 0;
    for (u64 i = 0; i < len; ++i)
        if (rom_path[i] == '/' || rom_path[i] == '\\') name_start = i + 1;
    // The extension starts at the file name's last '.', unless that is its first character.
    const char* dot = std::strrchr(rom_path + name_start, '.');
    u64 keep = (dot != nullptr && dot > rom_path + name_start) ? static_cast<u64>(dot - rom_path) : len;
    if (keep + 5 > size) return false;
    std::memcpy(out, rom_path, keep);
    std::memcpy(out + keep, ".srm", 5);
    return true;
}

static bool is_battery_file(const char* path) {
    u64 len = std::strlen(path);
    return len >= 4 && cfg_equal_no_case(path + len - 4, ".srm");
}

// The image's CRC-32. An image no mod changed, made from the bytes the check of its path read, has
// the CRC-32 the check took.
static u32 rom_image_crc(const PatchImage& image, bool checked, int applied) {
    const RomInfo& id = rom_current_info;
    if (checked && applied == 0 && static_cast<u64>(id.size) == image.size) return id.crc32;
    return crc32_compute(image.data, image.size);
}

bool rom_load(const char* path) {
    if (path == nullptr || path[0] == 0 || std::strlen(path) >= sizeof rom_loaded_path) return false;
    char srm[ROM_SRM_PATH_MAX];
    char srm_read[ROM_SRM_PATH_MAX];
    if (is_battery_file(path) || !rom_srm_path_for(path, srm, sizeof srm)) return false;

    // The file as its check read it, when nothing changed it since; else read here.
    FileBuffer file;
    const bool checked = rom_checked_take(path, &file);
    if (!checked && file_read_whole(path, ROM_IMAGE_MAX + ROM_COPIER_HEADER, &file) != FILE_READ_OK) return false;
    if (file.size < 1) {
        file_buffer_free(&file);
        return false;
    }
    PatchImage image{file.data, file.size};
    if ((file.size & 1023) == ROM_COPIER_HEADER) {
        std::memmove(image.data, image.data + ROM_COPIER_HEADER, file.size - ROM_COPIER_HEADER);
        image.size -= ROM_COPIER_HEADER;
    }
    if (image.size < ROM_IMAGE_MIN) {
        std::free(image.data);
        host_status_show(lang_translate("That file is too small to be a ROM of the game."));
        return false;
    }

    char error[300];
    int applied = mods_apply(&image, error, sizeof error);
    if (error[0] != 0) {
        char line[STATUS_TEXT_MAX * 4];
        std::snprintf(line, sizeof line, "%s %s", lang_translate("A mod could not be used:"), error);
        host_status_show(line);
    }
    if (applied > 0) host_log_append("mods %s\n", host_settings.On);

    rom_sram_write_back();  // the battery RAM of the ROM played until now

    std::free(rom_image);
    rom_image = image.data;
    rom_image_size = static_cast<i32>(image.size);
    rom_image_crc32 = rom_image_crc(image, checked, applied);
    cfg_copy_text(rom_loaded_path, sizeof rom_loaded_path, path);
    rom_save_place(srm, sizeof srm, srm_read, sizeof srm_read);
    rom_sram_load(srm, srm_read);
    return true;
}

const char* rom_current_path() {
    return rom_loaded_path;
}
