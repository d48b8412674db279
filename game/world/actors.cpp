// The actor table.
#include "game/engine/wram_map.h"
#include "game/world/world.h"

// Does nothing: no actor is run.
void actor_task(u8*, CpuRegs*) {}

void actor_clear_all(u8* wram, CpuRegs* cpu) {
    for (u32 slot = 0; slot < ACTOR_COUNT; ++slot) {
        const u32 record = w_actors + ACTOR_SIZE * slot;
        dp_wr24(wram, cpu, w_actor_ptr, record);
        // Only each record's first byte is zeroed; w_actor_ptr is left at the last record.
        wram_wr8(wram, record, 0);
    }
    cpu->x = ACTOR_COUNT;
}
