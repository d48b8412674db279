// The start of play: the one step from the front end into play, taken after a diary is loaded or a
// new game prepared. Whatever the diary held, play begins the same way: a fade to black, the
// moment-to-moment state of play reset, the clock at 6:00, and an area change into the house with
// the player at X 136, Y 120; the next entry is the frame loop.
#pragma once

#include <array>

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 PLAY_START_MAP = 21;  // the house
constexpr u16 PLAY_START_X = 136, PLAY_START_Y = 120;
constexpr u8 PLAY_START_HOUR = 6;

// The work-RAM places the reset clears (bank $7E offsets), as bytes or words.
constexpr std::array<u16, 20> PLAY_RESET_LIST_A_BYTES = {
    0x091A, 0x091B, 0x0925, 0x0990, 0x091D, 0x091E, 0x091F, 0x0920, 0x096B, 0x098F,
    0x096C, 0x0922, 0x0110, 0x0114, 0x0117, 0x0118, 0x0930, 0x0931, 0x098B, 0x0880,
};
constexpr std::array<u16, 6> PLAY_RESET_LIST_A_WORDS = {0x0878, 0x087A, 0x0973, 0x0907, 0x0909, 0x0991};
constexpr std::array<u16, 7> PLAY_RESET_LIST_B_BYTES = {0x096D, 0x098A, 0x0972, 0x0919, 0x0993, 0x0994, 0x018B};
constexpr std::array<u16, 3> PLAY_RESET_LIST_B_WORDS = {0x0183, 0x0185, 0x0187};
constexpr std::array<u16, 5> PLAY_RESET_LIST_C_WORDS = {0x0932, 0x0934, 0x084A, 0x087C, 0x087E};

// No input: into play in the house; frame_next_address = the frame loop.
void frame_play_enter(u8* wram, CpuRegs* cpu);
// Bank $83: the reset of the state of play (messages, fades, the player, the clock at 6:00, the
// event words 0-4 and 13-15 and the first scripts' flags; words 5-12 stay), ending with a frame wait.
void scene_play_reset(u8* wram, CpuRegs* cpu);
