// The player's buttons: which one acts in a frame, and what each chooses to do. A hands the faced
// tile to the map's tile events (or sets the pet down, dismounts, puts an animal or an item down), B
// runs or jumps, Y starts the tool in hand, X swaps the tools, Select opens its message, R and L
// call the pets.
#include "game/engine/rng.h"
#include "game/farm/player.h"
#include "game/farm/tool.h"
#include "game/world/actor.h"
#include "game/world/coll.h"
#include "game/world/tile_event.h"
#include "machine/bus.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_FRONT = 0xC21B, SITE_PROPS = 0xC229, SITE_Y_RANDOM = 0xC0B5, SITE_Y_TOOL = 0xC0D4;
constexpr u16 SITE_B_TILES = 0xC12E, SITE_B_ACTORS = 0xC13D, SITE_PET_ACTORS = 0xC156;
constexpr u16 SITE_SIDE_TILES = 0xC1A0, SITE_SIDE_ACTORS = 0xC1B8, SITE_DISMOUNT_SPAWN = 0xC1E0;
constexpr u16 SITE_TILE_EVENT = 0xC205;

// The buttons in PLAYER_BUTTON_ORDER with their handlers.
struct ButtonHandler {
    u16 mask;
    RcRoutine handler;
};
constexpr ButtonHandler player_button_handlers[7] = {
    {JOY_A, player_press_a}, {JOY_B, player_press_b}, {JOY_SELECT, player_press_select},
    {JOY_X, player_press_x}, {JOY_R, player_press_r}, {JOY_L, player_press_l},
    {JOY_Y, player_press_y},
};

// Select, X, R, L and Y do nothing while an item is held, while mounted or while the pet is carried.
constexpr u16 BUTTONS_REFUSED = PLAYER_FLAG_HOLDING | PLAYER_FLAG_MOUNTED | PLAYER_FLAG_CARRY_PET;
constexpr u16 EVENT7_PET_B_CALLS = 0x0100, EVENT7_PET_A_CALLS = 0x0080;
constexpr u16 EVENT3_NO_TOOLS = 0x8000;

constexpr u16 POSE_CATCH = 139;
constexpr u16 PROP_JUMP_LOW = 0x20, PROP_JUMP_HIGH = 0x40, PROP_BLOCKS_PET = 0x1F;
constexpr u16 JUMP_REACH_LOW = 28, JUMP_REACH_HIGH = 33, JUMP_ACTOR_REACH = 32, NEAR_REACH = 16;
constexpr u16 FRONT_OFFSET = 7;
constexpr u16 SELECT_PROPS = 2, SELECT_TILE = 0;
constexpr u16 CODE_NO_PET = 255, CODE_NO_PET_AHEAD = 225, CODE_ANIMAL_PEN = 245;
constexpr u16 EXIT_CODE_FIRST = 192, EXIT_CODE_LAST = 207;
constexpr u16 MOUNT_SLOT = 23, MOUNT_SCRIPT = 20;

// Where a carried pet may be set down: distance in tiles, offset in pixels.
struct PetProbe {
    u16 distance, offset;
};
constexpr PetProbe PLAYER_PET_DROP_PROBES[3] = {{0, 7}, {1, 10}, {1, 0}};

// The sides to step off a mount by facing: the first, then the second.
constexpr u16 PLAYER_SIDESTEP_DIRS[4][2] = {{2, 3}, {3, 2}, {0, 1}, {0, 1}};

bool refused(const u8* wram, const CpuRegs* cpu) {
    return (player_flags(wram, cpu) & BUTTONS_REFUSED) != 0;
}

bool is_exit(u16 code) {
    return code >= EXIT_CODE_FIRST && code <= EXIT_CODE_LAST;
}

// A long call of a collision probe in direction `dir`: its A.
u16 probe(u8* wram, CpuRegs* cpu, u16 site, RcRoutine routine, u16 dir) {
    cpu->a = dir;
    rc_call_long(wram, cpu, site, COLL_BANK, routine);
    return cpu->a;
}

void probe_setup(u8* wram, CpuRegs* cpu, u16 reach) {
    cpu->a = reach;
    player_probe_setup(wram, cpu);
}

// Sets the carried pet down one tile ahead when there is room.
void set_pet_down(u8* wram, CpuRegs* cpu) {
    probe_setup(wram, cpu, NEAR_REACH);
    if (probe(wram, cpu, SITE_PET_ACTORS, coll_probe_actors_ahead, player_facing(wram, cpu)) != 0) return;
    for (u32 i = 0; i < 3; ++i) {
        const PetProbe& p = PLAYER_PET_DROP_PROBES[i];
        player_front_tile_props(wram, cpu, p.distance, p.offset, SELECT_PROPS);
        if (cpu->a & PROP_BLOCKS_PET) return;
        if (cpu->x == CODE_NO_PET || (i == 2 && cpu->x == CODE_NO_PET_AHEAD)) return;
    }
    if (is_exit(cpu->x)) return;
    wram_wr16(wram, w_pet_x, wram_rd16(wram, w_front_x));
    wram_wr16(wram, w_pet_y, wram_rd16(wram, w_front_y));
    wram_wr8(wram, w_pet_maps, dp_rd8(wram, cpu, w_map_id));
    player_set_action(wram, cpu, PLAYER_ACT_SET_PET_DOWN);
    player_drop_flags(wram, cpu, PLAYER_FLAG_CARRY_PET);
}

