// The population handlers' reads of the calendar and the flags, and their sites of the long calls.
#pragma once

#include "game/engine/wram_map.h"
#include "game/farm/events.h"
#include "game/world/pop.h"

constexpr u8 POP_SPRING = 0, POP_SUMMER = 1, POP_FALL = 2, POP_WINTER = 3;
constexpr u8 POP_HURRICANE = 3;       // w_weather_tomorrow
constexpr u8 POP_FESTIVAL_FIRST = 6;  // w_weather_tomorrow above 5: a festival tomorrow
constexpr u16 POP_AFFECTION_HIGH = 199;  // affection above this counts as high
constexpr u16 POP_CHILD_GROWN = 59;      // a child's day counter above this: the child walks about

// Ek.b and S.b.
inline bool pop_e(const u8* wram, u32 k, u32 b) {
    return event_has(wram, k, static_cast<u16>(1u << b));
}
inline bool pop_s(const u8* wram, u32 b) {
    return (wram_rd16(wram, w_state_flags) & (1u << b)) != 0;
}
inline void pop_e_set(u8* wram, CpuRegs* cpu, u32 k, u32 b) {
    event_set(wram, cpu, k, static_cast<u16>(1u << b));
}
inline void pop_e_clear(u8* wram, CpuRegs* cpu, u32 k, u32 b) {
    event_clear(wram, cpu, k, static_cast<u16>(1u << b));
}
inline u8 pop_season(const u8* wram) { return wram_rd8(wram, w_season); }
inline u8 pop_day(const u8* wram) { return wram_rd8(wram, w_day); }
inline u8 pop_year(const u8* wram) { return wram_rd8(wram, w_year); }
inline u8 pop_hour(const u8* wram) { return wram_rd8(wram, w_hour); }
inline u8 pop_weekday(const u8* wram) { return wram_rd8(wram, w_weekday_count); }
inline bool pop_festival_tomorrow(const u8* wram) {
    return wram_rd8(wram, w_weather_tomorrow) >= POP_FESTIVAL_FIRST;
}
// A hurricane tomorrow or E5.5.
inline bool pop_storm(const u8* wram) {
    return wram_rd8(wram, w_weather_tomorrow) == POP_HURRICANE || pop_e(wram, 5, 5);
}
// S.1, S.3 and S.4 all clear.
inline bool pop_plain_day(const u8* wram) {
    return !pop_s(wram, 1) && !pop_s(wram, 3) && !pop_s(wram, 4);
}
// The visiting days of a month: 2 to 7, 13 to 17 and 25 to 28.
inline bool pop_visit_day(const u8* wram) {
    const u8 d = pop_day(wram);
    return (d >= 2 && d <= 7) || (d >= 13 && d <= 17) || (d >= 25 && d <= 28);
}
// Married: one of E6.0 to E6.4.
inline bool pop_married(const u8* wram) {
    return (wram_rd16(wram, w_event_word(6)) & 0x001F) != 0;
}
inline u16 pop_hearts(const u8* wram, u32 k) { return wram_rd16(wram, w_hearts + 2 * k); }
inline u16 pop_child_days(const u8* wram, u32 k) { return wram_rd16(wram, w_child_days + 2 * k); }
// The 24-bit money test: w_money - amount with the borrow carried into the high byte, which must
// not come out negative.
inline bool pop_money_at_least(const u8* wram, u32 amount) {
    const u32 diff = (wram_rd24(wram, w_money) - amount) & 0xFFFFFF;
    return (diff & 0x800000) == 0;
}

// The grown children: (20, 69, first) while E10.2 is set and the first child is past 59 days,
// (21, 69, second) likewise with E10.3 and the second.
inline void pop_spawn_children(u8* wram, CpuRegs* cpu, u16 first, u16 second) {
    if (pop_e(wram, 10, 2) && pop_child_days(wram, 0) > POP_CHILD_GROWN) pop_spawn(wram, cpu, 20, 69, first);
    if (pop_e(wram, 10, 3) && pop_child_days(wram, 1) > POP_CHILD_GROWN) pop_spawn(wram, cpu, 21, 69, second);
}
