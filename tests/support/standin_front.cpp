// The stand-in cartridge's front end.
//
// Free room of the stand-in image this file fills (bank $84 from $84:F000 is the front end's):
//   $84:F000-$84:F0FE  the actor scripts' group table (groups 0-84), shared by every part
//   $84:F100-$84:F1FF  the front end's script tables: group 9 at $84:F100, group 71 at $84:F140
//   $84:F200-$84:F2FF  the front end's scripts
// The game's tables it writes at their game addresses: the directory at $84:94CD, the name entry's
// grid of page 0 and its letter places, the music tables.
#include "tests/support/standin_front.h"

#include <array>
#include <span>

#include "game/flow/menu.h"
#include "game/flow/scripted_scene.h"
#include "game/world/actor.h"
#include "tests/support/music_rom.h"

namespace {

constexpr u8 OP_DESTINATION = 6, OP_END = 16, OP_WAIT = 19, OP_STORE_BYTE = 71;

constexpr u8 OPENING_GROUP = 9;
constexpr u32 OPENING_TABLE = 0x84F100, SCENE_TABLE = 0x84F140;
constexpr u32 OPENING_SCRIPT = 0x84F200, SCENE_SCRIPT = 0x84F220;

// Group `group`'s script table at `table`: every script of `scripts` is `code`, placed at `at`.
void front_scripts(RomBuilder& rom, u8 group, u32 table, std::span<const u8> scripts, u32 at, std::span<const u8> code) {
    standin_script_group(rom, group, table);
    for (u8 n : scripts) romb_put16(rom, table + 2u * n, static_cast<u16>(at));
    romb_put_bytes(rom, at, code);
}

// The opening scene: it ends itself after a second.
void front_opening_script(RomBuilder& rom) {
    const u8 opening[] = {0};
    const u8 code[] = {OP_WAIT, 60, 0, OP_STORE_BYTE, 0x5C, 0x1F, 0x7F, 0x04, OP_END};
    front_scripts(rom, OPENING_GROUP, OPENING_TABLE, opening, OPENING_SCRIPT, code);
}

// The story introduction and the attract demo: group 71's scripts enter the farm and end the scene
// 120 frames later.
void front_scene_scripts(RomBuilder& rom) {
    std::array<u8, 1 + SCENE_DEMO_PARAMS.size()> scripts{SCENE_INTRO_SCRIPT};
    for (u32 v = 0; v < SCENE_DEMO_PARAMS.size(); ++v) scripts[1 + v] = SCENE_DEMO_PARAMS[v];
    const u8 code[] = {OP_DESTINATION, 0, OP_WAIT, 120, 0, OP_STORE_BYTE, 0x5C, 0x1F, 0x7F, 0x04, OP_END};
    front_scripts(rom, SCENE_SCRIPT_GROUP, SCENE_TABLE, scripts, SCENE_SCRIPT, code);
}

// The name-entry screen's grid: page 0 has a letter (cell 0, Right to the end) and the end (cell 1,
// Left back); the four letter places side by side.
void front_name_entry(RomBuilder& rom) {
    const NameGridCell cells[] = {{40, 68, 0, 0, 1, 1, STANDIN_NAME_LETTER, 0}, {56, 68, 1, 1, 0, 0, 0, NAME_KIND_END}};
    for (u32 n = 0; n < 2; ++n)
        romb_put_bytes(rom, NAME_GRID_TABLES[0] + 8 * n, {reinterpret_cast<const u8*>(&cells[n]), sizeof(NameGridCell)});
    for (u32 p = 0; p < NAME_LETTERS; ++p) romb_put16(rom, NAME_LETTER_VRAM + 2 * p, static_cast<u16>(0x4000 + 16 * p));
}

}  // namespace

void standin_script_group(RomBuilder& rom, u8 group, u32 table) {
    romb_put24(rom, ACTOR_SCRIPT_DIRECTORY, STANDIN_SCRIPT_GROUPS);
    romb_put24(rom, STANDIN_SCRIPT_GROUPS + 3u * group, table);
}

void standin_rom_add_front_end(RomBuilder& rom) {
    front_opening_script(rom);
    front_scene_scripts(rom);
    front_name_entry(rom);
    mrom_silence_everywhere(rom);
}
