// The wife's help on the farm. Once she has offered her help and the player took it, on each day of
// help from 6:00 to 10:59 the host walks the game's own actor of slot 19 out of the house, feeds half
// of the cows in the barn and half of the hens in the coop, waters half of the dry crop cells and
// walks back; from 11:00 she goes to her own chores. Her work changes work RAM as the player's own
// work would. Where the player cannot see her she works unseen, one unit per four-minute clock step.
//
// wife_morning.cpp has the driver, wife_farm.cpp her work on the farm map, wife_indoor.cpp the barn,
// the coop and leaving the house, wife_work.cpp the single units of work, wife_path.cpp the path
// search and her walk, wife_actor.cpp her actor, wife_offer.cpp and wife_dialog.cpp the offer.
#pragma once

#include <array>

#include "base/types.h"
#include "game/world/actor.h"
#include "machine/cpu.h"

// What she is doing this morning.
constexpr i32 WIFE_TASK_FEED_COWS = 1;
constexpr i32 WIFE_TASK_FEED_CHICKENS = 2;
constexpr i32 WIFE_TASK_WATER_CROPS = 3;
constexpr i32 WIFE_TASK_BACK_HOME = 4;
constexpr i32 WIFE_TASK_OWN_CHORES = 5;
constexpr i32 WIFE_TASK_DONE = 6;

constexpr u32 WIFE_PATH_MAX = 96;
// Maps 0..3 are the farm; 21..23 the house.
constexpr u8 WIFE_FARM_LAST_MAP = 3;
constexpr u8 WIFE_HOUSE_FIRST = 21, WIFE_HOUSE_LAST = 23;

struct WifeCell {
    i32 x, y;
};

// The morning's record, cleared at the first run of each new day and by wife_reset.
struct WifeState {
    i32 day;          // absolute day (120 x year + 30 x season + day) the record belongs to
    i32 talks_today;  // talks with her counted today
    u8 offers_done;   // the player turned the offer down today
    u8 near;          // the talk under way has been counted
    u8 offer_raised;  // the offer dialog is to be opened
    u8 morning_set;   // today's quotas are set
    i32 crop_quota, crops_done;
    i32 cow_quota, cows_done;
    i32 chicken_quota, chickens_done;
    i32 task;                    // WIFE_TASK_*
    i32 pos_x, pos_y;            // her position in pixels on the map where she is
    i32 target_x, target_y;      // the tile she works at or walks to
    WifeCell path[WIFE_PATH_MAX];  // the found path, first step first
    i32 path_len, path_pos;
    i32 work_timer;     // frames left of a watering (65) or feeding (30)
    i32 wait_timer;     // frames left inside the barn or coop while the player is on the farm (150)
    i32 facing;         // 0 down, 1 up, 2 right, 3 left
    i32 frame_counter;  // + 1 on each run of the driver
    i32 step_seen;      // clock step (hour x 15 + minute step) + 1 of the last unseen work unit
    u8 spawned, outdoor, moved;
    i32 saved_x, saved_y;  // her farm position, kept while the player is elsewhere
    i32 last_map;
    u8 left_house;
    i32 stage;   // in the barn or coop: 0 to the next animal, 1 feeding it, 2 finished
    i32 animal;  // fed bit of the animal being fed
    u8 hopping;  // jumping over a tile
    i32 hop_length;
    i32 choice, page, chars_shown, type_timer;  // the offer dialog
};
static_assert(offsetof(WifeState, path) == 56 && offsetof(WifeState, spawned) == 852);
static_assert(offsetof(WifeState, hopping) == 880 && sizeof(WifeState) == 904);

extern WifeState wife_state;

// Her actor's record (slot 19).
constexpr u32 WIFE_ACTOR = actor_record(ACTOR_SLOT_WIFE);
constexpr u16 WIFE_HIDDEN = 0x0F00;  // x and y of a hidden actor
constexpr u8 WIFE_FLAG_STILL = 0x02;  // her actor's flags: not to be moved this frame
constexpr u8 WIFE_FLAG_REDRAW = ACTOR_ANIM_CHANGED;

