// Music and sound-effect requests (bank $83; snd_music_pick_for_map bank $80): the rest of the game
// writes the request bytes of SoundRequest and calls these routines, which turn the request into
// commands for the sound program over the port protocol of snd.h.
//
// Request bytes (bank $7E): $0103 the loaded-block count (also set before an effect is prepared),
// $0104-$010E the loaded-block list, w_music_request ($0110: 0 none, $FF silence, else a track),
// w_music_params ($0111 start parameter, $0112 stop parameter, $0113 the second parameter of
// both: 16 for a quick stop, 64 for a slow stop and every start), w_sfx_request ($0114 effect,
// $0115 parameter, $0116 command 10), w_music_current ($0117, the track considered playing),
// w_music_slot_track ($0118, the track whose slot count is used) and w_tool_sounds ($0119, cleared at
// every music start).
//
// The sound program's status in port 0, read after a ready wait: bit $10 an effect is playing (a new
// effect is then dropped), bits $01 and $10 together the music is playing (a stop is sent only
// then, a start and a release from index 0 wait until neither is set). Every wait is unbounded; long
// waits run host frames.
//
// ROM tables: $80:B8E7 + 2 x map, a pointer (bank $80) to four track bytes, one per season, or $FFFF
// for a map without music; $80:B8CD + track, the list slots a track keeps for its own blocks;
// $83:927F + effect, the sample block an effect needs (0 none).
#pragma once

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 SND_PICK_BANK = 0x80;          // snd_music_pick_for_map
constexpr u32 SND_MAP_TRACKS = 0x80B8E7;
constexpr u32 SND_TRACK_SLOTS = 0x80B8CD;
constexpr u8 SND_TRACK_SILENCE = 0xFF;
constexpr u8 SND_TRACK_FESTIVAL = 22;       // while bit 4 of w_state_flags is set
constexpr u8 SND_MAP_ALL_HOURS = 30;        // the map whose music plays at night
constexpr u8 SND_NIGHT_HOUR = 18;           // other maps fall silent from this hour on
constexpr u16 SND_JINGLE_FRAMES = 180;

// Port-0 status bits of the sound program.
constexpr u8 SND_STATUS_EFFECT = 0x10;
constexpr u8 SND_STATUS_MUSIC = 0x11;

// ---- Effects ----

// w_sfx_request's three bytes to the sound program with command 10, unless port 0 shows an effect
// playing (then nothing is sent); a = 8.
void snd_effect_send(u8* wram, CpuRegs* cpu);
// $0116 = 10, then snd_effect_send of effect $0114 with parameter $0115.
void snd_effect_play(u8* wram, CpuRegs* cpu);
// Makes room for effect $0114's block: when list entry [$0103] is taken, the blocks from $0103 + 1
// on are released and a frame passes; then the effect's block (if it needs one) is uploaded.
void snd_effect_prepare(u8* wram, CpuRegs* cpu);
// a = effect, x = parameter, y = frames: $0103 = the current track's slot count + 1, the effect
// prepared and played, then y frames pass.
void snd_effect_play_wait(u8* wram, CpuRegs* cpu);

// ---- Music ----

// Command 9 with $0112 and $0113, sent only while port 0 shows music.
void snd_music_stop_send(u8* wram, CpuRegs* cpu);
// When w_music_request differs from a playing w_music_current (not 0): a quick stop (16); carry =
// request >= current.
void snd_music_stop_if_changed(u8* wram, CpuRegs* cpu);
// The same with a slow stop (64).
void snd_music_stop_if_changed_slow(u8* wram, CpuRegs* cpu);
// Waits until port 0 shows no music, then command 8 with $0111 and $0113.
void snd_music_start_send(u8* wram, CpuRegs* cpu);
// Starts w_music_request when it is a track (not 0, not $FF) other than w_music_current; always
// clears $0119; carry set when the request equals the current track or is $FF.
void snd_music_start_requested(u8* wram, CpuRegs* cpu);
// On a new request: all blocks released, then the track's data and blocks uploaded (none for
// silence). Always: $0118 = the track (0 for silence), $0103 = its slot count, and effect 3's block
// made ready.
void snd_music_change(u8* wram, CpuRegs* cpu);
// w_music_request for w_map_id: 22 while bit 4 of w_state_flags is set; while bit 1 is set, maps
// up to 90 by range (87-90 none); otherwise the map's track for w_season from the ROM table.
void snd_music_pick(u8* wram, CpuRegs* cpu);
// Bank $80: silence ($FF, carry set) from hour 18 on except on map 30, else snd_music_pick.
void snd_music_pick_for_map(u8* wram, CpuRegs* cpu);
// a = track: plays the track for 180 frames, then picks the music of w_next_map (which becomes
// w_map_id) and slowly stops the jingle if that differs; the map's music starts with the area.
void snd_jingle_play(u8* wram, CpuRegs* cpu);
