// The daily field passes over the farm store: growth by season and rain, the random changes,
// weather damage by row, the winter clear, grazing and the count of cultivated cells.
#include <gtest/gtest.h>

#include <vector>

#include "game/engine/wram_map.h"
#include "game/farm/field.h"
#include "game/farm/weather.h"
#include "tests/farm/farm_fixture.h"

namespace {

class FieldTest : public FarmTest {
protected:
    void SetUp() override {
        FarmTest::SetUp();
        cpu.pb = 0x82;
        wr8(w_map_width_class, 2);
    }
    // The store is 64 cells per row and 64 rows (4096 bytes) at one byte per cell, so cell (60,
    // 12) is byte 60 + 768 = 828.
    u8 cell(u32 x, u32 y) const { return rd8(w_farm_store + x + 64 * y); }
    void put(u32 x, u32 y, u8 code) { wr8(w_farm_store + x + 64 * y, code); }
    // The codes in the first cells of row 10, one cell each.
    void put_row(const std::vector<u8>& codes) {
        // Clears all 4096 cells first, so nothing from an earlier case is left for the pass to
        // change.
        for (u32 i = 0; i < 4096; ++i) wr8(w_farm_store + i, 0);
        for (u32 i = 0; i < codes.size(); ++i) put(i, 10, codes[i]);
    }
    // Sets the season, the day and the rain flag, then runs one night's pass. w_state_flags is
    // overwritten, not ORed, so any other day flag is cleared. The checks after the pass expect
    // the stack back at 0x1F00 and the width class at 4 after SetUp left it at 2.
    void night(u8 season, u8 day, bool rain) {
        wr8(w_season, season);
        wr8(w_day, day);
        wr16(w_state_flags, rain ? DAY_RAIN : 0);
        field_new_day(wram, &cpu);
        EXPECT_EQ(rd8(w_map_width_class), 4);
        EXPECT_EQ(cpu.s, 0x1F00);
    }
};

// Each row of expected codes lines up index by index with `codes`. Code 33 becomes 34 in a dry
// spring, 35 in a rainy summer, 32 in fall and stays 33 in winter. Codes 8 and 31 fall back to 7
// and 30 on dry days and hold with rain. 124 turns to 115 in every season. 159 reaches 160 except
// in winter. 0, 1, 5, 29 and 160 never change.
TEST_F(FieldTest, GrowthBySeasonAndRain) {
    const std::vector<u8> codes = {0, 1, 5, 7, 8, 29, 30, 31, 32, 33, 56, 57, 83, 109, 110, 111,
                                   112, 120, 121, 122, 123, 124, 159, 160};
    struct Case {
        const char* what;
        u8 season;
        bool rain;
        std::vector<u8> want;
    };
    const Case cases[] = {
        {"spring, dry", 0, false,
         {0, 1, 5, 7, 7, 29, 30, 30, 32, 34, 56, 56, 82, 110, 110, 110, 113, 121, 121, 123, 124, 115, 160, 160}},
        {"summer, rain", 1, true,
         {0, 1, 5, 8, 8, 29, 31, 31, 33, 35, 57, 57, 83, 111, 111, 111, 113, 121, 121, 123, 124, 115, 160, 160}},
        {"fall, dry", 2, false,
         {0, 1, 5, 7, 7, 29, 30, 30, 32, 32, 56, 56, 82, 108, 110, 110, 113, 121, 121, 123, 124, 115, 160, 160}},
        {"fall, rain", 2, true,
         {0, 1, 5, 8, 8, 29, 31, 31, 33, 32, 57, 57, 83, 108, 111, 111, 113, 121, 121, 123, 124, 115, 160, 160}},
        {"winter, dry", 3, false,
         {0, 1, 5, 7, 7, 29, 30, 30, 32, 33, 56, 56, 82, 109, 110, 110, 112, 120, 121, 122, 123, 115, 159, 160}},
        {"winter, rain", 3, true,
         {0, 1, 5, 7, 8, 29, 30, 31, 32, 33, 56, 57, 83, 109, 110, 111, 112, 120, 121, 122, 123, 115, 159, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_row(codes);
        // Day 2 keeps clear of the stone and weed days (multiples of 4) and the winter clear on
        // day 1.
        night(c.season, 2, c.rain);
        std::vector<u8> got;
        for (u32 i = 0; i < codes.size(); ++i) got.push_back(cell(i, 10));
        EXPECT_EQ(got, c.want);
    }
}

// Starting from 122, dry summer and fall nights alternate. The code goes 123, 124, wraps to 115
// and climbs to 121, which then holds.
TEST_F(FieldTest, GrassCyclesThroughTheCutCodes) {
    put_row({122});
    std::vector<u8> seen;
    for (int n = 0; n < 10; ++n) {
        night(n % 2 ? 2 : 1, 2, false);
        seen.push_back(cell(0, 10));
    }
    EXPECT_EQ(seen, (std::vector<u8>{123, 124, 115, 116, 117, 118, 119, 120, 121, 121}));
}

TEST_F(FieldTest, StonesAndWeedsDrawTheGenerator) {
    // Codes 1 and 2 draw rng_next on days 4, 8, ... 28 of spring and summer only: a 0 makes them 3.
    put_row({1, 2, 1});
    // Three draws for three cells: the middle one misses, so code 2 stays 2 while both 1s become
    // 3.
    seed({{0, true}, {0, false}, {0, true}});
    night(0, 4, false);
    EXPECT_EQ(cell(0, 10), 3);
    EXPECT_EQ(cell(1, 10), 2);
    EXPECT_EQ(cell(2, 10), 3);
    // Summer day 5 is not a multiple of 4, and fall is not a drawing season, so a hitting draw
    // still leaves code 1.
    for (const auto& [season, day] : {std::pair<u8, u8>{1, 5}, {2, 8}}) {
        put_row({1});
        seed({{0, true}});
        night(season, day, false);
        EXPECT_EQ(cell(0, 10), 1) << int(season) << " " << int(day);
    }

    // Code 6: one chance in 8 in every season of marking the day; the cell stays 6.
    for (const bool hit : {false, true}) {
        for (const u8 season : {0, 3}) {
            put_row({6});
            // Event word 10 is cleared so that a 0x0200 bit afterwards can only come from this
            // night's draw.
            set_event(10, 0);
            seed({{8, hit}});
            night(season, 3, false);
            EXPECT_EQ(cell(0, 10), 6);
            // night() wrote the flags as 0 (no rain), so bit 0x0400 can only be the mark set by
            // the hit.
            EXPECT_EQ(rd16(w_state_flags), hit ? 0x0400 : 0);
            EXPECT_EQ(event(10), hit ? 0x0200 : 0);
        }
    }
}

// Winter day 1: 5 and 28 stay, 29 to 111 become 7, 112 to 159 become 122, and 160 stays.
TEST_F(FieldTest, WinterOneClearsTheField) {
    put_row({5, 28, 29, 30, 57, 110, 111, 112, 121, 124, 159, 160});
    night(3, 1, false);
    std::vector<u8> got;
    for (u32 i = 0; i < 12; ++i) got.push_back(cell(i, 10));
    EXPECT_EQ(got, (std::vector<u8>{5, 28, 7, 7, 7, 7, 7, 122, 122, 122, 122, 160}));
}

// The a, x and y chances pick cell groups. With a = 1 only code 5 turns to 6. With x = 1, codes
// 29, 112, 159 and 121 become 2. With y = 1, codes 7, 8, 30 and 111 become 2. Only the x case
// takes w_grass_sown from 2 down to 0.
TEST_F(FieldTest, WeatherPassByChances) {
    const std::vector<u8> codes = {1, 5, 6, 7, 8, 29, 30, 111, 112, 159, 160, 121};
    struct Case {
        u16 a, x, y;
        std::vector<u8> want;
        u16 sown;
    };
    const Case cases[] = {
        {1, 0, 0, {1, 6, 6, 7, 8, 29, 30, 111, 112, 159, 160, 121}, 2},
        {0, 1, 0, {1, 5, 6, 7, 8, 2, 30, 111, 2, 2, 160, 2}, 0},
        {0, 0, 1, {1, 5, 6, 2, 2, 29, 2, 2, 112, 159, 160, 121}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.x << " " << c.y);
        put_row(codes);
        wr16(w_grass_sown, 2);  // three grass cells destroyed: the counter stops at 0
        cpu.a = c.a;
        cpu.x = c.x;
        cpu.y = c.y;
        field_weather_pass(wram, &cpu);
        std::vector<u8> got;
        for (u32 i = 0; i < codes.size(); ++i) got.push_back(cell(i, 10));
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(rd16(w_grass_sown), c.sown);
        // The pass leaves its three chances in direct page: the a byte at 0x86, x at 0x88 and y at
        // 0x8A.
        EXPECT_EQ(rd8(0x86), c.a);
        EXPECT_EQ(rd16(0x88), c.x);
        EXPECT_EQ(rd16(0x8A), c.y);
    }
}

TEST_F(FieldTest, TodaysWeatherChoosesTheRow) {
    // One cell of code 5 and a random byte that the rows' first chances tell apart: rng_range(96)
    // hits for bytes 0-2, 64 for 0-3, 8 for 0-31.
    struct Case {
        u16 flags;
        u8 byte;
        u8 want;
    };
    // Rain hits for bytes 0-2, snow for 0-3, and hurricane and fair days for 0-31. Storm, no flag
    // and DAY_SUNNY_SUMMER leave code 5 alone. Storm outranks fair. Rain outranks hurricane, since
    // byte 3 would hit the hurricane's 1 in 8 but misses rain's.
    const Case cases[] = {
        {DAY_RAIN, 2, 6},  {DAY_RAIN, 3, 5},       {DAY_SNOW, 3, 6},     {DAY_SNOW, 4, 5},
        {DAY_HURRICANE, 31, 6}, {DAY_HURRICANE, 32, 5}, {DAY_FAIR, 31, 6}, {DAY_STORM, 0, 5},
        {DAY_STORM | DAY_FAIR, 0, 5}, {DAY_RAIN | DAY_HURRICANE, 3, 5}, {0, 0, 5}, {DAY_SUNNY_SUMMER, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " " << int(c.byte));
        put_row({5});
        wr16(w_state_flags, c.flags);
        seed_byte(c.byte);
        field_weather_damage(wram, &cpu);
        EXPECT_EQ(cell(0, 10), c.want);
    }

    // The turn of the year's row never touches code 5.
    put_row({5});
    seed_byte(0);
    // The new-year row gives chances a = 0, x = 64, y = 32. The pass run with them leaves code 5
    // even with a zero random byte.
    cpu.a = FIELD_ROW_NEW_YEAR;
    field_weather_row(wram, &cpu);
    EXPECT_EQ(cpu.a, 0);
    EXPECT_EQ(cpu.x, 64);
    EXPECT_EQ(cpu.y, 32);
    field_weather_pass(wram, &cpu);
    EXPECT_EQ(cell(0, 10), 5);
}

TEST_F(FieldTest, AHurricaneDestroysAboutOneFieldCellInFour) {
    // Odd cells hold 7 and even cells hold 40; the fixed generator state makes the count
    // repeatable.
    for (u32 i = 0; i < 4096; ++i) wr8(w_farm_store + i, i % 2 ? 7 : 40);
    wr24(w_rng_state, 0x123456);
    wr16(w_state_flags, DAY_HURRICANE);
    field_weather_damage(wram, &cpu);
    u32 destroyed = 0;
    for (u32 i = 0; i < 4096; ++i) destroyed += rd8(w_farm_store + i) == 2;
    EXPECT_NEAR(destroyed, 1024.0, 100.0);
}

// The scan goes row by row, so (60, 12) is found before (5, 20). Code 117 is never eaten. The
// third pass finds nothing once both 118 and 121 have become 122.
TEST_F(FieldTest, GrazingEatsTheFirstTallGrassOnly) {
    put_row({117});
    put(5, 20, 121);
    put(60, 12, 118);
    field_graze_pass(wram, &cpu);
    EXPECT_EQ(rd16(w_grass_found), 1);
    EXPECT_EQ(cell(60, 12), 122);
    EXPECT_EQ(cell(5, 20), 121);
    EXPECT_EQ(cell(0, 10), 117);
    EXPECT_EQ(rd8(w_map_width_class), 4);
    field_graze_pass(wram, &cpu);
    field_graze_pass(wram, &cpu);
    EXPECT_EQ(rd16(w_grass_found), 0);
    EXPECT_EQ(cell(5, 20), 122);
}

TEST_F(FieldTest, CountsTheCultivatedCells) {
    put_row({4, 5, 6, 7, 28, 29, 111, 159, 160, 255});
    // The cell at (63, 63) is the store's last byte, so the count covers all 4096 cells.
    put(63, 63, 30);
    field_count_planted(wram, &cpu);
    EXPECT_EQ(rd16(w_planted_count), 6);
}

}  // namespace
