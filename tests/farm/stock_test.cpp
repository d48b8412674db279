// Stock counters: the caps, the refusals of a change below 0 and the carry that callers read.
#include <gtest/gtest.h>

#include "game/engine/wram_map.h"
#include "game/farm/stock.h"
#include "tests/farm/farm_fixture.h"

namespace {

// The stock tests need nothing beyond the farm fixture.
class StockTest : public FarmTest {};

// The amount is a signed 16-bit value, so `0xFFFE` is -2. A result below 0 is refused: `A` becomes
// 1 and the counter is kept. A sum of 999 or more is stored as 999 and sets carry. Adding `$8000`
// to 3 counts as a loss and is refused.
TEST_F(StockTest, SixteenBitCountersByTheTable) {
    struct Case {
        const char* what;
        u16 before, amount;
        u16 want_a, want_counter;
        bool want_carry;
    };
    const Case cases[] = {
        {"taking 2 of 1 is refused", 1, 0xFFFE, 1, 1, false},
        {"taking 2 of 2 leaves 0", 2, 0xFFFE, 0, 0, false},
        {"taking all of it leaves 0", 640, static_cast<u16>(-640), 0, 0, false},
        {"a plain gain", 10, 5, 0, 15, false},
        {"998 stays below the cap", 990, 8, 0, 998, false},
        {"a sum of exactly 999 sets the carry", 990, 9, 0, 999, true},
        {"a larger sum stops at the cap", 990, 500, 0, 999, true},
        {"adding $8000 to a small counter is refused", 3, 0x8000, 1, 3, false},
        {"taking 1 of 0 is refused", 0, 0xFFFF, 1, 0, false},
    };
    // The two arrays run in step: routine k changes counter k.
    const u32 counters[] = {w_lumber, w_fodder, w_happiness};
    const RcRoutine routines[] = {item_add_lumber, item_add_fodder, item_add_happiness};
    for (u32 k = 0; k < 3; ++k) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "counter " << k << ": " << c.what);
            // The other counters are seeded with `0x0123` so the check at the end of the loop can
            // show they were not touched.
            for (u32 p : counters) wr16(p, 0x0123);
            wr16(counters[k], c.before);
            cpu.a = c.amount;
            // Carry starts opposite to the expected result, so each routine must write it.
            cpu.flag_c = !c.want_carry;
            routines[k](wram, &cpu);
            EXPECT_EQ(cpu.a, c.want_a);
            EXPECT_EQ(rd16(counters[k]), c.want_counter);
            EXPECT_EQ(cpu.flag_c != 0, c.want_carry);
            EXPECT_EQ(rd16(w_scratch), c.amount);
            for (u32 j = 0; j < 3; ++j) {
                if (j != k) { EXPECT_EQ(rd16(counters[j]), 0x0123); }
            }
        }
    }
}

// Money is 24-bit with a cap of 999,999, and `w_dst_ptr` keeps the raw 24-bit sum even when the
// change is refused. For example, 100 + `0xFFFED4` (-300) leaves `0xFFFF38`. Likewise `0x900000` +
// `0xFFFFFF` truncates to `0x8FFFFF`, which is refused but still sets carry.
TEST_F(StockTest, MoneyByTheTable) {
    struct Case {
        const char* what;
        u32 before, amount;
        u16 want_a;
        u32 want_money, want_sum;
        bool want_carry;
    };
    const Case cases[] = {
        {"999,990 plus 20 stops at the cap", 999990, 20, 0, 999999, 1000010, true},
        {"exactly 999,999 sets the carry", 999000, 999, 0, 999999, 999999, true},
        {"a plain purchase", 5000, 0x1000000 - 1200, 0, 3800, 3800, false},
        {"100 minus 300 is refused, the sum still left", 100, 0xFFFED4, 1, 100, 0xFFFF38, false},
        {"all of the money leaves 0", 300, 0x1000000 - 300, 0, 0, 0, false},
        {"a plain gain", 100, 50, 0, 150, 150, false},
        {"a sum past 2^24 with bit 23 set is refused with the carry", 0x900000, 0xFFFFFF, 1, 0x900000,
         0x8FFFFF, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wr24(w_money, c.before);
        wr24(w_src_ptr, c.amount);
        cpu.flag_c = !c.want_carry;
        item_add_money(wram, &cpu);
        EXPECT_EQ(cpu.a, c.want_a);
        EXPECT_EQ(rd24(w_money), c.want_money);
        EXPECT_EQ(rd24(w_dst_ptr), c.want_sum);
        EXPECT_EQ(cpu.flag_c != 0, c.want_carry);
    }
}

}  // namespace
