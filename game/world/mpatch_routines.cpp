// Per-map tile patches: the fourteen patch routines.
#include "game/engine/wram_map.h"
#include "game/farm/events.h"
#include "game/world/map_tiles.h"
#include "game/world/mpatch.h"
#include "machine/rc.h"

namespace {

// Call-site address for set_cell's map_set_cell call.
constexpr u16 SITE_SET_CELL = 0xACB9;

// Bit b of event word k (Ek.b); the mask is cut to 16 bits, so b must stay below 16.
bool e(const u8* wram, u32 k, u32 b) { return event_has(wram, k, static_cast<u16>(1u << b)); }
// Bit b of w_state_flags (S.b).
bool s(const u8* wram, u32 b) { return (wram_rd16(wram, w_state_flags) & (1u << b)) != 0; }

void regs(CpuRegs* cpu, u16 a, u16 x, u16 y) {
    cpu->a = a;
    cpu->x = x;
    cpu->y = y;
}
void draw(u8* wram, CpuRegs* cpu, u16 m, u16 x, u16 y) {
    regs(cpu, m, x, y);
    mpatch_draw(wram, cpu);
}
// `m` at (x, y) with A, X and Y kept (mpatch_draw_args).
void draw_kept(u8* wram, CpuRegs* cpu, u16 m, u16 x, u16 y) {
    regs(cpu, m, x, y);
    mpatch_draw_args(wram, cpu);
}
// The same, then its cell values.
void draw_cells(u8* wram, CpuRegs* cpu, u16 m, u16 x, u16 y) {
    // draw_kept leaves A, X and Y as given, so mpatch_set_cells gets the same metatile and
    // position.
    draw_kept(wram, cpu, m, x, y);
    mpatch_set_cells(wram, cpu);
}
void set_patch(u8* wram, CpuRegs* cpu, u16 set, u16 patch, u16 mode) {
    // A = patch, X = set, Y = mode, the order in which mpatch_draw_set reads them.
    regs(cpu, patch, set, mode);
    mpatch_draw_set(wram, cpu);
}
void set_cell(u8* wram, CpuRegs* cpu, u8 code, u16 x, u16 y) {
    regs(cpu, code, x, y);
    rc_call_long(wram, cpu, SITE_SET_CELL, MAP_BANK, map_set_cell);
}

// The shared body of mpatch_accc, mpatch_ad23 and mpatch_ad7a: the fence, and two story objects at
// a place of their own.
void story_objects(u8* wram, CpuRegs* cpu, u16 x253, u16 y253, u16 x254, u16 y254) {
    if (s(wram, 4)) draw(wram, cpu, 238, 112, 192);
    if (e(wram, 9, 12)) {
        draw(wram, cpu, 253, x253, y253);
        // The cell 16 pixels below object 253 gets code 215: at (144, 64) that is (144, 80).
        set_cell(wram, cpu, 215, x253, static_cast<u16>(y253 + 16));
    }
    if (e(wram, 10, 14)) draw(wram, cpu, 254, x254, y254);
}

}  // namespace

void mpatch_aab6(u8* wram, CpuRegs* cpu) {
    if (e(wram, 5, 1)) draw_cells(wram, cpu, 96, 784, 864);
    if (e(wram, 5, 0)) draw_cells(wram, cpu, 95, 576, 752);
    // Metatile 84 (E5.7) wins over 83 (E5.6) at the same spot; at most one is drawn.
    if (e(wram, 5, 7))
        draw_cells(wram, cpu, 84, 96, 256);
    else if (e(wram, 5, 6))
        draw_cells(wram, cpu, 83, 96, 256);
    // One marker per meal eaten: the count is not held to the table's length, so a count above it
    // reads on past the table through the bus.
    const u32 meals = wram_rd8(wram, w_stamina_meals);
    for (u32 i = 0; i < meals; ++i)
        draw_cells(wram, cpu, 22, rc_read16(wram, MPATCH_MEAL_POS + 4 * i), rc_read16(wram, MPATCH_MEAL_POS + 4 * i + 2));
    if (e(wram, 6, 9)) draw_cells(wram, cpu, 89, 128, 304);
    if (e(wram, 6, 10)) draw_cells(wram, cpu, 88, 96, 304);
    if (e(wram, 6, 11)) draw_cells(wram, cpu, 90, 144, 304);
    if (e(wram, 6, 12)) draw_cells(wram, cpu, 92, 176, 304);
    if (e(wram, 7, 12)) draw_cells(wram, cpu, 245, 288, 320);
}

void mpatch_ac80(u8* wram, CpuRegs* cpu) {
    // Drawn without cell values, for S.1 or S.3.
    if (s(wram, 1) || s(wram, 3)) draw(wram, cpu, 226, 384, 32);
    if (e(wram, 5, 1)) draw_cells(wram, cpu, 225, 368, 624);
}

void mpatch_accc(u8* wram, CpuRegs* cpu) { story_objects(wram, cpu, 144, 64, 160, 48); }
void mpatch_ad23(u8* wram, CpuRegs* cpu) { story_objects(wram, cpu, 144, 64, 160, 48); }
// The same objects as mpatch_accc and mpatch_ad23, at other positions.
void mpatch_ad7a(u8* wram, CpuRegs* cpu) { story_objects(wram, cpu, 320, 80, 336, 64); }

