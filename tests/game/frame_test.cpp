// The frame loop, the NMI entry, the frame waits and fades, and the V-blank handshake.
#include <gtest/gtest.h>

#include "base/hooks.h"
#include "game/engine/frame.h"
#include "game/engine/nmi.h"
#include "machine/bus.h"
#include "ppu/ppu.h"
#include "tests/game/engine_fixture.h"

namespace {

u32 hook_calls = 0;
u8* hook_wram = nullptr;
void counting_hook(u8* wram) {
    ++hook_calls;
    hook_wram = wram;
}

class FrameTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hook_calls = 0;
        hook_wram = nullptr;
        host_frame_hook_ptr = counting_hook;
        wr16(w_spr_tile_uploads, 0xFFFF);  // an empty sprite-tile list, as reset leaves it
    }
};

TEST_F(FrameTest, EntryTableHoldsTheGamesTopLevelLoops) {
    EXPECT_EQ(FRAME_ENTRY_TABLE.size(), 23u);
    const EntryPoint* loop = frame_entry_find(FRAME_LOOP_ADDRESS);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->routine, &frame_loop);
    const EntryPoint* title = frame_entry_find(FRAME_TITLE_ADDRESS);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title, &FRAME_ENTRY_TABLE[0]);
    EXPECT_EQ(frame_entry_find(0), nullptr);
    EXPECT_EQ(frame_entry_find(0x808084), nullptr);
    EXPECT_EQ(FRAME_ENTRY_TABLE[22].rom_address, 0x8083AEu);
}

TEST_F(FrameTest, FrameLoopWaitsOnceRunsTheTasksAndHandsBack) {
    cpu.pb = 0x80;
    cpu.p = 0x30;
    wr16(w_dma_budget, 0x0123);
    frame_loop(wram, &cpu);
    EXPECT_EQ(hook_calls, 1u);
    EXPECT_EQ(hook_wram, wram);
    EXPECT_EQ(frame_next_address, FRAME_LOOP_ADDRESS);
    EXPECT_EQ(rd8(w_vblank_flag), 0);
    EXPECT_EQ(rd16(w_dma_budget), FRAME_DMA_BUDGET);
    EXPECT_EQ(cpu.pb, 0x80);
    EXPECT_EQ(cpu.p, 0x30);
    EXPECT_EQ(cpu.s, 0x1F00);
    // The last task was entered from $80:80D6 with its own bank on the stack below.
    EXPECT_EQ(wram[0x1F00], 0x80);
    EXPECT_EQ(wram[0x1EFF], 0x80);
    EXPECT_EQ(wram[0x1EFE], 0xD6);

    // With the flag already set there is no wait (no host frame).
    wr8(w_vblank_flag, 1);
    frame_loop(wram, &cpu);
    EXPECT_EQ(hook_calls, 1u);
}

TEST_F(FrameTest, NameEntryRequestLeavesBeforeTheTasks) {
    wr16(w_state_flags, 0x6002);
    wr16(w_dma_budget, 0);
    frame_loop(wram, &cpu);
    EXPECT_EQ(frame_next_address, FRAME_NAME_ENTRY_ADDRESS);
    EXPECT_EQ(rd16(w_state_flags), 0x4002);
    EXPECT_EQ(rd8(w_vblank_flag), 1);
    EXPECT_EQ(rd16(w_dma_budget), FRAME_DMA_BUDGET);
}

