// The boot ROM's upload protocol, played from the main CPU's side of the ports.
#include <vector>

#include "tests/sound/apu_fixture.h"

namespace {

using ApuBootTest = ApuTest;

constexpr u64 WAIT = 20000;  // clocks allowed for one answer

// MOV $F7,#$5A; BRA -2: shows the marker $5A on output port 3 and stays there.
const std::vector<u8> PROGRAM = {0x8F, 0x5A, 0xF7, 0x2F, 0xFE};

TEST_F(ApuBootTest, UploadsAndStartsAProgramThroughThePorts) {
    ASSERT_TRUE(run_until([&] { return apu->out_ports[0] == 0xAA && apu->out_ports[1] == 0xBB; },
                          WAIT));

    // Block header: destination $0300, port 1 non-zero (a block follows), $CC to begin.
    apu_port_write(apu, 1, 1);
    apu_port_write(apu, 2, 0x00);
    apu_port_write(apu, 3, 0x03);
    apu_port_write(apu, 0, 0xCC);
    ASSERT_TRUE(run_until([&] { return apu->out_ports[0] == 0xCC; }, WAIT));

    // Each byte on port 1 with its index on port 0; the boot ROM echoes the index.
    u8 index = 0;
    for (u8 byte : PROGRAM) {
        apu_port_write(apu, 1, byte);
        apu_port_write(apu, 0, index);
        ASSERT_TRUE(run_until([&] { return apu->out_ports[0] == index; }, WAIT)) << int(index);
        ++index;
    }

    // End of the block: the start address, port 1 = 0 (no more blocks), an index 2 further on.
    const u8 kick = static_cast<u8>(index + 1);
    apu_port_write(apu, 1, 0);
    apu_port_write(apu, 2, 0x00);
    apu_port_write(apu, 3, 0x03);
    apu_port_write(apu, 0, kick);
    ASSERT_TRUE(run_until([&] { return apu->out_ports[0] == kick; }, WAIT));
    ASSERT_TRUE(run_until([&] { return apu->out_ports[3] == 0x5A; }, WAIT));
    for (size_t i = 0; i < PROGRAM.size(); ++i) EXPECT_EQ(apu->ram[0x300 + i], PROGRAM[i]);
    EXPECT_EQ(apu->spc->pc, 0x0303);
}

TEST_F(ApuBootTest, HandshakeAndJumpHelpers) {
    EXPECT_TRUE(apu_port_handshake(apu, 2, 0x44, WAIT));
    EXPECT_EQ(apu->in_ports[2], 0x44);  // held at the value while it waited
    const u64 clock = apu->clock;
    EXPECT_TRUE(apu_port_handshake(apu, 2, 0x44, 0));  // already there: no clock runs
    EXPECT_EQ(apu->clock, clock);

    for (size_t i = 0; i < PROGRAM.size(); ++i) apu->ram[0x0400 + i] = PROGRAM[i];
    EXPECT_TRUE(apu_ipl_upload(apu, 0x0400, WAIT));
    for (u8 p : apu->in_ports) EXPECT_EQ(p, 0);
    EXPECT_TRUE(run_until([&] { return apu->out_ports[3] == 0x5A; }, WAIT));
}

TEST_F(ApuBootTest, HelpersGiveUpAfterTheirClockLimit) {
    EXPECT_FALSE(apu_port_handshake(apu, 0, 0, 100));  // the clearing loop is not done yet
    EXPECT_EQ(apu->clock, 100u);

    apu_reset(apu);
    EXPECT_FALSE(apu_ipl_upload(apu, 0x0400, 100));  // the boot ROM has not reached its wait
    EXPECT_EQ(apu->clock, 100u);
    EXPECT_EQ(apu->in_ports[0], 0xCC);  // ports are cleared only on success
}

}  // namespace
