// Finding, describing and turning on mods.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/file_io.h"
#include "host/platform/platform.h"
#include "host/rom/mods.h"
#include "host/settings/settings.h"

// Filled by mods_scan; only the first mods_found entries are meaningful.
ModInfo mods_list[MODS_MAX];
int mods_found = 0;
// Written by mods_apply from the On setting so mods_changed can compare against it; empty after
// mods_reset.
char mods_started_on[MODS_ON_MAX];

static constexpr u64 MOD_INI_MAX = 1024 * 1024;

const char* mods_folder() {
    // The static buffer is shared by every caller and rewritten on each call.
    static char path[1100];
    cfg_copy_text(path, sizeof path, (std::string(host_program_folder()) + "mods").c_str());
    return path;
}

bool mods_folder_name_ok(const char* name) {
    if (name[0] == 0 || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    // A name that would not fit in ModInfo::folder with its terminator is refused rather than cut,
    // so a stored folder always names the real folder.
    if (std::strlen(name) >= sizeof(ModInfo::folder)) return false;
    return std::strpbrk(name, "/\\;\r\n") == nullptr;
}

static int compare_no_case(const char* a, const char* b) {
    for (;; ++a, ++b) {
        // Only ASCII A to Z are folded; other bytes compare as unsigned values, so bytes above 127
        // sort after all ASCII.
        int ca = (*a >= 'A' && *a <= 'Z') ? *a - 'A' + 'a' : static_cast<u8>(*a);
        int cb = (*b >= 'A' && *b <= 'Z') ? *b - 'A' + 'a' : static_cast<u8>(*b);
        if (ca != cb) return ca - cb;
        if (ca == 0) return 0;
    }
}

// Case-blind order; names equal but for case keep their byte order, so the order is repeatable.
static bool less_no_case(const char* a, const char* b) {
    int c = compare_no_case(a, b);
    // "Mod" and "mod" are equal case-blind, so strcmp decides and "Mod" comes first because 'M' is
    // below 'm'.
    return c != 0 ? c < 0 : std::strcmp(a, b) < 0;
}

// True when `item` is one of the ";"-separated items of `list` (whole item, case kept).
static bool list_has(const char* list, const char* item) {
    u64 n = std::strlen(item);
    // An empty list still holds one empty item; mods_scan never asks for an empty name, since
    // mods_folder_name_ok refuses it.
    for (const char* p = list;;) {
        const char* end = std::strchr(p, ';');
        u64 len = end != nullptr ? static_cast<u64>(end - p) : std::strlen(p);
        if (len == n && std::memcmp(p, item, n) == 0) return true;
        if (end == nullptr) return false;
        p = end + 1;
    }
}

int mods_scan() {
    mods_found = 0;
    const std::string root = mods_folder();
    // Entries past MODS_MAX are dropped in listing order, before sorting, so which mods are kept
    // follows plat_glob's order.
    for (const std::string& name : plat_glob(root.c_str(), "*", false)) {
        if (mods_found >= MODS_MAX) break;
        if (!mods_folder_name_ok(name.c_str())) continue;
        const std::string dir = root + "/" + name;
        PlatPathInfo info;
        if (!plat_path_info(dir.c_str(), &info) || info.kind != PLAT_PATH_FOLDER) continue;
        ModInfo& mod = mods_list[mods_found++];
        // Clears the reused slot so fields mod.ini does not set are empty or zero.
        mod = ModInfo{};
        cfg_copy_text(mod.folder, sizeof mod.folder, name.c_str());
        cfg_copy_text(mod.name, sizeof mod.name, name.c_str());
        FileBuffer ini;
        // When mod.ini is missing or cannot be read within MOD_INI_MAX bytes, the folder name
        // stays the name and the other fields stay empty.
        if (file_read_whole((dir + "/mod.ini").c_str(), MOD_INI_MAX, &ini) == FILE_READ_OK) {
            mod_ini_parse(reinterpret_cast<const char*>(ini.data), ini.size, &mod);
            file_buffer_free(&ini);
        }
        mod.patch_count = static_cast<i32>(plat_glob(dir.c_str(), "*.ips", true).size() +
                                           plat_glob(dir.c_str(), "*.bps", true).size());
    }
    std::sort(mods_list, mods_list + mods_found,
              [](const ModInfo& a, const ModInfo& b) { return less_no_case(a.folder, b.folder); });
    // The flags are set after sorting; a name in On with no matching folder matches nothing.
    for (int i = 0; i < mods_found; ++i) mods_list[i].on = list_has(host_settings.On, mods_list[i].folder) ? 1 : 0;
    return mods_found;
}

int mods_count() {
    return mods_found;
}

const ModInfo* mods_get(int index) {
    return (index >= 0 && index < mods_found) ? &mods_list[index] : nullptr;
}

void mods_toggle(int index, bool on) {
    if (index < 0 || index >= mods_found) return;
    ModInfo& mod = mods_list[index];
    // A copy, because host_settings.On is overwritten from out at the end.
    std::string old = host_settings.On;
    std::string out;
    auto add = [&](const std::string& item) {
        // An item that would push the list past MODS_ON_MAX - 1 characters is left out whole
        // rather than cut; the 2 counts a separator and the terminator.
        if (out.size() + item.size() + 2 > MODS_ON_MAX - 1) return;
        if (!out.empty()) out += ';';
        out += item;
    };
    u64 start = 0;
    // The <= also reads the last item, after the final ';' or the whole text when there is none;
    // empty items, as from ";;", are dropped below.
    while (start <= old.size()) {
        u64 end = old.find(';', start);
        if (end == std::string::npos) end = old.size();
        std::string item = old.substr(start, end - start);
        // Every copy of this folder is dropped first, so on moves the mod to the end and off
        // removes it: On "a;b;c" with b turned on gives "a;c;b".
        if (!item.empty() && item != mod.folder) add(item);
        start = end + 1;
    }
    if (on) add(mod.folder);
    cfg_copy_text(host_settings.On, sizeof host_settings.On, out.c_str());
    mod.on = on ? 1 : 0;
    // The settings are written on every call, even when On did not change.
    cfg_write();
}

bool mods_changed() {
    return std::strcmp(host_settings.On, mods_started_on) != 0;
}

void mods_reset() {
    mods_found = 0;
    std::memset(mods_list, 0, sizeof mods_list);
    mods_started_on[0] = 0;
}
