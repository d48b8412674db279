// The S-DSP: eight voices that play BRR-compressed samples from audio RAM, mixed into 32,000 stereo
// frames a second, an echo unit whose delay line lives in audio RAM, and the output ring the host
// takes its sound from.
//
// The sound unit calls dsp_run_sample once every 32 of its clocks. The sound CPU reaches the 128
// registers through $F2/$F3 (dsp_reg_read / dsp_reg_write). Every frame produced goes into a ring of
// 8,192 frames; a frame produced while 8,192 are waiting is dropped.
//
// Where this model decides for itself:
//   - key-on and key-off are taken on every second sample only (when `key_phase` is 1);
//   - every voice has its own envelope period counter, and the noise its own; a counter steps when it
//     reaches or passes its period, so a rate shortened mid-count takes effect at once;
//   - a key-on (taken when KOFF is clear; with KOFF set it is dropped) restarts the voice at once:
//     position 0, filter history and decoded samples cleared, the first block of the new sample
//     decoded on the key-on sample, which sounds nothing, and the envelope in attack from 0 with its
//     counter at 0;
//   - a voice never keyed since reset decodes nothing;
//   - after a reset the DSP is silent (soft reset and mute set, though FLG reads 0) until FLG is
//     written;
//   - an opt-in shadow mixer (sound/mix.h) may replace the main mix.
//
// Indices stored in the record (also when loaded from a state) are masked where they are used, so any
// register values, RAM contents or loaded state keep every access in range.
#pragma once

#include <cstddef>

#include "base/types.h"

struct SnapCursor;
struct ShadowMixer;

struct StereoFrame {
    i16 left;
    i16 right;
};
static_assert(sizeof(StereoFrame) == 4);

constexpr u32 DSP_RING_FRAMES = 8192;
constexpr u32 DSP_RING_MASK = DSP_RING_FRAMES - 1;
constexpr u32 DSP_STATE_BYTES = 33664;        // the DSP block of the machine state
constexpr u32 DSP_RING_SAVE_BYTES = 32776;    // dsp_ring_save / dsp_ring_restore buffer

// Envelope states (`env_state`).
constexpr u8 DSP_ENV_ATTACK = 0;
constexpr u8 DSP_ENV_DECAY = 1;
constexpr u8 DSP_ENV_SUSTAIN = 2;
constexpr u8 DSP_ENV_RELEASE = 4;

// `brr_flags` of a voice not keyed since reset: it decodes no blocks until a key-on.
constexpr u8 DSP_BRR_UNKEYED = 0x80;

// Register numbers: per voice x (0-7) at x * $10 + the voice register; globals as they are.
constexpr u8 DSP_V_VOLL = 0x0, DSP_V_VOLR = 0x1, DSP_V_PITCHL = 0x2, DSP_V_PITCHH = 0x3,
             DSP_V_SRCN = 0x4, DSP_V_ADSR1 = 0x5, DSP_V_ADSR2 = 0x6, DSP_V_GAIN = 0x7,
             DSP_V_ENVX = 0x8, DSP_V_OUTX = 0x9, DSP_V_FIR = 0xF;
constexpr u8 DSP_MVOLL = 0x0C, DSP_MVOLR = 0x1C, DSP_EVOLL = 0x2C, DSP_EVOLR = 0x3C, DSP_KON = 0x4C,
             DSP_KOFF = 0x5C, DSP_FLG = 0x6C, DSP_ENDX = 0x7C, DSP_EFB = 0x0D, DSP_PMON = 0x2D,
             DSP_NON = 0x3D, DSP_EON = 0x4D, DSP_DIR = 0x5D, DSP_ESA = 0x6D, DSP_EDL = 0x7D;

