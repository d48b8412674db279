// Per-map tile patches: the dispatcher by the map's ROM word, the drawing routines and the patches,
// seen in the map image and the map's cells.
#include <gtest/gtest.h>

#include "game/world/mpatch.h"
#include "tests/world/map_fixture.h"

namespace {

// Every metatile starts as one 1x1 cell with cell code 0 and sheet offset 4m. The image entry at a
// position therefore identifies which metatile was drawn there. Width class 4 makes cell() index
// the map 64 wide.
class MpatchTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        wr8(w_map_width_class, 4);
        for (u16 m = 0; m < 256; ++m) metatile(m, 0);
    }
    // Metatile m: one cell, its picture from sheet offset 4m, so the image tells which was drawn.
    void metatile(u16 m, u16 code, u8 height = 1, u8 width = 1) {
        trom_metatile(rom, m, {static_cast<u16>(4 * m), height, width, code});
    }
    // The image holds 256 bytes per 8-pixel row and 2 bytes per 8-pixel column. For example, (128,
    // 272) reads offset 256 x 34 + 2 x 16 = 8736.
    bool drawn(u16 m, u16 x, u16 y) const {
        return rd16(w_bg_map_image + 256u * (y / 8) + 2u * (x / 8)) == trom_sheet_entry(static_cast<u16>(4 * m));
    }
    bool image_empty() const {
        for (u32 i = 0; i < 0x8000; ++i)
            if (rd8(w_bg_map_image + i) != 0) return false;
        return true;
    }
    void clear_image() {
        for (u32 i = 0; i < 0x8000; ++i) wr8(w_bg_map_image + i, 0);
    }
    // Record n of the patch set at $81:base.
    void record(u16 base, u16 n, u16 x, u16 y, u16 m, u8 byte, u8 mask) {
        // Each record is 8 bytes: x, y and metatile as words, then a byte index and a bit mask.
        // For example, record(0xBEEF, 4, ...) lands at $81:BF0F.
        const u32 at = 0x810000u + base + 8u * n;
        romb_put16(rom, at, x);
        romb_put16(rom, at + 2, y);
        romb_put16(rom, at + 4, m);
        romb_put8(rom, at + 6, byte);
        romb_put8(rom, at + 7, mask);
    }
    // Sets bit b of event word k and keeps its other bits.
    void set_e(u32 k, u32 b) { wr16(w_event_word(k), static_cast<u16>(rd16(w_event_word(k)) | 1u << b)); }
};

TEST_F(MpatchTest, MapWordsOtherThanTheKnownRoutinesDoNothing) {
    // For each of these words, the stack is back at $1F00, the image is untouched and event word 0
    // stays 0.
    for (u16 word : {0x0000, 0xB26E, 0xAAB5, 0xFFFF, 0x8000}) {
        romb_put16(rom, MPATCH_MAP_WORDS + 2 * 7, word);
        wr8(w_map_id, 7);
        mpatch_run_for_map(wram, &cpu);
        EXPECT_EQ(cpu.s, 0x1F00);
        EXPECT_TRUE(image_empty()) << word;
        EXPECT_EQ(rd16(w_event_word(0)), 0) << word;
    }
    // Any map number is looked up, without a bound.
    romb_put16(rom, MPATCH_MAP_WORDS + 2 * 200, 0xB26D);
    wr8(w_map_id, 200);
    mpatch_run_for_map(wram, &cpu);
    EXPECT_TRUE(drawn(155, 128, 272));
    EXPECT_EQ(rd16(w_event_word(0)), 1);
}

TEST_F(MpatchTest, OnceADayPatch) {
    romb_put16(rom, MPATCH_MAP_WORDS + 2 * 44, 0xB26D);
    wr8(w_map_id, 44);
    mpatch_run_for_map(wram, &cpu);
    EXPECT_TRUE(drawn(155, 128, 272));
    // The first run left bit 0 of event word 0 set, and with it set the second run draws nothing.
    clear_image();
    mpatch_run_for_map(wram, &cpu);
    EXPECT_TRUE(image_empty());
}

