// Map scrolling: the strips, the VRAM ring and the scroll steps.
#include <gtest/gtest.h>

#include "game/engine/scroll.h"
#include "game/engine/vdma.h"
#include "ppu/ppu.h"
#include "tests/game/engine_fixture.h"
#include "tests/support/standin_rom.h"

namespace {

// VRAM word of ring column k and ring row j.
u16 ring_addr(u32 k, u32 j) {
    const u32 col = k < 32 ? k : 0x400 + (k - 32);
    const u32 row = j < 32 ? 32 * j : 0x800 + 32 * (j - 32);
    return static_cast<u16>(SCROLL_RING_VRAM + col + row);
}

class ScrollTest : public EngineTest {
protected:
    void SetUp() override {
        rom = standin_rom_build();
        EngineTest::SetUp();
        // Each map entry tells its place: row in the high byte, column in the low byte.
        for (u32 r = 0; r < 128; ++r)
            for (u32 c = 0; c < 128; ++c) wr16(image(r, c), static_cast<u16>(r << 8 | c));
        wr16(w_scroll_row_bytes, 256);
        wr16(w_scroll_span, 0x4000);
        wr16(w_state_flags, 1);
        wr16(w_camera_max_x, 768);
        wr16(w_camera_max_y, 800);
    }
    // The work-RAM place of map row r, column c (past the image's end for large r or c).
    static u32 image(u32 r, u32 c) { return w_bg_map_image + 256 * r + 2 * c; }
    u16 vram(u16 addr) const { return machine->ppu->vram[addr & 0x7FFF]; }
    // The map entry a window of 64 starting at `first` keeps at ring position k.
    static u32 window(u32 first, u32 k) { return first + ((k + 64 - first % 64) % 64); }
    void flush() { vdma_flush(wram, &cpu); }
    void run(RcRoutine r) { r(wram, &cpu); }
};

TEST_F(ScrollTest, RowsLandAtRingColumnsModuloSixtyFour) {
    // c = 2 x the origin column; the window starts at column c / 2 - 16, or 0.
    for (u16 c : {0, 30, 64, 100, 150, 190}) {
        const u32 r0 = 20;
        wr16(w_scroll_map_col, c);
        wr16(w_scroll_map_row, static_cast<u16>(256 * r0));
        wr16(w_scroll_vram_row, 32 * 4);  // ring row 4: (20 - 16) mod 64
        run(scroll_draw_row_down);
        flush();
        const u32 first = c / 2 >= 16 ? c / 2 - 16 : 0;
        for (u32 k = 0; k < 64; ++k)
            ASSERT_EQ(vram(ring_addr(k, 4)), rd16(image(r0 + 48, window(first, k))))
                << "c " << c << " ring column " << k;
        EXPECT_EQ(rd16(w_scroll_map_row), 256 * 21);
    }
}

// c = 100: the left screens get columns 64-95, the right ones 96-97 and 34-63.
TEST_F(ScrollTest, WorkedRowCaseFillsTheStripsAsTheRingNeedsThem) {
    wr16(w_scroll_map_col, 100);
    wr16(w_scroll_map_row, 0);
    run(scroll_row_ptrs_setup);
    wr24(w_src_ptr, image(0, 0));
    wr24(w_dst_ptr, image(0, 32));
    scroll_build_strip(wram, &cpu, 2, 64);
    for (u32 i = 0; i < 32; ++i) EXPECT_EQ(rd16(w_strip_a + 2 * i), 64 + i) << i;
    EXPECT_EQ(rd16(w_strip_b + 0), 96);
    EXPECT_EQ(rd16(w_strip_b + 2), 97);
    for (u32 i = 2; i < 32; ++i) EXPECT_EQ(rd16(w_strip_b + 2 * i), 32 + i) << i;
}

TEST_F(ScrollTest, ColumnsLandAtRingRowsModuloSixtyFour) {
    for (u16 d : {0x0000, 0x0800, 0x2800, 0x4000, 0x5800}) {
        const u32 c0 = 30;
        wr16(w_scroll_map_col, 2 * c0);
        wr16(w_scroll_map_row, d);
        wr16(w_scroll_vram_col, 14);  // ring column 14: (30 - 16) mod 64
        run(scroll_draw_col_right);
        flush();
        const u32 r = d / 256;
        const u32 first = r >= 16 ? r - 16 : 0;
        for (u32 j = 0; j < 64; ++j)
            ASSERT_EQ(vram(ring_addr(14, j)), rd16(image(window(first, j), c0 + 48)))
                << "d " << d << " ring row " << j;
        EXPECT_EQ(rd16(w_scroll_map_col), 2 * c0 + 2);
    }
    // Leftward the column entering is C - 16.
    wr16(w_scroll_map_col, 2 * 40);
    wr16(w_scroll_map_row, 0);
    wr16(w_scroll_vram_col, 24);
    run(scroll_draw_col_left);
    flush();
    EXPECT_EQ(vram(ring_addr(24, 5)), (5 << 8) | 24);
    EXPECT_EQ(rd16(w_scroll_map_col), 78);
}

TEST_F(ScrollTest, FreeRowAndColumnWrapAroundTheRing) {
    struct Case {
        RcRoutine draw;
        u32 position;
        u16 from, to, distance;
        u8 vmain;
    };
    const Case cases[] = {
        {scroll_draw_row_down, w_scroll_vram_row, 0x020, 0x040, 0x400, 0x80},
        {scroll_draw_row_down, w_scroll_vram_row, 0x3E0, 0x800, 0x400, 0x80},
        {scroll_draw_row_down, w_scroll_vram_row, 0xBE0, 0x000, 0x400, 0x80},
        {scroll_draw_row_up, w_scroll_vram_row, 0x000, 0xBE0, 0x400, 0x80},
        {scroll_draw_row_up, w_scroll_vram_row, 0x800, 0x3E0, 0x400, 0x80},
        {scroll_draw_col_right, w_scroll_vram_col, 31, 0x400, 0x800, 0x81},
        {scroll_draw_col_right, w_scroll_vram_col, 0x41F, 0, 0x800, 0x81},
        {scroll_draw_col_left, w_scroll_vram_col, 0, 0x41F, 0x800, 0x81},
        {scroll_draw_col_left, w_scroll_vram_col, 0x400, 31, 0x800, 0x81},
    };
    for (const Case& c : cases) {
        wr16(w_scroll_map_col, 64);
        wr16(w_scroll_map_row, 0x2000);
        wr16(c.position, c.from);
        wr8(w_dmaq_pending, 0);
        run(c.draw);
        EXPECT_EQ(rd16(c.position), c.to) << c.from;
        EXPECT_EQ(rd8(w_dmaq_pending), 3);
        EXPECT_EQ(rd16(w_dmaq_dest + 0), SCROLL_RING_VRAM + c.from) << c.from;
        EXPECT_EQ(rd16(w_dmaq_dest + 2), SCROLL_RING_VRAM + c.from + c.distance) << c.from;
        EXPECT_EQ(rd8(w_dmaq_vmain + 0), c.vmain);
        EXPECT_EQ(rd8(w_dmaq_vmain + 1), c.vmain);
    }
}

TEST_F(ScrollTest, StepsMoveTheAccumulatorAndDrawOnCrossing) {
    struct Case {
        RcRoutine step;
        u16 camera, move;
        u8 acc;
        u16 state;
        u8 acc_after;
        u16 move_after;
        bool draws;
    };
    const Case cases[] = {
        {scroll_step_down, 100, 2, 7, 1, 1, 2, true},
        {scroll_step_up, 100, 2, 1, 1, 7, 2, true},
        {scroll_step_up, 100, 2, 5, 1, 3, 2, false},
        {scroll_step_right, 100, 2, 5, 1, 7, 2, false},
        {scroll_step_right, 1, 2, 0, 1, 1, 1, false},   // from the low limit: only 1 pixel counts
        {scroll_step_right, 1, 2, 7, 1, 0, 1, true},
        {scroll_step_left, 767, 2, 0, 1, 7, 1, true},   // away from the high limit by 1
        {scroll_step_down, 0, 8, 3, 1, 3, 8, false},    // on a limit nothing counts
        {scroll_step_down, 800, 8, 7, 1, 7, 8, false},
        {scroll_step_left, 0, 8, 0, 1, 0, 8, false},
        {scroll_step_right, 768, 8, 8, 1, 8, 8, false},
        {scroll_step_down, 100, 2, 7, 0, 7, 2, false},  // a map that does not stream
    };
    for (const Case& c : cases) {
        const bool vertical = c.step == scroll_step_down || c.step == scroll_step_up;
        wr16(vertical ? w_camera_y : w_camera_x, c.camera);
        wr16(vertical ? w_bg1_scroll_y : w_bg1_scroll_x, 0xAAAA);
        wr8(vertical ? w_scroll_acc_y : w_scroll_acc_x, c.acc);
        wr16(w_move_step, c.move);
        wr16(w_state_flags, c.state);
        wr16(w_scroll_map_col, 64);
        wr16(w_scroll_map_row, 0x2000);
        wr8(w_dmaq_pending, 0);
        run(c.step);
        EXPECT_EQ(rd16(vertical ? w_bg1_scroll_y : w_bg1_scroll_x), c.camera) << c.camera;
        EXPECT_EQ(rd8(vertical ? w_scroll_acc_y : w_scroll_acc_x), c.acc_after) << c.camera;
        EXPECT_EQ(rd16(w_move_step), c.move_after) << c.camera;
        EXPECT_EQ(rd8(w_dmaq_pending) == 3, c.draws) << c.camera;
    }
}

u32 step_calls = 0;
void counted_step_right(u8* wram, CpuRegs* cpu) {
    ++step_calls;
    scroll_step_right(wram, cpu);
}
void counted_step_down(u8* wram, CpuRegs* cpu) {
    ++step_calls;
    scroll_step_down(wram, cpu);
}

class ScrollInTest : public ScrollTest {
protected:
    void SetUp() override {
        ScrollTest::SetUp();
        step_calls = 0;
        // The scene loader's start: the map's top-left 64 x 64 tiles in the ring, origin at 0.
        for (u32 k = 0; k < 64; ++k)
            for (u32 j = 0; j < 64; ++j) machine->ppu->vram[ring_addr(k, j)] = rd16(image(j, k));
        wr16(w_scroll_vram_col, 0x410);
        wr16(w_scroll_vram_row, 0xA00);
        wr16(w_move_step, 8);
    }
};

TEST_F(ScrollInTest, WalksToTheEntryAndLeavesTheRingAroundIt) {
    wr16(w_entry_x, 512);
    wr16(w_entry_y, 600);
    scroll_run_to_entry(wram, &cpu, static_cast<u8>(w_player_x), w_entry_x, counted_step_right);
    EXPECT_EQ(step_calls, 64u);
    EXPECT_EQ(rd16(w_player_x), 512);
    EXPECT_EQ(rd16(w_camera_x), 384);
    EXPECT_EQ(rd8(w_dmaq_pending), 0);  // every strip went out at once
    step_calls = 0;
    scroll_run_to_entry(wram, &cpu, static_cast<u8>(w_player_y), w_entry_y, counted_step_down);
    EXPECT_EQ(step_calls, 75u);
    EXPECT_EQ(rd16(w_camera_y), 472);
    EXPECT_EQ(rd16(w_bg1_scroll_x), 384);
    EXPECT_EQ(rd16(w_bg1_scroll_y), 472);
    EXPECT_EQ(rd16(w_player_screen_x), 128);

    // Columns 32-95 and rows 43-106 around the camera, each at its place modulo 64.
    for (u32 k = 0; k < 64; ++k)
        for (u32 j = 0; j < 64; ++j)
            ASSERT_EQ(vram(ring_addr(k, j)), rd16(image(window(43, j), window(32, k))))
                << "ring column " << k << " row " << j;
}

TEST_F(ScrollInTest, EntriesOffTheStepAndBehindTheStartEnd) {
    const struct { u16 entry, steps, end; } cases[] = {{515, 65, 520}, {0, 0, 0}, {4, 1, 8}};
    for (const auto& c : cases) {
        step_calls = 0;
        wr16(w_player_x, 0);
        wr16(w_entry_x, c.entry);
        scroll_run_to_entry(wram, &cpu, static_cast<u8>(w_player_x), w_entry_x, counted_step_right);
        EXPECT_EQ(step_calls, c.steps) << c.entry;
        EXPECT_EQ(rd16(w_player_x), c.end) << c.entry;
    }
    // The last coordinates: a walk that would wrap ends past the top.
    step_calls = 0;
    wr16(w_player_x, 0xFFF0);
    wr16(w_entry_x, 0xFFFC);
    scroll_run_to_entry(wram, &cpu, static_cast<u8>(w_player_x), w_entry_x, counted_step_right);
    EXPECT_EQ(step_calls, 2u);
    // A walk that cannot move ends at once.
    wr16(w_move_step, 0);
    wr16(w_player_x, 0);
    scroll_run_to_entry(wram, &cpu, static_cast<u8>(w_player_x), w_entry_x, counted_step_right);
    EXPECT_EQ(rd16(w_player_x), 0);
}

}  // namespace
