// Audio statistics and traces: events recorded by the sound unit and the DSP.
//
// For now every recorder does nothing.
#pragma once

#include "base/types.h"

enum AstatPortKind : u8 {
    ASTAT_PORT_CPU_WRITE = 0,  // the main CPU wrote a port
    ASTAT_PORT_CPU_READ = 1,   // the main CPU read a port
    ASTAT_PORT_SPC_READ = 2,   // the sound CPU read $F4-$F7
    ASTAT_PORT_SPC_WRITE = 3,  // the sound CPU wrote $F4-$F7
};

void astat_port_event(AstatPortKind kind, u8 port, u8 value);
void astat_sample(i16 left, i16 right, bool dropped, u32 occupancy);
void astat_dsp_write(u8 reg, u8 value);
void astat_consume(u32 first_frame, u32 taken, u32 left);
