// The name-entry screen's keys over a small synthetic grid: the cursor follows the grid's links, one
// key acts per frame, letters fill the name and B takes them back, the page switches and the end.
#include "game/flow/diary.h"
#include "game/flow/menu.h"
#include "tests/flow/text_fixture.h"

namespace {

// Three pages. Page 0: cells 0 and 1 letters, 2 to page 1, 3 the end, 4 to page 0 itself; page 1:
// cell 0 a letter, 1 back to page 0; page 2: cell 0 the end.
struct Cell {
    u8 page, n;
    NameGridCell c;
};
constexpr Cell GRID[] = {
    {0, 0, {40, 68, 2, 3, 1, 4, 10, 0}},  {0, 1, {56, 68, 3, 2, 0, 0, 11, 9}},
    {0, 2, {40, 84, 0, 0, 3, 3, 0, 2}},   {0, 3, {56, 84, 1, 1, 2, 2, 0, NAME_KIND_END}},
    {0, 4, {72, 84, 4, 4, 4, 0, 0, 1}},   {1, 0, {40, 68, 1, 1, 1, 1, 20, 0}},
    {1, 1, {40, 84, 0, 0, 0, 0, 0, 1}},   {2, 0, {40, 68, 0, 0, 0, 0, 0, NAME_KIND_END}},
};
constexpr u16 LETTER_CELL[5] = {0x4000, 0x4010, 0x4020, 0x4030, 0x4040};

class MenuKeysTest : public TextTest {
protected:
    void add_rom() override {
        for (const Cell& g : GRID) {
            const u8* b = reinterpret_cast<const u8*>(&g.c);
            romb_put_bytes(rom, NAME_GRID_TABLES[g.page] + 8u * g.n, {b, sizeof(NameGridCell)});
        }
        for (u16 p = 0; p < 5; ++p) romb_put16(rom, NAME_LETTER_VRAM + 2 * p, LETTER_CELL[p]);
    }
    void SetUp() override {
        TextTest::SetUp();
        wr8(w_mode, MODE_NAME_ENTRY);
        wr8(w_name_page, 0);
        wr16(w_name_cursor, 0);
        wr8(w_name_pos, 0);
        for (u32 i = 0; i < 4; ++i) wr8(w_name_entry + i, DIARY_GLYPH_BLANK);
    }
    // One frame of the screen's keys: `repeat` the auto-repeating word, `pressed` the new presses;
    // the queued glyphs then reach VRAM.
    void keys(u16 repeat, u16 pressed = 0) {
        wr16(w_joy1_repeat, repeat);
        wr16(w_joy1_pressed, pressed);
        mode_dispatch(wram, &cpu);
        vdma_flush(wram, &cpu);
    }
    void at(u8 page, u16 cell) {
        wr8(w_name_page, page);
        wr16(w_name_cursor, cell);
    }
    std::array<u8, 4> name() const {
        return {rd8(w_name_entry), rd8(w_name_entry + 1), rd8(w_name_entry + 2), rd8(w_name_entry + 3)};
    }
};

constexpr u8 BLANK = DIARY_GLYPH_BLANK;

TEST_F(MenuKeysTest, DirectionsFollowTheGridLinksWithRepeat) {
    struct Case {
        u8 page;
        u16 from;
        u16 key;
        u16 to;
    };
    const Case cases[] = {
        {0, 0, JOY_DOWN, 2}, {0, 0, JOY_UP, 3},   {0, 0, JOY_RIGHT, 1}, {0, 0, JOY_LEFT, 4},
        {0, 3, JOY_DOWN, 1}, {0, 3, JOY_LEFT, 2}, {1, 0, JOY_UP, 1},    {1, 1, JOY_RIGHT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.page) << " " << c.from << " " << c.key);
        at(c.page, c.from);
        const u8 commands = sound_commands();
        keys(c.key);
        EXPECT_EQ(rd16(w_name_cursor), c.to);
        EXPECT_EQ(rd8(w_name_page), c.page);
        EXPECT_EQ(last_effect(), MODE_SFX_MOVE);
        EXPECT_NE(sound_commands(), commands);
    }
    // Held, the repeating word moves the cursor again; a new press of B or A needs the other word.
    at(0, 0);
    keys(JOY_RIGHT);
    keys(JOY_RIGHT);
    EXPECT_EQ(rd16(w_name_cursor), 0);
    keys(JOY_A | JOY_B);  // only in the repeat word: nothing
    EXPECT_EQ(rd8(w_name_pos), 0);
    EXPECT_EQ(name(), (std::array<u8, 4>{BLANK, BLANK, BLANK, BLANK}));
}

TEST_F(MenuKeysTest, OneKeyActsPerFrameInTheTableOrder) {
    struct Case {
        u16 repeat, pressed;
        u16 cursor;  // after the frame, from cell 0 of page 0
        u8 pos;
    };
    const Case cases[] = {
        {JOY_DOWN | JOY_UP, 0, 2, 0},       // Down before Up
        {JOY_UP | JOY_RIGHT, 0, 3, 0},      // Up before Right
        {JOY_RIGHT | JOY_LEFT, 0, 1, 0},    // Right before Left
        {JOY_LEFT, JOY_A, 4, 0},            // the A press is lost
        {0, JOY_B | JOY_A, 0, 0},           // B before A: nothing typed
        {0, JOY_A, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.repeat << " " << c.pressed);
        at(0, 0);
        wr8(w_name_pos, 0);
        keys(c.repeat, c.pressed);
        EXPECT_EQ(rd16(w_name_cursor), c.cursor);
        EXPECT_EQ(rd8(w_name_pos), c.pos);
    }
}

