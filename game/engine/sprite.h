// The sprite system: 40 sprite records (w_sprite_records, 36 bytes each), the cache of 64 sprite-tile
// slots in VRAM with its request ring and V-blank upload list, the OAM buffer, and the ten object
// slots of carried and placed objects. Routines in bank $85 unless noted.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 SPR_BANK = 0x85;
constexpr u8 SPR_OBJECT_BANK = 0x81;  // spr_effects_clear
constexpr u32 SPR_RECORD_COUNT = 40;
constexpr u32 SPR_RECORD_SIZE = 36;
constexpr u32 SPR_TILE_SLOT_COUNT = 64;
constexpr u32 SPR_OBJECT_SLOT_COUNT = 10;

// Frame task 12: the animation tick. Does nothing yet.
void spr_anim_tick(u8* wram, CpuRegs* cpu);
// Frame task 13: the tile stream. Does nothing yet.
void spr_tiles_stream(u8* wram, CpuRegs* cpu);
// Frame task 14: the OAM builder. Does nothing yet.
void spr_oam_build(u8* wram, CpuRegs* cpu);

// An empty tile cache, request ring and upload list: the list's first word $FFFF, both ring
// indices 0 and every ring tile $FFFF, every slot with no reference and tile $FFFF, the residency
// map all $FF, and the slot counters 0.
void spr_tiles_reset(u8* wram, CpuRegs* cpu);
// Frees all 40 records (bytes +0..+19 zero, the 16 piece slots $FF), w_spr_count = 0, and clears the
// OAM buffer (spr_oam_clear). Sets the animation bank bytes DP $77 and DP $7A from w_spr_anim.
void spr_records_reset(u8* wram, CpuRegs* cpu);
// Puts all 128 OAM-buffer entries below the picture (first word $F0F0) and clears the high table.
void spr_oam_clear(u8* wram, CpuRegs* cpu);
// Bank $81: frees the ten object slots (byte 0 of each = 0); DP $07-$09 = the slots' address.
void spr_effects_clear(u8* wram, CpuRegs* cpu);
