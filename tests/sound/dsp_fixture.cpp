/*
 * Gives every test a fresh DSP over the fixture's own zeroed 64 KiB of RAM, with process-wide
 * state reset around it, the shadow mixer removed and the sample directory at $0200. The helpers
 * write registers and lay bytes into RAM, with addresses wrapping at $FFFF. run empties the ring
 * whenever it fills, so no frame counts as dropped; take empties it first and returns only the
 * frames its own samples made. SetUp must run before any helper, since they all go through dsp.
 */
#include "tests/sound/dsp_fixture.h"

#include <cstring>

#include "sound/mix.h"
#include "tests/support/process_state.h"

void DspTest::SetUp() {
    test_reset_process_state();
    dsp = dsp_create(ram.data());
    ASSERT_NE(dsp, nullptr);
    // The tests here check the hardware mix; the shadow mixer has its own tests.
    mix_free(dsp->shadow);
    dsp->shadow = nullptr;
    dsp_reset(dsp);
    w(DSP_DIR, 0x02);
}

void DspTest::TearDown() {
    dsp_free(dsp);
    test_reset_process_state();
}

void DspTest::dir_entry(u8 srcn, u16 start, u16 loop) {
    // Four bytes an entry, start then loop, low byte first: srcn 1 with both at $1100 lands at
    // $0204 as 00 11 00 11.
    const u32 at = 0x200 + srcn * 4u;
    put(static_cast<u16>(at), {static_cast<u8>(start), static_cast<u8>(start >> 8), static_cast<u8>(loop),
                               static_cast<u8>(loop >> 8)});
}

void DspTest::put(u16 addr, std::initializer_list<u8> bytes) {
    u32 a = addr;
    for (u8 b : bytes) ram[a++ & 0xFFFF] = b;
}

void DspTest::put(u16 addr, const u8* bytes, u32 len) {
    for (u32 i = 0; i < len; ++i) ram[(addr + i) & 0xFFFF] = bytes[i];
}

void DspTest::voice(u32 x, u8 srcn, u16 pitch, i8 vol_l, i8 vol_r, u8 gain) {
    // Each voice owns a block of 16 registers, so voice 3's registers start at $30.
    const u8 base = static_cast<u8>(x * 0x10);
    w(base + DSP_V_VOLL, static_cast<u8>(vol_l));
    w(base + DSP_V_VOLR, static_cast<u8>(vol_r));
    w(base + DSP_V_PITCHL, static_cast<u8>(pitch));
    w(base + DSP_V_PITCHH, static_cast<u8>(pitch >> 8));
    w(base + DSP_V_SRCN, srcn);
    // ADSR1 is cleared so that the envelope follows the GAIN written next.
    w(base + DSP_V_ADSR1, 0x00);
    w(base + DSP_V_GAIN, gain);
}

void DspTest::sound_on(bool echo_write) {
    w(DSP_FLG, echo_write ? 0x00 : 0x20);
    w(DSP_MVOLL, 0x7F);
    w(DSP_MVOLR, 0x7F);
}

void DspTest::run(u32 samples) {
    for (u32 i = 0; i < samples; ++i) {
        dsp_run_sample(dsp);
        // A skip that keeps 0 frames empties the ring, so the next sample always has room.
        if (dsp_ring_count(dsp) >= DSP_RING_FRAMES) dsp_ring_skip(dsp, 0);
    }
}

std::vector<StereoFrame> DspTest::take(u32 samples) {
    std::vector<StereoFrame> out;
    out.reserve(samples);
    StereoFrame chunk[1024];
    dsp_ring_skip(dsp, 0);
    for (u32 done = 0; done < samples;) {
        // Chunks of at most 1024 samples are read back before the next chunk runs, well under the
        // ring's capacity, so none of the frames are dropped.
        const u32 n = samples - done < 1024 ? samples - done : 1024;
        for (u32 i = 0; i < n; ++i) dsp_run_sample(dsp);
        const i32 got = dsp_ring_read(dsp, chunk, static_cast<i32>(n));
        out.insert(out.end(), chunk, chunk + got);
        done += n;
    }
    return out;
}
