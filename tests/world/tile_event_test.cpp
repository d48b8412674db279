// Pressing A on a cell: interactions, messages, closed exits, pick-ups and the actor probe; the
// interaction handlers of map spots.
#include <gtest/gtest.h>

#include <string>

#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/world/actor.h"
#include "game/world/interact.h"
#include "game/world/interact_map.h"
#include "game/world/tile_event.h"
#include "game/world/tile_seq.h"
#include "machine/machine.h"
#include "sound/apu.h"
#include "tests/support/standin_rom.h"
#include "tests/world/map_fixture.h"

namespace {

// Fixture for pressing A on a cell: the tile table points at TROM_INFO, and player action 7 is set
// so each test can see whether a press zeroed or replaced it.
class TileEventTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        wr24(w_tile_table_ptr, TROM_INFO);
        wr16(w_player_action, 7);
    }
    void press(u8 code) {
        // Carry is cleared first, so a set carry after the run comes from map_tile_event alone.
        cpu.flag_c = 0;
        run(map_tile_event, 0, code, 0);
    }
    bool running() const { return (rd16(w_player_flags) & INTERACT_RUNNING) != 0; }
    // A message counts as opened when the mode is 2 and the message id matches.
    bool message_opened(u16 number) const { return rd8(w_mode) == 2 && rd16(w_msg_id) == number; }
    void close_message() {
        // Mode 1 and id 0 undo an opened message, so the next press starts clean.
        wr8(w_mode, 1);
        wr16(w_msg_id, 0);
    }
};

// Info entry {5, 0, ...}: a second byte of 0 keeps interaction 5 from starting and leaves action 7
// untouched. With 1 it starts, and the step, the sub-step and the action are all zeroed.
TEST_F(TileEventTest, InteractionCellsStartTheirInteractionWhenEnabled) {
    trom_info(rom, TROM_INFO, 240, {5, 0, 0, 0});
    press(240);
    EXPECT_FALSE(running());
    EXPECT_EQ(rd16(w_player_action), 7);

    wr8(w_interaction_step, 9);
    wr8(w_interaction_sub, 9);
    trom_info(rom, TROM_INFO, 240, {5, 1, 0, 0});
    press(240);
    EXPECT_TRUE(running());
    EXPECT_EQ(rd8(w_interaction), 5);
    EXPECT_EQ(rd8(w_interaction_step), 0);
    EXPECT_EQ(rd8(w_interaction_sub), 0);
    EXPECT_EQ(rd16(w_player_action), 0);

    // The population code's start takes the number from A's low byte.
    wr16(w_player_flags, 0);
    // Flags cleared and action back at 7, so the effects of interact_start can be seen on their
    // own.
    wr16(w_player_action, 7);
    run(interact_start, 0x1242, 0, 0);
    EXPECT_EQ(rd8(w_interaction), 0x42);
    EXPECT_TRUE(running());
    EXPECT_EQ(rd16(w_player_action), 0);
}

// Codes 224 and 239 set carry with no info entry. In seasons 2 and 3, the eight listed codes set
// carry and pick nothing up, even though their entries ({0x33, 0x80}) make pick-up spots in season
// 1.
TEST_F(TileEventTest, InertCodesAndTheSeasonalBlockSetCarry) {
    for (u8 code : {56, 57, 82, 83, 96, 97, 110, 111}) trom_info(rom, TROM_INFO, code, {0x33, 0x80, 0, 0});
    for (u8 code : {224, 239}) {
        press(code);
        EXPECT_EQ(cpu.flag_c, 1) << int(code);
    }
    for (u8 season : {2, 3}) {
        wr8(w_season, season);
        for (u8 code : {56, 57, 82, 83, 96, 97, 110, 111}) {
            press(code);
            EXPECT_EQ(cpu.flag_c, 1) << int(season) << " " << int(code);
            EXPECT_EQ(rd8(w_pickup_tile), 0);
        }
    }
    // In spring and summer they are cells like any other: here pick-up spots.
    wr8(w_season, 1);
    press(97);
    EXPECT_EQ(rd8(w_pickup_tile), 0x33);
    // Action 4 follows a pick-up, as in the next test.
    EXPECT_EQ(rd16(w_player_action), 4);
}

TEST_F(TileEventTest, PickUpSpotHandsOutTheSeasonsItem) {
    trom_info(rom, TROM_INFO, 10, {0x77, 0x80, 0, 0});
    // Slot 41 is 4 × 10 + 1, four times the code plus the season. A and X end at 41, and the word
    // at $7E007E is left at 40, the index before the season is added.
    trom_pickup(rom, 10, 1, 45);  // $82:CFB4 + 41
    wr8(w_season, 1);
    press(10);
    EXPECT_EQ(rd8(w_pickup_tile), 0x77);
    EXPECT_EQ(rd8(w_item_carried), 45);
    EXPECT_EQ(rd16(w_player_action), 4);
    EXPECT_EQ(cpu.a, 41);
    EXPECT_EQ(cpu.x, 41);
    EXPECT_EQ(rd16(0x7E007E), 40);
}

