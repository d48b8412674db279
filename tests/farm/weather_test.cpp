// Weather and seasons: tomorrow's code, today's flags, the talk row and the calendar words.
#include <gtest/gtest.h>

#include "game/engine/wram_map.h"
#include "game/farm/weather.h"
#include "tests/farm/farm_fixture.h"

namespace {

// The machine reads the ROM image in place, so chance bytes can change between cases.
class WeatherTest : public FarmTest {
protected:
    // Writes one chance byte per season at table + season index, in the order 0 spring, 1 summer,
    // 2 fall, 3 winter, straight into the ROM image the machine reads, so a case can rewrite a
    // table without restarting.
    void chances(u32 table, u8 spring, u8 summer, u8 fall, u8 winter) {
        const u8 bytes[4] = {spring, summer, fall, winter};
        for (u32 s = 0; s < 4; ++s) romb_put8(rom, table + s, bytes[s]);
    }
    void date(u8 year, u8 season, u8 day) {
        wr8(w_year, year);
        wr8(w_season, season);
        wr8(w_day, day);
    }
    // Primes tomorrow's code with 0xEE, which no expected code in these cases equals, so a call
    // that never stores a code fails; it also checks that the code comes back in the low byte of
    // A.
    u8 choose() {
        wr8(w_weather_tomorrow, 0xEE);
        weather_choose_tomorrow(wram, &cpu);
        EXPECT_EQ(cpu.a & 0xFF, rd8(w_weather_tomorrow));
        return rd8(w_weather_tomorrow);
    }
};

TEST_F(WeatherTest, FixedDaysAndFirstYearEvents) {
    // Every chance that could be read hits, so a fixed code shows that no draw came first.
    chances(WEATHER_HURRICANE_CHANCE, 1, 1, 1, 1);
    chances(WEATHER_RAIN_CHANCE, 1, 1, 1, 1);
    // storm_chance fills only the summer slot of the storm table and fair_chance only the winter
    // slot of the fair table; every other season reads 0, so the event draws can only hit on those
    // seasons.
    struct Case {
        u8 year, season, day;
        u16 word5;
        u8 storm_chance, fair_chance;
        u8 want;
    };
    // Fixed dates: fall 11 gives 7, fall 19 gives 11, winter 9, 23 and 30 give 8, 9 and 10, and
    // spring 22 gives 6 even in year 3; fall 12 of year 1 has nothing fixed and falls through to
    // code 1, which the rain chance of 1 gives. Bit 0x0002 of event word 5 blocks a second winter
    // event and bit 0x0001 a second storm.
    const Case cases[] = {
        {0, 2, 11, 0, 0, 0, 7}, {0, 2, 19, 0, 0, 0, 11}, {0, 3, 9, 0, 0, 0, 8},
        {0, 3, 23, 0, 0, 0, 9}, {0, 3, 30, 0, 0, 0, 10}, {3, 0, 22, 0, 0, 0, 6},
        {1, 2, 12, 0, 0, 0, 1},
        // The winter event: on winter 7 or by chance, once, in the first year only.
        {0, 3, 7, 0, 0, 0, 4}, {0, 3, 8, 0, 0, 1, 4}, {0, 3, 8, 0, 0, 0, 1},
        {0, 3, 7, 0x0002, 0, 1, 1}, {1, 3, 7, 0, 0, 1, 1},
        // The storm: on summer 29 or by chance (summer 30 too), once, in the first year only.
        {0, 1, 29, 0, 0, 0, 5}, {0, 1, 5, 0, 1, 0, 5}, {0, 1, 30, 0, 1, 0, 5},
        {0, 1, 29, 0x0001, 1, 0, 3}, {1, 1, 29, 0, 1, 0, 3},
        // No hurricane draw on summer 30.
        {1, 1, 30, 0, 1, 0, 1}, {0, 1, 30, 0x0001, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "year " << int(c.year) << " season " << int(c.season)
                                        << " day " << int(c.day) << " word5 " << c.word5);
        // Rewritten every case because the ROM is read in place, and set_event replaces word 5 so
        // a bit from one case never leaks into the next.
        chances(WEATHER_STORM_CHANCE, 0, c.storm_chance, 0, 0);
        chances(WEATHER_FAIR_CHANCE, 0, 0, 0, c.fair_chance);
        date(c.year, c.season, c.day);
        set_event(5, c.word5);
        EXPECT_EQ(choose(), c.want);
    }
}

// Rain is drawn first and snow only after a rain miss, and a chance of 0 skips its draw entirely.
// With rain 0 and snow 4 the first seeded draw goes to snow and gives 2. With snow 0 the second
// seeded hit is never taken, so the result stays 0.
TEST_F(WeatherTest, RainComesBeforeSnowAndZeroMeansNever) {
    struct Case {
        u8 rain, snow;
        std::initializer_list<RngDraw> draws;
        u8 want;
    };
    const Case cases[] = {
        {0, 0, {}, 0},
        {4, 4, {{4, true}}, 1},
        {4, 4, {{4, false}, {4, true}}, 2},
        {4, 4, {{4, false}, {4, false}}, 0},
        {0, 4, {{4, true}}, 2},
        {4, 0, {{4, false}, {4, true}}, 0},
    };
    // Fall day 5 of year 1 matches no fixed date and no first-year event, so only the fall slots
    // of the rain and snow tables are read.
    date(1, 2, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rain " << int(c.rain) << " snow " << int(c.snow));
        chances(WEATHER_RAIN_CHANCE, 0, 0, c.rain, 0);
        chances(WEATHER_SNOW_CHANCE, 0, 0, c.snow, 0);
        seed(c.draws);
        EXPECT_EQ(choose(), c.want);
    }
}

TEST_F(WeatherTest, TheHalvingFlagDoublesTheHurricaneBoundInEightBits) {
    // Summer day 10 of year 1 has no fixed code and no first-year storm, so the summer hurricane
    // chance decides; code 3 is the hurricane hit.
    date(1, 1, 10);
    struct Case {
        u8 chance;
        bool halved;
        u8 random_byte;
        u8 want;
    };
    // rng_range(64) hits for the bytes 0-3, rng_range(128) only for 0 and 1; a bound of 128 doubled
    // wraps to 0, whose draw always gives 0.
    const Case cases[] = {
        {64, false, 2, 3}, {64, true, 2, 0}, {64, true, 1, 3}, {128, true, 200, 3}, {0, true, 0, 0},
    };
    // Traced: chance 64 halved becomes a bound of 128, byte 2 misses and gives 0, byte 1 hits and
    // gives 3; chance 0 stays a miss even with the flag set.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.chance) << " " << c.halved << " " << int(c.random_byte));
        chances(WEATHER_HURRICANE_CHANCE, 0, c.chance, 0, 0);
        // Bit 0x1000 of event word 9 is the halving flag.
        set_event(9, c.halved ? 0x1000 : 0);
        seed_byte(c.random_byte);
        EXPECT_EQ(choose(), c.want);
    }
}

