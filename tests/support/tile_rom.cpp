/*
 * Writes the map tables the game reads into a RomBuilder, each function placing one kind of entry
 * at the address the game uses. trom_default builds the shared base, and later calls overwrite
 * single entries, so they must come after it. The sequence writers each return the address just
 * past what they wrote, so steps, jumps and an end can be chained from the start address given to
 * trom_seq.
 */
#include "tests/support/tile_rom.h"

#include "game/engine/vdma.h"
#include "game/farm/farm.h"
#include "game/world/map_params.h"
#include "game/world/tile_seq.h"

void trom_default(RomBuilder& rom) {
    // All 86 map numbers, 0 to 85, share one tile array and one tile table.
    for (u32 map = 0; map <= 85; ++map) trom_map(rom, static_cast<u8>(map), TROM_TILES, TROM_INFO);
    // The condition s + 1 < TROM_SHEET_BYTES keeps every 2-byte word inside the sheet's room, and
    // each word is the entry for its own offset.
    for (u32 s = 0; s + 1 < TROM_SHEET_BYTES; s += 2)
        romb_put16(rom, TILE_SHEET + s, trom_sheet_entry(static_cast<u16>(s)));
    for (u8 mask = 0; mask < 16; ++mask) trom_join(rom, mask, static_cast<u8>(mask + 1));
    trom_masks(rom, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
    // Channel n's entry is the single bit 1 << n.
    for (u8 n = 0; n < 8; ++n) romb_put8(rom, VDMA_CHANNEL_BITS + n, static_cast<u8>(1 << n));
}

void trom_map(RomBuilder& rom, u8 map, u32 tiles, u32 info) {
    // The largest map, 85, gives 3 x 85 = 255, the last offset that fits the eight bits.
    const u8 offset = static_cast<u8>(3 * map);
    romb_put24(rom, MAP_TILE_ARRAYS + offset, tiles);
    romb_put24(rom, MAP_TILE_INFOS + offset, info);
}

void trom_cell(RomBuilder& rom, u32 tiles, u16 index, u8 code) {
    romb_put8(rom, tiles + index, code);
}

void trom_info(RomBuilder& rom, u32 info, u8 code, MapTileInfo entry) {
    // An entry is 4 bytes per code, in the order b0, b1, b2, props.
    const u8 bytes[] = {entry.b0, entry.b1, entry.b2, entry.props};
    romb_put_bytes(rom, info + 4u * code, bytes);
}

void trom_metatile(RomBuilder& rom, u16 n, Metatile m) {
    // Metatile n is a 6-byte record: the sheet offset word, a height byte, a width byte, then the
    // code word.
    const u32 at = TILE_METATILES + 6u * n;
    romb_put16(rom, at, m.sheet_offset);
    romb_put8(rom, at + 2, m.height);
    romb_put8(rom, at + 3, m.width);
    romb_put16(rom, at + 4, m.code);
}

u16 trom_sheet_entry(u16 offset) {
    // For example, offset 6 gives $4003.
    return static_cast<u16>(0x4000 + offset / 2);
}

void trom_join(RomBuilder& rom, u8 mask, u8 value) {
    romb_put8(rom, TILE_JOIN_TABLE + mask, value);
}

void trom_masks(RomBuilder& rom, const u16 (&facing)[4], const u16 (&season)[4]) {
    for (u32 i = 0; i < 4; ++i) {
        romb_put16(rom, TILE_FACING_MASKS + 2 * i, facing[i]);
        romb_put16(rom, TILE_SEASON_MASKS + 2 * i, season[i]);
    }
}

void trom_seq(RomBuilder& rom, u16 n, u32 addr) {
    romb_put24(rom, TILE_SEQ_TABLE + 3u * n, addr);
}

u32 trom_seq_step(RomBuilder& rom, u32 at, u16 metatile, u16 x, u16 y, u8 delay) {
    romb_put16(rom, at, metatile);
    romb_put16(rom, at + 2, x);
    romb_put16(rom, at + 4, y);
    romb_put8(rom, at + 6, delay);
    return at + TILE_SEQ_STEP_BYTES;
}

u32 trom_seq_jump(RomBuilder& rom, u32 at, u32 target) {
    // A jump is the TILE_SEQ_JUMP marker word followed by a 3-byte target, 5 bytes in all.
    romb_put16(rom, at, TILE_SEQ_JUMP);
    romb_put24(rom, at + 2, target);
    return at + 5;
}

u32 trom_seq_end(RomBuilder& rom, u32 at) {
    romb_put16(rom, at, TILE_SEQ_END);
    return at + 2;
}

void trom_pickup(RomBuilder& rom, u8 code, u8 season, u8 item) {
    // There is one byte per season and 4 per code; code 5 in season 2 is byte 22.
    romb_put8(rom, TROM_PICKUPS + 4u * code + season, item);
}

void trom_exit(RomBuilder& rom, u8 exit, u8 map, u8 sequence, u8 flags, u16 x, u16 y) {
    // Records are 8 bytes, and byte 1 is left as it is.
    const u32 at = TROM_EXITS + 8u * exit;
    romb_put8(rom, at, map);
    romb_put8(rom, at + 2, sequence);
    romb_put8(rom, at + 3, flags);
    romb_put16(rom, at + 4, x);
    romb_put16(rom, at + 6, y);
}

void trom_map_params(RomBuilder& rom, u8 map, u32 record, std::span<const u8> bytes) {
    // The table keeps only the record address's low 16 bits; the bank is not stored.
    romb_put16(rom, MAP_PARAMS_TABLE + 2u * map, static_cast<u16>(record));
    romb_put_bytes(rom, record, bytes);
}