// The entry's first byte is the message's low byte and its second byte the high byte, so $23 and
// $01 give $0123.
TEST_F(TileEventTest, MessageCellsOpenTheirSixteenBitMessage) {
    trom_info(rom, TROM_INFO, 208, {0x23, 0x01, 0, 0});
    press(208);
    EXPECT_TRUE(message_opened(0x123));
}

TEST_F(TileEventTest, ExitsAreClosedByTheirOpeningHoursInOrder) {
    struct Case {
        u8 flags, hour, weekday;
        u16 state_flags;
        bool closed;
    };
    const Case cases[] = {
        {0x04 | 0x10, 10, 6, 0, true},    // bit 2 (16:00 or before) closes it first
        {0x04 | 0x10, 18, 6, 0, true},    // bit 4 (weekday 6)
        {0x04 | 0x10, 18, 3, 0, false},
        {0x04, 17, 3, 0, false},          // bit 2 alone: open after 16:00
        {0x02, 17, 3, 0, true},           // bit 1: closed after 16:00
        {0x02, 16, 3, 0, false},
        {0x08, 12, 0, 0, false},          // bit 3: open only on weekdays 0 and 6
        {0x08, 12, 6, 0, false},
        {0x08, 12, 1, 0, true},
        {0x20, 12, 0, 0, true},           // bit 5: weekday 0
        {0x20, 12, 6, 0, false},
        {0x80, 12, 3, 0x0010, true},      // bit 7: w_state_flags bit 4
        {0x80, 12, 3, 0x0000, false},
        {0x41, 12, 3, 0xFFFF, false},     // bits 0 and 6 are not tested here
    };
    // Exit 12 with message $45. Each case rewrites the exit's flag byte, the hour, the weekday and
    // the state flags, and the message opens only when the exit counts as closed.
    trom_info(rom, TROM_INFO, 195, {12, 0x45, 0, 0});
    for (const Case& c : cases) {
        // Closing the message each round keeps the previous case's $45 from counting.
        close_message();
        trom_exit(rom, 12, 30, 0, c.flags, 0, 0);
        wr8(w_hour, c.hour);
        wr8(w_weekday_count, c.weekday);
        wr16(w_state_flags, c.state_flags);
        press(195);
        EXPECT_EQ(message_opened(0x45), c.closed)
            << std::hex << int(c.flags) << std::dec << " " << int(c.hour) << " " << int(c.weekday);
        EXPECT_EQ(rd8(w_fade_from), 12);   // DP $92: the exit
        EXPECT_EQ(rd8(w_fade_frames), 0x45);  // DP $93: its message
    }
    // An exit whose message is 0 is never reported closed.
    close_message();
    // Message 0 with every flag bit set, at the last case's hour 12, weekday 3 and state flags
    // $FFFF: even though bit 7 with state bit 4 would close it, no message opens.
    trom_info(rom, TROM_INFO, 196, {12, 0, 0, 0});
    trom_exit(rom, 12, 30, 0, 0xFF, 0, 0);
    press(196);
    EXPECT_NE(rd8(w_mode), 2);
}

// Actor 3 stands 16 pixels below the player, who faces 0 with player flags $0020.
TEST_F(TileEventTest, OtherCellsProbeForAnActorUnlessTheyIgnoreA) {
    const u32 actor = actor_record(3);
    wr8(actor + ACTOR_IN_USE_FIELD, ACTOR_IN_USE);
    wr16(actor + ACTOR_X, 100);
    wr16(actor + ACTOR_Y, 116);  // 16 below the player
    wr16(w_player_x, 100);
    wr16(w_player_y, 100);
    wr16(w_player_facing, 0);
    wr16(w_player_flags, 0x0020);

    // A third info byte of $01 makes code 12 skip the probe: no contact is made, and A is left
    // holding the player flags $0020.
    trom_info(rom, TROM_INFO, 12, {0, 0, 0x01, 0});
    press(12);
    EXPECT_EQ(cpu.a, 0x0020);
    EXPECT_EQ(rd8(actor + ACTOR_CONTACT), 0);

    // Code 13 has no entry written in this test, and it probes. The probe starts at the player's
    // (100, 100) with a reach of 16, the actor's distance, and marks contact on actor 3.
    press(13);
    EXPECT_EQ(rd8(actor + ACTOR_CONTACT), 1);
    EXPECT_EQ(rd16(w_probe_x), 100);
    EXPECT_EQ(rd16(w_probe_y), 100);
    EXPECT_EQ(rd16(w_probe_reach), 16);
    EXPECT_EQ(rd16(w_probe_reach_x), 0);
    EXPECT_EQ(rd16(w_probe_reach_y), 0);
}

