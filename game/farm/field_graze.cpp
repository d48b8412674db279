// Grazing one patch of grass, and the count of cultivated cells.
#include "game/farm/field.h"
#include "game/farm/field_cells.h"

namespace {

constexpr u16 SITE_GRAZE_INDEX = 0xC73C, SITE_COUNT_INDEX = 0xC77E;
constexpr u8 GRAZE_FIRST = 118;  // grass tall enough to eat: 118-121

}  // namespace

void field_graze_pass(u8* wram, CpuRegs* cpu) {
    wram_wr16(wram, w_grass_found, 0);
    field_walk(wram, cpu, SITE_GRAZE_INDEX, [&](u8 code) -> int {
        if (code < GRAZE_FIRST || code > FIELD_GRASS_GROWN) return code;
        wram_wr16(wram, w_grass_found, 1);
        cpu->a = 1;
        return FIELD_GRASS_CUT | FIELD_STOP;
    });
}

void field_count_planted(u8* wram, CpuRegs* cpu) {
    u16 count = 0;
    field_walk(wram, cpu, SITE_COUNT_INDEX, [&](u8 code) -> int {
        if (code == 5 || code == 6 || (code >= FIELD_PLANTED_FIRST && code <= FIELD_GRASS_LAST)) ++count;
        return code;
    });
    wram_wr16(wram, w_planted_count, count);
}
