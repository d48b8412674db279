// The variables of a fresh game.
#include "enhance/link.h"
#include "game/flow/diary.h"
#include "game/flow/diary_slot.h"
#include "game/world/map_tiles.h"

namespace {

constexpr u8 FARM_STORE_BANK = 0x82;
constexpr u16 SITE_FARM_INITIAL = 0xA6B1;  // the call of map_farm_store_initial
constexpr u16 NEW_GAME_GLYPH_WORDS = 12;   // the glyph words of the player's name and names 1 and 2

// The new-game value of the table row at a slot offset.
constexpr u8 diary_new_game_value(u32 slot_offset) {
    switch (slot_offset) {
    case offsetof(DiarySlot, weekday_count):
    case offsetof(DiarySlot, day):
    case offsetof(DiarySlot, seed_bags): return 1;
    case offsetof(DiarySlot, stamina_max): return 100;
    case offsetof(DiarySlot, money): return 30;
    case offsetof(DiarySlot, tools_owned): return 0x0F;
    case offsetof(DiarySlot, tools_owned) + 1: return 0x88;
    default: break;
    }
    const bool name = (slot_offset >= offsetof(DiarySlot, player_name) && slot_offset < offsetof(DiarySlot, tools_owned)) ||
                      (slot_offset >= offsetof(DiarySlot, name_1) && slot_offset < offsetof(DiarySlot, chickens));
    return name ? DIARY_GLYPH_BLANK : 0;
}

}  // namespace

void diary_new_game(u8* wram, CpuRegs* cpu) {
    // The link's three blocks are cleared whether or not their features are on.
    for (u8& count : enh_link.seeds_used) count = 0;
    for (u8& cell : enh_link.crop_bag) cell = 0;
    enh_link.help_until_day = 0;

    for (const DiaryField& f : DIARY_FIELD_TABLE) {
        const u32 place = diary_field_address(cpu, f);
        rc_write8(wram, place, diary_new_game_value(f.slot_offset));
        // The high byte of a two-byte row is always 0, so the row's value equals the low byte
        // chosen above.
        if (f.width == 2) rc_write8(wram, (place + 1) & 0xFFFFFF, 0);
    }
    // Twelve words from the player's first glyph place cover the player, name_1 and name_2. The
    // glyph words of names 3 and 4 are not touched.
    const u16 glyphs = DIARY_NAME_FIELDS[0].glyph_address;
    for (u16 i = 0; i < NEW_GAME_GLYPH_WORDS; ++i)
        rc_write16(wram, diary_bank_address(cpu, static_cast<u16>(glyphs + 2 * i)), DIARY_GLYPH_BLANK);

    // This fills the farm store from map 0's initial field, as diary_load also does before copying
    // the saved rows over it.
    rc_call_long(wram, cpu, SITE_FARM_INITIAL, FARM_STORE_BANK, map_farm_store_initial);
}
