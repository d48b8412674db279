// The stand-in world: a tiny world of our own on the stand-in cartridge, with just enough data for
// a day of play. All of it is made here, small, from the ROM builders of the test support.
//
// The places it fills (the game's tables at their game addresses; everything else in free room of
// the stand-in image, listed at the top of standin_world.cpp):
//   - the house (map 21) and the farm (maps 0-3, one store of field cells for the four seasons):
//     scene records, tile arrays and tile tables, metatiles and their sheet, a few graphics tiles and
//     palettes, and a picture set-up of their own (set-up STANDIN_WORLD_SETUP);
//   - the player's sprite: every pose shows a small figure; the sprite engine's tables;
//   - a ripe turnip to lift and the shipping bin with its tile sequence;
//   - one villager on the farm with a wander script and a message, the text engine's tables (the
//     text ROM builder's) with a font of letters and the message window (standin_text.h);
//   - the five-o'clock visitor, who walks in, says its notice and walks out again;
//   - the exit between them: the house's door and the farm's door step;
//   - the bed in the house, with its two questions;
//   - the tool shed beside the house with the basic tools and the seed bags (standin_shed.h);
//   - the music tables: the house and the farm (and the new day's night map) play a track the
//     stand-in sound program takes.
//
// The house is 16 x 14 cells of floor with a door row at the bottom; the farm is 64 x 64 cells of
// grass with a field of tillable ground in the middle and the house's door step at the top.
#pragma once

#include "base/types.h"
#include "tests/support/rom_builder.h"
#include "tests/support/scene_rom.h"

constexpr u8 STANDIN_WORLD_SETUP = 3;  // the field maps' picture set-up

// Tile codes of the stand-in world (the cell values of the tile arrays).
constexpr u8 STANDIN_FLOOR = 1;        // the house's floor
constexpr u8 STANDIN_GROUND = 1;       // the farm's tillable ground
constexpr u8 STANDIN_TILLED = 7, STANDIN_TILLED_WET = 8;  // what the hoe leaves, watered
// What the turnip seeds leave (the crop's first stage), watered; the next stage, which a watered
// first stage grows into over a night, and it watered.
constexpr u8 STANDIN_SOWN = 32, STANDIN_SOWN_WET = 33;
constexpr u8 STANDIN_SPROUT = 34, STANDIN_SPROUT_WET = 35;
constexpr u8 STANDIN_GRASS = 2;        // the farm's grass outside the field
// The codes of what is not field lie outside the ranges the night's field passes grow, water, dry
// or damage (1-8 and 29-159), so they stay as they are from one day to the next.
constexpr u8 STANDIN_WALL = 20;        // the house's walls and the farm's house front: solid
constexpr u8 STANDIN_RIPE = 21;        // a ripe turnip lying on the farm: a pick-up spot
constexpr u8 STANDIN_DOOR = 192;
constexpr u8 STANDIN_BED = 240;        // the bed in the house: interaction STANDIN_BED_INTERACTION
constexpr u8 STANDIN_BED_INTERACTION = 16;
constexpr u8 STANDIN_BIN = 242;        // the shipping bin
constexpr u8 STANDIN_TURNIP = 19;      // the item the ripe turnip gives
constexpr u8 STANDIN_TURNIP_VALUE = 60;       // exit 0 in the house, exit 1 on the farm

// The house's door: the cells of its bottom row the exit covers, and where the farm is entered.
constexpr u16 STANDIN_HOUSE_DOOR_ROW = 12;
constexpr u16 STANDIN_HOUSE_DOOR_FIRST_COL = 7, STANDIN_HOUSE_DOOR_LAST_COL = 9;
constexpr u16 STANDIN_FARM_ENTRY_X = 264, STANDIN_FARM_ENTRY_Y = 200;
// The farm's door step back into the house and where the house is entered.
constexpr u16 STANDIN_FARM_DOOR_ROW = 10;
constexpr u16 STANDIN_FARM_DOOR_FIRST_COL = 15, STANDIN_FARM_DOOR_LAST_COL = 17;
constexpr u16 STANDIN_HOUSE_ENTRY_X = 136, STANDIN_HOUSE_ENTRY_Y = 168;
// The bed: three cells of a row of the house, straight above the house's start (walking up from
// there stands the player squarely in front of it). Its two questions (sleep and save, else sleep
// without saving) each end with a yes/no choice.
constexpr u16 STANDIN_BED_ROW = 4, STANDIN_BED_FIRST_COL = 7, STANDIN_BED_LAST_COL = 9;
constexpr u16 STANDIN_BED_SAVE_MESSAGE = 10, STANDIN_BED_SLEEP_MESSAGE = 12;
// The ripe turnip, just below the farm's entry point, and the bin (two cells wide: what is put down
// goes two cells ahead of the player) two cells right of the entry.
constexpr u16 STANDIN_RIPE_COL = 16, STANDIN_RIPE_ROW = 13;
constexpr u16 STANDIN_BIN_COL = 18, STANDIN_BIN_ROW = 12;
// The field of tillable ground on the farm: columns and rows of cells.
constexpr u16 STANDIN_FIELD_FIRST_COL = 12, STANDIN_FIELD_LAST_COL = 23;
constexpr u16 STANDIN_FIELD_FIRST_ROW = 16, STANDIN_FIELD_LAST_ROW = 23;

// The sprites' animations: the player's and the villager's figure facing down, up, right, left.
constexpr u16 STANDIN_PLAYER_ANIM = 1, STANDIN_VILLAGER_ANIM = 5, STANDIN_TURNIP_ANIM = 9;

// The villager: actor group and script, where it stands, how far it wanders (pixels to either
// side), and its message.
constexpr u8 STANDIN_VILLAGER_GROUP = 10;
constexpr u16 STANDIN_VILLAGER_SCRIPT = 2;
constexpr u16 STANDIN_VILLAGER_X = 168, STANDIN_VILLAGER_Y = 200;
constexpr u8 STANDIN_VILLAGER_RANGE = 16;
constexpr u16 STANDIN_VILLAGER_MESSAGE = 200;
// The house's introduction on a new game's first day: the villager's group, script 0.
constexpr u16 STANDIN_HOUSE_INTRO_SCRIPT = 0;

// The five-o'clock visitor (group 0, scripts 38 in and 39 out, actor slot 6): it appears at
// (STANDIN_VISITOR_X, STANDIN_VISITOR_Y), right of the field on its second row, walks
// STANDIN_VISITOR_WALK pixels left, says its notice (message 794 after a day with something
// shipped, 795 else) and walks back out.
constexpr u16 STANDIN_VISITOR_ARRIVE_SCRIPT = 38, STANDIN_VISITOR_LEAVE_SCRIPT = 39;
constexpr u8 STANDIN_VISITOR_SLOT = 6;
constexpr u16 STANDIN_VISITOR_X = 16 * 27 + 8, STANDIN_VISITOR_Y = 16 * 17 + 8;
constexpr u8 STANDIN_VISITOR_WALK = 32;
constexpr u16 STANDIN_VISITOR_SHIPPED_MESSAGE = 794;

// The scene record of a room of the world (the house, the shed): the field maps' picture set-up, the
// clock running, one screen with no streaming and a camera that stays put (the caller adds its
// graphics and tile map).
SromScene standin_room_scene();

// Adds the world to a stand-in image (after standin_rom_build; the caller writes the checksum).
void standin_rom_add_world(RomBuilder& rom);
