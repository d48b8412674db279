// The pause menu's state and what it reads of the game: the tools' shed places and names, the
// seed badges, the Animals list and whether the player can change tools now.
#include <cstdio>
#include <cstring>

#include "enhance/enh.h"
#include "enhance/link.h"
#include "enhance/pause.h"
#include "game/engine/wram_map.h"
#include "game/farm/animal.h"
#include "game/farm/item.h"
#include "game/farm/tool.h"
#include "host/launcher/launcher.h"
#include "machine/rc.h"
#include "machine/wram.h"

// Shared by drawing, footer and pointer code. pause_reset puts it back to all zeros.
PauseMenuState pause_state = {};

namespace {

constexpr u8 MODE_FIELD = 1;
constexpr u16 ACTION_LAST_FREE = 2, ACTION_TOOL_SWAP = 9;
constexpr u8 SEEDS_PER_BAG = 9;

}  // namespace

const char* pause_tr(const char* english) {
    // Without a translate service the English text is returned unchanged.
    return launcher_services.translate != nullptr ? launcher_services.translate(english) : english;
}

void pause_set_message(const char* english) {
    // Stores the translated text, cut to the message buffer's size. inventory_lines shows it until
    // something clears message[0].
    std::snprintf(pause_state.message, sizeof pause_state.message, "%s", pause_tr(english));
}

bool pause_can_change_tools(const u8* wram) {
    const u16 action = wram_rd16(wram, w_player_action);
    // Tools can change only in a running game, in field mode, with the player action at most 2 or
    // exactly 9, and with nothing carried.
    return enh_game_in_progress(wram) && wram_rd8(wram, w_mode) == MODE_FIELD &&
           (action <= ACTION_LAST_FREE || action == ACTION_TOOL_SWAP) && wram_rd8(wram, w_item_carried) == 0;
}

PauseShedBit pause_shed_bit(u8 tool) {
    // Each tool has an 8-byte record. Bytes 6 and 7 give the byte index into the owned-tools bits
    // and the mask within it.
    const u32 record = TOOL_SHED_RECORDS + 8u * tool;
    return {rc_read8(mach_wram, record + 6), rc_read8(mach_wram, record + 7)};
}

bool pause_tool_in_shed(u8 tool) {
    const PauseShedBit b = pause_shed_bit(tool);
    // A zero mask means the tool has no shed place, so it never counts as in the shed.
    return b.mask != 0 && (wram_rd8(mach_wram, w_tools_owned + b.index) & b.mask) != 0;
}

const char* pause_tool_name(u8 tool) {
    if (tool == TOOL_CHICKEN_FEED) return "Chicken Feed";
    if (tool == TOOL_COW_FEED) return "Cow Feed";
    for (const PauseShedCell& cell : TOOL_SHED_LAYOUT)
        if (cell.tool == tool && tool != 0) return cell.name;
    return "?";
}

i32 pause_seed_bag(u8 tool) {
    if (tool == TOOL_GRASS_SEEDS) return 0;
    // Bag 0 is grass; bags 1 onward follow corn through turnip in tool order, so TOOL_CORN_SEEDS +
    // 2 is bag 3.
    if (tool >= TOOL_CORN_SEEDS && tool <= TOOL_TURNIP_SEEDS) return 1 + tool - TOOL_CORN_SEEDS;
    return -1;
}

u32 pause_seed_badge_count(i32 bag) {
    const u32 count = wram_rd8(mach_wram, w_seed_bags + static_cast<u32>(bag));
    // With the setting off, the badge shows bags, not seeds.
    if (!enh_settings->OneSeedAtATime) return count;
    if (count == 0) return 0;
    // A counter from a damaged diary can pass the bag's seeds: the badge then shows 0.
    const u32 used = enh_link.seeds_used[bag];
    // Remaining seeds are bags × 9 minus those used: 2 bags with 5 used give 13.
    return count * SEEDS_PER_BAG > used ? count * SEEDS_PER_BAG - used : 0;
}

i32 pause_animals_list(i32 out[PAUSE_COWS + PAUSE_CHICKENS]) {
    i32 n = 0;
    for (i32 i = 0; i < PAUSE_COWS; ++i)
        if (wram_rd8(mach_wram, w_cows + 16u * static_cast<u32>(i)) != 0) out[n++] = i;
    for (i32 i = 0; i < PAUSE_CHICKENS; ++i)
        if (wram_rd8(mach_wram, w_chickens + 8u * static_cast<u32>(i)) != 0) out[n++] = PAUSE_COWS + i;
    return n;
}

i32 pause_last_row() {
    // Without the crop bag, the last cursor row is the one above the bag row.
    return enh_settings->CropBag ? PAUSE_ROW_BAG : PAUSE_ROW_BAG - 1;
}

bool pause_can_open() {
    return enh_game_in_progress(mach_wram);
}

void pause_open() {
    PauseMenuState& s = pause_state;
    s.open = 1;
    s.message[0] = 0;
    // Clearing the message and clamping tab and row makes the menu open in a valid state.
    pause_make_valid();
}

void pause_make_valid() {
    PauseMenuState& s = pause_state;
    if (s.tab < 0 || s.tab >= PAUSE_TAB_COUNT) s.tab = PAUSE_TAB_INVENTORY;
    // Only the row is clamped; the column is left as it was.
    if (s.row > pause_last_row() || s.row < PAUSE_ROW_TOP) s.row = 0;
}

bool pause_is_open() {
    return pause_state.open != 0;
}

void pause_reset() {
    pause_state = PauseMenuState{};
    pause_portraits_forget();
}

void pause_before_frame_loop(u8* wram, const CpuRegs& cpu) {
    // The flag is cleared before the update, so each tool change causes exactly one sound update.
    // The update works on a copy of the registers with d set to 0.
    if (!pause_state.tool_changed) return;
    pause_state.tool_changed = 0;
    CpuRegs regs = cpu;
    regs.d = 0;
    tool_sound_update(wram, &regs);
}
