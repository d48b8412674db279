// The bodies and helpers the script instructions share: talking, the scripted buttons, picking up
// and taking away, the pets' and cows' script choices, and the compares.
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/modes.h"
#include "tests/support/text_rom.h"
#include "tests/world/world_fixture.h"

namespace {

// Jump targets in these tests lie below this address, so a pointer below CODE shows a jump and one
// above it shows a step past the operands.
constexpr u32 CODE = 0x84D000;  // where a body's instruction lies
constexpr u16 SCRIPTS = 140;    // group 0 scripts 0..139, one byte each

// Actor 7, in use in its own slot, runs from CODE; script_addr maps each group-0 script number to
// where that script was written.
class AscrBodyTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Each script is the single byte 16; pushing in order keeps index s equal to script s.
        for (u16 s = 0; s < SCRIPTS; ++s) script_addr.push_back(wrom_script(world, 0, s, {16}));
        // The talk case expects ACTOR_ANIM 15 after the actor turns to direction 3, the fourth
        // entry here.
        standing = wrom_anim_table(world, {{{12, 0}, {13, 0}, {14, 0}, {15, 1}}});
        set8(7, ACTOR_IN_USE_FIELD, 1);
        set8(7, ACTOR_SLOT, 7);
        set16(7, ACTOR_ANIM_TABLE, standing);
        at(7, CODE);
    }
    // Slot `slot` current, with the running script's pointer at `code`.
    void at(u16 slot, u32 code) {
        select(slot);
        wr24(w_script_ptr, code);
    }
    u32 ptr() const { return rd24(w_script_ptr); }
    // The group-0 script number of the current actor's script pointer, or -1.
    int script_no(u32 slot) const {
        for (u16 s = 0; s < SCRIPTS; ++s)
            if (script_addr[s] == script_of(slot)) return s;
        return -1;
    }
    // The player free, touching actor 7 and pressing A.
    void player_talks() {
        // The baseline each case then edits; the 0x8000 talk case shows that 0x0080 is the press
        // that counts.
        set8(7, ACTOR_CONTACT, 1);
        wr16(w_player_action, 0);
        wr16(w_player_flags, 0);
        wr16(w_event_word(3), 0);
        wr16(w_joy1_pressed, 0x0080);
        wr8(w_item_carried, 0);
    }

    std::vector<u32> script_addr;
    u16 standing = 0;
};

