// The game's reset on the real machine with the stand-in cartridge, and the sound-driver protocol
// against the stand-in sound program.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/engine/frame.h"
#include "game/engine/snd.h"
#include "game/flow/diary.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "machine/rc.h"
#include "ppu/ppu.h"
#include "sound/apu.h"
#include "sound/spc.h"
#include "tests/game/engine_fixture.h"
#include "tests/support/standin_play.h"
#include "tests/support/standin_rom.h"

namespace {

class BootRunTest : public EngineTest {
protected:
    void SetUp() override {
        rom = standin_rom_build();
        add_sound_tables();
        standin_rom_checksum(rom);
        EngineTest::SetUp();
        standin_play_attach(&cpu);
    }
    void TearDown() override {
        standin_play_detach();
        EngineTest::TearDown();
    }
    virtual void add_sound_tables() {}

    // Runs `routine` like the host runs the reset; false when the watchdog ended it.
    bool run(RcRoutine routine) { return standin_play_call(wram, routine); }
    // The game's reset up to the title, with the stack where the game's routines expect it after.
    bool boot() {
        const bool done = standin_play_reset(wram);
        cpu.s = 0x1F00;
        return done;
    }
    u32 frames() const { return standin_play.frames; }
    const u8* aram() const { return machine->apu->ram; }
    u16 aram16(u16 at) const { return static_cast<u16>(aram()[at] | (aram()[at + 1] << 8)); }
};

TEST_F(BootRunTest, ResetRunsToTheTitleOnTheRealMachine) {
    sram.fill(0);
    ASSERT_TRUE(boot()) << "the reset did not reach the title within " << STANDIN_PLAY_WATCHDOG_FRAMES << " frames";
    EXPECT_GT(frames(), 0u);
    EXPECT_EQ(mach_frame_count, frames());
    EXPECT_EQ(frame_next_address, FRAME_TITLE_ADDRESS);
    EXPECT_EQ(machine->nmi_enable, 1);
    EXPECT_EQ(machine->virq_enable | machine->hirq_enable | machine->autojoy_enable, 0);
    EXPECT_EQ(cpu.d, 0);
    EXPECT_EQ(machine->ppu->regs.inidisp, 0x00);

    // The sound program runs from $0500 and took the setting and the table.
    const std::span<const u8> program = standin_sound_program();
    EXPECT_EQ(std::memcmp(aram() + STANDIN_SPC_ORIGIN, program.data(), program.size()), 0);
    EXPECT_GE(machine->apu->spc->pc, STANDIN_SPC_ORIGIN);
    EXPECT_LT(machine->apu->spc->pc, STANDIN_SPC_ORIGIN + program.size());
    EXPECT_EQ(aram()[STANDIN_SPC_COMMANDS], 2);
    EXPECT_EQ(aram()[STANDIN_SPC_LAST_COMMAND], SND_CMD_TABLE);
    EXPECT_EQ(aram()[STANDIN_SPC_LAST_PARAM], 0);
    EXPECT_EQ(aram16(STANDIN_SPC_DATA_TRIPLES), 337);
    for (u32 i = 0; i < SND_TABLE_SIZE; ++i)
        ASSERT_EQ(aram()[STANDIN_SPC_DATA_BUFFER + i], standin_table_byte(i)) << i;

    // Both diaries formatted, slot 0 chosen, and the flag that neither held a diary.
    for (u32 slot = 0; slot < 2; ++slot) {
        const u8* s = &sram[slot * DIARY_SLOT_SIZE];
        for (u32 i = 0; i < 2048; ++i) {
            const u8 want = (i >= 60 && i < 64) ? DIARY_MAGIC[i - 60] : 0;
            ASSERT_EQ(s[i], want) << "slot " << slot << " byte " << i;
        }
        wr24(w_src_ptr, slot == 0 ? DIARY_SLOT0 : DIARY_SLOT1);
        diary_slot_verify(wram, &cpu);
        EXPECT_EQ(cpu.flag_c, 0);
    }
    EXPECT_EQ(rd8(w_diary_slot), 0);
    EXPECT_EQ(rd16(w_event_word(3)), 0x0800);

    // VRAM, CGRAM and OAM cleared by the fills.
    const PpuState* ppu = machine->ppu;
    for (u32 i = 0; i < 32768; ++i) ASSERT_EQ(ppu->vram[i], 0) << i;
    for (u32 i = 0; i < 256; ++i) ASSERT_EQ(ppu->cgram[i] & 0x7FFF, 0) << i;
}

TEST_F(BootRunTest, ResetLeavesWorkRamClearButForWhatItWrites) {
    // Work RAM and the stack start dirty; the three bytes above the given stack pointer survive.
    std::memset(wram, 0x5A, MACH_WRAM_SIZE);
    ASSERT_TRUE(boot());
    EXPECT_EQ(wram[0x1EFD], 0x5A);
    EXPECT_EQ(wram[0x1EFF], 0x5A);

    struct Area {
        u32 first, end;  // places [first, end)
    };
    // Engine places the reset's own routines write: the sound-upload source (left at the table),
    // the INIDISP shadow, the division and diary scratch, the slot pointer, the sprite animation
    // banks and record index, the stack, the sprite records, OAM buffer, tile cache and the flag word.
    const Area written[] = {
        {w_snd_source, w_snd_source + 3}, {w_inidisp, w_inidisp + 1},
        {w_src_ptr, w_src_ptr + 3},       {0x7E0077, 0x7E0078},
        {0x7E007A, 0x7E007B},             {w_scratch, w_scratch + 10},
        {w_fade_from, w_fade_to + 1},     {0x7E1E00, 0x7E1F01},
        {w_sprite_records, w_sprite_records + 40 * 36},
        {w_oam_buffer, w_oam_buffer + 544},
        {w_spr_tile_requests, w_spr_tile_uploads + 2},
        {w_spr_tile_map, w_spr_tile_map + 4096},
        {w_event_word(3), w_event_word(3) + 2},
    };
    for (u32 e = 0; e < MACH_WRAM_SIZE; ++e) {
        const u32 place = 0x7E0000 + e;
        bool inside = false;
        for (const Area& a : written) inside = inside || (place >= a.first && place < a.end);
        if (!inside && !(e >= 0x1EFD && e <= 0x1EFF)) {
            ASSERT_EQ(wram[e], 0) << std::hex << place;
        }
    }
    EXPECT_EQ(rd24(w_snd_source), SND_TABLE);
    EXPECT_EQ(rd8(w_inidisp), 0x80);
    EXPECT_EQ(rd24(w_src_ptr), DIARY_SLOT1);
    EXPECT_EQ(rd8(0x7E0077), 0x86);
    EXPECT_EQ(rd8(0x7E007A), 0x86);
    for (u32 r = 0; r < 40; ++r) {
        const u32 rec = w_sprite_records + 36 * r;
        EXPECT_EQ(rd16(rec), 0) << r;
        EXPECT_EQ(rd8(rec + 20), 0xFF) << r;
        EXPECT_EQ(rd8(rec + 35), 0xFF) << r;
    }
    EXPECT_EQ(rd16(w_oam_buffer + 4 * 127), 0xF0F0);
    EXPECT_EQ(rd16(w_spr_tile_uploads), 0xFFFF);
    EXPECT_EQ(rd16(w_spr_tile_slots + 4 * 63 + 2), 0xFFFF);
    EXPECT_EQ(rd8(w_spr_tile_map + 4095), 0xFF);
}

// ---- The protocol beyond the reset ----

constexpr u8 TRACK_FULL = 2, TRACK_SHORT = 3, TRACK_WRAM = 4, TRACK_NO_DATA = 5;
constexpr u8 BLOCK_EMPTY = 9;

class SoundProtocolTest : public BootRunTest {
protected:
    void add_sound_tables() override {
        // Blocks 1-11: 4 bytes each from $90:8000 + 16b; block 9 has none.
        for (u8 b = 1; b <= 11; ++b) {
            romb_put16(rom, SND_BLOCK_SIZES + 2 * b, b == BLOCK_EMPTY ? 0 : 4);
            const u8 rec[10] = {b, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, static_cast<u8>(16 * b), 0x80, 0x90};
            romb_put_bytes(rom, SND_BLOCK_RECORDS + 10 * b, rec);
        }
        romb_put16(rom, SND_BLOCK_SIZES + 2 * 6, 4);
        // Track 2 names eleven blocks, track 3 two blocks and then zeros, track 4 plays three bytes
        // from the end of bank $7E.
        romb_put16(rom, SND_TRACK_SIZES + 2 * TRACK_FULL, 7);
        const u8 full[14] = {0x00, 0xA0, 0x90, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        romb_put_bytes(rom, SND_TRACK_RECORDS + 14 * TRACK_FULL, full);
        romb_put16(rom, SND_TRACK_SIZES + 2 * TRACK_SHORT, 3);
        const u8 shortlist[14] = {0x00, 0xA0, 0x90, 0, 4, 0, 5, 0, 0, 0, 0, 0, 0, 0};
        romb_put_bytes(rom, SND_TRACK_RECORDS + 14 * TRACK_SHORT, shortlist);
        romb_put16(rom, SND_TRACK_SIZES + 2 * TRACK_WRAM, 3);
        const u8 wram_track[14] = {0xFE, 0xFF, 0x7E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        romb_put_bytes(rom, SND_TRACK_RECORDS + 14 * TRACK_WRAM, wram_track);
        // Track 5 has no music data and the blocks of track 3.
        romb_put16(rom, SND_TRACK_SIZES + 2 * TRACK_NO_DATA, 0);
        romb_put_bytes(rom, SND_TRACK_RECORDS + 14 * TRACK_NO_DATA, shortlist);
        for (u32 i = 0; i < 7; ++i) romb_put8(rom, 0x90A000 + i, static_cast<u8>(0xC0 + i));
        romb_put8(rom, SND_EFFECT_BLOCKS + 7, 8);
    }
    void SetUp() override {
        BootRunTest::SetUp();
        ASSERT_TRUE(boot());
    }
    u8 commands() const { return aram()[STANDIN_SPC_COMMANDS]; }
    std::vector<u8> block_list() const {
        std::vector<u8> v;
        for (u32 i = 0; i < 11; ++i) v.push_back(rd8(w_snd_block_list + i));
        return v;
    }
};

TEST_F(SoundProtocolTest, TrackBlocksRebuildTheListAndEndShortListsWithBlockSix) {
    struct Case {
        u8 track;
        u8 uploads;  // block commands sent
        std::vector<u8> list;
        u8 count;
    };
    const Case cases[] = {
        {TRACK_FULL, 11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 11},
        {TRACK_SHORT, 3, {4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.track));
        wr8(w_music_request, c.track);
        const u8 before = commands();
        const u16 triples = aram16(STANDIN_SPC_DATA_TRIPLES);
        ASSERT_TRUE(run(snd_music_blocks_upload));
        EXPECT_EQ(static_cast<u8>(commands() - before), c.uploads);
        EXPECT_EQ(aram()[STANDIN_SPC_LAST_COMMAND], SND_CMD_BLOCK);
        EXPECT_EQ(block_list(), c.list);
        EXPECT_EQ(rd8(w_snd_block_count), c.count);
        EXPECT_EQ(rd8(w_snd_music_blocks), c.count);
        // Every block but the empty one sends its 4 bytes as two triples.
        const u32 with_data = c.track == TRACK_FULL ? 10 : 3;
        EXPECT_EQ(static_cast<u16>(aram16(STANDIN_SPC_DATA_TRIPLES) - triples), 2 * with_data);
    }
}

TEST_F(SoundProtocolTest, MusicDataReadsThroughTheBankEnd) {
    wr16(0x7EFFFE, 0xB2A1);
    wr8(0x7F0000, 0xC3);
    wr8(w_music_request, TRACK_WRAM);
    ASSERT_TRUE(run(snd_music_data_upload));
    EXPECT_EQ(aram()[STANDIN_SPC_LAST_COMMAND], SND_CMD_MUSIC_DATA);
    EXPECT_EQ(aram()[STANDIN_SPC_DATA_BUFFER + 0], 0xA1);
    EXPECT_EQ(aram()[STANDIN_SPC_DATA_BUFFER + 1], 0xB2);
    EXPECT_EQ(aram()[STANDIN_SPC_DATA_BUFFER + 2], 0xC3);
    EXPECT_EQ(cpu.a, 0);  // one group: its count & $FF00
    EXPECT_EQ(cpu.flag_c, 1);

    wr8(w_music_request, TRACK_FULL);
    ASSERT_TRUE(run(snd_music_data_upload));
    for (u32 i = 0; i < 9; ++i)  // 7 bytes in 3 triples
        EXPECT_EQ(aram()[STANDIN_SPC_DATA_BUFFER + i], rc_read8(wram, 0x90A000 + i)) << i;
}

// A track with no music data: the game posts a count of 0 and goes on with its next command without
// clearing port 3; the program shows 4 and then becomes ready for that command.
TEST_F(SoundProtocolTest, ATrackWithoutMusicDataIsFollowedByItsBlocks) {
    wr8(w_music_request, TRACK_NO_DATA);
    const u8 before = commands();
    const u16 triples = aram16(STANDIN_SPC_DATA_TRIPLES);
    ASSERT_TRUE(run(snd_music_data_upload));
    EXPECT_EQ(cpu.a, 0);
    ASSERT_TRUE(run(snd_music_blocks_upload));
    EXPECT_EQ(static_cast<u8>(commands() - before), 4);  // the data, blocks 4 and 5, block 6
    EXPECT_EQ(block_list(), (std::vector<u8>{4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(static_cast<u16>(aram16(STANDIN_SPC_DATA_TRIPLES) - triples), 6);
}

TEST_F(SoundProtocolTest, ReleaseClearsTheListFromItsIndexAfterTheMusicEnds) {
    for (u8 i = 0; i < 11; ++i) wr8(w_snd_block_list + i, static_cast<u8>(i + 1));
    cpu.a = 3;
    ASSERT_TRUE(run(snd_blocks_release));
    EXPECT_EQ(block_list(), (std::vector<u8>{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(aram()[STANDIN_SPC_LAST_COMMAND], SND_CMD_RELEASE);
    EXPECT_EQ(aram()[STANDIN_SPC_LAST_PARAM], 3);
    EXPECT_EQ(cpu.x, 11);

    // From index 0 it waits while port 0 reports music; here the music ends after five frames.
    machine->apu->out_ports[0] = 0x10;
    standin_play.per_frame = [](u32 frame) {
        static u32 started = 0;
        if (started == 0) started = frame;
        if (frame - started >= 5) mach_current->apu->out_ports[0] = 0;
    };
    const u32 frames_before = frames();
    const u8 before = commands();
    cpu.a = 0;
    ASSERT_TRUE(run(snd_blocks_release));
    EXPECT_GE(frames() - frames_before, 5u);
    EXPECT_EQ(static_cast<u8>(commands() - before), 1);
    EXPECT_EQ(block_list(), std::vector<u8>(11, 0));
}

TEST_F(SoundProtocolTest, EffectBlockJoinsTheListAndAnEmptyBlockSendsNoData) {
    wr8(w_snd_block_count, 2);
    wr8(w_sfx_request, 7);
    ASSERT_TRUE(run(snd_effect_block_upload));
    EXPECT_EQ(rd8(w_snd_block_list + 2), 8);
    EXPECT_EQ(rd8(w_snd_block_count), 3);

    const u16 triples = aram16(STANDIN_SPC_DATA_TRIPLES);
    wr8(w_fade_to, BLOCK_EMPTY);
    dp_wr8(wram, &cpu, w_fade_from, SND_CMD_BLOCK);
    ASSERT_TRUE(run(snd_command));
    ASSERT_TRUE(run(snd_wait_ready));
    ASSERT_TRUE(run(snd_block_upload));
    EXPECT_EQ(aram16(STANDIN_SPC_DATA_TRIPLES), triples);
    EXPECT_EQ(cpu.a, 1);  // no groups: 0 * 256 + 1
    // The program is ready for the next command.
    cpu.a = 0x42;
    ASSERT_TRUE(run(snd_command_send));
    EXPECT_EQ(aram()[STANDIN_SPC_LAST_PARAM], 0x42);
    EXPECT_EQ(cpu.a & 0xFF, SND_TOOK_PARAM);
}

}  // namespace
