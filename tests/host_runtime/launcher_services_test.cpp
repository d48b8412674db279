// What the launcher and the touch overlay reach of the host through the platform: the gamepads
// as the host's services report them, settings applied and written, and fingers on the overlay in
// the joypad word.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/hooks.h"
#include "host/host_start.h"
#include "host/input/input.h"
#include "host/input/touch.h"
#include "host/lang.h"
#include "host/launcher/launcher.h"
#include "host/platform/plat_app.h"
#include "host/platform/plat_input.h"
#include "host/platform/platform.h"
#include "host/settings/settings.h"
#include "host/status.h"
#include "machine/bus.h"
#include "ppu/ppu.h"
#include "tests/host_runtime/runtime_test_util.h"
#include "tests/support/fixtures.h"

namespace {

class HostServices : public ::testing::Test {
protected:
    void SetUp() override {
        test_reset_process_state();
        host_set_program_folder((dir.dir.string() + "/").c_str());
        host_set_settings_folder((dir.dir.string() + "/").c_str());  // as a portable copy keeps them
        ASSERT_TRUE(plat_init_gamepads(true)) << plat_error();
        host_install_launcher_services();
    }
    void TearDown() override {
        for (u32 id : pads)
            if (id != 0) plat_virtual_pad_detach(id);
        input_globals_reset();
        plat_quit();
        test_reset_process_state();
    }
    // Takes the pending gamepad events as the frame hook would.
    void pump() {
        plat_pump_events();
        PlatEvent e;
        while (plat_poll_event(&e))
            if (e.kind == PLAT_EVENT_PAD_ADDED || e.kind == PLAT_EVENT_PAD_REMOVED) input_gamepad_event(e);
    }
    void gamepad_tab() {
        launcher.page = LAUNCHER_PAGE_CONTROLS;
        launcher.tab[LAUNCHER_PAGE_CONTROLS] = 1;
        launcher_build_rows();
    }
    u32 pads[2] = {0, 0};
    TempDir dir;
};

// The Gamepad tab lists the connected pads by the host's names, switches the active one, shows
// the bound buttons by the active pad's names and marks the one held down; a button pressed
// during a capture binds it.
TEST_F(HostServices, TheGamepadTabSeesThePadsOfTheHost) {
    gamepad_tab();
    EXPECT_STREQ(launcher.rows[0].value_text, "(none)");
    EXPECT_EQ(launcher.rows[1].disabled, 1);

    pads[0] = plat_virtual_pad_attach("First Pad");
    pads[1] = plat_virtual_pad_attach("Second Pad");
    ASSERT_NE(pads[0], 0u) << plat_error();
    ASSERT_NE(pads[1], 0u) << plat_error();
    pump();
    gamepad_tab();
    const LauncherRow& pad_row = launcher.rows[0];
    ASSERT_EQ(pad_row.option_count, 2);
    EXPECT_STREQ(pad_row.options[0], "First Pad");
    EXPECT_STREQ(pad_row.options[1], "Second Pad");
    EXPECT_EQ(launcher_setting_get(SET_GAMEPAD), 0);
    launcher_do_action(pad_row, +1);
    EXPECT_EQ(input_gamepad_active_index(), 1);
    EXPECT_EQ(launcher_setting_get(SET_GAMEPAD), 1);

    // Binding 0 (A) is the pad's right button by default: held on the active pad, its row is marked.
    const i32 a_button = host_settings.Buttons[0];
    gamepad_tab();
    EXPECT_EQ(launcher.rows[1].disabled, 0);
    EXPECT_STREQ(launcher.rows[1].value_text, input_gamepad_button_name(a_button));
    EXPECT_EQ(launcher.rows[1].marked, 0);
    plat_virtual_pad_set_button(pads[1], a_button, true);
    pump();
    gamepad_tab();
    EXPECT_EQ(launcher.rows[1].marked, 1);
    plat_virtual_pad_set_button(pads[1], a_button, false);
    pump();

    // Capture for binding 0 (A), then a press of Back on the active pad.
    launcher_do_action(launcher.rows[1], 0);
    ASSERT_EQ(launcher.capture_kind, LAUNCHER_CAPTURE_BUTTON);
    MenuInput in = menu_input_none();
    in.pad_button = 4;  // Back
    launcher_input(in);
    EXPECT_EQ(launcher.capture_kind, LAUNCHER_CAPTURE_NONE);
    EXPECT_EQ(host_settings.Buttons[0], 4);
}

// A setting changed in the launcher is applied through the host's video settings at once (here
// the sprite limit in the picture processor's flags) and written beside the program.
TEST_F(HostServices, SettingsApplyThroughTheHost) {
    launcher_setting_set(SET_SPRITE_LIMITS, 1);
    EXPECT_EQ(host_ppu_flags & PPU_FLAG_NO_SPRITE_LIMIT, 0u);
    launcher_setting_set(SET_SPRITE_LIMITS, 0);
    EXPECT_NE(host_ppu_flags & PPU_FLAG_NO_SPRITE_LIMIT, 0u);
    const std::vector<u8> cfg = read_bytes(dir.path("config.ini"));
    EXPECT_NE(std::string(cfg.begin(), cfg.end()).find("SpriteLimits = 0\n"), std::string::npos);
}

// Without either desktop program for the open-file window (PATH here holds neither), "Look for
// another file..." says so on the status line and what to do instead, whole in every language.
TEST_F(HostServices, WithoutAFileWindowTheStatusLineSaysWhatToDo) {
    const char* english = "No file window: neither zenity nor kdialog is installed. Pass the ROM's path on the "
                          "command line, or put the ROM beside the program.";
    struct KeptPath {
        std::string old = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
        ~KeptPath() { ::setenv("PATH", old.c_str(), 1); }
    } kept;
    ::setenv("PATH", dir.dir.c_str(), 1);
    launcher.page = LAUNCHER_PAGE_ROMS;
    launcher_build_rows();
    const LauncherRow& look = launcher.rows[launcher.row_count - 2];
    ASSERT_EQ(look.id, ACT_FILE_WINDOW);
    for (const char* code : {"en", "es", "it"}) {
        lang_set(code);
        host_status_reset();
        launcher_do_action(look, 0);
        EXPECT_STREQ(host_status.text, lang_translate(english)) << code;
        if (std::strcmp(code, "en") != 0) {
            EXPECT_STRNE(host_status.text, english) << code;
        }
    }
}

// A finger on the overlay's buttons reaches the joypad word, fast forward and the bag key as the
// keys would; keys used with no finger down hide the overlay again (automatic mode).
TEST_F(HostServices, FingersOnTheOverlayReachTheJoypadWord) {
    host_settings.PauseMenu = 1;
    host_settings.CropBag = 1;
    const TouchRect picture{0, 0, 256, 224};
    i64 finger = 0;
    // A finger down and up at a point of the 256 x 224 output (the layout: L = 44, R = 212).
    auto touch_at = [&](float x, float y, i32 type) {
        touch_finger_event_at(TouchEvent{type, 7, finger, x / 256.0f, y / 224.0f}, 256, 224, 256, 224, picture, 1000);
    };
    struct Case {
        float x, y;
        u16 joypad;
        u8 fast_forward, bag;
    };
    const Case cases[] = {
        {235, 132, JOY_A, 0, 0},       // A
        {44, 112, JOY_UP, 0, 0},       // the d-pad's upper arm
        {236, 200, JOY_START, 0, 0},   // START
        {228, 43, 0, 1, 0},            // fast forward
        {60, 43, 0, 0, 1},             // the crop bag
    };
    for (const Case& c : cases) {
        ++finger;
        touch_at(c.x, c.y, TOUCH_EVENT_DOWN);
        EXPECT_EQ(input_joypad_bits(), c.joypad) << c.x << "," << c.y;
        EXPECT_EQ(host_ff_key, c.fast_forward) << c.x << "," << c.y;
        EXPECT_EQ(host_bag_key, c.bag) << c.x << "," << c.y;
        touch_at(c.x, c.y, TOUCH_EVENT_UP);
        EXPECT_EQ(input_joypad_bits(), 0);
    }
    EXPECT_TRUE(touch_visible());
    plat_key_inject(host_settings.Keys[0], true);
    EXPECT_EQ(input_joypad_bits(), JOY_A);
    plat_key_inject(host_settings.Keys[0], false);
    EXPECT_FALSE(touch_visible());
}

}  // namespace
