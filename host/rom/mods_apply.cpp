// Applying the mods turned on to the image in memory.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/file_io.h"
#include "host/platform/platform.h"
#include "host/rom/mods.h"
#include "host/rom/rom_info.h"
#include "host/settings/settings.h"

// The same case-blind order as in mods.cpp, on std::string: the end of a string counts as byte 0,
// and names equal but for case fall back to std::string order.
static bool less_no_case(const std::string& a, const std::string& b) {
    for (u64 i = 0;; ++i) {
        int ca = i < a.size() ? static_cast<u8>(a[i]) : 0;
        int cb = i < b.size() ? static_cast<u8>(b[i]) : 0;
        if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
        if (ca != cb) return ca < cb;
        if (ca == 0) return a < b;
    }
}

// ".ips" or ".bps" (case ignored) after the name's last ".", or 0 for neither.
static char patch_kind(const std::string& name) {
    // rfind takes the last dot, so "x.bps.txt" is not a patch while ".ips" alone is.
    u64 dot = name.rfind('.');
    if (dot == std::string::npos) return 0;
    std::string ext = name.substr(dot);
    if (cfg_equal_no_case(ext.c_str(), ".ips")) return 'i';
    if (cfg_equal_no_case(ext.c_str(), ".bps")) return 'b';
    return 0;
}

// Applies one mod's patches, in name order, to `copy`; null when all worked, else the reason.
static const char* apply_mod(const ModInfo& mod, PatchImage* copy) {
    const std::string dir = std::string(mods_folder()) + "/" + mod.folder;
    // Every entry is listed and then filtered by extension, so patches run in case-blind name
    // order: 01.ips, then 02.BPS, then 10.ips.
    std::vector<std::string> names = plat_glob(dir.c_str(), "*", false);
    std::sort(names.begin(), names.end(), less_no_case);
    for (const std::string& name : names) {
        const char kind = patch_kind(name);
        if (kind == 0) continue;
        FileBuffer patch;
        if (file_read_whole((dir + "/" + name).c_str(), PATCH_FILE_MAX, &patch) != FILE_READ_OK) {
            return "a patch could not be read";
        }
        // An empty patch file is reported as unreadable instead of reaching the patch readers.
        if (patch.size == 0) {
            file_buffer_free(&patch);
            return "a patch could not be read";
        }
        const char* err = kind == 'i' ? ips_apply(copy, patch.data, patch.size, mod.header != 0)
                                      : bps_apply(copy, patch.data, patch.size);
        file_buffer_free(&patch);
        // The first failing patch stops the mod; what earlier patches wrote stays in copy, which
        // the caller then throws away.
        if (err != nullptr) return err;
    }
    // No image smaller than a ROM of the game may come out of a mod (an IPS length can cut it).
    if (copy->size < ROM_IMAGE_MIN) return "the ROM would be too small";
    return nullptr;
}

int mods_apply(PatchImage* image, char* error, int error_size) {
    // The message starts empty so the first failure can be told from none.
    if (error != nullptr && error_size > 0) error[0] = 0;
    // Recorded before anything else, even when nothing is on, so mods_changed compares against the
    // list this image was built with.
    cfg_copy_text(mods_started_on, sizeof mods_started_on, host_settings.On);
    if (host_settings.On[0] == 0) return 0;
    // Rescans so folders and header flags match the disk at load time.
    mods_scan();
    int applied = 0;
    const std::string on = host_settings.On;
    u64 start = 0;
    while (start <= on.size()) {
        u64 end = on.find(';', start);
        if (end == std::string::npos) end = on.size();
        // An item is cut to 127 characters, the room in ModInfo::folder, before it is matched.
        std::string item = on.substr(start, std::min<u64>(end - start, 127));
        start = end + 1;
        if (mods_found == 0) break;
        const ModInfo* mod = nullptr;
        for (int i = 0; i < mods_found; ++i)
            if (item == mods_list[i].folder) mod = &mods_list[i];
        // A name in On with no folder is skipped without an error.
        if (mod == nullptr) continue;

        // Each mod works on its own copy, so a failing mod leaves the image as the earlier mods
        // made it and later mods still run; an empty image asks for 1 byte so a null result means
        // only a failed allocation.
        PatchImage copy{static_cast<u8*>(std::malloc(image->size > 0 ? image->size : 1)), image->size};
        const char* err = nullptr;
        if (copy.data == nullptr) {
            err = "out of memory";
        } else {
            std::memcpy(copy.data, image->data, image->size);
            err = apply_mod(*mod, &copy);
        }
        if (err == nullptr) {
            // The old buffer is freed only after success; image then owns copy's memory, which
            // ips_apply may have reallocated or bps_apply replaced.
            std::free(image->data);
            *image = copy;
            ++applied;
            plat_log("mod %s: on", mod->name);
        } else {
            std::free(copy.data);
            // Only the first failure goes into error; every failure is logged.
            if (error != nullptr && error_size > 0 && error[0] == 0)
                std::snprintf(error, static_cast<u64>(error_size), "%s: %s", mod->name, err);
            plat_log("mod %s: %s", mod->name, err);
        }
    }
    return applied;
}
