// The tools' effect entries (near routines of bank $82 called through tool_apply_effect's table)
// and what they share: ending a use with a stamina cost, effect sprites, drawing a metatile at the
// worked cell.
#pragma once

#include "base/types.h"
#include "game/engine/wram_map.h"
#include "machine/cpu.h"

constexpr u16 TOOL_ACTION_DONE = 0;  // w_player_action when a use ends

// Animation numbers of the one-shot effect sprites.
constexpr u16 TOOL_FX_CUT = 183, TOOL_FX_SPLIT = 184, TOOL_FX_GRASS = 193, TOOL_FX_FEED = 196;
constexpr u16 TOOL_FX_BREAK = 200, TOOL_FX_BREAK_BIG = 201, TOOL_FX_HIT = 203;

// w_player_action = 0, then stamina_change by `amount` (negative) from `site`.
void tool_finish_use(u8* wram, CpuRegs* cpu, u16 site, i8 amount);
// A one-shot effect sprite (w_held_record: flags 3, aux 0, state 0, anim, attr 0) at (x, y), then
// spr_spawn from `site`.
void tool_effect_at(u8* wram, CpuRegs* cpu, u16 site, u16 anim, u16 x, u16 y);
// The same at the front position (w_front_x, w_front_y).
void tool_spawn_effect(u8* wram, CpuRegs* cpu, u16 site, u16 anim);
// tile_draw of `metatile` at (x, y), a long call from `site`.
void tool_draw_at(u8* wram, CpuRegs* cpu, u16 site, u16 metatile, u16 x, u16 y);
// tile_draw at the front position.
void tool_draw_front(u8* wram, CpuRegs* cpu, u16 site, u16 metatile);
// A long call of a stock counter (item_add_lumber, _fodder, _happiness) with A = amount.
void tool_add_stock(u8* wram, CpuRegs* cpu, u16 site, RcRoutine counter, u16 amount);

// Field tools.
void tool_use_sickle(u8* wram, CpuRegs* cpu);
void tool_use_gold_sickle(u8* wram, CpuRegs* cpu);
void tool_use_hoe(u8* wram, CpuRegs* cpu);
void tool_use_gold_hoe(u8* wram, CpuRegs* cpu);
void tool_use_hammer(u8* wram, CpuRegs* cpu);
void tool_use_gold_hammer(u8* wram, CpuRegs* cpu);
void tool_use_ax(u8* wram, CpuRegs* cpu);
void tool_use_gold_ax(u8* wram, CpuRegs* cpu);
void tool_use_watering_can(u8* wram, CpuRegs* cpu);
void tool_use_sprinkler(u8* wram, CpuRegs* cpu);
void tool_use_corn_seeds(u8* wram, CpuRegs* cpu);
void tool_use_tomato_seeds(u8* wram, CpuRegs* cpu);
void tool_use_potato_seeds(u8* wram, CpuRegs* cpu);
void tool_use_turnip_seeds(u8* wram, CpuRegs* cpu);
void tool_use_grass_seeds(u8* wram, CpuRegs* cpu);

// Animal and special tools.
void tool_use_none(u8* wram, CpuRegs* cpu);
void tool_use_cow_medicine(u8* wram, CpuRegs* cpu);
void tool_use_miracle_potion(u8* wram, CpuRegs* cpu);
void tool_use_bell(u8* wram, CpuRegs* cpu);
void tool_use_paint(u8* wram, CpuRegs* cpu);
void tool_use_milker(u8* wram, CpuRegs* cpu);
void tool_use_brush(u8* wram, CpuRegs* cpu);
void tool_use_magic_beans(u8* wram, CpuRegs* cpu);
void tool_use_blue_diamond(u8* wram, CpuRegs* cpu);
void tool_use_blue_feather(u8* wram, CpuRegs* cpu);
void tool_use_chicken_feed(u8* wram, CpuRegs* cpu);
void tool_use_cow_feed(u8* wram, CpuRegs* cpu);
void tool_use_spare(u8* wram, CpuRegs* cpu);
