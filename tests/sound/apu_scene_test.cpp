// A busy second of the whole sound unit pinned to its exact output: the frames the host takes, the
// machine-state bytes at the end and the statistics the sound path records. The sound CPU plays a
// table of DSP writes paced by timer 0, waiting between them in three ways: a busy loop that moves
// ports and reads timers and DSP registers, a quiet poll of timer 0, and a poll of a port that the
// host answers through the queue; at the end it sleeps. The table keys every voice with ADSR and
// every GAIN mode, releases and re-keys them (once while KOFF holds them), plays one-shot and
// looping samples with every range and filter, pitch modulation, noise, echo with feedback over a
// moved and resized delay line (once over the sample data itself), mute and soft reset. The host runs the unit in uneven chunks, once
// lets the ring overflow, and finally runs a loaded state with odd stored values. A second scene
// pins the unit falling idle: voices released to silence, the echo at volume 0 with its writes off.
//
// Any change to the unit's timing or arithmetic changes the pinned numbers; a change that only
// makes the unit faster must leave them as they are.
#include <map>
#include <random>
#include <string>
#include <vector>

#include "snap/cursor.h"
#include "sound/astat.h"
#include "sound/astat_internal.h"
#include "sound/dsp.h"
#include "sound/mix.h"
#include "tests/sound/apu_fixture.h"

namespace {

// FNV-1a, 64 bits.
struct Hash {
    u64 h = 0xCBF29CE484222325ull;
    void byte(u8 b) {
        h ^= b;
        h *= 0x100000001B3ull;
    }
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const u8*>(p);
        for (size_t i = 0; i < n; ++i) byte(b[i]);
    }
    void u64v(u64 v) {
        for (int i = 0; i < 8; ++i) byte(static_cast<u8>(v >> (8 * i)));
    }
};

// A small assembler for the sound CPU: bytes and labels, with 8-bit relative and 16-bit absolute
// references resolved at the end.
struct Asm {
    u16 origin;
    std::vector<u8> code;
    std::map<std::string, u16> labels;
    std::vector<std::pair<size_t, std::string>> rel8, abs16;

    u16 here() const { return static_cast<u16>(origin + code.size()); }
    void label(const std::string& name) { labels[name] = here(); }
    void op(std::initializer_list<u8> bytes) { code.insert(code.end(), bytes); }
    // A branch opcode (with any bytes before the offset) to `target`.
    void br(std::initializer_list<u8> bytes, const std::string& target) {
        op(bytes);
        rel8.emplace_back(code.size(), target);
        code.push_back(0);
    }
    void jmp(const std::string& target) {
        code.push_back(0x5F);
        abs16.emplace_back(code.size(), target);
        code.push_back(0);
        code.push_back(0);
    }
    void finish() {
        for (const auto& [at, name] : rel8) {
            const int offset = labels.at(name) - (origin + static_cast<int>(at) + 1);
            ASSERT_GE(offset, -128) << name;
            ASSERT_LE(offset, 127) << name;
            code[at] = static_cast<u8>(offset);
        }
        for (const auto& [at, name] : abs16) {
            code[at] = static_cast<u8>(labels.at(name));
            code[at + 1] = static_cast<u8>(labels.at(name) >> 8);
        }
    }
};

// Table entries: {op, arg, reg, value}. op 0x01-0x3F: busy wait of op ticks of timer 0 (2,048
// clocks each); 0x40: no wait; 0x80 | n: quiet wait of n ticks; 0xC0: poll port 2 until it holds
// arg; 0xFF: end (sleep). Then DSP register `reg` = `value`.
constexpr u8 BUSY = 0x00, NOW = 0x40, QUIET = 0x80, PORT = 0xC0;

