// Tool tests: a small synthetic farm field. The tile table gives each field code its tool bits; a
// handful of metatiles carry the cell codes a tool's work leaves, so every change shows in the map's
// cells; the stand-in sound program (running from the farm fixture's set-up) takes the tools' effects.
#pragma once

#include "enhance/link.h"
#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/farm/field_probe.h"
#include "game/farm/tool.h"
#include "game/world/actor.h"
#include "machine/machine.h"
#include "sound/apu.h"
#include "tests/farm/farm_fixture.h"
#include "tests/support/standin_rom.h"
#include "tests/support/tile_rom.h"

// Field codes of the fixture and the tool bits their tile-table entries carry.
constexpr u8 C_PLAIN = 1;       // hoe and seeds
constexpr u8 C_WEED = 3;        // sickle
constexpr u8 C_STONE = 4;       // hammer, one cell
constexpr u8 C_FLAT = 6;        // hammer
constexpr u8 C_TILLED = 7;      // seeds, water
constexpr u8 C_WET = 8;
constexpr u8 C_STUMP = 9;       // ax: 9-12 the four cells of a stump
constexpr u8 C_BOULDER = 13;    // hammer: 13-16 the four cells of a boulder
constexpr u8 C_SEEDS = 30;      // water
constexpr u8 C_SEEDS_WET = 31;
constexpr u8 C_GRASS = 121;     // sickle
constexpr u8 C_ROCK = 50;       // nothing works it
constexpr u8 C_WELL = 240;      // the can fills here
// The codes the fixture's metatiles leave (metatile n -> code).
constexpr u8 C_CUT = 100, C_WEED_CUT = 101, C_GRASS_CUT = 102, C_CORN = 103, C_DUD = 104;
constexpr u8 C_GRASS_SOWN = 105, C_DEAD_GRASS = 106, C_BIG_CLEARED = 107, C_BIG_CLEARED_OFF = 108;
constexpr u8 C_WET_DRAWN = 109, C_POTATO = 110, C_TROUGH_FULL = 111;

constexpr u16 PX = 160, PY = 160;  // the player stands at cell (10, 10) of the 64-wide field
constexpr u8 EFFECT_PLAIN = 21, EFFECT_HIT = 22, SOUND_PARAM = 5;

class ToolTest : public FarmTest {
protected:
    void SetUp() override {
        rom = standin_rom_build();
        trom_default(rom);
        const struct {
            u8 code, bits;
        } entries[] = {{C_PLAIN, 0x22},  {C_WEED, 0x01},   {C_STONE, 0x04},  {C_FLAT, 0x04},
                       {C_TILLED, 0x30}, {C_SEEDS, 0x10},  {C_GRASS, 0x01},  {9, 0x08},
                       {10, 0x08},       {11, 0x08},       {12, 0x08},       {13, 0x04},
                       {14, 0x04},       {15, 0x04},       {16, 0x04},       {C_ROCK, 0},
                       {C_WELL, 0},      {C_WET, 0},       {C_SEEDS_WET, 0}};
        for (const auto& e : entries) trom_info(rom, TROM_INFO, e.code, {0, e.bits, 0, 0xFF});
        // Byte 0 of the watered codes: the metatile that shows them.
        trom_info(rom, TROM_INFO, C_WET, {40, 0, 0, 0xFF});
        trom_info(rom, TROM_INFO, C_SEEDS_WET, {41, 0, 0, 0xFF});
        const struct {
            u16 n;
            u8 size, code;
        } metatiles[] = {{23, 1, C_CUT},        {14, 1, C_WEED_CUT},   {82, 1, C_GRASS_CUT}, {25, 1, C_CORN},
                         {27, 1, C_POTATO},     {235, 1, C_DUD},       {30, 1, C_GRASS_SOWN},
                         {237, 1, C_DEAD_GRASS}, {13, 2, C_BIG_CLEARED}, {223, 2, C_BIG_CLEARED_OFF},
                         {40, 1, C_WET_DRAWN},  {41, 1, C_WET_DRAWN},  {153, 1, C_TROUGH_FULL}};
        for (const auto& m : metatiles) trom_metatile(rom, m.n, {0x40, m.size, m.size, m.code});
        // The nine cells around the player: the row above, the player's row, the row below.
        const i16 area[9][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        for (u32 k = 0; k < 9; ++k) {
            romb_put16(rom, TOOL_AREA_OFFSETS + 4 * k, static_cast<u16>(area[k][0]));
            romb_put16(rom, TOOL_AREA_OFFSETS + 4 * k + 2, static_cast<u16>(area[k][1]));
        }
        more_rom();
        standin_rom_checksum(rom);
        FarmTest::SetUp();
        place();
    }
    // A test fixture's own ROM tables, laid down before the machine starts.
    virtual void more_rom() {}
    // The machine again over the edited ROM, with the stand-in's sound program running as the farm
    // fixture leaves it.
    void restart() {
        start_machine();
        cpu.s = 0x1F00;
        sound_on();
        place();
    }
    void place() {
        wr16(w_spr_tile_uploads, 0xFFFF);
        wr8(w_map_width_class, 4);
        wr24(w_tile_table_ptr, TROM_INFO);
        wr16(w_dma_budget, 0x1800);
        wr16(w_player_x, PX);
        wr16(w_player_y, PY);
        wr8(w_stamina_max, 100);
        wr8(w_stamina, 90);  // well above the first tired pose at half the maximum
        wr8(w_tool_sounds, 0xFF);
        enh_link = EnhGameLink{};
    }

    // The stand-in sound program uploaded to a fresh machine's sound processor.
    void sound_on() {
        wr24(w_snd_source, SND_PROGRAM);
        snd_ipl_upload(wram, &cpu);
        snd_wait_ready(wram, &cpu);
    }
    u8 sound_commands() const { return machine->apu->ram[STANDIN_SPC_COMMANDS]; }
    u8 sound_last_effect() const { return machine->apu->ram[STANDIN_SPC_LAST_PARAM]; }

    // Cell (col, row) of the current map, and relative to the player's cell.
    u32 cell(u32 col, u32 row) const { return w_map_tiles + 64 * row + col; }
    u8 at(i32 dx, i32 dy) const { return rd8(cell(10 + dx, 10 + dy)); }
    void put(i32 dx, i32 dy, u8 code) { wr8(cell(10 + dx, 10 + dy), code); }

    // A use as action state 10 runs it: the start, then effect frames until the entry ends the use
    // (at most `frames`). Returns the effect frames run.
    u32 use(u8 tool, u16 facing = 0, u32 frames = 20) {
        wr8(w_tool_hand, tool);
        wr16(w_player_facing, facing);
        wr16(w_player_action, TOOL_ACTION_USE);
        tool_start_use(wram, &cpu);
        u32 n = 0;
        while (n < frames && rd16(w_player_action) == TOOL_ACTION_USE) {
            tool_apply_effect(wram, &cpu);
            ++n;
        }
        return n;
    }
    // Today's finds already made (the sickle's, the hoe's, the money and the treasure).
    void no_finds() {
        set_event(0, 0x3000);
        set_event(1, 0x0300);
    }
    i32 stamina_spent() const { return 90 - rd8(w_stamina); }
    // The first object slot's animation (the effect sprite spawned first), 0 when none.
    u16 effect(u32 slot = 0) const {
        return (rd8(w_object_slots + 16 * slot) & 1) ? rd16(w_object_slots + 16 * slot + 6) : 0;
    }
    bool actor_in(u32 slot) const { return rd8(w_actors + 64 * slot) != 0; }
};