// One voice; the record is part of the saved state (86 bytes each, fields at these offsets).
struct DspVoice {
    u16 pitch;             // 14 bits from $x2/$x3, a 4.12 step per sample
    u16 position;          // bits 12-15 sample index in the block, bits 4-11 interpolation fraction
    u8 pmon;               // PMON bit
    u8 pad5;
    i16 samples[19];       // three samples kept from the previous block, then the 16 of this block
    u8 srcn;               // $x4
    u8 pad45;
    u16 brr_addr;          // audio-RAM address of the next BRR byte
    u8 brr_flags;          // header bits 0-1 of the current block (bit 0 end, bit 1 loop);
                           // DSP_BRR_UNKEYED from reset until the first key-on
    u8 pad49;
    i16 brr_p1;            // last decoded sample (filter input)
    i16 brr_p2;            // the one before
    u8 non;                // NON bit
    u8 pad55;
    u16 attack_period;     // rate table [AR * 2 + 1]
    u16 decay_period;      // rate table [DR * 2 + 16]
    u16 sustain_period;    // rate table [SR]
    u16 gain_period;       // rate table [GAIN & $1F]
    u16 env_counter;       // samples since the last envelope step
    u8 env_state;          // DSP_ENV_*
    u8 pad67;
    u16 sustain_boundary;  // (SL + 1) * $100
    u8 use_gain;           // ADSR1 bit 7 clear
    u8 gain_mode;          // GAIN bits 5-6 (when GAIN bit 7 is set)
    u8 gain_direct;        // GAIN bit 7 clear
    u8 pad73;
    u16 gain_level;        // GAIN * 16 (when GAIN bit 7 is clear)
    u16 env;               // envelope level 0-$7FF
    u8 key_on;             // key-on pending
    u8 key_off;            // KOFF bit
    i16 out;               // this sample's envelope-scaled output
    i8 vol_l;              // $x0
    i8 vol_r;              // $x1
    u8 eon;                // EON bit
    u8 pad85;
};
static_assert(sizeof(DspVoice) == 86);
static_assert(offsetof(DspVoice, samples) == 6 && offsetof(DspVoice, srcn) == 44);
static_assert(offsetof(DspVoice, brr_addr) == 46 && offsetof(DspVoice, brr_p1) == 50);
static_assert(offsetof(DspVoice, attack_period) == 56 && offsetof(DspVoice, env_counter) == 64);
static_assert(offsetof(DspVoice, sustain_boundary) == 68 && offsetof(DspVoice, gain_level) == 74);
static_assert(offsetof(DspVoice, env) == 76 && offsetof(DspVoice, out) == 80);
static_assert(offsetof(DspVoice, eon) == 84);

// The DSP record: the audio RAM it reads and writes, the shadow mixer, then the saved part in the
// order of the saved block (offsets in the comments are those of the saved block).
struct DspState {
    u8* ram;                        // the sound unit's audio RAM (64 KiB), not owned
    ShadowMixer* shadow;            // owned; null unless KORVAL_AUDIO_SHADOW armed it
    u8 regs[128];                   // 0: the register file as last written (ENVX, OUTX, ENDX kept by the DSP)
    DspVoice voices[8];             // 128
    u16 dir_base;                   // 816: DIR * $100
    u8 key_phase;                   // 818: toggles every sample; keys are taken when it is 1
    u8 mute;                        // 819: FLG bit 6
    u8 soft_reset;                  // 820: FLG bit 7
    i8 mvol_l;                      // 821
    i8 mvol_r;                      // 822
    u8 pad823;
    i16 noise;                      // 824: current noise sample (15 bits, sign-extended)
    u16 noise_period;               // 826: rate table [FLG & $1F]
    u16 noise_counter;              // 828
    u8 echo_write;                  // 830: FLG bit 5 clear
    i8 evol_l;                      // 831
    i8 evol_r;                      // 832
    i8 efb;                         // 833: echo feedback
    u16 esa_base;                   // 834: ESA * $100
    u16 echo_length;                // 836: (EDL & 15) * 512 frames, 1 when that is 0
    u16 echo_countdown;             // 838: frames left before the echo position wraps
    u16 echo_pos;                   // 840: current frame of the echo buffer
    u8 fir_index;                   // 842: 0-7, where the next echo sample goes in the history
    i8 fir_coef[8];                 // 843
    u8 pad851;
    i16 fir_hist_l[8];              // 852
    i16 fir_hist_r[8];              // 868
    StereoFrame ring[DSP_RING_FRAMES];  // 884: the output ring
    u32 ring_write;                 // 33652: frames ever written (free-running)
    u32 ring_read;                  // 33656: frames ever taken (free-running)
};
static_assert(offsetof(DspState, voices) - offsetof(DspState, regs) == 128);
static_assert(offsetof(DspState, dir_base) - offsetof(DspState, regs) == 816);
static_assert(offsetof(DspState, noise) - offsetof(DspState, regs) == 824);
static_assert(offsetof(DspState, esa_base) - offsetof(DspState, regs) == 834);
static_assert(offsetof(DspState, fir_coef) - offsetof(DspState, regs) == 843);
static_assert(offsetof(DspState, fir_hist_l) - offsetof(DspState, regs) == 852);
static_assert(offsetof(DspState, ring) - offsetof(DspState, regs) == 884);
static_assert(offsetof(DspState, ring_write) - offsetof(DspState, regs) == 33652);
static_assert(offsetof(DspState, ring_read) - offsetof(DspState, regs) == 33656);

