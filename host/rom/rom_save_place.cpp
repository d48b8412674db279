// Where a ROM's battery save and save states are kept: beside the ROM, or in the per-user data
// folder when the ROM's folder cannot be written (a ROM on a read-only disk or in a system folder).
#include <cstdio>
#include <cstring>
#include <string>

#include "host/lang.h"
#include "host/platform/platform.h"
#include "host/rom/rom_load.h"
#include "host/settings/settings.h"
#include "host/status.h"

// The per-user folder the status line has already named in this run.
static std::string announced;

void rom_save_place(char* srm, u64 size, char* read_from, u64 read_size) {
    cfg_copy_text(read_from, read_size, srm);
    const std::string beside = srm;
    const size_t slash = beside.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : beside.substr(0, slash + 1);
    if (plat_folder_writable(folder.c_str())) return;

    // One sub-folder per ROM name: the battery file's name less ".srm".
    const std::string file = beside.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string name = file.substr(0, file.size() - 4);
    const std::string data = plat_user_data_folder();
    if (data.empty() || name.empty()) return;
    const std::string kept = data + name + "/";
    const std::string path = kept + file;
    if (path.size() >= size || !plat_make_folders(kept.c_str())) return;
    cfg_copy_text(srm, size, path.c_str());
    if (!plat_path_missing(path.c_str())) cfg_copy_text(read_from, read_size, path.c_str());
    if (announced != kept) {
        announced = kept;
        char text[STATUS_TEXT_MAX * 4];
        std::snprintf(text, sizeof text,
                      lang_translate("The ROM's folder cannot be written: its battery save and states are kept in %s"),
                      kept.c_str());
        host_status_show(text);
    }
}

void rom_save_place_reset() {
    announced.clear();
}
