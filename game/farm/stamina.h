// Stamina (bank $81): the one routine through which every change of the player's stamina passes,
// and the helper every caller (game routines and the host) uses to make that call.
//
// The amount is a signed 8-bit value in a's low byte; the routine widens it by flag_n, so callers
// load the amount just before the call and flag_n equals its bit 7. Callers set the action state
// they want first: the routine may still turn it into the tired pose or the collapse.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 STAMINA_BANK = 0x81;

constexpr u16 STAMINA_ACTION_TIRED = 11;   // w_player_action of a tired pose and the collapse
constexpr u16 STAMINA_POSE_TIRED = 74;     // w_player_anim 74 + tiredness level before the pose
constexpr u16 STAMINA_POSE_COLLAPSE = 77;
constexpr u8 STAMINA_TIRED_CAP = 3;        // losses show no further pose from this level on
constexpr u16 STAMINA_FROZEN = 0x0008;     // w_event_flags word 3: no change at all
constexpr u16 STAMINA_FLAG_COLLAPSE = 0x0008;  // w_player_flags: forced collapse

// Adds the amount (a's low byte, sign in flag_n) to w_stamina within 0..w_stamina_max. At 0 or
// below: collapse (w_player_flags bit 3, pose 77, action 11). A loss that leaves the stamina at or
// below w_stamina_max >> (level + 1) shows one tired pose (74 + level) and raises the level, up to
// level 3; a gain (or 0) recomputes the level by halvings of the maximum. Frozen (word 3 bit 3):
// a = 8 and nothing changes. a = 11 after a tired pose. Scratch: DP $92, $7E-$83.
void stamina_change(u8* wram, CpuRegs* cpu);

// The call every caller makes: a's low byte = amount, flag_n = its sign, then a long call of
// stamina_change from `call_site` (the caller's program bank in cpu->pb is pushed).
void stamina_change_by(u8* wram, CpuRegs* cpu, u16 call_site, i8 amount);
