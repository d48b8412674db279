// What the field tools share: asking a probe whether the tool works a cell, spawning a find at the
// front, and using up one unit of a seed bag or a feed sack.
#include "game/farm/tool_field.h"

#include "game/engine/wram_map.h"
#include "game/farm/field_probe.h"
#include "game/farm/tool.h"
#include "game/world/actor.h"
#include "machine/rc.h"

bool tool_probe_works(u8* wram, CpuRegs* cpu, u16 site, RcRoutine probe, u16 arg) {
    cpu->a = arg;
    rc_call_short(wram, cpu, site, probe);
    return cpu->a == TOOL_CAN;
}

void tool_find_at(u8* wram, CpuRegs* cpu, u16 site, u16 slot, u16 script) {
    actor_spawn_call(wram, cpu, actor_spawn_at, site, slot, 0, script);
}

void tool_use_up_one(u8* wram, u32 count) {
    const u8 left = wram_rd8(wram, count);
    // An empty count stays empty: taking one from it would wrap to 255 and hand out free units.
    if (left != 0) wram_wr8(wram, count, static_cast<u8>(left - 1));
    if (left <= 1) wram_wr8(wram, w_tool_hand, TOOL_NONE);
}
