// The blinking prompts: the page-end and choice glyphs, and the list window's cursor.
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "game/flow/text.h"

namespace {

constexpr u8 BLINK_BLANK = 0x80;  // w_blink_timer: the blank phase
constexpr u8 LIST_LAST_PLACE = 11;  // entries above share the cursor place of entry 11

// Every 20 frames the phase turns and the count starts again; true in the blank phase.
bool text_blink_phase(u8* wram) {
    u8 t = wram_rd8(wram, w_blink_timer);
    if ((t & 0x7F) == TEXT_BLINK_FRAMES) {
        t = static_cast<u8>((t & BLINK_BLANK) ^ BLINK_BLANK);
        wram_wr8(wram, w_blink_timer, t);
    }
    return (t & BLINK_BLANK) != 0;
}

void text_blink_count(u8* wram) {
    wram_wr8(wram, w_blink_timer, static_cast<u8>(wram_rd8(wram, w_blink_timer) + 1));
}

}  // namespace

void text_prompt_blink(u8* wram, CpuRegs* cpu) {
    const u16 glyph = cpu->a;
    cpu->a = text_blink_phase(wram) ? GLYPH_BLANK : glyph;
    text_glyph_draw(wram, cpu);
    text_blink_count(wram);
}

void text_list_cursor_blink(u8* wram, CpuRegs* cpu) {
    cpu->a = text_blink_phase(wram) ? 1 : 0;
    text_list_cursor_draw(wram, cpu);
    text_blink_count(wram);
}

void text_list_cursor_blink_entry(u8* wram, CpuRegs* cpu) {
    text_list_cursor_blink(wram, cpu);
}

void text_list_cursor_draw(u8* wram, CpuRegs* cpu) {
    u8 entry = wram_rd8(wram, w_list_entry);
    if (entry > LIST_LAST_PLACE) entry = LIST_LAST_PLACE;
    cpu->x = rc_read16(wram, LIST_POSITION_TABLE + 2u * entry);
    dp_wr24(wram, cpu, w_src_ptr, (cpu->a & 0xFF) == 1 ? LIST_CURSOR_BLANK : LIST_CURSOR_SHOWN);
    vdma_queue_block(wram, cpu);
}
