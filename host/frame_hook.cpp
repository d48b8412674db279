// The per-frame hook and the sound-wait hook.
#include "host/frame_hook.h"

#include <cstdlib>
#include <cstring>

#include "base/env.h"
#include "base/hooks.h"
#include "enhance/enh.h"
#include "enhance/wsm.h"
#include "game/engine/nmi.h"
#include "host/audio_out.h"
#include "host/frame_hook_internal.h"
#include "host/input/input.h"
#include "host/input/touch.h"
#include "host/lang.h"
#include "host/launcher/launcher.h"
#include "host/status_draw.h"
#include "host/menu_loop.h"
#include "host/pacing.h"
#include "host/platform/plat_app.h"
#include "host/platform/platform.h"
#include "host/rom/rom_load.h"
#include "host/rom/state_file.h"
#include "host/script/harness.h"
#include "host/script/script.h"
#include "host/status.h"
#include "host/video/video.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "machine/wram.h"

u64 host_frame_count = 0;
u16 host_held_mask = 0;
u8 host_menu_open = 0;
i32 host_kept_width = 256;
// Only the first host_frame_width x HOST_FRAME_HEIGHT pixels are in use at a time; the arrays are
// never resized.
u32 host_game_frame[HOST_FRAME_WIDTH_MAX * HOST_FRAME_HEIGHT];
u32 host_menu_frame[HOST_FRAME_WIDTH_MAX * HOST_FRAME_HEIGHT];
u32 host_kept_frame[HOST_FRAME_WIDTH_MAX * HOST_FRAME_HEIGHT];

// Set while host_frame_hook runs, so that a sound-port poll inside it does not run it again.
static u8 frame_hook_running = 0;

// Clears both guards, which host_frame_hook and host_apu_wait_hook otherwise clear only at their
// ends; a frame left early by a jump would otherwise leave every later sound-port poll doing
// nothing.
void frame_hook_leave() {
    frame_hook_running = 0;
    host_apu_hook_busy = 0;
}

static bool frame_hook_no_pace() {
    // Read once, on the first call. Any value of TL_NO_PACE, even an empty one, turns pacing off,
    // and later changes to the environment are not seen.
    static const bool no_pace = env_text("TL_NO_PACE") != nullptr;
    return no_pace;
}

// The pictures are copied whole rows of the current width.
static u64 frame_pixels() {
    return static_cast<u64>(host_frame_width) * HOST_FRAME_HEIGHT;
}

// The status line over a menu or marked picture while one is showing.
void frame_draw_status(u32* pixels) {
    const u64 now = plat_ticks_ms();
    // One reading of the clock serves both the visibility test and the drawing.
    if (host_status_visible(now)) status_draw(pixels, host_frame_width, HOST_FRAME_HEIGHT, now);
}

static bool frame_key_bound(u32 scancode) {
    // A linear search of the bound keys; M and the stick buttons act as hot keys only while no
    // game button uses them.
    for (int i = 0; i < CFG_BUTTON_COUNT; ++i)
        if (host_settings.Keys[i] == scancode) return true;
    return false;
}

static bool frame_pad_bound(i32 button) {
    for (int i = 0; i < CFG_BUTTON_COUNT; ++i)
        if (host_settings.Buttons[i] == button) return true;
    return false;
}

// A hot key acts, and its key gives the game no button until it is released (Enter of Alt+Enter is
// Start by default).
static void frame_hot_key(const PlatEvent& e) {
    if ((e.key == PLAT_KEY_RETURN && e.alt) || e.key == PLAT_KEY_F1 + 10) {
        video_toggle_fullscreen();
    } else if (e.key == PLAT_KEY_ESCAPE || e.key == PLAT_KEY_AC_BACK) {
        host_launcher_request = 1;
    } else if (e.key == PLAT_KEY_M && !frame_key_bound(INPUT_SCANCODE_M)) {
        host_pause_request = 1;
    } else if (e.key >= PLAT_KEY_F1 && e.key <= PLAT_KEY_F1 + 9) {
        // Ten slots: F1 gives slot 1 and F1 + 9 gives slot 10. With Shift the slot is saved,
        // without it the slot is loaded.
        const i32 slot = e.key - PLAT_KEY_F1 + 1;
        if (e.shift) host_save_slot_request = slot;
        else host_load_slot_request = slot;
    } else {
        // Not a hot key, so it is handed to input as a fresh press and returned before it is
        // consumed, which lets the game see it.
        input_key_pressed_again(e.scancode);
        return;
    }
    input_consume_key(e.scancode);
}

