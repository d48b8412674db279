// The stand-in world's tool shed: a small building on the farm, right of the house, whose door step
// leads into the shed's own map (map 38, where the game keeps the tools' places). Inside, a shelf
// along the back wall holds the basic tools and the five seed bags, each at the place its tool-shed
// record gives; the shed's map patch shows the tools whose bit of w_tools_owned is set, and each
// place is a pick-up spot handing out the tool's item (tool id + 41), so A in front of a tool takes
// it into the hand as the game does (the tool in hand goes back to its place, or into an empty
// backpack). A new game owns the sickle, hoe, hammer, ax, watering can and the grass seeds; the other
// four bags show once bought (their bits set).
//
// Pad steps (the STANDIN_SHED_* tables below: pads held for a number of frames, at the player's
// walking pace of a pixel a frame; where a wall or the shelf stops the player the count has room):
//   - FROM_FARM: from the farm's arrival spot out of the house (facing down): up onto the row below
//     the house's door step, right along it to the shed's door, up through it, and the area change;
//     the shed is lit, the player at its entry below the hoe;
//   - ENTRY_TO_HOE: up against the shelf, facing the hoe;
//   - HOE_TO_TURNIP, TURNIP_TO_HOE, HOE_TO_CAN, CAN_TO_HOE: along the shelf, then facing it;
//   - HOE_TO_FARM: down through the shed's door and the area change: the farm is lit, the player on
//     the row below the shed's door step, facing down (STANDIN_SHED_OUT_X/Y);
//   - OUT_TO_FIELD: from there down into the field's second row, facing tillable ground;
//   - OUT_TO_WELL, WELL_TO_FIELD: the same way with a stop at the well, facing it;
//   - FIELD_TO_SHED: from the field's spot back up into the shed (at its entry again).
// The play standin_shed_test.cpp makes (A, X and Y pressed for a frame; after Y the tool's use runs
// about 40 frames), after a new game has walked out of the house to the farm:
//   the turnip seeds as a purchase leaves them: $7F:1F00 |= $80, $7E:092B = 1 (no shop here);
//   FROM_FARM, ENTRY_TO_HOE, A (the hoe in hand), HOE_TO_TURNIP, A (the bag in hand, the hoe in the
//   backpack), TURNIP_TO_HOE, HOE_TO_FARM, OUT_TO_FIELD, X (the hoe in hand), Y (tilled), X, Y (sown;
//   the used-up bag leaves the hand), FIELD_TO_SHED, ENTRY_TO_HOE, HOE_TO_CAN, A (the can in hand),
//   CAN_TO_HOE, HOE_TO_FARM, OUT_TO_WELL, Y (filled), WELL_TO_FIELD, Y (the sown cell watered).
#pragma once

#include <array>

#include "base/types.h"
#include "machine/bus.h"
#include "tests/support/rom_builder.h"

constexpr u8 STANDIN_SHED_MAP = 38;

// The shed on the farm: its walls (columns and rows of cells, solid) and its door step below them,
// which is an exit into the shed; the farm is entered again on the row below the door step.
constexpr u16 STANDIN_SHED_FIRST_COL = 21, STANDIN_SHED_LAST_COL = 25;
constexpr u16 STANDIN_SHED_FIRST_ROW = 6, STANDIN_SHED_LAST_ROW = 9;
constexpr u16 STANDIN_SHED_DOOR_FIRST_COL = 22, STANDIN_SHED_DOOR_LAST_COL = 24, STANDIN_SHED_DOOR_ROW = 10;
constexpr u8 STANDIN_SHED_DOOR = 193;  // the farm's tile code of the door step
constexpr u16 STANDIN_SHED_OUT_X = 16 * 23 + 8, STANDIN_SHED_OUT_Y = 16 * 11 + 8;

// The well beside the shed's door on the farm, where the watering can is filled (solid).
constexpr u16 STANDIN_SHED_WELL_COL = 24, STANDIN_SHED_WELL_ROW = 12;
constexpr u8 STANDIN_SHED_WELL = 240;  // the farm's tile code of the well

