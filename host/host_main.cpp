// Start-up, the restart point and the orderly end.
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/env.h"
#include "base/hooks.h"
#include "enhance/enh.h"
#include "enhance/wsm.h"
#include "game/engine/boot.h"
#include "game/engine/frame.h"
#include "host/audio_out.h"
#include "host/frame_hook.h"
#include "host/frame_hook_internal.h"
#include "host/host_log.h"
#include "host/host_start.h"
#include "host/input/input.h"
#include "host/input/touch.h"
#include "host/lang.h"
#include "host/launcher/launcher.h"
#include "host/menu_loop.h"
#include "host/pacing.h"
#include "host/platform/plat_app.h"
#include "host/platform/plat_audio.h"
#include "host/platform/plat_video.h"
#include "host/platform/platform.h"
#include "host/rom/mods.h"
#include "host/rom/rom_info.h"
#include "host/rom/rom_load.h"
#include "host/rom/state_file.h"
#include "host/runtime.h"
#include "host/script/script.h"
#include "host/settings/options.h"
#include "host/settings/settings.h"
#include "host/status.h"
#include "host/version.h"
#include "host/video/video.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "machine/snap.h"
#include "machine/wram.h"

// The restart point. Everything that must survive a jump lives in process-wide variables.
static std::jmp_buf host_restart_point;
static u8 host_restart_point_set = 0;
static u8 host_platform_started = 0;

[[noreturn]] void host_jump(i32 code) {
    if (!host_restart_point_set) {
        std::fprintf(stderr, "native: no restart point for jump %d\n", code);
        std::exit(HOST_EXIT_START_FAILED);
    }
    frame_hook_leave();
    host_jump_code = code;
    std::longjmp(host_restart_point, code);
}

static void host_jump_load_state() {
    host_jump(HOST_JUMP_LOAD_STATE);
}

// What both ends of the program close: the --wav file, the sound stream and the platform.
static void host_close_outputs() {
    if (host_wav_file != nullptr) std::fclose(host_wav_file);
    host_wav_file = nullptr;
    if (host_audio_stream != nullptr) plat_audio_close(host_audio_stream);
    host_audio_stream = nullptr;
    if (host_platform_started) plat_quit();
    host_platform_started = 0;
}

// What a run that ends now ends with: a last battery write that failed while it held what the
// player saved in this run (which is lost) outweighs every other outcome; a script with lines it
// could not understand turns a normal end into 2.
static int host_final_code(int code) {
    if (!rom_sram_write_last()) return HOST_EXIT_SAVE_LOST;
    if (code == HOST_EXIT_OK && script_had_errors()) return HOST_EXIT_USAGE;
    return code;
}

[[noreturn]] void host_exit() {
    host_exit_code = host_final_code(host_exit_code);
    if (host_log_path[0] != 0 && pace_first_ns != 0) {
        char line[512];
        pace_stats_line(line, sizeof line, pace_clock.now());
        host_log_append("%s", line);
    }
    host_close_outputs();
    std::exit(host_exit_code);
}

// Start-up: the settings record, then the options that override it.
static void host_start_settings(const HostOptions& o) {
    enh_settings = &host_settings;
    if (o.headless && !o.mods) {
        cfg_defaults(&host_settings);
        host_settings.PauseMenu = 0;
        host_settings.TitleOptions = 0;
        host_settings.Endless = 0;
        host_settings.Widescreen = o.widescreen;
        host_enhancements_on = o.widescreen;
    } else {
        if (!cfg_read() && !o.headless) cfg_write();
        if (o.widescreen) host_settings.Widescreen = 1;
    }
    if (o.scale != 0) host_settings.Scale = o.scale;
    if (o.fullscreen) host_settings.Fullscreen = 1;
    if (o.sprite_limits) host_settings.SpriteLimits = 1;
    lang_apply_setting();
}