TEST_F(FrameTest, NmiEntryRestoresTheInterruptedRegisters) {
    cpu = CpuRegs{0x1234, 0x5678, 0x9ABC, 1, 0, 0x7E, 0x0000, 0x1E80, 0x83, 0x20};
    nmi_enter(wram, &cpu, 0x8085, 0x20);
    EXPECT_EQ(hook_calls, 1u);
    EXPECT_EQ(rd8(w_vblank_flag), 1);
    EXPECT_EQ(cpu.a, 0x1234);
    EXPECT_EQ(cpu.x, 0x5678);
    EXPECT_EQ(cpu.y, 0x9ABC);
    EXPECT_EQ(cpu.db, 0x7E);
    EXPECT_EQ(cpu.pb, 0x83);
    EXPECT_EQ(cpu.p, 0x20);
    EXPECT_EQ(cpu.s, 0x1E80);
    EXPECT_EQ(cpu.flag_c, 0);  // from the pushed status
    EXPECT_EQ(machine->nmi_enable, 1);
    EXPECT_EQ(machine->autojoy_enable, 1);
    // The interrupt frame: pb, the address and the status just below the interrupted stack.
    EXPECT_EQ(wram[0x1E80], 0x83);
    EXPECT_EQ(wram[0x1E7F], 0x80);
    EXPECT_EQ(wram[0x1E7E], 0x85);
    EXPECT_EQ(wram[0x1E7D], 0x20);

    // A status with 8-bit index registers clears the index high bytes.
    cpu.x = 0x5678;
    nmi_enter(wram, &cpu, 0, 0x31);
    EXPECT_EQ(cpu.x, 0x78);
    EXPECT_EQ(cpu.flag_c, 1);
}

TEST_F(FrameTest, FrameWaitsCountFramesAndKeepRegisters) {
    struct Case {
        u16 count;
        u32 frames;
    };
    for (const Case c : {Case{1, 1}, Case{3, 3}, Case{0, 65536}}) {
        hook_calls = 0;
        cpu.a = c.count;
        cpu.p = 0x30;
        nmi_wait_frames(wram, &cpu);
        EXPECT_EQ(hook_calls, c.frames) << c.count;
        EXPECT_EQ(cpu.a, 0);
        EXPECT_EQ(cpu.p, 0x30);
        EXPECT_EQ(cpu.s, 0x1F00);
    }
    hook_calls = 0;
    cpu.a = 0xCAFE;
    cpu.p = 0x21;
    wr8(w_vblank_flag, 1);
    nmi_wait_frame(wram, &cpu);
    EXPECT_EQ(hook_calls, 1u);
    EXPECT_EQ(cpu.a, 0xCAFE);
    EXPECT_EQ(cpu.p, 0x21);
    EXPECT_EQ(cpu.flag_c, 1);
    EXPECT_EQ(rd8(w_vblank_flag), 1);
}

TEST_F(FrameTest, FadesStepTheBrightnessFrameByFrame) {
    struct Case {
        bool fade_in;
        u8 level, from, frames, to;
        u32 frames_waited;
        u8 inidisp;  // w_inidisp afterwards (starting from $80)
        bool lit;    // bit 15 of w_event_flags word 0
    };
    const Case cases[] = {
        {true, 14, 0xFF, 3, 15, 3, 0x8F, true},    // one step of three frames
        {true, 0, 14, 3, 15, 3, 0x8F, true},       // w_fade_from sets the start
        {true, 7, 0xFF, 5, 7, 0, 0x87, true},      // already there: brightness once, no wait
        {true, 250, 0xFF, 3, 2, 24, 0x82, true},   // counts up through 255 and 0
        {false, 3, 0xFF, 0, 1, 512, 0x81, false},  // 0 frames a step means 256
        {false, 15, 15, 3, 0, 45, 0x80, false},    // level 0 is forced blank
    };
    bus_set_joypads(JOY_L, 0);  // a held button keeps the shadow's forced-blank bit
    for (const Case& c : cases) {
        hook_calls = 0;
        wr8(w_inidisp, 0x80);
        wr8(w_fade_level, c.level);
        wr8(w_fade_from, c.from);
        wr8(w_fade_frames, c.frames);
        wr8(w_fade_to, c.to);
        wr16(w_event_word(0), c.fade_in ? 0x0001 : 0x8001);
        cpu.x = 0x1234;
        cpu.p = 0x20;
        c.fade_in ? nmi_fade_in(wram, &cpu) : nmi_fade_out(wram, &cpu);
        SCOPED_TRACE(testing::Message() << (c.fade_in ? "in " : "out ") << int(c.level) << " to "
                                        << int(c.to));
        EXPECT_EQ(hook_calls, c.frames_waited);
        EXPECT_EQ(rd8(w_fade_level), c.to);
        EXPECT_EQ(rd8(w_inidisp), c.inidisp);
        EXPECT_EQ(rd16(w_event_word(0)), c.lit ? 0x8001 : 0x0001);
        EXPECT_EQ(cpu.x, 0x34);
        EXPECT_EQ(cpu.s, 0x1F00);
    }
}

