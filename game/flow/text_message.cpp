// The message window: opening and closing a message, and the clean canvas.
#include <array>

#include "game/engine/eng_regs.h"
#include "game/engine/vdma.h"
#include "game/engine/wram_map.h"
#include "game/flow/text.h"

namespace {

// The bytes of the message state zeroed when a message opens.
constexpr std::array<u32, 6> TEXT_STATE_CLEAR = {
    w_text_delay, w_blink_timer, w_text_count, w_msg_answer_max, w_msg_answer, w_text_scratch,
};

constexpr u16 EVENT_MSG_OPEN = 0x4000;      // w_event_flags word 0: a message is open
constexpr u16 STATE_MAP_CLOCK = 0x0020;     // w_state_flags: the map's clock runs
constexpr u8 CLOCK_RUNS = 0x01;
// The w_clock_state bit a message leaves alone: the diary save asked for at the bed. Dropping it
// would cancel the bedtime save without a word when a scripted scene speaks between the bed's
// question and the day change.
constexpr u8 CLOCK_BEDTIME_SAVE = 0x04;
constexpr u16 SCREEN_UPPER_HALF = 128;      // w_player_screen_y up to here: position 2

// The background-3 lines the window at position `pos` moves.
u16 text_window_shift(u8 pos) {
    return static_cast<u16>(256 + static_cast<u16>((pos - 1) * 128));
}

void text_event_bit(u8* wram, bool open) {
    const u32 word = w_event_word(0);
    const u16 v = wram_rd16(wram, word);
    wram_wr16(wram, word, static_cast<u16>(open ? v | EVENT_MSG_OPEN : v & ~EVENT_MSG_OPEN));
}

}  // namespace

void text_message_open(u8* wram, CpuRegs* cpu) {
    const u16 n = cpu->x;
    wram_wr16(wram, w_msg_id, n);
    wram_wr16(wram, w_text_cursor, TEXT_ORIGIN);
    wram_wr16(wram, w_text_index, 0);
    wram_wr8(wram, w_msg_flags, static_cast<u8>(wram_rd8(wram, w_msg_flags) | TEXT_OPEN));
    for (u32 place : TEXT_STATE_CLEAR) wram_wr8(wram, place, 0);
    dp_wr24(wram, cpu, w_msg_ptr, text_read24(wram, MSG_POINTER_TABLE + static_cast<u16>(3 * n)));

    u8 pos = wram_rd8(wram, w_msg_window_pos);
    if (pos == 0) {
        pos = wram_rd16(wram, w_player_screen_y) <= SCREEN_UPPER_HALF ? 2 : 1;
        wram_wr8(wram, w_msg_window_pos, pos);
    }
    wram_wr16(wram, w_bg3_scroll_y, static_cast<u16>(wram_rd16(wram, w_bg3_scroll_y) - text_window_shift(pos)));

    wram_wr8(wram, w_clock_state, static_cast<u8>(wram_rd8(wram, w_clock_state) & CLOCK_BEDTIME_SAVE));
    text_event_bit(wram, true);
}

void text_message_end(u8* wram, CpuRegs* cpu) {
    wram_wr8(wram, w_msg_flags, 0);
    const u8 pos = wram_rd8(wram, w_msg_window_pos);
    wram_wr16(wram, w_bg3_scroll_y, static_cast<u16>(wram_rd16(wram, w_bg3_scroll_y) + text_window_shift(pos)));
    text_vram_upload(wram, cpu);
    if (wram_rd16(wram, w_state_flags) & STATE_MAP_CLOCK)
        wram_wr8(wram, w_clock_state, static_cast<u8>(wram_rd8(wram, w_clock_state) | CLOCK_RUNS));
    text_event_bit(wram, false);
}

void text_vram_upload(u8* wram, CpuRegs* cpu) {
    dp_wr8(wram, cpu, w_dmaq_channel, 6);
    dp_wr8(wram, cpu, w_dmaq_bbus, VDMA_BBUS_VRAM);
    dp_wr24(wram, cpu, w_src_ptr, TEXT_CANVAS_CLEAN);
    cpu->y = TEXT_CANVAS_BYTES;
    cpu->x = TEXT_CANVAS;
    cpu->a = 0x80;
    vdma_queue(wram, cpu);
    dp_wr8(wram, cpu, w_dmaq_channel, 7);
    vdma_unqueue(wram, cpu);
}

void text_flags_set(u8* wram, CpuRegs* cpu) {
    const u8 flags = static_cast<u8>(wram_rd8(wram, w_msg_flags) | cpu->a);
    wram_wr8(wram, w_msg_flags, flags);
    eng_set_a8(cpu, flags);
}
