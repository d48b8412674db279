// The palette-animation channels: start, the per-frame tick, the preset pick and the clears.
#include "game/engine/palette.h"

#include "game/engine/vdma.h"
#include "machine/rc.h"

namespace {

constexpr u32 PAL_ANIM_CHANNELS = 16;
constexpr u32 PAL_ANIM_FIRST_PRESET_CHANNEL = 4;
constexpr u16 STATE_SPECIAL_CHANNELS = 0x000A;  // w_state_flags bits 1 and 3: channels 0-3 run
constexpr u16 STREAM_END = 0xFFFF, STREAM_JUMP = 0xFFFE;
constexpr u8 PAL_ANIM_DMA_CHANNEL = 5;
// Shares DP $93 with w_fade_frames, so each tick overwrites what was there; it reads 1 after a
// tick only if some channel was stepped.
constexpr u32 PAL_ANIM_RAN = w_fade_frames;  // DP $93: a channel ran this frame

u32 pal_anim_ptr_place(u32 n) {
    // Three bytes of stream pointer per channel; the mask folds 17 onto channel 1. A zero pointer
    // marks the channel free.
    return w_pal_anim_ptr + 3 * (n & (PAL_ANIM_CHANNELS - 1));
}

void pal_anim_clear_range(u8* wram, CpuRegs* cpu, u32 first) {
    for (u32 n = first; n < PAL_ANIM_CHANNELS; ++n) dp_wr24(wram, cpu, pal_anim_ptr_place(n), 0);
}

// One channel's turn in a tick.
void pal_anim_channel_step(u8* wram, CpuRegs* cpu, u32 n) {
    // A stream holds 3-byte entries, a colour word then a wait byte, ended by $FFFF or redirected
    // by $FFFE and a 24-bit target. The channel counts as run even if it only ends or waits.
    const u32 ptr_place = pal_anim_ptr_place(n);
    dp_wr8(wram, cpu, PAL_ANIM_RAN, 1);
    u32 src = dp_rd24(wram, cpu, ptr_place);
    dp_wr24(wram, cpu, w_src_ptr, src);
    const u16 first = rc_read16(wram, src);
    if (first == STREAM_END) {
        // A freed preset channel below live ones ends later scans there, so the channels above it
        // stop stepping.
        dp_wr24(wram, cpu, ptr_place, 0);
        return;
    }
    if (first == STREAM_JUMP) {
        src = rc_read16(wram, (src + 2) & 0xFFFFFF) |
              static_cast<u32>(rc_read8(wram, (src + 4) & 0xFFFFFF)) << 16;
        dp_wr24(wram, cpu, ptr_place, src);
        dp_wr24(wram, cpu, w_src_ptr, src);
    }
    const u8 wait = wram_rd8(wram, w_pal_anim_wait + n);
    // A wait byte of 2 keeps a colour for three ticks: the tick that writes it and two that count
    // down.
    if (wait != 0) {
        wram_wr8(wram, w_pal_anim_wait + n, static_cast<u8>(wait - 1));
        return;
    }
    // The entry at a jump's target is taken as a step whatever its first word is.
    cpu->a = rc_read16(wram, src);
    cpu->x = wram_rd8(wram, w_pal_anim_colour + n);
    cpu->y = wram_rd8(wram, w_pal_anim_palette + n);
    pal_colour_write(wram, cpu);
    wram_wr8(wram, w_pal_anim_wait + n, rc_read8(wram, (src + 2) & 0xFFFFFF));
    dp_wr24(wram, cpu, ptr_place, (src + 3) & 0xFFFFFF);
}

}  // namespace

void pal_anim_start(u8* wram, CpuRegs* cpu) {
    const u32 n = cpu->x & (PAL_ANIM_CHANNELS - 1);
    wram_wr8(wram, w_pal_anim_colour + n, static_cast<u8>(cpu->a));
    wram_wr8(wram, w_pal_anim_palette + n, static_cast<u8>(cpu->y));
    wram_wr8(wram, w_pal_anim_wait + n, 0);
    dp_wr24(wram, cpu, pal_anim_ptr_place(n), dp_rd24(wram, cpu, w_src_ptr));
}

void pal_anim_tick(u8* wram, CpuRegs* cpu) {
    // PAL_FLAG 0 sends the channels' colours to the screen buffer rather than the night copy.
    dp_wr8(wram, cpu, PAL_FLAG, 0);
    dp_wr8(wram, cpu, PAL_ANIM_RAN, 0);
    const u32 first = (wram_rd16(wram, w_state_flags) & STATE_SPECIAL_CHANNELS)
                          ? 0
                          : PAL_ANIM_FIRST_PRESET_CHANNEL;
    for (u32 n = first; n < PAL_ANIM_CHANNELS; ++n) {
        if (dp_rd24(wram, cpu, pal_anim_ptr_place(n)) == 0) {
            // The preset channels are filled from 4 upward: the first free one ends the scan.
            if (n < PAL_ANIM_FIRST_PRESET_CHANNEL) continue;
            break;
        }
        pal_anim_channel_step(wram, cpu, n);
    }
    if (dp_rd8(wram, cpu, PAL_ANIM_RAN) != 1) return;
    // Any stepped channel queues colours 0-127 of the screen buffer to CGRAM on DMA channel 5,
    // changed or not.
    dp_wr8(wram, cpu, w_dmaq_channel, PAL_ANIM_DMA_CHANNEL);
    dp_wr8(wram, cpu, w_dmaq_bbus, VDMA_BBUS_CGRAM);
    dp_wr24(wram, cpu, w_src_ptr, w_palette_buffer);
    cpu->y = 256;
    cpu->x = 0;
    vdma_queue(wram, cpu);
}

void pal_anim_pick(u8* wram, CpuRegs* cpu) {
    const u32 row = PAL_ANIM_MAP_TABLE + 12u * dp_rd8(wram, cpu, w_map_id);
    // A map row ending in $FFFF gets its preset in any season; other maps only when w_season is 2
    // or more.
    if (rc_read16(wram, row + 10) != 0xFFFF && wram_rd8(wram, w_season) < 2) return;
    // One word per hour bracket: hour 16 is bracket 2, the word at row + 4; $FFFF or an address
    // matching no preset starts nothing.
    const u16 address = rc_read16(wram, row + 2u * pal_hour_bracket(wram_rd8(wram, w_hour)));
    if (address == 0xFFFF) return;
    for (const PalAnimPreset& preset : PAL_ANIM_PRESETS) {
        if (preset.address != address) continue;
        pal_anim_rows_run(wram, cpu, preset.rows);
        return;
    }
}

void pal_anim_rows_run(u8* wram, CpuRegs* cpu, std::span<const PalAnimRow> rows) {
    for (const PalAnimRow& r : rows) {
        dp_wr24(wram, cpu, w_src_ptr, r.stream | static_cast<u32>(r.bank) << 16);
        cpu->a = r.colour;
        cpu->x = r.channel;
        cpu->y = r.palette;
        rc_call_long(wram, cpu, static_cast<u16>(r.ret - 3), 0x80, pal_anim_start);
    }
}

void pal_anim_clear_all(u8* wram, CpuRegs* cpu) {
    pal_anim_clear_range(wram, cpu, 0);
}

void pal_anim_clear_from(u8* wram, CpuRegs* cpu) {
    // Channels y to 15; y of 16 or more clears none.
    pal_anim_clear_range(wram, cpu, cpu->y);
}

void pal_anim_clear_one(u8* wram, CpuRegs* cpu) {
    dp_wr24(wram, cpu, pal_anim_ptr_place(cpu->a), 0);
}
