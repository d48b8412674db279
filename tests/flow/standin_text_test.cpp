// The stand-in world's message window on the real machine: talking to the villager prints its
// message in letters into the text canvas, which background 3's tile map shows in the window.
#include "game/flow/text.h"
#include "game/world/actor.h"
#include "tests/flow/standin_fixture.h"
#include "tests/support/standin_text.h"

namespace {

constexpr u16 BG3_MAP = 0x7800;

class StandinTextTest : public StandinTest {
protected:
    u32 rom24(u32 addr) const { return romb_get24(rom, addr); }
    u16 rom16(u32 addr) const { return romb_get16(rom, addr); }
};

// The window with the villager's message as it was looked at: "Hello" in the frame
// at the bottom of the screen, the player and the villager above it.
constexpr u32 TALK_PICTURE = 0xED8119CEu;

TEST_F(StandinTextTest, TheVillagersMessageShowsItsLettersInTheWindow) {
    ASSERT_TRUE(new_game() && to_the_farm());
    const u32 villager = w_actors + ACTOR_X;
    ASSERT_TRUE(play_until([this, villager] { return rd16(w_player_x) <= rd16(villager) + 14; }, 300, JOY_LEFT));
    ASSERT_TRUE(play(1, JOY_A));
    ASSERT_TRUE(play_until([this] { return (rd8(w_msg_flags) & TEXT_ENDED) != 0; }, 400, JOY_A));
    ASSERT_TRUE(play(2));
    ASSERT_EQ(rd16(w_msg_id), STANDIN_VILLAGER_MESSAGE);

    // Word i of the message lies in cell 2 + i of the canvas (16 cells to a line); each glyph's two
    // tiles there are the font's, drawn (not the window's plain fill), and the window's tile map
    // shows that cell.
    const u16* vram = machine->ppu->vram;
    const u32 message = rom24(MSG_POINTER_TABLE + 3u * STANDIN_VILLAGER_MESSAGE);
    u32 letters = 0;
    for (u32 i = 0;; ++i) {
        const u16 g = rom16(message + 2 * i);
        if (g == TEXT_END) break;
        if (g == GLYPH_BLANK) continue;
        ++letters;
        const u32 line = (2 + i) / 16, cell = (2 + i) % 16;
        const u32 sheet = rom24(GLYPH_BLOCK_TABLE + 3u * (g / 64));
        const u32 upper = sheet + (g & 7) * 32u + ((g >> 3) & 7) * 512u;
        bool inked = false;
        for (u32 half = 0; half < 2; ++half)
            for (u32 w = 0; w < 8; ++w) {
                const u16 word = vram[TEXT_CANVAS + 256 * line + 128 * half + 8 * cell + w];
                EXPECT_EQ(word, rom16(upper + 256 * half + 2 * w)) << "glyph " << g << " at word " << i;
                inked |= (word >> 8) != 0;  // the second plane: shadow or ink
            }
        EXPECT_TRUE(inked) << "glyph " << g;
        const u16 entry = vram[BG3_MAP + 32 * (STANDIN_TEXT_WINDOW_ROW + 2 * line) + STANDIN_TEXT_WINDOW_COL + cell];
        EXPECT_EQ(entry & 0x3FF, STANDIN_TEXT_CANVAS_TILE + 32 * line + cell);
    }
    EXPECT_EQ(letters, 5u);
    EXPECT_EQ(standin_play_picture_hash(), TALK_PICTURE);
}

}  // namespace
