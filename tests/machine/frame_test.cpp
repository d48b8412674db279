// The frame driver: margin clearing and the side-column calls, the BG1 scroll clamp, HDMA between
// lines, what a frame leaves behind, and refused widths.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/hooks.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "machine/rc.h"
#include "ppu/ppu.h"
#include "tests/support/fixtures.h"

namespace {

constexpr u32 SENTINEL = 0xDEADBEEF;

class FrameTest : public MachineTest {
protected:
    void w(u32 addr, u8 v) { rc_write8(wram, addr, v); }
    // A red backdrop and, on BG1 (mode 1), a green 8-pixel column at BG pixels 16-23 on every line.
    void column_scene() {
        w(0x2100, 0x0F);
        w(0x2121, 0x00);
        w(0x2122, 0x1F);  // colour 0: red
        w(0x2122, 0x00);
        w(0x2122, 0xE0);  // colour 1: green
        w(0x2122, 0x03);
        w(0x2105, 0x01);
        w(0x2107, 0x00);  // BG1 map at word 0
        w(0x210B, 0x01);  // BG1 tiles at word $1000
        w(0x212C, 0x01);
        w(0x2115, 0x80);
        vram_at(0x1010);
        for (int row = 0; row < 8; ++row) vram_word(0x00FF);  // tile 1, plane 0 solid
        for (u32 row = 0; row < 32; ++row) {
            vram_at(row * 32 + 2);
            vram_word(0x0001);
        }
    }
    void vram_at(u32 word) {
        w(0x2116, static_cast<u8>(word));
        w(0x2117, static_cast<u8>(word >> 8));
    }
    void vram_word(u16 v) {
        w(0x2118, static_cast<u8>(v));
        w(0x2119, static_cast<u8>(v >> 8));
    }
    std::vector<u32> run(i32 width, i32 left, i32 right) {
        std::vector<u32> px(static_cast<size_t>(width) * 224, SENTINEL);
        mach_run_frame(px.data(), width, left, right);
        return px;
    }
};

TEST_F(FrameTest, MarginColumnsAndSideSettings) {
    column_scene();
    mach_side_scene.mirror = 15;  // side masks other than the start ones: exclude 4, mirror 15
    struct Case {
        i32 width, left, right;
        i32 cleared_left;   // columns 0 .. cleared_left - 1 are black
        i32 cleared_right;  // columns from here to the end are black
        u16 side_max, extra_left, extra_right;
        u8 exclude, mirror;
    };
    const Case cases[] = {
        {256, 0, 0, 0, 256, 0, 0, 0, 0, 0},
        {256, 30, 30, 0, 256, 0, 0, 0, 0, 0},
        {398, 71, 71, 0, 398, 71, 71, 71, 4, 15},
        {398, 0, 0, 71, 327, 71, 0, 0, 0, 0},
        {398, 30, 71, 41, 398, 71, 30, 71, 4, 15},
        {398, 71, 50, 0, 377, 71, 71, 50, 4, 15},
        // Margins outside the frame are held to it.
        {398, -5, 500, 71, 398, 71, 0, 71, 4, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.left << "/" << c.right);
        // Leftovers of an earlier frame's settings must not survive.
        ppu_set_side_exclude(machine->ppu, 0x0F);
        const std::vector<u32> px = run(c.width, c.left, c.right);
        for (i32 row = 0; row < 224; row += 37) {
            const u32* p = &px[static_cast<size_t>(row) * c.width];
            for (i32 x = 0; x < c.width; ++x) {
                const bool cleared = x < c.cleared_left || x >= c.cleared_right;
                if (cleared) {
                    ASSERT_EQ(p[x], 0u) << "row " << row << " column " << x;
                } else {
                    ASSERT_NE(p[x], 0u) << "row " << row << " column " << x;
                }
            }
            // The core is drawn at column side_max: the green column at core 16-23.
            EXPECT_EQ(p[c.side_max + 16], p[c.side_max + 23]);
            EXPECT_NE(p[c.side_max + 16], p[c.side_max + 15]);
        }
        const PpuState* ppu = machine->ppu;
        EXPECT_EQ(ppu->side_max, c.side_max);
        EXPECT_EQ(ppu->extra_left, c.extra_left);
        EXPECT_EQ(ppu->extra_right, c.extra_right);
        EXPECT_EQ(ppu->side_exclude_mask, c.exclude);
        EXPECT_EQ(ppu->side_mirror_mask, c.mirror);
        EXPECT_EQ(ppu->out_pitch, static_cast<u32>(c.width) * 4);
        EXPECT_EQ(ppu->render_flags & PPU_FLAG_LINE_RENDERER, 1u);
    }
}

TEST_F(FrameTest, RendererChoiceFollowsTheHostFlagsUnlessThereAreSides) {
    column_scene();
    host_ppu_flags = 8;
    run(256, 0, 0);
    EXPECT_EQ(machine->ppu->render_flags, 8u);
    run(398, 0, 0);
    EXPECT_EQ(machine->ppu->render_flags, 9u);
}

TEST_F(FrameTest, Bg1ScrollClamp) {
    column_scene();
    mach_side_scene = MachSideScene{4, 0, 1, 16, 240};  // as in scene 91 with margins of 16
    machine->ppu->regs.bg_hofs[0] = 0x0205;
    struct Case {
        const char* what;
        i32 width, left, right;
        i32 green_at;  // first picture column of the green BG column
    };
    // The clamp range is (16, 240): a scroll of 5 draws as 16 and BG pixel 16 lands at column 0.
    const Case cases[] = {
        {"wide frame with margins: clamped", 398, 16, 16, 0},
        {"256 wide: never clamped", 256, 0, 0, 11},
        {"wide frame without margins: not clamped", 398, 0, 0, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<u32> px = run(c.width, c.left, c.right);
        const i32 base = (c.width - 256) / 2;
        for (i32 row : {0, 100, 223}) {
            const u32* p = &px[static_cast<size_t>(row) * c.width + base];
            const u32 green = p[c.green_at];
            EXPECT_EQ(p[c.green_at + 7], green);
            EXPECT_NE(p[c.green_at + 8], green);
            if (c.green_at > 0) {
                EXPECT_NE(p[c.green_at - 1], green);
            }
        }
        EXPECT_EQ(machine->ppu->regs.bg_hofs[0], 0x0205) << "the scroll word is put back after the frame";
    }
    // Without the clamp nothing is clamped.
    mach_side_scene.clamp = 0;
    const std::vector<u32> px = run(398, 16, 16);
    EXPECT_NE(px[71 + 11], px[71 + 10]);
}

TEST_F(FrameTest, HdmaStepsAfterEveryLineButNotTheFrameStart) {
    column_scene();
    // Brightness by HDMA: the first entry (15) is in place before line 1 and holds lines 1 and 2;
    // the second (7) takes over from line 3, so rows 0 and 1 are bright and row 2 on dim.
    const u8 table[] = {0x81, 0x0F, 0x81, 0x07, 0x00};
    for (u32 i = 0; i < sizeof table; ++i) wram[0x3000 + i] = table[i];
    w(0x4300, 0x00);
    w(0x4301, 0x00);
    w(0x4302, 0x00);
    w(0x4303, 0x30);
    w(0x4304, 0x7E);
    w(0x420C, 0x01);
    for (int frame = 0; frame < 2; ++frame) {
        const std::vector<u32> px = run(256, 0, 0);
        const u32 bright = px[0];
        EXPECT_NE(bright, 0u);
        EXPECT_EQ(px[256 * 1], bright);
        EXPECT_NE(px[256 * 2], bright);
        EXPECT_EQ(px[256 * 223], px[256 * 2]);
    }
}

TEST_F(FrameTest, WhatAFrameLeavesBehind) {
    for (u8 nmi : {0, 1}) {
        machine->nmi_enable = nmi;
        apu_frame_cycles = 1234;
        bus_nmi_flag = 0;
        const u32 frames = mach_frame_count;
        run(256, 0, 0);
        EXPECT_EQ(bus_nmi_flag, 1);
        EXPECT_EQ(apu_frame_cycles, 0);
        EXPECT_EQ(mach_frame_count, frames + 1);
        EXPECT_EQ(machine->v_line, 225);
    }
    EXPECT_EQ(rc_read8(wram, 0x4210), 0x82);
}

TEST_F(FrameTest, WidthsOutsideTheLineBuffersAreRefused) {
    for (i32 width : {0, 255, 801, 4096}) {
        SCOPED_TRACE(width);
        std::vector<u32> px(static_cast<size_t>(width > 0 ? width : 1) * 224, SENTINEL);
        const u32 frames = mach_frame_count;
        bus_nmi_flag = 0;
        testing::internal::CaptureStderr();
        mach_run_frame(px.data(), width, 0, 0);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("cannot be drawn"), std::string::npos);
        EXPECT_EQ(mach_frame_count, frames);
        EXPECT_EQ(bus_nmi_flag, 0);
        for (u32 v : px) ASSERT_EQ(v, SENTINEL);
    }
    testing::internal::CaptureStderr();
    mach_run_frame(nullptr, 256, 0, 0);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
