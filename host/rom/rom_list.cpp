// The list of candidate ROM files the launcher shows.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/platform/platform.h"
#include "host/rom/rom_info.h"
#include "host/settings/settings.h"

// Entries 0 to rom_list_count - 1 are the list; a slot past the count may still hold a record that
// was filled and then rejected, and the next add overwrites it.
RomInfo rom_list[ROM_LIST_MAX];
int rom_list_count = 0;

void rom_list_add(const char* path) {
    if (rom_list_count >= ROM_LIST_MAX || path == nullptr || path[0] == 0) return;
    // A path too long for RomInfo::path is skipped, not cut short, so every listed path is the
    // whole path.
    if (std::strlen(path) >= ROM_PATH_MAX) return;
    for (int i = 0; i < rom_list_count; ++i)
        if (std::strcmp(rom_list[i].path, path) == 0) return;
    RomInfo& info = rom_list[rom_list_count];
    info = RomInfo{};
    cfg_copy_text(info.path, sizeof info.path, path);
    rom_identify(&info);
    // Only unreadable files are dropped here: archives and other games stay listed with their
    // status.
    if (info.status == ROM_STATUS_UNREADABLE) return;
    // The same file reached through another path.
    for (int i = 0; i < rom_list_count; ++i)
        if (rom_list[i].crc32 == info.crc32 && std::strcmp(rom_list[i].file_name, info.file_name) == 0) return;
    ++rom_list_count;
}

void rom_list_scan_folder(const char* folder) {
    static constexpr const char* PATTERNS[] = {"*.sfc", "*.smc", "*.zip", "*.7z"};
    if (folder == nullptr) folder = "";
    u64 len = std::strlen(folder);
    // A folder without a trailing separator gets "/": "roms" and "a.sfc" give "roms/a.sfc", while
    // "" gives the bare "a.sfc" in the working folder.
    bool separator = len == 0 || folder[len - 1] == '/' || folder[len - 1] == '\\';
    for (const char* pattern : PATTERNS) {
        for (const std::string& name : plat_glob(folder, pattern, true)) {
            char path[1200];
            int n = std::snprintf(path, sizeof path, "%s%s%s", folder, separator ? "" : "/", name.c_str());
            if (n < 0 || static_cast<size_t>(n) >= sizeof path) continue;
            rom_list_add(path);
        }
    }
}

void rom_list_build_from(const char* program_folder, const char* working_folder) {
    // Only the count is reset. The order sets priority: the configured ROM is added first, so the
    // same file found later by a folder scan is dropped as a duplicate.
    rom_list_count = 0;
    const Settings& s = host_settings;
    if (s.Rom[0] != 0) rom_list_add(s.Rom);
    // GameCount is clamped to 0..CFG_RECENT_MAX before indexing Game.
    int recent = s.GameCount < 0 ? 0 : (s.GameCount > CFG_RECENT_MAX ? CFG_RECENT_MAX : s.GameCount);
    for (int i = 0; i < recent; ++i) rom_list_add(s.Game[i]);
    rom_list_scan_folder(program_folder);
    // Joined with no separator added: a program folder "/app/" gives "/app/roms".
    std::string roms = std::string(program_folder) + "roms";
    rom_list_scan_folder(roms.c_str());
    if (working_folder != nullptr) rom_list_scan_folder(working_folder);
}

void rom_list_build() {
    const char* program = host_program_folder();
    std::string working = plat_current_dir();
    // The strings are compared by content; when they are equal, the working folder is not scanned
    // a second time, and otherwise "" scans it through relative names.
    rom_list_build_from(program, working == program ? nullptr : "");
}

void rom_list_reset() {
    rom_list_count = 0;
    std::memset(rom_list, 0, sizeof rom_list);
    rom_current_info = RomInfo{};
    FileBuffer none;
    rom_checked_take("", &none);  // the bytes kept from the last check go with it
}
