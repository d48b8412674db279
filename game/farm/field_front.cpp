// The positions the field probes ask about: ahead of the player along the facing, or at an offset
// in tiles around the player.
#include "game/engine/wram_map.h"
#include "game/farm/field_probe.h"

namespace {

constexpr u32 DP_DISTANCE = w_scratch;     // DP $7E: 16 x the distance (or dx) in pixels
constexpr u32 DP_EXTRA_X = w_scratch + 2;  // DP $80: extra pixels sideways (or 16 x dy)
constexpr u32 DP_EXTRA_Y = w_scratch + 4;  // DP $82: extra pixels up or down

}  // namespace

void field_front_position(u8* wram, CpuRegs* cpu) {
    const u16 distance = static_cast<u16>(16 * cpu->a);
    dp_wr16(wram, cpu, DP_DISTANCE, distance);
    dp_wr16(wram, cpu, DP_EXTRA_X, cpu->x);
    dp_wr16(wram, cpu, DP_EXTRA_Y, cpu->y);
    const u16 px = dp_rd16(wram, cpu, w_player_x), py = dp_rd16(wram, cpu, w_player_y);
    wram_wr16(wram, w_front_x, px);
    wram_wr16(wram, w_front_y, py);
    const u16 facing = dp_rd16(wram, cpu, w_player_facing);
    const bool vertical = facing == 0 || facing == 1;
    const u32 place = vertical ? w_front_y : w_front_x;
    const u16 from = vertical ? py : px;
    const u16 extra = vertical ? cpu->y : cpu->x;
    u16 result;
    if (facing == 0 || facing == 2) {
        // The second addition takes the carry of the first.
        const u32 first = static_cast<u32>(from) + distance;
        result = static_cast<u16>(first + extra + (first >> 16));
    } else {
        const u16 borrow = from < distance ? 1 : 0;
        result = static_cast<u16>(from - distance - extra - borrow);
    }
    wram_wr16(wram, place, result);
    cpu->a = result;
}

void field_offset_position(u8* wram, CpuRegs* cpu) {
    const u16 dx = static_cast<u16>(16 * cpu->x), dy = static_cast<u16>(16 * cpu->y);
    dp_wr16(wram, cpu, DP_DISTANCE, dx);
    dp_wr16(wram, cpu, DP_EXTRA_X, dy);
    wram_wr16(wram, w_front_x, static_cast<u16>(dp_rd16(wram, cpu, w_player_x) + dx));
    const u16 y = static_cast<u16>(dp_rd16(wram, cpu, w_player_y) + dy);
    wram_wr16(wram, w_front_y, y);
    cpu->a = y;
}
