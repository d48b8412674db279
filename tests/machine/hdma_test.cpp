// HDMA: per-line writes from direct and indirect tables, repeat and single-write entries,
// terminated tables and channels enabled in the middle of a frame. The channels write $2180, the
// work-RAM data port, so every byte written lands in work RAM in order: the byte last written
// before a line is what that line sees, and the port address counts the writes.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "machine/bus.h"
#include "machine/dma.h"
#include "machine/rc.h"
#include "tests/support/fixtures.h"

namespace {

struct LineSeen {
    u8 value;    // the byte last written before the line is drawn
    u32 writes;  // bytes written since the previous line (for line 1: at the frame start)
    bool operator==(const LineSeen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const LineSeen& s) {
    return os << "{$" << std::hex << int(s.value) << std::dec << ", " << s.writes << "}";
}

class HdmaTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        rc_write8(wram, 0x2181, 0x00);
        rc_write8(wram, 0x2182, 0x00);
        rc_write8(wram, 0x2183, 0x01);
    }
    void channel(u32 n, u8 dmap, u32 table, u8 ind_bank = 0x7E) {
        const u32 base = 0x4300 + n * 0x10;
        rc_write8(wram, base + 0, dmap);
        rc_write8(wram, base + 1, 0x80);
        rc_write8(wram, base + 2, static_cast<u8>(table));
        rc_write8(wram, base + 3, static_cast<u8>(table >> 8));
        rc_write8(wram, base + 4, static_cast<u8>(table >> 16));
        rc_write8(wram, base + 7, ind_bank);
    }
    void put(u32 at, std::initializer_list<u8> bytes) {
        for (u8 b : bytes) wram[at++ & 0x1FFFF] = b;
    }
    // One frame as the frame driver runs it: the frame start, then lines 1..n each followed by an
    // HDMA step (and `after`, standing in for the CPU between lines).
    std::vector<LineSeen> frame(u32 lines, const std::function<void(u32)>& after = nullptr) {
        DmaController* dma = machine->dma;
        dma_start(dma, bus_hdmaen, true);
        dma_hdma_init(dma);
        dma_hdma_first(dma);
        std::vector<LineSeen> seen;
        u32 mark = port;
        for (u32 line = 1; line <= lines; ++line) {
            const u32 now = machine->wram_port_addr;
            seen.push_back({now > 0x10000 ? wram[now - 1] : u8{0}, now - mark});
            mark = now;
            dma_hdma_line(dma);
            if (after) after(line);
        }
        port = machine->wram_port_addr;
        return seen;
    }
    u32 port = 0x10000;
};

TEST_F(HdmaTest, DirectTableWithRepeat) {
    // $83: three lines, a byte each; $02: two lines, one byte written once; then the end.
    put(0x3000, {0x83, 0x11, 0x12, 0x13, 0x02, 0x21, 0x00});
    channel(0, 0x00, 0x7E3000);
    rc_write8(wram, 0x420C, 0x01);
    // The first entry is in the registers before line 1 and holds one line more than its count.
    const std::vector<LineSeen> want = {{0x11, 1}, {0x11, 1}, {0x12, 1}, {0x13, 1},
                                        {0x21, 1}, {0x21, 0}, {0x21, 0}, {0x21, 0}};
    EXPECT_EQ(frame(8), want);
    EXPECT_EQ(machine->dma->channels[0].terminated, 1);
    // The next frame starts the table again.
    EXPECT_EQ(frame(2), (std::vector<LineSeen>{{0x11, 1}, {0x11, 1}}));
}

TEST_F(HdmaTest, IndirectTable) {
    put(0x3000, {0x02, 0x00, 0x40, 0x82, 0x10, 0x40, 0x00});
    put(0x4000, {0x31});
    put(0x4010, {0x41, 0x42});
    channel(1, 0x40, 0x7E3000, 0x7E);
    rc_write8(wram, 0x420C, 0x02);
    const std::vector<LineSeen> want = {{0x31, 1}, {0x31, 1}, {0x31, 0}, {0x41, 1}, {0x42, 1}, {0x42, 0}};
    EXPECT_EQ(frame(6), want);
    const DmaChannel& ch = machine->dma->channels[1];
    EXPECT_EQ(ch.size, 0x4012) << "the indirect address walks the data";
    EXPECT_EQ(ch.table_addr, 0x3007);
}

TEST_F(HdmaTest, UnitsAndChannelOrder) {
    // Mode 2 writes two bytes a line to one register; channel 0 writes before channel 3.
    put(0x3000, {0x81, 0xA1, 0xA2, 0x00});
    put(0x3100, {0x82, 0xB1, 0xB2, 0x00});
    channel(3, 0x00, 0x7E3100);
    channel(0, 0x02, 0x7E3000);
    rc_write8(wram, 0x420C, 0x09);
    const std::vector<LineSeen> want = {{0xB1, 3}, {0xB1, 3}, {0xB2, 1}, {0xB2, 0}};
    EXPECT_EQ(frame(4), want);
    EXPECT_EQ(std::vector<u8>(wram + 0x10000, wram + 0x10007),
              (std::vector<u8>{0xA1, 0xA2, 0xB1, 0xA1, 0xA2, 0xB1, 0xB2}));
}

TEST_F(HdmaTest, TableEndingAtOnceWritesNothing) {
    put(0x3000, {0x00, 0x55});
    channel(0, 0x00, 0x7E3000);
    rc_write8(wram, 0x420C, 0x01);
    for (const LineSeen& s : frame(5)) EXPECT_EQ(s.writes, 0u);
    EXPECT_EQ(machine->dma->channels[0].terminated, 1);
}

TEST_F(HdmaTest, EnabledDuringTheFrame) {
    put(0x3000, {0x01, 0x61, 0x01, 0x62, 0x00});
    channel(0, 0x00, 0x7E3000);
    // Enabled by the CPU after line 3: the table starts after line 4 and writes from line 5 on.
    const auto enable_after_3 = [&](u32 line) {
        if (line == 3) rc_write8(wram, 0x420C, 0x01);
    };
    const std::vector<LineSeen> want = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0x61, 1}, {0x62, 1}, {0x62, 0}};
    EXPECT_EQ(frame(8, enable_after_3), want);
    EXPECT_EQ(machine->dma->hdma_pending, 0);

    // Enabled after the last line (from the V-blank code): marked pending, and the next frame
    // start clears the mark and starts the table normally.
    rc_write8(wram, 0x420C, 0x00);
    frame(2);
    rc_write8(wram, 0x420C, 0x01);
    EXPECT_EQ(machine->dma->hdma_pending, 0x01);
    EXPECT_EQ(frame(3), (std::vector<LineSeen>{{0x61, 1}, {0x61, 1}, {0x62, 1}}));
    EXPECT_EQ(machine->dma->hdma_pending, 0);

    // Disabled during the frame: nothing more is written.
    const auto disable_after_1 = [&](u32 line) {
        if (line == 1) rc_write8(wram, 0x420C, 0x00);
    };
    const std::vector<LineSeen> cut = frame(4, disable_after_1);
    EXPECT_EQ(cut[1].writes, 1u);
    EXPECT_EQ(cut[2].writes, 0u);
    EXPECT_EQ(cut[3].writes, 0u);
}

}  // namespace
