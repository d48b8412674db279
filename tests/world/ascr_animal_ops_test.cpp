// The animals' behaviour instructions (48 chickens, 49 cows, 53 and 54 the pets): one run of the
// instruction for an animal actor over its record, the signals and the player.
#include <gtest/gtest.h>

#include "game/farm/animal.h"
#include "game/flow/modes.h"
#include "game/world/interact.h"
#include "tests/support/text_rom.h"
#include "tests/world/ascr_op_fixture.h"

namespace {

// Instruction numbers that run() writes at CODE. The pets are numbered backwards, so the first
// pet's tests run 54 and the second pet's run 53.
constexpr u8 OP_CHICKEN = 48, OP_COW = 49, OP_PET_B = 53, OP_PET_A = 54;
// Animal record bases. cow(i) steps 16 bytes and chicken(k) steps 8, so cow(3) is 0x7EC1F6 and
// chicken(2) is 0x7EC296. The slot and record pairs used below put chicken k in actor slot 36 + k
// and cow i in slot 24 + i.
constexpr u32 COWS = 0x7EC1C6, CHICKENS = 0x7EC286;
constexpr u16 JOY_A_BIT = 0x0080;

// Each test places an animal actor, fills the records, signals and player fields the instruction
// reads, runs one step and then checks the records, the shared words and where the script pointer
// ended up.
class AscrAnimalOpTest : public AscrOpTest {
protected:
    void SetUp() override {
        AscrOpTest::SetUp();
        // Every message a cow talk can open is given the same short body, so whichever number is
        // chosen has a text to show.
        text_rom_add(rom);
        for (u16 msg : {47, 48, 49, 50, 325}) text_rom_message(rom, msg, {0x0041, 0xFFFF});
        romb_put8(rom, CODE, 0);
    }
    // Actor `slot` in use, at (x, y), running one instruction `op`; the run's result is the actor's
    // record and the script pointer.
    void place(u32 slot, u16 x = 100, u16 y = 100) {
        // All four behaviour flags are set. Contact and tile ahead are cleared so that one case's
        // meeting or tile cannot carry over into the next case on the same slot.
        set8(slot, ACTOR_IN_USE_FIELD, ACTOR_IN_USE);
        set8(slot, ACTOR_SLOT, static_cast<u8>(slot));
        set8(slot, ACTOR_FLAGS, ACTOR_SHOWN | ACTOR_WANDERS | ACTOR_MOTION | ACTOR_TILE_PROBE);
        set16(slot, ACTOR_X, x);
        set16(slot, ACTOR_Y, y);
        set8(slot, ACTOR_CONTACT, 0);
        set8(slot, ACTOR_TILE_AHEAD, 0);
    }
    // The slot's script points at the single instruction. A result of CODE + 1 means the
    // instruction yielded in place, and any other address means it jumped to that script.
    u32 run(u32 slot, u8 op) {
        romb_put8(rom, CODE, op);
        wr24(rec(slot) + ACTOR_SCRIPT, CODE);
        // A zero wait makes this step execute the instruction instead of counting down a wait left
        // by an earlier case.
        set16(slot, ACTOR_WAIT, 0);
        select(static_cast<u16>(slot));
        ascr_step(wram, &cpu);
        return script_of(slot);
    }
    // The player in front of the animal, free, pressing A this frame.
    void meet(u32 slot, bool press_a) {
        // Contact 1 stands for the player in front of the animal. An A press is only needed for
        // pick-up, talk and mount.
        set8(slot, ACTOR_CONTACT, 1);
        wr16(w_joy1_pressed, press_a ? JOY_A_BIT : 0);
    }
    static u32 cow(u32 i) { return COWS + 16 * i; }
    static u32 chicken(u32 k) { return CHICKENS + 8 * k; }
};

// ---- Chickens ----

TEST_F(AscrAnimalOpTest, AHenAtTheSaleSpotStartsTheSaleOnlyWhenOneWasAskedFor) {
    struct {
        const char* name;
        u8 flags;
        bool asked, sells;
    } cases[] = {
        {"hen, asked", 0x09, true, true},
        {"hen, not asked", 0x09, false, false},
        {"chick, asked", 0x05, true, false},
    };
    for (const auto& c : cases) {
        place(38, 300, 200);
        set8(38, ACTOR_TILE_AHEAD, 224);
        // Per the case names, 0x09 is a hen and 0x05 a chick. The sale needs a hen, tile 224 ahead
        // and bit 0x0008 of event word 0.
        wr8(chicken(2), c.flags);
        wr16(w_event_word(0), c.asked ? 0x0008 : 0);
        // 0x0505 is a marker. It must survive a run without a sale and becomes 68 when the sale
        // starts.
        wr16(w_interaction, 0x0505);
        wr16(w_player_flags, 0);
        wr16(w_player_action, 1);
        // Hen timers are 2 bytes each, so +4 is chicken 2's laying count. The sale run must leave
        // it at 7.
        wr16(w_hen_timers + 4, 7);
        EXPECT_EQ(run(38, OP_CHICKEN), CODE + 1) << c.name;
        EXPECT_EQ(a16(38, ACTOR_WAIT), 1) << c.name;
        // Offsets 4 and 6 of the chicken record receive the actor's x and y in every run, sale or
        // not.
        EXPECT_EQ(rd16(chicken(2) + 4), 300) << c.name;  // the record follows the actor
        EXPECT_EQ(rd16(chicken(2) + 6), 200) << c.name;
        if (c.sells) {
            EXPECT_EQ(rd16(w_event_word(0)), 0) << c.name;
            EXPECT_EQ(rd24(w_sale_price), 50u) << c.name;
            EXPECT_EQ(rd8(w_sale_chicken_slot), 38) << c.name;
            EXPECT_EQ(rd16(w_interaction), 68) << c.name;  // step 0 in the same store
            EXPECT_EQ(rd16(w_player_flags), 0x0040) << c.name;
            EXPECT_EQ(rd16(w_player_action), 0) << c.name;
            // On a sale the tile ahead is cleared and the flags drop to just shown, so the animal
            // stops wandering and does not sell twice.
            EXPECT_EQ(a8(38, ACTOR_TILE_AHEAD), 0) << c.name;
            EXPECT_EQ(a8(38, ACTOR_FLAGS), ACTOR_SHOWN) << c.name;
            EXPECT_EQ(rd16(w_hen_timers + 4), 7) << c.name;
        } else {
            EXPECT_EQ(rd16(w_event_word(0)), c.asked ? 0x0008 : 0) << c.name;
            EXPECT_EQ(rd16(w_interaction), 0x0505) << c.name;
            EXPECT_EQ(a8(38, ACTOR_TILE_AHEAD), 224) << c.name;
        }
    }
}

TEST_F(AscrAnimalOpTest, PickingUpAChicken) {
    struct {
        const char* name;
        u8 flags;
        // 37 and 38 are the carried item numbers for a hen and a chick. The refusing, stageless
        // and egg-only flag sets must hand over nothing.
        u8 item;  // 0: not taken
    } cases[] = {
        {"hen", 0x09, 37},
        {"chick", 0x05, 38},
        {"refuses", 0x49, 0},
        {"no stage", 0x01, 0},
        // Only the incubator's egg: no animal to hand over, so the record is not stranded as
        // carried with its actor gone and nothing in the hands.
        {"egg only", 0x03, 0},
    };
    for (const auto& c : cases) {
        place(40);
        meet(40, true);
        wr8(chicken(4), c.flags);
        wr8(w_item_carried, 0);
        wr8(w_carried_actor, 0);
        wr16(w_player_action, 0);
        wr16(w_hen_timers + 8, 3);
        run(40, OP_CHICKEN);
        EXPECT_EQ(a16(40, ACTOR_WAIT), 1) << c.name;
        // Chicken 4's laying count sits at +8. A successful or refused pick-up run leaves it at 3.
        EXPECT_EQ(rd16(w_hen_timers + 8), 3) << c.name;  // no laying count in a pick-up run
        EXPECT_EQ(rd8(w_item_carried), c.item) << c.name;
        if (c.item != 0) {
            // A pick-up sets bit 0x20 on the record, frees the actor with its sprite marked for
            // dropping, and remembers the slot in w_carried_actor.
            EXPECT_EQ(rd8(chicken(4)), c.flags | 0x20) << c.name;
            EXPECT_EQ(rd8(w_carried_actor), 40) << c.name;
            EXPECT_EQ(a8(40, ACTOR_IN_USE_FIELD), 0) << c.name;
            EXPECT_EQ(a8(40, ACTOR_FLAGS) & ACTOR_SPRITE_DROP, ACTOR_SPRITE_DROP) << c.name;
            EXPECT_EQ(rd16(w_player_action), 4) << c.name;
        } else {
            EXPECT_EQ(rd8(chicken(4)), c.flags) << c.name;
            EXPECT_EQ(rd8(w_carried_actor), 0) << c.name;
            EXPECT_EQ(a8(40, ACTOR_IN_USE_FIELD), ACTOR_IN_USE) << c.name;
            EXPECT_EQ(rd16(w_player_action), 0) << c.name;
        }
    }

    // Hands already full, or an interaction running: no pick-up, and the hen's laying count moves.
    for (int blocked = 0; blocked < 2; ++blocked) {
        place(40);
        meet(40, true);
        wr8(chicken(4), 0x09);
        wr8(w_item_carried, blocked == 0 ? 21 : 0);
        wr16(w_player_flags, blocked == 1 ? 0x0040 : 0);
        wr16(w_hen_timers + 8, 3);
        run(40, OP_CHICKEN);
        EXPECT_EQ(rd8(chicken(4)), 0x09) << blocked;
        EXPECT_EQ(rd16(w_hen_timers + 8), 4) << blocked;
    }
}

TEST_F(AscrAnimalOpTest, AHenGoesToLayOnceIn513Runs) {
    const u32 lay_a = wrom_script(world, 0, 92, {16});
    const u32 lay_b = wrom_script(world, 0, 93, {16});
    struct {
        u16 timer;
        u8 random;
        u32 script;
        u16 after;
    } cases[] = {{0, 0, CODE + 1, 1}, {511, 0, CODE + 1, 512}, {512, 84, lay_a, 0}, {512, 85, lay_b, 0}};
    for (const auto& c : cases) {
        place(48);
        wr8(chicken(12), 0x09);
        wr16(w_hen_timers + 24, c.timer);
        wr8(w_frame_random, c.random);
        EXPECT_EQ(run(48, OP_CHICKEN), c.script) << c.timer << " " << int(c.random);
        EXPECT_EQ(rd16(w_hen_timers + 24), c.after) << c.timer;
        EXPECT_EQ(a16(48, ACTOR_WAIT), 1);
    }
    // A chick keeps no laying count.
    place(48);
    wr8(chicken(12), 0x05);
    wr16(w_hen_timers + 24, 512);
    EXPECT_EQ(run(48, OP_CHICKEN), CODE + 1);
    EXPECT_EQ(rd16(w_hen_timers + 24), 512);
}

// ---- Cows ----

TEST_F(AscrAnimalOpTest, CowsAtTheBarnDoorsAndTheSaleSpot) {
    // The ROM table holds 4 bytes per cow, an x word then a y word, so cow 3's entry starts at
    // offset 12.
    romb_put16(rom, 0x83CA44 + 4 * 3, 0x0123);  // cow 3's place in the barn
    romb_put16(rom, 0x83CA44 + 4 * 3 + 2, 0x0245);
    wr8(w_season, 2);
    struct {
        const char* name;
        u8 map, tile;
        bool asked;
        u8 happiness;
        u8 record_map;  // where the record is afterwards
        u16 x, y;
        u32 price;  // 0: no sale
    } cases[] = {
        {"out of the barn", 39, 194, false, 50, 2, 328, 376, 0},
        {"into the barn", 1, 225, false, 50, 39, 0x0123, 0x0245, 0},
        {"sold at 95", 2, 224, true, 95, 2, 64, 80, 500},
        {"sold at 96", 2, 224, true, 96, 2, 64, 80, 800},
        {"sold at 191", 2, 224, true, 191, 2, 64, 80, 800},
        {"sold at 192", 2, 224, true, 192, 2, 64, 80, 1000},
        {"no sale asked", 2, 224, false, 192, 2, 64, 80, 0},
        {"the barn's tile 224", 39, 224, true, 192, 2, 64, 80, 0},
    };
    for (const auto& c : cases) {
        place(27, 64, 80);
        set8(27, ACTOR_TILE_AHEAD, c.tile);
        wr8(w_map_id, c.map);
        wr8(cow(3), 0x09);
        wr8(cow(3) + 2, 2);
        wr8(cow(3) + 4, c.happiness);
        wr16(w_event_word(0), c.asked ? 0x0004 : 0);
        wr16(w_interaction, 0);
        wr24(w_sale_price, 0);
        run(27, OP_COW);
        EXPECT_EQ(rd8(cow(3) + 2), c.record_map) << c.name;
        EXPECT_EQ(rd16(cow(3) + 8), c.x) << c.name;
        EXPECT_EQ(rd16(cow(3) + 10), c.y) << c.name;
        // The actor is freed when the record moves to another map, and also when a cow on map 39
        // steps onto tile 194, even though the record then says map 2.
        const bool leaves = c.record_map != 2 || (c.map == 39 && c.tile == 194);
        EXPECT_EQ(a8(27, ACTOR_IN_USE_FIELD), leaves ? 0 : ACTOR_IN_USE) << c.name;
        EXPECT_EQ(rd24(w_sale_price), c.price) << c.name;
        if (c.price != 0) {
            EXPECT_EQ(rd16(w_interaction), 67) << c.name;
            EXPECT_EQ(rd8(w_sale_cow_slot), 27) << c.name;
            EXPECT_EQ(rd16(w_event_word(0)), 0) << c.name;
            EXPECT_EQ(a8(27, ACTOR_FLAGS), ACTOR_SHOWN) << c.name;
        } else {
            EXPECT_EQ(rd16(w_interaction), 0) << c.name;
        }
    }
}

TEST_F(AscrAnimalOpTest, TalkingToACowShowsItsStateAndPleasesItOnceADay) {
    for (u16 s : {12, 13, 14, 15, 94, 108, 112, 130, 131, 132, 133}) wrom_script(world, 0, s, {16});
    struct {
        u8 flags, days;
        u16 msg;
        u8 happiness;  // after the first talk of the day
    } cases[] = {{0x09, 0, 47, 101}, {0x19, 2, 48, 101}, {0x29, 2, 49, 101}, {0x49, 5, 50, 101}, {0x69, 0, 325, 101}};
    for (const auto& c : cases) {
        for (int talk = 0; talk < 2; ++talk) {
            place(24);
            meet(24, true);
            wr8(w_mode, MODE_FIELD);
            wr8(cow(0), c.flags);
            wr8(cow(0) + 3, c.days);
            if (talk == 0) {
                wr8(cow(0) + 1, 0);
                wr8(cow(0) + 4, 100);
            }
            // Name bytes +12 to +15 hold 0xA0 to 0xA3. The fourth glyph word, at +6, must read
            // 0x00A3, which shows one byte widened per 2-byte glyph.
            for (u16 i = 0; i < 4; ++i) wr8(cow(0) + 12 + i, static_cast<u8>(0xA0 + i));
            run(24, OP_COW);
            EXPECT_EQ(rd16(w_msg_id), c.msg) << int(c.flags);
            EXPECT_EQ(rd8(w_mode), MODE_MESSAGE);
            EXPECT_EQ(rd16(w_animal_name_glyphs + 6), 0x00A3);
            EXPECT_EQ(rd8(cow(0) + 1) & 0x04, 0x04);
            EXPECT_EQ(rd8(cow(0) + 4), c.happiness) << int(c.flags) << " talk " << talk;
        }
    }
}

TEST_F(AscrAnimalOpTest, ToolsOnACow) {
    for (u16 s : {10, 11, 12, 13, 14, 15, 104, 105, 106, 107}) wrom_script(world, 0, s, {16});
    struct {
        const char* name;
        u8 tool, flags, day, happiness, hits;
        u8 item;          // milk handed over
        u8 day_after, happiness_after, hits_after;
    } cases[] = {
        {"milk at 95", 14, 0x09, 0, 95, 0, 21, 0x02, 95, 0},
        {"milk at 96", 14, 0x09, 0, 96, 0, 22, 0x02, 96, 0},
        {"milk at 191", 14, 0x09, 0, 191, 0, 22, 0x02, 191, 0},
        {"milk at 192", 14, 0x09, 0, 192, 0, 23, 0x02, 192, 0},
        {"milked already", 14, 0x09, 0x02, 192, 0, 0, 0x02, 192, 0},
        {"milk a cranky cow", 14, 0x19, 0, 192, 0, 0, 0, 192, 0},
        {"milk a young cow", 14, 0x05, 0, 192, 0, 0, 0, 192, 0},
        {"brush", 15, 0x09, 0, 100, 0, 0, 0x01, 103, 0},
        {"brushed already", 15, 0x09, 0x01, 100, 0, 0, 0x01, 100, 0},
        {"hit", 2, 0x09, 0, 100, 4, 0, 0, 100, 5},
        {"hit at 10", 18, 0x05, 0, 100, 10, 0, 0, 100, 10},
        {"hit a sick cow", 1, 0x29, 0, 100, 4, 0, 0, 100, 4},
    };
    for (const auto& c : cases) {
        place(30);
        meet(30, false);
        set8(30, ACTOR_DIR, 2);
        // Bit 0x0040 of event word 0 is set in every tool case alongside the tool in hand.
        wr16(w_event_word(0), 0x0040);
        wr8(w_tool_hand, c.tool);
        wr8(w_item_carried, 0);
        wr8(cow(6), c.flags);
        // Bit 0x08 is kept in every expectation, so the tool's day bits are compared without any
        // settling step between.
        wr8(cow(6) + 1, static_cast<u8>(c.day | 0x08));  // resting: no settling after the tool
        wr8(cow(6) + 4, c.happiness);
        wr8(cow(6) + 5, c.hits);
        run(30, OP_COW);
        EXPECT_EQ(rd8(w_item_carried), c.item) << c.name;
        EXPECT_EQ(rd8(cow(6) + 1), c.day_after | 0x08) << c.name;
        EXPECT_EQ(rd8(cow(6) + 4), c.happiness_after) << c.name;
        EXPECT_EQ(rd8(cow(6) + 5), c.hits_after) << c.name;
    }
    // A hit from the side or the front picks the reaction by the cow's facing and age.
    place(30);
    meet(30, false);
    set8(30, ACTOR_DIR, 3);
    wr8(w_tool_hand, 3);
    wr8(cow(6), 0x03);
    wr8(cow(6) + 1, 0x08);
    // Facing 3, tool 3 and flags 0x03 select script 107. Registering the same script again returns
    // its address for the comparison.
    EXPECT_EQ(run(30, OP_COW), wrom_script(world, 0, 107, {16}));
}

TEST_F(AscrAnimalOpTest, ThePotionIsRefusedAt12CowsOrWhenUsedAlready) {
    for (u16 s : {12, 13, 14, 15}) wrom_script(world, 0, s, {16});
    struct {
        u8 cows;
        u16 used;
        bool bred;
    } cases[] = {{11, 0, true}, {12, 0, false}, {3, 0x0004, false}};
    for (const auto& c : cases) {
        place(25);
        meet(25, false);
        wr16(w_event_word(0), 0x0100);
        wr16(w_event_word(5), c.used);
        wr8(w_cow_count, c.cows);
        wr8(w_calf_days, 0);
        wr8(cow(1), 0x39);
        wr8(cow(1) + 1, 0x08);
        wr8(cow(1) + 3, 4);
        wr8(cow(1) + 4, 100);
        run(25, OP_COW);
        if (c.bred) {
            // Breeding turns flags 0x39 into 0x09, sets bit 0x80 of byte +1, sets the days at +3
            // and w_calf_days to 21, adds 10 happiness and sets the used bit.
            EXPECT_EQ(rd8(cow(1)), 0x09);
            EXPECT_EQ(rd8(cow(1) + 1), 0x88);
            EXPECT_EQ(rd8(cow(1) + 3), 21);
            EXPECT_EQ(rd8(cow(1) + 4), 110);
            EXPECT_EQ(rd8(w_cow_count), c.cows + 1);  // the calf counts at once
            EXPECT_EQ(rd8(w_calf_days), 21);
            EXPECT_EQ(rd16(w_event_word(5)), 0x0004);
        } else {
            EXPECT_EQ(rd8(cow(1)), 0x39) << int(c.cows);
            EXPECT_EQ(rd8(w_cow_count), c.cows);
            EXPECT_EQ(rd8(w_calf_days), 0);
        }
    }
    // The medicine cures a sick cow.
    place(25);
    meet(25, false);
    // Bit 0x0080 of event word 0 is the medicine. It turns flags 0x29 into 0x09 and zeroes the
    // days at +3.
    wr16(w_event_word(0), 0x0080);
    wr8(cow(1), 0x29);
    wr8(cow(1) + 3, 5);
    run(25, OP_COW);
    EXPECT_EQ(rd8(cow(1)), 0x09);
    EXPECT_EQ(rd8(cow(1) + 3), 0);
}

TEST_F(AscrAnimalOpTest, TheBellCallsCowsAndACrankyOneWalksAway) {
    for (u16 s : {94, 112}) wrom_script(world, 0, s, {16});
    wr16(w_player_x, 200);
    wr16(w_player_y, 200);
    struct {
        u16 x, y;
        u8 flags, mask;
    } cases[] = {
        {100, 180, 0x09, 4},   // left of the player, farther across: right
        {300, 180, 0x09, 8},
        {190, 100, 0x09, 1},   // above: down
        {150, 150, 0x09, 1},   // a tie goes to the vertical axis
        {100, 180, 0x19, 8},   // cranky: away
        {190, 300, 0x19, 1},
    };
    for (const auto& c : cases) {
        place(26, c.x, c.y);
        wr16(w_event_word(0), 0x0010);
        wr8(cow(2), c.flags);
        wr8(cow(2) + 1, 0x08);
        run(26, OP_COW);
        EXPECT_EQ(a8(26, ACTOR_DIR_MASK), c.mask) << c.x << "," << c.y;
        EXPECT_EQ(a8(26, ACTOR_STEPS_LEFT), 32);
        // The scratch word holds |x - 200|, the horizontal distance used in the comparison, for
        // example 100 for x = 100.
        EXPECT_EQ(rd16(w_scratch), static_cast<u16>(c.x > 200 ? c.x - 200 : 200 - c.x));
    }
    // Without the bell the player pushes a cow in contact the way he faces.
    place(26, 100, 100);
    meet(26, false);
    wr16(w_event_word(0), 0);
    wr8(cow(2), 0x09);
    // Player facing 3 gives mask 8, the same mask a cow to the player's right gets under the bell.
    wr16(w_player_facing, 3);
    run(26, OP_COW);
    EXPECT_EQ(a8(26, ACTOR_DIR_MASK), 8);
}

TEST_F(AscrAnimalOpTest, ACowChoosesWhatToDoOnceIn257Runs) {
    struct {
        u8 flags, random;
        u16 script;
        bool rests;
    } cases[] = {{0x09, 50, 94, true}, {0x09, 51, 81, false}, {0x09, 255, 85, false}, {0x29, 204, 109, false},
                 {0x19, 0, 112, true}, {0x05, 63, 116, true}, {0x05, 64, 118, false}, {0x03, 255, 123, false}};
    for (const auto& c : cases) {
        const u32 script = wrom_script(world, 0, c.script, {16});
        place(35);
        wr16(w_event_word(0), 0);
        wr8(cow(11), c.flags);
        // Resting choices set bit 0x08 of byte +1, and the other choices clear it, which is why
        // each case starts from the opposite state.
        wr8(cow(11) + 1, c.rests ? 0 : 0x08);
        wr16(w_cow_timers + 22, 256);
        wr8(w_frame_random, c.random);
        EXPECT_EQ(run(35, OP_COW), script) << int(c.flags) << " " << int(c.random);
        EXPECT_EQ(rd8(cow(11) + 1), c.rests ? 0x08 : 0) << int(c.flags);
        EXPECT_EQ(rd16(w_cow_timers + 22), 0);
    }
    // A pregnant cow makes no choice.
    place(35);
    wr8(cow(11), 0x49);
    wr16(w_cow_timers + 22, 256);
    EXPECT_EQ(run(35, OP_COW), CODE + 1);
}

// ---- Pets ----

TEST_F(AscrAnimalOpTest, TheFirstPetChoosesByItsStateEvery121Frames) {
    struct {
        u16 state;
        u8 random;
        u16 script;  // 0: none
        u16 state_after;
    } cases[] = {{0x01, 63, 61, 0x02}, {0x01, 152, 64, 0x10}, {0x01, 191, 71, 0x10}, {0x01, 192, 0, 0x01},
                 {0x02, 83, 65, 0x04}, {0x02, 167, 68, 0x02}, {0x02, 168, 0, 0x02}, {0x06, 0, 60, 0x05},
                 {0x08, 41, 65, 0x04}, {0x10, 63, 60, 0x01}, {0x20, 0, 0, 0x20}};
    for (const auto& c : cases) {
        const u32 script = c.script ? wrom_script(world, 0, c.script, {16}) : CODE + 1;
        place(22);
        wr16(w_pet_state, c.state);
        wr8(w_pet_a_timer, 120);
        wr8(w_frame_random, c.random);
        EXPECT_EQ(run(22, OP_PET_A), script) << c.state << " " << int(c.random);
        EXPECT_EQ(rd16(w_pet_state), c.state_after) << c.state << " " << int(c.random);
        EXPECT_EQ(rd8(w_pet_a_timer), 0);
    }
    // Below 120 the timer only advances, for example 119 becomes 120, and the pet's position is
    // copied to w_pet_x and w_pet_y.
    place(22, 40, 50);
    wr16(w_pet_state, 1);
    wr8(w_pet_a_timer, 119);
    EXPECT_EQ(run(22, OP_PET_A), CODE + 1);
    EXPECT_EQ(rd8(w_pet_a_timer), 120);
    EXPECT_EQ(rd16(w_pet_x), 40);
    EXPECT_EQ(rd16(w_pet_y), 50);
}

TEST_F(AscrAnimalOpTest, TheFirstPetIsPickedUpAndComesWhenCalled) {
    place(22);
    meet(22, true);
    wr8(w_pet_a_timer, 120);
    wr16(w_dog_hugs, 9);
    run(22, OP_PET_A);
    // Picking up frees the actor, sets player flag 0x0800 and counts a hug, 9 becoming 10. The
    // idle timer is left at 120.
    EXPECT_EQ(a8(22, ACTOR_IN_USE_FIELD), 0);
    EXPECT_EQ(rd16(w_player_flags), 0x0800);
    EXPECT_EQ(rd16(w_dog_hugs), 10);
    EXPECT_EQ(rd8(w_pet_a_timer), 120);  // no idle choice in that run
    // Carried already: not again.
    place(22);
    run(22, OP_PET_A);
    EXPECT_EQ(rd16(w_dog_hugs), 10);

    const u32 comes = wrom_script(world, 0, 63, {16});
    wr16(w_player_flags, 0);
    place(22, 300, 100);
    set8(22, ACTOR_CONTACT, 0);
    wr16(w_player_x, 100);
    wr16(w_player_y, 90);
    // Bit 0x0010 of event word 3 calls the pet. From (300, 100) to a player at (100, 90) it walks
    // left with mask 8 for 32 steps, and the scratch word holds the distance 200.
    wr16(w_event_word(3), 0x0010);
    wr8(w_pet_a_timer, 30);
    EXPECT_EQ(run(22, OP_PET_A), comes);
    EXPECT_EQ(a8(22, ACTOR_DIR_MASK), 8);
    EXPECT_EQ(a8(22, ACTOR_STEPS_LEFT), 32);
    EXPECT_EQ(rd8(w_pet_a_timer), 0);
    EXPECT_EQ(rd16(w_scratch), 200);
}

TEST_F(AscrAnimalOpTest, MountingTheGrownSecondPet) {
    tile_props(20, 0);
    tile_props(194, 0);
    tile_props(30, 1);
    const u32 idle = wrom_script(world, 0, 75, {16});
    wr8(w_pet_stage, 21);
    wr16(w_player_x, 120);
    wr16(w_player_y, 120);
    wr16(w_player_dir_saved, 0);  // facing down
    struct {
        const char* name;
        // The map is 64 cells per row. Row 8, columns 6 to 8, is filled with the case's tile,
        // while every other cell holds tile 20, which has props 0.
        u8 tile_ahead;     // the cells below the player
        bool actor_ahead;  // another actor in front of him
        bool mounts;
    } cases[] = {
        {"free", 20, false, true},
        {"exit tile", 194, false, false},
        {"blocked", 30, false, false},
        {"an actor ahead", 20, true, false},
    };
    for (const auto& c : cases) {
        for (u32 i = 0; i < 64 * 64; ++i) wr8(w_map_tiles + i, 20);
        for (u32 col = 6; col <= 8; ++col) wr8(w_map_tiles + 8 * 64 + col, c.tile_ahead);
        // Every slot is freed first, so only the pet, plus actor 5 in its own case, can stand in
        // front of the player.
        for (u32 s = 0; s < ACTOR_SLOT_COUNT; ++s) set8(s, ACTOR_IN_USE_FIELD, 0);
        if (c.actor_ahead) {
            // Actor 5 stands 30 below the player at (120, 120), who faces down.
            place(5, 120, 150);
        }
        place(23, 120, 100);
        meet(23, true);
        wr16(w_player_action, 0);
        wr16(w_event_word(1), 0);
        wr8(w_pet_b_timer, 120);
        wr8(w_frame_random, 0);
        const u32 after = run(23, OP_PET_B);
        EXPECT_EQ(rd16(w_player_action), c.mounts ? 23 : 0) << c.name;
        EXPECT_EQ(rd16(w_event_word(1)), 0x0010) << c.name;  // the player is at the pet
        // Not mounted: the idle choice runs in the same frame.
        EXPECT_EQ(after, c.mounts ? CODE + 1 : idle) << c.name;
        EXPECT_EQ(rd8(w_pet_b_timer), c.mounts ? 120 : 0) << c.name;
    }
}

TEST_F(AscrAnimalOpTest, TheSecondPetGrowsTurnsAndComes) {
    const u32 young = wrom_script(world, 0, 128, {16});
    const u32 young_comes = wrom_script(world, 0, 74, {16});
    const u32 turn = wrom_script(world, 0, 42, {16});
    wr8(w_pet_stage, 3);
    place(23);
    wr8(w_pet_b_timer, 120);
    // Stage 3 is below the grown stage 21 used elsewhere, so at timer 120 its idle choice is
    // script 128.
    EXPECT_EQ(run(23, OP_PET_B), young);
    wr8(w_pet_b_timer, 5);
    wr16(w_event_word(1), 0x0410);
    // With timer 5 and bit 0x0010 of event word 1, the young pet comes by script 74. That bit is
    // cleared, keeping 0x0400, and the timer resets.
    EXPECT_EQ(run(23, OP_PET_B), young_comes);
    EXPECT_EQ(rd16(w_event_word(1)), 0x0400);
    EXPECT_EQ(rd8(w_pet_b_timer), 0);

    wr8(w_pet_stage, 21);
    place(23);
    set8(23, ACTOR_DIR, 2);
    wr16(w_event_word(1), 0x0840);
    wr8(w_pet_b_timer, 5);
    // For the grown pet facing 2 with 0x0840 set, script 42 runs and both bits are cleared. The
    // timer advances from 5 to 6.
    EXPECT_EQ(run(23, OP_PET_B), turn);
    EXPECT_EQ(rd16(w_event_word(1)), 0);  // turned, and the ridden mark cleared by the idle step
    EXPECT_EQ(rd8(w_pet_b_timer), 6);

    // Getting off: exit tiles block the player again and the pet's actor goes.
    place(23);
    wr16(w_event_word(1), 0x0020);
    wr16(w_player_flags, 0);
    wr8(w_pet_b_timer, 5);
    run(23, OP_PET_B);
    // Bit 0x0020 of event word 1 is getting off. It leaves player flags at 0x0010, frees the pet's
    // actor, clears event word 1 and leaves the timer unchanged.
    EXPECT_EQ(rd16(w_player_flags), 0x0010);
    EXPECT_EQ(a8(23, ACTOR_IN_USE_FIELD), 0);
    EXPECT_EQ(rd16(w_event_word(1)), 0);
    EXPECT_EQ(rd8(w_pet_b_timer), 5);
}

}  // namespace
