// The palette-animation presets of the game: the streams each preset starts on channels 4 upward.
#include "game/engine/palette.h"

namespace {

// One row as the game's preset code lists it: stream in bank $80, colour number, palette.
struct PalAnimSource {
    // Only the low 16 bits; the rows are built with bank $80.
    u16 stream;
    // Colour number 0-15 within the palette; it becomes x for pal_colour_write, which writes at
    // byte 2 * colour.
    u8 colour;
    // Palette row; with the colour it gives the buffer offset 32 * palette + 2 * colour, e.g.
    // palette 4 and colour 9 give 146.
    u8 palette;
};
// count says how many of rows are used; the rest stay zero and are never copied into the flattened
// table.
struct PalAnimPresetSource {
    // Must equal the word a map's pick table holds, since pal_anim_pick finds a preset only by
    // this value. Across the table each address is 27 * count + 1 beyond the one before: 0xC36C +
    // 109 = 0xC3D9, and preset 48's step of 298 fits eleven rows.
    u16 address;
    // Preset 49's first three rows reuse preset 24's streams; each channel keeps its own pointer
    // and wait, so the two channels step such a stream independently.
    u8 count;
    // Eleven rows is the most any preset lists; row i goes on channel 4 + i, so at most channels
    // 4-14 are used.
    std::array<PalAnimSource, 11> rows;
};

// Preset number, address, rows.
constexpr std::array<PalAnimPresetSource, PAL_ANIM_PRESET_COUNT> PRESET_SOURCES = {{
    {0xC36C, 4, {{{0xDD5B, 9, 4}, {0xDD78, 10, 4}, {0xDD95, 11, 4}, {0xDDB2, 12, 4}}}},  // 0
    {0xC3D9, 4, {{{0xDDCF, 9, 4}, {0xDDEC, 10, 4}, {0xDE09, 11, 4}, {0xDE26, 12, 4}}}},  // 1
    {0xC446, 4, {{{0xDE43, 9, 4}, {0xDE60, 10, 4}, {0xDE7D, 11, 4}, {0xDE9A, 12, 4}}}},  // 2
    {0xC4B3, 4, {{{0xDEB7, 9, 4}, {0xDED4, 10, 4}, {0xDEF1, 11, 4}, {0xDF0E, 12, 4}}}},  // 3
    {0xC520, 4, {{{0xDF2B, 9, 4}, {0xDF48, 10, 4}, {0xDF65, 11, 4}, {0xDF82, 12, 4}}}},  // 4
    {0xC58D, 4, {{{0xDF9F, 9, 4}, {0xDFBC, 10, 4}, {0xDFD9, 11, 4}, {0xDFF6, 12, 4}}}},  // 5
    {0xC5FA, 4, {{{0xE013, 9, 4}, {0xE030, 10, 4}, {0xE04D, 11, 4}, {0xE06A, 12, 4}}}},  // 6
    {0xC667, 4, {{{0xE087, 9, 4}, {0xE0A4, 10, 4}, {0xE0C1, 11, 4}, {0xE0DE, 12, 4}}}},  // 7
    {0xC6D4, 7, {{  // 8
         {0xE0FB, 6, 2}, {0xE10C, 7, 2}, {0xE11D, 11, 2}, {0xE12E, 12, 2},
         {0xE13F, 13, 2}, {0xE150, 14, 2}, {0xE161, 15, 2}}}},
    {0xC792, 4, {{{0xE172, 2, 3}, {0xE17D, 13, 3}, {0xE188, 14, 3}, {0xE193, 15, 3}}}},  // 9
    {0xC7FF, 4, {{{0xE19E, 7, 1}, {0xE1A9, 8, 1}, {0xE1B4, 9, 1}, {0xE1BF, 9, 2}}}},  // 10
    {0xC86C, 8, {{  // 11
         {0xE1CA, 1, 5}, {0xE1DB, 4, 5}, {0xE1EC, 7, 5}, {0xE1FD, 8, 5},
         {0xE20E, 9, 5}, {0xE21F, 11, 5}, {0xE230, 13, 5}, {0xE241, 14, 5}}}},
    {0xC945, 4, {{{0xE252, 8, 1}, {0xE25D, 11, 1}, {0xE268, 12, 1}, {0xE273, 13, 1}}}},  // 12
    {0xC9B2, 4, {{{0xE27E, 7, 2}, {0xE289, 8, 2}, {0xE294, 13, 2}, {0xE29F, 14, 2}}}},  // 13
    {0xCA1F, 4, {{{0xE2AA, 10, 1}, {0xE2B5, 11, 1}, {0xE2C0, 12, 1}, {0xE2CB, 13, 1}}}},  // 14
    {0xCA8C, 3, {{{0xE2D6, 13, 2}, {0xE2E1, 14, 2}, {0xE2EC, 15, 2}}}},  // 15
    {0xCADE, 3, {{{0xE2F7, 6, 2}, {0xE305, 14, 2}, {0xE313, 15, 2}}}},  // 16
    {0xCB30, 3, {{{0xE321, 6, 2}, {0xE32F, 14, 2}, {0xE33D, 15, 2}}}},  // 17
    {0xCB82, 3, {{{0xE34B, 6, 2}, {0xE359, 14, 2}, {0xE367, 15, 2}}}},  // 18
    {0xCBD4, 7, {{  // 19
         {0xE375, 6, 2}, {0xE383, 14, 2}, {0xE391, 15, 2}, {0xE4EF, 3, 2},
         {0xE500, 4, 2}, {0xE511, 5, 2}, {0xE522, 7, 2}}}},
    {0xCC92, 3, {{{0xE39F, 6, 2}, {0xE3AD, 14, 2}, {0xE3BB, 15, 2}}}},  // 20
    {0xCCE4, 3, {{{0xE3C9, 6, 2}, {0xE3D7, 14, 2}, {0xE3E5, 15, 2}}}},  // 21
    {0xCD36, 3, {{{0xE3F3, 6, 2}, {0xE401, 14, 2}, {0xE40F, 15, 2}}}},  // 22
    {0xCD88, 7, {{  // 23
         {0xE41D, 6, 2}, {0xE42B, 14, 2}, {0xE439, 15, 2}, {0xE533, 3, 2},
         {0xE544, 4, 2}, {0xE555, 5, 2}, {0xE566, 7, 2}}}},
    {0xCE46, 3, {{{0xE447, 6, 2}, {0xE455, 14, 2}, {0xE463, 15, 2}}}},  // 24
    {0xCE98, 3, {{{0xE471, 6, 2}, {0xE47F, 14, 2}, {0xE48D, 15, 2}}}},  // 25
    {0xCEEA, 3, {{{0xE49B, 6, 2}, {0xE4A9, 14, 2}, {0xE4B7, 15, 2}}}},  // 26
    {0xCF3C, 7, {{  // 27
         {0xE4C5, 6, 2}, {0xE4D3, 14, 2}, {0xE4E1, 15, 2}, {0xE577, 3, 2},
         {0xE588, 4, 2}, {0xE599, 5, 2}, {0xE5AA, 7, 2}}}},
    {0xCFFA, 4, {{{0xE5BB, 3, 2}, {0xE5CC, 4, 2}, {0xE5DD, 5, 2}, {0xE5EE, 7, 2}}}},  // 28
    {0xD067, 7, {{  // 29
         {0xE5FF, 8, 3}, {0xE616, 9, 3}, {0xE62D, 10, 3}, {0xE644, 11, 3},
         {0xE65B, 12, 3}, {0xEB4C, 10, 4}, {0xEB5D, 11, 4}}}},
    {0xD125, 7, {{  // 30
         {0xE672, 8, 3}, {0xE689, 9, 3}, {0xE6A0, 10, 3}, {0xE6B7, 11, 3},
         {0xE6CE, 12, 3}, {0xEB6E, 10, 4}, {0xEB7F, 11, 4}}}},
    {0xD1E3, 7, {{  // 31
         {0xE6E5, 8, 3}, {0xE6FC, 9, 3}, {0xE713, 10, 3}, {0xE72A, 11, 3},
         {0xE741, 12, 3}, {0xEB90, 10, 4}, {0xEBA1, 11, 4}}}},
    {0xD2A1, 6, {{  // 32
         {0xE758, 8, 3}, {0xE76F, 9, 3}, {0xE786, 10, 3}, {0xE79D, 11, 3},
         {0xEBB2, 10, 4}, {0xEBC3, 11, 4}}}},
    {0xD344, 7, {{  // 33
         {0xE7B4, 8, 3}, {0xE7CB, 9, 3}, {0xE7E2, 10, 3}, {0xE7F9, 11, 3},
         {0xE810, 12, 3}, {0xEBD4, 10, 4}, {0xEBE5, 11, 4}}}},
    {0xD402, 7, {{  // 34
         {0xE827, 8, 3}, {0xE83E, 9, 3}, {0xE855, 10, 3}, {0xE86C, 11, 3},
         {0xE883, 12, 3}, {0xEBF6, 10, 4}, {0xEC07, 11, 4}}}},
    {0xD4C0, 6, {{  // 35
         {0xE89A, 8, 3}, {0xE8B1, 9, 3}, {0xE8C8, 10, 3}, {0xE8DF, 11, 3},
         {0xEC18, 10, 4}, {0xEC29, 11, 4}}}},
    {0xD563, 6, {{  // 36
         {0xE8F6, 8, 3}, {0xE90D, 9, 3}, {0xE924, 10, 3}, {0xE93B, 11, 3},
         {0xEC3A, 10, 4}, {0xEC4B, 11, 4}}}},
    {0xD606, 9, {{  // 37
         {0xE952, 6, 3}, {0xE969, 7, 3}, {0xE980, 8, 3}, {0xE997, 9, 3},
         {0xE9AE, 10, 3}, {0xE9C5, 11, 3}, {0xE9DC, 12, 3}, {0xEC5C, 10, 4},
         {0xEC6D, 11, 4}}}},
    {0xD6FA, 9, {{  // 38
         {0xE9F3, 6, 3}, {0xEA0A, 7, 3}, {0xEA21, 8, 3}, {0xEA38, 9, 3},
         {0xEA4F, 10, 3}, {0xEA66, 11, 3}, {0xEA7D, 12, 3}, {0xEC7E, 10, 4},
         {0xEC8F, 11, 4}}}},
    {0xD7EE, 6, {{  // 39
         {0xEA94, 8, 3}, {0xEAAB, 9, 3}, {0xEAC2, 10, 3}, {0xEAD9, 11, 3},
         {0xECA0, 10, 4}, {0xECB1, 11, 4}}}},
    {0xD891, 6, {{  // 40
         {0xEAF0, 8, 3}, {0xEB07, 9, 3}, {0xEB1E, 10, 3}, {0xEB35, 11, 3},
         {0xECC2, 10, 4}, {0xECD3, 11, 4}}}},
    {0xD934, 2, {{{0xECE4, 10, 4}, {0xECF5, 11, 4}}}},  // 41
    {0xD96B, 2, {{{0xED06, 10, 4}, {0xED17, 11, 4}}}},  // 42
    {0xD9A2, 2, {{{0xED28, 10, 4}, {0xED39, 11, 4}}}},  // 43
    {0xD9D9, 2, {{{0xED4A, 10, 4}, {0xED5B, 11, 4}}}},  // 44
    {0xDA10, 2, {{{0xED6C, 3, 4}, {0xED83, 5, 4}}}},  // 45
    {0xDA47, 4, {{{0xED9A, 11, 4}, {0xEDAB, 12, 4}, {0xEDBC, 13, 4}, {0xEDCD, 14, 4}}}},  // 46
    {0xDAB4, 3, {{{0xEDDE, 12, 4}, {0xEDEC, 13, 4}, {0xEDFA, 14, 4}}}},  // 47
    {0xDB06, 0, {{}}},  // 48: its eleven rows are not known to this build, so it starts nothing
    {0xDC30, 8, {{  // 49
         {0xE447, 6, 2}, {0xE455, 14, 2}, {0xE463, 15, 2}, {0xEEA2, 12, 6},
         {0xEEB3, 13, 6}, {0xEEC4, 15, 6}, {0xEED5, 5, 6}, {0xEEEC, 14, 6}}}},
    {0xDD09, 3, {{{0xEF06, 7, 2}, {0xEF11, 13, 2}, {0xEF1C, 14, 2}}}},  // 50
}};

// The sum of all counts: 32 for presets 0-7 and 201 more for 8-50. pal_anim_rows_build fills
// exactly this many, so a count changed in the table must change this too.
constexpr u32 ROW_COUNT = 233;

// Row i of a preset starts channel 4 + i; the preset's code spends 27 bytes on each row, and the
// row's call returns into it at the preset's address + 27 * i + 26.
constexpr std::array<PalAnimRow, ROW_COUNT> pal_anim_rows_build() {
    // Rows are laid down preset by preset in table order, so each preset's rows are contiguous;
    // pal_anim_presets_build cuts its spans in that same order.
    std::array<PalAnimRow, ROW_COUNT> out{};
    u32 k = 0;
    for (const PalAnimPresetSource& p : PRESET_SOURCES)
        for (u8 i = 0; i < p.count; ++i)
            out[k++] = PalAnimRow{p.rows[i].stream, 0x80, p.rows[i].colour, static_cast<u8>(4 + i),
                                  p.rows[i].palette, static_cast<u16>(p.address + 27 * i + 26)};
    return out;
}
// Built at compile time; the spans in PAL_ANIM_PRESETS point into this array, which has static
// storage and so outlives them.
constexpr std::array<PalAnimRow, ROW_COUNT> PAL_ANIM_ROWS = pal_anim_rows_build();

constexpr std::array<PalAnimPreset, PAL_ANIM_PRESET_COUNT> pal_anim_presets_build() {
    std::array<PalAnimPreset, PAL_ANIM_PRESET_COUNT> out{};
    // first runs over the counts: preset 8 begins at row 32, preset 9 at 39, and preset 48, with
    // count 0, gets an empty span at row 222.
    u32 first = 0;
    for (u32 n = 0; n < PAL_ANIM_PRESET_COUNT; ++n) {
        out[n] = PalAnimPreset{PRESET_SOURCES[n].address,
                               std::span<const PalAnimRow>(PAL_ANIM_ROWS.data() + first,
                                                           PRESET_SOURCES[n].count)};
        first += PRESET_SOURCES[n].count;
    }
    return out;
}

}  // namespace

// pal_anim_pick scans this array front to back and takes the first preset with a matching address.
const std::array<PalAnimPreset, PAL_ANIM_PRESET_COUNT> PAL_ANIM_PRESETS = pal_anim_presets_build();
