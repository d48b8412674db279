// Mouse controls, frame by frame: clicks on and next to the player's tile, approaches and turns, the
// walk with its stuck logic and time limit, following the held button, clicks in the widescreen
// margin, clicks outside field play, and the tile cursor.
#include <gtest/gtest.h>

#include <vector>

#include "enhance/enh.h"
#include "enhance/mouse.h"
#include "machine/bus.h"
#include "tests/game/engine_fixture.h"

namespace {

constexpr u16 DIRS = JOY_UP | JOY_DOWN | JOY_LEFT | JOY_RIGHT;

class Mouse : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        settings.MouseControls = 1;
        enh_settings = &settings;
        wr8(w_map_id, 1);
        wr8(w_mode, 1);
        wr8(w_day, 3);
        wr8(w_stamina_max, 100);
        player(10, 10);
        wr16(w_player_facing, 0);
        wr8(w_tool_hand, 1);  // a hoe
    }
    // The player on the centre of tile (x, y).
    void player(i32 x, i32 y) {
        wr16(w_player_x, static_cast<u16>(16 * x + 8));
        wr16(w_player_y, static_cast<u16>(16 * y + 8));
    }
    // A press of `button` (1 left, 2 right) over the centre of tile (x, y), the view unscrolled.
    void click(i32 button, i32 x, i32 y) { mouse_set_state(16 * x + 8, 16 * y + 8, button, 1); }
    std::vector<u16> run(int n, u16 pad = 0) {
        std::vector<u16> out;
        for (int i = 0; i < n; ++i) out.push_back(mouse_filter_joypad(pad));
        return out;
    }
    Settings settings{};
};

TEST_F(Mouse, AClickOnTheOwnTileUsesTheToolAtOnceOnlyWhereItCan) {
    click(1, 10, 10);
    EXPECT_EQ(run(5), (std::vector<u16>{JOY_Y, JOY_Y, JOY_Y, JOY_Y, 0})) << "held for four frames";
    EXPECT_EQ(rd16(w_player_facing), 0);

    // A seed bag only on tilled soil: on the own tile the tile in front (facing down) counts.
    wr8(w_tool_hand, 5);
    for (const u8 front : {u8{7}, u8{8}, u8{3}}) {
        SCOPED_TRACE(int(front));
        wr8(w_map_tiles + 64 * 11 + 10, front);
        mouse_set_state(0, 0, 1, 0);
        click(1, 10, 10);
        const u16 first = run(1)[0];
        run(4);
        EXPECT_EQ(first, front == 3 ? 0 : JOY_Y);
        EXPECT_EQ(mouse_state.mode, front == 3 ? MOUSE_WALK : MOUSE_IDLE) << "not tilled: a walk to the tile";
    }
    wr8(w_map_id, 4);  // off the farm nothing is tilled
    EXPECT_FALSE(mouse_tile_is_tilled(10, 12));
}

TEST_F(Mouse, ARightClickApproachesTheNearestSideTurnsAndPressesA) {
    struct Case {
        i32 tx, ty;
        u16 first;  // the walk's first directions
    };
    const Case cases[] = {
        {14, 10, JOY_RIGHT},  // to the left side of a tile on the right
        {6, 10, JOY_LEFT},    // to its right side
        {10, 6, JOY_UP},      // above: up to its lower side
        {10, 14, JOY_DOWN},   // below: down to its upper side (up only when strictly nearer)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tx << "," << c.ty);
        mouse_state = MouseState{};
        player(10, 10);
        click(2, c.tx, c.ty);
        EXPECT_EQ(run(1)[0], c.first);
    }
    // Arrived next to the target on its left, facing down: it turns right for up to six frames...
    player(13, 10);
    mouse_state = MouseState{};
    click(2, 14, 10);
    EXPECT_EQ(run(3), (std::vector<u16>{JOY_RIGHT, JOY_RIGHT, JOY_RIGHT}));
    // ...and once facing the target presses A for four frames.
    wr16(w_player_facing, 2);
    EXPECT_EQ(run(5), (std::vector<u16>{JOY_A, JOY_A, JOY_A, JOY_A, 0}));
    // A turn that never comes gives up after six frames.
    wr16(w_player_facing, 0);
    click(2, 14, 10);
    EXPECT_EQ(run(8), (std::vector<u16>{JOY_RIGHT, JOY_RIGHT, JOY_RIGHT, JOY_RIGHT, JOY_RIGHT, JOY_RIGHT, 0, 0}));
    // Busy (not standing or walking): nothing is pressed yet.
    wr16(w_player_facing, 2);
    wr16(w_player_action, 10);
    click(2, 14, 10);
    EXPECT_EQ(run(2), (std::vector<u16>{0, 0}));
    wr16(w_player_action, 0);
    EXPECT_EQ(run(1)[0], JOY_A);
}

TEST_F(Mouse, AStuckWalkSwitchesItsAxisAndGivesUp) {
    click(1, 20, 12);
    mouse_set_state(16 * 20 + 8, 16 * 12 + 8, 1, 0);  // released: the walk ends on arrival
    const std::vector<u16> pads = run(45);
    EXPECT_EQ(pads[0], JOY_RIGHT | JOY_DOWN);
    EXPECT_EQ(pads[10], JOY_RIGHT | JOY_DOWN);
    EXPECT_EQ(pads[11], JOY_DOWN) << "ten still frames: vertical only from the next";
    EXPECT_EQ(pads[39], JOY_DOWN);
    EXPECT_EQ(pads[40], 0) << "forty still frames: given up";
    EXPECT_EQ(mouse_state.mode, MOUSE_IDLE);

    // Moving in between starts the count again; the next ten still frames go horizontal first.
    click(1, 20, 12);
    mouse_set_state(16 * 20 + 8, 16 * 12 + 8, 1, 0);
    run(11);
    wr16(w_player_x, rd16(w_player_x) + 1);
    const std::vector<u16> after = run(12);
    EXPECT_EQ(after[0], JOY_DOWN);
    EXPECT_EQ(after[10], JOY_DOWN);
    EXPECT_EQ(after[11], JOY_RIGHT);
    // Level with the target, vertical only has nothing to send and goes on horizontally.
    player(10, 12);
    mouse_state = MouseState{};
    click(1, 20, 12);
    run(11);
    EXPECT_EQ(mouse_state.axis, MOUSE_AXIS_VERTICAL);
    EXPECT_EQ(run(1)[0], JOY_RIGHT);
}