TEST_F(MenuKeysTest, LettersFillFourPlacesAndBTakesThemBack) {
    at(0, 0);
    keys(0, JOY_A);
    at(0, 1);
    keys(0, JOY_A);
    EXPECT_EQ(name(), (std::array<u8, 4>{10, 11, BLANK, BLANK}));
    EXPECT_EQ(glyph_at(LETTER_CELL[0]), 10);
    EXPECT_EQ(glyph_at(LETTER_CELL[1]), 11);
    EXPECT_EQ(last_effect(), MODE_SFX_CONFIRM);
    keys(0, JOY_A);
    at(1, 0);
    keys(0, JOY_A);
    EXPECT_EQ(rd8(w_name_pos), 4);
    EXPECT_EQ(name(), (std::array<u8, 4>{10, 11, 11, 20}));

    // A full name takes no fifth letter: effect 1 only.
    const u8 commands = sound_commands();
    keys(0, JOY_A);
    EXPECT_EQ(rd8(w_name_pos), 4);
    EXPECT_EQ(name(), (std::array<u8, 4>{10, 11, 11, 20}));
    EXPECT_EQ(glyph_at(LETTER_CELL[4]), -1);
    EXPECT_EQ(last_effect(), MODE_SFX_CONFIRM);
    EXPECT_NE(sound_commands(), commands);

    // B at a full name clears the fourth letter without drawing at position 4; the letter stays on
    // screen until the blink draws there. The next B draws the letter cell at the typing position.
    keys(0, JOY_B);
    EXPECT_EQ(rd8(w_name_pos), 3);
    EXPECT_EQ(name(), (std::array<u8, 4>{10, 11, 11, BLANK}));
    EXPECT_EQ(glyph_at(LETTER_CELL[3]), 20);
    EXPECT_EQ(glyph_at(LETTER_CELL[4]), -1);
    EXPECT_EQ(last_effect(), MODE_SFX_REFUSE);
    keys(0, JOY_B);
    EXPECT_EQ(rd8(w_name_pos), 2);
    EXPECT_EQ(name(), (std::array<u8, 4>{10, 11, BLANK, BLANK}));
    EXPECT_EQ(glyph_at(LETTER_CELL[3]), GLYPH_LETTER_CELL);
    keys(0, JOY_B);
    keys(0, JOY_B);
    EXPECT_EQ(rd8(w_name_pos), 0);
    EXPECT_EQ(name(), (std::array<u8, 4>{BLANK, BLANK, BLANK, BLANK}));

    // B with no letter: effect 2 and nothing else.
    clear_vram();
    keys(0, JOY_B);
    EXPECT_EQ(rd8(w_name_pos), 0);
    EXPECT_EQ(glyph_at(LETTER_CELL[0]), -1);
    EXPECT_EQ(last_effect(), MODE_SFX_REFUSE);
}

TEST_F(MenuKeysTest, PageCommandsScrollAndStartAtCellZero) {
    struct Case {
        u8 page;
        u16 cell;
        u8 to;
        u16 scroll_x, scroll_y;
    };
    const Case cases[] = {
        {0, 2, 1, 0x0100, 0}, {1, 1, 0, 0, 0}, {0, 4, 0, 0, 0},  // the page showing: the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.page) << " " << c.cell);
        wr8(w_name_pos, 2);
        wr8(w_name_entry, 10);
        wr16(w_bg1_scroll_x, 0x5555);
        wr16(w_bg1_scroll_y, 0x5555);
        at(c.page, c.cell);
        keys(0, JOY_A);
        EXPECT_EQ(rd8(w_name_page), c.to);
        EXPECT_EQ(rd16(w_name_cursor), 0);
        EXPECT_EQ(rd16(w_bg1_scroll_x), c.scroll_x);
        EXPECT_EQ(rd16(w_bg1_scroll_y), c.scroll_y);
        EXPECT_EQ(rd8(w_name_pos), 2);
        EXPECT_EQ(rd8(w_name_entry), 10);
        EXPECT_EQ(last_effect(), MODE_SFX_CONFIRM);
    }
}

TEST_F(MenuKeysTest, TheEndNeedsOneLetter) {
    struct Case {
        u8 page, pos;
        u8 page_after, effect;
    };
    const Case cases[] = {{0, 0, 0, MODE_SFX_REFUSE}, {2, 0, 2, MODE_SFX_REFUSE}, {0, 1, NAME_PAGE_DONE, MODE_SFX_CONFIRM},
                          {2, 4, NAME_PAGE_DONE, MODE_SFX_CONFIRM}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.page) << " " << int(c.pos));
        at(c.page, c.page == 0 ? 3 : 0);
        wr8(w_name_pos, c.pos);
        keys(0, JOY_A);
        EXPECT_EQ(rd8(w_name_page), c.page_after);
        EXPECT_EQ(rd8(w_name_pos), c.pos);
        EXPECT_EQ(last_effect(), c.effect);
    }
}

}  // namespace