// Whether side `side` is free to step off the mount to.
bool side_free(u8* wram, CpuRegs* cpu, u16 side) {
    wram_wr16(wram, w_player_dir, side);
    probe_setup(wram, cpu, NEAR_REACH);
    if (probe(wram, cpu, SITE_SIDE_TILES, coll_probe_tile_ahead, side) != 0) return false;
    if (is_exit(dp_rd16(wram, cpu, w_probe_code_1)) || is_exit(dp_rd16(wram, cpu, w_probe_code_2))) return false;
    dp_wr16(wram, cpu, w_probe_reach, NEAR_REACH);
    return probe(wram, cpu, SITE_SIDE_ACTORS, coll_probe_actors_ahead, side) == 0;
}

// Steps off the mount to the first free side; the mount stays behind as an actor.
void dismount(u8* wram, CpuRegs* cpu) {
    u16 facing = player_facing(wram, cpu);
    if (facing > 3) facing = 0;
    for (u16 side : PLAYER_SIDESTEP_DIRS[facing]) {
        if (!side_free(wram, cpu, side)) continue;
        player_set_action(wram, cpu, PLAYER_ACT_DISMOUNT);
        wram_wr16(wram, w_front_x, dp_rd16(wram, cpu, w_player_x));
        wram_wr16(wram, w_front_y, dp_rd16(wram, cpu, w_player_y));
        actor_spawn_call(wram, cpu, actor_spawn_at, SITE_DISMOUNT_SPAWN, MOUNT_SLOT, 0, MOUNT_SCRIPT);
        wram_wr16(wram, w_probe_tiles, 0);
        wram_wr16(wram, w_probe_tiles + 2, 0);
        wram_wr8(wram, w_pet_b_timer, 0);
        return;
    }
    dp_wr16(wram, cpu, w_player_facing, facing);
    wram_wr16(wram, w_player_dir, facing);
}

// Runs the handler of the first button of `buttons` in PLAYER_BUTTON_ORDER.
void run_first(u8* wram, CpuRegs* cpu, u16 buttons) {
    for (const ButtonHandler& b : player_button_handlers) {
        if (buttons & b.mask) {
            b.handler(wram, cpu);
            return;
        }
    }
}

}  // namespace

void player_scan_buttons(u8* wram, CpuRegs* cpu) {
    if (player_flags(wram, cpu) & PLAYER_FLAG_SCRIPT_PAD) {
        player_scan_script_pad(wram, cpu);
        return;
    }
    const u16 pressed = wram_rd16(wram, w_joy1_pressed);
    if (player_action(wram, cpu) == PLAYER_ACT_SPOT_IDLE) {
        if (pressed & JOY_Y) player_press_y(wram, cpu);
        return;
    }
    if (pressed & JOY_A) {
        player_press_a(wram, cpu);
        return;
    }
    if (player_flags(wram, cpu) & PLAYER_FLAG_RESTING) return;
    if (wram_rd16(wram, w_joy1_held) & JOY_B) {
        player_press_b(wram, cpu);
        return;
    }
    run_first(wram, cpu, static_cast<u16>(pressed & (JOY_SELECT | JOY_X | JOY_R | JOY_L | JOY_Y)));
}

void player_scan_script_pad(u8* wram, CpuRegs* cpu) {
    run_first(wram, cpu, wram_rd16(wram, w_script_pad));
}

void player_press_select(u8* wram, CpuRegs* cpu) {
    if (!refused(wram, cpu)) player_set_action(wram, cpu, PLAYER_ACT_SELECT);
}

void player_press_x(u8* wram, CpuRegs* cpu) {
    if (!refused(wram, cpu)) player_set_action(wram, cpu, PLAYER_ACT_SWAP_TOOLS);
}

void player_press_r(u8* wram, CpuRegs* cpu) {
    if (!refused(wram, cpu) && (wram_rd16(wram, w_event_word(7)) & EVENT7_PET_B_CALLS))
        player_set_action(wram, cpu, PLAYER_ACT_CALL_PET_B);
}

void player_press_l(u8* wram, CpuRegs* cpu) {
    if (!refused(wram, cpu) && (wram_rd16(wram, w_event_word(7)) & EVENT7_PET_A_CALLS))
        player_set_action(wram, cpu, PLAYER_ACT_CALL_PET_A);
}

