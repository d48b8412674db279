// The sprite system: 40 sprite records (w_sprite_records, 36 bytes each), the cache of 64 sprite-tile
// slots in VRAM with its request ring and V-blank upload list, the OAM buffer, the player's sprite and
// the ten object slots of carried and placed objects. Routines in bank $85 unless noted.
//
// Every operation takes its arguments from, and leaves its results in, the sprite work area
// (w_spr_x .. w_spr_offset, DP $9B-$AA) and w_spr_count; none checks its inputs, but every index
// computed from them or from the ROM tables stays inside the array it addresses. The animation
// data, the record offsets, the cell table and the sprite graphics are the player's ROM's:
//
//   $85:8BD0  8 words: the OAM high-table mask of X bit 8 for position k within a group of 8
//   $85:8BE0  40 words: the byte offset 36n of record n
//   $86:8000  64 words (the cell table): the low byte of word s is the 8x8 tile number of the
//             top-left corner of cell s in a 16-tile-wide grid; slot s lives there in VRAM
//   $86:8080  animation table of animations 0..609 (a word each: the first step's address in $86)
//   $87:8080  animation table of animations 610 and up (first steps in $87)
//   $81:D110  the player's poses: 3 bytes each, animation number (u16) and attribute byte
//   $88:8000  sprite graphics: tile T (0..4095) in bank $88 + (T >> 8), sheet (T >> 6) & 3 of $2000
//             bytes, cell T & 63
//
// A step list is a run of 3-byte steps (frame address u16, duration u8) ended by a frame address of
// 0; a frame is a piece count (1..16) followed by 5-byte pieces (tile u16, X offset i8, Y offset
// i8, attribute: bits 0-2 palette, bit 4 vertical flip, bit 5 horizontal flip).
#pragma once

#include <cstddef>

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 SPR_BANK = 0x85;
constexpr u8 SPR_OBJECT_BANK = 0x81;  // spr_spawn, spr_effects_clear
constexpr u32 SPR_RECORD_COUNT = 40;
constexpr u32 SPR_RECORD_SIZE = 36;
constexpr u32 SPR_PIECES_MAX = 16;
constexpr u32 SPR_TILE_SLOT_COUNT = 64;
constexpr u32 SPR_TILE_COUNT = 4096;
constexpr u32 SPR_RING_ENTRIES = 64;
constexpr u32 SPR_UPLOADS_MAX = 31;  // room in the upload list
constexpr u32 SPR_OBJECT_SLOT_COUNT = 10;
constexpr u32 SPR_OBJECT_SLOT_SIZE = 16;
constexpr u32 SPR_OAM_ENTRIES = 128;

constexpr u16 SPR_IN_USE = 0x7777;         // in-use word of a live record
constexpr u16 SPR_FIRST_HIGH_ANIM = 610;   // animations from here on live in bank $87
constexpr u8 SPR_TIMER_END = 0xFE;         // step mark: the record is freed at the tick
constexpr u8 SPR_TIMER_HOLD = 0xFF;        // step mark: the step is held
constexpr u8 SPR_SLOT_PENDING = 0xFF;      // piece slot of a piece whose tile is not resident
constexpr u16 SPR_TILE_COST = 256;         // DMA budget one streamed tile takes

constexpr u32 SPR_MASK_X8_TABLE = 0x858BD0;
constexpr u32 SPR_OFFSET_TABLE = 0x858BE0;
constexpr u32 SPR_CELL_TABLE = 0x868000;
constexpr u32 SPR_ANIM_TABLE_LOW = 0x868080;
constexpr u32 SPR_ANIM_TABLE_HIGH = 0x878080;
constexpr u32 SPR_POSE_TABLE = 0x81D110;
constexpr u8 SPR_GFX_FIRST_BANK = 0x88;

