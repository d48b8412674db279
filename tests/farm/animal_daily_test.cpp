// The animals' night: cows' happiness, moods and states over nights, births, the hens' feeding,
// hunger and eggs, hatching, a hen taken on a stormy night, and the second pet's growth.
#include <gtest/gtest.h>

#include "game/engine/wram_map.h"
#include "game/farm/field.h"
#include "game/farm/weather.h"
#include "tests/farm/animal_fixture.h"

namespace {

constexpr u16 WORD3_HURRICANE_DAY = 0x0001;
constexpr u16 STATE_WEED_FOUND = 0x0400;

class AnimalNightTest : public AnimalTest {
protected:
    void night() {
        animal_daily_update(wram, &cpu);
        EXPECT_EQ(cpu.x, 13);
        EXPECT_EQ(cpu.flag_c, 1);
        EXPECT_EQ(cpu.s, 0x1F00);
    }
    void nights(int n) {
        for (int i = 0; i < n; ++i) night();
    }
    // Only the states' steps: the day that ended was a hurricane day, so no day is judged.
    void judge_no_day() { set_event(3, WORD3_HURRICANE_DAY); }
    // `n` patches of grass ready to graze on the stored farm.
    void grass(u32 n) {
        for (u32 i = 0; i < n; ++i) wr8(w_farm_store + 200 + i, FIELD_GRASS_GROWN);
    }
    CowRecord with(CowRecord r, u8 flags, u8 days = 0, u8 day_flags = 0) {
        r.flags = static_cast<u8>(r.flags | flags);
        r.days = days;
        r.day_flags = day_flags;
        return r;
    }
};

TEST_F(AnimalNightTest, HappinessIsHeldWithin0To255) {
    struct Case {
        u8 happiness;
        i16 change;
        u8 want;
    };
    const Case cases[] = {{5, -8, 0}, {250, 10, 255}, {0, -30, 0}, {100, 20, 120}, {255, -1, 254}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.happiness);
        put_cow(2, adult(c.happiness));
        cpu.a = 2;
        animal_cow_ptr(wram, &cpu);
        cpu.a = static_cast<u16>(c.change);
        animal_add_happiness(wram, &cpu);
        EXPECT_EQ(cow(2).happiness, c.want);
        EXPECT_EQ(rd16(w_scratch), static_cast<u16>(c.change));
        EXPECT_EQ(rd16(w_scratch + 2), c.happiness);
    }
}

