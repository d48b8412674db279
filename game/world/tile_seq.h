// Tile sequences and winter tracks: two small map animations made of metatiles (bank $81).
//
// A tile sequence draws a list of metatiles at given places, one step every so many frames; only
// one runs at a time (w_tile_seq_ptr, 0 when none). A winter track is metatile 17 put into VRAM at
// the player's last track point on snowy ground.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 TILE_SEQ_BANK = 0x81;
constexpr u32 TILE_SEQ_TABLE = 0x81B963;  // 3-byte far pointer per sequence number
// Records of a sequence, one after another in one bank: a step is 7 bytes (u16 metatile, u16 x,
// u16 y, u8 delay), a jump 5 bytes ($FFFE, far pointer), the end 2 bytes ($FFFF).
constexpr u16 TILE_SEQ_JUMP = 0xFFFE, TILE_SEQ_END = 0xFFFF;
constexpr u16 TILE_SEQ_STEP_BYTES = 7;
// Jumps followed in one frame before a sequence that never reaches a step is ended.
constexpr u32 TILE_SEQ_MAX_JUMPS = 256;
constexpr u16 TILE_WINTER_TRACK = 17;     // the metatile of a footprint

// A = sequence number: w_tile_seq_ptr = its pointer, w_tile_seq_delay = 0 (replacing a running one).
// DP $7E = the number, X = 3 x the number.
void tile_seq_start(u8* wram, CpuRegs* cpu);
// Frame task 11: waits out the delay, follows jumps, then draws at most one step with tile_draw;
// an end record clears w_tile_seq_ptr.
void tile_seq_task(u8* wram, CpuRegs* cpu);
// From the player's position tracking: in winter on maps 0-3 and 16-20, when the cell at the track
// point is ground code 1, 2, 168 or 246, metatile 17 goes to VRAM there (not to the map image).
void tile_winter_track(u8* wram, CpuRegs* cpu);