static i32 host_picture_width() {
    const i32 w = host_enhancements_on ? wsm_picture_width() : 256;
    return w < 256 ? 256 : w > HOST_FRAME_WIDTH_MAX ? HOST_FRAME_WIDTH_MAX : w;
}

// Start-up: the PPU flags and the picture width.
static void host_start_ppu_flags() {
    if (const char* t = env_text("TL_PPU_FLAGS")) host_ppu_flags = static_cast<u32>(std::strtoul(t, nullptr, 0));
    if (host_settings.SpriteLimits) host_ppu_flags &= ~8u;
    host_frame_width = host_picture_width();
}

// The window icon: a sun over a hill with a barn, 32 x 32.
static void host_draw_icon(u32* px) {
    constexpr i32 N = 32;
    for (i32 r = 0; r < N; ++r) {
        for (i32 c = 0; c < N; ++c) {
            u32 colour = 0xFF18204C;
            if ((r - 12) * (r - 12) + (c - 18) * (c - 18) <= 81) colour = r <= 15 ? 0xFFFFE28C : 0xFFF2A23A;
            if (r > 24 - static_cast<i32>(4.0 * std::sin(0.2 * c))) colour = 0xFF2E5426;
            px[r * N + c] = colour;
        }
    }
    for (i32 r = 18; r < 25; ++r)
        for (i32 c = 5; c < 13; ++c) px[r * N + c] = 0xFF7E2620;
    for (i32 k = 5; k >= 1; --k)
        for (i32 c = 9 - k; c < 9 + k; ++c) px[(k + 12) * N + c] = 0xFF4A1614;
}

// A window nobody can see (the platform fell back to drawing off screen, as it does when no display
// is reachable) would wait for ever: such a run ends, unless a test asks for it.
static void host_require_display() {
    if (plat_video_has_display() || env_text("TL_HIDDEN_WINDOW") != nullptr) return;
    std::fprintf(stderr,
                 "Tillvale: no display was found (the video driver is \"%s\"). Run it on a desktop, or use "
                 "--headless to run without a window.\n",
                 plat_video_driver());
    host_close_outputs();
    std::exit(HOST_EXIT_START_FAILED);
}

// Start-up: window, renderer, log, sound, gamepads. Ends the program when the platform fails.
static void host_start_platform() {
    if (!plat_init()) {
        std::fprintf(stderr, "SDL: %s\n", plat_error());
        std::exit(HOST_EXIT_START_FAILED);
    }
    host_platform_started = 1;
    host_require_display();
    video_display_aspect(plat_primary_display());
    host_frame_width = host_picture_width();
    const i32 scale = host_settings.Scale < 1 ? 1 : host_settings.Scale > 6 ? 6 : host_settings.Scale;
    i32 w = host_frame_width * scale, h = HOST_FRAME_HEIGHT * scale;
    video_test_window(&w, &h);
    if (!plat_window_create("Tillvale", w, h, &host_window, &host_renderer)) {
        std::fprintf(stderr, "SDL: %s\n", plat_error());
        host_close_outputs();
        std::exit(HOST_EXIT_START_FAILED);
    }
    static u32 icon[32 * 32];
    host_draw_icon(icon);
    plat_window_set_icon(host_window, icon, 32, 32);
    plat_window_raise(host_window);

    const double refresh = plat_display_refresh_rate(plat_window_display(host_window));
    const PaceRate rate = pace_rate_for_display(refresh);
    host_display_rate_ok = rate.display_ok;
    host_frame_rate = rate.rate;
    host_frame_period_ns = rate.period_ns;
    const char* renderer = plat_renderer_name(host_renderer);
    host_software_renderer = std::strcmp(renderer, "software") == 0 ? 1 : 0;
    const char* log_folder = host_settings_folder();
    if (log_folder[0] != 0) plat_make_folders(log_folder);
    std::snprintf(host_log_path, sizeof host_log_path, "%sTillvaleNative.log", log_folder);

    if (!plat_init_audio() || !audio_open()) std::fprintf(stderr, "no sound: %s\n", plat_error());
    video_apply();
    audio_apply_volume();
    if (std::FILE* log = std::fopen(host_log_path, "w")) {
        std::fprintf(log, "TillvaleNative %s\nrenderer %s, screen %.2f Hz, vsync %s\n", HOST_VERSION,
                     renderer[0] != 0 ? renderer : "?", refresh, host_vsync_active ? "on" : "off");
        std::fclose(log);
    }
    input_gamepad_open_first();
    touch_set_pointer_callback(0, input_mouse_event);
    pause_second_screen_init();
    host_install_launcher_services();
}

