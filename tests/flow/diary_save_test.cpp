// Diaries: saving a game into a slot, loading it back, and the values of a new game.
#include <gtest/gtest.h>

#include <cstring>

#include "enhance/link.h"
#include "game/flow/diary.h"
#include "tests/game/engine_fixture.h"
#include "tests/support/tile_rom.h"

namespace {

constexpr u32 FARM_ROWS_START = w_farm_store + 3 * 64;  // rows 3-59 are saved
constexpr u32 FARM_ROWS_SIZE = 57 * 64;

// Map 0's initial field, as the ROM gives it.
u8 initial_cell(u32 i) {
    return static_cast<u8>(i * 7 + 3);
}

class DiarySaveTest : public EngineTest {
protected:
    void SetUp() override {
        trom_default(rom);
        for (u16 i = 0; i < 4096; ++i) trom_cell(rom, TROM_TILES, i, initial_cell(i));
        EngineTest::SetUp();
    }
    u8* slot(u32 n) { return &sram[n * DIARY_SLOT_SIZE]; }
    // Work-RAM place of byte i of a table row, as the diary code reaches it with data bank 0.
    static u32 place(const DiaryField& f, u32 i) { return (f.data_bank ? (0x7E0000 | f.wram_address) : f.wram_address) + i; }
    // A byte of each row that differs from row to row and between a row's two bytes.
    static u8 row_value(u32 row, u32 i) { return static_cast<u8>(row * 3 + 7 + i * 0x5A); }
    static u8 block_value(u32 i) { return static_cast<u8>(i * 13 + 1); }

