// apu_run(n) is n clocks of apu_cycle: the same program with the same port traffic gives the same
// state whether it runs clock by clock or in chunks of any size.
#include <random>
#include <vector>

#include "machine/snap.h"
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

}  // namespace