// The sequencer: reads the table through the pointer at $10/$11.
std::vector<u8> sequencer(u16 origin, u16 table) {
    Asm a{origin, {}, {}, {}, {}};
    a.op({0x8F, 0x10, 0xFA});  // mov $FA,#$10   timer 0: a tick every 16 x 128 clocks
    a.op({0x8F, 0x00, 0xFB});  // mov $FB,#$00   timer 1: 256
    a.op({0x8F, 0x40, 0xFC});  // mov $FC,#$40   timer 2: 64
    a.op({0x8F, 0x07, 0xF1});  // mov $F1,#$07   timers on, boot ROM off
    a.op({0x8F, static_cast<u8>(table), 0x10});
    a.op({0x8F, static_cast<u8>(table >> 8), 0x11});
    a.label("next");
    a.op({0x8D, 0x00});        // mov y,#0
    a.op({0xF7, 0x10});        // mov a,[$10]+y
    a.op({0x3A, 0x10});        // incw $10
    a.op({0x68, 0xFF});        // cmp a,#$FF
    a.br({0xF0}, "finish");
    a.op({0x68, PORT});        // cmp a,#$C0
    a.br({0xF0}, "portwait");
    a.op({0x68, NOW});         // cmp a,#$40
    a.br({0xF0}, "write");
    a.op({0xC4, 0x12});        // mov $12,a      ticks to wait
    a.op({0x28, 0x80});        // and a,#$80
    a.br({0xD0}, "quiet_start");

    a.label("busy");
    a.op({0xE4, 0xF4});        // mov a,$F4      port 0 in ...
    a.op({0xC4, 0xF5});        // mov $F5,a      ... to port 1 out
    a.op({0xE4, 0xFE});        // mov a,$FE      timer 1
    a.op({0x60});              // clrc
    a.op({0x84, 0x14});        // adc a,$14
    a.op({0xC4, 0x14});        // mov $14,a
    a.op({0xC4, 0xF6});        // mov $F6,a
    a.op({0xE4, 0xFF});        // mov a,$FF      timer 2
    a.op({0x84, 0x15});        // adc a,$15
    a.op({0xC4, 0x15});        // mov $15,a
    a.op({0x8F, 0x7C, 0xF2});  // mov $F2,#$7C   ENDX
    a.op({0xE4, 0xF3});        // mov a,$F3
    a.op({0xC4, 0xF7});        // mov $F7,a
    a.op({0x8F, 0x18, 0xF2});  // mov $F2,#$18   ENVX of voice 1
    a.op({0xE4, 0xF3});        // mov a,$F3
    a.op({0x44, 0x16});        // eor a,$16
    a.op({0xC4, 0x16});        // mov $16,a
    a.op({0xE4, 0xFD});        // mov a,$FD      timer 0
    a.br({0xF0}, "busy");
    a.op({0xC4, 0x13});        // mov $13,a
    a.op({0xE4, 0x12});        // mov a,$12
    a.op({0x80});              // setc
    a.op({0xA4, 0x13});        // sbc a,$13
    a.op({0xC4, 0x12});        // mov $12,a
    a.br({0xF0}, "write");
    a.br({0xB0}, "busy");      // no borrow: more ticks to wait
    a.br({0x2F}, "write");

    a.label("quiet_start");
    a.op({0x38, 0x3F, 0x12});  // and $12,#$3F
    a.label("quiet");
    a.op({0xE4, 0xFD});        // mov a,$FD
    a.br({0xF0}, "quiet");
    a.op({0xC4, 0x13});        // mov $13,a
    a.op({0xE4, 0x12});        // mov a,$12
    a.op({0x80});              // setc
    a.op({0xA4, 0x13});        // sbc a,$13
    a.op({0xC4, 0x12});        // mov $12,a
    a.br({0xF0}, "write");
    a.br({0xB0}, "quiet");

    a.label("write");          // the pointer is at arg
    a.op({0x8D, 0x00});        // mov y,#0
    a.op({0x3A, 0x10});        // incw $10       skip arg
    a.op({0xF7, 0x10});        // mov a,[$10]+y
    a.op({0xC4, 0xF2});        // mov $F2,a
    a.op({0x3A, 0x10});        // incw $10
    a.op({0xF7, 0x10});        // mov a,[$10]+y
    a.op({0xC4, 0xF3});        // mov $F3,a
    a.op({0x3A, 0x10});        // incw $10
    a.jmp("next");

    a.label("portwait");
    a.op({0xF7, 0x10});        // mov a,[$10]+y  the awaited value
    a.op({0xC4, 0x17});        // mov $17,a
    a.label("port");
    a.op({0xE4, 0xF6});        // mov a,$F6
    a.op({0x64, 0x17});        // cmp a,$17
    a.br({0xD0}, "port");
    a.op({0xE4, 0xFD});        // mov a,$FD      drop the ticks counted meanwhile
    a.br({0x2F}, "write");

    a.label("finish");
    a.op({0xEF});              // sleep
    a.finish();
    return a.code;
}

