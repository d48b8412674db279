// Music and effect requests against the stand-in sound program: the track of a map, season and hour,
// music changes, stops and starts, jingles, and effects through the real port protocol.
#include <gtest/gtest.h>

#include <csetjmp>
#include <vector>

#include "base/hooks.h"
#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/engine/sprite.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "sound/apu.h"
#include "tests/game/engine_fixture.h"
#include "tests/support/music_rom.h"
#include "tests/support/standin_rom.h"

namespace {

// Host frames: counted, each may run a test's own step, and too many end the run.
constexpr u32 FRAME_LIMIT = 1000;
std::jmp_buf watchdog;
u32 frames = 0;
void (*per_frame)(u32 frame) = nullptr;

void count_frame(u8*) {
    ++frames;
    if (per_frame != nullptr) per_frame(frames);
    if (frames > FRAME_LIMIT) std::longjmp(watchdog, 1);
}
void count_wait_frame() {
    count_frame(nullptr);
}

constexpr u8 EFFECT_WITH_BLOCK = MROM_EFFECT_WITH_BLOCK, EFFECT_BLOCK = MROM_EFFECT_BLOCK;
constexpr u8 TRACK_A = MROM_TRACK_A, TRACK_B = MROM_TRACK_B;

class MusicTest : public EngineTest {
protected:
    void SetUp() override {
        rom = standin_rom_build();
        mrom_add(rom);
        standin_rom_checksum(rom);
        EngineTest::SetUp();
        frames = 0;
        per_frame = nullptr;
        host_frame_hook_ptr = count_frame;
        bus_apu_wait_hook = count_wait_frame;
        wr24(w_snd_source, SND_PROGRAM);
        ASSERT_TRUE(run(snd_ipl_upload));
        ASSERT_TRUE(run(snd_wait_ready));  // the program runs and has cleared its status
        spr_tiles_reset(wram, &cpu);       // an empty sprite-tile list for the V-blank work
    }