TEST_F(MpatchTest, DrawFillsTheCellsEvenForMetatileZero) {
    // Metatile 0 has cell code 9, height 1 and width 2. The call passes A = metatile, X = x, Y =
    // y, and all three come back unchanged.
    metatile(0, 9, 1, 2);
    run(mpatch_draw_args, 0, 64, 96);
    EXPECT_EQ(cpu.a, 0);
    EXPECT_EQ(cpu.x, 64);
    EXPECT_EQ(cpu.y, 96);
    EXPECT_EQ(cpu.s, 0x1F00);
    EXPECT_TRUE(drawn(0, 64, 96));
    // As the tile drawing passes them: the width counts the rows filled, the height the columns.
    EXPECT_EQ(cell(64, 96), 9);
    EXPECT_EQ(cell(64, 112), 9);
    EXPECT_EQ(cell(80, 96), 0);
}

TEST_F(MpatchTest, SetCellsTakesItsValuesFromTheSheetOffset) {
    // Sheet offset $0184: row 3, entry 1 of the strip: values from index 3 x 16 + 1 = 49 on.
    trom_metatile(rom, 40, {0x0184, 2, 3, 0});
    // The strip holds 100..105 from index 49. They fill 2 rows of 3 row by row, so cell (32 + 16c,
    // 48 + 16r) gets 100 + 3r + c. Y ends at the row count and X at the column count.
    for (u16 i = 0; i < 6; ++i) romb_put8(rom, MPATCH_CELL_VALUES + 49 + i, static_cast<u8>(100 + i));
    run(mpatch_set_cells, 40, 32, 48);
    EXPECT_EQ(cpu.y, 2);
    EXPECT_EQ(cpu.x, 3);
    for (u16 r = 0; r < 2; ++r)
        for (u16 c = 0; c < 3; ++c) EXPECT_EQ(cell(32 + 16 * c, 48 + 16 * r), 100 + 3 * r + c) << r << c;
}

TEST_F(MpatchTest, DrawSetModesAndOwnedBits) {
    struct Case {
        u16 mode;
        bool owned, drawn;
    };
    // Modes 0 and 3 draw only when the record's mask bit is clear, mode 1 only when it is set, and
    // mode 2 always. The call takes A = record, X = set, Y = mode, and set 1's records start at
    // $81:BEEF.
    const Case cases[] = {
        {0, false, true}, {0, true, false}, {1, false, false}, {1, true, true},
        {2, false, true}, {2, true, true},  {3, false, true},  {3, true, false},
    };
    record(0xBEEF, 4, 160, 320, 77, 2, 0x10);
    for (const Case& c : cases) {
        clear_image();
        // $EF is every bit but $10, so only the record's own mask bit changes between cases.
        wr8(w_tools_owned + 2, c.owned ? 0x10 : 0xEF);
        run(mpatch_draw_set, 4, 1, c.mode);
        EXPECT_EQ(drawn(77, 160, 320), c.drawn) << c.mode << c.owned;
    }
    // A set number above 3 is set 0.
    record(0xBE0F, 4, 16, 16, 78, 0, 0x01);
    clear_image();
    run(mpatch_draw_set, 4, 9, 2);
    EXPECT_TRUE(drawn(78, 16, 16));
}

TEST_F(MpatchTest, FarmHouseSizeDrawsTheLargerOnly) {
    // With bits 6 and 7 of event word 5 set, metatile 84 is drawn. With bit 6 alone, metatile 83
    // is drawn at the same place.
    set_e(5, 6);
    set_e(5, 7);
    mpatch_aab6(wram, &cpu);
    EXPECT_TRUE(drawn(84, 96, 256));
    clear_image();
    wr16(w_event_word(5), 0x0040);
    mpatch_aab6(wram, &cpu);
    EXPECT_TRUE(drawn(83, 96, 256));
}

TEST_F(MpatchTest, FarmMealMarkers) {
    const u16 pos[4][2] = {{16, 32}, {48, 32}, {80, 32}, {112, 32}};
    for (u32 i = 0; i < 4; ++i) {
        romb_put16(rom, MPATCH_MEAL_POS + 4 * i, pos[i][0]);
        romb_put16(rom, MPATCH_MEAL_POS + 4 * i + 2, pos[i][1]);
    }
    mpatch_aab6(wram, &cpu);
    EXPECT_TRUE(image_empty());
    // With a count of 0 no marker is drawn. A count of 3 draws metatile 22 at the first three
    // table positions and leaves the fourth empty.
    wr8(w_stamina_meals, 3);
    mpatch_aab6(wram, &cpu);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(drawn(22, pos[i][0], pos[i][1]), i < 3) << i;
}

