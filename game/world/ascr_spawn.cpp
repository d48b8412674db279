// Starting scripts from inside an instruction: restarting the running actor with another script,
// and starting the pets' scripts.
#include "game/world/actor.h"

namespace {

constexpr u16 SITE_RESPAWN = 0xC2A8, SITE_SPAWN_PET = 0xC2D6;
constexpr u16 RESPAWN_RUN_STEPS = 32;

// Script s of group 0 into `slot` (actor_spawn_from_script: that actor is current afterwards).
void ascr_spawn_group0(u8* wram, CpuRegs* cpu, u16 slot, u16 script, u16 site) {
    actor_spawn_call(wram, cpu, actor_spawn_from_script, site, slot, 0, script);
}

}  // namespace

constexpr std::array<SpawnChoice, 1> ASCR_SPAWN_CHOICES_A = {{{64, 60, 0x0010, 0x0001}}};
constexpr std::array<SpawnChoice, 2> ASCR_SPAWN_CHOICES_B = {{{42, 65, 0x0008, 0x0004}, {84, 70, 0, 0}}};
constexpr std::array<SpawnChoice, 3> ASCR_SPAWN_CHOICES_C = {
    {{42, 61, 0x0004, 0x0002}, {84, 69, 0x0004, 0x0008}, {126, 67, 0, 0}}};

void ascr_spawn_slot22(u8* wram, CpuRegs* cpu, u16 script) {
    ascr_spawn_group0(wram, cpu, ACTOR_SLOT_PET_A, script, SITE_SPAWN_PET);
}

void ascr_spawn_slot23(u8* wram, CpuRegs* cpu, u16 script) {
    ascr_spawn_group0(wram, cpu, ACTOR_SLOT_PET_B, script, SITE_SPAWN_PET);
}

// Only the low byte of value is compared. Choices are tried in order, and the first whose bound is
// 256 or more, or above v, spawns its script in pet A's slot and then clears and sets its bits in
// w_pet_state. With bounds 42, 84 and 126 and v = 50, the second choice wins; if none qualifies,
// nothing is spawned.
void ascr_spawn_by_threshold(u8* wram, CpuRegs* cpu, u16 value, std::span<const SpawnChoice> choices) {
    const u8 v = static_cast<u8>(value);
    for (const SpawnChoice& c : choices) {
        if (c.bound < 256 && c.bound <= v) continue;
        ascr_spawn_slot22(wram, cpu, c.script);
        // A choice with both masks zero leaves w_pet_state untouched.
        if (c.clear != 0 || c.set != 0)
            wram_wr16(wram, w_pet_state, static_cast<u16>((wram_rd16(wram, w_pet_state) & ~c.clear) | c.set));
        return;
    }
}

void ascr_respawn_self(u8* wram, CpuRegs* cpu, u16 script) {
    ascr_spawn_group0(wram, cpu, actor_rd8(wram, cpu, ACTOR_SLOT), script, SITE_RESPAWN);
}

// Directions 0 to 3 pick base + dir, so base 40 with dir 2 gives script 42; any other direction
// falls back to base.
void ascr_respawn_self_dir(u8* wram, CpuRegs* cpu, u16 base) {
    const u8 dir = actor_rd8(wram, cpu, ACTOR_DIR);
    ascr_respawn_self(wram, cpu, static_cast<u16>(dir < 4 ? base + dir : base));
}

void ascr_respawn_toward_player(u8* wram, CpuRegs* cpu, u16 script) {
    wram_wr8(wram, w_pet_b_timer, 0);
    ascr_respawn_self(wram, cpu, script);
    // Written after the respawn, so the mask and step count go to the freshly started record.
    actor_wr8(wram, cpu, ACTOR_DIR_MASK, ascr_mask_toward_player(wram, cpu));
    actor_wr8(wram, cpu, ACTOR_STEPS_LEFT, RESPAWN_RUN_STEPS);
}

// Picks the axis with the larger distance, and ties go to y. An actor above the player gives 1,
// below gives 2, left gives 4 and right gives 8. For an actor at (100, 50) and the player at (130,
// 60), dx is -30 and dy is -10, so the result is 4.
u8 ascr_mask_toward_player(u8* wram, CpuRegs* cpu) {
    const u16 ex = static_cast<u16>(actor_rd16(wram, cpu, ACTOR_X) - dp_rd16(wram, cpu, w_player_x));
    const u16 ey = static_cast<u16>(actor_rd16(wram, cpu, ACTOR_Y) - dp_rd16(wram, cpu, w_player_y));
    // The magnitude of 0x8000 stays 0x8000.
    const auto magnitude = [](u16 d) { return static_cast<u16>(d & 0x8000 ? -d : d); };
    if (magnitude(ey) < magnitude(ex)) return ex & 0x8000 ? 4 : 8;
    return ey & 0x8000 ? 1 : 2;
}

void ascr_head_for_player(u8* wram, CpuRegs* cpu, bool away) {
    constexpr u32 LEFT_OF = w_scratch + 4, ABOVE = w_scratch + 6;  // DP $82, $84
    dp_wr16(wram, cpu, LEFT_OF, 0);
    dp_wr16(wram, cpu, ABOVE, 0);
    ascr_abs_diff(wram, cpu, actor_rd16(wram, cpu, ACTOR_X), dp_rd16(wram, cpu, w_player_x), w_scratch, LEFT_OF);
    ascr_abs_diff(wram, cpu, actor_rd16(wram, cpu, ACTOR_Y), dp_rd16(wram, cpu, w_player_y), w_scratch + 2, ABOVE);
    actor_wr8(wram, cpu, ACTOR_STEPS_LEFT, RESPAWN_RUN_STEPS);
    // When away is set, 1 and 2 are swapped, as are 4 and 8; for example, toward 4 becomes 8.
    const u8 toward = ascr_mask_toward_player(wram, cpu);
    // Away is the other direction of the same axis: down and up, right and left swap.
    const u8 mask = away ? static_cast<u8>(toward & 0x05 ? toward << 1 : toward >> 1) : toward;
    actor_wr8(wram, cpu, ACTOR_DIR_MASK, mask);
}
