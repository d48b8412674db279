// The synthetic music tables.
#include "tests/support/music_rom.h"

#include "game/engine/snd.h"
#include "game/engine/snd_request.h"

namespace {

constexpr u16 MROM_SEASON_LISTS = 0xC100;  // bank $80: four bytes per map of mrom_map_track

}  // namespace

void mrom_add(RomBuilder& rom) {
    const struct {
        u8 map;
        u16 ptr;
        u8 first;
    } maps[] = {{0, 0xC000, 1}, {30, 0xC010, 5}, {91, 0xC020, 9}, {90, 0xC030, 13}, {2, 0xFFFF, 0}};
    for (const auto& m : maps) {
        romb_put16(rom, SND_MAP_TRACKS + 2 * m.map, m.ptr);
        // $FFFF leaves the map without a list, so map 2 gets only its pointer.
        if (m.ptr != 0xFFFF)
            for (u8 s = 0; s < 4; ++s) romb_put8(rom, 0x800000u | (m.ptr + s), static_cast<u8>(m.first + s));
    }
    // Each of tracks 0-25 gets one slot except the two full tracks, which get two.
    for (u8 t = 0; t < 26; ++t)
        romb_put8(rom, SND_TRACK_SLOTS + t, t == MROM_TRACK_A || t == MROM_TRACK_B ? 2 : 1);
    // Records are 10 bytes each, indexed from 1. Block 3, for example, sits at SND_BLOCK_RECORDS +
    // 30, with first byte 3 and byte 7 equal to 48.
    for (u8 b = 1; b <= 11; ++b) {
        romb_put16(rom, SND_BLOCK_SIZES + 2 * b, 4);
        const u8 rec[10] = {b, 0, 0, 0, 0, 0, 0, static_cast<u8>(16 * b), 0x80, 0x90};
        romb_put_bytes(rom, SND_BLOCK_RECORDS + 10 * b, rec);
    }
    for (u8 t : {MROM_TRACK_A, MROM_TRACK_B}) mrom_track_like_a(rom, t);
    romb_put8(rom, SND_EFFECT_BLOCKS + MROM_EFFECT_WITH_BLOCK, MROM_EFFECT_BLOCK);
}

void mrom_track_like_a(RomBuilder& rom, u8 track) {
    romb_put8(rom, SND_TRACK_SLOTS + track, 2);
    romb_put16(rom, SND_TRACK_SIZES + 2 * track, 3);
    const u8 rec[14] = {0x00, 0xA0, 0x90, 4, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    romb_put_bytes(rom, SND_TRACK_RECORDS + 14 * track, rec);
}

void mrom_map_track(RomBuilder& rom, u8 map, u8 track) {
    // Map 30, for example, gets the list at $C178, written at ROM address $80C178. This replaces
    // any pointer mrom_add set for the map.
    const u16 list = static_cast<u16>(MROM_SEASON_LISTS + 4 * map);
    romb_put16(rom, SND_MAP_TRACKS + 2 * map, list);
    for (u8 s = 0; s < 4; ++s) romb_put8(rom, 0x800000u | static_cast<u16>(list + s), track);
}

void mrom_silence_everywhere(RomBuilder& rom) {
    // mrom_add runs first so the block and track tables exist. Maps 0-95 then point at silence,
    // replacing the lists of maps 0, 2, 30, 90 and 91.
    mrom_add(rom);
    for (u8 map = 0; map < 96; ++map) mrom_map_track(rom, map, SND_TRACK_SILENCE);
}
