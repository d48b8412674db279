// The two scenes the title plays by themselves (bank $82): the story introduction, started from the
// title menu's third entry, and the attract demo, started after 600 idle frames on the title.
//
// Both build a throw-away game (spring, 6:00, a fixed set of tools and seeds, the story flags
// cleared; nothing of a diary is loaded or saved), put the farm's initial field in place, place one
// scripted actor in slot 0 (script group 71) that drives the whole scene, enter the map the script
// names and then run the ordinary frame tasks of play until a story flag says the scene is over.
// Then the title takes over again at $82:D871 in its step 9. The demo plays one of twelve variants
// per showing, in turn.
#pragma once

#include <array>

#include "base/types.h"
#include "machine/cpu.h"

constexpr u8 SCENE_SCRIPT_BANK = 0x82;

constexpr u32 SCENE_INTRO_START_ADDRESS = 0x82D1C0;
constexpr u32 SCENE_INTRO_FRAME_ADDRESS = 0x82D347;
constexpr u32 SCENE_DEMO_START_ADDRESS = 0x82D3C7;
constexpr u32 SCENE_DEMO_FRAME_ADDRESS = 0x82D6C9;
constexpr u32 SCENE_TITLE_RETURN_ADDRESS = 0x82D871;  // the title's idle check
constexpr u8 SCENE_TITLE_RETURN_STATE = 9;

// The scripted actor: slot 0, group 71.
constexpr u16 SCENE_ACTOR_SLOT = 0;
constexpr u16 SCENE_SCRIPT_GROUP = 71;
constexpr u16 SCENE_INTRO_SCRIPT = 0;

// The end of a scene: w_event_flags word 1 bit 2 (both scenes), word 3 bit 7 (the demo too).
constexpr u16 EVENT1_SCENE_OVER = 0x0004;
constexpr u16 EVENT3_DEMO_OVER = 0x0080;

// What sets one scene's game apart.
struct SceneRecord {
    u16 entry;       // low 16 bits of the scene's start entry: the return address of its fade-out
    u16 event_word;  // w_event_flags word 3
    u8 tools_byte;   // w_tools_owned byte 1
    u8 keep_flag;    // not 0: the demo's variant of the reset
};
static_assert(sizeof(SceneRecord) == 6);
constexpr SceneRecord SCENE_INTRO_RECORD = {0xD1C0, 0x0108, 0x88, 0};
constexpr SceneRecord SCENE_DEMO_RECORD = {0xD3C7, 0x0008, 0xEC, 1};

// w_event_flags words 0-3 and 13-15, cleared by the reset.
constexpr std::array<u32, 7> SCENE_FLAG_WORDS = {0x7F1F5A, 0x7F1F5C, 0x7F1F5E, 0x7F1F60,
                                                 0x7F1F74, 0x7F1F76, 0x7F1F78};
// The scripted actor's script for demo variant 0-11.
constexpr std::array<u8, 12> SCENE_DEMO_PARAMS = {2, 4, 6, 7, 9, 11, 13, 17, 21, 23, 25, 27};

// The fade-out and the scene's game state (the record's event word, tools and seeds).
void scene_state_reset(u8* wram, CpuRegs* cpu, const SceneRecord& record);
// The picture and the object tables cleared; the farm's initial field stored.
void scene_init_with_farm(u8* wram, CpuRegs* cpu);
// One actor turn (the script names the map), then the area load of w_next_map with its music.
void scene_map_enter(u8* wram, CpuRegs* cpu);
// One frame of the world: V-blank, the DMA budget, the 15 frame tasks of play.
void scene_world_frame(u8* wram, CpuRegs* cpu);

// Entries $82:D1C0 and $82:D347: the story introduction's start (through its first frame) and frames.
void scene_intro_start(u8* wram, CpuRegs* cpu);
void scene_intro_frame(u8* wram, CpuRegs* cpu);
// Entries $82:D3C7 and $82:D6C9: the attract demo's start and frames.
void scene_demo_start(u8* wram, CpuRegs* cpu);
void scene_demo_frame(u8* wram, CpuRegs* cpu);
