// The stand-in cartridge's front end: what the title, its diary screens, the name entry, the story
// introduction and the attract demo read, so that a run goes from the reset through the title, its
// scenes and a new game with the name entry into play. make_standin_rom adds it to the image after
// the stand-in world (the unit tests' image leaves it out):
//   - the actor script directory at $84:94CD with its group table (STANDIN_SCRIPT_GROUPS, shared
//     with the other parts of the stand-in through standin_script_group);
//   - the opening scene's script, group 9 script 0: wait 60 frames, store 4 at $7F:1F5C (word 1
//     bit 2 of the event flags: the opening scene has ended), end;
//   - the story introduction's and the attract demo's scripts, group 71 scripts 0 and those of the
//     twelve demo variants: the farm (map 0) as the map to enter, wait 120 frames, word 1 bit 2, end;
//   - the house's introduction on a new game's first day (group 10 script 0, in the world an end):
//     while the player has no name it asks for one (w_name_target 0, w_state_flags bit 13), so the
//     frame loop opens the name entry as a new game of the game does;
//   - the name entry's grid, page 0: cell 0 the letter STANDIN_NAME_LETTER (Right to cell 1), cell 1
//     the end command (Left back); the four letter places at VRAM $4000, $4010, $4020, $4030;
//   - the pictures: scenes 93 (the opening picture), 91 (the title), 92 (the title with its menu, its
//     entries' words on their bars) and 94 (the diary screens), their whole palettes (also scene
//     palettes 110, 109 and 111) and the palette-animation streams of the menu's lines, its entries
//     and the diaries' panels, each a loop (standin_front.cpp tells how they are drawn);
//   - silence as the music of scenes 91-95 in the music tables of music_rom.h, which the stand-in
//     world lays down with the music of its maps (the front end comes after the world).
//   - the diary panels' text on background 3 (the frame's runs, the panel places, the years'
//     suffixes, the seasons' names) in the world's font (standin_text.h);
//   - the name entry's picture (scene 95), its letter line on background 3 and its cursor
//     (animation 537, an arrow, with the sprites' colours).
// The front end needs the world's image under it (the scene loader's tables, the font).
#pragma once

#include <array>
#include <string_view>

#include "base/types.h"
#include "tests/support/rom_builder.h"

constexpr u8 STANDIN_NAME_LETTER = 10;  // the glyph the name entry's one letter cell enters

// The title menu's three entries as its picture shows them: each word in the world's font
// (standin_text.h), dark on its entry's bar, which is two rows high and STANDIN_TITLE_BAR_WIDTH
// columns wide from column STANDIN_TITLE_BAR_COL, entry e's from row STANDIN_TITLE_BAR_ROW + 3 e;
// the word is centred on it, a letter to a column.
constexpr std::array<std::string_view, 3> STANDIN_TITLE_WORDS = {"Continue", "New game", "Story"};
constexpr u32 STANDIN_TITLE_BAR_COL = 10, STANDIN_TITLE_BAR_ROW = 15, STANDIN_TITLE_BAR_WIDTH = 12;
constexpr u32 standin_title_word_col(u32 entry) {
    return STANDIN_TITLE_BAR_COL + (STANDIN_TITLE_BAR_WIDTH - static_cast<u32>(STANDIN_TITLE_WORDS[entry].size())) / 2;
}

// The group table the actor script directory points at: 3 bytes a group, groups 0-84.
constexpr u32 STANDIN_SCRIPT_GROUPS = 0x84F000;

// Points the directory at the group table and group `group` at its script table `table` (2 bytes a
// script, in the bank of the group's scripts).
void standin_script_group(RomBuilder& rom, u8 group, u32 table);
// Adds the front end to a stand-in image (after standin_rom_build; the caller writes the checksum).
void standin_rom_add_front_end(RomBuilder& rom);
