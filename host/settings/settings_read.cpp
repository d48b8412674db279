// Reading config.ini and keybinds.ini.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/file_io.h"
#include "host/platform/platform.h"
#include "host/settings/settings.h"

// Settings files larger than this are not read (they cannot be the program's own).
static constexpr u64 CFG_FILE_MAX = 4u * 1024 * 1024;

// Calls `line_fn` for each line of the text with the line cut to `max_len` characters; the rest of
// an over-long line is dropped, never read as a line of its own.
template <typename Fn>
static void for_each_line(const char* text, u64 len, u64 max_len, Fn line_fn) {
    char line[1400];
    u64 pos = 0;
    while (pos < len) {
        u64 end = pos;
        while (end < len && text[end] != '\n') ++end;
        u64 n = end - pos;
        if (n > max_len) n = max_len;
        std::memcpy(line, text + pos, n);
        line[n] = 0;
        line_fn(line);
        pos = end + 1;
    }
}

static void lower_in_place(char* text) {
    for (; *text != 0; ++text)
        if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
}

// Splits a trimmed line at its first "=" into a lower-case key and a value, both trimmed.
static bool split_key_value(char* line, char** key, char** value) {
    char* eq = std::strchr(line, '=');
    if (eq == nullptr) return false;
    *eq = 0;
    *key = line;
    *value = eq + 1;
    cfg_trim(*key);
    cfg_trim(*value);
    lower_in_place(*key);
    return true;
}