void player_press_y(u8* wram, CpuRegs* cpu) {
    if (refused(wram, cpu)) return;
    switch (player_action(wram, cpu)) {
    case PLAYER_ACT_SPOT_IDLE:
        player_set_action(wram, cpu, PLAYER_ACT_SPOT_BEGIN);
        return;
    case PLAYER_ACT_SPOT_WAIT:
        player_set_action(wram, cpu, PLAYER_ACT_SPOT_IDLE);
        return;
    case PLAYER_ACT_SPOT_CUE:
        player_set_action(wram, cpu, PLAYER_ACT_SPOT_END);
        wram_wr16(wram, w_player_anim, static_cast<u16>(POSE_CATCH + player_random(wram, cpu, SITE_Y_RANDOM, 3)));
        return;
    default:
        break;
    }
    if (wram_rd16(wram, w_event_word(3)) & EVENT3_NO_TOOLS) return;
    if (wram_rd8(wram, w_tool_hand) == 0) return;
    player_set_action(wram, cpu, PLAYER_ACT_USE_TOOL);
    rc_call_long(wram, cpu, SITE_Y_TOOL, TOOL_BANK, tool_start_use);
}

void player_press_b(u8* wram, CpuRegs* cpu) {
    if (player_flags(wram, cpu) & PLAYER_FLAG_CARRY_PET) {
        player_set_action(wram, cpu, PLAYER_ACT_RUN);
        return;
    }
    player_front_tile_props(wram, cpu, 0, FRONT_OFFSET, SELECT_PROPS);
    const u16 props = cpu->a;
    if (!(props & (PROP_JUMP_LOW | PROP_JUMP_HIGH))) {
        player_set_action(wram, cpu, PLAYER_ACT_RUN);
        return;
    }
    u16 reach = JUMP_REACH_LOW;
    if (!(props & PROP_JUMP_LOW)) {
        // Bit 9 stays set even when the jump falls back to a run below; the next jump's end clears it.
        player_set_flags(wram, cpu, PLAYER_FLAG_HIGH_JUMP);
        reach = JUMP_REACH_HIGH;
    }
    probe_setup(wram, cpu, reach);
    if (probe(wram, cpu, SITE_B_TILES, coll_probe_tile_ahead, player_facing(wram, cpu)) != 0) {
        player_set_action(wram, cpu, PLAYER_ACT_RUN);
        return;
    }
    dp_wr16(wram, cpu, w_probe_reach, JUMP_ACTOR_REACH);
    const bool actor = probe(wram, cpu, SITE_B_ACTORS, coll_probe_actors_ahead, player_facing(wram, cpu)) != 0;
    player_set_action(wram, cpu, actor ? PLAYER_ACT_RUN : PLAYER_ACT_JUMP);
}

void player_press_a(u8* wram, CpuRegs* cpu) {
    const u16 flags = player_flags(wram, cpu);
    if (flags & PLAYER_FLAG_CARRY_PET) {
        set_pet_down(wram, cpu);
        return;
    }
    if (flags & PLAYER_FLAG_MOUNTED) {
        dismount(wram, cpu);
        return;
    }
    if (wram_rd16(wram, w_event_word(3)) & PLAYER_SMALL_ANIMAL) {
        player_front_tile_props(wram, cpu, 0, FRONT_OFFSET, SELECT_TILE);
        if (cpu->x == CODE_ANIMAL_PEN) player_set_action(wram, cpu, PLAYER_ACT_PUT_ANIMAL);
        return;
    }
    if (flags & PLAYER_FLAG_HOLDING) {
        player_set_action(wram, cpu, PLAYER_ACT_PUT_DOWN);
        return;
    }
    player_front_tile_props(wram, cpu, 0, FRONT_OFFSET, SELECT_PROPS);
    rc_call_long(wram, cpu, SITE_TILE_EVENT, TILE_EVENT_BANK, map_tile_event);
}

void player_front_tile_props(u8* wram, CpuRegs* cpu, u16 distance, u16 offset, u16 selector) {
    cpu->a = distance;
    cpu->x = offset;
    cpu->y = offset;
    rc_call_long(wram, cpu, SITE_FRONT, FIELD_FRONT_BANK, field_front_position);
    cpu->x = wram_rd16(wram, w_front_x);
    cpu->y = wram_rd16(wram, w_front_y);
    cpu->a = selector;
    rc_call_long(wram, cpu, SITE_PROPS, FIELD_PROBE_BANK, field_tile_props_at);
}

void player_probe_setup(u8* wram, CpuRegs* cpu) {
    dp_wr16(wram, cpu, w_probe_x, dp_rd16(wram, cpu, w_player_x));
    dp_wr16(wram, cpu, w_probe_y, dp_rd16(wram, cpu, w_player_y));
    dp_wr16(wram, cpu, w_probe_reach, cpu->a);
    dp_wr16(wram, cpu, w_probe_reach_x, 0);
    dp_wr16(wram, cpu, w_probe_reach_y, 0);
}