void mpatch_add5(u8* wram, CpuRegs* cpu) {
    // Nothing is patched before E7.0 is set; mpatch_ae6f and mpatch_afc0 start the same way.
    if (!e(wram, 7, 0)) return;
    const u8 season = wram_rd8(wram, w_season);
    // Season 1 draws patches 1 and 2, season 0 draws patches 3 and 4, and both draw 5 and 6;
    // seasons 2 and 3 draw nothing.
    if (season == 1) {
        set_patch(wram, cpu, 1, 1, MPATCH_ALWAYS);
        set_patch(wram, cpu, 1, 2, MPATCH_ALWAYS);
    }
    if (season == 0) {
        set_patch(wram, cpu, 1, 3, MPATCH_ALWAYS);
        set_patch(wram, cpu, 1, 4, MPATCH_ALWAYS);
    }
    if (season <= 1) {
        set_patch(wram, cpu, 1, 5, MPATCH_ALWAYS);
        // Patch 6 alone tests its owned bit, drawing while it is clear.
        set_patch(wram, cpu, 1, 6, MPATCH_IF_CLEAR);
    }
}

void mpatch_ae6f(u8* wram, CpuRegs* cpu) {
    if (!e(wram, 7, 0)) return;
    const u8 year = wram_rd8(wram, w_year), season = wram_rd8(wram, w_season), day = wram_rd8(wram, w_day);
    const bool shown[8] = {
        e(wram, 5, 7), true, true, e(wram, 8, 0), e(wram, 8, 1), e(wram, 8, 2), e(wram, 8, 3),
        year != 0 || season == 2 || season == 3 || (season == 1 && day > 19),
    };
    constexpr u8 TOOLS[8] = {13, 14, 15, 17, 18, 19, 20, 21};
    for (u16 p = 1; p <= 8; ++p)
        if (!mpatch_tool_carried(wram, TOOLS[p - 1]) && shown[p - 1]) set_patch(wram, cpu, 2, p, MPATCH_IF_CLEAR);
}

void mpatch_afc0(u8* wram, CpuRegs* cpu) {
    if (!e(wram, 7, 0)) return;
    if (!e(wram, 5, 2) && e(wram, 10, 12) && wram_rd8(wram, w_cow_count) != 12 && !mpatch_tool_carried(wram, 10))
        set_patch(wram, cpu, 3, 1, MPATCH_IF_CLEAR);
    if (!mpatch_tool_carried(wram, 9)) set_patch(wram, cpu, 3, 2, MPATCH_IF_CLEAR);
    if (!mpatch_tool_carried(wram, 25)) set_patch(wram, cpu, 3, 3, MPATCH_IF_CLEAR);
    if (!mpatch_tool_carried(wram, 26)) set_patch(wram, cpu, 3, 4, MPATCH_IF_CLEAR);
}

void mpatch_b064(u8* wram, CpuRegs* cpu) {
    // Each of set 0's patches 1-24 is drawn only while its owned bit is set.
    for (u16 n = 1; n <= 24; ++n) set_patch(wram, cpu, 0, n, MPATCH_IF_SET);
    if (e(wram, 7, 13)) draw_cells(wram, cpu, 240, 112, 32);
}

void mpatch_b0a8(u8* wram, CpuRegs* cpu) {
    set_patch(wram, cpu, 0, 26, MPATCH_IF_SET);
    // Metatile 153 at each trough whose bit is set in w_cows_fed.
    mpatch_draw_pair(wram, cpu, MPATCH_FEED_MASKS, w_cows_fed, MPATCH_TROUGH_POS, 153);
}

void mpatch_b121(u8* wram, CpuRegs* cpu) {
    set_patch(wram, cpu, 0, 25, MPATCH_IF_SET);
    // The feeders use only the first 12 masks, where mpatch_draw_pair walks 13.
    for (u32 j = 0; j < 12; ++j)
        if (rc_read16(wram, MPATCH_FEED_MASKS + 2 * j) & wram_rd16(wram, w_feeders_full))
            draw(wram, cpu, 153, rc_read16(wram, MPATCH_FEEDER_POS + 4 * j), rc_read16(wram, MPATCH_FEEDER_POS + 4 * j + 2));
    mpatch_draw_pair(wram, cpu, MPATCH_EGG_MASKS, w_animal_flags, MPATCH_EGG_POS, 241);
}

void mpatch_b1cf(u8* wram, CpuRegs* cpu) {
    if (!e(wram, 9, 0) && !e(wram, 9, 4)) return;
    draw_kept(wram, cpu, 228, 112, 352);
    draw_kept(wram, cpu, 228, 112, 304);
    draw_kept(wram, cpu, 228, 96, 368);
}

void mpatch_b21e(u8* wram, CpuRegs* cpu) {
    if (!e(wram, 5, 1)) return;
    draw_cells(wram, cpu, 239, 48, 384);
    draw_cells(wram, cpu, 239, 32, 432);
}

void mpatch_b26d(u8* wram, CpuRegs* cpu) {
    // Setting E0.0 before drawing makes later loads skip both the flag and the draw until E0.0 is
    // cleared.
    if (e(wram, 0, 0)) return;
    event_set(wram, cpu, 0, 0x0001);
    // Drawn without cell values.
    draw(wram, cpu, 155, 128, 272);
}
