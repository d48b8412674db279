// The name-entry screen on the real machine: the stand-in cartridge with its sound program, scene 95,
// a small letter grid of three pages, the font of the text tests, the cursor's sprite animation and
// a field map to come back to. Frames pass through the game's V-blank entry; a pad script hands the
// host one joypad word per frame.
#pragma once

#include <deque>

#include "game/engine/frame.h"
#include "game/flow/diary.h"
#include "game/flow/front_draw.h"
#include "game/flow/menu.h"
#include "game/flow/text.h"
#include "machine/bus.h"
#include "tests/flow/area_fixture.h"
#include "tests/support/text_rom.h"
#include "tests/support/world_rom.h"

// The pad words of the next host frames; 0 once they run out.
inline std::deque<u16> menu_pads;
inline void menu_pad_frame(u8* wram) {
    area_record_frame(wram);
    u16 pad = 0;
    if (!menu_pads.empty()) {
        pad = menu_pads.front();
        menu_pads.pop_front();
    }
    bus_set_joypads(pad, 0);
}

class MenuTest : public AreaTest {
protected:
    static constexpr u8 MAP_BACK = 5;  // the area the exits reload
    static constexpr u16 LETTER_CELL[4] = {0x4000, 0x4010, 0x4020, 0x4030};
    static constexpr u16 RUN_VRAM = 0x3040, RUN_TILE = 0x0120;

    void add_rom() override {
        cursor = 0x938000;  // past the font
        text_rom_add(rom);
        world = wrom_new(rom);
        wrom_sprite_anim(world, MENU_CURSOR_ANIM);
        overlay_scene(MENU_SCENE, 0x7000);
        mrom_map_track(rom, MENU_SCENE, MROM_TRACK_A);
        field_scene(MAP_BACK, STATE_CLOCK_MAP, MROM_TRACK_B);
        // Page 0: cell 0 letter 10 (Right to 1), cell 1 letter 11 (Down to the end, cell 2), cell 2
        // the end (Right to 3), cell 3 to page 1; page 1: cell 0 letter 20; page 2 empty.
        const NameGridCell page0[] = {
            {40, 68, 0, 0, 1, 0, 10, 0}, {56, 68, 2, 1, 1, 0, 11, 0}, {56, 84, 2, 1, 3, 2, 0, NAME_KIND_END},
            {72, 84, 3, 3, 3, 2, 0, 2}};
        const NameGridCell page1[] = {{48, 76, 0, 0, 0, 0, 20, 0}};
        put_cells(0, page0);
        put_cells(1, page1);
        for (u16 p = 0; p < 4; ++p) romb_put16(rom, NAME_LETTER_VRAM + 2 * p, LETTER_CELL[p]);
        romb_put16(rom, FRONT_NAME_RUN_VRAM, RUN_VRAM);
        romb_put16(rom, FRONT_NAME_RUN_TILE, RUN_TILE);
        romb_put16(rom, FRONT_NAME_RUN_COUNT, 2);
        for (u16 i = 0; i < MENU_CGRAM_HALF_BYTES; ++i) {
            romb_put8(rom, MENU_CGRAM_LOW + i, static_cast<u8>(i));
            romb_put8(rom, MENU_CGRAM_HIGH + i, static_cast<u8>(0x7F - i / 2));
        }
    }
    void SetUp() override {
        AreaTest::SetUp();
        menu_pads.clear();
        host_frame_hook_ptr = menu_pad_frame;
    }
    void TearDown() override {
        bus_set_joypads(0, 0);
        AreaTest::TearDown();
    }
    template <size_t N>
    void put_cells(u8 page, const NameGridCell (&cells)[N]) {
        for (size_t n = 0; n < N; ++n)
            romb_put_bytes(rom, NAME_GRID_TABLES[page] + 8u * n, {reinterpret_cast<const u8*>(&cells[n]), 8});
    }

    // In play on MAP_BACK, lit, track B playing, asking for a name of `target`.
    void in_play(u8 target) {
        wr8(w_map_id, MAP_BACK);
        wr8(w_next_map, MAP_BACK);
        wr16(w_entry_x, 136);
        wr16(w_entry_y, 120);
        wr8(w_hour, 8);
        wr8(w_inidisp, 0x0F);
        wr8(w_music_request, MROM_TRACK_B);
        wr8(w_music_current, MROM_TRACK_B);
        wr16(w_state_flags, STATE_CLOCK_MAP | 0x0001);
        wr8(w_mode, MODE_FIELD);
        wr8(w_name_target, target);
        wr8(w_vblank_flag, 1);  // as the frame loop leaves it
    }
    // Taps: each word held for one frame, then one frame of nothing.
    static void tap(std::initializer_list<u16> keys) {
        for (u16 k : keys) {
            menu_pads.push_back(k);
            menu_pads.push_back(0);
        }
    }
    // `n` frames of the screen.
    void frames(u32 n) {
        for (u32 i = 0; i < n; ++i) menu_frame(wram, &cpu);
    }
    int glyph_at(u16 cell) const { return text_rom_glyph_at(machine->ppu->vram, cell); }
    std::array<u8, 4> bytes4(u32 at) const { return {rd8(at), rd8(at + 1), rd8(at + 2), rd8(at + 3)}; }
    std::array<u16, 4> words4(u32 at) const { return {rd16(at), rd16(at + 2), rd16(at + 4), rd16(at + 6)}; }

    WorldRom world;
};
