// The frame driver: one video frame of the console, line by line.
#include "base/debug_line.h"
#include "base/hooks.h"
#include "machine/bus.h"
#include "machine/dma.h"
#include "machine/machine.h"
#include "ppu/ppu.h"

static_assert(HOST_PPU_FLAGS_START == (PPU_FLAG_LINE_RENDERER | PPU_FLAG_NO_SPRITE_LIMIT));

constexpr i32 MACH_MIN_WIDTH = 256;
constexpr i32 MACH_MAX_WIDTH = 800;  // 256 + 2 x the picture processor's widest side columns
constexpr i32 MACH_LINES = 224;

static DebugChannel mach_width_lines = debug_channel("machine: ", nullptr, 8);
MachSideScene mach_side_scene = MACH_SIDE_SCENE_START;

// Blacks out the margin columns that this frame's side columns do not reach.
static void mach_clear_margins(u32* pixels, i32 width, i32 margin, i32 left, i32 right) {
    const i32 left_end = margin - left;         // columns 0 .. left_end - 1
    const i32 right_start = 256 + margin + right;  // columns right_start .. width - 1
    for (i32 row = 0; row < MACH_LINES; ++row) {
        u32* p = pixels + static_cast<size_t>(row) * static_cast<size_t>(width);
        for (i32 x = 0; x < left_end; ++x) p[x] = 0;
        for (i32 x = right_start; x < width; ++x) p[x] = 0;
    }
}

void mach_run_frame(u32* pixels, i32 width, i32 left, i32 right) {
    Machine* m = mach_current;
    if (pixels == nullptr || width < MACH_MIN_WIDTH || width > MACH_MAX_WIDTH) {
        debug_line(mach_width_lines, "a frame %d pixels wide cannot be drawn (256 to 800)\n", width);
        return;
    }
    PpuState* ppu = m->ppu;
    DmaController* dma = m->dma;
    const i32 margin = (width - 256) / 2;
    // The picture processor keeps the side columns within the margin; the clearing does the same.
    if (left < 0) left = 0;
    if (right < 0) right = 0;
    if (left > margin) left = margin;
    if (right > margin) right = margin;

    ppu_begin_frame(ppu, pixels, static_cast<u32>(width) * 4u,
                    host_ppu_flags | (margin != 0 ? PPU_FLAG_LINE_RENDERER : 0u));
    ppu_set_side_max(ppu, margin);
    const bool sides = margin != 0 && (left != 0 || right != 0);
    if (margin != 0) {
        ppu_set_side_extra(ppu, left, right, 0);
        mach_clear_margins(pixels, width, margin, left, right);
        if (sides) {
            ppu_set_side_exclude(ppu, mach_side_scene.exclude);
            ppu_set_side_mirror(ppu, mach_side_scene.mirror);
        } else {
            ppu_set_side_mirror(ppu, 0);
        }
    }

    dma_start(dma, bus_hdmaen, true);
    dma_hdma_init(dma);
    dma_hdma_first(dma);

    // Some scenes hold BG1's horizontal scroll (its low 9 bits) within a range while the frame is
    // drawn, so the side columns do not show what lies beyond the scene.
    u16& bg1_hofs = ppu->regs.bg_hofs[0];
    bool clamped = false;
    u16 saved_hofs = 0;
    if (sides && mach_side_scene.clamp) {
        saved_hofs = bg1_hofs;
        i32 x = bg1_hofs & 0x1FF;
        if (x < mach_side_scene.clamp_lo) x = mach_side_scene.clamp_lo;
        if (x > mach_side_scene.clamp_hi) x = mach_side_scene.clamp_hi;
        bg1_hofs = static_cast<u16>((bg1_hofs & 0xFE00) | (static_cast<u32>(x) & 0x1FF));
        clamped = true;
    }

    ppu_render_line(ppu, 0);  // the picture processor's frame start; no HDMA step follows it
    for (i32 line = 1; line <= MACH_LINES; ++line) {
        m->v_line = static_cast<u16>(line);
        ppu_clock.v_line = m->v_line;
        ppu_render_line(ppu, line);
        dma_hdma_line(dma);
    }
    if (clamped) bg1_hofs = saved_hofs;

    m->v_line = 225;
    ppu_clock.v_line = m->v_line;
    ppu_latch_overscan(ppu);
    ppu_end_frame(ppu);
    mach_frame_count += 1;
    mach_hand_counters(m);
    bus_nmi_flag = 1;
    apu_frame_cycles = 0;
}

