// The title OPTIONS entry: the word put together from a synthetic title menu in VRAM (and refused
// when a letter is 2 pixels off), the room made under the menu, the overlay and its highlight, and
// the joypad filter moving the selection and keeping A and Start from the game.
#include <gtest/gtest.h>

#include <vector>

#include "enhance/enh.h"
#include "enhance/titleopt.h"
#include "machine/bus.h"
#include "ppu/ppu.h"
#include "tests/game/engine_fixture.h"

namespace {

// A menu row's glyph runs: widths of the used stretches (one blank column between them), each
// drawn in `colour` with a first column of colour 3 (an outline pixel).
struct RowRuns {
    std::vector<i32> widths;
    u8 colour;
};

class TitleOpt : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ppu = machine->ppu;
        settings.TitleOptions = 1;
        enh_settings = &settings;
        wr8(w_mode, 4);
        wr8(w_title_state, 5);
        wr8(w_title_cursor, 0);
        ppu->cgram[121] = 0x1111;
        ppu->cgram[125] = 0x7FFF;  // entry 0 selected: highlighted
        ppu->cgram[127] = 0x0222;
        ppu->cgram[41] = 0x0222;
        menu({{10, 12, 14, 12, 6}, 9}, {{12}, 9}, {{4, 4, 4, 4, 12}, 7});
    }
    // Draws the three menu rows (tile-map rows 16, 18, 20 and the rows under them, columns 8..19)
    // with characters of their own; column 8 of each entry row holds the menu's test tile.
    void menu(const RowRuns& a, const RowRuns& b, const RowRuns& c) {
        const RowRuns* rows[3] = {&a, &b, &c};
        const u16 test_tiles[3] = {0x101, 0x2EC, 0x10E};
        for (int e = 0; e < 3; ++e) {
            u8 strip[16][96] = {};
            i32 x = 0;
            for (const i32 w : rows[e]->widths) {
                for (i32 i = 0; i < w; ++i)
                    for (i32 r = 2; r < 14; ++r) strip[r][x + i] = i == 0 ? 3 : rows[e]->colour;
                x += w + 1;
            }
            for (int half = 0; half < 2; ++half) {
                for (int k = 0; k < 12; ++k) {
                    const u16 tile = half == 0 && k == 0 ? test_tiles[e] : static_cast<u16>(300 + 24 * e + 12 * half + k);
                    ppu->vram[0x6000 + 32 * (16 + 2 * e + half) + 8 + k] = tile;
                    for (int r = 0; r < 8; ++r) {
                        u16 p01 = 0, p23 = 0;
                        for (int px = 0; px < 8; ++px) {
                            const u8 v = strip[8 * half + r][8 * k + px];
                            const int bit = 7 - px;
                            p01 |= static_cast<u16>((v & 1) << bit | ((v >> 1) & 1) << (bit + 8));
                            p23 |= static_cast<u16>(((v >> 2) & 1) << bit | ((v >> 3) & 1) << (bit + 8));
                        }
                        ppu->vram[0x2000 + 16 * tile + r] = p01;
                        ppu->vram[0x2000 + 16 * tile + 8 + r] = p23;
                    }
                }
            }
        }
    }
    u16 filter(u16 pad, u8* chosen = nullptr) {
        u8 c = 0;
        const u16 out = titleopt_filter_joypad(pad, &c);
        if (chosen != nullptr) *chosen = c;
        return out;
    }
    void frame() { enh_frame(wram); }
    PpuState* ppu = nullptr;
    Settings settings{};
};

