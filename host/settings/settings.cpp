// The settings record, its defaults, the program folder and the small text rules of the files.
#include <cstring>
#include <filesystem>
#include <string>

#include "host/platform/platform.h"
#include "host/settings/settings.h"
#include "machine/bus.h"

Settings host_settings;

// X, Z, S, A, C, V, Return, Right Shift and the arrows.
static constexpr u32 DEFAULT_KEYS[CFG_BUTTON_COUNT] = {27, 29, 22, 4, 6, 25, 40, 229, 82, 81, 80, 79};
// A and B on the right and bottom face buttons, X and Y on the top and left, the shoulders, start,
// back and the d-pad.
static constexpr i32 DEFAULT_BUTTONS[CFG_BUTTON_COUNT] = {1, 0, 3, 2, 9, 10, 6, 4, 11, 12, 13, 14};

static char program_folder[CFG_PATH_MAX];
static bool program_folder_set = false;
static char settings_folder[CFG_PATH_MAX];
static bool settings_folder_set = false;

// A folder ending in the separator into `out` ("" for none, or for one that does not fit).
static void set_folder(char (&out)[CFG_PATH_MAX], const char* folder) {
    out[0] = 0;
    if (folder == nullptr || folder[0] == 0) return;
    u64 len = std::strlen(folder);
    if (len + 2 > sizeof out) return;  // a folder that does not fit is no folder
    std::memcpy(out, folder, len + 1);
    if (folder[len - 1] != '/' && folder[len - 1] != '\\') {
        out[len] = '/';
        out[len + 1] = 0;
    }
}

const char* host_program_folder() {
    if (!program_folder_set) host_set_program_folder(plat_base_path());
    return program_folder;
}

void host_set_program_folder(const char* folder) {
    program_folder_set = true;
    set_folder(program_folder, folder);
    settings_folder_set = false;
}

const char* host_settings_folder() {
    if (settings_folder_set) return settings_folder;
    const std::string portable = std::string(host_program_folder()) + "config.ini";
    if (!plat_path_missing(portable.c_str())) host_set_settings_folder(host_program_folder());
    else host_set_settings_folder(plat_user_config_folder().c_str());
    return settings_folder;
}

void host_set_settings_folder(const char* folder) {
    settings_folder_set = true;
    set_folder(settings_folder, folder);
}

void cfg_default_keys(Settings* s) {
    for (int i = 0; i < CFG_BUTTON_COUNT; ++i) s->Keys[i] = DEFAULT_KEYS[i];
}

void cfg_default_buttons(Settings* s) {
    for (int i = 0; i < CFG_BUTTON_COUNT; ++i) s->Buttons[i] = DEFAULT_BUTTONS[i];
}

void cfg_defaults(Settings* s) {
    std::memset(s, 0, sizeof *s);
    s->VSync = 1;
    s->Scale = 3;
    s->Volume = 100;
    s->FastForward = 3;
    cfg_copy_text(s->Language, sizeof s->Language, "en");
    s->ShowLauncher = 1;
    s->SecondScreen = 1;
    cfg_default_keys(s);
    cfg_default_buttons(s);
}

bool cfg_equal_no_case(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char ca = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
        char cb = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b - 'A' + 'a') : *b;
        if (ca != cb) return false;
        if (ca == 0) return true;
    }
}

bool cfg_parse_bool(const char* text) {
    return cfg_equal_no_case(text, "1") || cfg_equal_no_case(text, "true") || cfg_equal_no_case(text, "yes") ||
           cfg_equal_no_case(text, "on");
}

void cfg_trim(char* text) {
    u64 len = std::strlen(text);
    while (len > 0 && (text[len - 1] == ' ' || text[len - 1] == '\t' || text[len - 1] == '\r' ||
                       text[len - 1] == '\n'))
        --len;
    text[len] = 0;
    u64 start = 0;
    while (text[start] == ' ' || text[start] == '\t') ++start;
    if (start > 0) std::memmove(text, text + start, len - start + 1);
}

bool cfg_value_ok(const char* text) {
    return std::strpbrk(text, "\r\n") == nullptr;
}

void cfg_recent_add_to(Settings* s, const char* path) {
    if (path == nullptr || path[0] == 0 || !cfg_value_ok(path)) return;
    if (std::strlen(path) >= CFG_PATH_MAX) return;  // would be stored cut: a different path
    for (int i = 0; i < s->GameCount; ++i)
        if (std::strcmp(s->Game[i], path) == 0) return;
    if (s->GameCount >= CFG_RECENT_MAX) {
        std::memmove(s->Game[0], s->Game[1], sizeof s->Game[0] * (CFG_RECENT_MAX - 1));
        s->GameCount = CFG_RECENT_MAX - 1;
    }
    cfg_copy_text(s->Game[s->GameCount], CFG_PATH_MAX, path);
    ++s->GameCount;
}

void cfg_recent_add(const char* path) {
    cfg_recent_add_to(&host_settings, path);
}

// A relative path naming something in `folder` becomes the path in that folder.
static void anchor_path(char (&path)[CFG_PATH_MAX], const std::string& folder) {
    if (path[0] == 0 || std::filesystem::path(path).is_absolute()) return;
    const std::string whole = folder + path;
    PlatPathInfo info;
    if (whole.size() >= sizeof path || !plat_path_info(whole.c_str(), &info)) return;
    std::memcpy(path, whole.c_str(), whole.size() + 1);
}

void cfg_anchor_rom_paths(Settings* s, const char* folder) {
    if (folder == nullptr || folder[0] == 0 || !std::filesystem::path(folder).is_absolute()) return;
    std::string base = folder;
    if (base.back() != '/' && base.back() != '\\') base += '/';
    anchor_path(s->Rom, base);
    const int count = s->GameCount < 0 ? 0 : (s->GameCount > CFG_RECENT_MAX ? CFG_RECENT_MAX : s->GameCount);
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        anchor_path(s->Game[i], base);
        bool listed = false;
        for (int j = 0; j < kept && !listed; ++j) listed = std::strcmp(s->Game[j], s->Game[i]) == 0;
        if (listed) continue;
        if (kept != i) std::memcpy(s->Game[kept], s->Game[i], sizeof s->Game[i]);
        ++kept;
    }
    s->GameCount = kept;
}