TEST_F(MpatchTest, ToolsOnShowUnlessCarried) {
    set_e(7, 0);
    record(0xBF27, 2, 32, 32, 62, 0, 0);
    record(0xBF27, 3, 64, 32, 63, 0, 0);
    record(0xBF27, 8, 96, 32, 68, 0, 0);
    // Set $BF27 is used here. With bag 14 on the default date, only record 3's metatile shows.
    // With hand 15 on season 1 day 20, record 3 is hidden and record 8 is drawn.
    wr8(w_tool_bag, 14);
    mpatch_ae6f(wram, &cpu);
    EXPECT_FALSE(drawn(62, 32, 32));
    EXPECT_TRUE(drawn(63, 64, 32));
    EXPECT_FALSE(drawn(68, 96, 32));  // the first summer: not yet
    clear_image();
    wr8(w_season, 1);
    wr8(w_day, 20);
    wr8(w_tool_hand, 15);
    mpatch_ae6f(wram, &cpu);
    EXPECT_FALSE(drawn(63, 64, 32));
    EXPECT_TRUE(drawn(68, 96, 32));
}

TEST_F(MpatchTest, TroughsAndFeedingSlots) {
    record(0xBE0F, 26, 240, 16, 70, 1, 0x04);
    for (u16 i = 0; i < 13; ++i) {
        romb_put16(rom, MPATCH_FEED_MASKS + 2 * i, static_cast<u16>(1 << i));
        romb_put16(rom, MPATCH_TROUGH_POS + 4 * i, static_cast<u16>(16 * i));
        romb_put16(rom, MPATCH_TROUGH_POS + 4 * i + 2, 192);
    }
    // Record 26 of set 0 tests bit $04 of tools-owned byte 1, so the trough at (240, 16) is drawn.
    wr8(w_tools_owned + 1, 0x04);
    mpatch_b0a8(wram, &cpu);
    EXPECT_TRUE(drawn(70, 240, 16));
    for (u16 i = 0; i < 13; ++i) EXPECT_FALSE(drawn(153, 16 * i, 192)) << i;

    // $1005 has bits 0, 2 and 12 set, so those three slots get metatile 153. Y ends at 13, the
    // number of entries walked.
    wr16(w_cows_fed, 0x1005);  // the thirteenth entry counts too
    mpatch_b0a8(wram, &cpu);
    EXPECT_EQ(cpu.y, 13);
    for (u16 i = 0; i < 13; ++i) EXPECT_EQ(drawn(153, 16 * i, 192), i == 0 || i == 2 || i == 12) << i;
}

TEST_F(MpatchTest, CoopFeedersAndEggs) {
    for (u16 i = 0; i < 13; ++i) {
        romb_put16(rom, MPATCH_FEED_MASKS + 2 * i, static_cast<u16>(1 << i));
        romb_put16(rom, MPATCH_FEEDER_POS + 4 * i, static_cast<u16>(16 * i));
        romb_put16(rom, MPATCH_FEEDER_POS + 4 * i + 2, 64);
        romb_put16(rom, MPATCH_EGG_MASKS + 2 * i, static_cast<u16>(1 << i));
        romb_put16(rom, MPATCH_EGG_POS + 4 * i, static_cast<u16>(16 * i));
        romb_put16(rom, MPATCH_EGG_POS + 4 * i + 2, 128);
    }
    // Feeders show at bits 1 and 11 only. The eggs, from $0011, show at bits 0 and 4.
    wr16(w_feeders_full, 0x1802);  // bit 12 has no feeding slot
    wr16(w_animal_flags, 0x0011);
    mpatch_b121(wram, &cpu);
    for (u16 i = 0; i < 13; ++i) {
        EXPECT_EQ(drawn(153, 16 * i, 64), i == 1 || i == 11) << i;
        EXPECT_EQ(drawn(241, 16 * i, 128), i == 0 || i == 4) << i;
    }
}

TEST_F(MpatchTest, StoryObjectsAndTheirCells) {
    // Metatile 253 keeps cell code 0, so the 215 in the cell below each drawn object comes from
    // the patch itself.
    metatile(253, 0);
    set_e(9, 12);
    set_e(10, 14);
    mpatch_ad7a(wram, &cpu);
    EXPECT_TRUE(drawn(253, 320, 80));
    EXPECT_EQ(cell(320, 96), 215);
    EXPECT_TRUE(drawn(254, 336, 64));
    EXPECT_FALSE(drawn(238, 112, 192));
    clear_image();
    mpatch_accc(wram, &cpu);
    EXPECT_TRUE(drawn(253, 144, 64));
    EXPECT_EQ(cell(144, 80), 215);
}

}  // namespace
