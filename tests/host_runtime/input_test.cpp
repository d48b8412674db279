// Input mapping: bindings to the joypad word, the menu's edges and repeat, the menu's keys, and a
// virtual gamepad and injected keys through the platform.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/input/input.h"
#include "host/platform/plat_app.h"
#include "host/platform/platform.h"
#include "host/runtime.h"
#include "host/settings/settings.h"
#include "host/status.h"
#include "machine/bus.h"
#include "tests/host_runtime/runtime_test_util.h"
#include "tests/support/fixtures.h"

namespace {

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        test_reset_process_state();
        cfg_defaults(&settings);
        in.keys = keys;
    }
    void TearDown() override { test_reset_process_state(); }
    InputBits map() { return input_map(&settings, &in); }

    Settings settings;
    u8 keys[PLAT_SCANCODE_COUNT] = {};
    InputSnapshot in{};
};

TEST_F(Input, DefaultBindingsReachTheJoypadWord) {
    const struct {
        u32 key;
        u16 bit;
    } keyboard[] = {{27, JOY_A}, {29, JOY_B}, {22, JOY_X}, {4, JOY_Y}, {6, JOY_L}, {25, JOY_R},
                    {40, JOY_START}, {229, JOY_SELECT}, {82, JOY_UP}, {79, JOY_RIGHT}};
    for (const auto& k : keyboard) {
        keys[k.key] = 1;
        EXPECT_EQ(map().joypad, k.bit) << k.key;
        keys[k.key] = 0;
    }
    in.pad_active = 1;
    const struct {
        i32 button;
        u16 bit;
    } pad[] = {{1, JOY_A}, {0, JOY_B}, {3, JOY_X}, {2, JOY_Y}, {9, JOY_L}, {10, JOY_R},
               {6, JOY_START}, {4, JOY_SELECT}, {11, JOY_UP}, {14, JOY_RIGHT}};
    for (const auto& p : pad) {
        in.pad_buttons[p.button] = 1;
        EXPECT_EQ(map().joypad, p.bit) << p.button;
        in.pad_buttons[p.button] = 0;
    }
    in.pad_active = 0;
    in.pad_buttons[1] = 1;
    EXPECT_EQ(map().joypad, 0);  // no open gamepad, nothing from it
}

TEST_F(Input, StickDeadZoneTriggersAndHeldKeys) {
    in.pad_active = 1;
    const struct {
        i32 axis, value;
        u16 bit;
    } sticks[] = {{0, -16000, 0}, {0, -16001, JOY_LEFT}, {0, 16001, JOY_RIGHT},
                  {1, -16001, JOY_UP}, {1, 16000, 0},    {1, 16001, JOY_DOWN}};
    for (const auto& s : sticks) {
        in.pad_axes[s.axis] = s.value;
        EXPECT_EQ(map().joypad, s.bit) << s.axis << " " << s.value;
        in.pad_axes[s.axis] = 0;
    }
    in.pad_axes[PLAT_AXIS_RIGHT_TRIGGER] = 12000;
    EXPECT_EQ(map().fast_forward, 0);
    in.pad_axes[PLAT_AXIS_RIGHT_TRIGGER] = 12001;
    EXPECT_EQ(map().fast_forward, 1);
    in.pad_axes[PLAT_AXIS_LEFT_TRIGGER] = 12001;
    EXPECT_EQ(map().bag, 1);
    in.pad_axes[PLAT_AXIS_LEFT_TRIGGER] = 0;
    in.pad_active = 0;
    keys[INPUT_SCANCODE_TAB] = 1;
    EXPECT_EQ(map().fast_forward, 1);
    keys[INPUT_SCANCODE_Q] = 1;
    EXPECT_EQ(map().bag, 1);
    keys[INPUT_SCANCODE_Q] = 0;
    in.mouse_middle = 1;
    EXPECT_EQ(map().bag, 1);
}

TEST_F(Input, OppositeDirectionsCancelWhereverTheyComeFrom) {
    keys[80] = 1;  // Left on the keyboard
    in.pad_active = 1;
    in.pad_buttons[14] = 1;  // Right on the pad
    const u16 both = map().joypad;
    EXPECT_EQ(both, JOY_LEFT | JOY_RIGHT);
    EXPECT_EQ(input_cancel_opposites(both), 0);
    EXPECT_EQ(input_cancel_opposites(JOY_UP | JOY_DOWN | JOY_A | JOY_LEFT), JOY_A | JOY_LEFT);
}

TEST_F(Input, UnboundButtonsAndKeysGiveNothing) {
    settings.Keys[0] = 0;       // A unbound on the keyboard
    settings.Buttons[0] = -1;   // and on the pad
    keys[27] = 1;
    in.pad_active = 1;
    in.pad_buttons[1] = 1;
    EXPECT_EQ(map().joypad, 0);
}