// One record as it lies in work RAM at $7E:019C + 36n (little-endian words).
struct SpriteRecord {
    u16 in_use;       // 0 free, $7777 live
    u16 anim;         // animation number
    u16 flags;        // low byte XORed into every piece's attribute; bit 6 / bit 7 mirror X / Y
    u16 user;         // the caller's word
    u16 x, y;         // map position of the origin
    u16 anim_start;   // the animation's first step (in the animation bank)
    u16 next_step;    // the step after the current one
    u16 frame;        // the current frame's data
    u8 timer;         // ticks left, or SPR_TIMER_END / SPR_TIMER_HOLD
    u8 piece_count;   // pieces of the current frame, at most 16
    u8 piece_slots[SPR_PIECES_MAX];  // tile slot of each piece, SPR_SLOT_PENDING while requested
};
static_assert(sizeof(SpriteRecord) == SPR_RECORD_SIZE);
static_assert(offsetof(SpriteRecord, anim) == 2 && offsetof(SpriteRecord, flags) == 4);
static_assert(offsetof(SpriteRecord, user) == 6 && offsetof(SpriteRecord, x) == 8);
static_assert(offsetof(SpriteRecord, y) == 10 && offsetof(SpriteRecord, anim_start) == 12);
static_assert(offsetof(SpriteRecord, next_step) == 14 && offsetof(SpriteRecord, frame) == 16);
static_assert(offsetof(SpriteRecord, timer) == 18 && offsetof(SpriteRecord, piece_count) == 19);
static_assert(offsetof(SpriteRecord, piece_slots) == 20);

// ---- Records and frames ----

// w_spr_offset = a = the offset of record w_spr_record from the ROM table.
void spr_record_offset(u8* wram, CpuRegs* cpu);
// A live record from w_spr_x, w_spr_y, w_spr_flags, w_spr_anim and w_spr_user in the lowest free
// record below w_spr_count, which rises by 1 first (up to 40); the animation starts at its first
// step. w_spr_record, w_spr_offset and w_spr_result = 0; with no free record w_spr_result = a =
// $FFFF, carry set, and w_spr_record as it was.
void spr_create(u8* wram, CpuRegs* cpu);
// Frees record w_spr_record and drops its tile references; while a piece of its frame is pending
// the record stays as it is (nothing reports it).
void spr_release(u8* wram, CpuRegs* cpu);
// Record w_spr_record takes w_spr_flags, w_spr_x and w_spr_y; w_spr_result = 0, or 1 for a free
// record, which stays untouched.
void spr_pos_set(u8* wram, CpuRegs* cpu);
// Record w_spr_record restarts with animation w_spr_anim and takes w_spr_flags, w_spr_user,
// w_spr_x and w_spr_y; w_spr_result = 0. While a piece of its frame is pending nothing happens.
void spr_anim_set(u8* wram, CpuRegs* cpu);
// For a live record w_spr_record: its animation, flags, user word and position into the work
// area. Always w_spr_result = a = its timer byte sign-extended ($FFFF on a held step), carry set.
void spr_state_get(u8* wram, CpuRegs* cpu);
// Frees all 40 records (bytes +0..+19 zero, the 16 piece slots $FF), w_spr_count = 0, and clears the
// OAM buffer (spr_oam_clear). Sets the animation bank bytes DP $77 and DP $7A from w_spr_anim.
void spr_records_reset(u8* wram, CpuRegs* cpu);
// The current frame of the record at w_spr_offset (bank byte DP $7A already set): its piece count
// and, per piece, the slot of its tile or SPR_SLOT_PENDING with a request queued.
void spr_frame_setup(u8* wram, CpuRegs* cpu);
// The word DP $AF = $FFFF when a piece of the current frame of the record at w_spr_offset is
// pending, else 0.
void spr_frame_pending(u8* wram, CpuRegs* cpu);
// Drops the slot reference of every resident piece of the record at w_spr_offset and marks those
// piece slots SPR_SLOT_PENDING; pending pieces keep their queued requests.
void spr_frame_release_tiles(u8* wram, CpuRegs* cpu);

// ---- Animation and tile streaming ----

