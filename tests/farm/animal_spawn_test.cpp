// The animals' actors on entering an area: who is placed on which map, in which slot, with which
// script of group 0 and where.
#include <gtest/gtest.h>

#include "game/engine/wram_map.h"
#include "game/farm/weather.h"
#include "game/world/actor.h"
#include "tests/farm/animal_fixture.h"
#include "tests/support/world_rom.h"

namespace {

constexpr u32 GROUP0_TABLE = 0x84F100;
constexpr u16 SCRIPT_CODE = 0x9000;  // script n of group 0 starts at $84:9000 + n
constexpr int NONE = -1;

class AnimalSpawnTest : public AnimalTest {
protected:
    void SetUp() override {
        AnimalTest::SetUp();
        WorldRom w = wrom_new(rom);
        wrom_group(w, 0, GROUP0_TABLE);
        // Entry n of group 0's table points at 0x9000 + n, so script() can turn an actor's script
        // address back into n by subtracting SCRIPT_CODE.
        for (u16 n = 0; n < 100; ++n) romb_put16(rom, GROUP0_TABLE + 2u * n, static_cast<u16>(SCRIPT_CODE + n));
        // Zeroing each slot's first byte frees it, so a slot the spawn leaves alone reads as NONE.
        for (u16 slot = 0; slot < ACTOR_SLOT_COUNT; ++slot) wr8(actor_record(slot), 0);
    }
    // The script number slot's actor runs, NONE for a free slot.
    int script(u16 slot) const {
        // A zero first byte marks a free slot; otherwise the script word is read back as its
        // number in group 0.
        if (rd8(actor_record(slot)) == 0) return NONE;
        return rd16(actor_record(slot) + ACTOR_SCRIPT) - SCRIPT_CODE;
    }
    std::pair<u16, u16> pos(u16 slot) const {
        return {rd16(actor_record(slot) + ACTOR_X), rd16(actor_record(slot) + ACTOR_Y)};
    }
    void enter(u8 map) {
        wr8(w_map_id, map);
        animal_spawn_on_area_entry(wram, &cpu);
    }
    static CowRecord cow_at(u8 flags, u8 map, u16 x = 10, u16 y = 20) {
        return CowRecord{flags, 0, map, 0, 100, 0, {0, 0}, x, y, {0, 0, 0, 0}};
    }
    void own_pets(u8 pet1_map, u8 pet2_map) {
        // Event word 7 with 0x0180 places both pets; the pet cases show that 0x0100 alone places
        // only the second. Each pet then gets its own map byte.
        set_event(7, 0x0180);
        wr8(w_pet_maps, pet1_map);
        wr8(w_pet_maps + 1, pet2_map);
    }
};

constexpr u8 ADULT = COW_FLAG_PRESENT | COW_FLAG_ADULT;

TEST_F(AnimalSpawnTest, TheBarnPlacesItsCowsAtTheirStallsAndTheMotherAtTheBirthStall) {
    // Cow i is spawned in actor slot 24 + i, so slots 24 to 30 stand for cows 0 to 6.
    put_cow(0, cow_at(ADULT, MAP_BARN));
    put_cow(1, cow_at(ADULT | COW_FLAG_PREGNANT, MAP_BARN));
    put_cow(2, cow_at(ADULT | COW_FLAG_NEW_MOTHER | COW_FLAG_PREGNANT, MAP_BARN));  // bred again
    put_cow(3, cow_at(ADULT, 0));                                                   // out on the farm
    put_cow(4, cow_at(COW_FLAG_PRESENT, MAP_BARN));                                 // no stage
    put_cow(5, cow_at(ADULT & ~COW_FLAG_PRESENT, MAP_BARN));                        // a free record
    put_cow(6, cow_at(COW_FLAG_PRESENT | COW_FLAG_CALF, MAP_BARN));
    // Every timer is set to 0x5555 so the checks can tell which cows had theirs zeroed: only the
    // cows that get an actor.
    for (u16 i = 0; i < 7; ++i) wr16(w_cow_timers + 2u * i, 0x5555);
    enter(MAP_BARN);

    EXPECT_EQ(script(24), 5);
    EXPECT_EQ(pos(24), std::make_pair(stall_x(0), stall_y(0)));
    // A pregnant cow stands at stall 12, the last table entry, instead of her own stall 1, and
    // runs script 8; a new mother goes there too and loses her new-mother bit.
    EXPECT_EQ(script(25), 8);
    EXPECT_EQ(pos(25), std::make_pair(stall_x(12), stall_y(12)));
    EXPECT_EQ(script(26), 5) << "a new mother, pregnant again";
    EXPECT_EQ(pos(26), std::make_pair(stall_x(12), stall_y(12)));
    EXPECT_EQ(cow(2).flags, ADULT | COW_FLAG_PREGNANT) << "her mark is used up";
    EXPECT_EQ(script(27), NONE);
    EXPECT_EQ(script(28), NONE);
    EXPECT_EQ(script(29), NONE);
    EXPECT_EQ(script(30), 3);
    for (u16 i : {0, 1, 2, 6}) EXPECT_EQ(rd16(w_cow_timers + 2u * i), 0) << i;
    for (u16 i : {3, 4, 5}) EXPECT_EQ(rd16(w_cow_timers + 2u * i), 0x5555) << i;
    // The skipped cow without a stage still left her stall in w_front; the last placed is the calf.
    EXPECT_EQ(rd16(w_front_x), stall_x(6));
    EXPECT_EQ(rd16(w_front_y), stall_y(6));
}

TEST_F(AnimalSpawnTest, CowScriptsByStateAndRain) {
    struct Case {
        const char* what;
        u8 flags;
        u8 map;
        bool rain;
        int want;
    };
    // Calves and young cows change script only out in the rain: 23 and 47 outside, 3 and 4
    // otherwise. For adults, pregnant (8) wins over sick (7) and cranky (6) when 0x70 sets all
    // three, and a new mother runs 5 even when sick and in the rain.
    const Case cases[] = {
        {"calf out in the rain", COW_FLAG_CALF, 0, true, 23},
        {"calf in the barn on a rainy day", COW_FLAG_CALF, MAP_BARN, true, 3},
        {"calf out on a dry day", COW_FLAG_CALF, 0, false, 3},
        {"young cow out in the rain", COW_FLAG_YOUNG, 0, true, 47},
        {"young cow in the barn", COW_FLAG_YOUNG, MAP_BARN, true, 4},
        {"adult out in the rain", COW_FLAG_ADULT, 0, true, 9},
        {"adult in the barn on a rainy day", COW_FLAG_ADULT, MAP_BARN, true, 5},
        {"sick adult out in the rain", COW_FLAG_ADULT | COW_FLAG_SICK, 0, true, 7},
        {"cranky adult", COW_FLAG_ADULT | COW_FLAG_CRANKY, 0, false, 6},
        {"pregnant before sick and cranky", COW_FLAG_ADULT | 0x70, 0, true, 8},
        {"new mother out in the rain", COW_FLAG_ADULT | COW_FLAG_NEW_MOTHER | COW_FLAG_SICK, 0, true, 5},
        {"adult out on a dry day", COW_FLAG_ADULT, 0, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Slot 31 is cow 7's slot; freeing it on each pass keeps the previous case's actor from
        // being read.
        wr8(actor_record(31), 0);
        put_cow(7, cow_at(static_cast<u8>(COW_FLAG_PRESENT | c.flags), c.map, 500, 600));
        wr16(w_state_flags, c.rain ? DAY_RAIN : 0);
        enter(c.map);
        EXPECT_EQ(script(31), c.want);
        // In the barn the stall table sets the place, so the record's 500, 600 shows only outside.
        if (c.map != MAP_BARN) { EXPECT_EQ(pos(31), std::make_pair(u16{500}, u16{600})); }
    }
}

TEST_F(AnimalSpawnTest, ChickensByStage) {
    // Chicken k is spawned in slot 36 + k; each of the six records tests one stage or one reason
    // to skip.
    put_chicken(0, ChickenRecord{CHICKEN_FLAG_PRESENT | CHICKEN_FLAG_EGG | CHICKEN_FLAG_NEW_EGG, MAP_COOP, 0, 0, 232, 184});
    put_chicken(1, ChickenRecord{CHICKEN_FLAG_PRESENT | CHICKEN_FLAG_CHICK, MAP_COOP, 0, 0, 216, 184});
    put_chicken(2, hen());
    put_chicken(3, ChickenRecord{CHICKEN_FLAG_PRESENT, MAP_COOP, 0, 0, 70, 80});  // a taken hen
    put_chicken(4, ChickenRecord{CHICKEN_FLAG_PRESENT | CHICKEN_FLAG_HEN | CHICKEN_FLAG_CARRIED, MAP_COOP, 0, 0, 1, 1});
    put_chicken(5, hen(0));
    // Set to 0x5555 so the checks can show that only the plain hen, chicken 2, has her timer
    // zeroed.
    for (u16 k = 0; k < 6; ++k) wr16(w_hen_timers + 2u * k, 0x5555);
    enter(MAP_COOP);

    EXPECT_EQ(script(36), 0);
    EXPECT_EQ(rd8(actor_record(36)), 3) << "an egg's actor is not solid";
    EXPECT_EQ(pos(36), std::make_pair(u16{232}, u16{184}));
    EXPECT_EQ(script(37), 1);
    EXPECT_EQ(rd8(actor_record(37)), ACTOR_IN_USE);
    EXPECT_EQ(script(38), 2);
    EXPECT_EQ(pos(38), std::make_pair(u16{50}, u16{60}));
    // A record with only the present bit, a taken hen, still gets an actor, running script 95.
    EXPECT_EQ(script(39), 95);
    EXPECT_EQ(script(40), NONE) << "carried";
    EXPECT_EQ(script(41), NONE) << "on the farm";
    EXPECT_EQ(rd16(w_hen_timers + 4), 0) << "the hen's work value";
    for (u16 k : {0, 1, 3, 4, 5}) EXPECT_EQ(rd16(w_hen_timers + 2u * k), 0x5555) << k;
    EXPECT_EQ(rd16(w_front_x), 70) << "the last placed";
}

// Which map byte shows an animal on which map.
TEST_F(AnimalSpawnTest, MapBytesByLocationClass) {
    enum Kind { CHICKEN, COW, PET1, PET2 };
    struct Case {
        Kind kind;
        u8 location;
        u8 map;
        bool placed;
    };
    // Each case puts one animal in a fixed record: chicken 4 in slot 40, cow 4 in slot 28, and the
    // pets in 22 and 23. A map byte is not simply matched to the map id: a cow with 0 shows on map
    // 3 but not on map 4, a hen with 20 on maps 21 and 23 but not on 20, and the second pet with
    // 20 on map 20 but not on 21, while the first pet with 20 is the other way round.
    const Case cases[] = {
        {COW, 0, 3, true},       {COW, 3, 0, true},      {COW, 0, 4, false},     {COW, 5, 7, true},
        {CHICKEN, 8, 12, true},  {CHICKEN, 8, 15, true}, {CHICKEN, 8, 8, false}, {CHICKEN, 8, 11, false},
        {CHICKEN, 13, 13, true}, {CHICKEN, 16, 19, true}, {CHICKEN, 20, 21, true}, {CHICKEN, 20, 23, true},
        {CHICKEN, 20, 20, false}, {CHICKEN, 30, 30, true}, {CHICKEN, 30, 31, false}, {CHICKEN, 48, 48, true},
        {CHICKEN, 60, 60, false}, {CHICKEN, 49, 49, false}, {COW, 60, 49, true},    {COW, 60, 95, true},
        {COW, 60, 48, false},    {COW, 39, 40, false},   {PET1, 60, 70, true},   {PET1, 20, 21, true},
        {PET1, 20, 20, false},   {PET2, 20, 20, true},   {PET2, 20, 21, false},  {PET2, 60, 49, true},
        {PET2, 8, 12, true},     {PET2, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " map byte " << int{c.location} << " on map "
                                        << int{c.map});
        // Every slot and record is cleared on each pass and event word 7 is zeroed, so only the
        // one animal of the case can fill its slot.
        for (u16 slot = 0; slot < ACTOR_SLOT_COUNT; ++slot) wr8(actor_record(slot), 0);
        for (u16 i = 0; i < COW_RECORDS; ++i) put_cow(i, CowRecord{});
        for (u16 k = 0; k < CHICKEN_RECORDS; ++k) put_chicken(k, ChickenRecord{});
        set_event(7, 0);
        u16 slot = 0;
        switch (c.kind) {
        case CHICKEN:
            put_chicken(4, hen(c.location));
            slot = 40;
            break;
        case COW:
            put_cow(4, cow_at(ADULT, c.location));
            slot = 28;
            break;
        case PET1:
            own_pets(c.location, 0xFF);
            slot = 22;
            break;
        case PET2:
            own_pets(0xFF, c.location);
            slot = 23;
            break;
        }
        enter(c.map);
        EXPECT_EQ(script(slot) != NONE, c.placed);
    }
}

TEST_F(AnimalSpawnTest, PetsUnlessCarriedOrRidden) {
    // Both pets are owned and on map 2, the map entered below.
    own_pets(2, 2);
    wr16(w_pet_x, 123);
    wr16(w_pet_y, 456);
    // Stage 21 gives the second pet script 16 at a fixed place, 272, 320, not at w_pet_x, w_pet_y;
    // stages 3 and 20 in the cases below give script 19.
    wr8(w_pet_stage, 21);
    wr8(w_pet_a_timer, 9);
    wr8(w_pet_b_timer, 9);
    // Set to 0x10 so the check can show that placing the first pet writes 1 here.
    wr16(w_pet_state, 0x10);
    enter(2);
    EXPECT_EQ(script(22), 17);
    EXPECT_EQ(pos(22), std::make_pair(u16{123}, u16{456}));
    EXPECT_EQ(rd16(w_pet_state), 1);
    EXPECT_EQ(rd8(w_pet_a_timer), 0);
    EXPECT_EQ(script(23), 16) << "full grown";
    EXPECT_EQ(pos(23), std::make_pair(u16{272}, u16{320}));
    EXPECT_EQ(rd8(w_pet_b_timer), 0);

    struct Case {
        const char* what;
        u16 event7;
        u16 player_flags;
        u8 stage;
        int pet1, pet2;
    };
    const Case cases[] = {
        {"the first pet carried", 0x0180, 0x0800, 3, NONE, 19},
        {"the second pet ridden", 0x0180, 0x0010, 3, 17, NONE},
        {"neither owned", 0x0000, 0, 3, NONE, NONE},
        {"only the second owned, growing", 0x0100, 0, 20, NONE, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both pet slots are freed on each pass so that a slot filled by the previous case can't
        // pass for a new actor.
        wr8(actor_record(22), 0);
        wr8(actor_record(23), 0);
        set_event(7, c.event7);
        wr16(w_player_flags, c.player_flags);
        wr8(w_pet_stage, c.stage);
        enter(2);
        EXPECT_EQ(script(22), c.pet1);
        EXPECT_EQ(script(23), c.pet2);
    }
}

}  // namespace