TEST_F(WeatherTest, TodaysFlagsFromYesterdaysCode) {
    struct Case {
        u8 code, season;
        u16 flags, word5, word10;
    };
    // Codes 1 and 2 give 0x0002 in spring but 0x0008 in winter or fall; code 0 sets 0x0004 only in
    // summer. Code 4 adds bit 0x0002 to word 5 and code 5 adds bit 0x0001, the same bits that
    // block the winter event and the storm in FixedDaysAndFirstYearEvents.
    const Case cases[] = {
        {0, 0, 0, 0, 0},           {0, 1, 0x0004, 0, 0},      {1, 0, 0x0002, 0, 0},
        {1, 3, 0x0008, 0, 0},      {2, 0, 0x0002, 0, 0},      {2, 2, 0x0008, 0, 0},
        {3, 1, 0x0010, 0, 0},      {4, 3, 0x0200, 0x0002, 0x0100}, {5, 1, 0x0100, 0x0001, 0x0080},
        {6, 1, 0, 0, 0},           {10, 3, 0, 0, 0},          {11, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << int(c.code) << " season " << int(c.season));
        wr8(w_weather_tomorrow, c.code);
        wr8(w_season, c.season);
        // All-ones flags and bit 15 in words 5 and 10 show that the state flags are replaced
        // outright, while the event words only gain bits and keep bit 15.
        wr16(w_state_flags, 0xFFFF);
        set_event(5, 0x8000);
        set_event(10, 0x8000);
        weather_apply_today(wram, &cpu);
        EXPECT_EQ(rd16(w_state_flags), c.flags);
        EXPECT_EQ(event(5), 0x8000 | c.word5);
        EXPECT_EQ(event(10), 0x8000 | c.word10);
    }
}