    // Runs a routine; false when the watchdog ended it.
    bool run(RcRoutine routine) {
        if (setjmp(watchdog) != 0) return false;
        routine(wram, &cpu);
        return true;
    }
    const u8* aram() const { return machine->apu->ram; }
    u8 commands() const { return aram()[STANDIN_SPC_COMMANDS]; }
    u8 last_command() const { return aram()[STANDIN_SPC_LAST_COMMAND]; }
    u8 last_param() const { return aram()[STANDIN_SPC_LAST_PARAM]; }
    void status(u8 bits) { machine->apu->out_ports[0] = bits; }
    void music(u8 request, u8 current) {
        wr8(w_music_request, request);
        wr8(w_music_current, current);
    }
};

TEST_F(MusicTest, TrackFollowsMapSeasonHourAndStoryFlags) {
    struct Case {
        u8 map, season, hour;
        u16 flags;
        u8 track;
    };
    const Case cases[] = {
        {0, 0, 12, 0, 1},        {0, 3, 17, 0, 4},       {0, 2, 18, 0, 0xFF},   {30, 1, 23, 0, 6},
        {2, 0, 8, 0, 0},         {91, 1, 8, 0, 10},      {10, 0, 8, 0x10, 22},  {10, 0, 8, 0x12, 22},
        {10, 0, 20, 0x10, 0xFF}, {20, 0, 8, 0x02, 19},   {21, 0, 8, 0x02, 20},  {48, 0, 8, 0x02, 20},
        {49, 0, 8, 0x02, 19},    {86, 0, 8, 0x02, 19},   {87, 0, 8, 0x02, 0},   {90, 0, 8, 0x02, 0},
        {91, 2, 8, 0x02, 11},    {30, 0, 19, 0x02, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "map " << int(c.map) << " season " << int(c.season) << " hour "
                                        << int(c.hour) << " flags " << c.flags);
        wr8(w_map_id, c.map);
        wr8(w_season, c.season);
        wr8(w_hour, c.hour);
        wr16(w_state_flags, c.flags);
        wr8(w_music_request, 0x77);
        snd_music_pick_for_map(wram, &cpu);
        EXPECT_EQ(rd8(w_music_request), c.track);
    }
}

TEST_F(MusicTest, ChangingTracksReleasesUploadsAndStarts) {
    // The same track: nothing reaches the sound program; the start only clears the tool byte.
    music(TRACK_A, TRACK_A);
    wr8(w_tool_sounds, 9);
    u8 before = commands();
    ASSERT_TRUE(run(snd_music_stop_if_changed));
    ASSERT_TRUE(run(snd_music_change));
    ASSERT_TRUE(run(snd_music_start_requested));
    EXPECT_EQ(commands(), before);
    EXPECT_EQ(rd8(w_tool_sounds), 0);
    EXPECT_EQ(cpu.flag_c, 1);
    EXPECT_EQ(rd8(w_music_slot_track), TRACK_A);
    EXPECT_EQ(rd8(w_snd_block_count), 2);
    EXPECT_EQ(rd8(w_sfx_request), 3);
    EXPECT_EQ(rd8(w_sfx_request + 1), 6);

    // A new track: every block released, the track's data and blocks (4, 5, then 6) uploaded, then
    // the start with parameters 1 and 64.
    music(TRACK_B, TRACK_A);
    before = commands();
    ASSERT_TRUE(run(snd_music_change));
    EXPECT_EQ(static_cast<u8>(commands() - before), 5);
    EXPECT_EQ(rd8(w_snd_block_list + 0), 4);
    EXPECT_EQ(rd8(w_snd_block_list + 1), 5);
    EXPECT_EQ(rd8(w_snd_block_count), 2);  // the track's own slot count
    ASSERT_TRUE(run(snd_music_start_requested));
    EXPECT_EQ(last_command(), SND_CMD_MUSIC_START);
    EXPECT_EQ(last_param(), 1);
    EXPECT_EQ(rd8(w_music_params + 2), 64);
    EXPECT_EQ(cpu.flag_c, 0);

    // Silence: the blocks are released and nothing is uploaded or started.
    music(SND_TRACK_SILENCE, TRACK_B);
    before = commands();
    ASSERT_TRUE(run(snd_music_change));
    ASSERT_TRUE(run(snd_music_start_requested));
    EXPECT_EQ(static_cast<u8>(commands() - before), 1);
    EXPECT_EQ(last_command(), SND_CMD_RELEASE);
    EXPECT_EQ(last_param(), 0);
    EXPECT_EQ(rd8(w_music_slot_track), 0);
    EXPECT_EQ(rd8(w_snd_block_list), 0);
    EXPECT_EQ(cpu.flag_c, 1);
}

TEST_F(MusicTest, StopsGoOutOnlyWhileMusicPlaysAndStartsWaitForItsEnd) {
    const struct {
        RcRoutine stop;
        u8 status, request, current;
        bool sent;
        u8 speed;
    } cases[] = {
        {snd_music_stop_if_changed, 0x01, TRACK_B, TRACK_A, true, 16},
        {snd_music_stop_if_changed_slow, 0x10, TRACK_B, TRACK_A, true, 64},
        {snd_music_stop_if_changed, 0x00, TRACK_B, TRACK_A, false, 16},
        {snd_music_stop_if_changed, 0x01, TRACK_A, TRACK_A, false, 0},
        {snd_music_stop_if_changed, 0x01, TRACK_B, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.status) << " " << int(c.request) << " " << int(c.current));
        status(c.status);
        music(c.request, c.current);
        wr8(w_music_params + 2, 0);
        const u8 before = commands();
        ASSERT_TRUE(run(c.stop));
        EXPECT_EQ(commands() != before, c.sent);
        EXPECT_EQ(rd8(w_music_params + 2), c.speed);
        if (c.sent) {
            EXPECT_EQ(last_command(), SND_CMD_MUSIC_STOP);
            EXPECT_EQ(last_param(), 1);
        }
    }

    // The music ends five frames after the start is asked for.
    status(0x01);
    per_frame = [](u32 frame) {
        static u32 first = 0;
        if (first == 0) first = frame;
        if (frame - first >= 5) mach_current->apu->out_ports[0] = 0;
    };
    music(TRACK_A, TRACK_B);
    const u32 frames_before = frames;
    ASSERT_TRUE(run(snd_music_start_requested));
    EXPECT_GE(frames - frames_before, 5u);
    EXPECT_EQ(last_command(), SND_CMD_MUSIC_START);
}

// The frame at which per_frame clears the status bits of port 0.
u32 status_clear_at = 0;

