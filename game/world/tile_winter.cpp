// Winter tracks: a footprint left in VRAM behind the walking player on snowy ground.
#include "game/engine/wram_map.h"
#include "game/farm/farm.h"
#include "game/world/tile_draw.h"
#include "game/world/tile_seq.h"
#include "machine/rc.h"

namespace {

constexpr u8 SEASON_WINTER = 3;
constexpr u16 SITE_TRACK_PROBE = 0xBA3C, SITE_TRACK_PUT = 0xBA5B;

// The track is drawn on the farm (maps 0-3) and on maps 16-20.
bool tile_track_map(u8 map) {
    return map <= 3 || (map >= 16 && map <= 20);
}

bool tile_track_ground(u16 code) {
    return code == 1 || code == 2 || code == 168 || code == 246;
}

}  // namespace

void tile_winter_track(u8* wram, CpuRegs* cpu) {
    if (wram_rd8(wram, w_season) != SEASON_WINTER) return;
    if (!tile_track_map(wram_rd8(wram, w_map_id))) return;
    cpu->a = 0;
    cpu->x = wram_rd16(wram, w_player_track_x);
    cpu->y = wram_rd16(wram, w_player_track_y);
    rc_call_long(wram, cpu, SITE_TRACK_PROBE, FIELD_PROBE_BANK, field_tile_props_at);
    if (!tile_track_ground(cpu->x)) return;
    cpu->a = TILE_WINTER_TRACK;
    cpu->x = wram_rd16(wram, w_player_track_x);
    cpu->y = wram_rd16(wram, w_player_track_y);
    rc_call_long(wram, cpu, SITE_TRACK_PUT, TILE_DRAW_BANK, tile_put_vram);
}
