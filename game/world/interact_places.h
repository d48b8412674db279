// The interaction handlers of the places and people of the maps (bank $81): the seasonal screen,
// the bed, walking out, the topic list, the talks and questions, the places that give an item into
// the hands, the hidden spots, the rest and the sound pause. Each is a state machine over
// w_interaction_step (interact.h); the families differ only in their constants, so one body takes
// them and the table holds one small handler per number.
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u32 SEASON_MESSAGES = 0x81D510;   // u16 message per talk row and season (8 bytes a row)
constexpr u32 ITEM_PLACES = 0x82D174;       // 4-byte entries: byte 0 the place's item
constexpr u32 SPOT_ITEM_MASKS = 0x81FAB4;   // u16 per spot item n >= 1 at +2(n - 1): taken-today bit
constexpr u32 EGG_PLACE_MASKS = 0x81FAD4;   // u16 per chicken place: w_animal_flags AND mask
constexpr u16 SEASON_NO_MESSAGE = 0xFFFF;

// The handler of one member of a family: the family's body with the member's constants.
template <auto Body, auto... Constants>
void interact_family(u8* wram, CpuRegs* cpu) {
    Body(wram, cpu, Constants...);
}

// ---- Talks and questions ----

// Numbers 15, 18, 19: tile sequence `base`, then once no sequence runs tomorrow's kind of day
// picks the message (SEASON_MESSAGES) and sequence base + kind + 1; after the window sequence
// `end`. w_player_flags bit 8 is held meanwhile.
void interact_season_talk_body(u8* wram, CpuRegs* cpu, u16 base, u16 end);
template <u16 Base, u16 End>
constexpr RcRoutine interact_season_talk = interact_family<interact_season_talk_body, Base, End>;
// Number 20: the list window of topics; a chosen topic's message, then the list again; leaving the
// list ends.
void interact_topic_list(u8* wram, CpuRegs* cpu);
// Number 30: message 881; on yes message 882 + w_season.
void interact_ask_season(u8* wram, CpuRegs* cpu);
// Numbers 38, 45, 51, 54, 63: message 35; on yes message 934 + the heart level of candidate
// `candidate`'s affection word, and the farm's happiness lowers by 1.
void interact_candidate_talk_body(u8* wram, CpuRegs* cpu, u8 candidate);
template <u8 Candidate>
constexpr RcRoutine interact_candidate_talk = interact_family<interact_candidate_talk_body, Candidate>;
// Numbers 64, 84, 85 (talks 0-2): a question with up to five answers, each with its message, an
// answer beyond them taken as the first. B held under the question cancels (interact_cancel_by_b).
void interact_choice_talk_body(u8* wram, CpuRegs* cpu, u8 talk);
template <u8 Talk>
constexpr RcRoutine interact_choice_talk = interact_family<interact_choice_talk_body, Talk>;
// Number 86: holds the player for two calls while an actor's script runs the talk.
void interact_script_talk(u8* wram, CpuRegs* cpu);
// Number 87: message 1169 when w_event_flags word 6 bit 1 is set, else message 582.
void interact_flag_message(u8* wram, CpuRegs* cpu);

// ---- The house ----

// Number 16: the bed. Two questions (sleep and save, sleep only); the player walks to the bed and
// lies down and the day change begins, at once or, on the scripted evening path, after an actor's
// script has set w_event_flags word 2 bit 12. A yes to the first question saves the diary at the
// day change on both paths.
void interact_bed(u8* wram, CpuRegs* cpu);
// Number 17: the player walks up for 32 frames and leaves by exit tile 194.
void interact_walk_to_exit(u8* wram, CpuRegs* cpu);
// Number 65: the rest: a jump, then 12 stamina.
void interact_restore_stamina(u8* wram, CpuRegs* cpu);
// Number 53: effect 36 with a two-second wait, then the tool's sounds again.
void interact_sound_pause(u8* wram, CpuRegs* cpu);

// ---- Items into the hands (none of them asks whether the hands are free) ----

// Number 21: one unit of fodder from the stock (nothing when the stock is 0).
void interact_take_fodder(u8* wram, CpuRegs* cpu);
// The 19 item places: the item of entry `place` of ITEM_PLACES.
void interact_take_item_body(u8* wram, CpuRegs* cpu, u8 place);
template <u8 Place>
constexpr RcRoutine interact_take_item = interact_family<interact_take_item_body, Place>;
// Numbers 29, 74-80: hidden spot `spot` (0-7) at its map position: its item (w_place_items) into
// the hands unless there is none or it was taken today; else the spot's cell becomes tile 161.
void interact_spot_item_body(u8* wram, CpuRegs* cpu, u8 spot);
template <u8 Spot>
constexpr RcRoutine interact_spot_item = interact_family<interact_spot_item_body, Spot>;
// Number 83: an egg into the hands; the egg bit of the chicken place in front is cleared.
void interact_take_egg(u8* wram, CpuRegs* cpu);