// Frame task 12: every live record below w_spr_count goes on by one tick: a timer of 0 moves to the
// next step (waiting while a piece is pending), SPR_TIMER_END frees the record, SPR_TIMER_HOLD
// stays, and every other timer counts down by 1.
void spr_anim_tick(u8* wram, CpuRegs* cpu);
// Frame task 13: takes requests from the ring while the DMA budget allows (256 a tile, at most 31
// a frame), gives each a slot, writes the slot into the piece and adds the tile to the upload list.
void spr_tiles_stream(u8* wram, CpuRegs* cpu);
// Tile DP $B3 for the piece-slot byte at address DP $B5: a resident tile's slot gains a reference
// (DP $B3 = a = the slot); otherwise a request is queued (DP $B3 = a = $FFFF).
void spr_tile_acquire(u8* wram, CpuRegs* cpu);
// Slot DP $B3 loses a reference; a = the new count.
void spr_tile_drop(u8* wram, CpuRegs* cpu);
// An empty tile cache, request ring and upload list: the list's first word $FFFF, both ring
// indices 0 and every ring tile $FFFF, every slot with no reference and tile $FFFF, the residency
// map all $FF, and the slot counters 0.
void spr_tiles_reset(u8* wram, CpuRegs* cpu);

// ---- OAM ----

// Frame task 14: the OAM buffer from the live records in depth order (spr_depth_order), each
// resident piece placed relative to the camera and kept when it lies in the culling window
// (wsm_cull_left..wsm_cull_right, Y -16..239), at most 128; then the buffer's transfer to OAM is
// prepared on DMA channel 4 and bit 4 of w_vblank_dma_mask set.
void spr_oam_build(u8* wram, CpuRegs* cpu);
// Puts all 128 OAM-buffer entries below the picture (first word $F0F0) and clears the high table.
void spr_oam_clear(u8* wram, CpuRegs* cpu);
// The same routine's second entry.
void spr_oam_clear_alt(u8* wram, CpuRegs* cpu);
// w_spr_depth_list, front first: records at the player's y or below in record order, the player's
// record (w_action_sprite), then records above it in reverse record order.
void spr_depth_order(u8* wram, CpuRegs* cpu);
// w_spr_offset = a = the offset of the record at depth-list position `position`.
void spr_record_offset_from_list(u8* wram, CpuRegs* cpu, u16 position);
// a = -a - 16 when w_spr_flags & mask is not 0 (a piece's offset mirrored about the origin).
void spr_mirror_offset(u8* wram, CpuRegs* cpu, u16 mask);
void spr_mirror_x(u8* wram, CpuRegs* cpu);  // mask $0040
void spr_mirror_y(u8* wram, CpuRegs* cpu);  // mask $0080

// ---- The player's sprite ----

// a = pose: w_player_anim_applied = the pose, w_spr_anim = its animation, w_spr_flags =
// w_player_sprite_flags = its attribute byte << 6; carry clear.
void spr_player_pose_set(u8* wram, CpuRegs* cpu);
// The player's record from w_player_anim at w_player_x/w_player_y; w_action_sprite = its number
// (left as it was when no record is free).
void spr_player_create(u8* wram, CpuRegs* cpu);
// Moves the player's record to the player, restarts it when w_player_anim differs from the pose
// applied last, then spr_player_state_read.
void spr_player_update(u8* wram, CpuRegs* cpu);
// w_player_anim_state = the player's record state; on a held step ($FFFF) bit 13 of
// w_player_flags is cleared and carry set, else carry clear.
void spr_player_state_read(u8* wram, CpuRegs* cpu);

// ---- Object slots (bank $81) ----

// The fields of the carried-item working copy w_held_record that a new object takes.
constexpr u32 HELD_FLAGS = 0x7E0974, HELD_BYTE_1 = 0x7E0975, HELD_STATE = 0x7E0976;
constexpr u32 HELD_ANIM = 0x7E097A, HELD_SPRITE_FLAGS = 0x7E097E, HELD_X = 0x7E0980, HELD_Y = 0x7E0982;
constexpr u32 HELD_ITEM = 0x7E0984;

// The first free of the ten object slots takes the carried-item working copy w_held_record and a
// new sprite record (its number in slot word +4); DP $07-$09 points at the slot. With all ten in
// use nothing happens; with no free sprite record the slot is left free.
void spr_spawn(u8* wram, CpuRegs* cpu);
// Frees the ten object slots (byte 0 of each = 0); DP $07-$09 = the slots' address.
void spr_effects_clear(u8* wram, CpuRegs* cpu);
