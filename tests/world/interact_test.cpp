// The interaction framework: the handler table's bounds and the shared steps.
#include <gtest/gtest.h>

#include "game/flow/modes.h"
#include "game/world/interact.h"
#include "machine/bus.h"
#include "tests/support/text_rom.h"
#include "tests/world/world_fixture.h"

namespace {

using InteractTest = WorldTest;

// Every listed number leaves the step and the flags as set, including 0 and 37 as well as the
// out-of-range 88 through 255. The step is preset to 3 so that any handler work would show as a
// changed step.
TEST_F(InteractTest, NumbersAbove87RunNoHandler) {
    // Every number is safe to run; the empty handler changes nothing, not even the running bit.
    for (u32 n : {0u, 37u, 88u, 127u, 128u, 255u}) {
        // The number is stored as a byte, so 255 is the highest index the handler table can be
        // asked for.
        wr8(w_interaction, static_cast<u8>(n));
        wr8(w_interaction_step, 3);
        wr16(w_player_flags, INTERACT_RUNNING);
        interact_run_handler(wram, &cpu);
        EXPECT_EQ(rd8(w_interaction_step), 3) << n;
        EXPECT_EQ(rd16(w_player_flags), INTERACT_RUNNING) << n;
    }
    // Ending clears the whole flags word; only the running bit was set here, so the word reads 0
    // afterwards.
    interact_end(wram, &cpu);
    EXPECT_EQ(rd16(w_player_flags), 0);
    EXPECT_EQ(rd8(w_interaction), 255);  // the number stays after the end
}

// A step that opens a message and ends: the window is open in the same call, and the player's
// update is free again while it stays open.
TEST_F(InteractTest, AMessageOpensAndTheInteractionEndsUnderIt) {
    text_rom_add(rom);
    text_rom_message(rom, 5, {0x0041, 0xFFFF});
    wr8(w_msg_window_pos, 2);
    wr16(w_player_screen_y, 200);  // the player low on the screen: the window goes up (position 1)
    wr16(w_player_flags, INTERACT_RUNNING);
    // Showing the message and then ending in one call mirrors a handler's last step; the checks
    // below show that ending does not close the window.
    interact_show_message(wram, &cpu, 5);
    interact_end(wram, &cpu);
    EXPECT_EQ(rd8(w_mode), MODE_MESSAGE);
    EXPECT_EQ(rd16(w_msg_id), 5);
    // The window position was preset to 2, so reading 1 shows that the message chose its position
    // from the player's screen y.
    EXPECT_EQ(rd8(w_msg_window_pos), 1);
    EXPECT_TRUE(interact_message_open(wram, &cpu));
    EXPECT_EQ(rd16(w_player_flags), 0);
}

// B held under a first question closes the window without an answer and eats the frame's A press.
TEST_F(InteractTest, BCancelsTheFirstQuestion) {
    text_rom_add(rom);
    text_rom_message(rom, 5, {0x0041, 0xFFFF});
    wr16(w_player_flags, INTERACT_RUNNING);
    interact_show_message(wram, &cpu, 5);
    // B is in the pressed word but not in the held word, so nothing is cancelled: the check reads
    // only the held buttons.
    wr16(w_joy1_held, JOY_A);
    wr16(w_joy1_pressed, JOY_A | JOY_B);
    EXPECT_FALSE(interact_cancel_by_b(wram, &cpu));
    EXPECT_EQ(rd8(w_mode), MODE_MESSAGE);
    EXPECT_EQ(rd16(w_player_flags), INTERACT_RUNNING);

    // Now B is held: the cancel succeeds, the window closes with its flags cleared, and A is
    // dropped from the pressed word so that this frame's press cannot act on the field.
    wr16(w_joy1_held, JOY_A | JOY_B);
    EXPECT_TRUE(interact_cancel_by_b(wram, &cpu));
    EXPECT_EQ(rd8(w_mode), MODE_FIELD);
    EXPECT_EQ(rd8(w_msg_flags), 0);
    EXPECT_EQ(rd16(w_joy1_pressed), JOY_B);
    EXPECT_EQ(rd16(w_player_flags), 0);
}

// The counter is w_interaction_sub: each call steps it once and reports whether it has reached the
// target, so from 0 the 32nd call is the first true one.
TEST_F(InteractTest, CountToCountsFromTheStepsStartAndWraps) {
    wr8(w_interaction_sub, 0);
    for (u32 k = 1; k < 32; ++k) EXPECT_FALSE(interact_count_to(wram, &cpu, 32)) << k;
    EXPECT_TRUE(interact_count_to(wram, &cpu, 32));

    // The counter is eight bits: from 255 the first call wraps to 0 and matches, and the next
    // match takes a full 256 calls.
    wr8(w_interaction_sub, 255);
    EXPECT_TRUE(interact_count_to(wram, &cpu, 0));  // 255 wraps to 0
    u32 calls = 0;
    while (!interact_count_to(wram, &cpu, 0)) ++calls;
    EXPECT_EQ(calls + 1, 256u);
}

TEST_F(InteractTest, PayingAndThePasture) {
    struct {
        u32 money;
        u16 price;
        bool paid;
        u32 after;
    } cases[] = {{500, 500, true, 0}, {499, 500, false, 499}, {70000, 65535, true, 4465}};
    for (const auto& c : cases) {
        wr24(w_money, c.money);
        // The price is passed as its negation in 16 bits, e.g. 500 as 0xFE0C. Money is 24-bit and
        // is only taken when it covers the price: 70000 - 65535 = 4465.
        EXPECT_EQ(interact_pay(wram, &cpu, static_cast<u16>(0x10000 - c.price)), c.paid) << c.money;
        EXPECT_EQ(rd24(w_money), c.after) << c.money;
        // The bank byte of w_src_ptr ends as 0xFF whether or not the payment went through.
        EXPECT_EQ(rd8(w_src_ptr + 2), 0xFF);
    }

    wr16(w_grass_sown, 80);
    EXPECT_TRUE(interact_pasture_check(wram, &cpu, 2, 3));  // 16 x 5 = 80
    EXPECT_EQ(rd16(w_scratch), 80);
    EXPECT_EQ(rd16(w_scratch + 2), 48);
    // Three and three make 6 animals, which need 16 x 6 = 96 tiles, more than the 80 sown.
    EXPECT_FALSE(interact_pasture_check(wram, &cpu, 3, 3));
}

TEST_F(InteractTest, PlayerStepsAndWindows) {
    wr8(w_interaction_step, 2);
    wr8(w_mode, 1);
    // Only mode 2 counts as an open window here; mode 1 does not.
    EXPECT_FALSE(interact_message_open(wram, &cpu));
    wr8(w_msg_flags, 0x01);
    wr16(w_bg2_scroll_y, 0x44);
    // Opening the list sets mode 3, adds 0x20 to the message flags while keeping bit 0, zeroes the
    // BG2 vertical scroll and advances the step from 2 to 3.
    interact_open_list(wram, &cpu);
    EXPECT_EQ(rd8(w_mode), 3);
    EXPECT_EQ(rd8(w_msg_flags), 0x21);
    EXPECT_EQ(rd16(w_bg2_scroll_y), 0);
    EXPECT_EQ(rd8(w_interaction_step), 3);
    wr8(w_mode, 2);
    EXPECT_TRUE(interact_message_open(wram, &cpu));

    wr16(w_player_flags, 0x0040);
    // Setting an action adds 0x0080 to the flags while keeping 0x0040, and writes the direction to
    // both the facing and the dir words.
    interact_set_action(wram, &cpu, 14, 3);
    EXPECT_EQ(rd16(w_player_flags), 0x00C0);
    EXPECT_EQ(rd16(w_player_action), 14);
    EXPECT_EQ(rd16(w_player_facing), 3);
    EXPECT_EQ(rd16(w_player_dir), 3);

    // A pose always forces action 25; the applied word shows the pose reaches the sprite within
    // the same call.
    interact_set_pose(wram, &cpu, 0x0123);
    EXPECT_EQ(rd16(w_player_action), 25);
    EXPECT_EQ(rd16(w_player_anim), 0x0123);
    EXPECT_EQ(rd16(w_player_anim_applied), 0x0123);  // the pose reached the player's sprite

    wr16(w_event_word(0), 0x8001);
    // The flag is ORed into event word 0, so 0x8001 | 0x0030 = 0x8031.
    interact_set_story_flag(wram, &cpu, 0x0030);
    EXPECT_EQ(rd16(w_event_word(0)), 0x8031);

    // The record test reads the byte at w_src_ptr and masks it: 0x12 & 0x02 is set and 0x12 & 0x04
    // is clear. Y is preset to 9 and reads 0 afterwards, so the test reads the byte at offset 0.
    wr24(w_src_ptr, 0x7E1000);
    wr8(0x7E1000, 0x12);
    cpu.y = 9;
    EXPECT_TRUE(interact_record_test(wram, &cpu, 0x02));
    EXPECT_FALSE(interact_record_test(wram, &cpu, 0x04));
    EXPECT_EQ(cpu.y, 0);
}

TEST_F(InteractTest, ActorsTheStepsStart) {
    const u32 buyer = wrom_script(world, 0, 33, {16});
    const u32 villager = wrom_script(world, 0, 5, {16});
    wrom_sprite_anim(world, 12);

    // A restart frees the living actor's sprite before the fresh spawn.
    set8(11, ACTOR_IN_USE_FIELD, 1);
    set8(11, ACTOR_FLAGS, ACTOR_SHOWN | ACTOR_SPRITE_NEW);
    set16(11, ACTOR_ANIM, 12);
    set16(11, ACTOR_X, 99);
    // One update and one frame give actor 11 a live sprite record, which the restart must then
    // free.
    select(11);
    actor_update(wram, &cpu);
    frame();
    const u16 record = a16(11, ACTOR_SPRITE);
    ASSERT_TRUE(spr_live(record));
    // Restarting actor 11 on script 5 frees its sprite, zeroes its flags and x, and leaves its
    // slot byte equal to its own index.
    interact_actor_restart(wram, &cpu, 11, 5);
    EXPECT_FALSE(spr_live(record));
    EXPECT_EQ(script_of(11), villager);
    EXPECT_EQ(a8(11, ACTOR_FLAGS), 0);
    EXPECT_EQ(a16(11, ACTOR_X), 0);
    EXPECT_EQ(a8(11, ACTOR_SLOT), 11);

    wr8(w_interaction_step, 0);
    // The sale start puts the buyer's script 33 on actor 7 and advances the step from 0 to 1.
    interact_sale_start(wram, &cpu);
    EXPECT_EQ(script_of(7), buyer);
    EXPECT_EQ(rd8(w_interaction_step), 1);

    wr8(w_sale_cow_slot, 11);
    set8(11, ACTOR_FLAGS, ACTOR_SHOWN);
    // The wander call takes the address of a byte holding the slot; it makes that actor current
    // and adds the wandering, motion and tile-probe flags to SHOWN.
    interact_actor_wander(wram, &cpu, w_sale_cow_slot);
    EXPECT_EQ(current(), rec(11));
    EXPECT_EQ(a8(11, ACTOR_FLAGS), ACTOR_SHOWN | ACTOR_WANDERS | ACTOR_MOTION | ACTOR_TILE_PROBE);
}

TEST_F(InteractTest, RemovingAnAnimalFreesItsRecordAndWalksItOff) {
    const u32 leave = wrom_script(world, 0, 34, {16});
    const u32 cow = 0x7EC1C6 + 16 * 2;
    wr8(cow, 0x09);
    wr8(cow + 4, 200);
    wr8(w_cow_count, 3);
    wr8(w_sale_cow_slot, 26);
    set8(26, ACTOR_IN_USE_FIELD, 1);
    set8(26, ACTOR_FLAGS, ACTOR_SHOWN | ACTOR_WANDERS);
    set16(26, ACTOR_X, 320);
    set8(26, ACTOR_SLOT, 26);
    wr8(w_interaction_sub, 9);
    // Slot 26 names cow record 2. The actor gets the leaving script 33's neighbour 34 and loses
    // WANDERS but keeps its x; the record's first byte is cleared while byte 4 stays; the count
    // drops; the step jumps to 4 and the sub counter resets.
    interact_remove_animal(wram, &cpu, ANIMAL_KINDS[ANIMAL_KIND_COW]);
    EXPECT_EQ(script_of(26), leave);
    EXPECT_EQ(a8(26, ACTOR_FLAGS), ACTOR_SHOWN);
    EXPECT_EQ(a16(26, ACTOR_X), 320);
    EXPECT_EQ(rd8(cow), 0);
    EXPECT_EQ(rd8(cow + 4), 200);
    EXPECT_EQ(rd8(w_cow_count), 2);
    EXPECT_EQ(rd8(w_interaction_step), 4);
    EXPECT_EQ(rd8(w_interaction_sub), 0);

    // A slot byte beyond the actor table names no animal: no record is touched.
    wr8(cow, 0x09);
    // Slot 60 would fall on record 36 past the cows; that byte stays 0, and the count and step are
    // left as they were.
    wr8(w_sale_cow_slot, 60);
    interact_remove_animal(wram, &cpu, ANIMAL_KINDS[ANIMAL_KIND_COW]);
    EXPECT_EQ(rd8(cow), 0x09);
    EXPECT_EQ(rd8(0x7EC1C6 + 16 * 36), 0);
    EXPECT_EQ(rd8(w_cow_count), 2);
    EXPECT_EQ(rd8(w_interaction_step), 4);
}

}  // namespace