TEST(MenuRepeat, AHeldDirectionRepeatsAfter23PassesThenEvery5) {
    u16 prev = 0;
    i32 repeat = 0;
    std::vector<int> presses;
    for (int pass = 0; pass < 45; ++pass) {
        const u16 held = JOY_DOWN | (pass >= 2 ? JOY_A : 0);
        const u16 fresh = input_menu_new_bits(held, prev, &repeat);
        if (fresh & JOY_DOWN) presses.push_back(pass);
        if (pass == 2) {
            EXPECT_EQ(fresh, JOY_A);  // a new button comes once and does not repeat
        }
        if (pass > 2) {
            EXPECT_EQ(fresh & JOY_A, 0);
        }
        prev = held;
    }
    EXPECT_EQ(presses, (std::vector<int>{0, 23, 28, 33, 38, 43}));
    // Another direction starts the count again.
    EXPECT_EQ(input_menu_new_bits(JOY_LEFT, prev, &repeat), JOY_LEFT);
    EXPECT_EQ(repeat, 0);
}

TEST_F(Input, MenuKeysOfOnePass) {
    TempDir dir;
    host_set_program_folder(dir.dir.c_str());
    host_set_settings_folder(dir.dir.c_str());  // as a portable copy keeps them
    MenuInput m = menu_input_none();
    u16 lr = 0;
    auto key = [&](PlatKey k, u32 scancode, bool alt = false, bool repeat = false) {
        PlatEvent e{};
        e.kind = PLAT_EVENT_KEY_DOWN;
        e.key = k;
        e.scancode = scancode;
        e.alt = alt ? 1 : 0;
        e.repeat = repeat ? 1 : 0;
        input_menu_take_event(&m, e, &lr);
    };
    key(PLAT_KEY_PAGE_UP, 75, false, true);  // a repeat is no press
    EXPECT_EQ(m.key, 0);
    EXPECT_EQ(lr, 0);
    key(PLAT_KEY_PAGE_UP, 75);
    key(PLAT_KEY_TAB, 43);
    key(PLAT_KEY_RETURN, 40);
    key(PLAT_KEY_BACKSPACE, 42);
    EXPECT_EQ(m.key, 75);  // the first key of the pass
    EXPECT_EQ(lr, JOY_L | JOY_R | JOY_START);  // Enter is Start by default
    EXPECT_EQ(m.confirm, 1);
    EXPECT_EQ(m.back, 1);

    m = menu_input_none();
    key(PLAT_KEY_RETURN, 40, true);  // Alt+Return: full screen, and no key for the menu
    EXPECT_EQ(m.key, 0);
    EXPECT_EQ(m.confirm, 0);
    EXPECT_EQ(host_settings.Fullscreen, 1);
    EXPECT_TRUE(file_exists(dir.path("config.ini")));

    m = menu_input_none();
    PlatEvent wheel{};
    wheel.kind = PLAT_EVENT_MOUSE_WHEEL;
    wheel.wheel = 3;
    input_menu_take_event(&m, wheel, &lr);
    wheel.wheel = -1;
    input_menu_take_event(&m, wheel, &lr);
    input_menu_take_event(&m, wheel, &lr);
    EXPECT_EQ(m.wheel, -1);
    PlatEvent quit{};
    quit.kind = PLAT_EVENT_QUIT;
    input_menu_take_event(&m, quit, &lr);
    EXPECT_EQ(host_quit_requested, 1);
}

TEST(GamepadNames, FaceButtonsFollowThePadsLabels) {
    EXPECT_STREQ(input_face_label(PLAT_FACE_SYMBOLS, 0), "Cross");
    EXPECT_STREQ(input_face_label(PLAT_FACE_SYMBOLS, 3), "Triangle");
    EXPECT_STREQ(input_face_label(PLAT_FACE_ABXY, 1), "B");
    EXPECT_STREQ(input_face_label(PLAT_FACE_BAYX, 0), "B");
    EXPECT_EQ(input_face_label(PLAT_FACE_UNKNOWN, 0), nullptr);
    EXPECT_EQ(input_face_label(PLAT_FACE_ABXY, 4), nullptr);
    // Without a gamepad the number names the button.
    EXPECT_STREQ(input_gamepad_button_name(0), "Bottom button");
    EXPECT_STREQ(input_gamepad_button_name(10), "RB / R1");
    EXPECT_STREQ(input_gamepad_button_name(21), "?");
    EXPECT_STREQ(input_gamepad_name(0), "?");
}

// Through the platform: a software gamepad and keys held as if on the keyboard.
class PlatformInput : public Input {
protected:
    void SetUp() override {
        Input::SetUp();
        ASSERT_TRUE(plat_init_gamepads(true)) << plat_error();
    }
    void TearDown() override {
        input_globals_reset();
        plat_quit();
        Input::TearDown();
    }
    // Takes the pending events as the frame hook would.
    void pump() {
        plat_pump_events();
        PlatEvent e;
        while (plat_poll_event(&e))
            if (e.kind == PLAT_EVENT_PAD_ADDED || e.kind == PLAT_EVENT_PAD_REMOVED) input_gamepad_event(e);
    }
};

