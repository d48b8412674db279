// Envelope shapes: ADSR attack, decay, sustain and release, and the GAIN modes, with the levels and
// sample counts of the rate table.
#include "tests/sound/dsp_fixture.h"

namespace {

// Voice 0 plays a looping silence, so only its envelope is under test; sound_on leaves echo writes
// off.
class DspEnvTest : public DspTest {
protected:
    void SetUp() override {
        DspTest::SetUp();
        put(0x1000, DSP_TEST_SILENCE, 9);
        dir_entry(0, 0x1000, 0x1000);
        sound_on();
    }
    // Voice 0 with the given registers, in `state` at `env` with its counter at 0.
    DspVoice& start(u8 adsr1, u8 adsr2, u8 gain, u8 state, u16 env) {
        w(DSP_V_ADSR1, adsr1);
        w(DSP_V_ADSR2, adsr2);
        w(DSP_V_GAIN, gain);
        DspVoice& v = dsp->voices[0];
        // The envelope is placed mid-phase by hand; a counter of 0 makes each step's timing start
        // with the run.
        v.env_state = state;
        v.env = env;
        v.env_counter = 0;
        return v;
    }
};

// One scenario: the three registers, the starting state and level, the samples to run, and the
// level and state expected after them.
struct EnvCase {
    const char* what;
    u8 adsr1, adsr2, gain;
    u8 state;
    u16 env;
    u32 samples;
    u16 expect_env;
    u8 expect_state;
};

TEST_F(DspEnvTest, AdsrReachesItsLevelsAtTheRateTableCounts) {
    // AR 15 adds 1024 a step, so 0 goes to 1024, then 2048 clamps to $7FF and the attack ends; AR
    // 0 adds 32 every 2048 samples, and 63 steps give 63 * 32 = $7E0, where decay begins. Release
    // takes 8 a sample in any mode: $7FF - 255 * 8 = 7, and $100 - 8 * 8 = $0C0.
    const EnvCase cases[] = {
        {"AR 15: +1024 a sample", 0x8F, 0x00, 0, DSP_ENV_ATTACK, 0, 1, 1024, DSP_ENV_ATTACK},
        {"AR 15: $7FF and decay on the second step", 0x8F, 0x00, 0, DSP_ENV_ATTACK, 0, 2, 0x7FF, DSP_ENV_DECAY},
        {"AR 0: no step before 2048 samples", 0x80, 0x00, 0, DSP_ENV_ATTACK, 0, 2047, 0, DSP_ENV_ATTACK},
        {"AR 0: +32 at 2048", 0x80, 0x00, 0, DSP_ENV_ATTACK, 0, 2048, 32, DSP_ENV_ATTACK},
        {"AR 0: one step short of the top", 0x80, 0x00, 0, DSP_ENV_ATTACK, 0, 63 * 2048 - 1, 62 * 32, DSP_ENV_ATTACK},
        {"AR 0: $7E0 after 63 steps, then decay", 0x80, 0x00, 0, DSP_ENV_ATTACK, 0, 63 * 2048, 0x7E0, DSP_ENV_DECAY},
        {"AR 10 (20 samples a step)", 0x8A, 0x00, 0, DSP_ENV_ATTACK, 0, 63 * 20, 0x7E0, DSP_ENV_DECAY},
        {"DR 0 SL 3: 163 steps of 64 to sustain", 0x80, 0x60, 0, DSP_ENV_DECAY, 0x7FF, 163 * 64, 0x3FC, DSP_ENV_SUSTAIN},
        {"DR 0 SL 3: one step before", 0x80, 0x60, 0, DSP_ENV_DECAY, 0x7FF, 163 * 64 - 1, 0x401, DSP_ENV_DECAY},
        {"AR 15 SL 7: sustain at $7FF as the attack ends", 0x8F, 0xE0, 0, DSP_ENV_ATTACK, 0, 2, 0x7FF, DSP_ENV_SUSTAIN},
        {"AR 15 SL 7, SR 0: $7FF held", 0xFF, 0xE0, 0, DSP_ENV_ATTACK, 0, 5000, 0x7FF, DSP_ENV_SUSTAIN},
        {"AR 0 SL 7: sustain at $7E0", 0x80, 0xE0, 0, DSP_ENV_ATTACK, 0, 63 * 2048, 0x7E0, DSP_ENV_SUSTAIN},
        {"DR 7 SL 7: a decay below its level goes on", 0xF0, 0xE0, 0, DSP_ENV_DECAY, 0x300, 4000, 0, DSP_ENV_DECAY},
        {"SR 31: a step every sample", 0x80, 0x1F, 0, DSP_ENV_SUSTAIN, 0x7FF, 3, 0x7E7, DSP_ENV_SUSTAIN},
        {"SR 1: a step at 2048", 0x80, 0x01, 0, DSP_ENV_SUSTAIN, 0x7FF, 2048, 0x7F7, DSP_ENV_SUSTAIN},
        {"SR 1: none before", 0x80, 0x01, 0, DSP_ENV_SUSTAIN, 0x7FF, 2047, 0x7FF, DSP_ENV_SUSTAIN},
        {"SR 0: never", 0x80, 0x00, 0, DSP_ENV_SUSTAIN, 0x500, 5000, 0x500, DSP_ENV_SUSTAIN},
        {"sustain decays to 0 and stays", 0x80, 0x1F, 0, DSP_ENV_SUSTAIN, 0x7FF, 4000, 0, DSP_ENV_SUSTAIN},
        {"release: -8 a sample", 0x80, 0x00, 0, DSP_ENV_RELEASE, 0x7FF, 255, 7, DSP_ENV_RELEASE},
        {"release: 0 after 256 samples", 0x80, 0x00, 0, DSP_ENV_RELEASE, 0x7FF, 256, 0, DSP_ENV_RELEASE},
        {"release under GAIN too", 0x00, 0x00, 0x7F, DSP_ENV_RELEASE, 0x100, 8, 0x0C0, DSP_ENV_RELEASE},
    };
    // start rewrites the registers and the envelope fields before each case, so the cases run one
    // after another on the same voice.
    for (const EnvCase& c : cases) {
        const DspVoice& v = start(c.adsr1, c.adsr2, c.gain, c.state, c.env);
        run(c.samples);
        EXPECT_EQ(v.env, c.expect_env) << c.what;
        EXPECT_EQ(v.env_state, c.expect_state) << c.what;
        // ENVX reads back the top seven bits of the 11-bit level: $7FF gives $7F.
        EXPECT_EQ(dsp_reg_read(dsp, DSP_V_ENVX), c.expect_env >> 4) << c.what;
    }
}

TEST_F(DspEnvTest, GainModes) {
    // Direct GAIN $40 sets $40 << 4 = $400 at once; linear increase $DF adds 32 a sample, so 10
    // samples give 320 and 64 hit the $7FF cap; the bent increase adds 32 below $600 and 8 from
    // there, so $5F0 goes to $610, then $618; linear decrease $9F takes 32 a sample, reaching 0
    // from $100 within eight.
    const EnvCase cases[] = {
        {"direct", 0x00, 0, 0x40, DSP_ENV_ATTACK, 0, 1, 0x400, DSP_ENV_ATTACK},
        {"linear increase", 0x00, 0, 0xDF, DSP_ENV_SUSTAIN, 0, 10, 320, DSP_ENV_SUSTAIN},
        {"linear increase caps at $7FF", 0x00, 0, 0xDF, DSP_ENV_SUSTAIN, 0, 64, 0x7FF, DSP_ENV_SUSTAIN},
        {"linear increase, 4 samples a step", 0x00, 0, 0xDC, DSP_ENV_SUSTAIN, 0, 3, 0, DSP_ENV_SUSTAIN},
        {"linear increase, 4 samples a step", 0x00, 0, 0xDC, DSP_ENV_SUSTAIN, 0, 4, 32, DSP_ENV_SUSTAIN},
        {"bent increase: +32 below $600", 0x00, 0, 0xFF, DSP_ENV_SUSTAIN, 0x5F0, 1, 0x610, DSP_ENV_SUSTAIN},
        {"bent increase: +8 from $600", 0x00, 0, 0xFF, DSP_ENV_SUSTAIN, 0x5F0, 2, 0x618, DSP_ENV_SUSTAIN},
        {"bent increase caps at $7FF", 0x00, 0, 0xFF, DSP_ENV_SUSTAIN, 0x7FC, 1, 0x7FF, DSP_ENV_SUSTAIN},
        {"linear decrease", 0x00, 0, 0x9F, DSP_ENV_SUSTAIN, 0x100, 1, 0xE0, DSP_ENV_SUSTAIN},
        {"linear decrease stops at 0", 0x00, 0, 0x9F, DSP_ENV_SUSTAIN, 0x100, 9, 0, DSP_ENV_SUSTAIN},
        {"exponential decrease", 0x00, 0, 0xBF, DSP_ENV_SUSTAIN, 0x7FF, 2, 0x7EF, DSP_ENV_SUSTAIN},
        {"GAIN moves the ADSR state on", 0x00, 0x00, 0xDF, DSP_ENV_ATTACK, 0x7C0, 1, 0x7E0, DSP_ENV_DECAY},
    };
    // The last case shows GAIN steps still move the ADSR state: a linear increase from $7C0 to
    // $7E0 turns an attack into decay, as an ADSR attack does at that level.
    for (const EnvCase& c : cases) {
        const DspVoice& v = start(c.adsr1, c.adsr2, c.gain, c.state, c.env);
        run(c.samples);
        EXPECT_EQ(v.env, c.expect_env) << c.what;
        EXPECT_EQ(v.env_state, c.expect_state) << c.what;
    }
}

TEST_F(DspEnvTest, ShortenedRateStepsAtOnce) {
    // AR 0 steps once every 2048 samples, so 1000 samples leave the level at 0.
    DspVoice& v = start(0x80, 0x00, 0, DSP_ENV_ATTACK, 0);  // 2048 samples a step
    run(1000);
    EXPECT_EQ(v.env, 0);
    w(DSP_V_ADSR1, 0x8E);  // 3 samples a step: the count of 1000 has already passed it
    // The step comes on the very next sample and adds 32; the one after waits a full three
    // samples.
    run(1);
    EXPECT_EQ(v.env, 32);
    run(3);
    EXPECT_EQ(v.env, 64);
}

TEST_F(DspEnvTest, KeyOnRestartsTheAttackFromZero) {
    // voice() clears ADSR1, so the ADSR writes must come after it.
    voice(0, 0, 0x1000, 0x7F, 0x7F);
    w(DSP_V_ADSR1, 0x8F);
    w(DSP_V_ADSR2, 0xE0);
    DspVoice& v = dsp->voices[0];
    v.env = 0x345;
    v.env_state = DSP_ENV_SUSTAIN;
    // A sustain state with a running counter, all of which the key-on must clear.
    v.env_counter = 500;
    w(DSP_KON, 0x01);
    run(2);  // taken on the second sample, which leaves the envelope at 0
    EXPECT_EQ(v.env, 0);
    EXPECT_EQ(v.env_state, DSP_ENV_ATTACK);
    EXPECT_EQ(v.env_counter, 0);
    run(1);  // the first attack step
    // AR 15 adds 1024 a step: 0 + 1024.
    EXPECT_EQ(v.env, 1024);
}

}  // namespace
