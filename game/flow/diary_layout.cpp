// The diary's field tables.
#include "game/engine/wram_map.h"
#include "game/flow/diary.h"

namespace {

// LONG rows keep the full 24-bit work-RAM address. BANK rows keep only its low 16 bits, which the
// current data bank completes at run time. Example: $7E0456 becomes $0456.
constexpr DiaryField LONG1(u32 offset, u32 place) {
    return {offset, place, 1, 0};
}
constexpr DiaryField LONG2(u32 offset, u32 place) {
    return {offset, place, 2, 0};
}
constexpr DiaryField BANK1(u32 offset, u32 place) {
    return {offset, place & 0xFFFF, 1, 1};
}
constexpr DiaryField BANK2(u32 offset, u32 place) {
    return {offset, place & 0xFFFF, 2, 1};
}

// The rows follow the order the save, load and new-game routines walk them, not slot order: kind
// counts, dog hugs and money come after the child days. The three money bytes are split into a
// two-byte row at 57 and a one-byte row at 59, because a row is only 1 or 2 bytes wide.
// Player_name, name_1 and name_2 are data-bank rows, while name_3 and name_4 are long rows.
constexpr std::array<DiaryField, 82> diary_field_table = {{
    LONG1(0, w_year),
    LONG1(1, w_season),
    LONG1(2, w_weekday_count),
    LONG1(3, w_day),
    BANK1(4, w_seed_bags + 0),
    BANK1(5, w_seed_bags + 1),
    BANK1(6, w_seed_bags + 2),
    BANK1(7, w_seed_bags + 3),
    BANK1(8, w_seed_bags + 4),
    BANK1(9, w_cow_feed),
    BANK1(10, w_chicken_feed),
    LONG1(11, w_cow_count),
    LONG1(12, w_chicken_count),
    BANK1(13, w_weather_tomorrow),
    BANK1(14, w_stamina_max),
    BANK1(15, w_tool_hand),
    BANK1(16, w_can_water),
    LONG1(17, w_calf_days),
    LONG1(18, w_calf_happiness),
    LONG1(19, w_pet_maps + 0),
    LONG1(20, w_pet_maps + 1),
    LONG1(21, w_pet_stage),
    LONG1(22, w_story_step_days),
    LONG1(23, w_stamina_meals),
    BANK1(24, w_story_days),
    BANK1(25, w_dead_cow),
    BANK1(26, w_tool_bag),
    LONG2(64, w_lumber),
    LONG2(66, w_fodder),
    BANK2(68, w_state_flags),
    LONG2(70, w_grass_sown),
    LONG2(72, w_hearts + 0),
    LONG2(74, w_hearts + 2),
    LONG2(76, w_hearts + 4),
    LONG2(78, w_hearts + 6),
    LONG2(80, w_hearts + 8),
    LONG2(96, w_event_word(5)),
    LONG2(98, w_event_word(6)),
    LONG2(100, w_event_word(7)),
    LONG2(102, w_event_word(8)),
    LONG2(104, w_pet_x),
    LONG2(106, w_pet_y),
    LONG2(108, w_happiness),
    LONG2(110, w_animal_flags),
    LONG2(112, w_event_word(9)),
    LONG2(114, w_event_word(10)),
    LONG2(116, w_event_word(11)),
    LONG2(118, w_event_word(12)),
    LONG2(120, w_married_days),
    LONG2(122, w_child_days + 0),
    LONG2(124, w_child_days + 2),
    LONG2(49, w_kind_counts + 0),
    LONG2(51, w_kind_counts + 2),
    LONG2(53, w_kind_counts + 4),
    LONG2(55, w_kind_counts + 6),
    LONG2(126, w_dog_hugs),
    LONG2(57, w_money),
    LONG1(59, w_money + 2),
    BANK1(128, w_player_name + 0),
    BANK1(129, w_player_name + 1),
    BANK1(130, w_player_name + 2),
    BANK1(131, w_player_name + 3),
    LONG1(132, w_tools_owned + 0),
    LONG1(133, w_tools_owned + 1),
    LONG1(134, w_tools_owned + 2),
    LONG1(135, w_tools_owned + 3),
    BANK1(136, w_name_1 + 0),
    BANK1(137, w_name_1 + 1),
    BANK1(138, w_name_1 + 2),
    BANK1(139, w_name_1 + 3),
    BANK1(140, w_name_2 + 0),
    BANK1(141, w_name_2 + 1),
    BANK1(142, w_name_2 + 2),
    BANK1(143, w_name_2 + 3),
    LONG1(144, w_name_3 + 0),
    LONG1(145, w_name_3 + 1),
    LONG1(146, w_name_3 + 2),
    LONG1(147, w_name_3 + 3),
    LONG1(148, w_name_4 + 0),
    LONG1(149, w_name_4 + 1),
    LONG1(150, w_name_4 + 2),
    LONG1(151, w_name_4 + 3),
}};

// The table covers slot bytes 0-26, 49-59, 64-81 and 96-151 exactly once each, and every data-bank
// row lies in the low 8 KB.
constexpr bool diary_table_covers_its_bytes() {
    // This counts how often each of the first 152 slot bytes is used. The chickens, cows and farm
    // rows begin at 152 and are copied as whole blocks outside the table.
    std::array<u8, 152> uses{};
    for (const DiaryField& f : diary_field_table) {
        // A data-bank row at $2000 or above, or a row reaching past byte 151, fails the
        // static_assert below and stops the build.
        if (f.data_bank && f.wram_address >= 0x2000) return false;
        for (u32 i = 0; i < f.width; ++i) {
            if (f.slot_offset + i >= uses.size()) return false;
            ++uses[f.slot_offset + i];
        }
    }
    for (u32 o = 0; o < uses.size(); ++o) {
        // The uncovered gaps are 27-48 (free bytes, seed block, last_saved, checksum), 60-63
        // (magic) and 82-95 (bag and help blocks, free_95). Example: a new row at offset 60 would
        // make uses[60] equal 1 and break the build.
        const bool covered = o <= 26 || (o >= 49 && o <= 59) || (o >= 64 && o <= 81) || o >= 96;
        if (uses[o] != (covered ? 1 : 0)) return false;
    }
    return true;
}
static_assert(diary_table_covers_its_bytes());

}  // namespace

const std::array<DiaryField, 82> DIARY_FIELD_TABLE = diary_field_table;

// Weekday_count (offset 2) is not included, so diary_header_read copies only year, season and day.
const std::array<DiaryHeaderField, 3> DIARY_HEADER_FIELDS = {{
    {0, w_year},
    {1, w_season},
    {3, w_day},
}};

// The glyph places are 8 bytes apart, which is four 2-byte glyph words per name. Offset 132
// (tools_owned) falls between the player's name and name_1 and is not a name.
const std::array<DiaryNameField, 5> DIARY_NAME_FIELDS = {{
    {128, 0x08D5},
    {136, 0x08DD},
    {140, 0x08E5},
    {144, 0x08ED},
    {148, 0x08F5},
}};
