// The touch overlay: layout, fingers on the controls, the pointer on the picture, showing and
// hiding, and its picture.
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "host/input/touch.h"
#include "host/settings/settings.h"
#include "machine/bus.h"
#include "tests/support/fixtures.h"

namespace {

using PointerCall = std::tuple<float, float, i32, i32>;
std::vector<PointerCall> g_calls;

void record_pointer(float x, float y, i32 button, i32 down) {
    g_calls.push_back({x, y, button, down});
}

// A 1280 x 720 window showing a 4:3 picture 960 wide at x 160 (logical: 398 wide, picture 50..348).
constexpr i32 OUT_W = 1280, OUT_H = 720;
constexpr TouchRect PICTURE = {160, 0, 960, 720};
constexpr float SCALE = 720.0f / 224.0f;

class TouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_reset_process_state();
        g_calls.clear();
        touch_set_pointer_callback(0, record_pointer);
    }
    void TearDown() override { test_reset_process_state(); }

    // A finger event at logical (x, y).
    void finger(i32 type, i64 id, float x, float y, u64 now, i64 touch_id = 7) {
        const TouchEvent ev = {type, touch_id, id, x * SCALE / OUT_W, y * SCALE / OUT_H};
        touch_finger_event_at(ev, OUT_W, OUT_H, OUT_W, OUT_H, PICTURE, now);
    }
    const TouchFinger* finger_slot(i64 id) {
        for (const TouchFinger& f : touch.fingers)
            if (f.used && f.finger_id == id) return &f;
        return nullptr;
    }
};

TEST_F(TouchTest, Layout) {
    struct Case {
        i32 out_w, out_h;
        float pic_x, pic_w;
        i32 width, pl, pr, left, right;
    };
    const Case cases[] = {
        {1280, 720, 160, 960, 398, 50, 348, 44, 354},
        {1920, 1080, 240, 1440, 398, 50, 348, 44, 354},
        {2560, 1080, 560, 1440, 531, 116, 415, 58, 473},
        {1280, 720, 0, 0, 398, 0, 398, 44, 354},     // no picture: all of it
        {200, 224, 0, 200, 256, 0, 200, 44, 212},    // never narrower than 256
        {5000, 224, 0, 5000, 720, 0, 5000, 44, 676}, // nor wider than 720
        {256, 0, 0, 256, 256, 0, 256, 44, 212},      // no height: scale 1
    };
    for (const Case& c : cases) {
        const TouchLayout l = touch_layout(c.out_w, c.out_h, c.pic_x, c.pic_w);
        EXPECT_EQ(l.width, c.width) << c.out_w << "x" << c.out_h;
        EXPECT_EQ(l.picture_left, c.pl) << c.out_w << "x" << c.out_h;
        EXPECT_EQ(l.picture_right, c.pr) << c.out_w << "x" << c.out_h;
        EXPECT_EQ(l.left, c.left) << c.out_w << "x" << c.out_h;
        EXPECT_EQ(l.right, c.right) << c.out_w << "x" << c.out_h;
    }
}

TEST_F(TouchTest, DpadAndFaceButtons) {
    struct Case {
        float dx, dy;
        u16 bits;
    };
    const Case dpad[] = {
        {3, 4, 0},                        // 5 pixels from the centre: nothing
        {20, -20, JOY_RIGHT | JOY_UP},    // a diagonal
        {-30, 2, JOY_LEFT},
        {1, 30, JOY_DOWN},
        {0, -7, JOY_UP},
    };
    for (const Case& c : dpad) {
        touch_clear();
        finger(TOUCH_EVENT_DOWN, 1, 44 + c.dx, 132 + c.dy, 0);
        EXPECT_EQ(touch_joypad_bits(), c.bits) << c.dx << "," << c.dy;
        EXPECT_EQ(finger_slot(1)->kind, TOUCH_DPAD);
    }
    touch_clear();
    finger(TOUCH_EVENT_DOWN, 1, 44, 132, 0);
    finger(TOUCH_EVENT_MOTION, 1, 44 + 100, 132, 0);  // no reach limit while moving
    EXPECT_EQ(touch_joypad_bits(), JOY_RIGHT);

    touch_clear();
    finger(TOUCH_EVENT_DOWN, 2, 354 + 23 + 17, 132, 0);  // 17 pixels from A
    EXPECT_EQ(touch_joypad_bits(), JOY_A);
    finger(TOUCH_EVENT_MOTION, 2, 354, 155, 0);          // onto B
    EXPECT_EQ(touch_joypad_bits(), JOY_B);
    finger(TOUCH_EVENT_MOTION, 2, 300, 60, 0);           // off every face button: B stays
    EXPECT_EQ(touch_joypad_bits(), JOY_B);
    finger(TOUCH_EVENT_DOWN, 3, 354 - 30, 20, 0);        // R shoulder, with the slack
    finger(TOUCH_EVENT_DOWN, 4, 44 + 22 + 2, 198, 0);    // SELECT's right edge + 2
    EXPECT_EQ(touch_joypad_bits(), JOY_B | JOY_R | JOY_SELECT);
    finger(TOUCH_EVENT_UP, 2, 300, 60, 0);
    EXPECT_EQ(touch_joypad_bits(), JOY_R | JOY_SELECT);
}

