// The widescreen margins' per-scene choices for the side columns.
#include <gtest/gtest.h>

#include "enhance/wsm.h"
#include "tests/support/process_state.h"

namespace {

class Wsm : public ::testing::Test {
protected:
    void SetUp() override { test_reset_process_state(); }
    void TearDown() override { test_reset_process_state(); }
};

TEST_F(Wsm, SideMasksAndScrollClampByScene) {
    struct Case {
        i32 scene, left, right;
        u8 exclude, mirror;
        bool clamp;
        i32 lo, hi;
    };
    const Case cases[] = {
        {0, 16, 16, 4, 0, false, 0, 0},
        // BG1 and BG3 stay out in scenes 94 and 95, in a game or not (the low byte counts).
        {94, 16, 16, 5, 0, false, 0, 0},
        {256 + 95, 16, 16, 5, 0, false, 0, 0},
        // Scene 60 mirrors all four backgrounds only outside a game (the whole code counts).
        {60, 16, 16, 4, 15, false, 0, 0},
        {256 + 60, 16, 16, 4, 0, false, 0, 0},
        // Scene 91 holds BG1's scroll between the margins, but only with a left margin.
        {256 + 91, 16, 20, 4, 0, true, 16, 236},
        {91, 71, 0, 4, 0, true, 71, 256},
        {91, 0, 16, 4, 0, false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " margins " << c.left << "/" << c.right);
        wsm_scene_code = c.scene;
        wsm_margin_left = c.left;
        wsm_margin_right = c.right;
        EXPECT_EQ(wsm_scene_side_exclude(), c.exclude);
        EXPECT_EQ(wsm_scene_side_mirror(), c.mirror);
        i32 lo = -1, hi = -1;
        EXPECT_EQ(wsm_scene_scroll_clamp(&lo, &hi), c.clamp);
        if (c.clamp) {
            EXPECT_EQ(lo, c.lo);
            EXPECT_EQ(hi, c.hi);
        } else {
            EXPECT_EQ(lo, -1) << "nothing is written without a clamp";
            EXPECT_EQ(hi, -1);
        }
    }
}

}  // namespace
