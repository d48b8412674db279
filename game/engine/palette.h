// Palettes (bank $80): the three palette buffers and loading by palette number, the colour fade, the
// single-colour writers, the season and time-of-day choice of palettes, and the palette-animation
// channels.
//
// Buffers. Each buffer is 256 BGR555 colours (512 bytes) in CGRAM order: colour X (0-15) of palette
// row Y (0-15) lies at byte 32 * Y + 2 * X; rows 0-7 are the background palettes, rows 8-15 the
// sprite palettes. w_palette_buffer holds the colours on screen and is what every CGRAM upload
// sends; w_palette_work is the working copy the fade steps from (the loaders and the fade write it
// together with the screen buffer); w_palette_night holds the area's night colours.
//
// DP $92 is a byte many routines share. The palette code uses it as a flag: the fade clears it at
// the start of a pass and sets it when a colour component changes; while it is non-zero the
// single-colour writers write into w_palette_night; the area load's night copy sets it while it
// builds and pal_is_night reads it as "forced night".
//
// Palettes of 128 colours (one half of a buffer) are loaded by number through the ROM's pointer
// table. A fade moves every faded colour one unit per component towards its target every 32 frames
// of a running clock, and ends with the first pass that changes nothing.
//
// Palette animation. Up to 16 channels each own one colour of one palette and walk a stream in the
// ROM: 3-byte steps {colour word, wait}, a $FFFF end, or a $FFFE jump {$FFFE, address, bank}. A step
// with wait w shows for w + 1 frames; a jump takes no frame. Channel n's state is w_pal_anim_ptr[n]
// (0 = free), w_pal_anim_wait[n], w_pal_anim_colour[n] and w_pal_anim_palette[n]. Channels 4-15 are
// filled by presets that the ROM's per-map table chooses by hour; channels 0-3 run only while
// w_state_flags bit 1 or bit 3 is set.
//
// All routines take the work RAM and the register record; register inputs are 16-bit values.
#pragma once

#include <array>
#include <span>

#include "base/types.h"
#include "machine/cpu.h"
#include "game/engine/wram_map.h"

// ---- ROM tables (bank $80) ------------------------------------------------------------------------

constexpr u32 PAL_POINTER_TABLE = 0x80B9FD;   // 3 bytes per palette number: 24-bit palette address
constexpr u32 PAL_TOD_TABLE = 0x80BB5C;       // 6 bytes per map: palette number per hour bracket 0-4
constexpr u32 PAL_SEASON_COLOURS = 0x80BD9C;  // 16 entries of 3 colours: season (+4 at night)
constexpr u32 PAL_WIFE_COLOURS = 0x80BDFC;    // 12 entries of 3 colours: wife k + 1 (+6 at night)
constexpr u32 PAL_OBJ_TABLE = 0x80BE44;       // 2 bytes per map: sprite-half palette by day, by night
constexpr u32 PAL_ANIM_MAP_TABLE = 0x80BEEC;  // 12 bytes per map: 5 preset addresses, season gate

constexpr u32 PAL_FLAG = w_fade_from;         // DP $92 as the palette code's flag
constexpr u8 PAL_KEEP = 0xFF;                 // a time-of-day palette number that keeps the colours
constexpr u8 PAL_OBJ_STORY[3] = {113, 114, 115};  // sprite halves of three story states

// ---- Buffers, loads and single colours (pal_buffer.cpp) ------------------------------------------

// a = palette number (low byte): PAL_POINTER_TABLE[a] into the 3-byte pointer at DP `dp` ($72 to
// load a palette, $04 to make it the fade's target).
void pal_load(u8* wram, CpuRegs* cpu, u8 dp);
// x = 0 (background half) or 256 (sprite half): 256 bytes from the pointer in DP $72-$74 into
// w_palette_buffer + x and w_palette_work + x.
void pal_current_copy_load(u8* wram, CpuRegs* cpu);
// The same into w_palette_night + x.
void pal_night_copy_load(u8* wram, CpuRegs* cpu);
// a = palette number: into the background half of the screen buffer and the working copy.
void pal_load_scene(u8* wram, CpuRegs* cpu);
// a = palette number: into the sprite half of both.
void pal_load_scene_obj(u8* wram, CpuRegs* cpu);
// a = colour, x = index within the row (0-15), y = row (0-15): into w_palette_night while DP $92 is
// non-zero, else into w_palette_buffer. Leaves DP $82 = a, DP $7E = y, DP $80 = 2 * x.
void pal_colour_write(u8* wram, CpuRegs* cpu);
// The same, but with DP $92 at 0 into both w_palette_buffer and w_palette_work.
void pal_patch_colour_write(u8* wram, CpuRegs* cpu);
// Three colour words from `table` + `offset` to indexes first, first + 1, first + 2 of `row`,
// through pal_patch_colour_write.
void pal_patch3_load(u8* wram, CpuRegs* cpu, u32 table, u16 offset, u16 first, u16 row);