struct Event {
    u8 op, arg, reg, value;
};

u8 vreg(u32 x, u8 reg) {
    return static_cast<u8>(x * 0x10 + reg);
}

std::vector<Event> scene_table() {
    std::vector<Event> t;
    auto now = [&t](u8 reg, u8 value) { t.push_back({NOW, 0, reg, value}); };
    now(DSP_DIR, 0x02);
    struct VoiceSetup {
        u8 voll, volr;
        u16 pitch;
        u8 srcn, adsr1, adsr2, gain, fir;
    };
    const VoiceSetup voices[8] = {
        {0x40, 0xC0, 0x1000, 0, 0x8F, 0x2A, 0x00, 0x7F},  // AR 15
        {0x30, 0x30, 0x0C00, 1, 0xF4, 0xE8, 0x00, 0x40},  // one-shot, ADSR
        {0x28, 0x50, 0x2000, 2, 0x00, 0x00, 0x50, 0x20},  // direct GAIN
        {0x60, 0x20, 0x0400, 3, 0x00, 0x00, 0xD2, 0xF0},  // linear increase
        {0x20, 0x20, 0x3FFF, 4, 0x00, 0x00, 0xF4, 0xE0},  // bent increase
        {0x7F, 0x80, 0x0800, 5, 0x00, 0x00, 0x7F, 0x10},  // one-shot, direct GAIN then exponential
        {0xD0, 0x30, 0x1555, 6, 0x00, 0x00, 0x60, 0x08},  // direct GAIN then linear decrease
        {0x50, 0x50, 0x1000, 8, 0xB5, 0x0F, 0x00, 0x7F},  // saturating sample, noise
    };
    for (u32 x = 0; x < 8; ++x) {
        const VoiceSetup& v = voices[x];
        now(vreg(x, DSP_V_VOLL), v.voll);
        now(vreg(x, DSP_V_VOLR), v.volr);
        now(vreg(x, DSP_V_PITCHL), static_cast<u8>(v.pitch));
        now(vreg(x, DSP_V_PITCHH), static_cast<u8>(v.pitch >> 8));
        now(vreg(x, DSP_V_SRCN), v.srcn);
        now(vreg(x, DSP_V_ADSR1), v.adsr1);
        now(vreg(x, DSP_V_ADSR2), v.adsr2);
        now(vreg(x, DSP_V_GAIN), v.gain);
        now(vreg(x, DSP_V_FIR), v.fir);
    }
    now(DSP_MVOLL, 0x7F);
    now(DSP_MVOLR, 0x90);
    now(DSP_EVOLL, 0x60);
    now(DSP_EVOLR, 0xA0);
    now(DSP_EFB, 0xB0);
    now(DSP_ESA, 0x60);
    now(DSP_EDL, 0x03);
    now(DSP_EON, 0x5F);
    now(DSP_NON, 0xC0);
    now(DSP_PMON, 0xBB);
    now(DSP_FLG, 0x1A);  // sound on, echo writes on, noise rate 26
    now(DSP_KON, 0xFF);
    const Event timeline[] = {
        {QUIET | 20, 0, DSP_KOFF, 0x0C},
        {BUSY | 5, 0, DSP_KOFF, 0x00},
        {BUSY | 3, 0, DSP_KON, 0x04},
        {QUIET | 10, 0, vreg(5, DSP_V_GAIN), 0xAC},
        {QUIET | 10, 0, vreg(6, DSP_V_GAIN), 0x9C},
        {NOW, 0, vreg(2, DSP_V_GAIN), 0x80},  // a rate that never steps
        {BUSY | 7, 0, vreg(0, DSP_V_ADSR1), 0xFF},
        {PORT, 0x21, DSP_NON, 0x10},
        {QUIET | 15, 0, vreg(4, DSP_V_PITCHH), 0x10},
        {QUIET | 15, 0, DSP_EDL, 0x00},
        {BUSY | 8, 0, DSP_FLG, 0x5A},  // mute
        {QUIET | 10, 0, DSP_FLG, 0x1A},
        {QUIET | 10, 0, DSP_ESA, 0x10},  // the delay line over the samples
        {NOW, 0, DSP_EDL, 0x01},
        {QUIET | 20, 0, DSP_FLG, 0x3A},  // echo writes off
        {QUIET | 10, 0, DSP_KON, 0xFF},
        {QUIET | 10, 0, DSP_FLG, 0x9A},  // soft reset
        {BUSY | 4, 0, DSP_FLG, 0x1A},
        {NOW, 0, DSP_KON, 0xFF},
        {PORT, 0x42, DSP_EDL, 0x04},
        {NOW, 0, DSP_ESA, 0x70},
        {NOW, 0, vreg(3, DSP_V_ADSR1), 0x8A},
        {NOW, 0, vreg(3, DSP_V_ADSR2), 0x75},
        {QUIET | 10, 0, DSP_KOFF, 0xFF},
        {NOW, 0, DSP_KON, 0x18},  // dropped: KOFF holds the voices
        {QUIET | 30, 0, DSP_KOFF, 0x00},
        {QUIET | 2, 0, DSP_KON, 0x81},
        {QUIET | 20, 0, vreg(7, DSP_V_ADSR2), 0x3F},
        {NOW, 0, vreg(2, DSP_V_GAIN), 0xBF},
        {NOW, 0, DSP_KON, 0x7E},
        {QUIET | 5, 0, DSP_NON, 0x00},
        {0xFF, 0, 0, 0},
    };
    t.insert(t.end(), std::begin(timeline), std::end(timeline));
    return t;
}

