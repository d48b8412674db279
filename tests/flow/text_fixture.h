// The text engine and the field modes on the real machine: the stand-in cartridge with its sound
// program running (so effects go through the port protocol and are counted by the program) and the
// synthetic text ROM; glyphs reach VRAM through the real DMA at each frame's flush.
#pragma once

#include <initializer_list>

#include "game/engine/snd.h"
#include "game/engine/vdma.h"
#include "game/flow/flow.h"
#include "game/flow/modes.h"
#include "game/flow/text.h"
#include "machine/bus.h"
#include "ppu/ppu.h"
#include "sound/apu.h"
#include "tests/game/engine_fixture.h"
#include "tests/support/standin_rom.h"
#include "tests/support/text_rom.h"

// Messages every text test can open.
enum : u16 {
    MSG_LINE = 1,      // 10, 11, two spaces, 12, end
    MSG_END_ONLY = 2,  // end
    MSG_PAGES = 3,     // 20, 21, page end, 23, end
    MSG_CHOICE = 4,    // 30, choice of 5
    MSG_STRING = 5,    // string 1 (4 characters), end
    MSG_NUMBER = 6,    // filled in by the number tests: number n v, end
    MSG_SCRIPT = 7,    // 40, end
    MSG_SCRIPT_PAGE = 8,  // page end, 41, end
};
constexpr u32 NAME_GLYPHS_AT = 0x7E08D5;  // string 1: the first stored name

class TextTest : public EngineTest {
protected:
    void SetUp() override {
        rom = standin_rom_build();
        text_rom_add(rom);
        text_rom_message(rom, MSG_LINE, {10, 11, GLYPH_BLANK, GLYPH_BLANK, 12, TEXT_END});
        text_rom_message(rom, MSG_END_ONLY, {TEXT_END});
        text_rom_message(rom, MSG_PAGES, {20, 21, GLYPH_PROMPT, 23, TEXT_END});
        text_rom_message(rom, MSG_CHOICE, {30, TEXT_CHOICE, 5});
        text_rom_message(rom, MSG_STRING, {TEXT_STRING, 4, 1, TEXT_END});
        text_rom_message(rom, MSG_SCRIPT, {40, TEXT_END});
        text_rom_message(rom, MSG_SCRIPT_PAGE, {GLYPH_PROMPT, 41, TEXT_END});
        for (u16 k = 0; k < 11; ++k) text_rom_message(rom, TEXT_ROM_LIST_MESSAGE + k, {50, TEXT_END});
        text_rom_string(rom, 1, NAME_GLYPHS_AT);
        add_rom();
        standin_rom_checksum(rom);
        EngineTest::SetUp();
        wr24(w_snd_source, SND_PROGRAM);
        snd_ipl_upload(wram, &cpu);
        snd_wait_ready(wram, &cpu);
    }
    // Further ROM data of a test fixture, before the machine starts.
    virtual void add_rom() {}

    // One frame of play as far as the window goes: the text task, the field mode, then the
    // V-blank's flush of the queued transfers. The pad words are this frame's.
    void frame(u16 held = 0, u16 pressed = 0) {
        wr16(w_joy1_held, held);
        wr16(w_joy1_pressed, pressed);
        wr16(w_joy1_repeat, pressed);
        wr16(w_dma_budget, 0x1800);
        text_task(wram, &cpu);
        mode_dispatch(wram, &cpu);
        vdma_flush(wram, &cpu);
    }
    void frames(u32 n, u16 held = 0) {
        for (u32 i = 0; i < n; ++i) frame(held);
    }
    void open(u16 message, u8 mode = MODE_MESSAGE, u8 pos = 1) {
        wr8(w_mode, mode);
        wr8(w_msg_window_pos, pos);
        cpu.x = message;
        text_message_open(wram, &cpu);
    }
    void call(RcRoutine routine, u16 a) {
        cpu.a = a;
        routine(wram, &cpu);
    }

    u16 vram(u16 word) const { return machine->ppu->vram[word & 0x7FFF]; }
    // The glyph whose tiles stand at `cell` (text_rom_glyph_at).
    int glyph_at(u16 cell) const { return text_rom_glyph_at(machine->ppu->vram, cell); }
    void clear_vram() {
        for (u16& w : machine->ppu->vram) w = 0;
    }

    // Effects and commands the sound program has taken, and the last one's number.
    u8 sound_commands() const { return machine->apu->ram[STANDIN_SPC_COMMANDS]; }
    u8 last_effect() const { return machine->apu->ram[STANDIN_SPC_LAST_PARAM]; }
    u8 flags() const { return rd8(w_msg_flags); }
};
