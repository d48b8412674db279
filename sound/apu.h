// The sound unit: audio RAM, the ports between the main CPU and the sound CPU, and its clock.
//
// For now the unit keeps only its ports and its clock count; the sound CPU, the timers and the DSP
// are not modelled yet, so the sound CPU never answers on its output ports.
#pragma once

#include "base/types.h"

constexpr u32 APU_CLOCK_HZ = 1024000;

struct ApuState {
    u8 in_ports[4];   // CPU-to-sound ports
    u8 out_ports[4];  // sound-to-CPU ports, read by the CPU at $2140-$2143
    u32 cycle;        // clocks since reset
    u64 clock;        // clocks since reset (not saved)
};

ApuState* apu_create();
void apu_reset(ApuState* apu);
void apu_free(ApuState* apu);
// One clock of the 1,024,000 Hz sound unit.
void apu_cycle(ApuState* apu);
// The main CPU writes a CPU-to-sound port (port & 3).
void apu_port_write(ApuState* apu, u8 port, u8 value);