// A scene that falls idle: four voices play and are released, the echo's volumes and feedback go
// to 0 and its writes off, and the unit goes on with nothing to hear (quiet and busy waits, pitch
// and noise moving on, soft reset, mute); then the echo writes again at volume 0, feedback returns
// and leaves, and two voices never keyed before are keyed silent (direct GAIN 0) and released.
std::vector<Event> idle_table() {
    std::vector<Event> t;
    auto now = [&t](u8 reg, u8 value) { t.push_back({NOW, 0, reg, value}); };
    now(DSP_DIR, 0x02);
    for (u32 x = 0; x < 6; ++x) {
        now(vreg(x, DSP_V_VOLL), static_cast<u8>(0x30 + x * 8));
        now(vreg(x, DSP_V_VOLR), static_cast<u8>(0x50 - x * 8));
        now(vreg(x, DSP_V_PITCHH), static_cast<u8>(0x08 + x * 3));
        now(vreg(x, DSP_V_SRCN), static_cast<u8>(x + 2));
        now(vreg(x, DSP_V_ADSR1), x < 4 ? 0x8E : 0x00);
        now(vreg(x, DSP_V_ADSR2), 0xE0);
        now(vreg(x, DSP_V_GAIN), 0x00);
        now(vreg(x, DSP_V_FIR), static_cast<u8>(x == 0 ? 0x60 : 0x10));
    }
    now(DSP_MVOLL, 0x70);
    now(DSP_MVOLR, 0x70);
    now(DSP_EVOLL, 0x40);
    now(DSP_EVOLR, 0x30);
    now(DSP_EFB, 0x40);
    now(DSP_ESA, 0x60);
    now(DSP_EDL, 0x02);
    now(DSP_EON, 0x3F);
    now(DSP_NON, 0x08);
    now(DSP_FLG, 0x1A);
    now(DSP_KON, 0x0F);
    const Event timeline[] = {
        {QUIET | 8, 0, DSP_KOFF, 0x0F},
        {QUIET | 8, 0, DSP_EVOLL, 0x00},  // the release has run its course
        {NOW, 0, DSP_EVOLR, 0x00},
        {NOW, 0, DSP_EFB, 0x00},
        {NOW, 0, DSP_FLG, 0x3A},  // echo writes off
        {QUIET | 30, 0, vreg(0, DSP_V_PITCHH), 0x20},
        {BUSY | 10, 0, DSP_KOFF, 0x00},
        {QUIET | 10, 0, DSP_FLG, 0xBA},  // soft reset
        {QUIET | 10, 0, DSP_FLG, 0x7A},  // mute
        {QUIET | 10, 0, DSP_FLG, 0x1A},  // echo writes on at volume 0
        {QUIET | 10, 0, DSP_EFB, 0x30},
        {QUIET | 5, 0, DSP_FLG, 0x3A},
        {NOW, 0, DSP_EFB, 0x00},
        {QUIET | 10, 0, DSP_KON, 0x30},
        {QUIET | 10, 0, DSP_KOFF, 0x30},
        {QUIET | 20, 0, DSP_NON, 0x00},
        {0xFF, 0, 0, 0},
    };
    t.insert(t.end(), std::begin(timeline), std::end(timeline));
    return t;
}

