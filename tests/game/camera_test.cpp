// The camera: placement, BG2's ways of following it and the shake.
#include <gtest/gtest.h>

#include "game/engine/scroll.h"
#include "tests/game/engine_fixture.h"

namespace {

class CameraTest : public EngineTest {
protected:
    // Calls a scroll routine on the fixture's work RAM and registers.
    void run(RcRoutine r) { r(wram, &cpu); }
    // Sets the camera's bounds on both axes.
    void limits(u16 min_x, u16 max_x, u16 min_y, u16 max_y) {
        wr16(w_camera_min_x, min_x);
        wr16(w_camera_max_x, max_x);
        wr16(w_camera_min_y, min_y);
        wr16(w_camera_max_y, max_y);
    }
};

// From the expected values, camera = player - 128 clamped to [lo, hi], and screen = player -
// camera. 500 gives 372 and screen 128. 900 gives 772, clamped to 768, screen 132. 20 with lo 200
// gives camera 200, screen -180 = $FF4C. The accumulator becomes 0 on the low limit and 8 on the
// high one; off both limits it keeps the seeded $55.
TEST_F(CameraTest, PlacementKeepsThePlayerCentredWithinTheLimits) {
    const struct {
        u16 player, lo, hi, camera, screen;
        u8 acc;
    } cases[] = {
        {100, 0, 768, 0, 100, 0},
        {128, 0, 768, 0, 128, 0},      // exactly lo + 128: still on the limit
        {129, 0, 768, 1, 128, 0x55},   // off the limits the accumulator is left alone
        {500, 0, 768, 372, 128, 0x55},
        {896, 0, 768, 768, 128, 8},
        {900, 0, 768, 768, 132, 8},
        {60, 0, 800, 0, 60, 0},
        {300, 200, 768, 200, 100, 0},
        {20, 200, 768, 200, 0xFF4C, 0},  // a player left of the limit
    };
    for (const auto& c : cases) {
        // Each case runs on both axes. The unused axis gets bounds 0-1000 and player 500, so it
        // always lands at 372.
        for (bool y : {false, true}) {
            limits(y ? 0 : c.lo, y ? 1000 : c.hi, y ? c.lo : 0, y ? c.hi : 1000);
            wr16(w_player_x, y ? 500 : c.player);
            wr16(w_player_y, y ? c.player : 500);
            wr8(w_scroll_acc_x, 0x55);
            wr8(w_scroll_acc_y, 0x55);
            run(scroll_camera_place);
            EXPECT_EQ(rd16(y ? w_camera_y : w_camera_x), c.camera) << c.player << " " << y;
            EXPECT_EQ(rd16(y ? w_player_screen_y : w_player_screen_x), c.screen) << c.player;
            EXPECT_EQ(rd8(y ? w_scroll_acc_y : w_scroll_acc_x), c.acc) << c.player << " " << y;
            EXPECT_EQ(rd16(y ? w_camera_x : w_camera_y), 372);  // the other axis, placed too
        }
    }
}

// In these cases map 38 and map 48 (with state 1) leave BG2 alone. Map 10 copies the camera only
// when state bit $0002 or $0008 is set. Map 60 follows X for sideways facings, and for vertical
// ones moves Y (300 gives 278), unless camera Y sits on a bound (100 or 800).
TEST_F(CameraTest, BackgroundTwoFollowsByMap) {
    const struct {
        u8 map;
        u16 state, facing, camera_y;
        u16 bg2_x, bg2_y;
    } cases[] = {
        {38, 0x0002, 2, 300, 0x1111, 0x2222},   // never moves
        {60, 0x0000, 2, 300, 400, 0x2222},      // sideways: X follows, Y stays
        {60, 0x0000, 0, 300, 400, 278},         // vertical: Y at half speed
        {60, 0x0000, 1, 100, 0x1111, 0x2222},   // camera Y on a limit: nothing
        {60, 0x0000, 0, 800, 0x1111, 0x2222},
        {10, 0x0002, 3, 300, 400, 300},
        {10, 0x0008, 3, 300, 400, 300},
        {10, 0x0000, 3, 300, 0x1111, 0x2222},
        {48, 0x0001, 0, 300, 0x1111, 0x2222},
    };
    // BG2 starts at the sentinels $1111/$2222, so any axis the routine does not touch shows
    // unchanged.
    for (const auto& c : cases) {
        limits(0, 768, 100, 800);
        wr8(w_map_id, c.map);
        wr16(w_state_flags, c.state);
        wr16(w_player_facing, c.facing);
        wr16(w_camera_x, 400);
        wr16(w_camera_y, c.camera_y);
        wr16(w_bg2_scroll_x, 0x1111);
        wr16(w_bg2_scroll_y, 0x2222);
        run(scroll_camera_follow);
        EXPECT_EQ(rd16(w_bg2_scroll_x), c.bg2_x) << int(c.map) << " " << c.facing;
        EXPECT_EQ(rd16(w_bg2_scroll_y), c.bg2_y) << int(c.map) << " " << c.facing;
    }
}

// Ten calls: seven facing 2 (right) add 2 each, one facing 3 subtracts 2, and two vertical ones do
// nothing, giving 1000 + 14 - 2 = 1012. The tenth call's drift adds 1 to X and takes 1 from Y.
TEST_F(CameraTest, DriftingBackgroundTwoFollowsMovesAndDriftsEveryTenCalls) {
    limits(0, 768, 0, 800);
    wr8(w_map_id, 5);
    wr16(w_state_flags, 0x0004);
    wr16(w_camera_x, 300);
    wr16(w_camera_y, 0);  // on its limit: vertical moves leave BG2
    wr16(w_bg2_scroll_x, 1000);
    wr16(w_bg2_scroll_y, 1000);
    wr16(w_move_step, 2);
    const u16 facings[] = {2, 2, 3, 0, 1, 2, 2, 2, 2, 2};
    for (u16 f : facings) {
        wr16(w_player_facing, f);
        run(scroll_camera_follow);
    }
    // Seven moves right, one left, the vertical ones lost; then the drift of (+1, -1).
    EXPECT_EQ(rd16(w_bg2_scroll_x), 1000 + 2 * 6 + 1);
    EXPECT_EQ(rd16(w_bg2_scroll_y), 999);
    // The drift resets the timer to zero, and the next call counts it up again.
    EXPECT_EQ(rd8(w_bg2_drift_timer), 0);
    run(scroll_camera_follow);
    EXPECT_EQ(rd8(w_bg2_drift_timer), 1);
}

// Each tick adds the step to the camera and mirrors it into BG1's scroll while the timer is
// non-zero. Y goes 1 - 2 = $FFFF, then $FFFD.
TEST_F(CameraTest, ShakeShiftsCameraAndBackgroundOneForAsLongAsItsTimer) {
    wr16(w_camera_x, 100);
    wr16(w_camera_y, 1);
    wr16(w_bg2_scroll_x, 7);
    wr16(w_shake_step_x, 3);
    wr16(w_shake_step_y, static_cast<u16>(-2));
    wr8(w_shake_timer, 2);
    run(scroll_shake_tick);
    EXPECT_EQ(rd16(w_camera_x), 103);
    EXPECT_EQ(rd16(w_bg1_scroll_x), 103);
    EXPECT_EQ(rd16(w_camera_y), 0xFFFF);
    EXPECT_EQ(rd16(w_bg1_scroll_y), 0);  // above the map the shadow shows row 0
    EXPECT_EQ(rd8(w_shake_timer), 1);
    run(scroll_shake_tick);
    EXPECT_EQ(rd16(w_camera_y), 0xFFFD);
    EXPECT_EQ(rd8(w_shake_timer), 0);
    // With the timer at zero the tick changes nothing: X stays 106 and BG2 is never touched.
    run(scroll_shake_tick);
    EXPECT_EQ(rd16(w_camera_x), 106);
    EXPECT_EQ(rd16(w_bg2_scroll_x), 7);
}

}  // namespace
