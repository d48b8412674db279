// apu_run(n) is n clocks of apu_cycle: the same program with the same port traffic gives the same
// state whether it runs clock by clock or in chunks of any size.
#include <cstring>
#include <random>
#include <vector>

#include "snap/cursor.h"
#include "sound/astat.h"
#include "sound/dsp.h"
#include "tests/sound/apu_fixture.h"

namespace {

// Polls and echoes the three timers, adds, reads a port into timer 0's target and switches
// timer 1 off and on again, in a loop.
// clang-format off
const std::initializer_list<u8> TIMER_LOOP = {
    0xE4, 0xFD,        // $0200 mov a,$FD
    0xC4, 0xF4,        // $0202 mov $F4,a
    0xE4, 0xFE,        // $0204 mov a,$FE
    0xC4, 0xF5,        // $0206 mov $F5,a
    0xE4, 0xFF,        // $0208 mov a,$FF
    0x60,              // $020A clrc
    0x84, 0x20,        // $020B adc a,$20
    0xC4, 0x20,        // $020D mov $20,a
    0xC4, 0xF6,        // $020F mov $F6,a
    0xE4, 0xF4,        // $0211 mov a,$F4
    0xC4, 0xFA,        // $0213 mov $FA,a
    0x8F, 0x05, 0xF1,  // $0215 mov $F1,#$05
    0x8F, 0x07, 0xF1,  // $0218 mov $F1,#$07
    0x2F, 0xE3,        // $021B bra $0200
};
// clang-format on

class ApuRunTest : public ApuTest {
protected:
    void start_program() {
        apu_reset(apu);
        spc_write(apu, 0xFB, 3);
        spc_write(apu, 0xFC, 5);
        spc_write(apu, 0xF1, 0x07);
        start(0x0200, TIMER_LOOP);
        for (u32 i = 0; i < 40; ++i) ASSERT_TRUE(apu_queue_write(apu, 0, static_cast<u8>(i * 7), i * 2311));
    }
    std::vector<u8> state() {
        SnapCursor m = snap_cursor_measure();
        apu_serialize(apu, &m);
        std::vector<u8> buf(m.pos);
        SnapCursor cur = snap_cursor_save(buf.data(), buf.size());
        apu_serialize(apu, &cur);
        return buf;
    }
};

TEST_F(ApuRunTest, ChunksOfAnySizeMatchSingleClocks) {
    constexpr u64 CHECK = 10000;
    constexpr int CHECKS = 12;
    std::vector<std::vector<u8>> reference;
    start_program();
    for (int k = 0; k < CHECKS; ++k) {
        run(CHECK);
        reference.push_back(state());
        apu_port_write(apu, 1, static_cast<u8>(k));
    }

    std::mt19937 rng(7);
    start_program();
    for (int k = 0; k < CHECKS; ++k) {
        u64 done = 0;
        while (done < CHECK) {
            const u64 n = std::min<u64>(CHECK - done, rng() % 3000 + 1);
            apu_run(apu, n);
            done += n;
        }
        ASSERT_EQ(state(), reference[k]) << "at clock " << apu->clock;
        apu_port_write(apu, 1, static_cast<u8>(k));
    }
    EXPECT_EQ(apu_queue_length(apu), 0u);
}

// Wait loops counted whole (and the DSP runs between the sound CPU's instructions) give what clock
// by clock gives: apu_cycle never counts passes whole, apu_run in long chunks does. Each program
// waits in its own way while the DSP plays; ports change through the queue and directly.
struct WaitCase {
    const char* what;
    std::vector<u8> program;  // at $0200 unless the boot ROM runs
    bool boot_rom;            // start from reset in the boot ROM
    std::vector<std::pair<u8, u8>> dsp;  // DSP writes before the start
};

class ApuWaitTest : public ApuTest {
protected:
    struct Run {
        std::vector<std::vector<u8>> states;
        std::vector<StereoFrame> frames;
        std::vector<u64> reads;
    };