// Samples 0-8 from $1000 with random nibbles and headers (every range and filter); 1 and 5 end
// without a loop; 8 is one block at range 12 and filter 3 that saturates.
void lay_samples(u8* ram) {
    u32 seed = 12345;
    auto rnd = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    u32 at = 0x1000;
    for (u32 s = 0; s < 9; ++s) {
        const u32 blocks = s == 8 ? 1 : 3 + s;
        const u32 start = at;
        for (u32 b = 0; b < blocks; ++b) {
            u8 header = static_cast<u8>(rnd() & 0xFC);
            if (s == 8) header = 0xCC;
            if (b + 1 == blocks) header |= (s == 1 || s == 5) ? 1 : 3;
            ram[at] = header;
            for (u32 k = 1; k < 9; ++k) ram[at + k] = static_cast<u8>(s == 8 ? 0x77 : rnd());
            at += 9;
        }
        const u32 loop = s == 8 ? start : start + 9 * (s % 3);
        ram[0x200 + s * 4] = static_cast<u8>(start);
        ram[0x201 + s * 4] = static_cast<u8>(start >> 8);
        ram[0x202 + s * 4] = static_cast<u8>(loop);
        ram[0x203 + s * 4] = static_cast<u8>(loop >> 8);
        at += 7;
    }
}

class ApuSceneTest : public ApuTest {
protected:
    void SetUp() override {
        ApuTest::SetUp();
        // The hardware mix is pinned; the shadow mixer stays out whatever the environment says.
        mix_free(apu->dsp->shadow);
        apu->dsp->shadow = nullptr;
    }

    std::vector<u8> state() {
        SnapCursor m = snap_cursor_measure();
        apu_serialize(apu, &m);
        std::vector<u8> buf(m.pos);
        SnapCursor cur = snap_cursor_save(buf.data(), buf.size());
        apu_serialize(apu, &cur);
        return buf;
    }

    void take_frames(Hash& h) {
        StereoFrame buf[4096];
        for (;;) {
            const i32 n = dsp_ring_read(apu->dsp, buf, 4096);
            if (n <= 0) break;
            h.bytes(buf, static_cast<size_t>(n) * sizeof(StereoFrame));
            frames += static_cast<u64>(n);
        }
    }

