// The name-entry screen whole: its opening, a name typed with the pad and ended, the blink, and each
// exit's store, with the area reloaded after it.
#include <gtest/gtest.h>

#include "game/farm/animal.h"
#include "game/flow/area.h"
#include "game/flow/modes.h"
#include "tests/flow/menu_fixture.h"

namespace {

constexpr u8 BLANK = DIARY_GLYPH_BLANK;

TEST_F(MenuTest, OpeningBuildsTheScreenAndRunsItsFirstFrame) {
    in_play(0);
    wr16(w_state_flags, 0x8021);
    for (u32 i = 0; i < 4; ++i) wr8(w_name_entry + i, 0x55);
    wr8(w_name_pos, 3);
    wr8(w_name_page, 2);
    wr16(w_name_cursor, 7);
    wr16(w_bg2_scroll_x, 0x0123);
    menu_open(wram, &cpu);

    EXPECT_EQ(frame_next_address, MENU_FRAME_ADDRESS);
    EXPECT_EQ(rd8(w_map_id), MENU_SCENE);
    EXPECT_EQ(rd8(w_mode), MODE_NAME_ENTRY);
    EXPECT_EQ(rd16(w_state_flags), 0);
    EXPECT_EQ(rd16(w_state_flags_saved), 0x8021);
    EXPECT_EQ(bytes4(w_name_entry), (std::array<u8, 4>{BLANK, BLANK, BLANK, BLANK}));
    EXPECT_EQ(rd8(w_name_pos), 0);
    EXPECT_EQ(rd8(w_name_page), 0);
    EXPECT_EQ(rd16(w_name_cursor), 0);
    EXPECT_EQ(rd8(w_inidisp), 0x0F);
    EXPECT_EQ(rd8(w_music_current), MROM_TRACK_A);
    EXPECT_EQ(rd16(w_bg1_scroll_x), 0);
    EXPECT_EQ(rd16(w_bg2_scroll_x), 0);  // the first frame's drift only counts
    EXPECT_EQ(rd8(w_title_hold), 1);
    // The CGRAM halves straight from the ROM.
    EXPECT_EQ(machine->ppu->cgram[0], 0x0100);
    EXPECT_EQ(machine->ppu->cgram[127], 0xFFFE);
    EXPECT_EQ(machine->ppu->cgram[128], 0x7F7F);
    // The cursor sprite over cell 0, the name's run and its four letter cells.
    const u16 sprite = rd16(w_name_cursor_sprite);
    ASSERT_LT(sprite, 40);
    EXPECT_EQ(rd16(w_sprite_records + SPR_RECORD_SIZE * sprite), SPR_IN_USE);
    EXPECT_EQ(words4(w_name_cursor_state), (std::array<u16, 4>{MENU_CURSOR_ANIM, 0, 40, 68}));
    EXPECT_EQ(vram(RUN_VRAM), RUN_TILE);
    for (u16 p = 1; p < 4; ++p) EXPECT_EQ(glyph_at(LETTER_CELL[p]), GLYPH_LETTER_CELL) << p;
}

TEST_F(MenuTest, APlayerNameTypedWithThePadReturnsToPlayInTheSameArea) {
    in_play(0);
    menu_open(wram, &cpu);
    // A (10), Right, A (11), Down to the end, A.
    tap({JOY_A, JOY_RIGHT, JOY_A, JOY_DOWN});
    frames(8);
    EXPECT_EQ(rd8(w_name_pos), 2);
    EXPECT_EQ(rd16(w_name_cursor), 2);
    EXPECT_EQ(words4(w_name_cursor_state), (std::array<u16, 4>{MENU_CURSOR_ANIM, 0, 56, 84}));
    EXPECT_EQ(glyph_at(LETTER_CELL[0]), 10);
    EXPECT_EQ(glyph_at(LETTER_CELL[1]), 11);

    // The end: in that frame the flag word comes back and the player's exit is next.
    tap({JOY_A});
    run_entries_until(MENU_EXIT_TABLE[0], 4);
    ASSERT_EQ(frame_next_address, MENU_EXIT_TABLE[0]);
    EXPECT_EQ(rd8(w_name_page), NAME_PAGE_DONE);
    EXPECT_EQ(rd16(w_state_flags), STATE_CLOCK_MAP | 0x0001);
    EXPECT_EQ(rd8(w_vblank_flag), 1);

    run_entries_until(FRAME_LOOP_ADDRESS, 1);
    EXPECT_EQ(bytes4(w_player_name), (std::array<u8, 4>{10, 11, BLANK, BLANK}));
    EXPECT_EQ(words4(w_name_glyphs), (std::array<u16, 4>{10, 11, BLANK, BLANK}));
    EXPECT_EQ(rd8(w_mode), MODE_FIELD);
    EXPECT_EQ(rd16(w_bg3_scroll_y), 0x0100);
    EXPECT_EQ(rd16(w_state_flags), STATE_AREA_PENDING | STATE_CLOCK_MAP | 0x0001);
    EXPECT_EQ(rd8(w_inidisp) & 0x80, 0x80);

    // The next frame of play loads the area it came from anew, the player at its entry point.
    area_change_task(wram, &cpu);
    EXPECT_EQ(rd8(w_map_id), MAP_BACK);
    EXPECT_EQ(vram(0x6000), area_first_word(MAP_BACK));
    EXPECT_EQ(rd16(w_player_x), 136);
    EXPECT_EQ(rd16(w_player_y), 120);
    EXPECT_EQ(rd8(w_inidisp), 0x0F);
    EXPECT_EQ(rd16(w_state_flags) & STATE_AREA_PENDING, 0);
}

TEST_F(MenuTest, TheTypingPositionBlinksTwentyFramesEachWayUntilTheNameIsFull) {
    in_play(0);
    menu_open(wram, &cpu);
    // Frame k (from the first, counted 0) draws the letter cell for k mod 40 below 20, else the
    // blank; what it queued shows after the next V-blank.
    const struct {
        u32 frames;  // run after the opening
        int shown;
    } steps[] = {{1, GLYPH_LETTER_CELL}, {19, GLYPH_LETTER_CELL}, {1, BLANK}, {19, BLANK}, {1, GLYPH_LETTER_CELL}};
    for (const auto& s : steps) {
        frames(s.frames);
        EXPECT_EQ(glyph_at(LETTER_CELL[0]), s.shown);
    }
    // Four letters: nothing more is drawn at any position.
    for (u32 i = 0; i < 4; ++i) wr8(w_name_entry + i, 10);
    wr8(w_name_pos, 4);
    frames(2);
    for (u16& w : machine->ppu->vram) w = 0;
    frames(45);
    for (u16 p = 0; p < 4; ++p) EXPECT_EQ(glyph_at(LETTER_CELL[p]), -1) << p;
}

TEST_F(MenuTest, EachExitStoresTheNameWhereItsTargetKeepsIt) {
    const std::array<u8, 4> typed = {10, 20, 11, BLANK};
    struct Case {
        u8 target;
        u32 name;    // 0: a cow's
        u32 glyphs;  // 0: none
    };
    const Case cases[] = {
        {0, w_player_name, w_name_glyphs}, {1, 0, 0},
        {2, 0, 0},
        {3, w_name_1, w_name_glyphs + 8},  {4, w_name_2, w_name_glyphs + 16},
        {5, w_name_3, w_name_glyphs + 24}, {6, w_name_4, w_name_glyphs + 32},
    };
    const u32 kept[5] = {w_player_name, w_name_1, w_name_2, w_name_3, w_name_4};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.target));
        for (u32 k = 0; k < 5; ++k)
            for (u8 i = 0; i < 4; ++i) wr8(kept[k] + i, static_cast<u8>(0x61 + i));
        for (u32 i = 0; i < 20; ++i) wr16(w_name_glyphs + 2 * i, 0xEEEE);
        for (u32 i = 0; i < 16u * COW_RECORDS; ++i) wr8(w_cows + i, 0);
        wr8(w_cows, COW_FLAG_PRESENT);  // cow 0 is there: the new one is record 1
        wr8(w_cow_count, 1);
        wr16(w_event_word(0), 0xFFFF);
        wr16(w_event_word(5), 0xFFFF);
        in_play(c.target);
        for (u32 i = 0; i < 4; ++i) wr8(w_name_entry + i, typed[i]);
        frame_next_address = MENU_EXIT_TABLE[c.target];
        run_entries_until(FRAME_LOOP_ADDRESS, 1);
        ASSERT_EQ(frame_next_address, FRAME_LOOP_ADDRESS);

        EXPECT_EQ(rd8(w_mode), MODE_FIELD);
        EXPECT_EQ(rd16(w_state_flags), STATE_AREA_PENDING | STATE_CLOCK_MAP | 0x0001);
        EXPECT_EQ(rd16(w_bg3_scroll_y), 0x0100);
        EXPECT_EQ(rd8(w_inidisp) & 0x80, 0x80);  // left in forced blank
        for (u32 k = 0; k < 5; ++k) {
            const bool mine = kept[k] == c.name;
            EXPECT_EQ(bytes4(kept[k]), mine ? typed : (std::array<u8, 4>{0x61, 0x62, 0x63, 0x64})) << k;
            const u32 g = w_name_glyphs + 8 * k;
            EXPECT_EQ(words4(g), mine ? (std::array<u16, 4>{10, 20, 11, BLANK})
                                      : (std::array<u16, 4>{0xEEEE, 0xEEEE, 0xEEEE, 0xEEEE}))
                << k;
        }
        const bool cow = c.target == 1 || c.target == 2;
        EXPECT_EQ(bytes4(w_cows + 16 + COW_NAME), cow ? typed : (std::array<u8, 4>{0, 0, 0, 0}));
        EXPECT_EQ(rd8(w_cows + 16 + COW_FLAGS) & COW_FLAG_PRESENT, cow ? COW_FLAG_PRESENT : 0);
        EXPECT_EQ(rd8(w_cows + 16 + COW_FLAGS) & COW_FLAG_CALF, c.target == 2 ? COW_FLAG_CALF : 0);
        // The count is left alone: the dealer counted the bought cow, the cow's behaviour the calf.
        EXPECT_EQ(rd8(w_cow_count), 1);
        // (bit 15, the screen lit, goes with the fade out)
        EXPECT_EQ(rd16(w_event_word(0)), c.target == 1 ? 0x7FFD : 0x7FFF);
        EXPECT_EQ(rd16(w_event_word(5)), c.target == 2 ? 0xFFF3 : 0xFFFF);
    }
}

