// The game's interrupt entries and blocking waits: the NMI entry that turns every wait for vertical
// blank into one host frame followed by the game's V-blank work, the frame waits and the screen
// fades built on it, and the V-blank work itself (bank $80).
//
// The V-blank handshake runs on w_vblank_flag: 0 while a frame's tasks are done and the frame waits,
// 1 once the V-blank work has run. The V-blank work uploads the queued DMA, the OAM transfer and the
// sprite tiles only when it finds the flag at 0; in every V-blank it reads the joypads, steps the
// random numbers and writes the scroll registers, then sets the flag to 1.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 NMI_BANK = 0x80;

// One host frame (the host's per-frame work through host_frame_hook_ptr), then the game's V-blank
// work with the console's interrupt frame for `pc` and `status` on the emulated stack. `p` is as it
// was afterwards; a, x, y, d and db come back from the stack.
void nmi_enter(u8* wram, CpuRegs* cpu, u16 pc, u8 status);
// The game's NMI handler without the host hook; the console has pushed the interrupt frame.
void nmi_vector(u8* wram, CpuRegs* cpu);
// The game's IRQ handler: reads TIMEUP to acknowledge the timer interrupt.
void nmi_irq(u8* wram, CpuRegs* cpu);
// Waits one frame; a and `p` are unchanged afterwards.
void nmi_wait_frame(u8* wram, CpuRegs* cpu);
// Waits a frames (16-bit; 0 waits 65,536).
void nmi_wait_frames(u8* wram, CpuRegs* cpu);
// Steps the brightness from w_fade_from ($FF: from w_fade_level) to w_fade_to, w_fade_frames frames
// a step; `fade_in` true counts up, false down. Sets (in) or clears (out) bit 15 of w_event_flags
// word 0 at the end. Leaves the index registers 8 bits wide.
void nmi_fade(u8* wram, CpuRegs* cpu, bool fade_in);
void nmi_fade_in(u8* wram, CpuRegs* cpu);
void nmi_fade_out(u8* wram, CpuRegs* cpu);

// The game's V-blank work; keeps `p`.
void nmi_vblank(u8* wram, CpuRegs* cpu);
