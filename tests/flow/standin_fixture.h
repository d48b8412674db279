// The fixture of the stand-in world's tests: the stand-in cartridge with its world on the real
// machine, played through standin_play (the game's entries run whole, a frame draws the picture,
// runs the sound unit and hands over the pad, a watchdog ends a run that hangs), and the steps of a
// day that several tests take.
#pragma once

#include <gtest/gtest.h>

#include "game/farm/tool.h"
#include "game/flow/diary.h"
#include "game/flow/text.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "ppu/ppu.h"
#include "tests/game/engine_fixture.h"
#include "tests/support/standin_play.h"
#include "tests/support/standin_rom.h"
#include "tests/support/standin_world.h"

class StandinTest : public EngineTest {
protected:
    void SetUp() override {
        rom = standin_rom_build();
        standin_rom_add_world(rom);
        add_to_image(rom);
        standin_rom_checksum(rom);
        EngineTest::SetUp();
        standin_play_attach(&cpu);
    }
    // A test's own additions to the image, after the world (the front end, say).
    virtual void add_to_image(RomBuilder&) {}
    void TearDown() override {
        standin_play_detach();
        EngineTest::TearDown();
    }

    bool play(u32 frames, u16 pad = 0) { return standin_play_run(wram, frames, pad); }
    template <typename F>
    bool play_until(F done, u32 frames, u16 pad = 0) {
        return standin_play_until(wram, done, frames, pad);
    }
    bool new_game() { return standin_play_new_game(wram); }
    bool lit() const { return machine->ppu->regs.inidisp == 0x0F; }

    // From the house's start down through the door until the farm is lit.
    bool to_the_farm() {
        return play_until([this] { return rd16(w_player_x) == STANDIN_FARM_ENTRY_X; }, 200, JOY_DOWN) &&
               play_until([this] { return lit(); }, 60);
    }
    // Frames until the open message has been printed up to its choice.
    bool until_choice() {
        return play_until([this] { return rd8(w_msg_flags) == (TEXT_OPEN | TEXT_CHOOSING); }, 600);
    }
    // From the farm up to its door step and into the house, up to the bed, A, and yes to its first
    // question once its choice shows: frames until the next day's house is lit.
    bool to_bed() {
        const u8 day = rd8(w_day);
        return play_until([this] { return rd8(w_map_id) == 21; }, 400, JOY_UP) &&
               play_until([this] { return lit(); }, 60) && play(120, JOY_UP) && play(1, JOY_A) &&
               play_until([this] { return rd8(w_mode) == 2; }, 60) && until_choice() && play(1, JOY_A) &&
               play_until([this, day] { return rd8(w_day) != day && lit(); }, 600);
    }
    // The game's own check of diary slot n in battery RAM (its magic and checksum).
    bool diary_valid(u32 n) {
        wr24(w_src_ptr, n == 0 ? DIARY_SLOT0 : DIARY_SLOT1);
        diary_slot_verify(wram, &cpu);
        return cpu.flag_c != 0;
    }
    // `tool` in hand, Y pressed for a frame, then frames until the use has ended.
    bool use_tool(u8 tool) {
        wr8(w_tool_hand, tool);
        return play(1, JOY_Y) && play(2) &&
               play_until([this] { return rd16(w_player_action) != TOOL_ACTION_USE; }, 120) && play(4);
    }
};
