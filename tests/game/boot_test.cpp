// The reset's register list and the sound protocol's group count.
#include <gtest/gtest.h>

#include <set>

#include "game/engine/boot.h"
#include "game/engine/snd.h"
#include "tests/game/engine_fixture.h"

namespace {

// Entries 0-31 write the $42xx registers, with $420B and $420C at 1-2 and again at 13-14; entries
// 32-112 walk $2100-$213F in order; entries 113-116 end at $2183.
TEST(BootRegInit, ListsEveryRegisterInOrderWithWriteTwiceRegistersTwice) {
    ASSERT_EQ(BOOT_REG_INIT.size(), 117u);
    EXPECT_EQ(BOOT_REG_INIT[0].reg, 0x4200);
    EXPECT_EQ(BOOT_REG_INIT[1].reg, 0x420B);
    EXPECT_EQ(BOOT_REG_INIT[2].reg, 0x420C);
    EXPECT_EQ(BOOT_REG_INIT[3].reg, 0x4201);
    EXPECT_EQ(BOOT_REG_INIT[3].value, 0xFF);
    EXPECT_EQ(BOOT_REG_INIT[4].reg, 0x4202);
    EXPECT_EQ(BOOT_REG_INIT[13].reg, 0x420B);
    EXPECT_EQ(BOOT_REG_INIT[14].reg, 0x420C);
    EXPECT_EQ(BOOT_REG_INIT[15].reg, 0x420D);
    EXPECT_EQ(BOOT_REG_INIT[15].value, 0x01);
    EXPECT_EQ(BOOT_REG_INIT[32].reg, 0x2100);
    EXPECT_EQ(BOOT_REG_INIT[112].reg, 0x213F);
    EXPECT_EQ(BOOT_REG_INIT[116].reg, 0x2183);

    // Each of these registers takes two consecutive entries, both writing zero.
    const std::set<u16> twice = {0x2104, 0x210D, 0x210E, 0x210F, 0x2110, 0x2111, 0x2112, 0x2113,
                                 0x2114, 0x211B, 0x211C, 0x211D, 0x211E, 0x211F, 0x2120, 0x2122,
                                 0x213B};
    u16 expect_reg = 0x2100;
    // Indices 32-112 are 81 entries: the 64 registers $2100-$213F plus one repeat for each of the
    // 17 doubled ones. The extra ++i skips each repeat, so expect_reg rises by one per register.
    for (size_t i = 32; i <= 112; ++i) {
        const BootRegWrite& w = BOOT_REG_INIT[i];
        EXPECT_EQ(w.zero, 0);
        ASSERT_EQ(w.reg, expect_reg) << i;
        if (twice.count(w.reg)) {
            EXPECT_EQ(BOOT_REG_INIT[i + 1].reg, w.reg);
            EXPECT_EQ(w.value, 0);
            EXPECT_EQ(BOOT_REG_INIT[i + 1].value, 0);
            ++i;
        }
        // Only $2115, $2130 and $2132 get non-zero values here.
        const u8 want = w.reg == 0x2115 ? 0x80 : w.reg == 0x2130 ? 0x30 : w.reg == 0x2132 ? 0xE0 : 0;
        EXPECT_EQ(w.value, want) << std::hex << w.reg;
        ++expect_reg;
    }
    for (const BootRegWrite& w : BOOT_REG_INIT) EXPECT_TRUE(w.reg != 0x420E && w.reg != 0x420F);
}

class SndTest : public EngineTest {};

// The count is bytes / 3 rounded up: 1010 / 3 = 336.67 gives 337, 4 gives 2, 0 gives 0, and 65535
// divides exactly to 21845. The result comes back in A.
TEST_F(SndTest, GroupCountRoundsUpToWholeTriples) {
    const struct {
        u16 bytes, groups;
    } cases[] = {{1010, 337}, {3, 1}, {4, 2}, {0, 0}, {1, 1}, {65535, 21845}};
    for (const auto& c : cases) {
        cpu.a = c.bytes;
        snd_group_count(wram, &cpu);
        EXPECT_EQ(cpu.a, c.groups) << c.bytes;
    }
}

}  // namespace