// Per wife k (0..4, the candidate she was).
constexpr std::array<u16, 6> WIFE_SPRITES = {738, 739, 740, 741, 742, 743};
constexpr std::array<std::array<u16, 6>, 5> WIFE_OLD_SPRITES = {{
    {542, 543, 544, 545, 546, 547},
    {550, 551, 552, 553, 554, 555},
    {587, 588, 589, 590, 591, 592},
    {572, 573, 574, 575, 576, 577},
    {580, 581, 582, 583, 584, 585},
}};
constexpr u8 WIFE_SCRIPT_BANK = 0xB5;
constexpr std::array<u16, 5> WIFE_SCRIPTS = {0x9836, 0x9A34, 0x9C28, 0x9E10, 0xA017};
constexpr std::array<u16, 5> WIFE_GRAPHICS = {0x8AEC, 0x8AF8, 0x8B04, 0x8B04, 0x8AF8};
constexpr std::array<u8, 5> WIFE_CHORE_POSE = {0, 0, 0, 0, 3};
constexpr std::array<u8, 6> WIFE_TROUGH_ROWS = {17, 15, 13, 9, 7, 5};
// The cell in front of the player by facing, in pixels.
constexpr std::array<WifeCell, 4> WIFE_STEP_PIXELS = {{{0, 16}, {0, -16}, {16, 0}, {-16, 0}}};

// ---- The day and the player's household ----

// 120 x year + 30 x (season & 3) + day (the season is at most 3 while a game is in progress).
i32 wife_absolute_day(const u8* wram);
// The wife: the lowest set bit of event word 6 bits 0..4; -1 when the player is not married.
i32 wife_index(const u8* wram);
// The actor of slot 19 is in use and runs one of her scripts ($B5:8000..$A1FF).
bool wife_actor_is_hers(const u8* wram);
void wife_hide_actor(u8* wram);
// She wears her old clothes today (WifeOldClothes on, bit 16 of day x 2654435761).
bool wife_old_clothes_day(const u8* wram);
// One byte through the machine's memory map, as the game's own reads.
u8 wife_read_byte(u8* wram, u32 address);
// Where the crops are: the map's cells on a farm map, else the farm's stored field.
u32 wife_field(const u8* wram);
// A crop cell that wants water: 30, or an even code 32..110.
constexpr bool wife_dry_crop(u8 code) {
    return code == 30 || (code >= 32 && code <= 110 && (code & 1) == 0);
}

// ---- Her actor ----

void wife_spawn_actor(u8* wram, i32 k, i32 x, i32 y);
void wife_set_sprite(u8* wram, i32 k, i32 facing, i32 frame);
// Shows `sprite` (mirrored or not) unless her actor shows it already: redraw flag, id, attribute,
// frame 0.
void wife_put_sprite(u8* wram, u16 sprite, bool mirror);
void wife_face_target(u8* wram, i32 k);
// Her standing pose for her facing.
void wife_stand(u8* wram, i32 k);
// The cell she stands on.
WifeCell wife_own_tile();

// ---- Paths and walking ----

// Breadth-first from (x0, y0) to a cell next to (gx, gy), or to it when `exact`; gx < 0 searches
// for the nearest dry crop (its cell becomes the target). True with the path set when one of at
// most 96 steps was found.
bool wife_find_path(u8* wram, i32 x0, i32 y0, i32 gx, i32 gy, bool exact);
bool wife_tile_passable(u8* wram, i32 x, i32 y);
// Cells in a row of the current map: 16, 32 or 64 by w_map_width_class.
i32 wife_row_width(const u8* wram);
// One frame along the path, drawn; true when the path is finished.
bool wife_step_path(u8* wram, i32 k);

// ---- The morning ----

void wife_drive(u8* wram, CpuRegs* cpu);
void wife_farm_work(u8* wram, CpuRegs* cpu, i32 k);
void wife_next_task();
void wife_indoor_feeding(u8* wram, CpuRegs* cpu, i32 k);
// True when she has left the house and the work step is to run.
bool wife_leave_house(u8* wram, i32 k);
void wife_end_of_morning(u8* wram, i32 k);
void wife_work_offscreen(u8* wram, CpuRegs* cpu);
// The fed bit of the next cow to feed, or -1. All pregnant cows share fed bit 12.
constexpr i32 WIFE_PREGNANT_FED_BIT = 12;
i32 wife_next_cow_to_feed(const u8* wram);
void wife_water_tile(u8* wram, const CpuRegs* cpu, i32 x, i32 y);
// One unit of feed into a trough or feeder: the counters, the fed bit.
void wife_feed_cow(u8* wram, i32 bit);
void wife_feed_chicken(u8* wram, i32 bit);
// The lowest clear bit of the 12 feeder bits, or -1.
i32 wife_free_feeder(const u8* wram);

// Back to no help under way (enh_reset).
void wife_reset();
// Step 6 of enh_frame: her actor kept out of sight indoors while she helps outside.
void wife_hide_indoor_actor(u8* wram);

// ---- The offer dialog ----

i32 wife_dialog_length();
void wife_play_text_blip();
// The corner of the dialog's frame: 'L' light, 'W' white, '.' none.
extern const char* const WIFE_DIALOG_CORNER[10];
// The offer's and the dialog's host values (the A press held back, last frame's word; the box's left
// edge, the characters typed fast) back to their start.
void wife_offer_globals_reset();
void wife_dialog_globals_reset();