TEST_F(PlatformInput, AVirtualGamepadReachesTheJoypadByTheDefaultBindings) {
    const u32 id = plat_virtual_pad_attach("Test Pad");
    ASSERT_NE(id, 0u) << plat_error();
    pump();
    ASSERT_EQ(input_gamepad_active_index(), 0);
    EXPECT_EQ(input_gamepad_count(), 1);
    EXPECT_STREQ(host_status.text, "Gamepad connected: Test Pad");

    const struct {
        i32 button;
        u16 bit;
    } cases[] = {{1, JOY_A}, {0, JOY_B}, {6, JOY_START}, {13, JOY_LEFT}};
    for (const auto& c : cases) {
        plat_virtual_pad_set_button(id, c.button, true);
        pump();
        EXPECT_EQ(input_joypad_bits(), c.bit) << c.button;
        EXPECT_TRUE(input_gamepad_button_down(c.button));
        plat_virtual_pad_set_button(id, c.button, false);
    }
    plat_virtual_pad_set_axis(id, PLAT_AXIS_LEFT_Y, 30000);
    plat_virtual_pad_set_axis(id, PLAT_AXIS_RIGHT_TRIGGER, 30000);
    pump();
    EXPECT_EQ(input_joypad_bits(), JOY_DOWN);
    EXPECT_EQ(host_ff_key, 1);

    plat_virtual_pad_detach(id);
    pump();
    EXPECT_EQ(input_gamepad_active_index(), -1);
    EXPECT_STREQ(host_status.text, "Gamepad disconnected.");
    EXPECT_EQ(input_joypad_bits(), 0);
}

TEST_F(PlatformInput, KeyBindingsFromKeybindsIni) {
    TempDir dir;
    write_file(dir.path("keybinds.ini"), "[player1]\na = J\nstart = Space\nleft = None\n");
    cfg_read_from((dir.dir.string() + "/").c_str(), &host_settings);
    const u32 j = plat_scancode_from_name("J");
    const u32 space = plat_scancode_from_name("Space");
    ASSERT_NE(j, 0u);
    plat_key_inject(j, true);
    plat_key_inject(space, true);
    EXPECT_EQ(input_joypad_bits(), JOY_A | JOY_START);
    plat_key_inject(j, false);
    plat_key_inject(space, false);
    plat_key_inject(80, true);  // the Left arrow, unbound now
    EXPECT_EQ(input_joypad_bits(), 0);
    plat_key_inject(80, false);
}

// Alt+Enter as the keyboard gives it (its key-down event, Enter held): full screen, and Enter is no
// confirm and no Start, in the menu or the game, until it is released and pressed again.
TEST_F(PlatformInput, AKeyAHotKeyTookIsNoButtonUntilReleased) {
    TempDir dir;
    host_set_settings_folder(dir.dir.c_str());
    MenuInput m = menu_input_none();
    u16 keyed = 0;
    PlatEvent alt_enter{};
    alt_enter.kind = PLAT_EVENT_KEY_DOWN;
    alt_enter.key = PLAT_KEY_RETURN;
    alt_enter.scancode = INPUT_SCANCODE_RETURN;
    alt_enter.alt = 1;
    plat_key_inject(INPUT_SCANCODE_RETURN, true);
    input_menu_take_event(&m, alt_enter, &keyed);
    EXPECT_EQ(host_settings.Fullscreen, 1);
    EXPECT_EQ(m.confirm, 0);
    EXPECT_EQ(keyed, 0);
    u16 prev = 0;
    i32 repeat = 0;
    for (int pass = 0; pass < 2; ++pass) {  // still held: nothing, pass after pass
        input_menu_poll(&m, &prev, &repeat);
        EXPECT_EQ(m.pressed | m.held, 0) << pass;
        EXPECT_EQ(m.confirm, 0) << pass;
    }
    EXPECT_EQ(input_joypad_bits(), 0);  // nor for the game

    plat_key_inject(INPUT_SCANCODE_RETURN, false);
    EXPECT_EQ(input_joypad_bits(), 0);
    plat_key_inject(INPUT_SCANCODE_RETURN, true);
    EXPECT_EQ(input_joypad_bits(), JOY_START);  // pressed again, it is Start
    plat_key_inject(INPUT_SCANCODE_RETURN, false);
}

// A key pressed and released between two menu passes still counts: the press comes from its event.
TEST_F(PlatformInput, AQuickTapBetweenMenuPassesIsAPress) {
    MenuInput m;
    u16 prev = 0;
    i32 repeat = 0;
    ASSERT_TRUE(plat_push_key_event(INPUT_SCANCODE_DOWN, false));
    input_menu_poll(&m, &prev, &repeat);
    EXPECT_EQ(m.pressed, JOY_DOWN);
    EXPECT_EQ(m.held, 0);
    input_menu_poll(&m, &prev, &repeat);
    EXPECT_EQ(m.pressed, 0);
}

}  // namespace
