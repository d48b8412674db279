// The scene loader (bank $80): every picture of the game, each field map and each full-screen picture
// of the front end, is a scene 0-95 built from its MapParams record in the ROM.
//
// A scene's record (bank $80, its address in MAP_PARAMS_TABLE) starts with a header and goes on with
// its graphics blocks and tile-map blocks, 5 bytes each: the VRAM word address (u16), then a 3-byte
// ROM pointer to the data. Field maps (scenes 0-86) have the full header:
//
//   0 picture set-up (for vdma_ppu_mode_setup)   1 u16 state bits ORed into w_state_flags
//   3 width class (1, 2 or 4)                     4 second class byte (3 or more: streaming on)
//   5 graphics block count                        6 tile-map block count (1 or more)
//   7 u16 camera min x   9 u16 max x   11 u16 min y   13 u16 max y      15 the blocks
//
// Scenes 87-95 (the overlays 87-89 and the front end's pictures) have the short header: width
// class, second class byte, the two counts, then the blocks from offset 4.
//
// Graphics blocks are packed (lz_decompress) into w_bg_map_image and sent whole, 8 KB each. Tile-map
// blocks are packed too, or stored as they are (32 KB) while w_state_flags bit 15 is set; each lands
// in w_bg_map_image, gets the farm's field cells on the farm maps and the map's tile patches on the
// last block, and its top-left 64 x 64 tiles go to the four 32 x 32 screens at its VRAM address.
// Nothing is ever unpacked past the end of w_bg_map_image.
#pragma once

#include "base/types.h"
#include "game/engine/frame.h"
#include "machine/cpu.h"

constexpr u8 SCENE_BANK = 0x80;
constexpr u8 SCENE_COUNT = 96;         // scenes 0-95; a higher number is refused
constexpr u8 SCENE_FIRST_SHORT = 87;   // 87-95: short header, no camera, no scroll-in
constexpr u8 SCENE_FIRST_FRONT = 91;   // 91-95: a tile map at $7000 gets all four screens
constexpr u8 SCENE_FARM_LAST = 3;      // scenes 0-3: the farm, its field cells drawn in

constexpr u32 SCENE_ROW_BYTES_TABLE = 0x80AA68;  // u16 by width class 0-4: bytes of a map-image row
constexpr u32 SCENE_ROW_SPAN_TABLE = 0x80AA72;   // u16 by width class 0-4: bytes of 64 rows
constexpr u32 SCENE_FIELD_GFX = 0xA5CB05;        // packed graphics every field map shares
constexpr u32 SCENE_FIELD_GFX_RAW = 0x9CBBA3;    // 4 KB of graphics sent as they lie
constexpr u16 SCENE_FIELD_GFX_VRAM = 0x7800, SCENE_FIELD_GFX_BYTES = 1024;
constexpr u16 SCENE_FIELD_GFX_RAW_VRAM = 0x5000, SCENE_FIELD_GFX_RAW_BYTES = 4096;
constexpr u32 SCENE_PANEL_VRAM = 0x82E73E;       // u16 by panel: VRAM word address of its block
constexpr u32 SCENE_PANEL_ROWS = 0x82E666;       // two sets of three rows of 18 tile words
constexpr u16 SCENE_PANEL_ROW_BYTES = 36, SCENE_PANEL_SET_BYTES = 108;

constexpr u16 SCENE_IMAGE_BYTES = 0x8000;        // w_bg_map_image
constexpr u16 SCENE_GFX_BLOCK_BYTES = 0x2000;    // sent per graphics block, whatever it unpacks to
constexpr u16 SCENE_LEFT_ONLY_VRAM = 0x7000;     // a field scene's tile map here: left screens only
constexpr u16 SCENE_SCROLL_IN_STEP = 8;

// Record header offsets.
constexpr u16 SCENE_REC_SETUP = 0, SCENE_REC_STATE = 1, SCENE_REC_FULL_CLASS = 3;
constexpr u16 SCENE_REC_CAMERA_BYTES = 8, SCENE_REC_BLOCK_BYTES = 5;

// w_state_flags bits the loader sets or reads.
constexpr u16 STATE_STREAMING = 0x0001;
constexpr u16 STATE_CLOCK_MAP = 0x0020;
constexpr u16 STATE_RAW_TILE_MAPS = 0x8000;
// w_event_flags bits the loader reads: word 1 bit 0 keeps bit 5 of the record out; word 2 bit 1
// leaves the map patches out.
constexpr u16 EVENT1_CLOCK_STOPPED = 0x0001;
constexpr u16 EVENT2_NO_PATCHES = 0x0002;

// The map side's two calls of the loader, each with the bank it runs in. The game runs with
// SCENE_CALLS; a test can run scene_load_with stand-ins to watch the calls.
struct SceneCalls {
    FarTask field_redraw;  // tile_redraw_field, on the farm scenes 0-3 for every tile-map block
    FarTask map_patches;   // mpatch_run_for_map, on the last block
};
extern const SceneCalls SCENE_CALLS;

// The unpacker from w_src_ptr into w_bg_map_image, kept within its 32 KB.
void scene_unpack(u8* wram, CpuRegs* cpu);
// `count` bytes from `source` to VRAM word `vram` on channel 0 (VMAIN $80), queued and started at
// once; the queue's call lies at `site`, the start's at `site` + 3.
void scene_send_now(u8* wram, CpuRegs* cpu, u32 source, u16 vram, u16 count, u16 site);
// DP $22 = scene 0-95, forced blank: builds the scene. For a field scene the camera and the player
// coordinates end at w_entry_x, w_entry_y. A scene number above 95 is refused with a debug line.
void scene_load(u8* wram, CpuRegs* cpu);
// The same with the given calls.
void scene_load_with(u8* wram, CpuRegs* cpu, const SceneCalls& calls);
// Y = offset of a 3-byte pointer in the record at w_map_record: the unpacker's source = that
// pointer, its destination = $7E:2000; Y + 3 is left on the game stack under the return address, for
// the caller to pull after the transfer.
void vdma_ptr_list_read(u8* wram, CpuRegs* cpu);
// The graphics every field map shares: 1 KB unpacked to VRAM $7800, 4 KB from the ROM to $5000.
void scene_gfx_load(u8* wram, CpuRegs* cpu);
// A = panel, Y = variant (0, or any other value for the second set): three rows of 18 tile words
// to the panel's VRAM address and the same three to the screen $400 words on.
void scene_gfx_set_load(u8* wram, CpuRegs* cpu);