TEST_F(MusicTest, ReleasingEveryBlockWaitsUntilNeitherMusicBitIsSet) {
    for (u8 bits : {0x01, 0x10, 0x11}) {
        SCOPED_TRACE(testing::Message() << "status " << int(bits));
        status(bits);
        status_clear_at = frames + 5;
        per_frame = [](u32 frame) {
            if (frame >= status_clear_at) mach_current->apu->out_ports[0] = 0;
        };
        cpu.a = 0;
        ASSERT_TRUE(run(snd_blocks_release));
        EXPECT_GE(frames, status_clear_at);
        EXPECT_EQ(last_command(), SND_CMD_RELEASE);
        EXPECT_EQ(last_param(), 0);
    }
}

TEST_F(MusicTest, JinglePlaysThreeSecondsThenPicksTheNextMapsMusic) {
    music(1, 1);
    wr8(w_map_id, 40);
    wr8(w_next_map, 30);
    wr8(w_season, 2);
    wr8(w_hour, 21);
    cpu.a = TRACK_B;
    const u32 frames_before = frames;
    ASSERT_TRUE(run(snd_jingle_play));
    EXPECT_GE(frames - frames_before, SND_JINGLE_FRAMES);
    EXPECT_EQ(rd8(w_music_current), TRACK_B);
    EXPECT_EQ(rd8(w_map_id), 30);
    EXPECT_EQ(rd8(w_music_request), 7);  // map 30's autumn track, even at night
    EXPECT_EQ(last_command(), SND_CMD_MUSIC_START);
}

TEST_F(MusicTest, EffectReachesTheSoundProgramUnlessOneIsPlaying) {
    wr8(w_sfx_request, 12);
    wr8(w_sfx_request + 1, 6);
    u8 before = commands();
    ASSERT_TRUE(run(snd_effect_play));
    EXPECT_EQ(static_cast<u8>(commands() - before), 1);
    EXPECT_EQ(last_command(), SND_CMD_EFFECT);
    EXPECT_EQ(last_param(), 12);
    EXPECT_EQ(rd8(w_sfx_request + 2), SND_CMD_EFFECT);
    EXPECT_EQ(cpu.a & 0xFF, SND_TOOK_PARAM);

    status(0x10);
    wr8(w_sfx_request, 13);
    before = commands();
    ASSERT_TRUE(run(snd_effect_play));
    EXPECT_EQ(commands(), before);
    EXPECT_EQ(last_param(), 12);
}

TEST_F(MusicTest, EffectWithABlockMakesRoomUploadsPlaysAndWaits) {
    // Track A keeps two slots, so the effect's block goes to entry 3; that entry is taken, so the
    // blocks from entry 4 on are released first.
    wr8(w_music_slot_track, TRACK_A);
    for (u8 i = 0; i < 6; ++i) wr8(w_snd_block_list + i, static_cast<u8>(i + 1));
    cpu.a = EFFECT_WITH_BLOCK;
    cpu.x = 5;
    cpu.y = 12;
    const u8 before = commands();
    const u32 frames_before = frames;
    ASSERT_TRUE(run(snd_effect_play_wait));
    EXPECT_EQ(static_cast<u8>(commands() - before), 3);  // release, block, effect
    EXPECT_EQ(last_command(), SND_CMD_EFFECT);
    EXPECT_EQ(last_param(), EFFECT_WITH_BLOCK);
    EXPECT_EQ(rd8(w_sfx_request + 1), 5);
    const std::vector<u8> list = {1, 2, 3, EFFECT_BLOCK, 0, 0, 0, 0, 0, 0, 0};
    for (u32 i = 0; i < list.size(); ++i) EXPECT_EQ(rd8(w_snd_block_list + i), list[i]) << i;
    EXPECT_EQ(rd8(w_snd_block_count), 4);
    EXPECT_GE(frames - frames_before, 13u);  // one frame after the release, then 12
}

u32 silent_frames = 0;
void count_silent_frame() {
    ++silent_frames;
}

TEST_F(MusicTest, AWaitOnASilentSoundUnitGivesUp) {
    // Port 3 never shows the awaited value: the wait returns false after its bound of polls (about
    // a minute of sound time, passed as host frames) instead of holding the game for ever.
    silent_frames = 0;
    bus_apu_wait_hook = count_silent_frame;
    machine->apu->out_ports[3] = 0x55;
    EXPECT_FALSE(snd_poll(wram, &cpu, 3, 0xAA));
    EXPECT_NEAR(silent_frames, u64{SND_WAIT_POLLS} * 4 / (APU_FRAME_CYCLES + 4), 2);
}

}  // namespace