// Inside: 16 x 14 cells, the shelf along row 1, the door in row 12 (columns 7-9), entered at
// (STANDIN_SHED_IN_X, STANDIN_SHED_IN_Y), below the hoe.
constexpr u16 STANDIN_SHED_SHELF_ROW = 1;
constexpr u16 STANDIN_SHED_IN_X = 136, STANDIN_SHED_IN_Y = 168;
// Tile codes of the shed's map: an empty place on the shelf, and the place of tool k of
// STANDIN_SHED_PLACES while the tool lies there.
constexpr u8 STANDIN_SHED_SHELF = 51, STANDIN_SHED_TOOL_FIRST = 170;

// The places on the shelf: tool id and column, left to right.
struct StandinShedPlace {
    u8 tool;
    u16 col;
};
constexpr std::array<StandinShedPlace, 10> STANDIN_SHED_PLACES = {{
    {1, 4},    // sickle
    {3, 5},    // hammer
    {4, 6},    // ax
    {16, 7},   // watering can
    {2, 8},    // hoe
    {12, 9},   // grass seeds
    {8, 10},   // turnip seeds
    {7, 11},   // potato seeds
    {6, 12},   // tomato seeds
    {5, 13},   // corn seeds
}};

// Pad steps: a pad word held for a number of frames.
struct StandinPadStep {
    u16 pad;
    u16 frames;
};
constexpr StandinPadStep STANDIN_SHED_FROM_FARM[] = {{JOY_UP, 10}, {JOY_RIGHT, 112}, {JOY_UP, 24}, {0, 120}};
constexpr StandinPadStep STANDIN_SHED_ENTRY_TO_HOE[] = {{JOY_UP, 140}};
constexpr StandinPadStep STANDIN_SHED_HOE_TO_TURNIP[] = {{JOY_RIGHT, 32}, {JOY_UP, 1}};
constexpr StandinPadStep STANDIN_SHED_TURNIP_TO_HOE[] = {{JOY_LEFT, 32}, {JOY_UP, 1}};
constexpr StandinPadStep STANDIN_SHED_HOE_TO_CAN[] = {{JOY_LEFT, 16}, {JOY_UP, 1}};
constexpr StandinPadStep STANDIN_SHED_CAN_TO_HOE[] = {{JOY_RIGHT, 16}, {JOY_UP, 1}};
constexpr StandinPadStep STANDIN_SHED_HOE_TO_FARM[] = {{JOY_DOWN, 170}, {0, 120}};
constexpr StandinPadStep STANDIN_SHED_OUT_TO_FIELD[] = {{JOY_DOWN, 96}};
constexpr StandinPadStep STANDIN_SHED_OUT_TO_WELL[] = {{JOY_DOWN, 16}, {JOY_RIGHT, 4}};
constexpr StandinPadStep STANDIN_SHED_WELL_TO_FIELD[] = {{JOY_DOWN, 80}};
constexpr StandinPadStep STANDIN_SHED_FIELD_TO_SHED[] = {{JOY_UP, 130}, {0, 120}};

// The farm's cells of the shed: its walls (solid) and its door step.
constexpr bool standin_shed_wall(u32 c, u32 r) {
    return c >= STANDIN_SHED_FIRST_COL && c <= STANDIN_SHED_LAST_COL && r >= STANDIN_SHED_FIRST_ROW &&
           r <= STANDIN_SHED_LAST_ROW;
}
constexpr bool standin_shed_door_step(u32 c, u32 r) {
    return c >= STANDIN_SHED_DOOR_FIRST_COL && c <= STANDIN_SHED_DOOR_LAST_COL && r == STANDIN_SHED_DOOR_ROW;
}
constexpr bool standin_shed_well(u32 c, u32 r) {
    return c == STANDIN_SHED_WELL_COL && r == STANDIN_SHED_WELL_ROW;
}

// Adds the shed's map, its records, its exits and the farm door step's tile-table entry to a stand-in
// image (after the world's farm).
void standin_rom_add_shed(RomBuilder& rom);