TEST_F(TitleOpt, TheWordIsPutTogetherFromTheMenuLettersAndShownUnderTheMenu) {
    for (int i = 0; i < 32; ++i) ppu->vram[0x6000 + 32 * 23 + i] = static_cast<u16>(0x500 + i);
    ppu->vram[0x6000 + 32 * 22] = 0x0040;  // the blank word
    frame();
    const TitleOptState& s = titleopt_state;
    ASSERT_EQ(s.word_ready, 1);
    EXPECT_EQ(s.word_width, 88);  // 1 + (12 + 12 + 12 + 6 + 12 + 14 + 12) + 7
    // O: a letter-colour pixel after its outline column; P (row 20, colour 7) next.
    EXPECT_EQ(s.mask[2][1], 2);
    EXPECT_EQ(s.mask[2][2], 1);
    EXPECT_EQ(s.mask[0][2], 0);
    EXPECT_EQ(s.mask[2][14], 2);
    EXPECT_EQ(s.mask[2][15], 1);
    ASSERT_EQ(ppu->overlay_count, 1u);
    const PpuOverlay& o = ppu->overlays[0];
    EXPECT_EQ(o.x, 64);
    EXPECT_EQ(o.y, 176);
    EXPECT_EQ(o.width, 96);
    EXPECT_EQ(o.priority, 3);
    EXPECT_EQ(static_cast<u16>(o.pixels[2 * 96 + 2]), 0x9111);  // the letter colour, opaque
    // Not selected: the outline takes an unselected entry's colour.
    EXPECT_EQ(static_cast<u16>(o.pixels[2 * 96 + 1]), 0x8222);
    EXPECT_EQ(o.pixels[0], 0);
    // Rows 23..25 moved down one and row 23 blank, once per showing.
    EXPECT_EQ(ppu->vram[0x6000 + 32 * 24 + 5], 0x505);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(ppu->vram[0x6000 + 32 * 23 + i], 0x0040) << i;
    frame();
    EXPECT_EQ(ppu->vram[0x6000 + 32 * 24 + 5], 0x505);
    EXPECT_EQ(ppu->vram[0x6000 + 32 * 25 + 5], 0) << "moved once: row 25 holds the old row 24";

    // Leaving the menu takes the overlay away and forgets the word.
    ppu->vram[0x6000 + 32 * 18 + 8] = 0;
    frame();
    EXPECT_EQ(ppu->overlay_count, 0u);
    EXPECT_EQ(s.word_ready, 0);
}

TEST_F(TitleOpt, ALetterTwoPixelsOffKeepsTheMenuAsItIs) {
    for (const i32 t_width : {14, 10}) {
        menu({{10, 12, 14, t_width, 6}, 9}, {{12}, 9}, {{4, 4, 4, 4, 12}, 7});
        titleopt_reset();
        frame();
        EXPECT_EQ(titleopt_state.word_ready, 0) << t_width;
        EXPECT_EQ(titleopt_state.word_tried, 1);
        EXPECT_EQ(ppu->overlay_count, 0u);
    }
    menu({{10, 12, 14, 13, 6}, 9}, {{12}, 9}, {{4, 4, 4, 4, 12}, 7});  // one pixel off is still a T
    titleopt_reset();
    frame();
    EXPECT_EQ(titleopt_state.word_ready, 1);
}

TEST_F(TitleOpt, TheSelectionMovesThroughOptionsAndAAndStartNeverReachTheGame) {
    frame();
    ASSERT_EQ(titleopt_state.word_ready, 1);
    // Up on the first entry selects OPTIONS (the game wraps its own cursor to the third).
    EXPECT_EQ(filter(JOY_UP), JOY_UP);
    EXPECT_EQ(titleopt_state.on_options, 1);
    wr8(w_title_cursor, 2);
    filter(0);
    ppu->cgram[41] = 0x7FFF;  // the game highlights its third entry
    ppu->cgram[125] = 0x0222;
    frame();
    EXPECT_EQ(ppu->cgram[41], 0x0222) << "the third entry loses its highlight";
    EXPECT_EQ(rd16(w_palette_buffer + 2 * 41), 0x0222);
    EXPECT_EQ(static_cast<u16>(ppu->overlays[0].pixels[2 * 96 + 1]), 0xFFFF) << "OPTIONS has it";

    // A on OPTIONS opens the launcher; the game sees no A while it stays held.
    u8 chosen = 0;
    EXPECT_EQ(filter(JOY_A | JOY_B, &chosen), JOY_B);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(filter(JOY_A, &chosen), 0);
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(filter(0), 0);
    EXPECT_EQ(filter(JOY_START, &chosen), 0);
    EXPECT_EQ(chosen, 1);
    filter(0);

    // Down on OPTIONS selects the first entry (the game moves its cursor from 2 to 0).
    EXPECT_EQ(filter(JOY_DOWN), JOY_DOWN);
    EXPECT_EQ(titleopt_state.on_options, 0);
    EXPECT_EQ(rd8(w_title_cursor), 2);
    filter(0);
    // Down on the third entry selects OPTIONS (the game's Down brings its cursor back to 2).
    EXPECT_EQ(filter(JOY_DOWN), JOY_DOWN);
    EXPECT_EQ(titleopt_state.on_options, 1);
    EXPECT_EQ(rd8(w_title_cursor), 1);
    wr8(w_title_cursor, 2);
    filter(0);
    // Up on OPTIONS selects the third entry (the game moves from 0 to 2).
    EXPECT_EQ(filter(JOY_UP), JOY_UP);
    EXPECT_EQ(titleopt_state.on_options, 0);
    EXPECT_EQ(rd8(w_title_cursor), 0);
    // A on an entry of the game's own reaches it.
    filter(0);
    EXPECT_EQ(filter(JOY_A, &chosen), JOY_A);
    EXPECT_EQ(chosen, 0);
}

}  // namespace