// A DSP bound to `ram` (64 KiB), with the shadow mixer when KORVAL_AUDIO_SHADOW asks for it; null
// when memory is short. dsp_reset follows before first use.
DspState* dsp_create(u8* ram);
// Frees the shadow mixer and the record.
void dsp_free(DspState* dsp);
// Registers 0 except ENDX = $FF, voices cleared and not keyed, soft reset and mute on, ring empty.
// The shadow mixer survives.
void dsp_reset(DspState* dsp);
u8 dsp_reg_read(const DspState* dsp, u8 address);
// A register write from the sound CPU (address below $80): the statistics event, the register's
// side effect, then the register file (ENDX always becomes 0).
void dsp_reg_write(DspState* dsp, u8 address, u8 value);
// One output frame into the ring; called by the sound unit every 32 clocks.
void dsp_run_sample(DspState* dsp);
// `count` output frames, exactly as `count` calls of dsp_run_sample, for a stretch in which nothing
// else reads or writes the DSP or audio RAM: the voices are worked out one at a time over runs of
// samples where that gives the same result.
void dsp_run_samples(DspState* dsp, u32 count);
// What the DSP touches in audio RAM over its next `count` samples while its registers stay as they
// are (byte ranges, addresses wrapping at 64 KiB, possibly overlapping): the echo's frames, which
// it reads and, with echo writes on, writes; and what the voices read, directory entries and BRR
// blocks from their current, loop and (key-on pending) start addresses.
constexpr u32 DSP_REACH_VOICE_RANGES = 32;
struct DspReach {
    u32 echo_start[2];
    u32 echo_len[2];
    bool echo_written;
    u32 voice_count;
    u32 voice_start[DSP_REACH_VOICE_RANGES];
    u32 voice_len[DSP_REACH_VOICE_RANGES];
};
void dsp_reach(const DspState* dsp, u32 count, DspReach* out);
// Do [a, a + a_len) and [b, b + b_len) meet in the 64 KiB of audio RAM, where addresses wrap?
bool dsp_reach_meets(u32 a, u32 a_len, u32 b, u32 b_len);
// Could the echo write what a voice reads within the reach (then its samples must be made one at
// a time, in order)?
bool dsp_reach_conflicts(const DspReach& r);
// The audio RAM the echo may write from now on while its registers stay as they are: *len bytes
// from *start, wrapping at 64 KiB (0 bytes while echo writes are off).
void dsp_echo_reach(const DspState* dsp, u32* start, u32* len);
// The 33,664-byte DSP block of the machine state, in the cursor's direction. A loaded ring holding
// more than 8,192 frames is cut back to its newest 8,192.
void dsp_serialize(DspState* dsp, SnapCursor* cur);

// The output ring.
// Copies min(count, waiting) frames to `out`, oldest first (0 when count < 1 or `out` is null, with
// no event).
i32 dsp_ring_read(DspState* dsp, StereoFrame* out, i32 count);
// Frames waiting.
u32 dsp_ring_count(const DspState* dsp);
// The frame `offset` frames after the oldest waiting one, without taking it.
void dsp_ring_peek(const DspState* dsp, u32 offset, i16* left, i16* right);
// Drops min(count, waiting) frames, with a consume event; nothing when that is 0.
void dsp_ring_consume(DspState* dsp, i32 count);
// Drops all but the newest `keep` frames, without an event; returns the frames dropped.
u32 dsp_ring_skip(DspState* dsp, u32 keep);
// The ring's 8,192 frames, then ring_write and ring_read, little-endian, to or from a buffer of
// DSP_RING_SAVE_BYTES. A null argument does nothing.
void dsp_ring_save(const DspState* dsp, u8* buffer);
void dsp_ring_restore(DspState* dsp, const u8* buffer);
// ring_write = index, or ring_read when index is behind it.
void dsp_ring_set_write(DspState* dsp, u32 index);
// ring_write (0 for a null DSP).
u32 dsp_ring_get_write(const DspState* dsp);
