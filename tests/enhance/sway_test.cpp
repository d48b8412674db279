// The crop sway on a synthetic farm scene: slots claimed and replaced, the player walking through a
// row of crops, a crop standing still under the player, a crop gathered mid-sway, the swayed
// picture row by row, and the overlay's place with a wrapped scroll and a rotated OAM order.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "enhance/enh.h"
#include "enhance/overlay.h"
#include "enhance/sway.h"
#include "game/engine/wram_map.h"
#include "tests/support/fixtures.h"
#include "tests/support/sway_scene.h"

namespace {

class Sway : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        sway_scene_rom(rom);
        start_machine();
        ppu = machine->ppu;
        sway_scene_ppu(ppu, wram);
        settings.WalkThroughCrops = 1;
        enh_settings = &settings;
        wram_wr8(wram, w_map_id, 2);
    }
    void stand(i32 tx, i32 ty) {
        wram_wr16(wram, w_player_x, static_cast<u16>(16 * tx + 8));
        wram_wr16(wram, w_player_y, static_cast<u16>(16 * ty + 8));
    }
    // One frame of the layer's sway step; the slots still active.
    i32 frame() {
        overlay_begin();
        sway_frame(wram, ppu);
        i32 n = 0;
        for (const SwaySlot& s : sway_state.slots) n += s.active ? 1 : 0;
        return n;
    }
    const SwaySlot& slot_on(i32 tx, i32 ty) {
        for (const SwaySlot& s : sway_state.slots)
            if (s.active && s.tile_x == tx && s.tile_y == ty) return s;
        static SwaySlot none{};
        return none;
    }
    Settings settings{};
    PpuState* ppu = nullptr;
    static constexpr i32 X0 = SWAY_SCENE_CROP_X0, Y = SWAY_SCENE_CROP_Y;
};

TEST(SwayClaim, AFifthCropTakesTheSlotThatHasSwayedLongest) {
    struct Case {
        i32 frames[4];
        i32 replaced;
    } cases[] = {{{3, 9, 20, 5}, 2}, {{7, 7, 2, 7}, 0}, {{31, 40, 2, 1}, 1}};
    for (const Case& c : cases) {
        sway_reset();
        for (i32 i = 0; i < 4; ++i) {
            sway_slot_claim(i, 0, 1, 100);
            sway_state.slots[i].frame = c.frames[i];
        }
        sway_slot_claim(1, 0, -1, 70);  // a tile already swaying restarts in its own slot
        EXPECT_EQ(sway_state.slots[1].frame, 0);
        EXPECT_EQ(sway_state.slots[1].dir, -1);
        sway_state.slots[1].frame = c.frames[1];
        sway_slot_claim(9, 9, 1, 100);
        EXPECT_EQ(sway_state.slots[c.replaced].tile_x, 9) << c.replaced;
        EXPECT_EQ(sway_state.slots[c.replaced].frame, 0);
    }
}

TEST_F(Sway, WalkingThroughTheRowSwaysTheCropsEnteredAndLeft) {
    stand(X0 - 1, Y);
    EXPECT_EQ(frame(), 0);
    stand(X0, Y);  // into the first crop, moving right
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(slot_on(X0, Y).dir, 1);
    EXPECT_EQ(slot_on(X0, Y).amplitude, 100);
    stand(X0 + 1, Y);  // out of it and into the next
    EXPECT_EQ(frame(), 2);
    EXPECT_EQ(slot_on(X0, Y).amplitude, 70);
    EXPECT_EQ(slot_on(X0, Y).frame, 1);
    // Straight down from a crop: right where X + Y is odd, left where even.
    stand(X0 + 1, Y + 1);
    frame();
    EXPECT_EQ(slot_on(X0 + 1, Y).dir, (X0 + 1 + Y + 1) % 2 == 1 ? 1 : -1);
    stand(X0 + 2, Y);
    frame();
    stand(X0 + 2, Y + 1);
    frame();
    EXPECT_EQ(slot_on(X0 + 2, Y).dir, (X0 + 2 + Y + 1) % 2 == 1 ? 1 : -1);
    EXPECT_NE(slot_on(X0 + 1, Y).dir, slot_on(X0 + 2, Y).dir);
    // Off the farm every slot ends.
    wram_wr8(wram, w_map_id, 4);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(sway_state.last_x, -1);
}

TEST_F(Sway, ACropUnderThePlayerRestsAtTheLastFrameAndAGatheredCropVanishes) {
    stand(X0 - 1, Y);
    frame();
    stand(X0, Y);
    frame();
    for (int i = 0; i < 40; ++i) frame();
    ASSERT_TRUE(slot_on(X0, Y).active);
    EXPECT_EQ(slot_on(X0, Y).frame, 32);  // drawn at frame 31 each time
    // A crop swaying away from the player ends after its 32 frames.
    stand(X0 + 1, Y);
    for (int i = 0; i < 32; ++i) frame();
    EXPECT_TRUE(slot_on(X0, Y).active);
    frame();
    EXPECT_FALSE(slot_on(X0, Y).active);
    // The crop under the player is gathered: its slot ends in the same frame, with no overlay.
    wram_wr8(wram, w_map_tiles + 64 * Y + X0 + 1, 1);
    EXPECT_EQ(frame(), 0);
}