static void frame_events() {
    PlatEvent e;
    // Every queued event is taken each frame, so none waits for the next.
    while (plat_poll_event(&e)) {
        switch (e.kind) {
        case PLAT_EVENT_QUIT: host_quit_requested = 1; break;
        case PLAT_EVENT_SAVE_NOW: rom_sram_write_back(); break;
        case PLAT_EVENT_MOUSE_LEFT_WINDOW:
            if (host_enhancements_on) mouse_set_state(-1, -1, 0, 0);
            break;
        case PLAT_EVENT_DISPLAY_CHANGED: video_apply(); break;
        case PLAT_EVENT_KEY_DOWN:
            // Repeats are ignored, so a held F key saves or loads only once.
            if (!e.repeat) frame_hot_key(e);
            break;
        case PLAT_EVENT_MOUSE_MOTION:
        case PLAT_EVENT_MOUSE_DOWN:
        case PLAT_EVENT_MOUSE_UP: {
            // Mouse events made from touches are dropped; the finger events below carry those
            // touches.
            if (e.from_touch) break;
            i32 button = 0;
            if (e.kind != PLAT_EVENT_MOUSE_MOTION)
                button = e.button == PLAT_MOUSE_LEFT ? 1 : e.button == PLAT_MOUSE_RIGHT ? 2 : 0;
            input_mouse_event(e.x, e.y, button, e.kind == PLAT_EVENT_MOUSE_DOWN ? 1 : 0);
            break;
        }
        case PLAT_EVENT_PAD_BUTTON_DOWN: {
            if (!input_gamepad_is_active(e.pad)) break;
            if ((e.button == PLAT_PAD_GUIDE || e.button == PLAT_PAD_LEFT_STICK) && !frame_pad_bound(e.button))
                host_launcher_request = 1;
            if (e.button == PLAT_PAD_RIGHT_STICK && !frame_pad_bound(e.button)) host_pause_request = 1;
            break;
        }
        case PLAT_EVENT_PAD_ADDED:
        case PLAT_EVENT_PAD_REMOVED: input_gamepad_event(e); break;
        case PLAT_EVENT_FINGER_DOWN:
        case PLAT_EVENT_FINGER_UP:
        case PLAT_EVENT_FINGER_MOTION:
        case PLAT_EVENT_FINGER_CANCELED: {
            i32 ww = 0, wh = 0, ow = 0, oh = 0;
            plat_window_size(host_window, &ww, &wh);
            // Without a render output size, the window size stands in, so touch_finger_event gets
            // two matching pairs.
            if (!plat_render_output_size(host_renderer, &ow, &oh)) {
                ow = ww;
                oh = wh;
            }
            const TouchEvent t{e.kind == PLAT_EVENT_FINGER_DOWN   ? TOUCH_EVENT_DOWN
                               : e.kind == PLAT_EVENT_FINGER_UP   ? TOUCH_EVENT_UP
                               : e.kind == PLAT_EVENT_FINGER_MOTION ? TOUCH_EVENT_MOTION
                                                                  : TOUCH_EVENT_CANCELED,
                               static_cast<i64>(e.touch_id), static_cast<i64>(e.finger_id), e.x, e.y};
            const PlatRectF& r = host_picture_rect;
            touch_finger_event(t, ww, wh, ow, oh, TouchRect{r.x, r.y, r.w, r.h});
            break;
        }
        default: break;
        }
    }
}