[[noreturn]] static void host_no_rom() {
    std::fprintf(stderr, "Tillvale: no ROM. Put your rom.sfc next to the program, or pass its path.\n");
    host_close_outputs();
    std::exit(HOST_EXIT_START_FAILED);
}

// A ROM that is there by name but cannot be played: what identification says of it, on standard
// error in a headless run (which then ends), else on the status line over the launcher.
static void host_bad_rom(const char* english) {
    char line[HOST_PATH_MAX + 300];
    if (host_headless) {
        std::fprintf(stderr, "Tillvale: %s: %s\n", host_settings.Rom, english);
        host_close_outputs();
        std::exit(HOST_EXIT_START_FAILED);
    }
    const char* name = rom_current_info.file_name[0] != 0 ? rom_current_info.file_name : host_settings.Rom;
    std::snprintf(line, sizeof line, "%s: %s", name, lang_translate(english));
    host_status_show(line);
}

// Start-up: until a ROM of the game is loaded, with the launcher where there is a window.
static void host_start_rom_loop(bool skip_launcher) {
    for (;;) {
        if (host_settings.Rom[0] == 0) {
            if (host_headless) host_no_rom();
        } else if (!rom_check_path(host_settings.Rom, nullptr, 0)) {
            host_bad_rom(rom_check_text(host_settings.Rom, &rom_current_info));
        } else if (host_headless) {
            if (!rom_load(host_settings.Rom)) host_bad_rom("That ROM could not be opened.");
            return;
        } else if (skip_launcher || !host_settings.ShowLauncher) {
            if (rom_load(host_settings.Rom)) return;
            host_bad_rom("That ROM could not be opened.");
        }
        if (host_launcher_loop(0) == LAUNCHER_QUIT) host_exit();
        if (host_settings.Rom[0] != 0 && rom_check_path(host_settings.Rom, nullptr, 0) && rom_load(host_settings.Rom))
            return;
        host_status_show(lang_translate("That ROM could not be opened."));
        skip_launcher = false;
    }
}

// The game from its reset routine.
static void host_fresh_start() {
    host_cpu = CpuRegs{};
    host_cpu.s = 0x1EFC;
    host_cpu.p = 0x34;
    frame_next_address = 0;
    if (script_has_commands()) bus_set_joypads(script_run_frame(), 0);
    host_current_entry = HOST_ENTRY_RESET;
    boot_reset(mach_wram, &host_cpu);
    rom_sram_booted();
    host_cpu.s = 0x1F00;
}

// After a restart or a reload: battery RAM kept on disk, the machine and the layer reset.
static void host_reset_machine() {
    rom_sram_write_back();
    mach_reset(rom_image, rom_image_size);
    enh_reset();
    host_pause_request = host_launcher_request = 0;
    host_load_slot_request = host_save_slot_request = 0;
}

static void host_reload(const char* path) {
    char copy[HOST_PATH_MAX];
    cfg_copy_text(copy, sizeof copy, path);
    if (!rom_load(copy)) host_status_show(lang_translate("That ROM could not be opened."));
}

