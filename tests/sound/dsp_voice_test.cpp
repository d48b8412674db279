// The DSP's voices: tones, registers, BRR decoding, keys, end of sample, noise and pitch modulation.
#include <functional>
#include <random>

#include "sound/dsp_internal.h"
#include "tests/sound/dsp_fixture.h"

namespace {

// Sign changes of one channel, zeros skipped.
u32 zero_crossings(const std::vector<StereoFrame>& frames, bool right) {
    u32 crossings = 0;
    int last = 0;
    for (const StereoFrame& f : frames) {
        const int v = right ? f.right : f.left;
        const int sign = v > 0 ? 1 : (v < 0 ? -1 : 0);
        if (sign != 0 && last != 0 && sign != last) ++crossings;
        if (sign != 0) last = sign;
    }
    return crossings;
}

TEST_F(DspTest, SquareWaveTonesFollowPitch) {
    put(0x1000, DSP_TEST_SQUARE, 9);
    dir_entry(0, 0x1000, 0x1000);
    sound_on();
    voice(0, 0, 0x1000, 0x7F, 0);  // 16 samples a period: 2,000 Hz on the left
    voice(1, 0, 0x0800, 0, 0x7F);  // 32 samples a period: 1,000 Hz on the right
    w(DSP_KON, 0x03);
    run(256);
    const std::vector<StereoFrame> second = take(32000);
    ASSERT_EQ(second.size(), 32000u);
    EXPECT_NEAR(zero_crossings(second, false), 4000u, 2u);
    EXPECT_NEAR(zero_crossings(second, true), 2000u, 2u);
    i32 peak = 0;
    for (const StereoFrame& f : second) peak = std::max(peak, static_cast<i32>(f.left));
    EXPECT_GT(peak, 20000);  // a loud tone, not a rounding artefact
}

TEST_F(DspTest, ResetLeavesTheDspSilentUntilFlgIsWritten) {
    EXPECT_EQ(dsp_reg_read(dsp, DSP_ENDX), 0xFF);
    EXPECT_EQ(dsp_reg_read(dsp, DSP_FLG), 0x00);
    put(0x1000, DSP_TEST_SQUARE, 9);
    dir_entry(0, 0x1000, 0x1000);
    w(DSP_MVOLL, 0x7F);
    voice(0, 0, 0x1000, 0x7F, 0x7F);
    w(DSP_KON, 0x01);
    for (const StereoFrame& f : take(200)) ASSERT_EQ(f.left, 0);
    EXPECT_EQ(dsp->voices[0].env, 0);

    w(DSP_FLG, 0x20);
    w(DSP_KON, 0x01);
    i32 peak = 0;
    for (const StereoFrame& f : take(200)) peak = std::max(peak, static_cast<i32>(f.left));
    EXPECT_GT(peak, 10000);
}

TEST_F(DspTest, RegisterWritesSetTheirFields) {
    struct Case {
        u8 reg;
        u8 value;
        std::function<bool(const DspState&)> holds;
    };
    const DspVoice* v2 = &dsp->voices[2];
    const Case cases[] = {
        {0x23, 0xFF, [v2](const DspState&) { return v2->pitch == 0x3F00; }},
        {0x22, 0x34, [v2](const DspState&) { return v2->pitch == 0x3F34; }},
        {0x25, 0x8F, [v2](const DspState&) { return v2->attack_period == 1 && v2->decay_period == 64 && !v2->use_gain; }},
        {0x25, 0x70, [v2](const DspState&) { return v2->attack_period == 2048 && v2->decay_period == 2 && v2->use_gain; }},
        {0x26, 0xE1, [v2](const DspState&) { return v2->sustain_period == 2048 && v2->sustain_boundary == 0x800; }},
        {0x27, 0x7F, [v2](const DspState&) { return v2->gain_direct && v2->gain_level == 0x7F0; }},
        {0x27, 0xDC, [v2](const DspState&) { return !v2->gain_direct && v2->gain_mode == 2 && v2->gain_period == 4; }},
        {0x2F, 0x80, [](const DspState& d) { return d.fir_coef[2] == -128; }},
        {DSP_FLG, 0xFF, [](const DspState& d) { return d.soft_reset && d.mute && !d.echo_write && d.noise_period == 1; }},
        {DSP_FLG, 0x01, [](const DspState& d) { return !d.soft_reset && !d.mute && d.echo_write && d.noise_period == 2048; }},
        {DSP_EDL, 0xF0, [](const DspState& d) { return d.echo_length == 1; }},
        {DSP_EDL, 0x0F, [](const DspState& d) { return d.echo_length == 15 * 512; }},
        {DSP_ESA, 0x12, [](const DspState& d) { return d.esa_base == 0x1200; }},
        {DSP_EON, 0x84, [](const DspState& d) { return d.voices[2].eon && d.voices[7].eon && !d.voices[0].eon; }},
        {DSP_ENDX, 0x55, [](const DspState& d) { return d.regs[DSP_ENDX] == 0; }},
    };
    for (const Case& c : cases) {
        w(c.reg, c.value);
        EXPECT_TRUE(c.holds(*dsp)) << "register $" << std::hex << int(c.reg) << " = $" << int(c.value);
        const u8 stored = c.reg == DSP_ENDX ? 0 : c.value;
        EXPECT_EQ(dsp_reg_read(dsp, c.reg), stored);
    }
}

TEST_F(DspTest, BrrBlocksDecodeWithRangeAndFilters) {
    struct Case {
        u8 header;
        u8 first_byte;  // the first two nibbles
        i16 p1, p2;
        i16 s0, s1;
    };
    const Case cases[] = {
        {0xC0, 0x78, 0, 0, 14336, -16384},     // range 12, filter 0
        {0x00, 0x7F, 0, 0, 3, -1},             // range 0: halved
        {0xD0, 0xF7, 0, 0, -2048, 0},          // range 13: -2048 for negative nibbles, else 0
        {0x04, 0x00, 1000, 0, 937, 878},       // filter 1
        {0x08, 0x00, 1000, 500, 1437, 1801},   // filter 2
        {0x0C, 0x00, 1000, 500, 1389, 1682},   // filter 3
        {0xC8, 0x70, 16000, 0, -1, -15002},     // clamped to 32767, then the doubled value wraps
        {0xC8, 0x80, -16000, 0, 0, 15000},       // clamped to -32768: 0 after the wrap
    };
    for (const Case& c : cases) {
        DspVoice& v = dsp->voices[0];
        v = DspVoice{};
        v.samples[16] = 11;
        v.samples[18] = 13;
        v.brr_addr = 0x1000;
        v.brr_p1 = c.p1;
        v.brr_p2 = c.p2;
        put(0x1000, {c.header, c.first_byte, 0, 0, 0, 0, 0, 0, 0});
        dsp_brr_decode(dsp, 0);
        EXPECT_EQ(v.samples[3], c.s0) << "header " << std::hex << int(c.header);
        EXPECT_EQ(v.samples[4], c.s1) << "header " << std::hex << int(c.header);
        EXPECT_EQ(v.samples[0], 11);
        EXPECT_EQ(v.samples[2], 13);
        EXPECT_EQ(v.brr_addr, 0x1009);
        EXPECT_EQ(v.brr_flags, c.header & 3);
    }
}

TEST_F(DspTest, KeysAreTakenOnEverySecondSample) {
    dir_entry(0, 0x1000, 0x1000);
    put(0x1000, DSP_TEST_SILENCE, 9);
    sound_on();
    const DspVoice& v = dsp->voices[0];

    // The first sample after reset takes no keys; the second does.
    w(DSP_KON, 0x01);
    run(1);
    EXPECT_EQ(v.key_on, 1);
    run(1);
    EXPECT_EQ(v.key_on, 0);
    EXPECT_EQ(v.brr_addr, 0x1009);  // the first block is read on the key-on sample

    // A KON of 0 before the key-taking sample cancels the key-on.
    dsp->voices[0].brr_addr = 0;
    w(DSP_KON, 0x01);
    w(DSP_KON, 0x00);
    run(2);
    EXPECT_EQ(v.brr_addr, 0);
}

TEST_F(DspTest, KeyOnWithKeyOffSetIsDropped) {
    put(0x1000, DSP_TEST_SQUARE, 9);
    dir_entry(0, 0x1000, 0x1000);
    sound_on();
    voice(0, 0, 0x1000, 0x7F, 0x7F);
    const DspVoice& v = dsp->voices[0];
    w(DSP_KOFF, 0x01);
    w(DSP_KON, 0x01);
    run(4);
    EXPECT_EQ(v.env_state, DSP_ENV_RELEASE);
    EXPECT_EQ(v.key_on, 0);
    // Clearing KOFF later sounds nothing: the key-on is gone.
    w(DSP_KOFF, 0x00);
    for (const StereoFrame& f : take(3000)) ASSERT_EQ(f.left, 0);
    EXPECT_EQ(v.brr_addr, 0);
}

TEST_F(DspTest, KeyOnRestartsTheSampleAtOnce) {
    // One looping block through filter 1: +7 << 11, then zeros that the filter makes a decay.
    put(0x1000, {0xC7, 0x70, 0, 0, 0, 0, 0, 0, 0});
    dir_entry(0, 0x1000, 0x1000);
    sound_on();
    voice(0, 0, 0x1000, 0x7F, 0x7F);
    DspVoice& v = dsp->voices[0];
    v.position = 0x8000;
    v.samples[1] = 1234;
    v.samples[10] = 1234;
    v.brr_p1 = 5000;  // a filter history that would show in the first samples
    v.brr_p2 = -5000;
    v.env_counter = 77;
    w(DSP_KON, 0x01);
    run(2);
    EXPECT_EQ(v.position, 0);
    EXPECT_EQ(v.brr_addr, 0x1009);
    EXPECT_EQ(v.samples[1], 0);
    EXPECT_EQ(v.samples[3], 14336);  // the new block, decoded from a cleared history
    EXPECT_EQ(v.samples[4], 13440);
    EXPECT_EQ(v.env_counter, 0);
    EXPECT_EQ(v.env, 0);
    EXPECT_EQ(v.out, 0);
    run(1);
    EXPECT_EQ(v.position, 0x1000);
    EXPECT_EQ(v.env, 0x7F0);
    EXPECT_GT(v.out, 0);
}

TEST_F(DspTest, NotesStartAFixedFewSamplesAfterTheirKeyOnAtEveryPitch) {
    put(0x1000, DSP_TEST_SQUARE, 9);
    dir_entry(0, 0x1000, 0x1000);
    sound_on();
    const u16 pitches[] = {0x0010, 0x0100, 0x0333, 0x0800, 0x0C00, 0x1000, 0x1800};
    const u32 gaps[] = {0, 301, 1234, 77, 5003};  // silent samples before each re-key
    // Samples from a KON write, made just before a key-taking sample, to the first non-zero frame.
    auto samples_to_sound = [this]() -> u32 {
        if (dsp->key_phase == 0) run(1);
        w(DSP_KON, 0x01);
        const std::vector<StereoFrame> frames = take(400);
        for (u32 i = 0; i < frames.size(); ++i)
            if (frames[i].left != 0) return i + 1;
        return 0;
    };
    for (const u16 pitch : pitches) {
        voice(0, 0, pitch, 0x7F, 0x7F);
        u32 first = 0;
        for (const u32 gap : gaps) {
            // Released to silence, then left to wander to another position before the re-key.
            w(DSP_KOFF, 0x01);
            run(300 + gap);
            w(DSP_KOFF, 0x00);
            const u32 delay = samples_to_sound();
            if (gap == 0) first = delay;
            EXPECT_EQ(delay, first) << "pitch $" << std::hex << pitch << std::dec << " after a gap of " << gap;
        }
        EXPECT_GE(first, 2u) << "pitch $" << std::hex << pitch;  // the key-on sample itself is silent
        EXPECT_LE(first, 20u) << "pitch $" << std::hex << pitch;
    }
}

TEST_F(DspTest, KeyOnSampleSoundsNothing) {
    // A loud note re-keyed onto a silent sample: the key-on sample and all after it are silent,
    // whatever the new envelope allows at once.
    struct Case {
        const char* what;
        u8 adsr1, gain;
    };
    const Case cases[] = {
        {"direct GAIN at full level", 0x00, 0x7F},
        {"ADSR attack rate 15", 0x8F, 0x00},
        {"GAIN linear increase every sample", 0x00, 0xDF},
    };
    put(0x1000, DSP_TEST_SQUARE, 9);
    put(0x1100, DSP_TEST_SILENCE, 9);
    dir_entry(0, 0x1000, 0x1000);
    dir_entry(1, 0x1100, 0x1100);
    sound_on();
    for (const Case& c : cases) {
        voice(0, 0, 0x0F00, 0x7F, 0x7F);
        w(DSP_KON, 0x01);
        run(100);
        ASSERT_NE(take(1)[0].left, 0) << c.what;  // the old note sounds up to the key-on
        if (dsp->key_phase == 0) run(1);          // the next sample takes keys
        w(DSP_V_SRCN, 1);
        w(DSP_V_ADSR1, c.adsr1);
        w(DSP_V_GAIN, c.gain);
        w(DSP_KON, 0x01);
        const std::vector<StereoFrame> after = take(64);
        for (u32 i = 0; i < after.size(); ++i) ASSERT_EQ(after[i].left, 0) << c.what << ", sample " << i;
    }
}

TEST_F(DspTest, VoiceNeverKeyedDecodesNothing) {
    const u8 end_only[9] = {0xB1, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77};
    put(0x0000, end_only, 9);  // what a voice would find at its address after reset
    put(0x1000, DSP_TEST_SQUARE, 9);
    dir_entry(0, 0x1000, 0x1000);
    for (u32 x = 0; x < 8; ++x) voice(x, 0, 0x2000, 0x7F, 0x7F);
    run(40);  // under the soft reset of a fresh DSP
    sound_on();
    w(DSP_ENDX, 0);
    run(41);
    dsp_run_samples(dsp, 300);  // and in runs
    EXPECT_EQ(dsp_reg_read(dsp, DSP_ENDX), 0);
    for (const DspVoice& v : dsp->voices) {
        EXPECT_EQ(v.brr_addr, 0);
        EXPECT_EQ(v.samples[3], 0);
    }
    w(DSP_KON, 0x01);
    run(2);
    EXPECT_EQ(dsp->voices[0].brr_addr, 0x1009);
    EXPECT_EQ(dsp->voices[1].brr_addr, 0);
}

TEST_F(DspTest, EndOfSampleSetsEndxAndReleasesWithoutLoop) {
    const u8 end_only[9] = {0xB1, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77};
    const u8 end_loop[9] = {0xB3, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77};
    put(0x1000, end_only, 9);
    put(0x1100, end_loop, 9);
    dir_entry(0, 0x1000, 0x1000);
    dir_entry(1, 0x1100, 0x1100);
    sound_on();
    voice(0, 0, 0x1000, 0x7F, 0x7F);
    voice(1, 1, 0x1000, 0x7F, 0x7F);
    w(DSP_ENDX, 0);
    w(DSP_KON, 0x03);
    run(2 + 15);  // keyed with the first block read, then playing it
    EXPECT_EQ(dsp_reg_read(dsp, DSP_ENDX), 0);
    EXPECT_GT(dsp->voices[0].out, 0);
    run(1);  // the next fetch finds the end bit
    EXPECT_EQ(dsp_reg_read(dsp, DSP_ENDX), 0x03);
    EXPECT_EQ(dsp->voices[0].env_state, DSP_ENV_RELEASE);
    EXPECT_EQ(dsp->voices[0].env, 0);
    EXPECT_EQ(dsp->voices[0].out, 0);
    EXPECT_EQ(dsp->voices[1].env, 0x7F0);  // looping: keeps sounding
    EXPECT_GT(dsp->voices[1].out, 0);
    run(100);
    EXPECT_EQ(dsp->voices[0].out, 0);  // silent from then on
    EXPECT_EQ(dsp->voices[0].brr_addr, 0x1009);
}

TEST_F(DspTest, NoiseVoiceSoundsNoiseButWalksItsBlocks) {
    const u8 end_only[9] = {0xB1, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77, 0x77};
    put(0x1000, end_only, 9);
    dir_entry(0, 0x1000, 0x1000);
    w(DSP_FLG, 0x20 | 0x1F);  // noise steps every sample
    w(DSP_MVOLL, 0x7F);
    voice(0, 0, 0x1000, 0x7F, 0x7F);
    w(DSP_NON, 0x01);
    w(DSP_ENDX, 0);
    w(DSP_KON, 0x01);
    run(2);
    int positives = 0;
    int negatives = 0;
    for (int i = 0; i < 15; ++i) {
        const i32 noise = dsp->noise;  // the value this sample sounds; it steps afterwards
        run(1);
        const DspVoice& v = dsp->voices[0];
        EXPECT_EQ(v.out, (v.env * noise) >> 11);
        positives += v.out > 0;
        negatives += v.out < 0;
    }
    EXPECT_GT(positives, 0);  // a constant +7 sample would never go negative
    EXPECT_GT(negatives, 0);
    run(1);
    EXPECT_EQ(dsp_reg_read(dsp, DSP_ENDX), 0x01);
    EXPECT_EQ(dsp->voices[0].env, 0);
}

TEST_F(DspTest, PitchModulationFollowsThePreviousVoiceButNeverVoiceZero) {
    put(0x1000, DSP_TEST_SQUARE, 9);
    dir_entry(0, 0x1000, 0x1000);
    sound_on();
    voice(0, 0, 0x1000, 0x7F, 0x7F);
    voice(1, 0, 0x0400, 0x7F, 0x7F);
    w(DSP_PMON, 0x03);
    w(DSP_KON, 0x03);
    run(40);
    int faster = 0;
    int slower = 0;
    for (int i = 0; i < 64; ++i) {
        const u16 p0 = dsp->voices[0].position;
        const u16 p1 = dsp->voices[1].position;
        run(1);
        EXPECT_EQ(static_cast<u16>(dsp->voices[0].position - p0), 0x1000);
        const i32 out0 = dsp->voices[0].out;
        const u16 step1 = static_cast<u16>(dsp->voices[1].position - p1);
        if (out0 > 1000) {
            EXPECT_GT(step1, 0x0400);
            ++faster;
        }
        if (out0 < -1000) {
            EXPECT_LT(step1, 0x0400);
            ++slower;
        }
    }
    EXPECT_GT(faster, 0);
    EXPECT_GT(slower, 0);
}

// The wide interpolation kernel against the plain one over steady stretches: samples anywhere in
// 15 bits (at the extremes the three-tap sum wraps and the last tap clamps) and beyond them, any fraction, held
// and released levels (a release reaching 0 within the stretch), stretches within one block and
// across blocks decoded ahead, ending at every lane.
TEST(DspSteadyKernel, TheWideKernelMatchesThePlainOne) {
    const DspSteadyKernel plain = dsp_steady_kernel_at(0);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(dsp_steady_kernel(), nullptr);
    const DspSteadyKernel wide = dsp_steady_kernel_at(2);
    if (wide == nullptr) GTEST_SKIP() << "no AVX2 on this CPU";
    std::mt19937 rng(17);
    for (u32 round = 0; round < 400; ++round) {
        // A quarter of the rounds at one extreme throughout, on fractions where the weights sum
        // above 2048: the three-tap sum wraps.
        const u32 flat = round % 8;
        // Every other round over blocks decoded ahead: the samples run on for up to 64 blocks.
        const u32 blocks = round % 2 == 0 ? 0 : 1 + rng() % 64;
        std::vector<i16> samples(19 + 16 * blocks);
        for (i16& x : samples) {
            const u32 kind = flat < 2 ? flat : rng() % 4;
            x = static_cast<i16>(kind == 0   ? 16383
                                 : kind == 1 ? -16384
                                 : kind == 2 ? static_cast<i32>(rng() % 32768) - 16384
                                             : static_cast<i32>(rng() % 65536) - 32768);  // a loaded state's
        }
        const u32 pitch = flat < 2 ? 0x1000 : 1 + rng() % 0x3FFF;
        const u32 position = flat < 2 ? (rng() % 16) << 12 : rng() % 0x10000;
        const u32 room = ((blocks + 1) * 0x10000 - 1 - position) / pitch;
        if (room == 0) continue;
        const u32 run = 1 + rng() % std::min(room, blocks != 0 ? 256u : 40u);
        const u32 level = round % 5 == 0 ? 0x7FF : rng() % 0x800;
        const u32 fall = round % 4 < 2 ? 8 : 0;
        std::vector<i16> want(run + 1, 0x5A5A), got = want;
        plain(samples.data(), position, pitch, level, fall, run, want.data());
        wide(samples.data(), position, pitch, level, fall, run, got.data());
        ASSERT_EQ(got, want) << "position " << position << " pitch " << pitch << " level " << level << " fall "
                             << fall << " run " << run << " blocks " << blocks;
    }
}

}  // namespace