// ---- The fade (pal_fade.cpp) ---------------------------------------------------------------------

// a = palette number: the fade moves towards ROM palette a before 18:00, towards w_palette_night
// from 18:00; w_pal_tod_target = a and the 32-frame count starts again.
void pal_fade_start(u8* wram, CpuRegs* cpu);
// Ends the fade: no target, w_pal_tod_current = w_pal_tod_target.
void pal_fade_finish(u8* wram, CpuRegs* cpu);
// Drops the fade's target; the colours stay where they are.
void pal_source_clear(u8* wram, CpuRegs* cpu);
// Frame task 4: one fade pass every 32 frames while the clock runs; queues the CGRAM upload of the
// faded colours on DMA channel 6 when a colour changed.
void pal_fade_tick(u8* wram, CpuRegs* cpu);
// One component c (0-31) one unit towards g; the result word goes to DP `dp`; DP $92 = 1 when it
// changed.
void pal_colour_step(u8* wram, CpuRegs* cpu, u16 c, u16 g, u8 dp);

// ---- Season and time-of-day palettes (pal_tod.cpp) -----------------------------------------------

// The hour bracket of `hour`: 0 for 0-6, 1 for 7-14, 2 for 15-16, 3 for 17, 4 from 18.
u8 pal_hour_bracket(u8 hour);
// a = 1 for night colours: DP $92 set, or from 18:00 on maps 0-20 and 49 and above; else 0.
void pal_is_night(u8* wram, CpuRegs* cpu);
// a = bracket: a = the map's palette number for it; DP $7E = bracket, DP $80 = map.
void pal_tod_number(u8* wram, CpuRegs* cpu);
// Area load: the bracket's palette into the background half; w_pal_tod_current takes its number.
void pal_load_time_of_day(u8* wram, CpuRegs* cpu);
// Area load: the sprite half (story, day or night palette) with the season's colours; DP $92 = 0.
void pal_load_area_obj(u8* wram, CpuRegs* cpu);
// Area load: the night copy in w_palette_night with the night season colours; leaves DP $92 = 1.
void pal_load_area_night(u8* wram, CpuRegs* cpu);
// The season's three sprite colours 250-252 and, when married, the wife's colours 184-186.
void pal_season_patch(u8* wram, CpuRegs* cpu);
// The clock's hourly call: starts a fade when the bracket's palette differs from the one in force.
void pal_update_time_of_day(u8* wram, CpuRegs* cpu);
// Actor-script instruction 36 {36, palette}: a fade to the palette; the script pointer DP $C9-$CA
// moves past both bytes.
void pal_script_set(u8* wram, CpuRegs* cpu);

// ---- Palette-animation channels (pal_anim.cpp) ---------------------------------------------------

// One row of a preset: a channel started at a stream.
struct PalAnimRow {
    u16 stream;   // stream address
    u8 bank;      // stream bank
    u8 colour;    // colour number 0-15
    u8 channel;
    u8 palette;
    u16 ret;      // the return address the row's call pushes
};
static_assert(sizeof(PalAnimRow) == 8);

// A preset: its address in bank $80 (what PAL_ANIM_MAP_TABLE names) and its rows.
struct PalAnimPreset {
    u16 address;
    std::span<const PalAnimRow> rows;
};
constexpr u32 PAL_ANIM_PRESET_COUNT = 51;
extern const std::array<PalAnimPreset, PAL_ANIM_PRESET_COUNT> PAL_ANIM_PRESETS;

// x = channel, a = colour number (low byte), y = palette (low byte), w_src_ptr = stream: the channel
// runs from the stream's first entry at its next tick.
void pal_anim_start(u8* wram, CpuRegs* cpu);
// Frame task 5: one frame of every running channel; queues the upload of palettes 0-7 on DMA
// channel 5 when a channel ran.
void pal_anim_tick(u8* wram, CpuRegs* cpu);
// Runs the preset PAL_ANIM_MAP_TABLE names for w_map_id and the hour, if any (spring and summer
// skip a gated map).
void pal_anim_pick(u8* wram, CpuRegs* cpu);
// pal_anim_start for each row in order, as long calls that push the row's return address.
void pal_anim_rows_run(u8* wram, CpuRegs* cpu, std::span<const PalAnimRow> rows);
// Stops every channel (pointers 0; waits, colours and palettes keep their values).
void pal_anim_clear_all(u8* wram, CpuRegs* cpu);
// y = first channel: stops channels y to 15.
void pal_anim_clear_from(u8* wram, CpuRegs* cpu);
// a = channel: stops that channel.
void pal_anim_clear_one(u8* wram, CpuRegs* cpu);
