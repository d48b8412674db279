// The colour fade: every 32 frames of a running clock each faded colour moves one unit per
// component towards the target palette.
#include "game/engine/palette.h"

#include "game/engine/vdma.h"
#include "machine/rc.h"

namespace {

constexpr u8 FADE_PASS_FRAMES = 32;
constexpr u8 FADE_NIGHT_HOUR = 18;       // from here the fade covers all 256 colours
constexpr u8 FADE_DMA_CHANNEL = 6;
constexpr u16 STATE_FEWER_FIXED = 0x0004;  // w_state_flags: colours 12-15 fade too
// Scratch words of the three component results.
constexpr u8 DP_RED = 0x7E, DP_GREEN = 0x80, DP_BLUE = 0x82;

}  // namespace

void pal_fade_start(u8* wram, CpuRegs* cpu) {
    // a is the target time-of-day palette number; before 18:00 its pointer from the palette table
    // becomes the source, from 18:00 on the night copy in WRAM is the source instead.
    wram_wr8(wram, w_pal_tod_target, static_cast<u8>(cpu->a));
    wram_wr8(wram, w_pal_fade_timer, 0);
    if (wram_rd8(wram, w_hour) < FADE_NIGHT_HOUR)
        pal_load(wram, cpu, static_cast<u8>(w_pal_fade_source));
    else
        dp_wr24(wram, cpu, w_pal_fade_source, w_palette_night);
}

void pal_fade_finish(u8* wram, CpuRegs* cpu) {
    // A zero source stops pal_fade_tick.
    dp_wr24(wram, cpu, w_pal_fade_source, 0);
    wram_wr8(wram, w_pal_tod_current, wram_rd8(wram, w_pal_tod_target));
}

void pal_source_clear(u8* wram, CpuRegs* cpu) {
    dp_wr24(wram, cpu, w_pal_fade_source, 0);
}

void pal_colour_step(u8* wram, CpuRegs* cpu, u16 c, u16 g, u8 dp) {
    u16 r = c & 0xFF;
    // One unit per pass towards the goal; any change sets PAL_FLAG, which the tick reads as not
    // yet done.
    if (c != g) {
        r = static_cast<u16>(c < g ? c + 1 : c - 1);
        dp_wr8(wram, cpu, PAL_FLAG, 1);
    }
    dp_wr16(wram, cpu, dp, r);
}

void pal_fade_tick(u8* wram, CpuRegs* cpu) {
    // The timer advances only while bit 0 of w_clock_state is set.
    if (!(wram_rd16(wram, w_clock_state) & 1)) return;
    const u32 source = dp_rd24(wram, cpu, w_pal_fade_source);
    if (source == 0) return;
    const u8 timer = static_cast<u8>(wram_rd8(wram, w_pal_fade_timer) + 1);
    wram_wr8(wram, w_pal_fade_timer, timer);
    // Every 32nd counted frame makes a pass: red 10 going to 20 needs ten passes, 320 frames.
    if (timer != FADE_PASS_FRAMES) return;
    wram_wr8(wram, w_pal_fade_timer, 0);

    const u16 end = wram_rd8(wram, w_hour) < FADE_NIGHT_HOUR ? 256 : 512;
    // Byte offsets: colour 12 or 16 is the first after colour 0 to fade.
    const u16 first = (wram_rd16(wram, w_state_flags) & STATE_FEWER_FIXED) ? 24 : 32;
    dp_wr8(wram, cpu, PAL_FLAG, 0);
    // Colour 0, then the colours from `first` on; the rest of the first row keeps its colours.
    for (u16 i = 0; i < end; i = static_cast<u16>(i == 0 ? first : i + 2)) {
        const u16 cur = wram_rd16(wram, w_palette_work + i);
        const u16 tgt = rc_read16(wram, (source + i) & 0xFFFFFF);
        pal_colour_step(wram, cpu, cur & 31, tgt & 31, DP_RED);
        pal_colour_step(wram, cpu, (cur >> 5) & 31, (tgt >> 5) & 31, DP_GREEN);
        pal_colour_step(wram, cpu, (cur >> 10) & 31, (tgt >> 10) & 31, DP_BLUE);
        const u16 next = static_cast<u16>(dp_rd16(wram, cpu, DP_RED) |
                                          dp_rd16(wram, cpu, DP_GREEN) << 5 |
                                          dp_rd16(wram, cpu, DP_BLUE) << 10);
        wram_wr16(wram, w_palette_buffer + i, next);
        wram_wr16(wram, w_palette_work + i, next);
    }
    // No component changed: the palette has reached the target, the fade ends and its number
    // becomes current.
    if (dp_rd8(wram, cpu, PAL_FLAG) == 0) {
        pal_fade_finish(wram, cpu);
        return;
    }
    dp_wr8(wram, cpu, w_dmaq_channel, FADE_DMA_CHANNEL);
    dp_wr8(wram, cpu, w_dmaq_bbus, VDMA_BBUS_CGRAM);
    dp_wr24(wram, cpu, w_src_ptr, w_palette_buffer);
    // 128 colours by day, all 256 from 18:00, on DMA channel 6; PAL_FLAG is left at 1, which
    // pal_anim_tick clears before its writes.
    cpu->y = end;
    cpu->x = 0;
    vdma_queue(wram, cpu);
}
