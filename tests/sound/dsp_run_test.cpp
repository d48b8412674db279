// dsp_run_samples(n) is n calls of dsp_run_sample: two DSPs over the same audio RAM contents and
// state, one run sample by sample and one in runs of uneven lengths, end every run with the same
// state, RAM and frames. The scenes load odd states, echo over the sample data and the directory,
// keys and re-keys (with KOFF set too), modulation, noise and soft reset.
#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

#include "snap/cursor.h"
#include "sound/mix.h"
#include "tests/sound/dsp_fixture.h"

namespace {

std::vector<u8> save_state(DspState* dsp) {
    std::vector<u8> buf(DSP_STATE_BYTES);
    SnapCursor cur = snap_cursor_save(buf.data(), buf.size());
    dsp_serialize(dsp, &cur);
    return buf;
}

// A second DSP over a copy of the first one's RAM and state.
struct DspTwin {
    std::vector<u8> ram;
    DspState* dsp = nullptr;

    explicit DspTwin(DspState* from, const std::vector<u8>& from_ram) : ram(from_ram) {
        dsp = dsp_create(ram.data());
        mix_free(dsp->shadow);
        dsp->shadow = nullptr;
        dsp_reset(dsp);
        const std::vector<u8> state = save_state(from);
        SnapCursor cur = snap_cursor_load(state.data(), state.size());
        dsp_serialize(dsp, &cur);
    }
    ~DspTwin() { dsp_free(dsp); }
};

class DspRunTest : public DspTest {
protected:
    void SetUp() override {
        DspTest::SetUp();
        std::fill(ram.begin(), ram.end(), 0);
        w(DSP_DIR, 0x02);
        // Eight samples of two to four blocks with random nibbles, every range and filter; 2 and 5
        // end without a loop.
        std::mt19937 rng(5);
        for (u32 s = 0; s < 8; ++s) {
            const u32 at = 0x1000 + s * 0x40;
            const u32 blocks = 2 + s % 3;
            for (u32 b = 0; b < blocks; ++b) {
                u8 header = static_cast<u8>(rng() & 0xFC);
                if (b + 1 == blocks) header |= (s == 2 || s == 5) ? 1 : 3;
                ram[at + b * 9] = header;
                for (u32 k = 1; k < 9; ++k) ram[at + b * 9 + k] = static_cast<u8>(rng());
            }
            dir_entry(static_cast<u8>(s), static_cast<u16>(at), static_cast<u16>(at + 9 * (s % 2)));
        }
        const u8 adsr1[8] = {0x8F, 0xFA, 0x00, 0x00, 0x00, 0x9F, 0x00, 0xB5};
        const u8 gain[8] = {0x00, 0x00, 0x60, 0xDC, 0xF8, 0x00, 0xBF, 0x00};
        for (u32 x = 0; x < 8; ++x) {
            const u8 base = static_cast<u8>(x * 0x10);
            voice(x, static_cast<u8>(x), static_cast<u16>(0x0700 + x * 0x0390), static_cast<i8>(0x50 - x * 0x19),
                  static_cast<i8>(0x20 + x * 9), gain[x]);
            w(base + DSP_V_ADSR1, adsr1[x]);
            w(base + DSP_V_ADSR2, static_cast<u8>(0x1C + x * 0x20));
            w(base + DSP_V_FIR, static_cast<u8>(x == 0 ? 0x7F : 0xF0 + x * 3));
        }
        w(DSP_FLG, 0x1D);  // sound on, echo writes on, noise
        w(DSP_MVOLL, 0x7F);
        w(DSP_MVOLR, 0x81);
        w(DSP_EVOLL, 0x50);
        w(DSP_EVOLR, 0xB0);
        w(DSP_EFB, 0x60);
        w(DSP_ESA, 0x60);
        w(DSP_EDL, 0x02);
        w(DSP_EON, 0xB7);
        w(DSP_NON, 0x41);
        w(DSP_PMON, 0x26);
        w(DSP_KON, 0xFF);
    }