TEST_F(TouchTest, SmallButtonsAndMenuRequests) {
    host_settings.MouseControls = 1;
    // The pause-menu button's place with the pause menu off: nothing there, so the picture.
    finger(TOUCH_EVENT_DOWN, 1, 44 - 16, 43, 0);
    EXPECT_EQ(finger_slot(1)->kind, TOUCH_NONE);  // x 28 is left of the picture (50)
    EXPECT_EQ(touch_take_menu_request(), 0);
    touch_clear();
    host_settings.PauseMenu = 1;
    host_settings.CropBag = 1;
    finger(TOUCH_EVENT_DOWN, 1, 44 - 16, 43, 0);
    finger(TOUCH_EVENT_DOWN, 2, 44 + 16, 43, 0);
    EXPECT_EQ(finger_slot(1)->kind, TOUCH_MENU);
    EXPECT_TRUE(touch_bag_held());
    EXPECT_EQ(touch_take_menu_request(), TOUCH_REQUEST_PAUSE);
    EXPECT_EQ(touch_take_menu_request(), 0);
    finger(TOUCH_EVENT_DOWN, 3, 354 - 16, 43, 0);
    EXPECT_EQ(touch_take_menu_request(), TOUCH_REQUEST_LAUNCHER);
    EXPECT_FALSE(touch_fast_forward_held());
    finger(TOUCH_EVENT_DOWN, 4, 354 + 16, 43, 0);
    EXPECT_TRUE(touch_fast_forward_held());
    EXPECT_EQ(touch_joypad_bits(), 0);
    touch_clear();
    EXPECT_FALSE(touch_fast_forward_held());
}

TEST_F(TouchTest, PictureFingerActsAsAMouse) {
    host_settings.MouseControls = 1;
    const float wx = 200 * SCALE, wy = 100 * SCALE;  // logical (200, 100): on the picture
    // A short tap: a move on touch-down, then a click on touch-up.
    finger(TOUCH_EVENT_DOWN, 1, 200, 100, 1000);
    touch_long_press_tick_at(1499);
    finger(TOUCH_EVENT_UP, 1, 200, 100, 1499);
    const std::vector<PointerCall> tap = {
        {wx, wy, 0, 0}, {wx, wy, 1, 1}, {wx, wy, 1, 0}};
    ASSERT_EQ(g_calls.size(), tap.size());
    for (size_t i = 0; i < tap.size(); ++i) {
        EXPECT_NEAR(std::get<0>(g_calls[i]), std::get<0>(tap[i]), 0.01);
        EXPECT_EQ(std::get<2>(g_calls[i]), std::get<2>(tap[i]));
        EXPECT_EQ(std::get<3>(g_calls[i]), std::get<3>(tap[i]));
    }
    // 700 ms after the finger left, the pointer is gone.
    g_calls.clear();
    touch_long_press_tick_at(1499 + 699);
    EXPECT_TRUE(g_calls.empty());
    touch_long_press_tick_at(1499 + 700);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0], PointerCall(-1, -1, 0, 0));

    // A long press: a right click once, and no left click on release.
    g_calls.clear();
    finger(TOUCH_EVENT_DOWN, 2, 200, 100, 5000);
    touch_long_press_tick_at(5500);
    touch_long_press_tick_at(5600);
    finger(TOUCH_EVENT_UP, 2, 200, 100, 5700);
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(std::get<2>(g_calls[1]), 2);
    EXPECT_EQ(std::get<3>(g_calls[1]), 1);
    EXPECT_EQ(std::get<2>(g_calls[2]), 2);
    EXPECT_EQ(std::get<3>(g_calls[2]), 0);

    // A drag: moving 7 pixels presses the left button, touch-up releases it.
    g_calls.clear();
    finger(TOUCH_EVENT_DOWN, 3, 200, 100, 9000);
    finger(TOUCH_EVENT_MOTION, 3, 205, 100, 9010);  // 5 pixels: still a move
    finger(TOUCH_EVENT_MOTION, 3, 207, 100, 9020);
    finger(TOUCH_EVENT_MOTION, 3, 220, 100, 9030);
    touch_long_press_tick_at(9900);                 // moved: no long press
    finger(TOUCH_EVENT_CANCELED, 3, 220, 100, 9950);
    std::vector<std::pair<i32, i32>> seen;
    for (const auto& c : g_calls) seen.push_back({std::get<2>(c), std::get<3>(c)});
    const std::vector<std::pair<i32, i32>> drag = {{0, 0}, {0, 0}, {1, 1}, {0, 0}, {1, 0}};
    EXPECT_EQ(seen, drag);
}

