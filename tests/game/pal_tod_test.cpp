// Season and time-of-day palettes.
#include <gtest/gtest.h>

#include "tests/game/pal_fixture.h"

namespace {

// Table colours start at these bases so the helpers can read an entry back from a colour: season
// entry e, colour j holds 0x1000 + 3e + j, and wife entry e holds 0x2000 + 3e + j, all above the
// palette fills 0-119.
constexpr u16 SEASON_BASE = 0x1000, WIFE_BASE = 0x2000;

class PalTodTest : public PalTest {
protected:
    // Every ROM write comes before restart() at the end, so the machine starts over the edited
    // tables; tests that edit the ROM again call restart again.
    void SetUp() override {
        PalTest::SetUp();
        // Palette n: every colour n; the tables' colours tell their entry: 3 e + j.
        for (u8 n = 0; n < 120; ++n) put_palette(n, [n](u32) { return n; });
        // Sixteen season entries and twelve wife entries, three colours and six bytes each.
        for (u16 e = 0; e < 16; ++e)
            for (u16 j = 0; j < 3; ++j) {
                romb_put16(rom, PAL_SEASON_COLOURS + 6u * e + 2 * j, SEASON_BASE + 3 * e + j);
                if (e < 12) romb_put16(rom, PAL_WIFE_COLOURS + 6u * e + 2 * j, WIFE_BASE + 3 * e + j);
            }
        for (u8 map = 0; map < 64; ++map) {
            // Each map's row is six bytes and byte b names palette 10 + b; the object table gives
            // 20 by day and 21 by night.
            for (u8 b = 0; b < 5; ++b) romb_put8(rom, PAL_TOD_TABLE + 6u * map + b, 10 + b);
            romb_put8(rom, PAL_OBJ_TABLE + 2u * map, 20);
            romb_put8(rom, PAL_OBJ_TABLE + 2u * map + 1, 21);
        }
        restart();
    }
    void at(u8 map, u8 hour, u8 season = 0) {
        wr8(w_map_id, map);
        wr8(w_hour, hour);
        wr8(w_season, season);
    }
    // The season entry and the wife entry (or -1) whose colours a buffer shows.
    int season_entry(u32 buffer) const {
        // Entry 6, for example, puts 0x1012, 0x1013 and 0x1014 at colours 250-252, and (0x1012 -
        // 0x1000) / 3 = 6; a zeroed buffer fails the c + 1 check and gives -1.
        const u16 c = colour(buffer, 250);
        if (colour(buffer, 251) != c + 1 || colour(buffer, 252) != c + 2) return -1;
        return (c - SEASON_BASE) / 3;
    }
    int wife_entry(u32 buffer) const {
        const u16 c = colour(buffer, 184);
        // The c < WIFE_BASE check makes a buffer zeroed beforehand, with colour 184 still 0, read
        // as -1.
        if (c < WIFE_BASE || colour(buffer, 186) != c + 2) return -1;
        return (c - WIFE_BASE) / 3;
    }
};

TEST_F(PalTodTest, HourBracketsChooseTheMapsPalette) {
    // Hours 0-6 take byte 0 of the map's row, 7-14 byte 1, 15-16 byte 2, 17 byte 3 and 18-23 byte
    // 4; colour 128 staying 0 shows only the first 128 colours are loaded.
    const struct { u8 hour, palette; } cases[] = {
        {0, 10}, {6, 10}, {7, 11}, {14, 11}, {15, 12}, {16, 12}, {17, 13}, {18, 14}, {23, 14},
    };
    // Hour 10 reads byte 1, at 6 x 40 + 1, so 33 on map 40 shows the row is chosen by map.
    romb_put8(rom, PAL_TOD_TABLE + 6u * 40 + 1, 33);  // another map, another palette
    restart();
    for (const auto& c : cases) {
        at(7, c.hour);
        call(pal_load_time_of_day);
        EXPECT_EQ(rd8(w_pal_tod_current), c.palette) << int(c.hour);
        EXPECT_EQ(colour(w_palette_buffer, 0), c.palette) << int(c.hour);
        EXPECT_EQ(colour(w_palette_work, 127), c.palette) << int(c.hour);
        EXPECT_EQ(colour(w_palette_buffer, 128), 0) << int(c.hour);
    }
    at(40, 10);
    call(pal_load_time_of_day);
    EXPECT_EQ(rd8(w_pal_tod_current), 33);
}

TEST_F(PalTodTest, NightByHourMapAndFlag) {
    // At hour 20, maps 10, 20, 49 and 50 count as night while 21, 25 and 48 do not; PAL_FLAG set
    // makes hour 17 night on map 25.
    const struct { u8 hour, map, flag; u16 night; } cases[] = {
        {20, 10, 0, 1}, {20, 25, 0, 0}, {20, 50, 0, 1}, {20, 20, 0, 1}, {20, 21, 0, 0},
        {20, 48, 0, 0}, {20, 49, 0, 1}, {18, 0, 0, 1},  {17, 10, 0, 0}, {17, 25, 1, 1},
        {3, 60, 0, 0},
    };
    for (const auto& c : cases) {
        at(c.map, c.hour);
        wr8(PAL_FLAG, c.flag);
        // A starts at $FFFF, so a 0 result shows the routine wrote A.
        call(pal_is_night, 0xFFFF);
        EXPECT_EQ(cpu.a, c.night) << int(c.hour) << " " << int(c.map);
    }
}

TEST_F(PalTodTest, SeasonAndWifeColoursByDayAndNight) {
    const struct {
        u8 map, season, hour;
        u16 married, wives;
        int season_entry, wife_entry;
    } cases[] = {
        {5, 2, 10, 0, 0, 2, -1},
        {5, 2, 20, 0, 0, 6, -1},
        {30, 1, 20, 0, 0, 1, -1},         // indoors the screen keeps the day colours
        {17, 3, 10, 0, 0, 9, -1},         // maps 16-19 take their entry by map
        {17, 3, 20, 0, 0, 13, -1},
        {5, 0, 10, 12, 0x000A, 0, 2},     // the lowest wife bit counts: k = 1
        {5, 0, 20, 12, 0x000A, 4, 8},
        {5, 0, 10, 0, 0x000A, 0, -1},     // not married
        {5, 0, 10, 12, 0x0020, 0, -1},    // no wife among bits 0-4
    };
    for (const auto& c : cases) {
        at(c.map, c.hour, c.season);
        wr16(w_married_days, c.married);
        wr16(w_event_word(6), c.wives);
        fill(w_palette_buffer, 0);
        fill(w_palette_work, 0);
        call(pal_load_area_obj);
        EXPECT_EQ(rd8(PAL_FLAG), 0);
        EXPECT_EQ(season_entry(w_palette_buffer), c.season_entry) << int(c.map) << " " << int(c.hour);
        EXPECT_EQ(season_entry(w_palette_work), c.season_entry);
        EXPECT_EQ(wife_entry(w_palette_buffer), c.wife_entry) << int(c.map) << " " << int(c.hour);
    }
}

TEST_F(PalTodTest, SpriteHalfByStoryDayAndNight) {
    // 0x0380 gives 113 like 0x0080, so that bit wins over 0x0300; with no story bits, the object
    // table's 20 or 21 is chosen by the hour.
    const struct { u16 story; u8 hour, palette; } cases[] = {
        {0x0080, 10, 113}, {0x0380, 10, 113}, {0x0300, 10, 114}, {0x0200, 20, 115},
        {0x0000, 10, 20},  {0x0000, 18, 21},
    };
    for (const auto& c : cases) {
        at(5, c.hour);
        wr16(w_event_word(2), c.story);
        call(pal_load_area_obj);
        EXPECT_EQ(colour(w_palette_buffer, 128), c.palette) << c.story << " " << int(c.hour);
        EXPECT_EQ(colour(w_palette_work, 249), c.palette);
    }
}

TEST_F(PalTodTest, NightCopyTakesTheLateBracketAndNightColours) {
    // Although it is hour 10, the night copy takes palette 14, object palette 21 and season entry
    // 2 + 4 = 6, and wife bit 4 gives entry 11.
    at(5, 10, 2);
    wr16(w_married_days, 1);
    wr16(w_event_word(6), 0x0010);
    call(pal_load_area_night);
    EXPECT_EQ(rd8(PAL_FLAG), 1);
    EXPECT_EQ(colour(w_palette_night, 0), 14);
    EXPECT_EQ(colour(w_palette_night, 128), 21);
    EXPECT_EQ(season_entry(w_palette_night), 6);
    EXPECT_EQ(wife_entry(w_palette_night), 11);
    EXPECT_EQ(colour(w_palette_buffer, 0), 0);  // the screen is left alone
}

TEST_F(PalTodTest, HourlyUpdateFadesOnlyToANewPalette) {
    at(7, 15);
    wr8(w_pal_tod_current, 11);
    call(pal_update_time_of_day);
    // Hour 15 picks byte 2, palette 12, which differs from the current 11, so the fade starts from
    // $81:8000 + 256 x 12.
    EXPECT_EQ(rd24(w_pal_fade_source), 0x818000u + 256 * 12);
    EXPECT_EQ(rd8(w_pal_tod_current), 12);
    EXPECT_EQ(rd8(w_pal_tod_target), 12);

    // A script's fade keeps running through an hour whose palette is already in force.
    wr24(w_script_ptr, 0x7E1000);
    wr8(0x7E1000, 36);
    wr8(0x7E1001, 40);
    call(pal_script_set);
    // The command takes two bytes, and its second, 40, becomes the target.
    EXPECT_EQ(rd24(w_script_ptr), 0x7E1002u);
    EXPECT_EQ(rd8(w_pal_tod_target), 40);
    call(pal_update_time_of_day);
    EXPECT_EQ(rd24(w_pal_fade_source), 0x818000u + 256 * 40);

    // A palette number of $FF keeps the colours.
    romb_put8(rom, PAL_TOD_TABLE + 6u * 7 + 3, PAL_KEEP);
    restart();
    at(7, 17);
    wr8(w_pal_tod_current, 12);
    call(pal_update_time_of_day);
    // Hour 17 reads byte 3, now PAL_KEEP, so no fade source is set and the value after restart, 0,
    // stays.
    EXPECT_EQ(rd24(w_pal_fade_source), 0u);
    EXPECT_EQ(rd8(w_pal_tod_current), 12);
}

TEST_F(PalTodTest, ScriptFadeAfterEighteenGoesToTheNightCopy) {
    at(7, 19);
    wr24(w_script_ptr, 0x7EFFFE);
    wr8(0x7EFFFF, 9);
    call(pal_script_set);
    // Hour 19 is past 18, so the fade comes from the night copy instead of a ROM palette.
    EXPECT_EQ(rd24(w_pal_fade_source), w_palette_night);
    EXPECT_EQ(rd8(w_pal_tod_target), 9);
    EXPECT_EQ(rd24(w_script_ptr), 0x7E0000u);  // the pointer wraps within its bank
}

}  // namespace
