// Diary checks: checksum, format, verify, header peek and the start-up check.
#include <gtest/gtest.h>

#include <cstring>
#include <span>

#include "game/flow/diary.h"
#include "tests/game/engine_fixture.h"

namespace {

// Slot n occupies DIARY_SLOT_SIZE bytes of battery RAM from n * DIARY_SLOT_SIZE.
class DiaryTest : public EngineTest {
protected:
    u8* slot(u32 n) { return &sram[n * DIARY_SLOT_SIZE]; }
    // A saved diary: some bytes, the magic, the checksum and the last-saved mark.
    void save(u32 n, u8 day, u8 last_saved) {
        // The i * 7 + n pattern makes the bytes differ within a slot and between slots, so a
        // corrupted byte or a slot mix-up changes the checksum.
        u8* s = slot(n);
        for (u32 i = 0; i < DIARY_SLOT_SIZE; ++i) s[i] = static_cast<u8>(i * 7 + n);
        s[3] = day;
        std::memcpy(&s[60], DIARY_MAGIC.data(), 4);
        s[46] = last_saved;
        // The checksum is computed last, over the filled slot, and stored little-endian at bytes
        // 47-48.
        const u16 sum = diary_checksum(std::span<const u8, DIARY_SLOT_SIZE>(s, DIARY_SLOT_SIZE));
        s[47] = static_cast<u8>(sum);
        s[48] = static_cast<u8>(sum >> 8);
    }
    // Pass or fail comes back in the carry flag. The low byte of A then holds the last-saved mark.
    bool verify(u32 n) {
        wr24(w_src_ptr, n == 0 ? DIARY_SLOT0 : DIARY_SLOT1);
        diary_slot_verify(wram, &cpu);
        return cpu.flag_c != 0;
    }
    // Only the lower 2048 bytes are checked: zero except the magic at 60-63.
    bool formatted(u32 n) {
        const u8* s = slot(n);
        for (u32 i = 0; i < 2048; ++i) {
            const u8 want = (i >= 60 && i < 64) ? DIARY_MAGIC[i - 60] : 0;
            if (s[i] != want) return false;
        }
        return true;
    }
};

TEST_F(DiaryTest, ChecksumLeavesTheLastSavedByteOutside) {
    save(0, 12, 0);
    EXPECT_TRUE(verify(0));
    EXPECT_EQ(cpu.a & 0xFF, 0);
    // Changing the mark keeps the slot valid, so byte 46 is outside the sum.
    slot(0)[46] = 1;
    EXPECT_TRUE(verify(0));
    EXPECT_EQ(cpu.a & 0xFF, 1);
    EXPECT_EQ(slot(0)[46], 1);  // put back after the check
    // Any other byte, from the first to the last, breaks it; the check leaves 46-48 zero then.
    for (u32 offset : {0u, 3u, 45u, 49u, 2047u, 2048u, 4095u}) {
        save(0, 12, 1);
        slot(0)[offset] ^= 0x01;
        EXPECT_FALSE(verify(0)) << offset;
        EXPECT_EQ(slot(0)[46] | slot(0)[47] | slot(0)[48], 0) << offset;
    }
    // A wrong magic fails before anything is touched.
    save(0, 12, 1);
    // With the magic wrong, the mark at byte 46 keeps its value.
    slot(0)[63] = 'X';
    EXPECT_FALSE(verify(0));
    EXPECT_EQ(slot(0)[46], 1);
}

TEST_F(DiaryTest, FormatClearsTheLowerHalfAndWritesTheMagic) {
    save(1, 5, 1);
    u8 upper[2048];
    // Format must leave the upper 2048 bytes untouched, so they are copied first to compare
    // afterwards.
    std::memcpy(upper, slot(1) + 2048, 2048);
    wr24(w_src_ptr, DIARY_SLOT1);
    diary_slot_format(wram, &cpu);
    EXPECT_TRUE(formatted(1));
    EXPECT_EQ(std::memcmp(upper, slot(1) + 2048, 2048), 0);
    EXPECT_FALSE(verify(1));  // no checksum is written
}

// Bit $0800 of event word 3 is set exactly when both slots fail. The seed is the opposite value so
// that both outcomes prove a write. In these cases slot 1 is chosen only when it verifies with its
// mark set.
TEST_F(DiaryTest, BootCheckFormatsBadSlotsAndPicksTheSlotSavedLast) {
    struct Case {
        const char* name;
        int day0, last0, day1, last1;  // day -1: never prepared (zeros)
        u8 slot;
        bool both_failed;
    };
    const Case cases[] = {
        {"zero battery RAM", -1, 0, -1, 0, 0, true},
        {"slot 1 saved last", 4, 0, 9, 1, 1, false},
        {"slot 0 saved last", 4, 1, 9, 0, 0, false},
        {"only slot 1, not marked", -1, 0, 9, 0, 0, false},
        {"only slot 0", 4, 1, -1, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared battery RAM leaves unsaved slots all zero, which fails verify.
        sram.fill(0);
        if (c.day0 >= 0) save(0, static_cast<u8>(c.day0), static_cast<u8>(c.last0));
        if (c.day1 >= 0) save(1, static_cast<u8>(c.day1), static_cast<u8>(c.last1));
        // $EE is not a slot number, so any result proves the routine wrote one.
        wr8(w_diary_slot, 0xEE);
        wr16(w_event_word(3), c.both_failed ? 0x0001 : 0x0801);
        diary_boot_check(wram, &cpu);
        EXPECT_EQ(rd8(w_diary_slot), c.slot);
        EXPECT_EQ(rd16(w_event_word(3)), c.both_failed ? 0x0801 : 0x0001);
        // Failing slots are formatted, and valid ones are left so that they still verify.
        EXPECT_EQ(formatted(0), c.day0 < 0);
        EXPECT_EQ(formatted(1), c.day1 < 0);
        if (c.day0 >= 0) {
            EXPECT_TRUE(verify(0));
        }
        if (c.day1 >= 0) {
            EXPECT_TRUE(verify(1));
        }
    }
}

// The low byte of A picks the slot, and X returns 1 for a diary and 0 otherwise. Day 0 counts as
// empty even with the magic present. Year and season come from bytes 0-1 and the day from byte 3.
// The name at byte 128 is copied only for a diary.
TEST_F(DiaryTest, HeaderReadTellsDiariesFromEmptySlots) {
    wram_wr24(wram, w_player_name, 0);
    struct Case {
        const char* name;
        u8 day;
        bool magic;
        u16 x;
        bool name_copied;
    };
    const Case cases[] = {
        {"diary", 17, true, 1, true},
        {"formatted", 0, true, 0, false},
        {"no magic", 17, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save(1, c.day, 0);
        // Zeroing the first magic byte spoils the magic.
        if (!c.magic) slot(1)[60] = 0;
        std::memcpy(slot(1) + 128, "NAME", 4);
        // The name is pre-filled with '-' so a skipped copy stays visible.
        for (u32 i = 0; i < 4; ++i) wr8(w_player_name + i, '-');
        cpu.a = 0x0001;
        cpu.x = 0x99;
        diary_header_read(wram, &cpu);
        EXPECT_EQ(cpu.x, c.x);
        EXPECT_EQ(rd24(w_src_ptr), DIARY_SLOT1);
        EXPECT_EQ(rd8(w_year), slot(1)[0]);
        EXPECT_EQ(rd8(w_season), slot(1)[1]);
        EXPECT_EQ(rd8(w_day), c.day);
        EXPECT_EQ(rd8(w_weekday_count), 0);  // byte 2 is not part of the header
        EXPECT_EQ(rd8(w_player_name), c.name_copied ? 'N' : '-');
    }
    cpu.a = 0x0100;  // only the low byte chooses: slot 0
    diary_header_read(wram, &cpu);
    EXPECT_EQ(rd24(w_src_ptr), DIARY_SLOT0);
}

}  // namespace