    // Runs `total` clocks in uneven chunks (some of them single apu_cycle calls), writing port 3
    // between chunks and taking the frames unless `hold` says not to.
    void run_chunks(u64 total, std::mt19937& rng, Hash& h, bool (*hold)(u64 clock)) {
        const u64 end = apu->clock + total;
        while (apu->clock < end) {
            const u32 r = static_cast<u32>(rng());
            u64 n;
            switch (r % 8) {
            case 0: n = 1 + (r >> 8) % 40; break;
            case 1: n = 1 + (r >> 8) % 3000; break;
            default: n = 17066; break;
            }
            if (n > end - apu->clock) n = end - apu->clock;
            if (r % 8 < 2 && (r >> 20) % 3 == 0) {
                for (u64 i = 0; i < n; ++i) apu_cycle(apu);
            } else {
                apu_run(apu, n);
            }
            if ((r >> 24) % 4 == 0) apu_port_write(apu, 3, static_cast<u8>(r >> 4));
            if (!hold(apu->clock)) take_frames(h);
        }
    }

    // The sequencer at $0400 playing `table` from $0800, over the samples.
    void load(const std::vector<Event>& table) {
        const std::vector<u8> program = sequencer(0x0400, 0x0800);
        ASSERT_FALSE(HasFatalFailure());
        std::copy(program.begin(), program.end(), apu->ram + 0x0400);
        for (size_t i = 0; i < table.size(); ++i) {
            apu->ram[0x0800 + i * 4 + 0] = table[i].op;
            apu->ram[0x0800 + i * 4 + 1] = table[i].arg;
            apu->ram[0x0800 + i * 4 + 2] = table[i].reg;
            apu->ram[0x0800 + i * 4 + 3] = table[i].value;
        }
        lay_samples(apu->ram);
        apu->spc->pc = 0x0400;
        apu->cycles_left = 0;
    }

    // The statistics that do not depend on the wall clock: counters, events, the port log and the
    // traced frames.
    static u64 stats_hash() {
        Hash stats;
        u64 c[ASTAT_SLOTS];
        astat_snapshot_counters(c);
        for (u32 slot : {ASTAT_PRODUCED, ASTAT_DROPPED, ASTAT_DROP_RUNS, ASTAT_DROPPED_AUDIBLE, ASTAT_CONSUMED,
                         ASTAT_CONSUME_CALLS, ASTAT_DSP_WRITES, ASTAT_KON_WRITES, ASTAT_OCCUPANCY, ASTAT_EVENT_INDEX,
                         ASTAT_SPC_READS, ASTAT_SPC_READS_LOGGED, ASTAT_SPC_WRITES, ASTAT_CPU_OVERWRITES,
                         ASTAT_CPU_OVERWRITES + 1, ASTAT_CPU_OVERWRITES + 2, ASTAT_CPU_OVERWRITES + 3})
            stats.u64v(c[slot]);
        std::vector<AstatEvent> events(ASTAT_EVENTS);
        u64 next = 0;
        events.resize(astat_snapshot_events(0, events.data(), ASTAT_EVENTS, &next));
        for (const AstatEvent& e : events) {
            stats.u64v(e.frame);
            stats.u64v(e.value);
            stats.bytes(&e.kind, 4);
        }
        std::vector<AstatPortLogEntry> log(ASTAT_PORT_LOG);
        u64 oldest = 0;
        log.resize(astat_snapshot_port_log(0, log.data(), ASTAT_PORT_LOG, &oldest, &next));
        for (const AstatPortLogEntry& e : log) {
            stats.u64v(e.frame);
            stats.bytes(&e.kind, 3);
        }
        stats.bytes(astat_stats.trace, sizeof astat_stats.trace);
        return stats.h;
    }

    u64 frames = 0;
};