// One adult cow's day, by where she spent it and the weather of the day that begins; the draws are
// the mood roll's chance of falling ill (and the creature's 1 in 16).
TEST_F(AnimalNightTest, AnAdultsDayByPlaceAndWeather) {
    struct Case {
        const char* what;
        u8 map, flags;
        u16 fed, state, word0;
        bool grass;
        std::initializer_list<RngDraw> draws;
        u8 want_happiness, want_flags;
        u16 want_farm;
    };
    constexpr u8 A = COW_FLAG_PRESENT | COW_FLAG_ADULT;
    constexpr u8 P = COW_FLAG_PREGNANT, C = COW_FLAG_CRANKY, S = COW_FLAG_SICK;
    const Case cases[] = {
        {"barn, fed", MAP_BARN, 0, 0x0008, 0, 0, false, {}, 100, A, 500},
        {"barn, unfed", MAP_BARN, 0, 0x0004, 0, 0, false, {{4, false}}, 92, A, 500},
        {"barn, unfed, falls ill", MAP_BARN, 0, 0, 0, 0, false, {{4, true}}, 80, A | S, 470},
        {"pregnant, her own trough", MAP_BARN, P, 0x0008, 0, 0, false, {{4, false}}, 92, A | P, 500},
        {"pregnant, the birth trough", MAP_BARN, P, 0x1000, 0, 0, false, {}, 100, A | P, 500},
        {"pregnant, unfed, does not fall ill", MAP_BARN, P, 0, 0, 0, false, {{4, true}}, 92, A | P, 500},
        {"farm, grass, sunny", 2, 0, 0, 0, 0, true, {}, 100, A, 500},
        {"farm, no grass", 2, 0, 0, 0, 0, false, {{4, false}}, 92, A, 500},
        {"farm, rain", 0, 0, 0, DAY_RAIN, 0, true, {{4, false}}, 92, A, 500},
        {"farm, snow", 3, 0, 0, DAY_SNOW, 0, true, {{2, false}}, 84, A, 500},
        {"farm, hurricane", 1, 0, 0, DAY_HURRICANE, 0, true, {{2, false}}, 76, A, 500},
        {"farm, fair day", 1, 0, 0, DAY_FAIR, 0, true, {{8, true}}, 80, A | S, 470},
        {"away from the farm", 4, 0, 0, 0, 0, false, {{4, false}}, 92, A, 500},
        {"creature out, farm", 1, 0, 0, 0, 0x1000, true, {{16, true}}, 62, A | C, 500},
        {"creature out, no hit", 1, 0, 0, 0, 0x1000, true, {{16, false}}, 100, A, 500},
        {"creature out, in the barn", MAP_BARN, 0, 0x0008, 0, 0x1000, false, {}, 100, A, 500},
        {"field mark, farm", 1, 0, 0, STATE_WEED_FOUND, 0, true, {}, 70, A | C, 500},
        {"field mark, barn", MAP_BARN, 0, 0x0008, STATE_WEED_FOUND, 0, false, {}, 100, A, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (u32 i = 0; i < 4096; ++i) wr8(w_farm_store + i, 0);
        if (c.grass) grass(1);
        put_cow(3, with(adult(100, c.map), c.flags, c.flags & P ? 9 : 0));
        wr8(w_calf_days, 9);
        wr16(w_cows_fed, c.fed);
        wr16(w_state_flags, c.state);
        set_event(0, c.word0);
        wr16(w_happiness, 500);
        seed(c.draws);
        night();
        EXPECT_EQ(cow(3).happiness, c.want_happiness);
        EXPECT_EQ(cow(3).flags, c.want_flags);
        EXPECT_EQ(rd16(w_happiness), c.want_farm);
        if (c.grass) {
            EXPECT_EQ(rd8(w_farm_store + 200), c.map <= 3 ? FIELD_GRASS_CUT : FIELD_GRASS_GROWN);
        }
        if (c.want_flags & S) {
            EXPECT_EQ(cow(3).days, 6);  // 7, counted down the same night
        }
        if (c.want_flags & C) {
            EXPECT_EQ(cow(3).days, 2);  // 3, counted down the same night
        }
    }
}

TEST_F(AnimalNightTest, TwoCowsOutsideShareTheLastGrass) {
    grass(1);
    put_cow(0, adult(100, 0));
    put_cow(5, adult(100, 0));
    seed({{4, false}});
    night();
    EXPECT_EQ(cow(0).happiness, 100);  // the first in record order ate it
    EXPECT_EQ(cow(5).happiness, 92);
}

TEST_F(AnimalNightTest, CrankinessUnlessPregnantBredOrSickAndItsEnd) {
    struct Case {
        const char* what;
        u8 flags, day_flags;
        bool cranky;
    };
    const Case cases[] = {
        {"plain", 0, 0, true},
        {"pregnant", COW_FLAG_PREGNANT, 0, false},
        {"bred", 0, COW_DAY_BRED, false},
        {"sick", COW_FLAG_SICK, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CowRecord r = with(adult(100), c.flags, 5, c.day_flags);
        r.cranky_count = 10;
        put_cow(0, r);
        wr16(w_cows_fed, 0x1001);  // her trough and the birth trough
        wr8(w_calf_days, 9);
        night();
        EXPECT_EQ((cow(0).flags & COW_FLAG_CRANKY) != 0, c.cranky);
        EXPECT_EQ(cow(0).cranky_count, c.cranky ? 0 : 10);
        EXPECT_EQ(cow(0).happiness, c.cranky ? 70 : 100);
    }
    // The cranky one is cranky for the next two days and recovers on the third night.
    put_cow(0, with(adult(100), COW_FLAG_CRANKY, 2));
    night();
    EXPECT_EQ(cow(0).flags & COW_FLAG_CRANKY, COW_FLAG_CRANKY);
    night();
    EXPECT_EQ(cow(0).flags & COW_FLAG_CRANKY, 0);
    EXPECT_EQ(cow(0).days, 0);
}

// A sick cow whose days run out dies unless the day that begins is rainy, snowy, stormy or a
// festival; spared, she stays sick with days 0 and is tested again the next night.
TEST_F(AnimalNightTest, SicknessEndsInDeathOnAnOrdinaryDay) {
    judge_no_day();
    struct Case {
        const char* what;
        u8 days;
        u16 state;
        u8 tomorrow;
        u8 count;
        bool dies;
        u8 want_count;
    };
    const Case cases[] = {
        {"days left", 2, 0, 0, 4, false, 4},
        {"runs out, sunny", 1, 0, 0, 4, true, 3},
        {"already out", 0, 0, 0, 4, true, 3},
        {"rain", 1, DAY_RAIN, 1, 4, false, 4},
        {"snow", 0, DAY_SNOW, 2, 4, false, 4},
        {"hurricane", 0, DAY_HURRICANE, 3, 4, false, 4},
        {"fair day", 0, DAY_FAIR, 4, 4, true, 3},
        {"festival", 0, 0, 6, 4, false, 4},
        {"a damaged count stays at 0", 0, 0, 0, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put_cow(7, with(adult(100), COW_FLAG_SICK, c.days));
        wr16(w_state_flags, c.state);
        wr8(w_weather_tomorrow, c.tomorrow);
        wr8(w_cow_count, c.count);
        wr8(w_dead_cow, 0xEE);
        set_event(10, 0);
        night();
        EXPECT_EQ(cow(7).flags, c.dies ? 0 : (COW_FLAG_PRESENT | COW_FLAG_ADULT | COW_FLAG_SICK));
        EXPECT_EQ(rd8(w_cow_count), c.want_count);
        EXPECT_EQ(rd8(w_dead_cow), c.dies ? 7 : 0xEE);
        EXPECT_EQ(event(10), c.dies ? 0x1040 : 0x1000);  // an adult was seen either way
        if (!c.dies) {
            EXPECT_EQ(cow(7).days, c.days > 1 ? c.days - 1 : 0);
        }
    }
}

TEST_F(AnimalNightTest, ACrankySickCowCountsDownAsCrankyThenCanDie) {
    judge_no_day();
    put_cow(0, with(adult(100), COW_FLAG_CRANKY | COW_FLAG_SICK, 7));
    wr8(w_cow_count, 1);
    nights(7);
    EXPECT_EQ(cow(0).flags, COW_FLAG_PRESENT | COW_FLAG_ADULT | COW_FLAG_SICK);
    EXPECT_EQ(cow(0).days, 0);
    night();
    EXPECT_EQ(cow(0).flags, 0);
    EXPECT_EQ(rd8(w_cow_count), 0);
}

// A calf born into the table grows into a young cow and an adult, is bred, and gives birth.
TEST_F(AnimalNightTest, ACowsLifeFromCalfToMother) {
    judge_no_day();
    wr8(w_calf_happiness, 200);
    cpu.a = 1;
    animal_add_cow(wram, &cpu);
    nights(13);
    EXPECT_EQ(cow(0).flags, COW_FLAG_PRESENT | COW_FLAG_CALF);
    EXPECT_EQ(cow(0).days, 13);
    night();
    EXPECT_EQ(cow(0).flags, COW_FLAG_PRESENT | COW_FLAG_YOUNG);
    EXPECT_EQ(cow(0).days, 0);
    EXPECT_EQ(event(10) & 0x1000, 0);  // no adult yet
    nights(20);
    EXPECT_EQ(cow(0).flags, COW_FLAG_PRESENT | COW_FLAG_YOUNG);
    night();
    EXPECT_EQ(cow(0).flags, COW_FLAG_PRESENT | COW_FLAG_ADULT);
    EXPECT_EQ(event(10) & 0x1000, 0x1000);

    // Breeding: days 21, the birth count 21, the bred mark; the care bits go every night.
    CowRecord r = cow(0);
    r.day_flags = COW_DAY_BRED | COW_DAY_MARK | COW_DAY_BRUSHED | COW_DAY_MILKED | COW_DAY_TALKED;
    r.days = 21;
    put_cow(0, r);
    wr8(w_calf_days, 21);
    night();
    EXPECT_EQ(cow(0).flags, COW_FLAG_PRESENT | COW_FLAG_ADULT | COW_FLAG_PREGNANT);
    EXPECT_EQ(cow(0).day_flags, COW_DAY_MARK);
    EXPECT_EQ(cow(0).days, 21);
    nights(20);
    EXPECT_EQ(cow(0).flags & COW_FLAG_PREGNANT, COW_FLAG_PREGNANT);
    EXPECT_EQ(rd8(w_calf_days), 1);
    night();
    EXPECT_EQ(cow(0).flags, COW_FLAG_PRESENT | COW_FLAG_ADULT | COW_FLAG_NEW_MOTHER);
    EXPECT_EQ(event(5), 0x0008);
    EXPECT_EQ(rd8(w_calf_happiness), 100);  // she kept the 200 she was born with
}

TEST_F(AnimalNightTest, APregnantCowOutsideWaitsForTheBarn) {
    judge_no_day();
    put_cow(2, with(adult(100, 1), COW_FLAG_PREGNANT, 1));
    wr8(w_calf_days, 1);
    night();
    EXPECT_EQ(cow(2).flags & (COW_FLAG_PREGNANT | COW_FLAG_NEW_MOTHER), COW_FLAG_PREGNANT);
    night();
    EXPECT_EQ(rd8(w_calf_days), 0);
    EXPECT_EQ(cow(2).flags & COW_FLAG_PREGNANT, COW_FLAG_PREGNANT);
    CowRecord r = cow(2);
    r.map = MAP_BARN;
    put_cow(2, r);
    night();
    EXPECT_EQ(cow(2).flags & (COW_FLAG_PREGNANT | COW_FLAG_NEW_MOTHER), COW_FLAG_NEW_MOTHER);
    EXPECT_EQ(cow(2).days, 0);
    EXPECT_EQ(event(5), 0x0008);
}

TEST_F(AnimalNightTest, NewbornHappinessByTheMothers) {
    judge_no_day();
    const u8 cases[][2] = {{95, 20}, {96, 50}, {191, 50}, {192, 100}, {0, 20}, {255, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c[0]));
        put_cow(0, with(adult(c[0]), COW_FLAG_PREGNANT, 1));
        wr8(w_calf_days, 1);
        night();
        EXPECT_EQ(rd8(w_calf_happiness), c[1]);
    }
}

// One hen's day and night: fed in the coop from a filled slot, hungry without one, grazing on the
// farm; only a hen in the coop that is not hungry lays.
TEST_F(AnimalNightTest, AHensDayFedOrHungry) {
    struct Case {
        const char* what;
        u8 location;
        u8 feeders;
        u16 state;
        bool grass;
        bool hungry, egg;
        u8 want_feeders;
    };
    const Case cases[] = {
        {"coop, fed", MAP_COOP, 2, 0, false, false, true, 1},
        {"coop, no feed", MAP_COOP, 0, 0, false, true, false, 0},
        {"farm, grass", 0, 2, 0, true, false, false, 2},
        {"farm, no grass", 0, 2, 0, false, true, false, 2},
        {"farm, rain", 0, 2, DAY_RAIN, true, true, false, 2},
        {"farm, fair day", 2, 2, DAY_FAIR, true, true, false, 2},
        {"farm, snow", 3, 2, DAY_SNOW, true, true, false, 2},
        {"elsewhere", 8, 2, 0, false, true, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (u32 i = 0; i < 4096; ++i) wr8(w_farm_store + i, 0);
        if (c.grass) grass(1);
        put_chicken(4, hen(c.location));
        wr8(w_feeders_filled, c.feeders);
        wr16(w_state_flags, c.state);
        wr16(w_animal_flags, 0xFFFF);
        set_event(10, 0);
        night();
        EXPECT_EQ((chicken(4).flags & CHICKEN_FLAG_HUNGRY) != 0, c.hungry);
        if (c.hungry) {
            EXPECT_EQ(chicken(4).days, 2);  // 3, counted down the same night
        }
        EXPECT_EQ(rd16(w_animal_flags), c.egg ? 0x0800 : 0);
        EXPECT_EQ(event(10), c.egg ? 0x0400 : 0);
        EXPECT_EQ(rd8(w_feeders_filled), c.want_feeders);
    }
}

TEST_F(AnimalNightTest, AHungryHenLaysAgainOnTheFourthNight) {
    put_chicken(0, hen());
    put_chicken(1, hen());
    wr8(w_feeders_filled, 1);  // for hen 0 only
    night();
    EXPECT_EQ(rd16(w_animal_flags), 0x8000);
    for (int n = 2; n <= 4; ++n) {
        SCOPED_TRACE(n);
        wr8(w_feeders_filled, 2);  // a hungry hen still uses up her slot
        night();
        EXPECT_EQ(rd8(w_feeders_filled), 0);
        EXPECT_EQ(rd16(w_animal_flags), n < 4 ? 0x8000 : 0xC000);
    }
}

TEST_F(AnimalNightTest, AnEggHatchesWhenThereIsRoomAndAChickGrows) {
    judge_no_day();
    set_event(10, 0x2000);
    cpu.a = 0;
    animal_add_chicken(wram, &cpu);
    wr8(w_chicken_count, 12);
    nights(3);
    EXPECT_EQ(chicken(0).flags, CHICKEN_FLAG_PRESENT | CHICKEN_FLAG_EGG | CHICKEN_FLAG_NEW_EGG);
    EXPECT_EQ(chicken(0).days, 3);
    wr8(w_chicken_count, 11);
    night();
    EXPECT_EQ(raw(chicken(0)), raw(ChickenRecord{0x05, MAP_COOP, 0, 0, 216, 184}));
    EXPECT_EQ(rd8(w_chicken_count), 12);
    EXPECT_EQ(event(10), 0);
    nights(6);
    EXPECT_EQ(chicken(0).flags, CHICKEN_FLAG_PRESENT | CHICKEN_FLAG_CHICK);
    night();
    EXPECT_EQ(chicken(0).flags, CHICKEN_FLAG_PRESENT | CHICKEN_FLAG_HEN);
    EXPECT_EQ(chicken(0).days, 0);
}

// On a hurricane night the first hen outside on the farm is taken, and the next night her record is
// freed; the count does not wrap when it is already 0.
TEST_F(AnimalNightTest, AHenLeftOutsideIsTakenAndRemoved) {
    for (u8 count : {5, 0}) {
        SCOPED_TRACE(int(count));
        grass(2);
        put_chicken(2, hen(0));
        put_chicken(6, hen(0));
        put_chicken(8, hen(4));
        wr8(w_chicken_count, count);
        wr16(w_happiness, 100);
        wr16(w_state_flags, DAY_HURRICANE);
        night();
        EXPECT_EQ(chicken(2).flags, CHICKEN_FLAG_PRESENT);
        EXPECT_EQ(chicken(6).flags & CHICKEN_FLAG_HEN, CHICKEN_FLAG_HEN);
        EXPECT_EQ(chicken(8).flags & CHICKEN_FLAG_HEN, CHICKEN_FLAG_HEN);
        EXPECT_EQ(event(10) & 0x0020, 0x0020);
        wr16(w_state_flags, 0);
        night();
        EXPECT_EQ(chicken(2).flags, 0);
        EXPECT_EQ(rd8(w_chicken_count), count == 0 ? 0 : count - 1);
        EXPECT_EQ(rd16(w_happiness), 70);
        EXPECT_EQ(event(10) & 0x0020, 0);
    }
}

// After a hurricane day no cow's or hen's day is judged; the states still move on.
TEST_F(AnimalNightTest, AfterAHurricaneDayOnlyTheStatesMoveOn) {
    judge_no_day();
    put_cow(0, adult(100));                     // unfed in the barn
    put_cow(1, with(CowRecord{}, COW_FLAG_PRESENT | COW_FLAG_CALF, 3));
    put_chicken(0, hen());                      // unfed in the coop
    put_chicken(1, ChickenRecord{CHICKEN_FLAG_PRESENT, 0, 0, 0, 0, 0});  // taken, not removed
    wr16(w_state_flags, DAY_HURRICANE);
    night();
    EXPECT_EQ(cow(0).happiness, 100);
    EXPECT_EQ(cow(1).days, 4);
    EXPECT_EQ(chicken(0).flags & CHICKEN_FLAG_HUNGRY, 0);
    EXPECT_EQ(rd16(w_animal_flags), 0x8000);
    EXPECT_EQ(chicken(1).flags, CHICKEN_FLAG_PRESENT);
}

TEST_F(AnimalNightTest, TheSecondPetGrowsTo21) {
    const struct {
        u16 word7;
        u8 stage, want;
    } cases[] = {{0x0100, 0, 1}, {0x0100, 20, 21}, {0x0100, 21, 21}, {0x0080, 5, 5}};
    for (const auto& c : cases) {
        set_event(7, c.word7);
        wr8(w_pet_stage, c.stage);
        night();
        EXPECT_EQ(rd8(w_pet_stage), c.want);
    }
}

}  // namespace