// Restores host_load_buffer; false when the machine refused it.
static bool host_restore_state(bool rewind) {
    if (host_load_buffer.bytes == nullptr || !snap_load(host_load_buffer.bytes, host_load_buffer.size)) return false;
    enh_state_restored();
    if (rewind) endless_after_restore();
    host_cpu = host_load_buffer.regs;
    host_pause_request = host_launcher_request = 0;
    frame_next_address = HOST_ENTRY_FRAME_LOOP;
    pace_reset();
    return true;
}

int host_main(int argc, char** argv) {
    plat_process_setup();
    HostOptions o;
    host_options_parse(argc, argv, &o);
    if (o.error[0] != 0) {
        std::fprintf(stderr, "tillvale: %s\n", o.error);
        host_options_usage_line(stderr);
        return HOST_EXIT_USAGE;
    }
    if (o.help) {
        host_options_usage(stdout);
        return HOST_EXIT_OK;
    }
    if (o.version) {
        std::printf("Tillvale Native %s\n", HOST_VERSION);
        return HOST_EXIT_OK;
    }
    host_headless = o.headless;
    host_sound_off = o.headless;
    host_no_vsync = o.no_vsync;
    // A windowed run needs the platform before the settings: a first settings file is written
    // with the platform's key names.
    if (!host_headless && !plat_load()) {
        std::fprintf(stderr, "SDL: %s\n", plat_error());
        return HOST_EXIT_START_FAILED;
    }
    if (o.dump_dir[0] != 0) {
        cfg_copy_text(host_dump_dir, sizeof host_dump_dir, o.dump_dir);
        std::error_code ec;
        std::filesystem::create_directories(host_dump_dir, ec);
    }
    if (o.wav[0] != 0 && (host_wav_file = std::fopen(o.wav, "wb")) == nullptr)
        std::fprintf(stderr, "wav: cannot create %s\n", o.wav);

    host_start_settings(o);
    if (o.rom[0] != 0) cfg_copy_text(host_settings.Rom, sizeof host_settings.Rom, o.rom);
    else host_find_rom(&host_settings);
    if (o.script_given && !script_parse(o.script)) {
        std::fprintf(stderr, "script: cannot open %s\n", o.script);
        host_close_outputs();
        return HOST_EXIT_USAGE;
    }
    host_start_ppu_flags();
    if (!host_headless) host_start_platform();
    host_start_rom_loop(o.no_launcher != 0);
    host_log_append("rom %s\n", rom_current_path());

    if (!mach_create(rom_image, rom_image_size, rom_sram, ROM_SRAM_SIZE)) {
        std::fprintf(stderr, "out of memory\n");
        host_close_outputs();
        return HOST_EXIT_START_FAILED;
    }
    if (!host_headless && host_settings.Fullscreen && !host_settings.MouseControls) plat_cursor_show(false);
    host_game_running = 1;
    host_frame_hook_ptr = host_frame_hook;
    state_file_loaded_hook = host_jump_load_state;
    bus_apu_wait_hook = host_apu_wait_hook;

    host_restart_point_set = 1;
    switch (setjmp(host_restart_point)) {
    case 0:
        host_jump_code = 0;
        host_fresh_start();
        break;
    case HOST_JUMP_RESTART:
        if (mods_changed()) host_reload(rom_current_path());
        host_reset_machine();
        host_fresh_start();
        break;
    case HOST_JUMP_RELOAD:
        host_reload(host_settings.Rom);
        host_reset_machine();
        host_fresh_start();
        break;
    case HOST_JUMP_LOAD_STATE:
    case HOST_JUMP_REWIND:
        if (!host_restore_state(host_jump_code == HOST_JUMP_REWIND)) {
            // The state was refused after the game code was abandoned: start the game over.
            host_status_show(lang_translate("That state is from another ROM or version."));
            host_reset_machine();
            host_fresh_start();
        }
        break;
    default: break;
    }
    const int code = host_dispatch();
    host_close_outputs();
    return code;
}
