// The story introduction and the attract demo (bank $82): their starts and frames.
#include "game/engine/frame.h"
#include "game/engine/wram_map.h"
#include "game/flow/scripted_scene.h"
#include "game/world/actor.h"
#include "game/world/map_tiles.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_INTRO_SPAWN = 0xD1E5, SITE_DEMO_SPAWN = 0xD40F, SITE_DEMO_FARM_STORE = 0xD711;
constexpr u32 CHICKEN_0_BYTES = 8;

// The scene goes on: the next frame at `frame_address`.
void scene_continue(u8* wram, const CpuRegs* cpu, u32 frame_address) {
    dp_wr8(wram, cpu, w_vblank_flag, 0);
    frame_next_address = frame_address;
}

// The scene is over: chicken record 0 cleared (the scene's own) and back to the title in step 9.
void scene_over(u8* wram, const CpuRegs* cpu) {
    for (u32 i = 0; i < CHICKEN_0_BYTES; ++i) wram_wr8(wram, w_chickens + i, 0);
    dp_wr8(wram, cpu, w_title_state, SCENE_TITLE_RETURN_STATE);
    dp_wr16(wram, cpu, w_title_idle, 0);
    frame_next_address = SCENE_TITLE_RETURN_ADDRESS;
}

bool event_bit(const u8* wram, u32 word, u16 bit) {
    return (wram_rd16(wram, w_event_word(word)) & bit) != 0;
}

}  // namespace

void scene_intro_start(u8* wram, CpuRegs* cpu) {
    scene_state_reset(wram, cpu, SCENE_INTRO_RECORD);
    scene_init_with_farm(wram, cpu);
    actor_spawn_call(wram, cpu, actor_spawn, SITE_INTRO_SPAWN, SCENE_ACTOR_SLOT, SCENE_SCRIPT_GROUP, SCENE_INTRO_SCRIPT);
    scene_map_enter(wram, cpu);
    scene_intro_frame(wram, cpu);
}

void scene_intro_frame(u8* wram, CpuRegs* cpu) {
    scene_world_frame(wram, cpu);
    if (!event_bit(wram, 1, EVENT1_SCENE_OVER)) {
        scene_continue(wram, cpu, SCENE_INTRO_FRAME_ADDRESS);
        return;
    }
    scene_over(wram, cpu);
}

void scene_demo_start(u8* wram, CpuRegs* cpu) {
    scene_state_reset(wram, cpu, SCENE_DEMO_RECORD);
    scene_init_with_farm(wram, cpu);
    u8 v = wram_rd8(wram, w_demo_scene);
    if (v >= SCENE_DEMO_PARAMS.size()) v = 0;
    actor_spawn_call(wram, cpu, actor_spawn, SITE_DEMO_SPAWN, SCENE_ACTOR_SLOT, SCENE_SCRIPT_GROUP, SCENE_DEMO_PARAMS[v]);
    wram_wr8(wram, w_demo_scene, v + 1u < SCENE_DEMO_PARAMS.size() ? static_cast<u8>(v + 1) : 0);
    scene_map_enter(wram, cpu);
    scene_demo_frame(wram, cpu);
}

void scene_demo_frame(u8* wram, CpuRegs* cpu) {
    scene_world_frame(wram, cpu);
    if (!event_bit(wram, 1, EVENT1_SCENE_OVER) && !event_bit(wram, 3, EVENT3_DEMO_OVER)) {
        scene_continue(wram, cpu, SCENE_DEMO_FRAME_ADDRESS);
        return;
    }
    // A demo that ends on the farm keeps the field it made there.
    if (dp_rd8(wram, cpu, w_map_id) <= MAP_FARM_LAST)
        rc_call_short(wram, cpu, SITE_DEMO_FARM_STORE, map_farm_store_current);
    scene_over(wram, cpu);
}
