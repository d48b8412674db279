// The heart level of an affection value.
#include "game/engine/wram_map.h"
#include "game/farm/heart.h"
#include "machine/rc.h"

void heart_level_of(u8* wram, CpuRegs* cpu) {
    const u16 affection = cpu->a;
    dp_wr16(wram, cpu, w_scratch, affection);
    // Affection above all ten thresholds gives level 10.
    u16 level = 0;
    while (level < HEART_LEVELS && rc_read16(wram, HEART_THRESHOLDS + 4u * level) < affection) ++level;
    cpu->a = cpu->y = level;
    // 4 x level + 2 is the offset of a record's value word; level 10 is clamped to record 9,
    // giving x = 38.
    cpu->x = static_cast<u16>(4 * (level < HEART_LEVELS - 1 ? level : HEART_LEVELS - 1) + 2);
}
