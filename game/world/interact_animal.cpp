// Taking a farm animal away: it walks off, its record is freed and the head count drops.
#include "game/farm/animal.h"
#include "game/world/actor.h"
#include "game/world/interact.h"

namespace {

constexpr u16 SITE_REMOVE_SPAWN = 0xF2C4, SITE_REMOVE_RECORD = 0xF2D1;
constexpr u8 REMOVED_STEP = 4;

}  // namespace

constexpr std::array<AnimalKind, 2> ANIMAL_KINDS = {{
    {w_sale_chicken_slot, ACTOR_SLOT_FIRST_CHICKEN, 36, animal_chicken_ptr, w_chicken_count},
    {w_sale_cow_slot, ACTOR_SLOT_FIRST_COW, 34, animal_cow_ptr, w_cow_count},
}};

void interact_remove_animal(u8* wram, CpuRegs* cpu, const AnimalKind& kind) {
    const u8 slot = wram_rd8(wram, kind.slot_place);
    actor_spawn_call(wram, cpu, actor_spawn_from_script, SITE_REMOVE_SPAWN, slot, 0, kind.leave_script);
    // A slot byte beyond the table names no animal: its spawn was refused, and no record is touched.
    if (!cpu->flag_c) {
        cpu->a = static_cast<u16>(slot - kind.slot_base);
        rc_call_long(wram, cpu, SITE_REMOVE_RECORD, ANIMAL_BANK, kind.record);
        rc_write8(wram, dp_rd24(wram, cpu, w_src_ptr), 0);
        wram_wr8(wram, kind.count_place, static_cast<u8>(wram_rd8(wram, kind.count_place) - 1));
    }
    wram_wr8(wram, w_interaction_step, REMOVED_STEP);
    wram_wr8(wram, w_interaction_sub, 0);
}
