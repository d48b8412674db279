// Area changes on the real machine: the stand-in cartridge with its sound program running, the
// synthetic map tables, scenes and music tables; frames pass through the game's own V-blank entry,
// and each host frame records the screen's brightness byte.
#pragma once

#include <vector>

#include "base/hooks.h"
#include "game/engine/snd.h"
#include "game/engine/sprite.h"
#include "game/flow/area.h"
#include "game/flow/scene.h"
#include "game/world/pop.h"
#include "ppu/ppu.h"
#include "sound/apu.h"
#include "tests/game/engine_fixture.h"
#include "tests/support/music_rom.h"
#include "tests/support/scene_rom.h"
#include "tests/support/standin_rom.h"
#include "tests/support/tile_rom.h"

// The INIDISP shadow at the start of each host frame, repeats and zeros left out (the joypad read
// clears the byte in every V-blank while pad 1 is idle).
inline std::vector<u8> area_brightness;
inline void area_record_frame(u8* wram) {
    const u8 v = wram_rd8(wram, w_inidisp);
    if (v != 0 && (area_brightness.empty() || area_brightness.back() != v)) area_brightness.push_back(v);
}

class AreaTest : public EngineTest {
protected:
    void SetUp() override {
        rom = standin_rom_build();
        trom_default(rom);
        srom_default(rom);
        mrom_add(rom);
        for (u8 t : {POP_JINGLE_E10_7, POP_JINGLE_E10_8}) mrom_track_like_a(rom, t);  // the house's jingles
        add_rom();
        standin_rom_checksum(rom);
        EngineTest::SetUp();
        wr24(w_snd_source, SND_PROGRAM);
        snd_ipl_upload(wram, &cpu);
        snd_wait_ready(wram, &cpu);
        spr_tiles_reset(wram, &cpu);
        area_brightness.clear();
        host_frame_hook_ptr = area_record_frame;
    }
    void TearDown() override {
        host_frame_hook_ptr = nullptr;
        EngineTest::TearDown();
    }
    // Further ROM data of a test fixture, before the machine starts.
    virtual void add_rom() {}

    // Field scene `n`: record state bits `state`, one packed tile map at VRAM $6000 whose first word
    // is area_first_word(n), the camera free over a 1024-pixel map, and `track` in every season.
    void field_scene(u8 n, u16 state, u8 track = MROM_TRACK_A) {
        SromScene s;
        s.state = state;
        s.class_b = 0;
        s.camera[1] = 768;
        s.camera[3] = 800;
        s.maps = {{0x6000, srom_put(rom, cursor, srom_pack(area_image(n)))}};
        srom_scene(rom, n, s);
        mrom_map_track(rom, n, track);
    }
    // A short-header scene (the overlays) with its tile map at VRAM `vram`.
    void overlay_scene(u8 n, u16 vram) {
        SromScene s;
        s.class_b = 0;
        s.maps = {{vram, srom_put(rom, cursor, srom_pack(area_image(n)))}};
        srom_scene(rom, n, s);
    }
    static std::vector<u8> area_image(u8 n) {
        std::vector<u8> image = srom_pattern(0x800, n);
        image[0] = n;
        image[1] = 0x5A;
        return image;
    }
    static u16 area_first_word(u8 n) { return static_cast<u16>(0x5A00 | n); }
    u16 vram(u32 word) const { return machine->ppu->vram[word & 0x7FFF]; }
    u8 commands() const { return machine->apu->ram[STANDIN_SPC_COMMANDS]; }
    u8 last_command() const { return machine->apu->ram[STANDIN_SPC_LAST_COMMAND]; }

    // The area load of map `n` as the scripted scenes call it.
    void load(u8 n) {
        cpu.a = n;
        area_load(wram, &cpu);
    }

    u32 cursor = SROM_DATA;
};
