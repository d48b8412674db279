// Reading one byte of the current map's parameter record.
#include "game/world/map_params.h"

#include "game/engine/wram_map.h"
#include "machine/rc.h"

void map_param_byte(u8* wram, CpuRegs* cpu) {
    // Records are u16 entries, so map 3 reads MAP_PARAMS_TABLE + 6.
    cpu->x = static_cast<u16>(2 * wram_rd8(wram, w_map_id));
    cpu->flag_c = 0;
    const u16 record = rc_read16(wram, MAP_PARAMS_TABLE + cpu->x);
    dp_wr16(wram, cpu, w_map_record, record);
    // The byte is read at the record address just stored plus Y, in the data bank, so the store
    // must come first.
    const u8 value = rc_read8_dp18_y(wram, cpu->y, cpu->db, cpu->d);
    cpu->a = static_cast<u16>((record & 0xFF00) | value);
}
