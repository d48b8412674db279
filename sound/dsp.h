// The S-DSP: eight voices mixed into 32,000 stereo frames a second, and the output ring the host
// takes its sound from.
//
// For now the DSP keeps only its register file and an empty ring; no voice is mixed.
#pragma once

#include "base/types.h"

struct SnapCursor;

struct StereoFrame {
    i16 left;
    i16 right;
};
static_assert(sizeof(StereoFrame) == 4);

constexpr u32 DSP_RING_FRAMES = 8192;

struct DspState {
    u8* ram;        // the sound unit's audio RAM
    u8 regs[128];
    u32 ring_write; // free-running frame counts
    u32 ring_read;
};

DspState* dsp_create(u8* ram);
void dsp_free(DspState* dsp);
void dsp_reset(DspState* dsp);
u8 dsp_reg_read(DspState* dsp, u8 address);
void dsp_reg_write(DspState* dsp, u8 address, u8 value);
// One output frame; called by the sound unit every 32 clocks.
void dsp_run_sample(DspState* dsp);
void dsp_serialize(DspState* dsp, SnapCursor* cur);
// Copies min(count, waiting) frames, oldest first (0 when count < 1).
i32 dsp_ring_read(DspState* dsp, StereoFrame* out, i32 count);