// A leading decimal integer; text without one reads as 0; values beyond i32 are clamped.
static i32 parse_int(const char* text) {
    errno = 0;
    long long v = std::strtoll(text, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<i32>(v);
}

static i32 parse_range(const char* text, i32 lo, i32 hi, i32 otherwise) {
    i32 v = parse_int(text);
    return (v >= lo && v <= hi) ? v : otherwise;
}

static u8 parse_flag(const char* text) {
    return cfg_parse_bool(text) ? 1 : 0;
}

static int button_index(const char* key) {
    for (int i = 0; i < CFG_BUTTON_COUNT; ++i)
        if (std::strcmp(CFG_BUTTONS[i].key, key) == 0) return i;
    return -1;
}

struct FlagKey {
    const char* key;
    u8 Settings::*field;
};

static bool set_flag(const FlagKey* keys, int n, const char* key, const char* value, Settings* s) {
    for (int i = 0; i < n; ++i) {
        if (std::strcmp(keys[i].key, key) == 0) {
            s->*keys[i].field = parse_flag(value);
            return true;
        }
    }
    return false;
}

static void read_general(const char* key, const char* value, Settings* s) {
    if (std::strcmp(key, "language") == 0) {
        if (value[0] != 0) {
            // A code is at most 7 characters; a longer value is cut (and the cut not left ending
            // in a blank, which the file could not hold).
            char code[CFG_LANGUAGE_MAX];
            cfg_copy_text(code, sizeof code, value);
            cfg_trim(code);
            cfg_copy_text(s->Language, sizeof s->Language, code);
        }
    } else if (std::strcmp(key, "showlauncher") == 0) {
        s->ShowLauncher = parse_flag(value);
    } else if (std::strcmp(key, "fastforward") == 0) {
        s->FastForward = parse_range(value, 2, 8, 3);
    }
}

static void read_games(const char* key, const char* value, Settings* s) {
    if (std::strcmp(key, "rom") == 0) {
        // A path too long for the record would be another path once cut: it is not taken.
        cfg_copy_text(s->Rom, sizeof s->Rom, std::strlen(value) < sizeof s->Rom ? value : "");
    } else if (std::strncmp(key, "game", 4) == 0 && value[0] != 0) {
        cfg_recent_add_to(s, value);
    }
}

static void read_video(const char* key, const char* value, Settings* s) {
    static constexpr FlagKey flags[] = {
        {"fullscreen", &Settings::Fullscreen},   {"vsync", &Settings::VSync},
        {"spritelimits", &Settings::SpriteLimits}, {"widescreen", &Settings::Widescreen},
        {"exactpixels", &Settings::ExactPixels}, {"smoothpixels", &Settings::SmoothPixels},
    };
    if (set_flag(flags, 6, key, value, s)) return;
    if (std::strcmp(key, "scale") == 0) {
        s->Scale = parse_range(value, 1, 6, 3);
    } else if (std::strcmp(key, "filter") == 0) {
        i32 v = parse_int(value);
        // 4 was once "smooth": it lives on as the SmoothPixels switch.
        if (v == 4) {
            s->Filter = 0;
            s->SmoothPixels = 1;
        } else {
            s->Filter = (v >= 0 && v <= 3) ? v : 0;
        }
    }
}

static void read_improvements(const char* key, const char* value, Settings* s) {
    static constexpr FlagKey flags[] = {
        {"fasttext", &Settings::FastText},           {"pausemenu", &Settings::PauseMenu},
        {"titleoptions", &Settings::TitleOptions},   {"endless", &Settings::Endless},
        {"walkthroughcrops", &Settings::WalkThroughCrops}, {"oneseedatatime", &Settings::OneSeedAtATime},
        {"mousecontrols", &Settings::MouseControls}, {"cropbag", &Settings::CropBag},
        {"wifehelps", &Settings::WifeHelps},         {"wifeoldclothes", &Settings::WifeOldClothes},
    };
    if (set_flag(flags, 10, key, value, s)) return;
    if (std::strcmp(key, "daylength") == 0) s->DayLength = parse_range(value, 0, 4, 0);
}

static void read_cheats(const char* key, const char* value, Settings* s) {
    static constexpr FlagKey flags[] = {
        {"money", &Settings::Money}, {"stamina", &Settings::Stamina}, {"freezeclock", &Settings::FreezeClock},
        {"stock", &Settings::Stock}, {"bags", &Settings::Bags},
    };
    if (set_flag(flags, 5, key, value, s)) return;
    if (std::strcmp(key, "weather") == 0) s->Weather = parse_range(value, 0, 3, 0);
}

static void read_touch(const char* key, const char* value, Settings* s) {
    if (std::strcmp(key, "controls") == 0) {
        s->Controls = parse_range(value, 0, 2, 0);
    } else if (std::strcmp(key, "secondscreen") == 0) {
        s->SecondScreen = parse_flag(value);
    }
}

static void read_gamepad(const char* key, const char* value, Settings* s) {
    int i = button_index(key);
    if (i < 0) return;
    s->Buttons[i] = cfg_equal_no_case(value, "none") ? -1 : plat_pad_button_from_name(value);
}

void cfg_parse_config(const char* text, u64 len, Settings* s) {
    char section[32] = "";
    for_each_line(text, len, 1399, [&](char* line) {
        cfg_trim(line);
        if (line[0] == 0 || line[0] == '#' || line[0] == ';') return;
        if (line[0] == '[') {
            cfg_copy_text(section, sizeof section, line);
            lower_in_place(section);
            return;
        }
        // A carriage return inside a line would not survive being written back: malformed.
        if (std::strchr(line, '\r') != nullptr) return;
        char* key;
        char* value;
        if (!split_key_value(line, &key, &value)) return;
        if (std::strcmp(section, "[general]") == 0) read_general(key, value, s);
        else if (std::strcmp(section, "[games]") == 0) read_games(key, value, s);
        else if (std::strcmp(section, "[video]") == 0) read_video(key, value, s);
        else if (std::strcmp(section, "[sound]") == 0) {
            if (std::strcmp(key, "volume") == 0) {
                i32 v = parse_int(value);
                s->Volume = v < 0 ? 0 : (v > 100 ? 100 : v);
            }
        } else if (std::strcmp(section, "[improvements]") == 0) read_improvements(key, value, s);
        else if (std::strcmp(section, "[cheats]") == 0) read_cheats(key, value, s);
        else if (std::strcmp(section, "[touch]") == 0) read_touch(key, value, s);
        else if (std::strcmp(section, "[mods]") == 0) {
            if (std::strcmp(key, "on") == 0) cfg_copy_text(s->On, sizeof s->On, value);
        } else if (std::strcmp(section, "[gamepad]") == 0) read_gamepad(key, value, s);
    });
    if (s->Language[0] == 0) cfg_copy_text(s->Language, sizeof s->Language, "en");
}

// A key name of keybinds.ini as a scancode, with a few names of older files.
static u32 key_from_name(const char* value) {
    if (value[0] == 0 || cfg_equal_no_case(value, "none")) return 0;
    u32 sc = plat_scancode_from_name(value);
    if (sc != 0) return sc;
    if (cfg_equal_no_case(value, "enter") || cfg_equal_no_case(value, "return")) return 40;
    if (cfg_equal_no_case(value, "rshift")) return 229;
    if (cfg_equal_no_case(value, "lshift")) return 225;
    if (cfg_equal_no_case(value, "space")) return 44;
    return 0;
}

void cfg_parse_keybinds(const char* text, u64 len, Settings* s) {
    bool in_player1 = false;
    for_each_line(text, len, 511, [&](char* line) {
        cfg_trim(line);
        if (line[0] == 0 || line[0] == '#' || line[0] == ';') return;
        if (line[0] == '[') {
            in_player1 = std::strcmp(line, "[player1]") == 0;
            return;
        }
        if (!in_player1) return;
        char* key;
        char* value;
        if (!split_key_value(line, &key, &value)) return;
        int i = button_index(key);
        if (i >= 0) s->Keys[i] = key_from_name(value);
    });
}

// Reads "<folder><name>" whole; false when it is missing or unreadable.
static bool read_settings_file(const char* folder, const char* name, FileBuffer* buf) {
    char path[CFG_PATH_MAX + 32];
    int n = std::snprintf(path, sizeof path, "%s%s", folder, name);
    if (n < 0 || static_cast<size_t>(n) >= sizeof path) return false;
    return file_read_whole(path, CFG_FILE_MAX, buf) == FILE_READ_OK;
}

bool cfg_read_from(const char* folder, Settings* s) {
    cfg_defaults(s);
    FileBuffer buf;
    bool have_config = read_settings_file(folder, "config.ini", &buf);
    if (have_config) {
        cfg_parse_config(reinterpret_cast<const char*>(buf.data), buf.size, s);
        file_buffer_free(&buf);
    }
    if (read_settings_file(folder, "keybinds.ini", &buf)) {
        cfg_parse_keybinds(reinterpret_cast<const char*>(buf.data), buf.size, s);
        file_buffer_free(&buf);
    }
    return have_config;
}

bool cfg_read() {
    const bool have_config = cfg_read_from(host_settings_folder(), &host_settings);
    // A relative ROM path was written for the working folder of its run: this run's working folder
    // when the file is there, else the program folder (the working folder of a program started from
    // its own folder, and the folder of a settings file kept beside the program).
    cfg_anchor_rom_paths(&host_settings, plat_current_dir().c_str());
    cfg_anchor_rom_paths(&host_settings, host_program_folder());
    return have_config;
}
