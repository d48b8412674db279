// Using a tool: the start's collapse check, front check and pose by tool; the effect dispatch; the
// tools' sounds; and the effects of the animal and special tools.
#include <gtest/gtest.h>

#include "game/farm/farm.h"
#include "game/farm/player.h"
#include "tests/farm/tool_fixture.h"

namespace {

TEST_F(ToolTest, StartSetsThePoseOfTheToolInHand) {
    struct Case {
        const char* what;
        u8 tool;
        u16 facing;
        bool one_seed;
        u8 water;
        u8 ahead;  // code one tile ahead
        u16 pose;
    };
    const Case cases[] = {
        {"sickle facing right", TOOL_SICKLE, 2, false, 0, C_ROCK, 82},
        {"gold hammer facing up", TOOL_GOLD_HAMMER, 1, false, 0, C_ROCK, 133},
        {"seed bag: the area pose whatever the facing", TOOL_CORN_SEEDS, 3, false, 0, C_ROCK, 70},
        {"seed bag, one seed at a time", TOOL_GRASS_SEEDS, 3, true, 0, C_ROCK, 119},
        {"gold sickle sweeps around", TOOL_GOLD_SICKLE, 2, false, 0, C_ROCK, 72},
        {"can with water", TOOL_WATERING_CAN, 1, false, 3, C_ROCK, 105},
        {"empty can", TOOL_WATERING_CAN, 3, false, 0, C_ROCK, 111},
        {"can at the well", TOOL_WATERING_CAN, 0, false, 0, C_WELL, 112},
        {"feather", TOOL_BLUE_FEATHER, 2, false, 0, C_ROCK, 168},
        {"spare id", TOOL_SPARE, 2, false, 0, C_ROCK, 136},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enh_link.one_seed_on = c.one_seed;
        wr8(w_can_water, c.water);
        wr8(w_tool_use_frames, 9);
        const i32 dx = c.facing == 2 ? 1 : c.facing == 3 ? -1 : 0, dy = c.facing == 0 ? 1 : c.facing == 1 ? -1 : 0;
        put(dx, dy, c.ahead);
        use(c.tool, c.facing, 0);
        EXPECT_EQ(rd16(w_player_anim), c.pose);
        EXPECT_EQ(rd8(w_tool_use_frames), 0);
        // The well refills the can at the start of the use, before any effect.
        if (c.tool == TOOL_WATERING_CAN) {
            EXPECT_EQ(rd8(w_can_water), c.ahead == C_WELL ? CAN_CAPACITY : c.water);
        }
        put(dx, dy, 0);
    }
}

TEST_F(ToolTest, StartKeepsTheFrontResultTheBellItsFlagAndNoToolItsPose) {
    put(0, 1, C_WEED);
    use(TOOL_SICKLE, 0, 0);
    EXPECT_EQ(rd8(w_tool_front_result), TOOL_CAN);

    wr16(w_player_anim, 5);
    use(TOOL_NONE, 0, 0);
    EXPECT_EQ(rd16(w_player_anim), 5);
    use(200, 0, 0);  // an id beyond the table: no pose
    EXPECT_EQ(rd16(w_player_anim), 5);

    use(TOOL_BELL, 2, 0);
    EXPECT_EQ(rd16(w_player_anim), 98);
    EXPECT_EQ(event(0) & 0x0010, 0x0010);
}

TEST_F(ToolTest, ACollapseAtTheStartSkipsTheFrontCheckAndThePose) {
    wr16(w_player_flags, 0x0008);
    wr8(w_tool_front_result, 7);
    wr8(w_tool_use_frames, 9);
    put(0, 1, C_WEED);
    use(TOOL_SICKLE, 0);
    EXPECT_EQ(rd16(w_player_anim), 77);
    EXPECT_EQ(rd16(w_player_action), 11);
    EXPECT_EQ(rd8(w_tool_front_result), 7);
    EXPECT_EQ(rd8(w_tool_use_frames), 9);
    EXPECT_EQ(at(0, 1), C_WEED);
}

TEST_F(ToolTest, EveryEffectFrameMarksAToolUsedAlsoBeyondTheTable) {
    wr8(w_tool_hand, 200);
    tool_apply_effect(wram, &cpu);
    EXPECT_EQ(event(0), 0x0040);
    EXPECT_EQ(cpu.s, 0x1F00);

    // The spare id never ends its use.
    EXPECT_EQ(use(TOOL_SPARE, 0, 5), 5u);
    EXPECT_EQ(rd16(w_player_action), TOOL_ACTION_USE);
}

TEST_F(ToolTest, TheEffectRunIsTheCheckedToolsWhenItsCallLandsOnTheHand) {
    // A state file may set any stack pointer. At $0921 or $0922 the effect call's return address
    // ($81C6) is pushed over w_tool_hand: the entry run is still the one of the tool checked before
    // the call (the milker's, which ends the use), and the pushed byte stays where the push put it.
    struct Case {
        u16 s;
        u8 hand_after;
    };
    for (const Case& c : {Case{0x0921, 0x81}, Case{0x0922, 0xC6}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.s);
        set_event(0, 0);
        cpu.s = c.s;
        wr8(w_tool_hand, TOOL_MILKER);
        wr16(w_player_action, TOOL_ACTION_USE);
        tool_apply_effect(wram, &cpu);
        EXPECT_EQ(rd16(w_player_action), 0);
        EXPECT_EQ(rd8(w_tool_hand), c.hand_after);
        EXPECT_EQ(cpu.s, c.s);
        EXPECT_EQ(event(0), 0x0040);
    }
}

class ToolSoundTest : public ToolTest {
protected:
    void more_rom() override {
        romb_put8(rom, TOOL_SOUND_TABLE + 3 * TOOL_HOE, SOUND_PARAM);
        romb_put8(rom, TOOL_SOUND_TABLE + 3 * TOOL_HOE + 1, EFFECT_PLAIN);
        romb_put8(rom, TOOL_SOUND_TABLE + 3 * TOOL_HOE + 2, EFFECT_HIT);
        romb_put8(rom, TOOL_SOUND_TABLE + 3 * TOOL_AX + 2, EFFECT_HIT);  // parameter 0
    }
};

TEST_F(ToolSoundTest, ChangingToolsPreparesTheNewToolsEffectsOnce) {
    wr8(w_music_slot_track, MROM_TRACK_A);  // a track of two block slots
    wr8(w_tool_hand, TOOL_HOE);
    tool_sound_update(wram, &cpu);
    EXPECT_EQ(rd8(w_tool_sounds), TOOL_HOE);
    EXPECT_EQ(rd8(w_sfx_request), EFFECT_HIT);  // the second effect prepared last
    EXPECT_EQ(rd8(w_sfx_request + 1), SOUND_PARAM);
    EXPECT_EQ(rd8(w_snd_block_count), 3);       // the track's two slots + 1

    // The same tool again: nothing is prepared.
    wr8(w_sfx_request, 0);
    tool_sound_update(wram, &cpu);
    EXPECT_EQ(rd8(w_sfx_request), 0);

    // Parameter 0 prepares nothing but records the tool; so does the empty hand.
    for (u8 tool : {TOOL_AX, TOOL_NONE}) {
        wr8(w_tool_hand, tool);
        tool_sound_update(wram, &cpu);
        EXPECT_EQ(rd8(w_tool_sounds), tool);
        EXPECT_EQ(rd8(w_sfx_request), 0);
    }
}

TEST_F(ToolSoundTest, TheUseSoundFitsTheFrontCheck) {
    struct Case {
        const char* what;
        u8 tool, result;
        int effect;  // -1: nothing reaches the sound program
    };
    const Case cases[] = {
        {"a tile the tool cannot work", TOOL_HOE, 0, EFFECT_PLAIN},
        {"a tile it works", TOOL_HOE, 1, EFFECT_HIT},
        {"the can at a water source", TOOL_HOE, 2, -1},
        {"no effect for that result", TOOL_AX, 0, -1},
        {"parameter 0 still plays its effect", TOOL_AX, 1, EFFECT_HIT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wr8(w_tool_hand, c.tool);
        wr8(w_tool_front_result, c.result);
        const u8 before = sound_commands();
        tool_play_use_sound(wram, &cpu);
        EXPECT_EQ(static_cast<u8>(sound_commands() - before), c.effect < 0 ? 0 : 1);
        if (c.effect >= 0) {
            EXPECT_EQ(sound_last_effect(), c.effect);
        }
    }
}

TEST_F(ToolSoundTest, ActionStateTenPlaysTheUseSoundOnItsTwentyFourthFrame) {
    struct Case {
        const char* what;
        u32 pose_frames;  // the player_update at which the pose's animation has played out
        u32 sound_frame;  // 0: the use sound never plays
    };
    const Case cases[] = {
        {"a pose lasting past the 24th frame", 30, TOOL_USE_SOUND_FRAME},
        {"a use ended before it", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(0, 1, C_PLAIN);  // the hoe works the tile ahead: its effect for a workable tile
        wr8(w_tool_hand, TOOL_HOE);
        wr16(w_player_facing, 0);
        wr16(w_player_flags, PLAYER_FLAG_ACTIVE);
        wr16(w_player_action, TOOL_ACTION_USE);
        tool_start_use(wram, &cpu);
        u32 heard = 0;
        for (u32 frame = 1; frame <= 40; ++frame) {
            // The pose counts as shown; its sprite record's timer runs out on frame `pose_frames`.
            wr16(w_player_anim_applied, rd16(w_player_anim));
            wr8(w_sprite_records + 18, frame >= c.pose_frames ? 0xFF : 0);
            const u8 before = sound_commands();
            player_update(wram, &cpu);
            if (sound_commands() != before && sound_last_effect() == EFFECT_HIT) {
                EXPECT_EQ(heard, 0u) << "a second use sound on frame " << frame;
                heard = frame;
            }
        }
        EXPECT_EQ(heard, c.sound_frame);
        EXPECT_EQ(rd16(w_player_action), 0);  // the hoe's effect ended the use
        EXPECT_EQ(at(0, 1), C_CUT) << "the tile was tilled";
    }
}

// ---- Animal and special tools ----

TEST_F(ToolTest, FeedFillsATroughInItsBuildingElseIsDropped) {
    constexpr u8 TROUGH = 230;
    romb_put16(rom, 0x82A571 + 2 * (TROUGH - 226), 0x0010);
    trom_info(rom, TROM_INFO, TROUGH, {0, 0, 0, 0xFF});
    restart();
    // The feed's probe is one tile and 6 pixels ahead: facing down from (160, 160), cell (10, 11).
    struct Case {
        const char* what;
        u8 tool, map;
        u32 count, fed, filled;
        bool into_trough;
    };
    const Case cases[] = {
        {"cow feed in the barn", TOOL_COW_FEED, 39, w_cow_feed, w_cows_fed, w_troughs_filled, true},
        {"chicken feed in the coop", TOOL_CHICKEN_FEED, 40, w_chicken_feed, w_feeders_full, w_feeders_filled, true},
        {"cow feed in the coop", TOOL_COW_FEED, 40, w_cow_feed, w_cows_fed, w_troughs_filled, false},
        {"chicken feed in the barn", TOOL_CHICKEN_FEED, 39, w_chicken_feed, w_feeders_full, w_feeders_filled, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wr8(w_map_id, c.map);
        put(0, 1, TROUGH);
        wr8(c.count, 1);
        wr16(c.fed, 0x0001);
        wr8(c.filled, 0);
        wr8(w_stamina, 90);
        wr8(w_object_slots, 0);
        use(c.tool);
        EXPECT_EQ(rd16(c.fed), c.into_trough ? 0x0011 : 0x0001);
        EXPECT_EQ(rd8(c.filled), c.into_trough ? 1 : 0);
        EXPECT_EQ(at(0, 1), c.into_trough ? C_TROUGH_FULL : TROUGH);
        EXPECT_EQ(effect(), c.into_trough ? 0 : 196);
        EXPECT_EQ(rd8(c.count), 0);
        EXPECT_EQ(rd8(w_tool_hand), TOOL_NONE);  // the last unit empties the hand
        EXPECT_EQ(stamina_spent(), 2);
    }
}

TEST_F(ToolTest, AnEmptyFeedSackOrSeedBagIsNeverCountedBelowZero) {
    // A count of 0 with the tool still in hand would wrap to 255: free feed or seeds for ever.
    wr8(w_map_id, 39);
    wr8(w_cow_feed, 0);
    use(TOOL_COW_FEED);
    EXPECT_EQ(rd8(w_cow_feed), 0);
    EXPECT_EQ(rd8(w_tool_hand), TOOL_NONE);
    EXPECT_EQ(effect(), 0);  // nothing placed or dropped
    EXPECT_EQ(rd16(w_player_action), 0);

    for (bool one_seed : {false, true}) {
        SCOPED_TRACE(one_seed);
        enh_link.one_seed_on = one_seed;
        put(0, 0, C_PLAIN);
        put(0, 1, C_PLAIN);
        wr8(w_seed_bags + 1, 0);
        EXPECT_EQ(use(TOOL_CORN_SEEDS), 1u);  // ends on its first frame
        EXPECT_EQ(rd8(w_seed_bags + 1), 0);
        EXPECT_EQ(rd8(w_tool_hand), TOOL_NONE);
        EXPECT_EQ(at(0, 0), C_PLAIN);
        EXPECT_EQ(at(0, 1), C_PLAIN);
        EXPECT_EQ(enh_link.seeds_used[1], 0);
    }
}

TEST_F(ToolTest, BeansAndDiamondWorkOnTheirMapsUntilFivePm) {
    struct Case {
        const char* what;
        u8 tool, map, hour;
        bool works;
    };
    const Case cases[] = {
        {"beans at 16:59", TOOL_MAGIC_BEANS, 49, 16, true},
        {"beans at 17:00", TOOL_MAGIC_BEANS, 49, 17, false},
        {"beans elsewhere", TOOL_MAGIC_BEANS, 52, 10, false},
        {"diamond at 16:59", TOOL_BLUE_DIAMOND, 52, 16, true},
        {"diamond at 17:00", TOOL_BLUE_DIAMOND, 52, 17, false},
    };
    trom_info(rom, TROM_INFO, 246, {0, 0, 0, 0xFF});
    restart();
    put(0, 1, 246);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wr8(w_map_id, c.map);
        wr8(w_hour, c.hour);
        wr24(w_tile_seq_ptr, 0);
        wr8(w_actors, 0);
        use(c.tool);
        EXPECT_EQ(rd8(w_tool_hand), c.works ? TOOL_NONE : c.tool);
        EXPECT_EQ(rd16(w_player_action), 0);
        EXPECT_EQ(stamina_spent(), 0);
        if (c.tool == TOOL_MAGIC_BEANS) {
            EXPECT_EQ((event(7) & 0x0200) != 0, c.works);
        } else {
            EXPECT_EQ(actor_in(0), c.works);
        }
        set_event(7, 0);
    }
}

TEST_F(ToolTest, PaintColoursEachSpotOnceAndRemediesAreUsedUp) {
    constexpr u8 SPOT = 227;
    trom_info(rom, TROM_INFO, SPOT, {0, 0, 0, 0xFF});
    trom_metatile(rom, 90, {0x40, 1, 1, 77});
    restart();
    put(0, 1, SPOT);
    use(TOOL_PAINT);
    EXPECT_EQ(rd8(cell(144 / 16, 304 / 16)), 77);
    EXPECT_EQ(event(6), 0x0800);
    EXPECT_EQ(rd16(w_happiness), 10);
    EXPECT_EQ(stamina_spent(), 2);
    use(TOOL_PAINT);
    EXPECT_EQ(rd16(w_happiness), 10);
    EXPECT_EQ(stamina_spent(), 4);

    // Medicine and potion: used up with nothing in front, their flags set; the feather's flag.
    for (u8 remedy : {TOOL_COW_MEDICINE, TOOL_MIRACLE_POTION}) {
        use(remedy);
        EXPECT_EQ(rd8(w_tool_hand), TOOL_NONE);
    }
    use(TOOL_BLUE_FEATHER);
    EXPECT_EQ(rd8(w_tool_hand), TOOL_BLUE_FEATHER);
    EXPECT_EQ(event(0) & 0x0180, 0x0180);
    EXPECT_EQ(event(2), 0x0040);
    EXPECT_EQ(stamina_spent(), 6);
}

}  // namespace
