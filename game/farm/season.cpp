// The calendar words of the date displays.
#include "game/engine/wram_map.h"
#include "game/farm/weather.h"
#include "machine/rc.h"

namespace {

// `count` words from the ROM table entry at `table` + `offset` (within bank $82) to `dest`.
void copy_words(u8* wram, u32 table, u16 offset, u32 dest, u32 count) {
    for (u32 i = 0; i < count; ++i) {
        const u16 at = static_cast<u16>(table + offset + 2 * i);
        wram_wr16(wram, dest + 2 * i, rc_read16(wram, (table & 0xFF0000) | at));
    }
}

}  // namespace

void season_load_params(u8* wram, CpuRegs*) {
    const u8 day = wram_rd8(wram, w_day);
    const u16 day_pair = (day >= 1 && day <= 3) ? static_cast<u16>(day - 1) : 3;
    copy_words(wram, SEASON_WORDS, static_cast<u16>(16 * wram_rd8(wram, w_season)), w_date_words, 6);
    copy_words(wram, SEASON_WEEKDAY_WORDS, static_cast<u16>(32 * wram_rd8(wram, w_weekday_count)),
               w_date_words + 12, 9);
    copy_words(wram, SEASON_DAY_WORDS, static_cast<u16>(4 * day_pair), w_date_words + 30, 2);
}