    void prepare(const WaitCase& c) {
        apu_reset(apu);
        astat_reset();
        for (u32 s = 0; s < 4; ++s) {
            const u32 at = 0x1000 + s * 0x40;
            for (u32 b = 0; b < 3; ++b) {
                apu->ram[at + b * 9] = static_cast<u8>(0x90 | (s & 3) << 2 | (b == 2 ? 3 : 0));
                for (u32 k = 1; k < 9; ++k) apu->ram[at + b * 9 + k] = static_cast<u8>(0x3B * (k + s + b));
            }
            apu->ram[0x0600 + s * 4] = apu->ram[0x0602 + s * 4] = static_cast<u8>(at);
            apu->ram[0x0601 + s * 4] = apu->ram[0x0603 + s * 4] = static_cast<u8>(at >> 8);
        }
        const std::pair<u8, u8> voices[] = {
            {DSP_DIR, 0x06},  {DSP_FLG, 0x1E},  {DSP_MVOLL, 0x7F}, {DSP_MVOLR, 0x7F}, {DSP_EVOLL, 0x40},
            {DSP_EVOLR, 0x40}, {DSP_EFB, 0x30}, {DSP_ESA, 0xA0},   {DSP_EDL, 0x01},   {DSP_EON, 0x0F},
            {DSP_NON, 0x08},  {DSP_PMON, 0x02}, {0x00, 0x40},      {0x01, 0x40},      {0x03, 0x10},
            {0x05, 0x8F},     {0x06, 0xE0},     {0x10, 0x30},      {0x11, 0x50},      {0x13, 0x0C},
            {0x14, 0x01},     {0x17, 0x7F},     {0x20, 0x50},      {0x21, 0x30},      {0x23, 0x17},
            {0x24, 0x02},     {0x25, 0xAF},     {0x26, 0x35},      {0x30, 0x20},      {0x31, 0x20},
            {0x33, 0x08},     {0x34, 0x03},     {0x37, 0xDA},      {0x0F, 0x40},      {0x1F, 0x20},
            {DSP_KON, 0x0F},
        };
        for (const auto& [reg, value] : voices) dsp_reg_write(apu->dsp, reg, value);
        for (const auto& [reg, value] : c.dsp) dsp_reg_write(apu->dsp, reg, value);
        if (!c.boot_rom) {
            spc_write(apu, 0xFA, 0x05);
            spc_write(apu, 0xFC, 0xC8);
            spc_write(apu, 0xF1, 0x05);  // timers 0 and 2, boot ROM off
            for (size_t i = 0; i < c.program.size(); ++i) apu->ram[0x0200 + i] = c.program[i];
            apu->ram[0x8000] = 0x55;
            apu->spc->pc = 0x0200;
            apu->cycles_left = 0;
        } else {
            for (size_t i = 0; i < c.program.size(); ++i) apu->ram[0x0300 + i] = c.program[i];
        }
        // Port 0 alternates between $42 and other values; the boot ROM is sent to $0300.
        const u8 boot[4][2] = {{2, 0x00}, {3, 0x03}, {1, 0x00}, {0, 0xCC}};
        for (u32 i = 0; i < 4; ++i) ASSERT_TRUE(apu_queue_write(apu, boot[i][0], boot[i][1], 30000 + i));
        for (u32 i = 1; i < 12; ++i)
            ASSERT_TRUE(apu_queue_write(apu, 0, static_cast<u8>(i % 2 ? 0x42 : 0x17 * i), 30000 + i * 9000));
    }

