// Farm-life tests: the engine's machine conventions, and the game's own random generator seeded in
// work RAM so that the draws a routine makes come out as a test scripts them.
#pragma once

#include <initializer_list>
#include <vector>

#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/world/pop.h"
#include "tests/game/engine_fixture.h"
#include "tests/support/music_rom.h"
#include "tests/support/scene_rom.h"
#include "tests/support/standin_rom.h"

// One draw of the generator as a routine makes it: rng_range(n) for n > 0, hit when it gives 0;
// rng_next for n = 0, hit when the byte is 0.
struct RngDraw {
    u8 n;
    bool hit;
};

// A state of w_rng_state from which the next draws come out as listed (searched with the game's
// own routines on a scratch work RAM).
u32 rng_state_for(std::initializer_list<RngDraw> draws);
// A state of w_rng_state whose next rng_next gives `byte`.
u32 rng_state_for_byte(u8 byte);

class FarmTest : public EngineTest {
protected:
    void SetUp() override {
        // The new day ends in the area change into the house: every map plays silence, the stand-in's
        // sound program answers the other music requests, and the house is a small scene.
        mrom_add(rom);
        for (u8 map = 0; map < 96; ++map) mrom_map_track(rom, map, SND_TRACK_SILENCE);
        mrom_track_like_a(rom, SND_TRACK_FESTIVAL);
        for (u8 t : {POP_JINGLE_E10_7, POP_JINGLE_E10_8}) mrom_track_like_a(rom, t);  // the house's jingles
        romb_put_bytes(rom, SND_PROGRAM, standin_sound_program());
        srom_default(rom);
        u32 cursor = SROM_DATA;
        SromScene house;
        house.class_b = 0;
        house.maps = {{0x6000, srom_put(rom, cursor, srom_pack(std::vector<u8>(64, 0)))}};
        srom_scene(rom, 21, house);
        EngineTest::SetUp();
        wr24(w_snd_source, SND_PROGRAM);
        snd_ipl_upload(wram, &cpu);
        snd_wait_ready(wram, &cpu);
        wr16(w_spr_tile_uploads, 0xFFFF);  // an empty sprite-tile list, as reset leaves it
    }
    void seed(std::initializer_list<RngDraw> draws) { wr24(w_rng_state, rng_state_for(draws)); }
    void seed_byte(u8 byte) { wr24(w_rng_state, rng_state_for_byte(byte)); }
    u16 event(u32 k) const { return rd16(w_event_word(k)); }
    void set_event(u32 k, u16 v) { wr16(w_event_word(k), v); }
};