TEST_F(TouchTest, SlotsShowingAndHiding) {
    for (i64 id = 0; id < 11; ++id) finger(TOUCH_EVENT_DOWN, id, 44, 132, 0);
    EXPECT_EQ(finger_slot(10), nullptr);  // an eleventh finger is ignored
    EXPECT_NE(finger_slot(9), nullptr);
    finger(TOUCH_EVENT_MOTION, 99, 44, 100, 0);  // an unknown finger moving: ignored
    EXPECT_EQ(finger_slot(99), nullptr);
    touch_clear();

    // Automatic: shown after a touch, hidden by keys once no finger is down.
    host_settings.Controls = 0;
    touch_set_pointer_callback(0, record_pointer);
    EXPECT_FALSE(touch_visible());
    finger(TOUCH_EVENT_DOWN, 1, 44, 132, 0, -1);  // made up from the mouse: ignored
    EXPECT_FALSE(touch_visible());
    finger(TOUCH_EVENT_DOWN, 1, 44, 132, 0);
    EXPECT_TRUE(touch_visible());
    touch_hide_on_keys(1);
    EXPECT_TRUE(touch_visible());
    finger(TOUCH_EVENT_UP, 1, 44, 132, 0);
    touch_hide_on_keys(0);
    EXPECT_TRUE(touch_visible());
    touch_hide_on_keys(1);
    EXPECT_FALSE(touch_visible());

    // Always: keys never hide it. Never: a touch neither shows it nor presses its controls.
    host_settings.Controls = 1;
    touch_set_pointer_callback(0, record_pointer);
    touch_hide_on_keys(1);
    EXPECT_TRUE(touch_visible());
    host_settings.Controls = 2;
    touch_set_pointer_callback(1, record_pointer);
    finger(TOUCH_EVENT_DOWN, 1, 44, 132, 0);
    EXPECT_FALSE(touch_visible());
    EXPECT_EQ(touch_joypad_bits(), 0);
    TouchPicture pic;
    EXPECT_FALSE(touch_present(OUT_W, OUT_H, PICTURE, &pic));
}

TEST_F(TouchTest, PictureOverAndBesideTheGame) {
    host_settings.Controls = 1;
    touch_set_pointer_callback(0, record_pointer);
    // Over the picture: half transparent, with the pressed A opaque.
    finger(TOUCH_EVENT_DOWN, 1, 354 + 23, 132, 0);
    TouchPicture pic;
    ASSERT_TRUE(touch_present(OUT_W, OUT_H, PICTURE, &pic));
    EXPECT_EQ(pic.width, 398);
    EXPECT_EQ(pic.height, 224);
    EXPECT_NEAR(pic.dest_w, 398 * SCALE, 0.01);
    EXPECT_EQ(pic.pixels[132 * 398 + 44] >> 24, 0x80u);          // d-pad centre: faded
    EXPECT_EQ(pic.pixels[132 * 398 + 377] >> 24, 0xFFu);         // A's face: opaque
    EXPECT_EQ(pic.pixels[120 * 398 + 200], 0u);                  // the middle: nothing
    // Beside a picture with room on both sides: checkerboard panels, the picture left clear.
    const TouchRect centred = {560, 0, 1440, 1080};
    ASSERT_TRUE(touch_present(2560, 1080, centred, &pic));
    EXPECT_EQ(pic.width, 531);
    EXPECT_EQ(pic.pixels[0], 0xFF6C5433u);                       // light square, darkened
    EXPECT_EQ(pic.pixels[16], 0xFF624827u);                      // dark square, darkened
    EXPECT_EQ(pic.pixels[100 * 531 + 200], 0u);
    EXPECT_EQ(pic.pixels[132 * 531 + 58] >> 24, 0xFFu);          // the d-pad, opaque
}

}  // namespace