    Run run(const WaitCase& c, bool whole_chunks) {
        Run r;
        prepare(c);
        std::mt19937 rng(3);
        for (u32 k = 0; k < 10; ++k) {
            const u64 clocks = 12000 + rng() % 9000;
            if (whole_chunks) {
                apu_run(apu, clocks);
            } else {
                for (u64 i = 0; i < clocks; ++i) apu_cycle(apu);
            }
            r.states.push_back(state());
            StereoFrame buf[1024];
            const i32 n = dsp_ring_read(apu->dsp, buf, 1024);
            r.frames.insert(r.frames.end(), buf, buf + n);
            u64 counters[ASTAT_SLOTS];
            astat_snapshot_counters(counters);
            r.reads.push_back(counters[ASTAT_SPC_READS]);
            r.reads.push_back(counters[ASTAT_EVENT_INDEX]);
            // Events and port transfers carry the frames made by then.
            AstatEvent events[64];
            u64 next = counters[ASTAT_EVENT_INDEX] > 64 ? counters[ASTAT_EVENT_INDEX] - 64 : 0;
            const u32 got = astat_snapshot_events(next, events, 64, &next);
            for (u32 i = 0; i < got; ++i) r.reads.push_back(events[i].frame << 8 | events[i].kind);
            if (k % 3 == 1) apu_port_write(apu, 1, static_cast<u8>(k));
        }
        return r;
    }

