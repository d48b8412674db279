// Script instructions of the scene: fades, the screen shake, tile-change sequences, map cells, the
// destination and the area changes.
#include "game/engine/nmi.h"
#include "game/farm/events.h"
#include "game/world/actor.h"
#include "game/world/map_tiles.h"
#include "game/world/tile_seq.h"

namespace {

constexpr u16 SITE_FADE_IN = 0xC94A, SITE_FADE_OUT = 0xC962, SITE_TILE_SEQ = 0xC9C5, SITE_MAP_CELL = 0xCA0E,
              SITE_FARM_CELL = 0xCA2B;

constexpr u8 FADE_DARK = 3, FADE_BLACK = 0, FADE_FULL = 15, FADE_FRAMES = 3;
constexpr u8 MAP_HOUSE = 21;
constexpr u16 STATE_AREA_CHANGE = 0x4000;  // w_state_flags bit 14: an area change is pending
constexpr u16 EVENT3_HOME = 0x0020;        // w_event_flags word 3 bit 5

void ascr_fade(u8* wram, CpuRegs* cpu, u8 from, u8 to, u16 site, RcRoutine fade) {
    ascr_skip2(wram, cpu);
    dp_wr8(wram, cpu, w_fade_from, from);
    dp_wr8(wram, cpu, w_fade_frames, FADE_FRAMES);
    dp_wr8(wram, cpu, w_fade_to, to);
    rc_call_long(wram, cpu, site, NMI_BANK, fade);
}

// The area change to `map` asked for; the area change task carries it out in a later frame.
void ascr_request_area(u8* wram, u8 map) {
    wram_wr8(wram, w_next_map, map);
    wram_wr16(wram, w_state_flags, static_cast<u16>(wram_rd16(wram, w_state_flags) | STATE_AREA_CHANGE));
}

// A = tile, X = x, Y = y from the operands, then `set` (bank $82).
void ascr_cell(u8* wram, CpuRegs* cpu, u16 site, RcRoutine set) {
    ascr_skip1(wram, cpu);
    cpu->a = ascr_take_byte(wram, cpu);
    cpu->x = ascr_take_word(wram, cpu);
    cpu->y = ascr_take_word(wram, cpu);
    rc_call_long(wram, cpu, site, MAP_BANK, set);
}

}  // namespace

void ascr_op_fade_in(u8* wram, CpuRegs* cpu) {
    ascr_fade(wram, cpu, FADE_DARK, FADE_FULL, SITE_FADE_IN, nmi_fade_in);
}

void ascr_op_fade_out(u8* wram, CpuRegs* cpu) {
    ascr_fade(wram, cpu, FADE_FULL, FADE_BLACK, SITE_FADE_OUT, nmi_fade_out);
}

void ascr_op_shake(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    wram_wr16(wram, w_shake_step_x, ascr_take_word(wram, cpu));
    wram_wr16(wram, w_shake_step_y, ascr_take_word(wram, cpu));
    wram_wr8(wram, w_shake_timer, ascr_take_byte(wram, cpu));
}

void ascr_op_tile_seq(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    cpu->a = ascr_take_word(wram, cpu);
    rc_call_long(wram, cpu, SITE_TILE_SEQ, TILE_SEQ_BANK, tile_seq_start);
    ascr_yield(wram, cpu);
}

void ascr_op_set_map_cell(u8* wram, CpuRegs* cpu) {
    ascr_cell(wram, cpu, SITE_MAP_CELL, map_set_cell);
}

void ascr_op_set_farm_cell(u8* wram, CpuRegs* cpu) {
    ascr_cell(wram, cpu, SITE_FARM_CELL, map_farm_set_cell);
}

void ascr_op_set_destination(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    wram_wr8(wram, w_next_map, ascr_take_byte(wram, cpu));
    ascr_yield(wram, cpu);
}

void ascr_op_goto_area(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_request_area(wram, ascr_take_byte(wram, cpu));
}

void ascr_op_goto_house(u8* wram, CpuRegs* cpu) {
    ascr_skip1(wram, cpu);
    ascr_request_area(wram, MAP_HOUSE);
    event_set(wram, cpu, 3, EVENT3_HOME);
}
