// Starting actors from the ROM's script directory, freeing one and clearing the table.
#include <array>

#include "game/engine/sprite.h"
#include "game/world/actor.h"

namespace {

constexpr u16 SITE_FREE_RELEASE = 0x81BE;

// The fields the initialisers clear, in the order they clear them.
constexpr std::array<u16, 7> ACTOR_INIT_NEW_BYTES = {ACTOR_FLAGS, ACTOR_DIR_MASK, ACTOR_DX, ACTOR_DY,
                                                     ACTOR_STEP_PERIOD, ACTOR_STEP_TIMER, ACTOR_CONTACT};
constexpr std::array<u16, 5> ACTOR_INIT_NEW_WORDS = {ACTOR_WAIT, ACTOR_X, ACTOR_Y, ACTOR_SPRITE,
                                                     ACTOR_SPRITE_FLAGS};
constexpr std::array<u16, 5> ACTOR_INIT_KEEP_BYTES = {ACTOR_DIR_MASK, ACTOR_DX, ACTOR_DY, ACTOR_STEP_PERIOD,
                                                      ACTOR_STEP_TIMER};

// What tells the three spawn entries apart: where the body keeps its two scratch pointers, the
// initialiser it runs and the return addresses its two inner calls push.
struct ActorSpawnVariant {
    u32 directory_scratch;  // DP place of the directory pointer
    u32 group_scratch;      // DP place of the group's script table pointer
    RcRoutine init;
    u16 select_return;      // pushed by the long call of the slot selection
    u16 init_return;        // pushed by the short call of the initialiser
    bool from_script;       // the new script pointer goes to DP $C9-$CB
};

constexpr ActorSpawnVariant SPAWN_PLAIN = {w_src_ptr, w_script_ptr, actor_init_new, 0x809D, 0x80EA, false};
constexpr ActorSpawnVariant SPAWN_AT = {w_src_ptr, w_script_ptr, actor_init_new, 0x80FE, 0x814B, false};
constexpr ActorSpawnVariant SPAWN_FROM_SCRIPT = {w_dst_ptr, w_anim_ptr, actor_init_keep, 0x8044, 0x8095, true};

// The 3 bytes at a 24-bit address into a direct-page pointer; the pointer.
u32 copy_pointer(u8* wram, const CpuRegs* cpu, u32 from, u32 to_dp) {
    u32 p = 0;
    for (u32 i = 0; i < 3; ++i) {
        const u8 b = rc_read8(wram, (from + i) & 0xFFFFFF);
        dp_wr8(wram, cpu, to_dp + i, b);
        p |= static_cast<u32>(b) << (8 * i);
    }
    return p;
}

// The common body: A = slot, X = group, Y = script number. False when the slot was refused.
bool actor_spawn_core(u8* wram, CpuRegs* cpu, const ActorSpawnVariant& v) {
    const u16 group = cpu->x, script = cpu->y;
    rc_call_long(wram, cpu, static_cast<u16>(v.select_return - 3), ACTOR_BANK, actor_select_slot);
    if (cpu->flag_c) return false;
    dp_wr16(wram, cpu, w_scratch, group);
    dp_wr16(wram, cpu, w_scratch + 2, script);
    const u32 directory = copy_pointer(wram, cpu, ACTOR_SCRIPT_DIRECTORY, v.directory_scratch);
    const u32 table = copy_pointer(wram, cpu, directory + 3u * group, v.group_scratch);
    const u16 start = rc_read16(wram, (table + 2u * script) & 0xFFFFFF);
    const u8 bank = static_cast<u8>(table >> 16);
    actor_wr16(wram, cpu, ACTOR_SCRIPT, start);
    actor_wr8(wram, cpu, ACTOR_SCRIPT + 2, bank);
    if (v.from_script) dp_wr24(wram, cpu, w_script_ptr, (static_cast<u32>(bank) << 16) | start);
    rc_call_short(wram, cpu, static_cast<u16>(v.init_return - 2), v.init);
    cpu->x = 2;
    cpu->flag_c = 0;
    return true;
}

// The plain spawns end alike: the slot number into the record.
bool actor_spawn_numbered(u8* wram, CpuRegs* cpu, const ActorSpawnVariant& v) {
    const u16 slot = cpu->a;
    if (!actor_spawn_core(wram, cpu, v)) return false;
    actor_wr8(wram, cpu, ACTOR_SLOT, static_cast<u8>(slot));
    cpu->a = slot;
    cpu->y = ACTOR_SLOT;
    return true;
}

}  // namespace

void actor_init_new(u8* wram, CpuRegs* cpu) {
    actor_wr8(wram, cpu, ACTOR_IN_USE_FIELD, 1);
    for (u16 f : ACTOR_INIT_NEW_BYTES) actor_wr8(wram, cpu, f, 0);
    for (u16 f : ACTOR_INIT_NEW_WORDS) actor_wr16(wram, cpu, f, 0);
    cpu->a = 0;
    cpu->y = ACTOR_INIT_NEW_WORDS.back();
}

void actor_init_keep(u8* wram, CpuRegs* cpu) {
    actor_wr8(wram, cpu, ACTOR_IN_USE_FIELD, 1);
    actor_wr8(wram, cpu, ACTOR_FLAGS, ACTOR_SHOWN);
    for (u16 f : ACTOR_INIT_KEEP_BYTES) actor_wr8(wram, cpu, f, 0);
    actor_wr16(wram, cpu, ACTOR_WAIT, 0);
    cpu->a = 0;
    cpu->y = ACTOR_WAIT;
}

void actor_spawn(u8* wram, CpuRegs* cpu) {
    actor_spawn_numbered(wram, cpu, SPAWN_PLAIN);
}

void actor_spawn_at(u8* wram, CpuRegs* cpu) {
    if (!actor_spawn_numbered(wram, cpu, SPAWN_AT)) return;
    actor_wr16(wram, cpu, ACTOR_X, wram_rd16(wram, w_front_x));
    const u16 y = wram_rd16(wram, w_front_y);
    actor_wr16(wram, cpu, ACTOR_Y, y);
    cpu->a = y;
    cpu->y = ACTOR_Y;
}

void actor_spawn_from_script(u8* wram, CpuRegs* cpu) {
    actor_spawn_core(wram, cpu, SPAWN_FROM_SCRIPT);
}

void actor_free(u8* wram, CpuRegs* cpu) {
    actor_select_slot(wram, cpu);
    if (cpu->flag_c) return;
    actor_wr8(wram, cpu, ACTOR_IN_USE_FIELD, 0);
    dp_wr16(wram, cpu, w_spr_record, actor_rd16(wram, cpu, ACTOR_SPRITE));
    rc_call_long(wram, cpu, SITE_FREE_RELEASE, SPR_BANK, spr_release);
}

void actor_clear_all(u8* wram, CpuRegs* cpu) {
    for (u16 slot = 0; slot < ACTOR_SLOT_COUNT; ++slot) {
        cpu->a = slot;
        actor_select_slot(wram, cpu);
        actor_wr8(wram, cpu, ACTOR_IN_USE_FIELD, 0);
    }
    cpu->x = ACTOR_SLOT_COUNT;
}
