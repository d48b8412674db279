// Cow and chicken records: the pointers, adding animals to the first free record, full tables and
// the counts.
#include <gtest/gtest.h>

#include "game/engine/wram_map.h"
#include "tests/farm/animal_fixture.h"

namespace {

class AnimalRecordsTest : public AnimalTest {
protected:
    // One block holding both tables: 12 cow records of 16 bytes then 13 chicken records of 8, 192
    // + 104 = 296 bytes, so a test can check that no byte of either changed.
    std::vector<u8> all_records() const {
        const u8* p = wram + wram_elem(w_cows);
        return std::vector<u8>(p, p + 12 * 16 + 13 * 8);  // the chickens follow the cows
    }
};

TEST_F(AnimalRecordsTest, PointersAndPlacingFromATable) {
    cpu.x = 0x1111;
    cpu.y = 0x2222;
    cpu.a = 3;
    animal_cow_ptr(wram, &cpu);
    EXPECT_EQ(dp72(), 0x7EC1F6u);
    EXPECT_EQ(cpu.a, 0xC17E);  // the address's high byte over the bank
    EXPECT_EQ(cpu.x, 0x1111);
    EXPECT_EQ(cpu.y, 0x2222);
    cpu.a = 12;
    // Chicken 12 lies 192 + 12 × 8 = 288 bytes past w_cows, which is 240 past cow 3's pointer.
    animal_chicken_ptr(wram, &cpu);
    EXPECT_EQ(dp72(), 0x7EC2E6u);
    EXPECT_EQ(cpu.a, 0xC27E);

    cpu.x = 5;
    // Writes through the pointer the chicken call left, so chicken 12 takes home entry 5; x ends
    // on that entry's Y word offset, 5 × 4 + 2 = 22, a on the Y value read, and y on the record's
    // Y field.
    animal_place_from_table(wram, &cpu, CHICKEN_HOME_POS, CHICKEN_X, CHICKEN_Y);
    EXPECT_EQ(chicken(12).x, 305);
    EXPECT_EQ(chicken(12).y, 405);
    EXPECT_EQ(cpu.x, 22);
    EXPECT_EQ(cpu.a, 405);
    EXPECT_EQ(cpu.y, CHICKEN_Y);
}

TEST_F(AnimalRecordsTest, AChickenByKindInTheFirstFreeRecord) {
    struct Case {
        const char* what;
        u16 kind;
        u8 season;
        ChickenRecord want;
    };
    const Case cases[] = {
        {"an egg in the incubator", 0, 0, {0x43, MAP_COOP, 0, 0, 232, 184}},
        {"a hen at her home in the coop", 1, 0, {0x09, MAP_COOP, 0, 0, 302, 402}},
        {"a bought hen in spring", 2, 0, {0x09, 4, 0, 0, 568, 792}},
        {"a bought hen in winter", 2, 3, {0x09, 7, 0, 0, 568, 792}},
        {"any other kind is an egg", 3, 0, {0x43, MAP_COOP, 0, 0, 232, 184}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Records 0 and 1 are taken on every pass, so each kind lands in record 2, the first free
        // one.
        put_chicken(0, hen());
        put_chicken(1, ChickenRecord{0x01, 9, 9, 9, 9, 9});  // a taken hen still holds her record
        put_chicken(2, ChickenRecord{0xFE, 0xFF, 0xFF, 0xFF, 0xFFFF, 0xFFFF});  // free: bit 0 clear
        put_chicken(3, ChickenRecord{});
        wr8(w_season, c.season);
        wr8(w_chicken_count, 7);  // not what the table holds: the records decide
        cpu.a = c.kind;
        animal_add_chicken(wram, &cpu);
        EXPECT_EQ(cpu.a, 0);
        EXPECT_EQ(dp72(), w_chickens + 16);
        // Compared whole, so each 0xFF byte of the free record must be overwritten; a hen at home
        // takes the home entry of her record index, 2 giving 302, 402, and a bought hen's map byte
        // depends on the season.
        EXPECT_EQ(raw(chicken(2)), raw(c.want));
        EXPECT_EQ(chicken(3).flags, 0);
        EXPECT_EQ(rd8(w_chicken_count), 7);
    }
}

TEST_F(AnimalRecordsTest, ABoughtCowOrANewbornCalfAtItsStall) {
    struct Case {
        const char* what;
        u16 kind;
        u16 farm_before, farm_after;
        CowRecord want;
    };
    const Case cases[] = {
        {"a bought young cow", 0, 500, 500, {0x05, 0, MAP_BARN, 0, 0, 0, {0, 0}, 101, 201, {0, 0, 0, 0}}},
        {"a newborn calf", 1, 500, 570, {0x03, 0, MAP_BARN, 0, 100, 0, {0, 0}, 101, 201, {0, 0, 0, 0}}},
        {"a newborn at the farm's cap", 1, 950, 999, {0x03, 0, MAP_BARN, 0, 100, 0, {0, 0}, 101, 201, {0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Record 1 is free and filled with 0xFF, so every byte of the new cow is checked: both
        // kinds stand at stall 1, 101, 201, and only the calf takes w_calf_happiness.
        put_cow(0, adult());
        put_cow(1, CowRecord{0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, {0xFF, 0xFF}, 0xFFFF, 0xFFFF, {9, 9, 9, 9}});
        wr8(w_calf_happiness, 100);
        wr16(w_happiness, c.farm_before);
        wr8(w_cow_count, 5);
        cpu.a = c.kind;
        animal_add_cow(wram, &cpu);
        EXPECT_EQ(cpu.a, 0);
        EXPECT_EQ(dp72(), w_cows + 16);
        EXPECT_EQ(raw(cow(1)), raw(c.want));
        // A calf adds 70 to the farm's happiness, held at 999: 500 gives 570, and 950 gives 999
        // instead of 1020.
        EXPECT_EQ(rd16(w_happiness), c.farm_after);
        EXPECT_EQ(rd8(w_cow_count), 5);
    }
}

// A full table is reported with a = 1 and carry, and no record changes: the name entry then drops
// the name instead of writing it over the last cow.
TEST_F(AnimalRecordsTest, FullTablesChangeNothing) {
    for (u32 i = 0; i < 12; ++i) put_cow(i, adult(static_cast<u8>(i)));
    for (u32 k = 0; k < 13; ++k) put_chicken(k, hen());
    wr8(w_calf_happiness, 100);
    wr16(w_happiness, 300);
    const std::vector<u8> before = all_records();

    // Kind 1 would add 70 happiness; the unchanged 300 shows that a full table adds none.
    cpu.a = 1;
    cpu.flag_c = 0;
    animal_add_cow(wram, &cpu);
    EXPECT_EQ(cpu.a, 1);
    EXPECT_EQ(cpu.x, 12);
    EXPECT_EQ(cpu.flag_c, 1);
    EXPECT_EQ(rd16(w_happiness), 300);

    cpu.a = 0;
    cpu.flag_c = 0;
    animal_add_chicken(wram, &cpu);
    EXPECT_EQ(cpu.a, 1);
    EXPECT_EQ(cpu.x, 13);
    EXPECT_EQ(cpu.flag_c, 1);
    EXPECT_EQ(all_records(), before);
}

TEST_F(AnimalRecordsTest, CountsTakeTheRecordsInUse) {
    put_cow(0, adult());
    CowRecord only_flags{};
    only_flags.flags = 0x01;
    // Only bit 0 of the flags counts: record 4 with 0x01 counts and record 5 with 0xFE does not,
    // so records 0, 4 and 11 give 3.
    put_cow(4, only_flags);
    only_flags.flags = 0xFE;
    put_cow(5, only_flags);
    put_cow(11, adult());
    put_chicken(12, hen());
    animal_count_cows(wram, &cpu);
    EXPECT_EQ(cpu.a, 3);
    EXPECT_EQ(cpu.y, 3);
    EXPECT_EQ(cpu.x, 12);
    EXPECT_EQ(cpu.flag_c, 1);
    // Cleared so the chicken count must set carry itself.
    cpu.flag_c = 0;
    animal_count_chickens(wram, &cpu);
    EXPECT_EQ(cpu.a, 1);
    EXPECT_EQ(cpu.x, 13);
    EXPECT_EQ(cpu.flag_c, 1);
}

}  // namespace