TEST_F(FrameTest, IdlePadLiftsTheForcedBlankAFadeToZeroLeaves) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "button held" : "pad idle");
        bus_set_joypads(held ? JOY_B : 0, 0);
        wr8(w_inidisp, 0x0F);
        wr8(w_fade_from, 15);
        wr8(w_fade_frames, 1);
        wr8(w_fade_to, 0);
        nmi_fade_out(wram, &cpu);
        EXPECT_EQ(rd8(w_inidisp), 0x80);
        nmi_wait_frame(wram, &cpu);
        wr8(w_fade_from, 1);
        wr8(w_fade_to, 15);
        nmi_fade_in(wram, &cpu);
        const u8 want = held ? 0x8F : 0x0F;
        EXPECT_EQ(rd8(w_inidisp), want);
        EXPECT_EQ(machine->ppu->regs.inidisp, want);
    }
}

TEST_F(FrameTest, VBlankDuringTasksUploadsNothingButStillReadsPadsAndSteps) {
    wr8(w_dmaq_pending, 0x21);
    wr8(w_vblank_dma_mask, 0x10);
    wr16(w_spr_upload_index, 0x0042);
    wr16(w_spr_tile_uploads, 0x8000);  // a list with an entry
    bus_set_joypads(JOY_A, 0);
    const u16 scrolls[6] = {0x0123, 0x0345, 0x0107, 0x0000, 0x03FF, 0x0100};
    for (u32 k = 0; k < 6; ++k) wr16(w_bg1_scroll_x + 2 * k, scrolls[k]);
    cpu.p = 0x30;
    wr8(w_vblank_flag, 1);
    nmi_vblank(wram, &cpu);
    const PpuRegs& regs = machine->ppu->regs;
    for (u32 k = 0; k < 3; ++k) {
        EXPECT_EQ(regs.bg_hofs[k], scrolls[2 * k]) << k;
        EXPECT_EQ(regs.bg_vofs[k], scrolls[2 * k + 1]) << k;
    }
    EXPECT_EQ(rd8(w_dmaq_pending), 0x21);
    EXPECT_EQ(rd8(w_vblank_dma_mask), 0x10);
    EXPECT_EQ(rd16(w_spr_upload_index), 0x0042);
    EXPECT_EQ(rd16(w_joy1_latch), JOY_A);
    EXPECT_EQ(rd8(w_rng_state), 146);
    EXPECT_EQ(rd8(w_vblank_flag), 1);
    EXPECT_EQ(cpu.p, 0x30);

    // With the frame's tasks done the queue, the V-blank channels and the list go out.
    wr16(w_spr_tile_uploads, 0xFFFF);
    wr8(w_vblank_flag, 0);
    wr8(w_spr_x, 0x77);
    nmi_vblank(wram, &cpu);
    EXPECT_EQ(rd8(w_dmaq_pending), 0);
    EXPECT_EQ(rd8(w_vblank_dma_mask), 0);
    EXPECT_EQ(rd8(w_spr_x), 0);  // cleared together with the channel mask
    EXPECT_EQ(rd16(w_spr_upload_index), 0);
    EXPECT_EQ(rd16(w_joy1_held), JOY_A);
    EXPECT_EQ(rd8(w_rng_state), 249);
    EXPECT_EQ(rd8(w_vblank_flag), 1);
}

}  // namespace
