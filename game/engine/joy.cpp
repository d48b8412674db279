// Joypad reading.
#include "game/engine/joy.h"

#include "game/engine/eng_regs.h"
#include "game/engine/wram_map.h"

namespace {

struct PadWords {
    u32 held, prev, pressed, released, repeat, latch;
    u16 reg;  // low byte of the pad's automatic-read register pair
};
constexpr PadWords JOY_PAD1 = {w_joy1_held,   w_joy1_prev,   w_joy1_pressed, w_joy1_released,
                               w_joy1_repeat, w_joy1_latch, 0x4218};
constexpr PadWords JOY_PAD2 = {w_joy2_held,   w_joy2_prev,   w_joy2_pressed, w_joy2_released,
                               w_joy2_repeat, w_joy2_latch, 0x421A};

u16 joy_register(u8* wram, const CpuRegs* cpu, const PadWords& pad) {
    return static_cast<u16>(eng_io_read(wram, cpu, pad.reg) |
                            (eng_io_read(wram, cpu, static_cast<u16>(pad.reg + 1)) << 8));
}

void joy_take_held(u8* wram, const CpuRegs* cpu, const PadWords& pad, bool tasks_running) {
    if (tasks_running) {
        // Only the low byte is caught; the held word stays as it was.
        wram_wr8(wram, pad.latch, eng_io_read(wram, cpu, pad.reg));
        return;
    }
    wram_wr16(wram, pad.held, static_cast<u16>(joy_register(wram, cpu, pad) | wram_rd16(wram, pad.latch)));
    wram_wr16(wram, pad.latch, 0);
}

void joy_edges(u8* wram, const CpuRegs* cpu, const PadWords& pad) {
    const u16 r = joy_register(wram, cpu, pad);
    const u16 prev = wram_rd16(wram, pad.prev);
    const u16 pressed = static_cast<u16>(wram_rd16(wram, pad.held) & (r ^ prev));
    wram_wr16(wram, pad.pressed, pressed);
    wram_wr16(wram, pad.repeat, pressed);
    wram_wr16(wram, pad.released, static_cast<u16>(prev & ~r));
}

}  // namespace

void joy_read(u8* wram, CpuRegs* cpu) {
    while (eng_io_read(wram, cpu, 0x4212) & 1) {
    }
    wram_wr16(wram, w_joy1_prev, wram_rd16(wram, w_joy1_held));
    wram_wr16(wram, w_joy2_prev, wram_rd16(wram, w_joy2_held));
    const bool tasks_running = dp_rd8(wram, cpu, w_vblank_flag) != 0;
    joy_take_held(wram, cpu, JOY_PAD1, tasks_running);
    joy_take_held(wram, cpu, JOY_PAD2, tasks_running);
    joy_edges(wram, cpu, JOY_PAD1);
    joy_edges(wram, cpu, JOY_PAD2);

    // The hold counter is kept as the word DP $23/$24, whose high byte is the INIDISP shadow: a
    // V-blank with pad 1 idle clears both bytes (which lifts a forced blank the shadow holds), while
    // held buttons only count the low byte up to the repeat point.
    const u16 held = wram_rd16(wram, w_joy1_held);
    if (held == 0) {
        dp_wr16(wram, cpu, w_joy1_hold, 0);
        return;
    }
    u16 hold = static_cast<u16>(dp_rd16(wram, cpu, w_joy1_hold) + 1);
    if ((hold & 0xFF) == JOY_REPEAT_FIRST) {
        wram_wr16(wram, w_joy1_repeat, held);
        hold = static_cast<u16>((hold & 0xFF00) | JOY_REPEAT_AGAIN);
    }
    dp_wr16(wram, cpu, w_joy1_hold, hold);
}
