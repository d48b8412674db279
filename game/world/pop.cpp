// Per-map population: the dispatcher and the table of handlers by map number.
#include "game/world/pop.h"

#include "game/engine/wram_map.h"
#include "machine/rc.h"

namespace {

// Call-site address for rc_call_short.
constexpr u16 SITE_HANDLER = 0xC4A9;  // the handler's call through the table

}  // namespace

// Built once at static initialisation: every entry starts as pop_none, and the assignments below
// override it.
const PopHandlerTable POP_HANDLER_TABLE = [] {
    PopHandlerTable t{};
    t.fill(pop_none);
    for (u32 m = 0; m <= 3; ++m) t[m] = pop_farm;
    for (u32 m = 4; m <= 7; ++m) t[m] = pop_map_4;
    t[8] = pop_map_8;
    t[9] = pop_map_9;
    t[10] = pop_map_10;
    t[11] = pop_map_11;
    for (u32 m = 12; m <= 15; ++m) t[m] = pop_map_12;
    for (u32 m = 16; m <= 19; ++m) t[m] = pop_map_16;
    t[20] = pop_map_20;
    for (u32 m = 21; m <= 23; ++m) t[m] = pop_house;
    // The chained assignment gives maps 24 and 25 one handler.
    t[24] = t[25] = pop_map_24;
    t[26] = pop_map_26;
    t[27] = pop_map_27;
    t[28] = pop_map_28;
    t[29] = pop_map_29;
    t[30] = pop_map_30;
    t[31] = pop_map_31;
    t[32] = pop_map_32;
    t[33] = pop_map_33;
    t[34] = pop_map_34;
    t[35] = pop_map_35;
    t[36] = pop_map_36;
    t[37] = pop_map_37;
    t[38] = pop_map_38;
    t[39] = pop_barn;
    t[40] = pop_coop;
    t[41] = pop_map_41;
    t[42] = pop_map_42;
    t[43] = pop_map_43;
    t[44] = pop_map_44;
    for (u32 m = 45; m <= 48; ++m) t[m] = pop_map_45;
    for (u32 m = 49; m <= 56; ++m) t[m] = pop_map_49;
    t[57] = pop_map_57;
    t[58] = pop_map_58;
    // Map 59 keeps pop_none; map 75 reuses pop_map_61 below.
    t[60] = pop_map_60;
    t[61] = pop_map_61;
    t[75] = pop_map_61;
    return t;
}();

void pop_none(u8*, CpuRegs*) {}

void pop_run_for_map(u8* wram, CpuRegs* cpu) {
    const u8 map = dp_rd8(wram, cpu, w_map_id);
    // A = X = 2 x map and carry clear are set before the range test, so even an out-of-range map
    // returns with them.
    cpu->a = cpu->x = static_cast<u16>(2 * map);
    cpu->flag_c = 0;
    // Maps 96-255 would index past the 96-entry table, so they return without a call.
    if (map >= POP_MAP_COUNT) return;
    rc_call_short(wram, cpu, SITE_HANDLER, POP_HANDLER_TABLE[map]);
}