TEST_F(AscrBodyTest, TalkStartsTheScriptTalkAtTheRightTarget) {
    // Op 45, then two 16-bit targets low byte first, landing in bank 0x84; one target ends the
    // instruction at CODE+3, two at CODE+5.
    wrom_bytes(world, CODE, {45, 0x00, 0xA1, 0x00, 0xA2});
    struct Case {
        const char* name;
        u8 targets;
        u8 contact;
        u16 action;
        u8 item;
        u16 pressed;
        u32 next;
    } cases[] = {
        {"one target", 1, 1, 0, 0, 0x0080, 0x84A100},
        {"giving an item", 2, 1, 5, 16, 0x0080, 0x84A200},
        {"holding an item, not giving", 2, 1, 4, 16, 0x0080, 0x84A100},
        {"giving nothing", 2, 1, 5, 0, 0x0080, 0x84A100},
        {"not touching", 2, 0, 0, 0, 0x0080, CODE + 5},
        {"no A press", 1, 1, 0, 0, 0x8000, CODE + 3},
        {"using a tool", 1, 1, 10, 0, 0x0080, CODE + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player_talks();
        set8(7, ACTOR_CONTACT, c.contact);
        wr16(w_player_action, c.action);
        wr8(w_item_carried, c.item);
        wr16(w_joy1_pressed, c.pressed);
        wr8(w_item_given, 0);
        wr8(w_interaction, 0);
        wr16(w_player_facing, 2);
        set16(7, ACTOR_WAIT, 0);
        at(7, CODE);
        ascr_on_talk(wram, &cpu, c.targets);
        // Both targets lie below CODE and every fall-through lies above it, so the pointer alone
        // tells whether talking began.
        const bool talks = c.next < CODE;
        EXPECT_EQ(ptr(), c.next);
        EXPECT_EQ(a16(7, ACTOR_WAIT), 1);
        EXPECT_EQ(rd8(w_interaction), talks ? 86 : 0);
        EXPECT_EQ(rd16(w_player_flags), talks ? 0x0040 : 0);
        // Only action 5 with an item in hand takes the second target and records the item as
        // given; action 4, or nothing carried, takes the first.
        EXPECT_EQ(rd8(w_item_given), c.next == 0x84A200 ? 16 : 0);
        EXPECT_EQ(rd8(w_item_carried), c.item);
        if (talks) {
            EXPECT_EQ(rd16(w_player_action), 0);
            EXPECT_EQ(a8(7, ACTOR_DIR), 3);         // facing the player who faces right
            EXPECT_EQ(a16(7, ACTOR_ANIM), 15);
            EXPECT_EQ(a8(7, ACTOR_CONTACT), 0);
            EXPECT_EQ(a8(7, ACTOR_FLAGS), ACTOR_ANIM_CHANGED | ACTOR_HOLD);
        }
    }
}

TEST_F(AscrBodyTest, AMessageInstructionOpensTheWindowAndYields) {
    text_rom_add(rom);
    text_rom_message(rom, 0x0105, {0x0041, 0xFFFF});
    // Message 0x0105 low byte first, then window position 2; the trailing 4 lies past the
    // instruction, which ends at CODE+4.
    wrom_bytes(world, CODE, {28, 0x05, 0x01, 2, 4});
    ascr_message_body(wram, &cpu);
    EXPECT_EQ(ptr(), CODE + 4);
    EXPECT_EQ(a16(7, ACTOR_WAIT), 1);
    EXPECT_EQ(rd8(w_mode), MODE_MESSAGE);
    EXPECT_EQ(rd8(w_msg_window_pos), 2);
    EXPECT_EQ(rd16(w_msg_id), 0x0105);
}

TEST_F(AscrBodyTest, ScriptedButtonsHoldForTheFramesThenGoOn) {
    // Index 2 picks 0x0400; the extended form adds the fifth word, 0x0080, giving 0x0480.
    wrom_words(world, SCRIPT_PAD_MASKS, {0x0100, 0x0200, 0x0400, 0x0800, 0x0080});
    for (bool extended : {false, true}) {
        for (u16 frames : {0, 2}) {
            wrom_bytes(world, CODE, {58, 2, wrom_lo(frames), wrom_hi(frames)});
            wr16(w_player_flags, 0);
            wr16(w_player_action, 1);
            at(7, CODE);
            u32 runs = 0;
            // Each run acts as a new frame with the wait cleared; 10 runs cap the loop if the
            // pointer never leaves CODE.
            do {
                set16(7, ACTOR_WAIT, 0);
                ascr_press_buttons(wram, &cpu, extended);
                ++runs;
                // While 0x1000 is set, the pad holds the mask, the pointer stays put and the actor
                // yields.
                if (rd16(w_player_flags) & 0x1000) {
                    EXPECT_EQ(rd16(w_script_pad), extended ? 0x0480 : 0x0400);
                    EXPECT_EQ(ptr(), CODE);
                    EXPECT_EQ(a16(7, ACTOR_WAIT), 1);
                }
            } while (ptr() == CODE && runs < 10);
            // A count of 0 takes two runs, and a count of 2 takes four.
            EXPECT_EQ(runs, frames + 2u);
            EXPECT_EQ(ptr(), CODE + 4);
            EXPECT_EQ(a16(7, ACTOR_WAIT), 0);  // the last run goes on in the same frame
            EXPECT_EQ(rd16(w_script_pad), 0);
            // Finishing clears the pad and the player action that was set to 1 above.
            EXPECT_EQ(rd16(w_player_action), 0);
        }
    }
}

TEST_F(AscrBodyTest, PickingUpAndTakingAwayNeedAFreePlayer) {
    struct Case {
        const char* name;
        u16 action, flags;
        u8 item;
        bool carry, carry_short, take;
    } cases[] = {
        {"free", 0, 0, 0, true, true, true},
        {"riding the second pet", 23, 0, 0, false, true, true},
        {"carrying the first pet", 0, 0x0800, 0, false, true, false},
        {"hands full", 0, 0, 9, false, false, false},
        {"noon scene pending", 0, 0x0004, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player_talks();
        wr16(w_player_action, c.action);
        wr16(w_player_flags, c.flags);
        wr8(w_item_carried, c.item);
        at(7, CODE);
        // Riding the second pet (action 23) blocks only the full carry test; carrying the first
        // pet (0x0800) blocks carrying and taking; item 9 in hand or flag 0x0004 blocks all three.
        EXPECT_EQ(ascr_can_carry(wram, &cpu), c.carry);
        EXPECT_EQ(ascr_carry_conds_hold(wram, &cpu, ASCR_CARRY_CONDS_SHORT), c.carry_short);

        // A take frees actor 7 and adds ACTOR_SPRITE_DROP, so both are restored each case; a take
        // also writes its argument 4 to event word 3.
        set8(7, ACTOR_IN_USE_FIELD, 1);
        set8(7, ACTOR_FLAGS, ACTOR_SHOWN);
        set16(7, ACTOR_WAIT, 0);
        wr16(w_event_word(3), 0);
        ascr_take_on_button(wram, &cpu, 4);
        // Taken or not, the body moves one byte and yields.
        EXPECT_EQ(ptr(), CODE + 1);
        EXPECT_EQ(a16(7, ACTOR_WAIT), 1);
        EXPECT_EQ(a8(7, ACTOR_IN_USE_FIELD), c.take ? 0 : 1);
        EXPECT_EQ(a8(7, ACTOR_FLAGS), c.take ? ACTOR_SHOWN | ACTOR_SPRITE_DROP : ACTOR_SHOWN);
        EXPECT_EQ(rd16(w_event_word(3)), c.take ? 4 : 0);
    }

    set8(7, ACTOR_IN_USE_FIELD, 1);
    ascr_carry_actor(wram, &cpu, 41, true);
    // Carrying records slot 7, frees its record, puts item 41 in hand and sets player action 4.
    EXPECT_EQ(rd8(w_carried_actor), 7);
    EXPECT_EQ(a8(7, ACTOR_IN_USE_FIELD), 0);
    EXPECT_EQ(rd8(w_item_carried), 41);
    EXPECT_EQ(rd16(w_player_action), 4);
}

TEST_F(AscrBodyTest, ThePetChoosesByThreshold) {
    // Value 255 skips the first entry of this list and takes the second: script 6, state 0x0010.
    const std::array<SpawnChoice, 2> any = {{{10, 5, 0, 0}, {256, 6, 0xFFFF, 0x0010}}};
    struct Case {
        std::span<const SpawnChoice> list;
        u16 value;
        int script;  // -1: no spawn
        u16 state;
    } cases[] = {
        {ASCR_SPAWN_CHOICES_C, 41, 61, 0x0072},
        {ASCR_SPAWN_CHOICES_C, 0x012A, 69, 0x0078},  // only the low byte counts
        {ASCR_SPAWN_CHOICES_C, 125, 67, 0x0074},
        {ASCR_SPAWN_CHOICES_C, 126, -1, 0x0074},
        {ASCR_SPAWN_CHOICES_A, 63, 60, 0x0065},
        {ASCR_SPAWN_CHOICES_B, 84, -1, 0x0074},
        {any, 255, 6, 0x0010},
    };
    for (const Case& c : cases) {
        // Slot 22 is emptied each case, so script_no(22) stays -1 unless the body spawns there.
        set8(22, ACTOR_IN_USE_FIELD, 0);
        wr24(rec(22) + ACTOR_SCRIPT, 0);
        wr16(w_pet_state, 0x0074);
        at(7, CODE);
        ascr_spawn_by_threshold(wram, &cpu, c.value, c.list);
        // The values 41 and 0x2A are one apart yet give scripts 61 and 69, so list C changes its
        // choice between them.
        EXPECT_EQ(script_no(22), c.script) << c.value;
        EXPECT_EQ(rd16(w_pet_state), c.state) << c.value;
        // A spawn leaves slot 22 current; no spawn leaves actor 7 current and the state at 0x0074.
        EXPECT_EQ(current(), c.script < 0 ? rec(7) : rec(22));
    }
}

TEST_F(AscrBodyTest, RestartTowardThePlayerRequestsTheLongerAxis) {
    struct Case {
        u16 px, py;
        u8 mask;
    } cases[] = {
        {50, 90, 8},    // the player is left: go left
        {150, 95, 4},   // right
        {105, 40, 2},   // above: up
        {100, 160, 1},  // below: down
        {130, 130, 1},  // equal distances: along y
    };
    for (const Case& c : cases) {
        // Actor 7 stands at (100,100); at (130,130) both distances are 30, and the tie goes to y,
        // mask 1.
        set16(7, ACTOR_X, 100);
        set16(7, ACTOR_Y, 100);
        wr16(w_player_x, c.px);
        wr16(w_player_y, c.py);
        wr8(w_pet_b_timer, 9);
        at(7, CODE);
        ascr_respawn_toward_player(wram, &cpu, 33);
        EXPECT_EQ(a8(7, ACTOR_DIR_MASK), c.mask) << c.px << "," << c.py;
        // Restarting with script 33 also sets 32 steps and clears the pet timer that was set to 9.
        EXPECT_EQ(a8(7, ACTOR_STEPS_LEFT), 32);
        EXPECT_EQ(script_no(7), 33);
        EXPECT_EQ(ptr(), script_addr[33]);
        EXPECT_EQ(rd8(w_pet_b_timer), 0);
    }
}

TEST_F(AscrBodyTest, ACowsStateChoosesItsScript) {
    const u32 cow = 0x7EC1C6 + 16 * 2;  // slot 26's record
    set8(26, ACTOR_IN_USE_FIELD, 1);
    set8(26, ACTOR_SLOT, 26);
    struct Case {
        u8 flags, dir;
        int settle;  // the script ascr_cow_settle restarts with, -1 none
        int pick;    // the script ascr_cow_pick_script restarts with, -1 none
        bool pick_result;
    } cases[] = {
        {0x08, 1, 94, 13, true},    // grown: idle script 12 + direction
        {0x48, 4, -1, 130, true},   // grown and pregnant; direction 4 takes the base
        {0x28, 0, 108, -1, true},   // sick
        {0x18, 0, 112, -1, true},   // cranky
        {0x04, 2, 116, 98, false},  // young
        {0x02, 3, 120, 103, false}, // calf
        {0x00, 0, -1, 12, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.flags));
        // Byte 0 holds the cow's flags and byte 1 its rest state; settle writes 0x08 to byte 1 and
        // clears the timer word that was set to 77.
        wr8(cow, c.flags);
        wr8(cow + 1, 0);
        wr16(w_cow_timers + 4, 77);
        set8(26, ACTOR_DIR, c.dir);
        wr24(rec(26) + ACTOR_SCRIPT, 0);
        at(26, CODE);
        wr24(w_src_ptr, cow);
        ascr_cow_settle(wram, &cpu);
        EXPECT_EQ(script_no(26), c.settle);
        EXPECT_EQ(rd8(cow + 1), 0x08);
        EXPECT_EQ(rd16(w_cow_timers + 4), 0);

        // With byte 1 at 0x08, a second settle restarts nothing and keeps the timer.
        wr16(w_cow_timers + 4, 77);
        wr24(rec(26) + ACTOR_SCRIPT, 0);
        ascr_cow_settle(wram, &cpu);  // already resting: nothing
        EXPECT_EQ(script_no(26), -1);
        EXPECT_EQ(rd16(w_cow_timers + 4), 77);

        // The young and calf cases return false yet restart (98, 103); the sick and cranky cases
        // return true without a restart.
        EXPECT_EQ(ascr_cow_pick_script(wram, &cpu), c.pick_result);
        EXPECT_EQ(script_no(26), c.pick);
    }

    wr16(w_cow_timers + 4, 0);
    u32 trues = 0;
    // Starting from 0, 514 ticks give two true results and end back at 0: one per 257 ticks.
    for (u32 k = 0; k < 257 * 2; ++k) trues += ascr_cow_timer_tick(wram, &cpu);
    EXPECT_EQ(trues, 2u);
    EXPECT_EQ(rd16(w_cow_timers + 4), 0);
}

TEST_F(AscrBodyTest, PuttingDownTheChickenAndThePet) {
    // Record 3's home is the fourth word pair, (300, 400); hen records are 8 bytes apart.
    wrom_words(world, ASCR_CHICKEN_HOMES, {0, 0, 0, 0, 0, 0, 300, 400});  // chicken record 3
    const u32 hen = 0x7EC286 + 8 * 3;
    wr8(hen, 0x29);
    wr8(w_carried_actor, 39);
    wr8(w_item_carried, 37);
    // Putting down clears 0x20 (0x29 to 0x09), stores 40 for carried actor 39, places the hen 16
    // right of home at (316, 400) and empties the hand.
    ascr_chicken_to_coop(wram, &cpu);
    EXPECT_EQ(rd8(hen), 0x09);
    EXPECT_EQ(rd8(hen + 1), 40);
    EXPECT_EQ(rd16(hen + 4), 316);
    EXPECT_EQ(rd16(hen + 6), 400);
    EXPECT_EQ(rd8(w_item_carried), 0);

    wr8(w_season, 2);
    wr16(w_player_flags, 0x0840);
    // With season 2 and 0x0800 cleared from 0x0840, the pet gets maps value 2 at (120, 424).
    EXPECT_TRUE(ascr_pet_to_farm(wram, &cpu));
    EXPECT_EQ(rd16(w_player_flags), 0x0040);
    EXPECT_EQ(rd8(w_pet_maps), 2);
    EXPECT_EQ(rd16(w_pet_x), 120);
    EXPECT_EQ(rd16(w_pet_y), 424);
    wr16(w_pet_x, 1);
    // With w_pet_x already 1, the body returns false and moves nothing.
    EXPECT_FALSE(ascr_pet_to_farm(wram, &cpu));
    EXPECT_EQ(rd16(w_pet_x), 1);
}

TEST_F(AscrBodyTest, CompareHelpers) {
    wr16(w_scratch + 6, 0x5555);
    // Both orders give 20, but only 10 against 30 writes 1 to the second output; 30 against 10
    // leaves 0x5555 there.
    ascr_abs_diff(wram, &cpu, 10, 30, w_scratch + 4, w_scratch + 6);
    EXPECT_EQ(rd16(w_scratch + 4), 20);
    EXPECT_EQ(rd16(w_scratch + 6), 1);
    wr16(w_scratch + 6, 0x5555);
    ascr_abs_diff(wram, &cpu, 30, 10, w_scratch + 4, w_scratch + 6);
    EXPECT_EQ(rd16(w_scratch + 4), 20);
    EXPECT_EQ(rd16(w_scratch + 6), 0x5555);

    wr24(w_money, 0x010000);
    wr24(w_src_ptr, w_money);
    // Against the purse of 0x010000, values up to and including it compare true, and one above
    // compares false.
    for (auto [k, expected] : {std::pair{0x00FFFFu, true}, {0x010000u, true}, {0x010001u, false}}) {
        wr24(w_scratch, k);
        EXPECT_EQ(ascr_cmp24(wram, &cpu, w_scratch), expected) << k;
    }
}

}  // namespace
