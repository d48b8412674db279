// The widescreen margins: the picture width by the display, each frame's margins by the camera, the
// hold after a full-width scene, the scene code's wait, and the per-scene choices for the side columns.
#include <gtest/gtest.h>

#include "base/hooks.h"
#include "enhance/enh.h"
#include "enhance/wsm.h"
#include "ppu/ppu.h"
#include "tests/game/engine_fixture.h"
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

class Margins : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        settings.Widescreen = 1;
        enh_settings = &settings;
        lit(true);
    }
    void lit(bool on) { machine->ppu->regs.inidisp = on ? 0x0F : 0x80; }
    void game(u8 map) {
        wr8(w_map_id, map);
        wr8(w_day, 1);
        wr8(w_stamina_max, 100);
    }
    void camera(u16 min_x, u16 max_x, u16 scroll, u16 hofs) {
        wr16(w_camera_min_x, min_x);
        wr16(w_camera_max_x, max_x);
        wr16(w_bg1_scroll_x, scroll);
        machine->ppu->regs.bg_hofs[0] = hofs;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) enh_frame(wram);
    }
    Settings settings{};
};

TEST_F(Margins, TheDisplayAspectGivesTheFullMarginAndThePictureWidth) {
    const struct {
        float aspect;
        i32 margin, width;
    } cases[] = {
        {16.0f / 9.0f, 71, 398}, {16.0f / 10.0f, 51, 358}, {4.0f / 3.0f, 21, 298},
        {5.0f / 4.0f, 12, 280},  {1.0f, 0, 256},           {3.0f, 71, 398},
        {0.0f, 71, 398},  // no aspect known yet
    };
    for (const auto& c : cases) {
        wsm_set_aspect(c.aspect);
        EXPECT_EQ(wsm_side_margin(), c.margin) << c.aspect;
        EXPECT_EQ(wsm_picture_width(), c.width) << c.aspect;
    }
    settings.Widescreen = 0;
    EXPECT_EQ(wsm_picture_width(), 256);
}

TEST_F(Margins, EachSideShowsOnlyAsFarAsTheCameraCanScroll) {
    game(5);
    const struct {
        u16 min_x, max_x, scroll, hofs;
        i32 left, right;
    } cases[] = {
        {0, 512, 0, 0, 0, 71},        // the camera at its left limit
        {0, 512, 480, 480, 71, 32},   // near its right limit
        {0, 512, 30, 40, 30, 71},     // the register a little ahead: the nearer of the two counts
        {1000, 1100, 1030, 1020, 20, 70},  // the register's 10 bits taken into the scroll's window
        {0, 0, 0, 0, 0, 0},           // a room no wider than the screen
        {300, 200, 250, 250, 0, 0},   // no camera range at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min_x << ".." << c.max_x << " at " << c.scroll);
        camera(c.min_x, c.max_x, c.scroll, c.hofs);
        frames(1);
        EXPECT_EQ(wsm_margin_left, c.left);
        EXPECT_EQ(wsm_margin_right, c.right);
        EXPECT_EQ(wsm_cull_left, -16 - c.left);
        EXPECT_EQ(wsm_cull_right, 256 + c.right);
    }
    // Maps of the host's own scenes show the full width, the others none; without widescreen none.
    for (const auto& [map, margin] : {std::pair{93, 71}, std::pair{88, 0}, std::pair{96, 0}}) {
        game(static_cast<u8>(map));
        lit(false);  // a dark screen takes the narrower margins at once
        frames(1);
        EXPECT_EQ(wsm_margin_left, margin) << map;
        EXPECT_EQ(wsm_margin_right, margin) << map;
    }
    game(93);
    settings.Widescreen = 0;
    frames(1);
    EXPECT_EQ(wsm_margin_left, 0);
    EXPECT_EQ(wsm_cull_right, 256);
}

TEST_F(Margins, LeavingTheTitleHoldsTheWideMarginsUntilDarkOrForAWhile) {
    for (const bool go_dark : {false, true}) {
        SCOPED_TRACE(go_dark);
        wr8(w_map_id, 60);  // the title, no game
        wr8(w_day, 0);
        lit(true);
        frames(1);
        ASSERT_EQ(wsm_margin_left, 71);
        game(21);  // a small room
        camera(0, 0, 0, 0);
        frames(120);
        EXPECT_EQ(wsm_margin_left, 71) << "held while lit";
        EXPECT_EQ(wsm_margin_right, 71);
        if (go_dark) lit(false);
        else frames(1);  // frame 121 takes the target
        frames(1);
        EXPECT_EQ(wsm_margin_left, 0);
        EXPECT_EQ(wsm_margin_right, 0);
        EXPECT_EQ(wsm_cull_left, -16);
    }
}

TEST_F(Margins, ANewSceneTakesEffectAfter121LitFramesOrAtOnceInTheDark) {
    game(5);
    frames(1);
    EXPECT_EQ(wsm_scene_code, 256 + 5) << "the first frame sets it at once";
    game(94);
    frames(120);
    EXPECT_EQ(wsm_scene_code, 256 + 5);
    EXPECT_EQ(wsm_scene_side_exclude(), 4);
    frames(1);
    EXPECT_EQ(wsm_scene_code, 256 + 94);
    EXPECT_EQ(wsm_scene_side_exclude(), 5);
    wr8(w_day, 0);  // the game ends
    frames(5);
    EXPECT_EQ(wsm_scene_code, 256 + 94);
    lit(false);
    frames(1);
    EXPECT_EQ(wsm_scene_code, 94);
}

}  // namespace
