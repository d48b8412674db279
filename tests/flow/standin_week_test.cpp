// A week in the stand-in world, played in-process on the real machine: every day out to the farm
// and back, then to bed answering yes. Every night the day counts up and the diary in battery RAM
// passes the game's own check, and the process's resident memory stays flat from the first day to
// the seventh. The run is for the normal build: the sanitizer build's memory is its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include "tests/flow/standin_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define STANDIN_WEEK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STANDIN_WEEK_SANITIZED 1
#endif
#endif

namespace {

// The process's resident memory in bytes (0 when it cannot be read).
u64 resident_bytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return 0;
    unsigned long size = 0, resident = 0;
    const int n = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    return n == 2 ? static_cast<u64>(resident) * static_cast<u64>(sysconf(_SC_PAGESIZE)) : 0;
}

class StandinWeekTest : public StandinTest {
protected:
    // Out to the farm, a few steps on it, back into the house and to bed.
    bool a_day() { return to_the_farm() && play(20, JOY_RIGHT) && play(20, JOY_LEFT) && to_bed(); }
};

// The margin of the resident memory from the first morning to the one after the seventh night.
// The first nights bring in pages of code and data that run for the first time (about 128 KiB
// here); a leak of a day's work (a picture is 224 KiB, a machine state more) over seven nights goes
// well past it.
constexpr u64 MEMORY_MARGIN = 1024 * 1024;

TEST_F(StandinWeekTest, SevenDaysKeepTheDiaryValidEveryNightAndTheMemoryFlat) {
#ifdef STANDIN_WEEK_SANITIZED
    GTEST_SKIP() << "the week's run and its memory measure are for the normal build";
#endif
    ASSERT_TRUE(new_game());
    u64 first = 0;
    for (u8 day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        ASSERT_EQ(rd8(w_day), day);
        if (day == 1) first = resident_bytes();
        ASSERT_TRUE(a_day());
        EXPECT_EQ(rd8(w_hour), 6);
        EXPECT_TRUE(diary_valid(0));
        EXPECT_EQ(reinterpret_cast<const DiarySlot*>(sram.data())->day, day + 1);
    }
    const u64 last = resident_bytes();
    ASSERT_NE(first, 0u);
    EXPECT_LE(last, first + MEMORY_MARGIN) << "resident memory grew from " << first << " to " << last << " bytes";
}

}  // namespace
