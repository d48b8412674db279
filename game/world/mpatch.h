// Per-map tile patches: the changes a map's picture and cells get from the story and the date when
// the map is loaded (bank $81).
//
// The ROM word at $81:A9F6 + 2 x map names the map's patch routine by its address. The program
// knows fourteen such addresses (MPATCH_ROUTINES); any other word means no patch and is never used
// as an address. A patch tests story and day flags, owned-item bits and counters and draws
// metatiles into w_bg_map_image and the map's cells (never into video memory: the scene loader shows
// the tile map afterwards). Apart from mpatch_b26d setting E0.0, patches change no game variable.
#pragma once

#include <array>

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 MPATCH_BANK = 0x81;
constexpr u32 MPATCH_MAP_WORDS = 0x81A9F6;  // u16 routine address per map number
constexpr u32 MPATCH_CELL_VALUES = 0xA7F500;
constexpr std::array<u16, 4> MPATCH_SET_BASES = {0xBE0F, 0xBEEF, 0xBF27, 0xBF6F};  // bank $81
constexpr u32 MPATCH_FEED_MASKS = 0x82A571;   // trough i's / feeding slot i's bit
constexpr u32 MPATCH_TROUGH_POS = 0x81B0ED;   // {u16 x, u16 y} per entry
constexpr u32 MPATCH_FEEDER_POS = 0x81B19F;
constexpr u32 MPATCH_EGG_POS = 0x83CA10;
constexpr u32 MPATCH_MEAL_POS = 0x81AC49;     // one per time the meal of item 8 was eaten
constexpr u32 MPATCH_EGG_MASKS = 0x81BF97;
constexpr u16 MPATCH_PAIR_COUNT = 13;         // entries of mpatch_draw_pair

// A patch record of a patch set: a metatile at a position, tied to bit `mask` of the byte at
// $7F:1F00 + byte (w_tools_owned and the bytes after it).
struct MpatchRecord {
    u16 x, y;
    u16 metatile;
    u8 byte;
    u8 mask;
};
static_assert(sizeof(MpatchRecord) == 8);

enum MpatchMode : u16 { MPATCH_IF_CLEAR = 0, MPATCH_IF_SET = 1, MPATCH_ALWAYS = 2 };

struct MpatchRoutine {
    u16 address;  // in bank $81
    RcRoutine routine;
};
extern const std::array<MpatchRoutine, 14> MPATCH_ROUTINES;

// Runs the patch routine whose address the map's ROM word holds (A = X = 2 x map, carry clear on
// entry); a word that is none of the fourteen runs mpatch_none. Every map number 0-255 is looked up.
void mpatch_run_for_map(u8* wram, CpuRegs* cpu);
void mpatch_none(u8* wram, CpuRegs* cpu);

// A = metatile, X, Y = pixel position: the metatile into w_bg_map_image and, when its code is not 0,
// the code into the cells under it (rows by its width, columns by its height, as tile_draw passes
// them). Metatile 0 is drawn like any other.
void mpatch_draw(u8* wram, CpuRegs* cpu);
// The same, with A, X and Y unchanged on return.
void mpatch_draw_args(u8* wram, CpuRegs* cpu);
// A = metatile, X, Y = pixel position: the cells under it take their values from the ROM's cell
// values ($A7:F500 from the index its sheet offset gives). Y = its height and X = its width after.
void mpatch_set_cells(u8* wram, CpuRegs* cpu);
// A = patch number, X = set (above 3: set 0), Y = mode: draws the record by its owned bit.
void mpatch_draw_set(u8* wram, CpuRegs* cpu);
// Metatile `metatile` at each of the 13 positions whose mask (u16 at masks + 2i) meets the word at
// `word`; positions are {u16 x, u16 y} at positions + 4i. Y = 13 after.
void mpatch_draw_pair(u8* wram, CpuRegs* cpu, u32 masks, u32 word, u32 positions, u16 metatile);
// True when tool t is in the hand or in the backpack.
bool mpatch_tool_carried(const u8* wram, u8 tool);

// The patch routines, by their ROM address.
void mpatch_aab6(u8* wram, CpuRegs* cpu);  // the farm: buildings, house size, meals, story objects
void mpatch_ac80(u8* wram, CpuRegs* cpu);
void mpatch_accc(u8* wram, CpuRegs* cpu);
void mpatch_ad23(u8* wram, CpuRegs* cpu);
void mpatch_ad7a(u8* wram, CpuRegs* cpu);
void mpatch_add5(u8* wram, CpuRegs* cpu);
void mpatch_ae6f(u8* wram, CpuRegs* cpu);  // the tools on show, while not carried
void mpatch_afc0(u8* wram, CpuRegs* cpu);
void mpatch_b064(u8* wram, CpuRegs* cpu);
void mpatch_b0a8(u8* wram, CpuRegs* cpu);  // the troughs of the barn
void mpatch_b121(u8* wram, CpuRegs* cpu);  // the coop's feeding slots and eggs
void mpatch_b1cf(u8* wram, CpuRegs* cpu);
void mpatch_b21e(u8* wram, CpuRegs* cpu);
void mpatch_b26d(u8* wram, CpuRegs* cpu);  // once a day, on the first load
