// The name-entry screen's exits (bank $80), one per w_name_target: each leaves the screen, stores the
// name where its target keeps it and returns to play, where the area of w_next_map is loaded anew
// to rebuild the picture the screen replaced (the player reappears at w_entry_x, w_entry_y).
#include "game/engine/frame.h"
#include "game/engine/wram_map.h"
#include "game/farm/animal.h"
#include "game/flow/area.h"
#include "game/flow/menu.h"
#include "game/flow/modes.h"
#include "machine/rc.h"

namespace {

constexpr u16 SITE_LEAVE = 0x80F1, SITE_ADD_COW = 0x8414;
constexpr u16 SITE_COW_STORE_A = 0x8166, SITE_COW_STORE_B = 0x81D9;
constexpr u16 BG3_SCROLL_Y = 0x0100;

constexpr u16 EVENT0_COW_A_NAMING = 0x0002;     // exit 1 clears it in word 0
constexpr u16 EVENT5_COW_B_NAMING = 0x000C;     // exit 2 clears them in word 5

// Where a kept name lies, and its glyph words (group g of w_name_glyphs).
struct KeptName {
    u32 name;
    u32 glyphs;
};
constexpr KeptName kept(u32 name, u32 group) {
    return {name, w_name_glyphs + 8 * group};
}

// The steps every exit shares around its store: the screen left first; then the area reload asked
// for and play resumed in free play.
void exit_begin(u8* wram, CpuRegs* cpu) {
    rc_call_long(wram, cpu, SITE_LEAVE, MENU_BANK, menu_leave);
}
void exit_end(u8* wram) {
    wram_wr16(wram, w_state_flags, static_cast<u16>(wram_rd16(wram, w_state_flags) | STATE_AREA_PENDING));
    wram_wr16(wram, w_bg3_scroll_y, BG3_SCROLL_Y);
    wram_wr8(wram, w_mode, MODE_FIELD);
    frame_next_address = FRAME_LOOP_ADDRESS;
}

// The exit of a kept name: its four glyph codes and its glyph words, blanks copied as they are.
void exit_kept_name(u8* wram, CpuRegs* cpu, const KeptName& k) {
    exit_begin(wram, cpu);
    for (u32 i = 0; i < NAME_LETTERS; ++i) {
        const u8 glyph = wram_rd8(wram, w_name_entry + i);
        wram_wr8(wram, k.name + i, glyph);
        wram_wr16(wram, k.glyphs + 2 * i, glyph);
    }
    exit_end(wram);
}

// The exit of a new cow: the cow added and named, then the event bits of its naming cleared. The
// count is left alone (the dealer counted a bought cow when it was paid for, the cow's behaviour a
// calf when it was bred).
void exit_cow(u8* wram, CpuRegs* cpu, u16 kind, u16 site, u32 event_word, u16 bits) {
    exit_begin(wram, cpu);
    cpu->a = kind;
    rc_call_short(wram, cpu, site, menu_cow_name_store);
    wram_wr16(wram, event_word, static_cast<u16>(wram_rd16(wram, event_word) & ~bits));
    exit_end(wram);
}

}  // namespace

const std::array<u32, 7> MENU_EXIT_TABLE = {0x8080ED, 0x80815F, 0x8081D2, 0x808254, 0x8082C6, 0x808338, 0x8083AE};

void menu_exit_player(u8* wram, CpuRegs* cpu) {
    exit_kept_name(wram, cpu, kept(w_player_name, 0));
}
void menu_exit_cow_a(u8* wram, CpuRegs* cpu) {
    exit_cow(wram, cpu, 0, SITE_COW_STORE_A, w_event_word(0), EVENT0_COW_A_NAMING);
}
void menu_exit_cow_b(u8* wram, CpuRegs* cpu) {
    exit_cow(wram, cpu, 1, SITE_COW_STORE_B, w_event_word(5), EVENT5_COW_B_NAMING);
}
void menu_exit_name_1(u8* wram, CpuRegs* cpu) {
    exit_kept_name(wram, cpu, kept(w_name_1, 1));
}
void menu_exit_name_2(u8* wram, CpuRegs* cpu) {
    exit_kept_name(wram, cpu, kept(w_name_2, 2));
}
void menu_exit_name_3(u8* wram, CpuRegs* cpu) {
    exit_kept_name(wram, cpu, kept(w_name_3, 3));
}
void menu_exit_name_4(u8* wram, CpuRegs* cpu) {
    exit_kept_name(wram, cpu, kept(w_name_4, 4));
}

void menu_exit_none(u8* wram, CpuRegs* cpu) {
    exit_begin(wram, cpu);
    exit_end(wram);
}

void menu_cow_name_store(u8* wram, CpuRegs* cpu) {
    rc_call_long(wram, cpu, SITE_ADD_COW, ANIMAL_BANK, animal_add_cow);
    // Only a cow just added is named: with all 12 records in use DP $72 points at no new record.
    if (static_cast<u8>(cpu->a) != 0) return;
    const u32 cow = dp_rd24(wram, cpu, w_src_ptr);
    for (u32 i = 0; i < NAME_LETTERS; ++i)
        rc_write8(wram, (cow + COW_NAME + i) & 0xFFFFFF, wram_rd8(wram, w_name_entry + i));
}