TEST_F(ApuSceneTest, BusySecondIsPinnedToItsOutput) {
    load(scene_table());
    ASSERT_FALSE(HasFatalFailure());

    // Port 0 changes every 40,000 clocks (the busy loop copies it to port 1); port 2 answers the
    // two port polls (the queue takes the writes in time order).
    for (u32 i = 0; i < 25; ++i) {
        const u64 t = i * 40000ull;
        ASSERT_TRUE(apu_queue_write(apu, 0, static_cast<u8>(0x30 + i * 7), t));
        if (t == 240000) {
            ASSERT_TRUE(apu_queue_write(apu, 2, 0x21, 250000));
        }
        if (t == 600000) {
            ASSERT_TRUE(apu_queue_write(apu, 2, 0x42, 610000));
        }
    }

    Hash out;
    std::mt19937 rng(99);
    // The ring is left alone from 0.5 s to 0.8 s of unit time: 9,375 frames, so some are dropped.
    run_chunks(APU_CLOCK_HZ, rng, out, [](u64 clock) { return clock >= 512000 && clock < 819200; });

    Hash st;
    const std::vector<u8> saved = state();
    st.bytes(saved.data(), saved.size());

    u64 c[ASTAT_SLOTS];
    astat_snapshot_counters(c);
    const u64 stats = stats_hash();

    // What the scene went through, so that the pinned run keeps covering it.
    EXPECT_EQ(c[ASTAT_PRODUCED], 32000u);
    EXPECT_GT(c[ASTAT_DROPPED], 0u);
    EXPECT_TRUE(apu->spc->halted);
    EXPECT_EQ(apu_queue_length(apu), 0u);

    // A state with values only a loaded state can hold (an envelope state that counts as sustain,
    // a stray BRR address, filter history beyond 15 bits, an envelope level beyond $7FF, noise
    // beyond 15 bits) loaded into a fresh unit whose sound CPU runs the sequencer again.
    std::vector<u8> odd = saved;
    const size_t dsp_block = APU_STATE_BLOCK_SIZE;
    const auto put16 = [&odd](size_t at, u16 v) {
        odd[at] = static_cast<u8>(v);
        odd[at + 1] = static_cast<u8>(v >> 8);
    };
    const size_t voice3 = dsp_block + 128 + 3 * 86;
    const size_t voice4 = dsp_block + 128 + 4 * 86;
    odd[voice3 + 66] = 3;           // env_state
    put16(voice3 + 46, 0xFFFB);     // brr_addr: the block wraps past $FFFF
    put16(voice4 + 50, 0x7000);     // brr_p1
    put16(voice4 + 52, 0x8AD0);     // brr_p2: -30000
    put16(voice4 + 76, 0xFFFF);     // env
    put16(dsp_block + 824, 0x7FFF); // noise
    odd[dsp_block + 818] = 1;       // key_phase
    ApuState* second = apu_create();
    ASSERT_NE(second, nullptr);
    apu_reset(second);
    mix_free(second->dsp->shadow);
    second->dsp->shadow = nullptr;
    SnapCursor in = snap_cursor_load(odd.data(), odd.size());
    apu_serialize(second, &in);
    ASSERT_EQ(in.overflow, 0);
    second->spc->halted = 0;
    second->spc->pc = 0x0400;  // the sequencer again, from its table
    apu_free(apu);
    apu = second;
    run_chunks(APU_CLOCK_HZ / 4, rng, out, [](u64) { return false; });
    const std::vector<u8> after = state();
    st.bytes(after.data(), after.size());

    EXPECT_EQ(frames, 32000u - c[ASTAT_DROPPED] + 8000u);
    EXPECT_EQ(out.h, 0x2E7292ED3F7930A7ull) << std::hex << out.h;
    EXPECT_EQ(st.h, 0xE942530AA45746CDull) << std::hex << st.h;
    EXPECT_EQ(stats, 0xE35B0450318C756Full) << std::hex << stats;
}

TEST_F(ApuSceneTest, IdleStretchesArePinnedToTheirOutput) {
    load(idle_table());
    ASSERT_FALSE(HasFatalFailure());
    Hash out;
    std::mt19937 rng(17);
    run_chunks(APU_CLOCK_HZ * 3 / 4, rng, out, [](u64) { return false; });
    Hash st;
    const std::vector<u8> saved = state();
    st.bytes(saved.data(), saved.size());
    const u64 stats = stats_hash();

    EXPECT_TRUE(apu->spc->halted);
    EXPECT_EQ(frames, 24000u);
    EXPECT_EQ(out.h, 0x91DD550ED8E7C217ull) << std::hex << out.h;
    EXPECT_EQ(st.h, 0x1D8B45AC6C9056A4ull) << std::hex << st.h;
    EXPECT_EQ(stats, 0x219074B5D5CFB548ull) << std::hex << stats;
}

}  // namespace
