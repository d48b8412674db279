// Area changes (bank $80). Whoever moves the player to another map stores the destination in
// w_next_map, the entry point in w_entry_x and w_entry_y, and sets w_state_flags bit 14; frame task
// 0 (area_change_task) then fades out, and area_change empties the object tables, populates the new
// map and calls area_load, which builds the picture, the palettes, the player, the animals and the
// music, runs two world frames while the screen is black and fades in.
//
// The bits these routines read and set:
//   w_state_flags: bit 14 a change is pending; bits 15, 5 and 0 are the scene's bits, cleared here
//     and set again by the scene loader; bits 1, 2 and 3 pick the overlay scene.
//   w_event_flags word 1: bits 0-3 cleared at every change (bit 0 keeps the clock stopped, bit 1
//     leaves the overlay scenes out); word 2 bit 15: no hold and no music choice in the task, bit 1:
//     no animals spawned (and no map patches); word 3 bits 6 and 8: the story hold, bit 3: every
//     change goes to map 60; word 0 bit 9: cleared at every area load.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 AREA_BANK = 0x80;

constexpr u16 STATE_OVERLAY_87 = 0x0002, STATE_OVERLAY_88 = 0x0004, STATE_OVERLAY_89 = 0x0008;
constexpr u16 STATE_AREA_PENDING = 0x4000;
constexpr u16 AREA_STATE_KEEP = 0x3FDE;  // w_state_flags after a change: bits 0, 5, 14, 15 cleared

constexpr u16 EVENT1_AREA_CLEARED = 0x000F, EVENT1_NO_OVERLAY = 0x0002;
constexpr u16 EVENT2_NO_ANIMALS = 0x0002, EVENT2_NO_HOLD = 0x8000;
constexpr u16 EVENT3_TO_MAP_60 = 0x0008, EVENT3_HOLD = 0x0040, EVENT3_HOLD_RELEASED = 0x0100;
constexpr u16 EVENT0_AREA_CLEARED = 0x0200;
constexpr u8 AREA_DETOUR_MAP = 60;

// Record byte 1 of the map: bit 5 the clock runs, bits 6 and 7 an overlay scene may be shown (bit 7
// always, bit 6 only while w_state_flags bit 2 is clear).
constexpr u8 AREA_OVERLAY_ALWAYS = 0x80, AREA_OVERLAY_UNLESS_88 = 0x40;
constexpr u8 AREA_OVERLAY_88_LAST_HOUR = 16;  // overlay 88 is left out from 17:00 on
constexpr u8 AREA_BG2_HIGH_MAP = 38;          // its BG2 starts at Y $0100
constexpr u16 AREA_BG2_HIGH_Y = 0x0100;

// Carried items the change drops.
constexpr u8 AREA_DROPPED_ITEMS[4] = {13, 14, 15, 87};
constexpr u16 AREA_CARRY_POSE = 20;  // w_player_anim = facing + this while an item is held up

// The palette-animation streams of overlays 87 and 89, channels 0-3: the stream's low byte at
// $80:B9xx and the colour index.
struct AreaAnim {
    u8 stream_low;
    u8 colour;
};
constexpr u16 AREA_ANIM_STREAM_PAGE = 0xB900;
constexpr AreaAnim AREA_ANIM_87[4] = {{0xD7, 12}, {0xDC, 13}, {0xE2, 14}, {0xDF, 15}};
constexpr AreaAnim AREA_ANIM_89[4] = {{0xEA, 12}, {0xEF, 13}, {0xF2, 14}, {0xF5, 15}};

// A = map number, forced blank: loads the area and ends with the screen faded in.
void area_load(u8* wram, CpuRegs* cpu);
// A = scene number: w_map_id = A, then scene_load, with the status register kept.
void area_scene_load(u8* wram, CpuRegs* cpu);
// X = channel, A = colour index, Y = stream low byte: palette-animation channel X plays the stream
// at $80:B9xx, kind 0.
void area_anim_start(u8* wram, CpuRegs* cpu);
// One world frame with the screen blank: carried items, actors and sprites, then a frame wait.
void area_wait_frame(u8* wram, CpuRegs* cpu);