TEST_F(MenuTest, ACowNameWithEveryCowRecordInUseIsDroppedAndNoCowRenamed) {
    for (u32 i = 0; i < COW_RECORDS; ++i) {
        wr8(w_cows + 16 * i + COW_FLAGS, COW_FLAG_PRESENT | COW_FLAG_ADULT);
        for (u8 k = 0; k < 4; ++k) wr8(w_cows + 16 * i + COW_NAME + k, static_cast<u8>(0x41 + k));
    }
    const std::vector<u8> before(wram + (w_cows & 0xFFFF), wram + (w_cows & 0xFFFF) + 16 * COW_RECORDS);
    for (u8 target : {1, 2}) {
        in_play(target);
        for (u32 i = 0; i < 4; ++i) wr8(w_name_entry + i, 10);
        wr24(w_src_ptr, w_cows + 16 * 3);  // where an earlier routine left DP $72
        wr8(w_cow_count, 12);  // the cow to be named already counted when it was paid for
        frame_next_address = MENU_EXIT_TABLE[target];
        run_entries_until(FRAME_LOOP_ADDRESS, 1);
        const std::vector<u8> after(wram + (w_cows & 0xFFFF), wram + (w_cows & 0xFFFF) + 16 * COW_RECORDS);
        EXPECT_EQ(after, before) << int(target);
        EXPECT_EQ(rd8(w_cow_count), 12) << int(target);
        EXPECT_EQ(rd8(w_mode), MODE_FIELD);
        EXPECT_EQ(rd16(w_state_flags) & STATE_AREA_PENDING, STATE_AREA_PENDING);
    }
}