    // Every table variable, the chickens, the cows and the farm store get distinct values.
    void fill_game() {
        for (u32 r = 0; r < DIARY_FIELD_TABLE.size(); ++r)
            for (u32 i = 0; i < DIARY_FIELD_TABLE[r].width; ++i) wr8(place(DIARY_FIELD_TABLE[r], i), row_value(r, i));
        for (u32 i = 0; i < 104; ++i) wr8(w_chickens + i, block_value(i));
        for (u32 i = 0; i < 192; ++i) wr8(w_cows + i, block_value(i + 104));
        for (u32 i = 0; i < 4096; ++i) wr8(w_farm_store + i, block_value(i + 296));
    }
    void clear_game() {
        for (const DiaryField& f : DIARY_FIELD_TABLE)
            for (u32 i = 0; i < f.width; ++i) wr8(place(f, i), 0);
        std::memset(wram + (w_name_glyphs & 0xFFFF), 0xCC, 40);
        std::memset(wram + (w_chickens & 0xFFFF), 0, 104);
        std::memset(wram + (w_cows & 0xFFFF), 0, 192);
        std::memset(wram + (w_farm_store & 0xFFFF), 0, 4096);
    }
    void save(u16 n) {
        cpu.a = n;
        diary_save(wram, &cpu);
    }
    void load(u16 n) {
        cpu.a = n;
        diary_load(wram, &cpu);
    }
    bool verify(u32 n) {
        wr24(w_src_ptr, n == 0 ? DIARY_SLOT0 : DIARY_SLOT1);
        diary_slot_verify(wram, &cpu);
        return cpu.flag_c != 0;
    }
    void set_features(bool on) {
        enh_link.one_seed_on = enh_link.crop_bag_on = enh_link.wife_helps_on = on ? 1 : 0;
    }
    void set_link(u8 seed, u8 item, u16 help) {
        std::memset(enh_link.seeds_used, seed, 5);
        std::memset(enh_link.crop_bag, item, 9);
        enh_link.help_until_day = help;
    }
};

TEST_F(DiarySaveTest, SaveThenLoadCarriesEveryRowTheAnimalsAndTheFarm) {
    for (u16 n : {0, 1}) {
        SCOPED_TRACE(n);
        sram.fill(0xEE);
        // The other slot holds a diary saved last; it stays valid and loses only that mark.
        const u32 other = 1 - n;
        wr24(w_src_ptr, other == 0 ? DIARY_SLOT0 : DIARY_SLOT1);
        diary_slot_format(wram, &cpu);
        slot(other)[3] = 9;
        const u16 sum = diary_checksum(std::span<const u8, DIARY_SLOT_SIZE>(slot(other), DIARY_SLOT_SIZE));
        slot(other)[46] = 1;
        slot(other)[47] = static_cast<u8>(sum);
        slot(other)[48] = static_cast<u8>(sum >> 8);

        fill_game();
        save(n);
        u8* s = slot(n);
        for (u32 r = 0; r < DIARY_FIELD_TABLE.size(); ++r)
            for (u32 i = 0; i < DIARY_FIELD_TABLE[r].width; ++i)
                EXPECT_EQ(s[DIARY_FIELD_TABLE[r].slot_offset + i], row_value(r, i)) << "row " << r;
        EXPECT_EQ(std::memcmp(s + 152, wram + (w_chickens & 0xFFFF), 104), 0);
        EXPECT_EQ(std::memcmp(s + 256, wram + (w_cows & 0xFFFF), 192), 0);
        EXPECT_EQ(std::memcmp(s + 448, wram + (FARM_ROWS_START & 0xFFFF), FARM_ROWS_SIZE), 0);
        // The free bytes and the blocks of switched-off features are not written; nor is the magic
        // (the formatting wrote it).
        for (u32 o : {27u, 31u, 32u, 37u, 38u, 45u, 60u, 82u, 91u, 94u, 95u}) EXPECT_EQ(s[o], 0xEE) << o;
        EXPECT_EQ(s[46], 1);
        EXPECT_EQ(slot(other)[46], 0);
        EXPECT_EQ(rd24(w_src_ptr), DIARY_SLOT1);

        std::memcpy(s + 60, DIARY_MAGIC.data(), 4);  // what a formatted slot has
        save(n);
        EXPECT_TRUE(verify(n));
        EXPECT_TRUE(verify(other));
        wr8(w_diary_slot, 0xEE);
        diary_boot_check(wram, &cpu);  // the next start keeps both and preselects the slot written
        EXPECT_EQ(rd8(w_diary_slot), n);

        clear_game();
        load(n);
        for (u32 r = 0; r < DIARY_FIELD_TABLE.size(); ++r)
            for (u32 i = 0; i < DIARY_FIELD_TABLE[r].width; ++i)
                EXPECT_EQ(rd8(place(DIARY_FIELD_TABLE[r], i)), row_value(r, i)) << "row " << r;
        // The five names also arrive as glyph words with a zero high byte.
        const u32 names[5] = {w_player_name, w_name_1, w_name_2, w_name_3, w_name_4};
        for (u32 k = 0; k < 5; ++k)
            for (u32 i = 0; i < 4; ++i) EXPECT_EQ(rd16(w_name_glyphs + 8 * k + 2 * i), rd8(names[k] + i)) << k;
        EXPECT_EQ(std::memcmp(s + 152, wram + (w_chickens & 0xFFFF), 104), 0);
        EXPECT_EQ(std::memcmp(s + 256, wram + (w_cows & 0xFFFF), 192), 0);
        EXPECT_EQ(std::memcmp(s + 448, wram + (FARM_ROWS_START & 0xFFFF), FARM_ROWS_SIZE), 0);
        // Rows 0-2 and 60-63 are not in a diary: map 0's initial field.
        for (u32 i : {0u, 191u, 3840u, 4095u}) EXPECT_EQ(rd8(w_farm_store + i), initial_cell(i)) << i;
    }
}

TEST_F(DiarySaveTest, LinkBlocksTravelOnlyWhileTheirFeatureIsOn) {
    sram.fill(0);
    wr24(w_src_ptr, DIARY_SLOT0);
    diary_slot_format(wram, &cpu);
    fill_game();
    wr8(w_year, 0);
    wr8(w_season, 0);
    wr8(w_day, 10);  // the help may run to day 17

    // Saved with the features on: the blocks and their marks.
    set_features(true);
    set_link(3, 5, 12);
    save(0);
    EXPECT_EQ(slot(0)[32], ENH_DIARY_SEEDS_MARK);
    EXPECT_EQ(slot(0)[37], 3);
    EXPECT_EQ(slot(0)[82], 5);
    EXPECT_EQ(slot(0)[90], 5);
    EXPECT_EQ(slot(0)[91], ENH_DIARY_BAG_MARK);
    EXPECT_EQ(slot(0)[92] | slot(0)[93] << 8, 12);
    EXPECT_EQ(slot(0)[94], ENH_DIARY_HELP_MARK);

    // Saved again with them off: the bytes stay, the slot is still sound.
    set_features(false);
    set_link(1, 2, 11);
    save(0);
    EXPECT_EQ(slot(0)[33], 3);
    EXPECT_EQ(slot(0)[82], 5);
    EXPECT_EQ(slot(0)[92], 12);
    EXPECT_TRUE(verify(0));

    // Loaded with them off: the host keeps its values, marks or not.
    load(0);
    EXPECT_EQ(enh_link.seeds_used[0], 1);
    EXPECT_EQ(enh_link.crop_bag[8], 2);
    EXPECT_EQ(enh_link.help_until_day, 11);

    // Loaded with them on: the earlier save's blocks come back, every cell.
    set_features(true);
    load(0);
    for (u8 v : enh_link.seeds_used) EXPECT_EQ(v, 3);
    for (u8 v : enh_link.crop_bag) EXPECT_EQ(v, 5);
    EXPECT_EQ(enh_link.help_until_day, 12);

    // Each missing mark zeroes its own block only.
    for (u32 mark : {32u, 91u, 94u}) {
        SCOPED_TRACE(mark);
        set_link(1, 2, 11);
        const u8 kept = slot(0)[mark];
        slot(0)[mark] ^= 0xFF;
        load(0);
        EXPECT_EQ(enh_link.seeds_used[2], mark == 32 ? 0 : 3);
        EXPECT_EQ(enh_link.crop_bag[2], mark == 91 ? 0 : 5);
        EXPECT_EQ(enh_link.help_until_day, mark == 94 ? 0 : 12);
        slot(0)[mark] = kept;
    }
}

TEST_F(DiarySaveTest, LoadTakesOnlyLinkValuesASaveCanHaveWritten) {
    sram.fill(0);
    set_features(true);
    fill_game();
    save(1);
    u8* s = slot(1);
    s[0] = 1;  // year 2, spring 20: absolute day 140
    s[1] = 0;
    s[3] = 20;

    const u8 seeds[5] = {0, 8, 9, 200, 4};
    std::memcpy(s + 33, seeds, 5);
    // Cells that cannot hold a bag item (0, 13, 91, 26, 255) are dropped and the rest close up.
    const u8 bag[9] = {1, 13, 0, 36, 91, 88, 12, 26, 255};
    std::memcpy(s + 82, bag, 9);
    load(1);
    const u8 want_seeds[5] = {0, 8, 0, 0, 4};
    const u8 want_bag[9] = {1, 36, 88, 12, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(enh_link.seeds_used, want_seeds, 5), 0);
    EXPECT_EQ(std::memcmp(enh_link.crop_bag, want_bag, 9), 0);

    const struct {
        u16 stored, loaded;
    } help[] = {{0, 0}, {100, 100}, {147, 147}, {148, 0}, {0xFFFF, 0}};
    for (const auto& h : help) {
        s[92] = static_cast<u8>(h.stored);
        s[93] = static_cast<u8>(h.stored >> 8);
        load(1);
        EXPECT_EQ(enh_link.help_until_day, h.loaded) << h.stored;
    }
}

TEST_F(DiarySaveTest, NewGameSetsTheStartingValues) {
    fill_game();
    set_features(false);
    set_link(4, 9, 30);
    sram.fill(0x5A);
    const u16 name3_glyph = 0x1234;
    wr16(w_name_glyphs + 8 * 3, name3_glyph);
    wr16(w_name_glyphs + 8 * 4 + 6, name3_glyph);

    diary_new_game(wram, &cpu);

    // Row by row: year and season 0, day and weekday 1, one grass bag, stamina 100, 30 in money,
    // the first tools, blank names, everything else 0.
    for (const DiaryField& f : DIARY_FIELD_TABLE) {
        u8 want = 0;
        switch (f.slot_offset) {
        case 2: case 3: case 4: want = 1; break;
        case 14: want = 100; break;
        case 57: want = 30; break;
        case 132: want = 15; break;
        case 133: want = 136; break;
        default:
            if ((f.slot_offset >= 128 && f.slot_offset <= 131) || f.slot_offset >= 136) want = DIARY_GLYPH_BLANK;
        }
        EXPECT_EQ(rd8(place(f, 0)), want) << f.slot_offset;
        if (f.width == 2) {
            EXPECT_EQ(rd8(place(f, 1)), 0) << f.slot_offset;
        }
    }
    EXPECT_EQ(rd24(w_money), 30u);
    for (u32 i = 0; i < 12; ++i) EXPECT_EQ(rd16(w_name_glyphs + 2 * i), DIARY_GLYPH_BLANK) << i;
    EXPECT_EQ(rd16(w_name_glyphs + 8 * 3), name3_glyph);  // names 3 and 4 keep their glyph words
    EXPECT_EQ(rd16(w_name_glyphs + 8 * 4 + 6), name3_glyph);
    // The link's blocks are cleared whatever the switches say; the animals and battery RAM are left.
    for (u8 v : enh_link.seeds_used) EXPECT_EQ(v, 0);
    for (u8 v : enh_link.crop_bag) EXPECT_EQ(v, 0);
    EXPECT_EQ(enh_link.help_until_day, 0);
    EXPECT_EQ(rd8(w_cows + 5), block_value(104 + 5));
    for (u32 i = 0; i < 4096; ++i) ASSERT_EQ(rd8(w_farm_store + i), initial_cell(i)) << i;
    for (u8 b : sram) ASSERT_EQ(b, 0x5A);
}

}  // namespace
