// The pieces of one DSP sample, shared between the DSP's own files (not part of its contract).
#pragma once

#include "sound/dsp.h"
#include "sound/dsp_tables.h"

inline i32 dsp_clamp16(i32 x) {
    return x < -32768 ? -32768 : (x > 32767 ? 32767 : x);
}

// Audio-RAM word, little-endian, both addresses wrapping at 16 bits.
inline u16 dsp_ram_word(const u8* ram, u32 address) {
    return static_cast<u16>(ram[address & 0xFFFF] | (ram[(address + 1) & 0xFFFF] << 8));
}

// The directory entry of `srcn`: its start word (loop = 0) or its loop word (loop = 1).
inline u16 dsp_dir_word(const DspState* dsp, u8 srcn, u32 loop) {
    return dsp_ram_word(dsp->ram, dsp->dir_base + srcn * 4u + loop * 2u);
}

// The fields of a voice that change every sample, kept in locals while its samples are worked out
// and written back to the record afterwards.
struct DspVoiceLive {
    u32 position;
    u16 env;
    u16 env_counter;
    u8 env_state;
};

// The 4-tap Gaussian interpolation of a voice's samples around `position` (within $FFFF for its
// 19, further on in blocks decoded ahead), halved to 15 bits.
__attribute__((always_inline)) inline i32 dsp_interpolate(const i16* samples, u32 position) {
    const u32 i = position >> 12;  // 0-15, so samples[i + 3] is in range
    const u32 f = (position >> 4) & 0xFF;
    const i16* s = samples + i;
    const i16* g = DSP_GAUSS_BY_FRACTION[f].w;
    i32 t = (g[0] * s[0]) >> 10;
    t += (g[1] * s[1]) >> 10;
    t += (g[2] * s[2]) >> 10;
    t = static_cast<i16>(t);
    t += (g[3] * s[3]) >> 10;
    return dsp_clamp16(t) >> 1;
}

// A steady stretch of one voice (interpolation file): for k = 0 .. run - 1 the position moves on by
// `pitch`, the level falls by `fall` (0, or 8 in release) to no lower than 0, and out[k] = level *
// the interpolation at the position >> 11. The samples run on past one block when blocks are decoded
// ahead (samples[16 j ..] are the voice's 19 after j more blocks): samples[((position + run * pitch)
// >> 12) + 3] is the last one read.
using DspSteadyKernel = void (*)(const i16* samples, u32 position, u32 pitch, u32 level, u32 fall, u32 run,
                                 i16* out);
// The kernel chosen for this CPU at the first call, and the kernel of a level (0 plain, 2 AVX2;
// null when this CPU or build lacks it).
DspSteadyKernel dsp_steady_kernel();
DspSteadyKernel dsp_steady_kernel_at(i32 level);

// The main and echo-input sums of one sample's voices.
struct DspSums {
    i32 left, right;            // main mix, clamped after every voice
    i32 echo_left, echo_right;  // the voices with EON set, clamped after every voice
};

// The eight voices of one sample (voices file).
DspSums dsp_voices_run(DspState* dsp);
// Voice x over `count` samples (at most DSP_BATCH), the first with key phase `key_phase`: its
// outputs go to out[], and with pitch modulation it reads the previous voice's from prev_out[].
// False when the voice was silent throughout (voices file).
constexpr u32 DSP_BATCH = 256;
bool dsp_voice_run_batch(DspState* dsp, u32 x, u32 count, u32 key_phase, const i16* noise,
                         const i16* prev_out, i16* out);
// Decodes voice x's next BRR block into out[0..15], moving its BRR address, flags and filter history
// on; true when the block before it ended the sample without a loop, so that the caller releases the
// voice at 0 (BRR file).
bool dsp_brr_block(DspState* dsp, DspVoice& v, u32 x, i16* out);
// dsp_brr_block into the voice's samples, after the last three of the previous block; nothing for
// a voice not keyed since reset (BRR file).
bool dsp_brr_next(DspState* dsp, DspVoice& v, u32 x);
// dsp_brr_next with the release applied to the record (BRR file).
void dsp_brr_decode(DspState* dsp, u32 v);
// The echo unit for one sample (echo file): reads the delay line, filters it, writes the echo
// input (from `sums`) with feedback, and returns the filtered echo FL, FR.
void dsp_echo_run(DspState* dsp, const DspSums& sums, i32* fir_left, i32* fir_right);
// The echo unit over `count` samples with the echo inputs in_left/in_right, the filtered echo to
// fir_left/fir_right (echo file).
void dsp_echo_run_batch(DspState* dsp, const i16* in_left, const i16* in_right, i16* fir_left,
                        i16* fir_right, u32 count);
// The echo over `count` samples in which it writes nothing and nobody hears it: the delay line's
// position, the filter's history and its index move on as the samples would move them (echo file).
void dsp_echo_skip(DspState* dsp, u32 count);
// One sample of the noise generator's counter (noise file).
void dsp_noise_run(DspState* dsp);
// `samples` of them; `heard` (when not null) takes the value before each.
void dsp_noise_run_samples(DspState* dsp, i16* heard, u32 samples);
// Puts one frame in the ring, or drops it when 8,192 are waiting (ring file).
void dsp_ring_push(DspState* dsp, i16 left, i16 right);
// `count` frames pushed in turn, as dsp_ring_push would (at once when they all fit).
void dsp_ring_push_run(DspState* dsp, const StereoFrame* frames, u32 count);
