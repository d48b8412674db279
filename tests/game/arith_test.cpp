// The divisions and multiplications.
#include <gtest/gtest.h>

#include "game/engine/arith.h"
#include "tests/game/engine_fixture.h"

namespace {

// The division routines take the numerator at DP7E and the divisor at DP80 and leave the remainder
// in DP7E; only the long path also writes the quotient to DP82.
constexpr u32 DP7E = w_scratch + 0, DP80 = w_scratch + 2, DP82 = w_scratch + 4;

class ArithTest : public EngineTest {};

TEST_F(ArithTest, UnsignedDivisionGivesQuotientAndRemainderOnBothPaths) {
    struct Case {
        u16 n, d, quotient, remainder;
        bool long_path;  // DP $82 receives the quotient
    };
    const Case cases[] = {
        {1000, 7, 142, 6, false},    {65535, 255, 257, 0, true}, {300, 255, 1, 45, true},
        {1010, 3, 336, 2, false},    {255, 254, 1, 1, false},    {40000, 40001, 0, 40000, true},
        {65535, 65535, 1, 0, true},  {7, 0, 0xFFFF, 7, false},   {0, 9, 0, 0, false},
    };
    for (const Case& c : cases) {
        wr16(DP7E, c.n);
        wr16(DP80, c.d);
        // DP82, Y and the carry get known nonzero values first, so the checks show DP82 left alone
        // on the short path and Y and the carry cleared on both paths.
        wr16(DP82, 0xBEEF);
        cpu.y = 0x1234;
        cpu.flag_c = 1;
        math_div16(wram, &cpu);
        SCOPED_TRACE(testing::Message() << c.n << " / " << c.d);
        EXPECT_EQ(cpu.a, c.quotient);
        EXPECT_EQ(rd16(DP7E), c.remainder);
        EXPECT_EQ(rd16(DP82), c.long_path ? c.quotient : 0xBEEF);
        EXPECT_EQ(cpu.y, 0);
        EXPECT_EQ(cpu.flag_c, 0);
    }
}

TEST_F(ArithTest, SignedDivisionNegatesWhenExactlyOneOperandIsNegative) {
    struct Case {
        i16 n, d;
        u16 quotient;
        u8 carry;
        u16 remainder, divisor_magnitude;
    };
    // For -100 / 7 the magnitudes give 14 remainder 2, and the quotient is negated to -14 with the
    // carry set. For -5 / 0 the unsigned $FFFF negates to 1.
    const Case cases[] = {
        {-100, 7, static_cast<u16>(-14), 1, 2, 7},
        {100, -7, static_cast<u16>(-14), 1, 2, 7},
        {-100, -7, 14, 0, 2, 7},
        {-1000, 300, static_cast<u16>(-3), 1, 100, 300},
        {-5, 0, 1, 1, 5, 0},  // the divider's $FFFF, negated
    };
    for (const Case& c : cases) {
        wr16(DP7E, static_cast<u16>(c.n));
        wr16(DP80, static_cast<u16>(c.d));
        math_div16_signed(wram, &cpu);
        SCOPED_TRACE(testing::Message() << c.n << " / " << c.d);
        EXPECT_EQ(cpu.a, c.quotient);
        EXPECT_EQ(cpu.flag_c, c.carry);
        EXPECT_EQ(rd16(DP7E), c.remainder);
        EXPECT_EQ(rd16(DP80), c.divisor_magnitude);
    }
}

TEST_F(ArithTest, LongMultiplicationKeepsOnlyTheLowSixteenBits) {
    struct Case {
        u16 a, m, product;
        u16 partial[3];
    };
    // The partial products are the byte products, each kept to 16 bits. For $1234 * $5678: $34*$78
    // = $1860, ($12*$78)<<8 = $7000 and ($34*$56)<<8 = $7800. Their sum, $10060, keeps $0060.
    const Case cases[] = {
        {0x1234, 0x5678, 0x0060, {0x1860, 0x7000, 0x7800}},
        {200, 100, 20000, {20000, 0, 0}},
        {0x0100, 0x0100, 0x0000, {0x0000, 0x0000, 0x0000}},
        {300, 7, 2100, {44 * 7, 0x0700, 0}},
    };
    for (const Case& c : cases) {
        // The $AAAA fill shows that partial products of zero are still written.
        wram_wr16(wram, w_mul_work + 4, 0xAAAA);
        wram_wr16(wram, w_mul_work + 6, 0xAAAA);
        cpu.a = c.a;
        wr16(DP7E, c.m);
        const u8 p = cpu.p;
        const u16 s = cpu.s;
        math_mul_long(wram, &cpu);
        SCOPED_TRACE(testing::Message() << c.a << " * " << c.m);
        EXPECT_EQ(cpu.a, c.product);
        EXPECT_EQ(rd16(w_mul_work + 0), c.a);
        for (u32 k = 0; k < 3; ++k) EXPECT_EQ(rd16(w_mul_work + 2 + 2 * k), c.partial[k]) << k;
        EXPECT_EQ(cpu.p, p);
        EXPECT_EQ(cpu.s, s);
    }
}

TEST_F(ArithTest, EightBitMultiplicationFeedsTheMultiplier) {
    wr8(w_mul_a, 0xFF);
    wr8(w_mul_b, 0xFE);
    math_mul8(wram, &cpu);
    EXPECT_EQ(cpu.a, 0xFF * 0xFE);
    // $FF * $FE = 64770 is both returned in A and left in the machine's multiplier result.
    EXPECT_EQ(machine->mul_div_result, 0xFF * 0xFE);
}

}  // namespace
