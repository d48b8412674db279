// The interactions of the house and its doors: the bed, walking out by the door, the rest and the
// sound pause.
#include "game/engine/snd.h"
#include "game/engine/snd_request.h"
#include "game/engine/wram_map.h"
#include "game/farm/events.h"
#include "game/farm/player.h"
#include "game/farm/stamina.h"
#include "game/farm/tool.h"
#include "game/world/interact.h"
#include "game/world/interact_places.h"
#include "machine/rc.h"

namespace {

constexpr u16 MSG_BED_SLEEP_AND_SAVE = 10, MSG_BED_SLEEP = 12;
constexpr u16 EVENT10_BED_OFF = 0x0010;      // w_event_flags word 10 bit 4: the bed does nothing
constexpr u16 EVENT6_EVENING_SCENE = 0x001F; // word 6 bits 0-4: a scripted evening follows the bed
constexpr u16 EVENT2_IN_BED = 0x0800;        // word 2 bit 11: the bed tells the scripts
constexpr u16 EVENT2_GOOD_NIGHT = 0x1000;    // word 2 bit 12: a script lets the day change begin
constexpr u8 CLOCK_DAY_CHANGE = 0x02, CLOCK_SAVE = 0x04;  // w_clock_state
constexpr u16 FACING_UP = 1, FACING_LEFT = 3;
constexpr u16 POSE_ASLEEP = 78;
constexpr u8 BED_WALK_FRAMES = 22, BED_EVENING_WALK_FRAMES = 30;
// Kept in w_interaction_step beside the step number once the first question was answered yes: the
// day change then saves the diary even when an evening scene's script has reset the clock state
// between the question and the day change.
constexpr u8 BED_SAVE_ASKED = 0x80;
constexpr u8 EXIT_WALK_FRAMES = 32;
constexpr u16 EXIT_TILE = 194;
constexpr u16 PLAYER_RESTING = 0x0020;       // w_player_flags bit 5
constexpr i8 REST_STAMINA = 12;
constexpr u8 PAUSE_EFFECT = 36, PAUSE_EFFECT_PARAM = 7, PAUSE_FRAMES = 120;
constexpr u16 SITE_REST_STAMINA = 0xE4E1, SITE_PAUSE_EFFECT = 0xE510, SITE_PAUSE_TOOL_SOUND = 0xE51A;

void clock_set(u8* wram, u8 bits) {
    wram_wr8(wram, w_clock_state, static_cast<u8>(wram_rd8(wram, w_clock_state) | bits));
}

void bed_day_change(u8* wram, u8 step) {
    clock_set(wram, (step & BED_SAVE_ASKED) ? CLOCK_DAY_CHANGE | CLOCK_SAVE : CLOCK_DAY_CHANGE);
}

}  // namespace

void interact_bed(u8* wram, CpuRegs* cpu) {
    if (event_has(wram, 10, EVENT10_BED_OFF)) {
        interact_end(wram, cpu);
        return;
    }
    const u8 step = wram_rd8(wram, w_interaction_step);
    switch (step & ~BED_SAVE_ASKED) {
    case 0:
        if (wram_rd16(wram, w_probe_tiles) != wram_rd16(wram, w_probe_tiles + 2)) {
            interact_end(wram, cpu);
            return;
        }
        interact_show_message(wram, cpu, MSG_BED_SLEEP_AND_SAVE);
        wram_wr8(wram, w_interaction_step, 1);
        return;
    case 1:
        if (interact_message_open(wram, cpu)) return;
        if (wram_rd8(wram, w_msg_answer) == 0) {
            wram_wr8(wram, w_interaction_step, 3 | BED_SAVE_ASKED);
            clock_set(wram, CLOCK_SAVE);
        } else {
            interact_show_message(wram, cpu, MSG_BED_SLEEP);
            wram_wr8(wram, w_interaction_step, 2);
        }
        return;
    case 2:
        if (interact_message_open(wram, cpu)) return;
        if (wram_rd8(wram, w_msg_answer) == 0)
            wram_wr8(wram, w_interaction_step, 3);
        else
            interact_end(wram, cpu);
        return;
    case 3:
        if (!event_has(wram, 6, EVENT6_EVENING_SCENE)) {
            interact_set_action(wram, cpu, PLAYER_ACT_WALK, FACING_LEFT);
            if (!interact_count_to(wram, cpu, BED_WALK_FRAMES)) return;
            interact_set_pose(wram, cpu, POSE_ASLEEP);
            bed_day_change(wram, step);
        } else {
            event_set(wram, cpu, 2, EVENT2_IN_BED);
            interact_set_action(wram, cpu, PLAYER_ACT_WALK, FACING_LEFT);
            if (!interact_count_to(wram, cpu, BED_EVENING_WALK_FRAMES)) return;
            wram_wr8(wram, w_interaction_step, static_cast<u8>(4 | (step & BED_SAVE_ASKED)));
            interact_set_pose(wram, cpu, POSE_ASLEEP);
        }
        return;
    case 4:
        if (event_has(wram, 2, EVENT2_GOOD_NIGHT)) bed_day_change(wram, step);
        return;
    default:
        return;
    }
}

void interact_walk_to_exit(u8* wram, CpuRegs* cpu) {
    if (wram_rd8(wram, w_interaction_step) == 0) {
        interact_set_action(wram, cpu, PLAYER_ACT_SCRIPT_STEP, FACING_UP);
        if (interact_count_to(wram, cpu, EXIT_WALK_FRAMES)) interact_next_step(wram, cpu);
    } else if (wram_rd8(wram, w_interaction_step) == 1) {
        wram_wr16(wram, w_probe_tiles, EXIT_TILE);
        wram_wr16(wram, w_probe_tiles + 2, EXIT_TILE);
        interact_end(wram, cpu);
    }
}

void interact_restore_stamina(u8* wram, CpuRegs* cpu) {
    dp_wr16(wram, cpu, w_player_flags, static_cast<u16>(dp_rd16(wram, cpu, w_player_flags) | PLAYER_RESTING));
    dp_wr16(wram, cpu, w_player_action, PLAYER_ACT_JUMP);
    interact_end(wram, cpu);
    stamina_change_by(wram, cpu, SITE_REST_STAMINA, REST_STAMINA);
}

void interact_sound_pause(u8* wram, CpuRegs* cpu) {
    cpu->a = PAUSE_EFFECT;
    cpu->x = PAUSE_EFFECT_PARAM;
    cpu->y = PAUSE_FRAMES;
    rc_call_long(wram, cpu, SITE_PAUSE_EFFECT, SND_BANK, snd_effect_play_wait);
    wram_wr8(wram, w_tool_sounds, 0);
    rc_call_long(wram, cpu, SITE_PAUSE_TOOL_SOUND, TOOL_BANK, tool_sound_update);
    interact_end(wram, cpu);
}