TEST_F(Sway, TheLayersFrameHandsTheSwayingCropsToThePictureProcessor) {
    stand(X0 - 1, Y);
    enh_frame(wram);
    stand(X0, Y);
    enh_frame(wram);
    ASSERT_EQ(ppu->overlay_count, 1u);
    EXPECT_EQ(ppu->overlays[0].x, 16 * X0 - 3);
    EXPECT_EQ(ppu->overlays[0].order, 1u);
    // The option turned off: the slots end and the picture processor's list is taken back.
    settings.WalkThroughCrops = 0;
    enh_frame(wram);
    EXPECT_EQ(ppu->overlay_count, 0u);
    EXPECT_EQ(ppu->overlays, nullptr);
    EXPECT_FALSE(slot_on(X0, Y).active);
}

// The swayed picture, as letters: '.' transparent, b brown, g green, r red.
std::vector<std::string> picture_rows(const SwaySlot& s) {
    std::vector<std::string> rows;
    for (const auto& row : s.pixels) {
        std::string line;
        for (const u16 px : row)
            line += px == 0 ? '.' : px == (SWAY_SCENE_BROWN | 0x8000) ? 'b' : px == (SWAY_SCENE_GREEN | 0x8000) ? 'g'
                  : px == (SWAY_SCENE_RED | 0x8000)                   ? 'r'
                                                                      : '?';
        rows.push_back(line);
    }
    return rows;
}

TEST_F(Sway, ThePlantSwaysOverItsOwnGroundTheTopRowTheMost) {
    struct Case {
        i32 frame, dir, amplitude;
        i32 row;
        const char* expected;
    } cases[] = {
        // Frame 3 swings fully: top row 3 pixels, row 7 1.6 -> 2, row 14 0.2 -> 0, row 15 none.
        {3, 1, 100, 0, "......bb.gg...bb.gg..."},
        {3, 1, 100, 7, "......bbgg....bbgg...."},
        {3, 1, 100, 14, "......ggg.....ggg....."},
        {3, 1, 100, 15, "......gg......gg......"},
        // The ground-coloured hole inside the plant (row 5) goes with the plant, in its own colour.
        {3, 1, 100, 5, "......bbgbg...bbgbg..."},
        {3, -1, 100, 0, "...gg.bb...gg.bb......"},
        // The fruit (row 2, 2.6 -> 3) is plant too: it is not a ground colour.
        {3, 1, 100, 2, "......bb.gg.r.bb.gg.r."},
        // Half a pixel rounds away from zero both ways: frame 6 (5), row 10 (with its fruit): 0.5.
        {6, 1, 100, 10, "......bggbr...bggbr..."},
        {6, -1, 100, 10, ".....ggbrb...ggbrb...."},
        // The tile left sways less: 70, top row 2.1 -> 2.
        {3, 1, 70, 0, "......bbgg....bbgg...."},
    };
    for (const Case& c : cases) {
        sway_reset();
        sway_slot_claim(X0 + 3, Y, c.dir, c.amplitude);
        sway_state.slots[0].frame = c.frame;
        i32 count = 0;
        ASSERT_TRUE(sway_render_tile(wram, ppu, 0, &count));
        EXPECT_EQ(picture_rows(sway_state.slots[0])[c.row], c.expected) << c.frame << " " << c.dir << " row " << c.row;
    }
}

TEST_F(Sway, TheOverlaySitsOnTheTileThroughAWrappedScroll) {
    struct Case {
        i32 tile_x, tile_y;
        u16 hofs, vofs;
        u8 oamaddl, oamaddh;
        bool priority_bit;
        u8 cgadsub;
        i32 x, y;
        u8 priority;
        i8 depth;
    } cases[] = {
        {8, 10, 0, 0, 0, 0, false, 0, 128 - 3, 160, 2, 127},
        {63, 0, 0, 0, 0, 0, false, 1, -16 - 3, 0, 2, 127},
        {63, 63, 1000, 1000, 10, 0x80, true, 0, 8 - 3, 8, 3, 4},
        {0, 1, 1016, 1020, 0, 0x80, false, 0, 8 - 3, 20, 2, 127},
    };
    for (const Case& c : cases) {
        wram_wr8(wram, w_map_tiles + 64 * c.tile_y + c.tile_x, 40);
        const u32 word_at = 0x7E0000 + 2 * (4096 + 2 * c.tile_x + 2 * c.tile_y * 128);
        wram_wr16(wram, word_at, static_cast<u16>((wram_rd16(wram, word_at) & ~0x2000) | (c.priority_bit ? 0x2000 : 0)));
        ppu->regs.bg_hofs[0] = c.hofs;
        ppu->regs.bg_vofs[0] = c.vofs;
        ppu->regs.oamaddl = c.oamaddl;
        ppu->regs.oamaddh = c.oamaddh;
        ppu->regs.cgadsub = c.cgadsub;
        sway_reset();
        sway_slot_claim(0, 0, 1, 100);
        sway_slot_claim(c.tile_x, c.tile_y, 1, 100);
        sway_state.slots[0].tile_y = 64;  // off the map: not drawn
        i32 count = 0;
        EXPECT_FALSE(sway_render_tile(wram, ppu, 0, &count));
        ASSERT_TRUE(sway_render_tile(wram, ppu, 1, &count));
        ASSERT_EQ(count, 1);
        const PpuOverlay& o = sway_state.overlays[0];
        EXPECT_EQ(o.x, c.x) << c.tile_x;
        EXPECT_EQ(o.y, c.y) << c.tile_y;
        EXPECT_EQ(o.priority, c.priority);
        EXPECT_EQ(o.depth, c.depth);
        EXPECT_EQ(o.color_math, c.cgadsub);
        EXPECT_EQ(o.order, 2u);
        EXPECT_EQ(o.width, 22);
        EXPECT_EQ(o.stride, 22);
        EXPECT_EQ(reinterpret_cast<const u16*>(o.pixels), &sway_state.slots[1].pixels[0][0]);
    }
}

}  // namespace
