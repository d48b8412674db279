// Joypad reading, once per V-blank: the two pads' automatic-read registers become the joypad words
// every routine tests (held, previous, newly pressed, released, pressed with a hold repeat, and a
// latch for presses seen in a V-blank that came while the frame's tasks were still running).
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 JOY_REPEAT_FIRST = 30;  // hold-counter value that gives a repeat
constexpr u8 JOY_REPEAT_AGAIN = 25;  // value the counter is set back to after a repeat

// Reads $4218-$421B into w_joy1_* / w_joy2_* and the hold word at w_joy1_hold (DP $23/$24: with
// pad 1 idle the whole word becomes 0, so the INIDISP shadow w_inidisp reads 0 afterwards; while
// buttons are held only the low byte counts). Leaves `p` unchanged.
void joy_read(u8* wram, CpuRegs* cpu);
