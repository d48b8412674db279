/*
 * Builds synthetic world ROM data through a WorldRom record that tracks the next free byte for
 * each kind of data. The script directory holds a 3-byte pointer per group, each group's script
 * table holds 16-bit addresses, and script code is placed in its table's bank. wrom_take hands out
 * room from these cursors and aborts when a piece would cross into another bank. wrom_new has to
 * come first: it points the directory at its table and fills the sprite engine's tables, and every
 * later call writes through w.rom.
 */
#include "tests/support/world_rom.h"

#include <cstdio>
#include <cstdlib>

#include "game/engine/sprite.h"
#include "game/world/actor.h"
#include "tests/support/tile_rom.h"

namespace {

u32 wrom_take(u32& next, u32 bytes) {
    const u32 at = next;
    next += bytes;
    // For example, 32 bytes taken at $84FFF0 would end at $85000F, in another bank, so the process
    // aborts.
    if ((at >> 16) != ((next - 1) >> 16)) {
        std::fprintf(stderr, "world rom: no room left in bank $%02X\n", at >> 16);
        std::abort();
    }
    return at;
}

u32 wrom_table_of(WorldRom& w, u8 group) {
    // A group gets its table on first use: 512 bytes from table_next, room for 256 two-byte script
    // addresses. A group beyond the array reaches wrom_group, which aborts.
    if (group >= w.group_tables.size() || w.group_tables[group] == 0) wrom_group(w, group, wrom_take(w.table_next, 512));
    return w.group_tables[group];
}

}  // namespace

WorldRom wrom_new(RomBuilder& rom) {
    WorldRom w;
    w.rom = &rom;
    romb_put24(rom, ACTOR_SCRIPT_DIRECTORY, WROM_GROUP_TABLE);
    wrom_sprite_tables(rom);
    return w;
}

void wrom_sprite_tables(RomBuilder& rom) {
    for (u16 n = 0; n < SPR_RECORD_COUNT; ++n) romb_put16(rom, SPR_OFFSET_TABLE + 2u * n, static_cast<u16>(SPR_RECORD_SIZE * n));
    // Entry k is 1 << 2k, so k 3 gives $0040.
    for (u16 k = 0; k < 8; ++k) romb_put16(rom, SPR_MASK_X8_TABLE + 2u * k, static_cast<u16>(1 << (2 * k)));
    for (u16 s = 0; s < SPR_TILE_SLOT_COUNT; ++s)
        romb_put16(rom, SPR_CELL_TABLE + 2u * s, static_cast<u16>(wrom_sprite_cell(s)));
}

void wrom_group(WorldRom& w, u8 group, u32 table) {
    if (group >= w.group_tables.size()) {
        std::fprintf(stderr, "world rom: no room for group %u in the directory\n", group);
        std::abort();
    }
    w.group_tables[group] = table;
    romb_put24(*w.rom, WROM_GROUP_TABLE + 3u * group, table);
}

u32 wrom_script(WorldRom& w, u8 group, u16 script, std::initializer_list<u8> code) {
    const u8 bank = static_cast<u8>(wrom_table_of(w, group) >> 16);
    // The first script in a bank starts at $C100 in bank $84 and at $8000 in any other bank;
    // try_emplace leaves an existing cursor as it is.
    auto [it, fresh] = w.code_next.try_emplace(bank, (static_cast<u32>(bank) << 16) | (bank == 0x84 ? 0xC100 : 0x8000));
    const u32 at = wrom_take(it->second, static_cast<u32>(code.size()));
    wrom_script_at(w, group, script, at, code);
    return at;
}

void wrom_script_at(WorldRom& w, u8 group, u16 script, u32 addr, std::initializer_list<u8> code) {
    // The table keeps only the low 16 bits of the address; the bank is the table's own.
    romb_put16(*w.rom, wrom_table_of(w, group) + 2u * script, static_cast<u16>(addr));
    wrom_bytes(w, addr, code);
}

void wrom_bytes(WorldRom& w, u32 addr, std::initializer_list<u8> bytes) {
    for (u8 b : bytes) romb_put8(*w.rom, addr++, b);
}

void wrom_words(WorldRom& w, u32 table, std::initializer_list<u16> words) {
    for (u16 v : words) {
        romb_put16(*w.rom, table, v);
        table += 2;
    }
}

u16 wrom_anim_table(WorldRom& w, const std::array<std::pair<u16, u8>, 4>& entries) {
    // Four 3-byte entries take 12 bytes, and the returned address drops bank $B3.
    const u32 at = wrom_take(w.b3_next, 12);
    for (u32 d = 0; d < 4; ++d) {
        romb_put16(*w.rom, at + 3 * d, entries[d].first);
        romb_put8(*w.rom, at + 3 * d + 2, entries[d].second);
    }
    return static_cast<u16>(at);
}

void wrom_sprite_anim(WorldRom& w, u16 anim) {
    const u32 frame = wrom_take(w.sprite_next, 6);
    wrom_bytes(w, frame, {1, wrom_lo(anim), wrom_hi(anim), 0, 0, 0});  // one piece of tile `anim`
    const u32 steps = wrom_take(w.sprite_next, 6);
    // The step names the frame by its 16-bit address in bank $86 and holds it with SPR_TIMER_HOLD;
    // the animation's table entry then points at this step.
    wrom_bytes(w, steps, {wrom_lo(frame), wrom_hi(frame), SPR_TIMER_HOLD, 0, 0, 0});
    romb_put16(*w.rom, SPR_ANIM_TABLE_LOW + 2u * anim, static_cast<u16>(steps));
}

void wrom_tile_props(WorldRom& w, u32 info, u8 code, u8 props) {
    trom_info(*w.rom, info, code, MapTileInfo{0, 0, props, 0xFF});
}
