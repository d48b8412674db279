// The current actor: selecting a slot and the accessors of its fields.
#include "game/world/actor.h"

void actor_select_slot(u8* wram, CpuRegs* cpu) {
    // A slot above ACTOR_LAST_SLOT sets carry and leaves w_actor_ptr at the previous record, so
    // the caller must test carry before using the record.
    if (cpu->a > ACTOR_LAST_SLOT) {
        cpu->flag_c = 1;
        return;
    }
    const u16 offset = static_cast<u16>(ACTOR_RECORD_SIZE * cpu->a);
    dp_wr24(wram, cpu, w_actor_ptr, w_actors + offset);
    dp_wr16(wram, cpu, w_scratch, offset);
    cpu->flag_c = 0;
}

void actor_get_byte(u8* wram, CpuRegs* cpu) {
    // Only A's low byte takes the field; its high byte is kept.
    cpu->a = static_cast<u16>((cpu->a & 0xFF00) | actor_rd8(wram, cpu, cpu->y));
}

void actor_get_word(u8* wram, CpuRegs* cpu) {
    cpu->a = actor_rd16(wram, cpu, cpu->y);
}

void actor_put_byte(u8* wram, CpuRegs* cpu, u8 value) {
    actor_wr8(wram, cpu, cpu->y, value);
    // A's low byte mirrors the stored value.
    cpu->a = static_cast<u16>((cpu->a & 0xFF00) | value);
}

void actor_put_a(u8* wram, CpuRegs* cpu) {
    actor_wr8(wram, cpu, cpu->y, static_cast<u8>(cpu->a));
}
