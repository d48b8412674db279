// Reading a diary back before play resumes.
#include "enhance/link.h"
#include "game/flow/diary.h"
#include "game/flow/diary_slot.h"
#include "game/world/map_tiles.h"

namespace {

constexpr u8 FARM_STORE_BANK = 0x82;
constexpr u16 SITE_FARM_INITIAL = 0xA5F3;  // the call of map_farm_store_initial
constexpr u32 DIARY_FARM_PTR = w_dst_ptr;  // DP $75-$77: the slot pointer kept over that call

// The glyph-word place of a name byte of the slot, or 0 when the offset is outside the names.
u32 diary_name_glyph_place(const CpuRegs* cpu, u32 slot_offset) {
    for (const DiaryNameField& n : DIARY_NAME_FIELDS)
        if (slot_offset >= n.slot_offset && slot_offset < n.slot_offset + 4u)
            return diary_bank_address(cpu, static_cast<u16>(n.glyph_address + 2 * (slot_offset - n.slot_offset)));
    return 0;
}

void diary_block_load(u8* wram, const CpuRegs* cpu, const DiaryBlock& b) {
    for (u16 i = 0; i < b.size; ++i)
        rc_write8(wram, b.wram_address + i, diary_read(wram, cpu, static_cast<u16>(b.slot_offset + i)));
}

// The absolute day of the date just loaded: 120 x year + 30 x season + day.
u32 diary_today(const u8* wram) {
    return 120u * wram_rd8(wram, w_year) + 30u * wram_rd8(wram, w_season) + wram_rd8(wram, w_day);
}

// The link's blocks of the features that are on; a block without its mark reads as zeros. Values
// no save can have written are not taken: a seed count above a bag's eight, an item that cannot be
// in the bag (the others close up behind it), a help day beyond the longest help from the diary's
// day.
void diary_link_load(u8* wram, const CpuRegs* cpu) {
    if (enh_link.one_seed_on) {
        const bool marked = diary_read(wram, cpu, DIARY_SEEDS_MARK_AT) == ENH_DIARY_SEEDS_MARK;
        for (u16 k = 0; k < 5; ++k) {
            const u8 v = marked ? diary_read(wram, cpu, static_cast<u16>(DIARY_SEEDS_AT + k)) : 0;
            enh_link.seeds_used[k] = v > ENH_SEEDS_PER_BAG ? 0 : v;
        }
    }
    if (enh_link.crop_bag_on) {
        const bool marked = diary_read(wram, cpu, DIARY_BAG_MARK_AT) == ENH_DIARY_BAG_MARK;
        u8 bag[9] = {};
        u32 count = 0;
        for (u16 k = 0; marked && k < 9; ++k) {
            const u8 item = diary_read(wram, cpu, static_cast<u16>(DIARY_BAG_AT + k));
            if (enh_bag_item_allowed(item)) bag[count++] = item;
        }
        for (u32 k = 0; k < 9; ++k) enh_link.crop_bag[k] = bag[k];
    }
    if (enh_link.wife_helps_on) {
        const bool marked = diary_read(wram, cpu, DIARY_HELP_MARK_AT) == ENH_DIARY_HELP_MARK;
        const u16 day = marked ? static_cast<u16>(diary_read(wram, cpu, DIARY_HELP_AT) |
                                                  diary_read(wram, cpu, DIARY_HELP_AT + 1) << 8)
                               : 0;
        enh_link.help_until_day = day > diary_today(wram) + ENH_HELP_DAYS_MAX ? 0 : day;
    }
}

}  // namespace

void diary_load(u8* wram, CpuRegs* cpu) {
    diary_point_at(wram, cpu, diary_slot_address(cpu->a));

    for (const DiaryField& f : DIARY_FIELD_TABLE) {
        const u32 place = diary_field_address(cpu, f);
        for (u32 i = 0; i < f.width; ++i) {
            const u8 v = diary_read(wram, cpu, static_cast<u16>(f.slot_offset + i));
            rc_write8(wram, (place + i) & 0xFFFFFF, v);
        }
        if (f.width != 1) continue;
        if (const u32 glyph = diary_name_glyph_place(cpu, f.slot_offset))
            rc_write16(wram, glyph, diary_read(wram, cpu, static_cast<u16>(f.slot_offset)));
    }
    diary_link_load(wram, cpu);
    diary_block_load(wram, cpu, DIARY_CHICKENS);
    diary_block_load(wram, cpu, DIARY_COWS);

    // The store first gets map 0's initial field, then the saved rows 3-59 over it; the slot pointer
    // waits in DP $75-$77 meanwhile.
    dp_wr24(wram, cpu, DIARY_FARM_PTR, dp_rd24(wram, cpu, DIARY_PTR));
    rc_call_long(wram, cpu, SITE_FARM_INITIAL, FARM_STORE_BANK, map_farm_store_initial);
    const u32 slot = dp_rd24(wram, cpu, DIARY_FARM_PTR);
    for (u16 i = 0; i < DIARY_FARM_ROWS.size; ++i)
        rc_write8(wram, DIARY_FARM_ROWS.wram_address + i, rc_read8(wram, (slot + DIARY_FARM_ROWS.slot_offset + i) & 0xFFFFFF));
}