// Shows the game frame, or a copy with the mouse cursor and the status line drawn on it.
static void frame_present() {
    const u64 start = pace_clock.now();
    // When pace_present_begin declines, nothing is shown and pace_present_end is not called for
    // this frame.
    if (!pace_present_begin(start)) return;
    // Called with no picture, it serves only as the test of whether a cursor is to be drawn.
    const bool cursor = host_enhancements_on && mouse_draw_cursor(nullptr, 0);
    if (cursor || host_status_visible(plat_ticks_ms())) {
        // The marks go on a copy, so host_game_frame keeps the PPU's picture unmarked.
        std::memcpy(host_menu_frame, host_game_frame, frame_pixels() * sizeof(u32));
        if (cursor) mouse_draw_cursor(host_menu_frame, host_frame_width);
        frame_draw_status(host_menu_frame);
        video_present(host_menu_frame, host_frame_width);
    } else {
        video_present(host_game_frame, host_frame_width);
    }
    pace_present_end(start, pace_clock.now());
}

// The menus and the save-state requests.
static void frame_menus_and_states() {
    harness_menu_at();
    if (host_enhancements_on && wife_take_offer()) {
        host_menu_loop(HOST_MENU_WIFE_OFFER, 1);
        // The latched joypad is zeroed after each modal loop, so the buttons used in the menu are
        // not left latched for the game.
        bus_set_joypads(0, 0);
    }
    if (host_pause_request) {
        host_pause_request = 0;
        // The request is taken even when the pause menu is off or cannot open, so it is dropped,
        // not kept for later.
        if (host_settings.PauseMenu && pause_can_open()) {
            host_menu_loop(HOST_MENU_PAUSE, 1);
            bus_set_joypads(0, 0);
        }
    }
    if (host_launcher_request) {
        host_launcher_request = 0;
        switch (host_launcher_loop(1)) {
        // host_exit and host_jump do not come back, so these three cases need no break.
        case LAUNCHER_QUIT: host_exit();
        case LAUNCHER_RESTART: host_jump(HOST_JUMP_RESTART);
        case LAUNCHER_PLAY_OTHER: host_jump(HOST_JUMP_RELOAD);
        case LAUNCHER_SAVE_SLOT: host_save_slot_request = launcher_chosen_slot(); break;
        case LAUNCHER_LOAD_SLOT: host_load_slot_request = launcher_chosen_slot(); break;
        default: break;
        }
        bus_set_joypads(0, 0);
    }
    // Outside the frame loop a save request is refused here; inside it, the request stays pending
    // for host_before_frame_loop, which writes it when the game next enters the loop.
    if (host_save_slot_request != 0 && host_current_entry != HOST_ENTRY_FRAME_LOOP) {
        host_save_slot_request = 0;
        host_status_show(lang_translate("States can be saved only while playing (not on the title or in the intro)."));
    }
    if (host_load_slot_request != 0) {
        const i32 slot = host_load_slot_request;
        host_load_slot_request = 0;
        state_file_load(slot);
    }
}

// The endless game's skip of the ending: back to the snapshot.
static void frame_endless_rewind() {
    if (!host_enhancements_on || !endless_take_skip() || !host_endless_snapshot.valid) return;
    // The old load buffer is released first. The snapshot is copied rather than handed over, so it
    // stays for a later rewind; if malloc fails, the skip is lost and play goes on.
    std::free(host_load_buffer.bytes);
    host_load_buffer = HostLoadBuffer{};
    auto* data = static_cast<u8*>(std::malloc(host_endless_snapshot.size));
    if (data == nullptr) return;
    std::memcpy(data, host_endless_snapshot.data, host_endless_snapshot.size);
    host_load_buffer = HostLoadBuffer{data, host_endless_snapshot.size, host_endless_snapshot.regs};
    host_jump(HOST_JUMP_REWIND);
}

