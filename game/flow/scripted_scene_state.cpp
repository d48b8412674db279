// The scripted scenes' shared steps (bank $82): the throw-away game state, the farm, the first map
// and a frame of the world.
#include "game/engine/frame.h"
#include "game/engine/nmi.h"
#include "game/engine/snd_request.h"
#include "game/engine/wram_map.h"
#include "game/flow/area.h"
#include "game/flow/scripted_scene.h"
#include "game/flow/title.h"
#include "game/world/actor.h"
#include "game/world/map_tiles.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_INIT = 0xD0F5, SITE_FARM_STORE = 0xD111, SITE_ACTOR_TASK = 0xD11F;
constexpr u16 SITE_PICK = 0xD12B, SITE_AREA_LOAD = 0xD133, SITE_VBLANK_WAIT = 0xD13D, SITE_TASKS = 0xD14E;

constexpr u8 SCENE_HOUR = 6;
constexpr u8 TOOLS_BYTE_0 = 0x8F;
constexpr u16 PLAYER_UNDER_CONTROL = 0x0001, PLAYER_CARRIES = 0x0002;
constexpr u16 BG3_SCROLL_Y = 0x0100;
constexpr u32 EVENT_WORDS_KEPT_FIRST = 5, EVENT_WORDS_KEPT_LAST = 12;  // words 5-12 cleared too
constexpr u32 SEED_GRASS = 0, SEED_CORN = 1, SEED_TOMATO = 2, SEED_TURNIP = 4;

}  // namespace

void scene_state_reset(u8* wram, CpuRegs* cpu, const SceneRecord& r) {
    // The fade values are stored before nmi_fade_out runs. Its return site is entry - 3, so for
    // the intro ($D1C0) the call site is $D1BD.
    dp_wr8(wram, cpu, w_fade_from, 15);
    dp_wr8(wram, cpu, w_fade_frames, 3);
    dp_wr8(wram, cpu, w_fade_to, 1);
    // The fade returns to the scene's start entry as its call site: the record's entry word.
    rc_call_long(wram, cpu, static_cast<u16>(r.entry - 3), NMI_BANK, nmi_fade_out);

    wram_wr16(wram, w_hour, SCENE_HOUR);  // the hour and the minute step in one store
    wram_wr8(wram, w_clock_frames, 0);
    dp_wr8(wram, cpu, w_title_state, 1);
    // w_fade_to is cleared once the fade-out has returned.
    dp_wr8(wram, cpu, w_fade_to, 0);

    // This clears words 0-3 and 13-15. Word 3 then takes the record's value ($0108 intro, $0008
    // demo), and words 5-12 are cleared by the loop below. Word 4 is not written here.
    for (u32 word : SCENE_FLAG_WORDS) wram_wr16(wram, word, 0);
    wram_wr16(wram, w_event_word(3), r.event_word);
    for (u32 k = EVENT_WORDS_KEPT_FIRST; k <= EVENT_WORDS_KEPT_LAST; ++k) wram_wr16(wram, w_event_word(k), 0);
    // Only the intro (keep_flag 0) clears w_map60_scene; the demo leaves it as it was.
    if (r.keep_flag == 0) wram_wr8(wram, w_map60_scene, 0);

    // Tools byte 0 is always $8F, and byte 1 comes from the record ($88 intro, $EC demo).
    wram_wr8(wram, w_tools_owned + 0, TOOLS_BYTE_0);
    wram_wr8(wram, w_tools_owned + 1, r.tools_byte);
    wram_wr8(wram, w_tools_owned + 2, 0);
    wram_wr8(wram, w_tools_owned + 3, 0);
    wram_wr8(wram, w_tool_hand, 0);
    wram_wr8(wram, w_tool_bag, 0);

    // Both scenes get grass and turnip seeds. The intro also gets corn and tomato, while the demo
    // instead clears the script pad and its frame count.
    wram_wr8(wram, w_seed_bags + SEED_GRASS, 1);
    wram_wr8(wram, w_seed_bags + SEED_TURNIP, 1);
    if (r.keep_flag != 0) {
        wram_wr16(wram, w_script_pad, 0);
        wram_wr16(wram, w_script_pad_frames, 0);
    } else {
        wram_wr8(wram, w_seed_bags + SEED_CORN, 1);
        wram_wr8(wram, w_seed_bags + SEED_TOMATO, 1);
    }

    wram_wr16(wram, w_player_anim_state, 0);
    dp_wr16(wram, cpu, w_player_flags, PLAYER_UNDER_CONTROL);
    dp_wr16(wram, cpu, w_player_action, 0);
    dp_wr16(wram, cpu, w_player_facing, 0);
    wram_wr16(wram, w_player_dir, 0);
    wram_wr16(wram, w_player_anim, 0);

    wram_wr8(wram, w_clock_state, 0);
    wram_wr8(wram, w_season, 0);
    wram_wr8(wram, w_item_carried, 0);
    // Clearing PLAYER_CARRIES from the value set above leaves w_player_flags at $0001.
    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) & ~PLAYER_CARRIES));
    wram_wr16(wram, w_cows_fed, 0);
    wram_wr16(wram, w_feeders_full, 0);
}

// The tables are cleared by scene_init_run before the initial farm field is stored, and the BG3
// scroll is set to $100 last.
void scene_init_with_farm(u8* wram, CpuRegs* cpu) {
    rc_call_short(wram, cpu, SITE_INIT, scene_init_run);
    rc_call_short(wram, cpu, SITE_FARM_STORE, map_farm_store_initial);
    wram_wr16(wram, w_bg3_scroll_y, BG3_SCROLL_Y);
}

// w_next_map is read only after the actor's turn, because the script sets it there. w_map_id is
// set before the music pick, and A is reloaded with the map for area_load.
void scene_map_enter(u8* wram, CpuRegs* cpu) {
    rc_call_long(wram, cpu, SITE_ACTOR_TASK, ACTOR_BANK, actor_task);
    const u8 map = wram_rd8(wram, w_next_map);
    dp_wr8(wram, cpu, w_map_id, map);
    rc_call_long(wram, cpu, SITE_PICK, SND_PICK_BANK, snd_music_pick_for_map);
    cpu->a = wram_rd8(wram, w_next_map);
    rc_call_long(wram, cpu, SITE_AREA_LOAD, AREA_BANK, area_load);
}

void scene_world_frame(u8* wram, CpuRegs* cpu) {
    // The title's idle count is held at 0 on every scene frame.
    dp_wr16(wram, cpu, w_title_idle, 0);
    // This waits until w_vblank_flag is set. scene_continue clears the flag, so every frame waits
    // for its own V-blank.
    while (dp_rd8(wram, cpu, w_vblank_flag) == 0)
        nmi_enter(wram, cpu, SITE_VBLANK_WAIT, static_cast<u8>(cpu->p | CPU_P_M));
    // The DMA budget is refilled before the frame tasks spend it.
    dp_wr16(wram, cpu, w_dma_budget, FRAME_DMA_BUDGET);
    frame_tasks_run(wram, cpu, SITE_TASKS);
}
