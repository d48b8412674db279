// The process-wide host state, the ROM search and the launcher's services.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "enhance/enh.h"
#include "host/audio_out.h"
#include "host/frame_hook.h"
#include "host/host_start.h"
#include "host/input/input.h"
#include "host/input/touch.h"
#include "host/lang.h"
#include "host/launcher/launcher.h"
#include "host/launcher/ui_canvas.h"
#include "host/pacing.h"
#include "host/platform/plat_dialog.h"
#include "host/platform/platform.h"
#include "host/rom/mods.h"
#include "host/rom/rom_info.h"
#include "host/rom/rom_load.h"
#include "host/rom/state_file.h"
#include "host/runtime.h"
#include "host/script/harness.h"
#include "host/script/script.h"
#include "host/settings/settings.h"
#include "host/status.h"
#include "host/video/video.h"

// host_runtime_reset below puts each of these back to the value given here, so the initialisers
// and that function must change together.
u8 host_headless = 0;
u8 host_no_vsync = 0;
char host_dump_dir[HOST_PATH_MAX];
// Owned here: host_runtime_reset and host_main's host_close_outputs both close the file and set it
// back to null.
std::FILE* host_wav_file = nullptr;
// Start-up replaces this with the picture width, clamped to 256..HOST_FRAME_WIDTH_MAX.
i32 host_frame_width = 256;
PlatWindow* host_window = nullptr;
PlatRenderer* host_renderer = nullptr;
PlatAudio* host_audio_stream = nullptr;
u8 host_display_rate_ok = 0;
double host_frame_rate = HOST_CONSOLE_RATE;
u64 host_frame_period_ns = HOST_CONSOLE_PERIOD_NS;
u8 host_software_renderer = 0;
u8 host_game_running = 0;
u32 host_current_entry = 0;
i32 host_jump_code = 0;
u8 host_pause_request = 0;
u8 host_launcher_request = 0;
i32 host_save_slot_request = 0;
i32 host_load_slot_request = 0;
// The snapshot's data is heap memory that host_runtime_reset releases with std::free.
HostMachineBuffer host_endless_snapshot = {};
CpuRegs host_cpu = {};
u8 host_quit_requested = 0;
int host_exit_code = HOST_EXIT_OK;

// host_main sets host_game_running only after the ROM loaded and mach_create succeeded, so this is
// false in the launcher before the first game.
bool host_game_loaded() {
    return host_game_running != 0;
}

// True when `path` opens for reading as a regular file.
static bool host_opens(const char* path) {
    // The file is opened only to test it and is closed at once; just whether the open succeeded is
    // kept.
    std::FILE* f = plat_open_regular(path);
    if (f == nullptr) return false;
    std::fclose(f);
    return true;
}

void host_find_rom(Settings* s) {
    // An empty Rom skips the check and goes straight to the search.
    if (s->Rom[0] != 0 && host_opens(s->Rom)) return;
    static const char* const NAMES[] = {"rom.sfc", "tillvale.sfc", "tillvale.smc", "Tillvale (USA).sfc"};
    // Bare names are opened relative to the working folder, so this pass finds a ROM beside
    // wherever the program was started from.
    for (const char* name : NAMES) {
        if (host_opens(name)) {
            cfg_copy_text(s->Rom, sizeof s->Rom, name);
            return;
        }
    }
    const char* folder = host_program_folder();
    for (const char* name : NAMES) {
        char path[HOST_PATH_MAX + 32];
        const int n = std::snprintf(path, sizeof path, "%s%s", folder, name);
        // A path that would not fit in Rom with its terminator is skipped rather than stored cut
        // short; n > 0 rejects a formatting error. For example, with a 40-byte Rom, an n of 40 is
        // skipped.
        if (n > 0 && static_cast<u64>(n) < sizeof s->Rom && host_opens(path)) {
            cfg_copy_text(s->Rom, sizeof s->Rom, path);
            return;
        }
    }
}

// The open-file window's answer, on its own thread: handed on as a list of one path (none when the
// window was closed without a choice).
static void host_file_dialog_done(void* user, const char* path) {
    // A null-terminated list; when the window closed without a choice, path is null and the list
    // is empty.
    const char* files[2] = {path, nullptr};
    launcher_file_dialog_done(user, files, 0);
}

