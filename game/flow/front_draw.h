// The fixed pictures of the diary-selection and name-entry screens and the diary panels (bank $82).
//
// They draw while the screen is forced blank: every transfer they queue is sent to VRAM at once
// with vdma_flush instead of waiting for V-blank. A block run draws 2x2 blocks of tile-map words
// (a, a + 1, a + 16, a + 17: a square of a tile sheet 16 tiles wide) side by side along two rows of
// the tile map, each block taking the next two tiles of the sheet. Text goes through the text
// engine's glyph and digit printers at the text cursor w_text_cursor (a glyph is 8 VRAM words wide).
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 FRONT_BANK = 0x82;

// The game's tables of the pictures (player's ROM, bank $82).
constexpr u32 FRONT_DIARY_RUN_VRAM = 0x82F258;     // 8 words: VRAM word of each run of the diary frame
constexpr u32 FRONT_DIARY_RUN_TILE = 0x82F268;     // 8 words: first tile-map word of each run
constexpr u32 FRONT_DIARY_RUN_COUNT = 0x82F288;    // 8 words: blocks of each run
constexpr u32 FRONT_PANEL_PLACES = 0x82F278;       // 2 x 4 words per slot: name, year, day, season
constexpr u32 FRONT_YEAR_SUFFIX = 0x82F298;        // 2 glyph words per year index
constexpr u32 FRONT_NAME_RUN_VRAM = 0x82EB49;      // the name-entry screen's run
constexpr u32 FRONT_NAME_RUN_TILE = 0x82EB4B;
constexpr u32 FRONT_NAME_RUN_COUNT = 0x82EB55;
constexpr u32 FRONT_NAME_FIELD_VRAM = 0x82EB4D;    // its first letter cell
constexpr u32 FRONT_DIARY_RUNS = 8;

// a = first tile-map word, x = VRAM word of the block's top-left cell: the block cells DP $7E, $80,
// $82, $84 = a, a + 1, a + 16, a + 17 and DP $86 = x.
void vdma_block2x2_tiles(u8* wram, CpuRegs* cpu);
// a = first tile-map word, x = VRAM word, y = blocks: the run, each block sent at once. A count of
// 0 draws nothing.
void vdma_block_run(u8* wram, CpuRegs* cpu);
// The eight runs of the diary-selection frame.
void scene_diary_frame_draw(u8* wram, CpuRegs* cpu);
// The name-entry screen's run.
void scene_blocks_draw(u8* wram, CpuRegs* cpu);
// The four empty letter cells of the name-entry field, every second glyph place.
void scene_text_lines_draw(u8* wram, CpuRegs* cpu);

// The text cursor one glyph on.
void vdma_text_y_step(u8* wram, CpuRegs* cpu);
// a = digit position n (0 units): prints that digit of w_text_number at the cursor, a leading zero
// as nothing, and sends it at once.
void vdma_text_print_now(u8* wram, CpuRegs* cpu);

// a = slot (0 or 1), y = variant (0 new game, 1 continue): the slot's panel. An empty slot gets the
// empty-panel graphic; a diary its name, year with its ordinal suffix (the link's callback may
// replace the suffix's letters), day and season. w_year, w_season and w_day are left from the slot,
// and w_player_name too when it holds a diary.
void scene_diary_panels_draw(u8* wram, CpuRegs* cpu);