TEST_F(WeatherTest, TalkRowByTomorrowsCodeUnlessTodayIsSpecial) {
    // Entry code holds 40 + code, so the result shows which entry was read.
    for (u8 code = 0; code < 12; ++code) romb_put8(rom, WEATHER_TALK_ROWS + code, 40 + code);
    struct Case {
        u8 code;
        u16 flags;
        u8 want;
    };
    // Flag 0x0010 forces row 11 whatever tomorrow's code, and it wins over 0x0200 (0x0210 gives
    // 11). 0x0200 alone forces row 4, while 0x0002 leaves the table row.
    const Case cases[] = {{0, 0, 40}, {7, 0x0002, 47}, {7, 0x0010, 11}, {0, 0x0210, 11}, {3, 0x0200, 4}};
    for (const Case& c : cases) {
        wr8(w_weather_tomorrow, c.code);
        wr16(w_state_flags, c.flags);
        weather_pick_talk_row(wram, &cpu);
        EXPECT_EQ(rd8(w_day_kind), c.want) << int(c.code) << " " << c.flags;
    }
}

TEST_F(WeatherTest, CalendarWordsOfSeasonWeekdayAndDay) {
    // Six words per season, 16 bytes apart; each value encodes its table, row and index, so a word
    // copied from the wrong place shows.
    for (u16 s = 0; s < 4; ++s)
        for (u16 i = 0; i < 6; ++i) romb_put16(rom, SEASON_WORDS + 16u * s + 2 * i, 0x1000 + 16 * s + i);
    // Nine words per weekday at a 32-byte stride.
    for (u16 w = 0; w < 7; ++w)
        for (u16 i = 0; i < 9; ++i)
            romb_put16(rom, SEASON_WEEKDAY_WORDS + 32u * w + 2 * i, 0x2000 + 16 * w + i);
    // Two words per day pair at a 4-byte stride.
    for (u16 k = 0; k < 4; ++k)
        for (u16 i = 0; i < 2; ++i) romb_put16(rom, SEASON_DAY_WORDS + 4u * k + 2 * i, 0x3000 + 16 * k + i);
    struct Case {
        u8 season, weekday, day, pair;
    };
    // Days 1, 2 and 3 select pairs 0, 1 and 2, and every later day shown here selects pair 3.
    const Case cases[] = {{0, 0, 1, 0}, {1, 3, 2, 1}, {2, 6, 3, 2}, {3, 5, 4, 3},
                          {3, 5, 21, 3}, {0, 1, 22, 3}, {1, 2, 23, 3}, {2, 4, 30, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.season) << " " << int(c.weekday) << " " << int(c.day));
        wr8(w_season, c.season);
        wr8(w_weekday_count, c.weekday);
        wr8(w_day, c.day);
        season_load_params(wram, &cpu);
        // The output block holds the season words in bytes 0-11, the weekday words in bytes 12-29
        // and the day pair in bytes 30-33.
        for (u16 i = 0; i < 6; ++i) EXPECT_EQ(rd16(w_date_words + 2 * i), 0x1000 + 16 * c.season + i);
        for (u16 i = 0; i < 9; ++i)
            EXPECT_EQ(rd16(w_date_words + 12 + 2 * i), 0x2000 + 16 * c.weekday + i);
        for (u16 i = 0; i < 2; ++i) EXPECT_EQ(rd16(w_date_words + 30 + 2 * i), 0x3000 + 16 * c.pair + i);
    }
}

}  // namespace