// The window is one of two desktop programs; without either the status line says what to do instead.
static bool host_show_file_dialog(const char* start_folder) {
    // True means only that the window opened; the chosen path arrives later through
    // host_file_dialog_done. A null start folder is passed as an empty one.
    if (plat_file_dialog_open(lang_translate("Choose your ROM"), start_folder != nullptr ? start_folder : "",
                              "SNES ROM (*.sfc, *.smc)", "*.sfc *.smc *.SFC *.SMC", host_file_dialog_done, nullptr))
        return true;
    host_status_show(lang_translate("No file window: neither zenity nor kdialog is installed. Pass the ROM's path "
                                    "on the command line, or put the ROM beside the program."));
    // False tells the launcher that no window will answer.
    return false;
}

// These wrappers expose the ROM list globals and mods_scan as the function pointers the launcher's
// services record expects.
static i32 host_rom_count() {
    return rom_list_count;
}

static const RomInfo* host_rom_at(i32 index) {
    // An index outside 0..rom_list_count-1 gives null.
    return index >= 0 && index < rom_list_count ? &rom_list[index] : nullptr;
}

static void host_mods_scan() {
    mods_scan();
}

// Only fields that need no window, sound or gamepad are set here, so this works before, or
// without, host_start_platform.
void host_install_launcher_records() {
    LauncherServices& s = launcher_services;
    s.settings = &host_settings;
    s.settings_write = cfg_write;
    s.settings_defaults = cfg_defaults;
    s.settings_default_keys = cfg_default_keys;
    s.settings_default_buttons = cfg_default_buttons;
    s.recent_rom_add = cfg_recent_add;
    s.program_folder = host_program_folder;
    s.translate = lang_translate;
    s.language_apply = lang_apply_setting;
    s.status_show = host_status_show;
    s.rom_list_build = rom_list_build;
    s.rom_count = host_rom_count;
    s.rom_at = host_rom_at;
    s.rom_check = rom_check_path;
    s.rom_current_path = rom_current_path;
    s.mods_scan = host_mods_scan;
    s.mod_count = mods_count;
    s.mod_at = mods_get;
    s.mod_toggle = mods_toggle;
    s.mods_changed = mods_changed;
    s.mods_folder = mods_folder;
    s.key_name = plat_scancode_name;
}

// Called from start-up after the window, sound and first gamepad are set up; it fills the records
// first and then adds the device services over them.
void host_install_launcher_services() {
    host_install_launcher_records();
    LauncherServices& s = launcher_services;
    s.video_apply = video_apply;
    s.audio_apply_volume = audio_apply_volume;
    s.gamepad_count = input_gamepad_count;
    s.gamepad_name = input_gamepad_name;
    s.gamepad_active_index = input_gamepad_active_index;
    s.gamepad_switch = input_gamepad_switch;
    s.gamepad_button_down = input_gamepad_button_down;
    s.gamepad_button_name = input_gamepad_button_name;
    s.open_url = plat_open_folder;
    s.show_file_dialog = host_show_file_dialog;
    s.state_slot_info = state_slot_info;
    s.second_screen_changed = pause_second_screen_changed;
}

// Each module's globals are reset first, then the host's own. The window, renderer and audio
// pointers are only set to null here.
void host_runtime_reset() {
    pace_globals_reset();
    audio_globals_reset();
    video_globals_reset();
    input_globals_reset();
    script_globals_reset();
    harness_globals_reset();
    frame_hook_globals_reset();
    host_headless = host_no_vsync = 0;
    host_dump_dir[0] = 0;
    if (host_wav_file != nullptr) std::fclose(host_wav_file);
    host_wav_file = nullptr;
    host_frame_width = 256;
    host_window = nullptr;
    host_renderer = nullptr;
    host_audio_stream = nullptr;
    host_display_rate_ok = 0;
    host_frame_rate = HOST_CONSOLE_RATE;
    host_frame_period_ns = HOST_CONSOLE_PERIOD_NS;
    host_software_renderer = 0;
    host_game_running = 0;
    host_current_entry = 0;
    host_jump_code = 0;
    host_pause_request = host_launcher_request = 0;
    host_save_slot_request = host_load_slot_request = 0;
    // std::free ignores null data; zeroing the record afterwards stops a second reset from freeing
    // the same block again.
    std::free(host_endless_snapshot.data);
    host_endless_snapshot = HostMachineBuffer{};
    host_cpu = CpuRegs{};
    host_quit_requested = 0;
    host_exit_code = HOST_EXIT_OK;
}

// This does a full reset: the runtime state, then the settings back to defaults, an empty program
// folder, the default language and the status, touch, ROM-list, loader, mods and state-file
// modules.
void host_reset_process_state() {
    host_runtime_reset();
    cfg_defaults(&host_settings);
    host_set_program_folder("");
    lang_set(nullptr);
    host_status_reset();
    touch_reset();
    rom_list_reset();
    rom_load_reset();
    mods_reset();
    state_file_reset();
}