TEST_F(Mouse, AWalkFollowsTheHeldButtonEndsOnArrivalAndGivesUpAfter480Frames) {
    click(1, 20, 10);
    EXPECT_EQ(run(1)[0], JOY_RIGHT);
    mouse_set_state(16 * 10 + 8, 16 * 3 + 8, 0, 0);  // moved with the button held: re-targeted
    EXPECT_EQ(run(1)[0], JOY_UP);
    mouse_set_state(16 * 10 + 8, 16 * 3 + 8, 1, 0);  // released
    player(10, 3);
    EXPECT_EQ(run(1)[0], 0);
    EXPECT_EQ(mouse_state.mode, MOUSE_IDLE);

    // A walk that moves but never arrives.
    player(10, 10);
    click(1, 60, 10);
    mouse_set_state(16 * 60 + 8, 16 * 10 + 8, 1, 0);
    u16 last = 0;
    for (int f = 0; f < 480; ++f) {
        wr16(w_player_x, rd16(w_player_x) + 1);
        last = mouse_filter_joypad(0);
    }
    EXPECT_EQ(last, JOY_RIGHT);
    EXPECT_EQ(mouse_filter_joypad(0), 0);
    EXPECT_EQ(mouse_state.mode, MOUSE_IDLE);

    // Any direction pressed takes over at once.
    click(1, 20, 10);
    run(1);
    EXPECT_EQ(mouse_filter_joypad(JOY_LEFT), JOY_LEFT);
    EXPECT_EQ(mouse_state.mode, MOUSE_IDLE);
}

TEST_F(Mouse, ClicksInTheWidescreenMarginReachTilesLeftOfTheView) {
    settings.Widescreen = 1;  // no display aspect: margins of 71
    wr16(w_bg1_scroll_x, 100);
    mouse_set_state(51, 16 * 10 + 8, 0, 0);
    i32 tx = -1, ty = -1;
    ASSERT_TRUE(mouse_to_map_tile(&tx, &ty));
    EXPECT_EQ(tx, 5);  // 51 - 71 + 100 = 80
    EXPECT_EQ(ty, 10);
    mouse_set_state(51, 16 * 10 + 8, 1, 1);
    EXPECT_EQ(run(1)[0], JOY_LEFT);
    // Left of the map: no tile, so the click does nothing.
    wr16(w_bg1_scroll_x, 0);
    mouse_state = MouseState{};
    mouse_set_state(51, 16 * 10 + 8, 1, 1);
    EXPECT_FALSE(mouse_to_map_tile(&tx, &ty));
    EXPECT_EQ(run(1)[0], 0);
    EXPECT_EQ(mouse_state.mode, MOUSE_IDLE);
}

TEST_F(Mouse, OutsideFieldPlayALeftClickIsAAndARightClickB) {
    wr8(w_mode, 4);
    click(1, 3, 3);
    EXPECT_EQ(run(5), (std::vector<u16>{JOY_A, JOY_A, JOY_A, JOY_A, 0}));
    click(2, 3, 3);
    EXPECT_EQ(run(5, JOY_START), (std::vector<u16>{JOY_B | JOY_START, JOY_B | JOY_START, JOY_B | JOY_START,
                                                   JOY_B | JOY_START, JOY_START}));
    settings.MouseControls = 0;
    click(1, 3, 3);
    EXPECT_EQ(run(1)[0], 0);
}

TEST_F(Mouse, TheCursorOutlinesTheTileUnderTheMouse) {
    std::vector<u32> picture(398 * 224, 0);
    wr16(w_bg1_scroll_x, 4);
    mouse_set_state(16 * 11 + 8, 16 * 10 + 8, 0, 0);  // next to the player: usable with the hoe
    EXPECT_TRUE(mouse_draw_cursor(nullptr, 256));
    ASSERT_TRUE(mouse_draw_cursor(picture.data(), 256));
    // Tile (11, 10) (188 pixels into the map), drawn 4 pixels left for the scroll.
    const i32 cx = 16 * 11 - 4, cy = 16 * 10;
    EXPECT_EQ(picture[cy * 256 + cx], 0xFFFFF4D6u);
    EXPECT_EQ(picture[(cy + 15) * 256 + cx + 15], 0xFFFFF4D6u);
    EXPECT_EQ(picture[(cy + 1) * 256 + cx + 1], 0u) << "an outline only";
    // Far from the player: the other colour.
    mouse_set_state(16 * 2 + 8, 16 * 2 + 8, 0, 0);
    ASSERT_TRUE(mouse_draw_cursor(picture.data(), 256));
    EXPECT_EQ(picture[32 * 256 + 32 - 4], 0xFF8A6236u);
    // Not in field play, or the mouse outside: no cursor.
    mouse_set_state(-1, -1, 0, 0);
    EXPECT_FALSE(mouse_draw_cursor(nullptr, 256));
    mouse_set_state(10, 10, 0, 0);
    wr8(w_mode, 2);
    EXPECT_FALSE(mouse_draw_cursor(nullptr, 256));
}

}  // namespace