    std::vector<u8> state() {
        SnapCursor m = snap_cursor_measure();
        apu_serialize(apu, &m);
        std::vector<u8> buf(m.pos);
        SnapCursor cur = snap_cursor_save(buf.data(), buf.size());
        apu_serialize(apu, &cur);
        return buf;
    }
};

TEST_F(ApuWaitTest, PassesCountedWholeMatchClockByClock) {
    // clang-format off
    const WaitCase cases[] = {
        {"port poll, then wait for the port to change",
         {0xE4, 0xF4, 0x68, 0x42, 0xD0, 0xFA,  // -: mov a,$F4; cmp a,#$42; bne -
          0xC4, 0xF5, 0xAB, 0x20,              // mov $F5,a; inc $20
          0x78, 0x42, 0xF4, 0xF0, 0xFB,        // -: cmp $F4,#$42; beq -
          0x2F, 0xEF}, false, {}},             // bra $0200
        {"timer 0 poll that also reads timer 2",
         {0xE4, 0xFF, 0xEB, 0xFD, 0xF0, 0xFA,  // -: mov a,$FF; mov y,$FD; beq -
          0xAB, 0x20, 0x2F, 0xF6}, false, {}}, // inc $20; bra $0200
        {"the boot ROM waiting, then a poll at $0300",
         {0x78, 0xCC, 0xF4, 0xF0, 0xFB,        // -: cmp $F4,#$CC; beq -
          0xAB, 0x20, 0x2F, 0xF9}, true, {}},  // inc $20; bra $0300
        {"memory poll inside the echo buffer",
         {0xE5, 0x00, 0x80, 0xD0, 0xFB,        // -: mov a,$8000; bne -
          0xAB, 0x20, 0x2F, 0xF9},             // inc $20; bra $0200
         false, {{DSP_ESA, 0x80}, {DSP_FLG, 0x1E}}},
        {"code running into a one-frame echo buffer, which the DSP writes with zeros",
         {0xC4, 0x20, 0xCD, 0x00,              // mov $20,a; mov x,#$00
          0xE8, 0x88, 0xD5, 0x01, 0x7F, 0x3D,  // -: mov a,#$88; mov $7F01+x,a; inc x   adc a,#$01 ...
          0xE8, 0x01, 0xD5, 0x01, 0x7F, 0x3D,  // mov a,#$01; mov $7F01+x,a; inc x      ... at $7F01-$7FFE
          0xC8, 0xFE, 0xD0, 0xF0,              // cmp x,#$FE; bne -
          0xE8, 0x5F, 0xC5, 0x04, 0x80,        // mov a,#$5F; mov $8004,a               jmp $0200 at $8004
          0xE8, 0x00, 0xC5, 0x05, 0x80,        // mov a,#$00; mov $8005,a
          0xE8, 0x02, 0xC5, 0x06, 0x80,        // mov a,#$02; mov $8006,a
          0xE8, 0x88, 0xC5, 0xFF, 0x7F,        // mov a,#$88; mov $7FFF,a               adc a,#$01 over
          0xE8, 0x01, 0xC5, 0x00, 0x80,        // mov a,#$01; mov $8000,a               the buffer's start
          0x5F, 0x01, 0x7F},                   // jmp $7F01
         false, {{DSP_ESA, 0x80}, {DSP_EDL, 0x00}, {DSP_EON, 0x00}, {DSP_EFB, 0x00}}},
        {"DSP register poll",
         {0x8F, 0x09, 0xF2,                    // mov $F2,#$09 (OUTX of voice 0)
          0xE4, 0xF3, 0x10, 0xFC,              // -: mov a,$F3; bpl -
          0xAB, 0x20, 0x2F, 0xF5}, false, {}}, // inc $20; bra $0200
        {"stack in the loop",
         {0x2D, 0xAE, 0xE4, 0xF4, 0xF0, 0xFA,  // -: push a; pop a; mov a,$F4; beq -
          0xAB, 0x20, 0x2F, 0xF6}, false, {}},
        {"sleep", {0xEF}, false, {}},
        {"busy loop writing the sample data and the directory, reading the echo buffer",
         {0xE4, 0xF4,                          // -: mov a,$F4
          0xAC, 0x05, 0x10,                    // inc $1005      sample 0's first block
          0xE5, 0x10, 0xA0,                    // mov a,$A010    the echo buffer
          0xC5, 0x4A, 0x10,                    // mov $104A,a    sample 1's second block
          0xC5, 0x09, 0x06,                    // mov $0609,a    sample 2's start, high byte
          0xC4, 0xF5,                          // mov $F5,a
          0x2F, 0xEB}, false, {}},             // bra -
        {"stack over the echo buffer",
         {0xCD, 0x03, 0xBD,                    // mov x,#$03; mov sp,x
          0x2D, 0xAE, 0xC4, 0xF6,              // -: push a; pop a; mov $F6,a
          0xBC, 0x2D, 0xCE,                    // inc a; push a; pop x
          0x2F, 0xF7}, false, {{DSP_ESA, 0x01}, {DSP_EDL, 0x00}}},
        {"DSP registers read and written in a busy loop",
         {0x8F, 0x18, 0xF2, 0xE4, 0xF3,        // -: mov $F2,#$18; mov a,$F3   ENVX of voice 1
          0xC4, 0xF5,                          // mov $F5,a
          0x8F, 0x7C, 0xF2, 0xFA, 0xF3, 0xF6,  // mov $F2,#$7C; mov $F6,$F3   ENDX
          0x8F, 0x13, 0xF2, 0xAB, 0xF3,        // mov $F2,#$13; inc $F3       pitch of voice 1
          0xE4, 0xFD, 0xF0, 0xE7,              // mov a,$FD; beq -
          0x8F, 0x4C, 0xF2, 0x8F, 0x06, 0xF3,  // mov $F2,#$4C; mov $F3,#$06  KON voices 1, 2
          0x2F, 0xDF}, false, {}},             // bra -
        {"a still voice set moving, then its sample written",
         {0x8D, 0x10,                          // mov y,#$10
          0xE4, 0xFD, 0xF0, 0xFC, 0xFE, 0xFA,  // -: mov a,$FD; beq -; dbnz y,-
          0x8F, 0x03, 0xF2, 0x8F, 0x3F, 0xF3,  // mov $F2,#$03; mov $F3,#$3F  pitch of voice 0
          0xAC, 0x05, 0x10, 0xAC, 0x0E, 0x10,  // -: inc $1005; inc $100E     its sample
          0xE4, 0xF4, 0x2F, 0xF6},             // mov a,$F4; bra -
         false, {{0x02, 0x00}, {0x03, 0x00}}},
    };
    // clang-format on
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Run clockwise = run(c, false);
        if (HasFatalFailure()) return;
        const Run chunked = run(c, true);
        for (size_t k = 0; k < clockwise.states.size(); ++k) ASSERT_EQ(chunked.states[k], clockwise.states[k]) << k;
        EXPECT_EQ(chunked.reads, clockwise.reads);
        ASSERT_EQ(chunked.frames.size(), clockwise.frames.size());
        EXPECT_EQ(std::memcmp(chunked.frames.data(), clockwise.frames.data(), chunked.frames.size() * sizeof(StereoFrame)),
                  0);
    }
}

}  // namespace
