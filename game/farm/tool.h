// Tools (bank $82): starting a use of the tool in hand (its pose), the effect run once the pose has
// played out, and the tool's sounds.
//
// A use starts when the Y button or a script sets w_player_action = 10 and calls tool_start_use;
// action state 10 then plays the pose and, from the frame the animation has run out, calls
// tool_apply_effect each frame until the tool's effect entry sets the action back to 0. On the
// use's 24th frame it calls tool_play_use_sound.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 TOOL_BANK = 0x82;

// Tool ids of w_tool_hand and w_tool_bag.
constexpr u8 TOOL_NONE = 0, TOOL_SICKLE = 1, TOOL_HOE = 2, TOOL_HAMMER = 3, TOOL_AX = 4;
constexpr u8 TOOL_CORN_SEEDS = 5, TOOL_TOMATO_SEEDS = 6, TOOL_POTATO_SEEDS = 7, TOOL_TURNIP_SEEDS = 8;
constexpr u8 TOOL_COW_MEDICINE = 9, TOOL_MIRACLE_POTION = 10, TOOL_BELL = 11, TOOL_GRASS_SEEDS = 12;
constexpr u8 TOOL_PAINT = 13, TOOL_MILKER = 14, TOOL_BRUSH = 15, TOOL_WATERING_CAN = 16;
constexpr u8 TOOL_GOLD_SICKLE = 17, TOOL_GOLD_HOE = 18, TOOL_GOLD_HAMMER = 19, TOOL_GOLD_AX = 20;
constexpr u8 TOOL_SPRINKLER = 21, TOOL_MAGIC_BEANS = 22, TOOL_BLUE_DIAMOND = 23;
constexpr u8 TOOL_BLUE_FEATHER = 24, TOOL_CHICKEN_FEED = 25, TOOL_COW_FEED = 26, TOOL_SPARE = 27;
constexpr u8 TOOL_TABLE_SIZE = 28;  // entries of the pose and effect tables

constexpr u16 TOOL_ACTION_USE = 10;        // w_player_action during a use
constexpr u8 TOOL_USE_SOUND_FRAME = 24;    // w_tool_use_frames at which the use sound plays
constexpr u8 CAN_CAPACITY = 20;            // w_can_water after a refill
constexpr u32 TOOL_SOUND_TABLE = 0x829054; // 28 x {param, effect on an unworkable tile, on a workable one}

// When w_tool_hand differs from the tool whose sounds are prepared (w_tool_sounds, 0 forces it):
// prepares the tool's two effects with the sound program (sample set = the track's slots + 1) and
// records the tool. An entry with parameter 0 prepares nothing but is still recorded. DP $7E = tool.
void tool_sound_update(u8* wram, CpuRegs* cpu);
// Starts using the tool in hand (the caller has set w_player_action = 10): the collapse pose and
// action 11 while w_player_flags bit 3 is set; otherwise the front check (w_tool_front_result),
// w_tool_use_frames = 0 and the tool's pose.
void tool_start_use(u8* wram, CpuRegs* cpu);
// The tool's effect entry (tools 0-27; none above), then w_event_flags word 0 bit 6 is set.
void tool_apply_effect(u8* wram, CpuRegs* cpu);
// The use sound: the tool's effect for the front check made at the start (none for a can filled at
// a water source, none for effect 0). DP $7E = tool, DP $80 = the front result.
void tool_play_use_sound(u8* wram, CpuRegs* cpu);
// A = base pose: w_player_anim = base + w_player_facing.
void tool_pose_from_facing(u8* wram, CpuRegs* cpu);