    // Runs `total` samples both ways in runs of the lengths `rng` picks, comparing after every run;
    // `between` (when given) writes registers of both DSPs before run k.
    void expect_same_runs(u32 total, std::mt19937& rng,
                          const std::function<void(DspState*, u32 k)>& between = nullptr) {
        DspTwin twin(dsp, ram);
        StereoFrame a[DSP_RING_FRAMES];
        StereoFrame b[DSP_RING_FRAMES];
        for (u32 done = 0, k = 0; done < total; ++k) {
            if (between) {
                between(dsp, k);
                between(twin.dsp, k);
            }
            const u32 pick = rng() % 4;
            u32 n = pick == 0 ? 1 + rng() % 3 : pick == 1 ? 1 + rng() % 200 : 128 + rng() % 600;
            // With writes between runs, every other run is two or three samples long, so that the
            // key-on of a write lands inside a run, before the echo has caught up with it.
            if (between && (k & 1)) n = 2 + rng() % 2;
            n = std::min(n, total - done);
            for (u32 i = 0; i < n; ++i) dsp_run_sample(dsp);
            dsp_run_samples(twin.dsp, n);
            done += n;
            ASSERT_EQ(save_state(dsp), save_state(twin.dsp)) << "after sample " << done;
            ASSERT_TRUE(ram == twin.ram) << "after sample " << done;
            const i32 got = dsp_ring_read(dsp, a, static_cast<i32>(DSP_RING_FRAMES));
            ASSERT_EQ(dsp_ring_read(twin.dsp, b, static_cast<i32>(DSP_RING_FRAMES)), got);
            ASSERT_EQ(std::memcmp(a, b, sizeof(StereoFrame) * static_cast<u32>(got)), 0) << "after sample " << done;
        }
    }
};

struct RunScene {
    const char* what;
    std::function<void(DspState*)> set;
    std::function<void(DspState*, u32 k)> between = nullptr;
};

TEST_F(DspRunTest, RunsMatchSingleSamples) {
    const RunScene scenes[] = {
        {"the scene as set up", [](DspState*) {}},
        {"echo over the sample data and the directory",
         [](DspState* d) {
             dsp_reg_write(d, DSP_ESA, 0x0F);
             dsp_reg_write(d, DSP_EDL, 0x01);
         }},
        {"one-frame echo over a sample's first block",
         [](DspState* d) {
             dsp_reg_write(d, DSP_ESA, 0x10);
             dsp_reg_write(d, DSP_EDL, 0x00);
         }},
        {"keys pending, some voices keyed off",
         [](DspState* d) {
             dsp_reg_write(d, DSP_KOFF, 0x5A);
             dsp_reg_write(d, DSP_KON, 0xA5);
         }},
        {"re-keys while the voices play, some with KOFF set, echo over the samples",
         [](DspState* d) {
             dsp_reg_write(d, DSP_ESA, 0x10);
             dsp_reg_write(d, DSP_EDL, 0x00);
         },
         [](DspState* d, u32 k) {
             dsp_reg_write(d, DSP_KOFF, static_cast<u8>(k % 3 == 0 ? 0x21 << (k % 4) : 0));
             dsp_reg_write(d, DSP_KON, static_cast<u8>(0x93 >> (k % 5) | (k % 7 == 0 ? 0x21 : 0)));
         }},
        {"soft reset with keys",
         [](DspState* d) {
             dsp_reg_write(d, DSP_FLG, 0x9D);
             dsp_reg_write(d, DSP_KON, 0x3C);
         }},
        {"muted, echo writes off", [](DspState* d) { dsp_reg_write(d, DSP_FLG, 0x60); }},
        {"extreme filter taps and feedback over a loud delay line",
         [](DspState* d) {
             const u8 taps[8] = {0x7F, 0x80, 0x7F, 0x80, 0x7F, 0x80, 0x7F, 0x7F};
             for (u32 k = 0; k < 8; ++k) dsp_reg_write(d, static_cast<u8>(k * 0x10 + DSP_V_FIR), taps[k]);
             dsp_reg_write(d, DSP_EFB, 0x80);
             std::mt19937 noise(3);
             for (u32 a = 0x6000; a < 0x7000; ++a) d->ram[a] = static_cast<u8>(noise());
         }},
        {"echo heard on the right only, its writes off after a while",
         [](DspState* d) { dsp_reg_write(d, DSP_EVOLL, 0x00); },
         [](DspState* d, u32 k) {
             if (k == 6) dsp_reg_write(d, DSP_FLG, 0x3D);
         }},
        {"soft reset over a modulated voice's stray pitch",
         [](DspState* d) {
             dsp_reg_write(d, DSP_FLG, 0x9D);
             d->voices[5].pitch = 0xFFFF;
         }},
        {"plain voices through samples that end, re-keyed, at pitches from 0 to $3FFF",
         [](DspState* d) {
             dsp_reg_write(d, DSP_PMON, 0x00);
             dsp_reg_write(d, DSP_NON, 0x00);
             dsp_reg_write(d, 0x32, 0xFF);
             dsp_reg_write(d, 0x33, 0x3F);
             dsp_reg_write(d, 0x42, 0x00);
             dsp_reg_write(d, 0x43, 0x00);
         },
         [](DspState* d, u32 k) {
             // Voices 2 and 5 play samples without a loop: keyed again, they end inside long runs.
             if (k % 4 == 1) dsp_reg_write(d, DSP_KON, k == 1 ? 0xFF : 0x24);
         }},
        {"levels only a loaded state can hold", [](DspState* d) {
             DspVoice* v = d->voices;
             v[1].env = 0xFFFF;
             v[1].env_state = DSP_ENV_SUSTAIN;
             v[2].gain_level = 0x9000;
             v[3].env_state = 3;
             v[4].brr_p1 = 0x7000;
             v[4].brr_p2 = -30000;
             v[5].pitch = 0xFFFF;
             v[6].env_counter = 0xFFFF;
             d->noise = 0x7FFF;
             d->echo_countdown = 0;
             d->echo_pos = 0xFFF0;
         }},
    };
    std::mt19937 rng(11);
    bool first = true;
    for (const RunScene& scene : scenes) {
        SCOPED_TRACE(scene.what);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        scene.set(dsp);
        expect_same_runs(6000, rng, scene.between);
        if (HasFatalFailure()) return;
    }
}

}  // namespace