TEST_F(MenuTest, ATargetAboveSixLeavesTheScreenWithoutStoringTheName) {
    in_play(7);
    menu_open(wram, &cpu);
    for (u32 i = 0; i < 4; ++i) wr8(w_player_name + i, 0x61);
    tap({JOY_A, JOY_RIGHT, JOY_DOWN, JOY_A});
    run_entries_until(FRAME_LOOP_ADDRESS, 12);
    ASSERT_EQ(frame_next_address, FRAME_LOOP_ADDRESS);
    EXPECT_EQ(rd8(w_name_page), NAME_PAGE_DONE);
    EXPECT_EQ(bytes4(w_player_name), (std::array<u8, 4>{0x61, 0x61, 0x61, 0x61}));
    EXPECT_EQ(rd8(w_mode), MODE_FIELD);
    EXPECT_EQ(rd16(w_state_flags), STATE_AREA_PENDING | STATE_CLOCK_MAP | 0x0001);
    EXPECT_EQ(rd8(w_inidisp) & 0x80, 0x80);
}

TEST_F(MenuTest, NamingThePlayerDirectlyOpensTheScreenForTarget0) {
    in_play(4);
    menu_name_player(wram, &cpu);
    EXPECT_EQ(rd8(w_name_target), 0);
    EXPECT_EQ(rd8(w_mode), MODE_NAME_ENTRY);
    EXPECT_EQ(frame_next_address, MENU_FRAME_ADDRESS);
}

}  // namespace
