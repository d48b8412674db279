// The LZSS unpacker on hand-made streams.
#include <gtest/gtest.h>

#include <vector>

#include "game/engine/lz.h"
#include "tests/game/engine_fixture.h"
#include "tests/support/rom_builder.h"

namespace {

constexpr u32 STREAM = 0x83A000;
constexpr u32 OUT = 0x7E2000;

// A stream: output length, two unread bytes, then the groups as given.
std::vector<u8> lz_stream(u16 length, const std::vector<u8>& groups) {
    std::vector<u8> s(4 + groups.size());
    s[0] = static_cast<u8>(length);
    s[1] = static_cast<u8>(length >> 8);
    s[2] = s[3] = 0xEE;
    for (size_t i = 0; i < groups.size(); ++i) s[4 + i] = groups[i];
    return s;
}

// A reference to ring position `pos` of `len` bytes.
constexpr u8 ref_b0(u16 pos) { return static_cast<u8>(pos); }
constexpr u8 ref_b1(u16 pos, u8 len) { return static_cast<u8>(((pos >> 8) << 5) | (len - 3)); }

class LzTest : public EngineTest {
protected:
    void unpack(const std::vector<u8>& stream) {
        romb_put_bytes(rom, STREAM, stream);
        start_machine();
        cpu.s = 0x1F00;
        wr24(w_src_ptr, STREAM);
        wr24(w_dst_ptr, OUT);
        for (u32 i = 0; i < 64; ++i) wr8(OUT + i, 0xCC);
        cpu.p = 0x20;
        lz_decompress(wram, &cpu);
    }
    std::vector<u8> out(u32 n) const {
        std::vector<u8> v;
        for (u32 i = 0; i < n; ++i) v.push_back(rd8(OUT + i));
        return v;
    }
    u8 ring(u16 pos) const { return rd8(w_lz_ring + pos); }
};

TEST_F(LzTest, ReferenceJustBehindTheWritePositionRepeatsWhatWasJustWritten) {
    // A literal at 2014, then a reference to 2014 of length 3.
    unpack(lz_stream(4, {0x01, 0x41, ref_b0(2014), ref_b1(2014, 3)}));
    EXPECT_EQ(out(5), (std::vector<u8>{0x41, 0x41, 0x41, 0x41, 0xCC}));
    EXPECT_EQ(cpu.a, 0);
    EXPECT_EQ(cpu.p, 0x20);
    // Every byte but the last went into the ring.
    EXPECT_EQ(ring(2014), 0x41);
    EXPECT_EQ(ring(2016), 0x41);
    EXPECT_EQ(ring(2017), 0x00);
    EXPECT_EQ(rd24(w_dst_ptr), OUT + 4);
    EXPECT_EQ(rd24(w_src_ptr), STREAM + 4 + 4);
}

TEST_F(LzTest, ReferenceAcrossTheEndOfTheRingWrapsToItsStart) {
    // 40 literals fill ring positions 2014-2047 and 0-5; a reference to 2040 of length 10 reads
    // 2040-2047 and then 0 and 1.
    std::vector<u8> groups;
    for (u8 g = 0; g < 5; ++g) {
        groups.push_back(0xFF);
        for (u8 i = 0; i < 8; ++i) groups.push_back(static_cast<u8>(g * 8 + i + 1));
    }
    groups.push_back(0x00);
    groups.push_back(ref_b0(2040));
    groups.push_back(ref_b1(2040, 10));
    unpack(lz_stream(50, groups));
    std::vector<u8> want;
    for (u8 i = 1; i <= 40; ++i) want.push_back(i);
    for (u8 i = 27; i <= 36; ++i) want.push_back(i);
    EXPECT_EQ(out(50), want);
}

TEST_F(LzTest, NeverWrittenRingPositionsGiveZeros) {
    unpack(lz_stream(5, {0x01, 0x7F, ref_b0(100), ref_b1(100, 4)}));
    EXPECT_EQ(out(6), (std::vector<u8>{0x7F, 0, 0, 0, 0, 0xCC}));
}

TEST_F(LzTest, LengthReachedInsideAReferenceStopsAtOnce) {
    // The reference asks for 34 bytes but only 3 are left; nothing after it is read.
    unpack(lz_stream(4, {0x01, 0x55, ref_b0(2014), ref_b1(2014, 34), 0xFF, 0x99}));
    EXPECT_EQ(out(5), (std::vector<u8>{0x55, 0x55, 0x55, 0x55, 0xCC}));
    EXPECT_EQ(rd24(w_src_ptr), STREAM + 4 + 4);
    EXPECT_EQ(ring(2016), 0x55);  // the second copied byte; the third (the last) is not stored
    EXPECT_EQ(ring(2017), 0x00);
}

TEST_F(LzTest, PointersStayInTheirBank) {
    // The header ends the bank; the groups follow at $83:0000, the low-RAM mirror.
    romb_put_bytes(rom, 0x83FFFC, lz_stream(2, {}));
    start_machine();
    cpu.s = 0x1F00;
    wram[0] = 0x03;
    wram[1] = 0x11;
    wram[2] = 0x22;
    wr24(w_src_ptr, 0x83FFFC);
    wr24(w_dst_ptr, 0x7EFFFF);
    lz_decompress(wram, &cpu);
    EXPECT_EQ(rd8(0x7EFFFF), 0x11);
    EXPECT_EQ(rd8(0x7E0000), 0x22);  // the destination wrapped within bank $7E
    EXPECT_EQ(rd24(w_src_ptr), 0x830003u);
}

TEST_F(LzTest, ZeroLengthUnpacksNothing) {
    unpack(lz_stream(0, {0xFF, 1, 2, 3}));
    EXPECT_EQ(out(1), (std::vector<u8>{0xCC}));
    EXPECT_EQ(cpu.a, 0);
}

}  // namespace