// start clears the player flags before interact_start, so the running bit seen later belongs to
// the new interaction; frame runs the handler once.
class MapHandlerTest : public TileEventTest {
protected:
    void start(u8 number) {
        wr16(w_player_flags, 0);
        run(interact_start, number, 0, 0);
    }
    void frame() { interact_run_handler(wram, &cpu); }
};

// Handler 1 trades two lumber for item 87 and action 4 (10 leaves 8, 2 leaves 0). With 1 or 0
// lumber, nothing is taken, no item is given and the action stays 0. Every case ends the
// interaction after one frame.
TEST_F(MapHandlerTest, LumberTakesTwoForOne) {
    struct Case {
        u16 lumber, left;
        u8 item;
    };
    const Case cases[] = {{2, 0, 87}, {10, 8, 87}, {1, 1, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        wr16(w_lumber, c.lumber);
        wr8(w_item_carried, 0);
        wr16(w_player_action, 0);
        start(1);
        frame();
        EXPECT_EQ(rd16(w_lumber), c.left) << c.lumber;
        EXPECT_EQ(rd8(w_item_carried), c.item) << c.lumber;
        EXPECT_EQ(rd16(w_player_action), c.item ? 4 : 0) << c.lumber;
        EXPECT_FALSE(running());
    }
}

TEST_F(MapHandlerTest, SequenceHandlersStartTheirSequenceAndEnd) {
    trom_seq(rom, 17, 0x8B8017);
    trom_seq(rom, 18, 0x8B8018);
    // Handlers 5 and 6 set the tile sequence pointer from sequence entries 17 and 18 and end in
    // their first frame.
    for (u8 number : {5, 6}) {
        start(number);
        frame();
        EXPECT_EQ(rd24(w_tile_seq_ptr), number == 5 ? 0x8B8017u : 0x8B8018u);
        EXPECT_FALSE(running());
    }
    // The empty handlers of map spots leave the interaction running.
    for (u8 number : {0, 2, 4, 7, 14, 22, 28, 31, 37}) {
        start(number);
        frame();
        EXPECT_TRUE(running()) << int(number);
    }
}

// Handler 3 against the stand-in cartridge's sound program, which answers the effect request.
class Seq68Test : public MapHandlerTest {
protected:
    static constexpr u32 SEQ68 = 0x8B8068;
    static constexpr u8 TRACK = 3;
    // Builds a ROM holding sequence 68 and a slot count of 2 for track 3, checksums it, then runs
    // EngineTest::SetUp directly, so TileEventTest's tile table pointer and action 7 are not set
    // here. The sound program is then uploaded, and set-up waits until it reports ready.
    void SetUp() override {
        rom = standin_rom_build();
        trom_default(rom);
        trom_seq(rom, 68, SEQ68);
        romb_put8(rom, SND_TRACK_SLOTS + TRACK, 2);
        standin_rom_checksum(rom);
        EngineTest::SetUp();
        wr24(w_snd_source, SND_PROGRAM);
        snd_ipl_upload(wram, &cpu);
        snd_wait_ready(wram, &cpu);
    }
    // Reads one byte of the APU's RAM.
    u8 spc(u16 place) const { return machine->apu->ram[place]; }
};

// The first frame sends exactly one command, an effect with parameter 25. It also sets sound
// request byte 1 to 6 and bit 4 of event word 0, points at sequence 68 and moves to step 1. The u8
// casts let the command counter wrap.
TEST_F(Seq68Test, PlaysItsEffectStartsSequence68AndRunsThirtyThreeFrames) {
    wr8(w_music_slot_track, TRACK);
    wr8(w_tool_sounds, 9);  // another tool's sounds: cleared at the end so that they are prepared again
    const u8 commands = spc(STANDIN_SPC_COMMANDS);
    start(3);
    frame();
    EXPECT_EQ(static_cast<u8>(spc(STANDIN_SPC_COMMANDS) - commands), 1);
    EXPECT_EQ(spc(STANDIN_SPC_LAST_COMMAND), SND_CMD_EFFECT);
    EXPECT_EQ(spc(STANDIN_SPC_LAST_PARAM), 25);
    EXPECT_EQ(rd8(w_sfx_request + 1), 6);
    EXPECT_EQ(rd8(w_snd_block_count), 3);  // the track's two slots + 1
    EXPECT_EQ(rd16(w_event_word(0)) & 0x0010, 0x0010);
    EXPECT_EQ(rd24(w_tile_seq_ptr), SEQ68);
    EXPECT_EQ(rd8(w_interaction_step), 1);

    int frames = 1;
    // The cap of 100 ends the loop if the interaction never stops. The count includes the first
    // frame, so 33 means 32 further frames.
    while (running() && frames < 100) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 33);
    EXPECT_EQ(rd8(w_tool_sounds), 0);
    // The counter is still one above its start, so no command went out in the later frames.
    EXPECT_EQ(spc(STANDIN_SPC_COMMANDS), static_cast<u8>(commands + 1));  // the effect was sent once
}

}  // namespace