// The enhancement layer's choices for this frame's side columns, handed to the frame driver.
static void frame_side_scene() {
    MachSideScene& s = mach_side_scene;
    s.exclude = wsm_scene_side_exclude();
    s.mirror = wsm_scene_side_mirror();
    // The clamp bounds are written through the pointers, and clamp itself becomes 1 or 0.
    s.clamp = wsm_scene_scroll_clamp(&s.clamp_lo, &s.clamp_hi) ? 1 : 0;
}

void host_frame_hook(u8* wram) {
    frame_hook_running = 1;
    i32 left = 0, right = 0;
    // The enhancement frame runs before rendering, so its margins and side-column choices apply to
    // this frame's picture.
    if (host_enhancements_on) {
        enh_frame(wram);
        wsm_get_margins(&left, &right);
        frame_side_scene();
    }
    mach_run_frame(host_game_frame, host_frame_width, left, right);
    ++host_frame_count;
    audio_frame();

    u16 pad = 0;
    // When headless, no events, presenting or menus run, and pad starts at 0, so only the script
    // gives buttons.
    if (!host_headless) {
        harness_touch_events();
        harness_second_screen();
        frame_events();
        touch_long_press_tick();
        const i32 touch_menu = touch_take_menu_request();
        if (touch_menu == 1) host_pause_request = 1;
        if (touch_menu == 2) host_launcher_request = 1;
        pause_second_screen_poll();
        const u16 bits = input_joypad_bits();
        // A bit stays masked only while it is still held. With host_held_mask 0x0080 and the
        // button still down, pad gets 0; once bits lacks 0x0080 the mask drops it, and the next
        // press reaches the game.
        host_held_mask &= bits;
        pace_set_fast_forward(host_ff_key);
        frame_present();
        pad = static_cast<u16>(bits & ~host_held_mask);
    }
    harness_frame_dumps();
    if (script_has_commands()) pad |= script_run_frame();
    if (host_enhancements_on) {
        u8 chosen = 0;
        // The enhancement filters run in order, each on the previous one's output: title options,
        // mouse, bag, then wife.
        pad = titleopt_filter_joypad(pad, &chosen);
        if (chosen) host_launcher_request = 1;
        pad = mouse_filter_joypad(pad);
        const bool bag = host_bag_key || script_bag_counter > 0;
        if (script_bag_counter > 0) --script_bag_counter;
        pad = bag_filter_joypad(pad, bag);
        pad = wife_filter_joypad(pad);
    }
    // Latched once per frame, after every filter.
    bus_set_joypads(pad, 0);
    rom_sram_frame();
    // Checked after rom_sram_frame, so this frame's battery RAM step has run before the exit.
    if (host_quit_requested) host_exit();
    frame_endless_rewind();
    if (!host_headless) {
        frame_menus_and_states();
        if (!frame_hook_no_pace()) pace_frame(1);
    }
    frame_hook_running = 0;
}

void host_apu_wait_hook() {
    if (frame_hook_running) return;
    host_apu_hook_busy = 1;
    if (bus_nmi_enabled()) {
        // The registers are saved and put back around the NMI entry, so the game code that was
        // polling the sound ports resumes with the registers it had. The NMI entry reaches
        // host_frame_hook through its pointer.
        const CpuRegs saved = host_cpu;
        nmi_enter(mach_wram, &host_cpu, 0, host_cpu.p);
        host_cpu = saved;
    } else {
        host_frame_hook(mach_wram);
    }
    host_apu_hook_busy = 0;
}

// These are the same values the definitions above start with, frame_hook_running included, which
// host_apu_wait_hook reads.
void frame_hook_globals_reset() {
    host_frame_count = 0;
    host_held_mask = 0;
    host_menu_open = 0;
    host_kept_width = 256;
    frame_hook_running = 0;
    std::memset(host_game_frame, 0, sizeof host_game_frame);
    std::memset(host_menu_frame, 0, sizeof host_menu_frame);
    std::memset(host_kept_frame, 0, sizeof host_kept_frame);
}
