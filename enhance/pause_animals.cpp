// The pause menu's Animals page: the cows and chickens in five visible rows, each with its sprite,
// its name and number, and the cows' happiness in hearts.
#include <cstdio>

#include "enhance/gspr.h"
#include "enhance/pause.h"
#include "game/engine/wram_map.h"
#include "game/farm/animal.h"
#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"
#include "machine/wram.h"

namespace {

constexpr const PauseLayout& L = PAUSE_LAYOUT;
constexpr i32 ITEM_EGG_ICON = 35;
constexpr i32 SPRITE_HEN = 530, SPRITE_CHICK = 535, SPRITE_COW = 455, SPRITE_CALF = 442;
constexpr u32 SPRITE_W = 32, SPRITE_H = 16;

// The sprite of an animal into a 32 x 16 picture; false when it cannot be decoded.
bool animal_sprite(i32 entry, u8 flags, u32* out) {
    if (entry >= PAUSE_COWS) {
        if (flags & CHICKEN_FLAG_EGG) {
            u32 icon[16 * 16];
            for (u32 i = 0; i < SPRITE_W * SPRITE_H; ++i) out[i] = 0;
            if (!gspr_decode_item_icon(ITEM_EGG_ICON, 0, icon)) return false;
            for (u32 r = 0; r < 16; ++r)
                for (u32 c = 0; c < 16; ++c) out[r * SPRITE_W + 8 + c] = icon[r * 16 + c];
            return true;
        }
        return gspr_decode_metasprite((flags & CHICKEN_FLAG_HEN) ? SPRITE_HEN : SPRITE_CHICK, false, out, 32, 16);
    }
    return gspr_decode_metasprite((flags & COW_FLAG_ADULT) ? SPRITE_COW : SPRITE_CALF, false, out, 32, 16);
}

// e is the text baseline, and the highlight spans e - 13 over one row pitch. Hearts are filled in
// proportion to happiness, rounded: for example, 128 gives (1280 + 127) / 255 = 5 filled. The
// colour steps follow BOUNDS through pause_heart_colour.
void draw_row(i32 entry, i32 e, bool selected) {
    const u32 record = pause_animal_record(entry);
    const u8 flags = wram_rd8(mach_wram, record);
    if (selected) ui_fill_rect(L.rows_left, e - 13, 240, L.rows_pitch, UI_PALE_YELLOW);
    ui_fill_rect(10, e - 12, 36, 18, UI_OUTLINE);
    ui_fill_rect(11, e - 11, 34, 16, UI_PARCHMENT_SHADE);
    u32 sprite[SPRITE_W * SPRITE_H];
    if (animal_sprite(entry, flags, sprite)) ui_blit(12, e - 11, sprite, SPRITE_W, SPRITE_H);
    if (entry >= PAUSE_COWS) {
        pause_text(UI_FONT_SMALL, 52, e + 1, UI_TEXT_DARK, "%s %d", pause_tr("Chicken"), entry - PAUSE_COWS + 1);
        ui_draw_text(UI_FONT_LARGE, 122, e, pause_tr(pause_chicken_state(flags)), UI_TEXT_LIGHT);
        return;
    }
    pause_text(UI_FONT_SMALL, 52, e + 1, UI_TEXT_DARK, "%s %d", pause_tr("Cow"), entry + 1);
    static constexpr u32 BOUNDS[7] = {26, 52, 90, 116, 141, 167, 205};
    const u32 f = wram_rd8(mach_wram, record + COW_HAPPINESS);
    const u32 colour = pause_heart_colour(f, BOUNDS);
    for (u32 j = 0; j < 10; ++j)
        ui_draw_heart(122 + 9 * static_cast<i32>(j), e - 6, colour, j < (f * 10 + 127) / 255 ? 1 : 0);
    char number[8];
    std::snprintf(number, sizeof number, "%u", f);
    ui_draw_text_right(UI_FONT_LARGE, 246, e, number, UI_TEXT_LIGHT);
}

}  // namespace

// Chicken records are 8 bytes and cow records 16; entry 12 is the first chicken record.
u32 pause_animal_record(i32 entry) {
    return entry >= PAUSE_COWS ? w_chickens + 8u * static_cast<u32>(entry - PAUSE_COWS)
                               : w_cows + 16u * static_cast<u32>(entry);
}

// The egg flag is tested before the chick flag, so it wins when both are set.
const char* pause_chicken_state(u8 flags) {
    if (flags & CHICKEN_FLAG_EGG) return "egg in the incubator";
    if (flags & CHICKEN_FLAG_CHICK) return "chick";
    return "hen";
}

// Clamps the selection and the first row, since the list can shrink between frames. It draws at
// most rows_visible rows with lines between them, plus an up or down arrow when rows lie above or
// below. Example: with count 7 and first 2, last is 7, so only the up arrow shows.
void pause_draw_animals() {
    PauseMenuState& s = pause_state;
    i32 list[PAUSE_COWS + PAUSE_CHICKENS];
    const i32 count = pause_animals_list(list);
    if (count == 0) {
        ui_draw_text(UI_FONT_SMALL, 14, 112, pause_tr("No animals yet."), UI_TEXT_LIGHT);
        return;
    }
    if (s.animals_sel > count - 1) s.animals_sel = count - 1;
    if (s.animals_sel < 0) s.animals_sel = 0;
    if (s.animals_first < 0 || s.animals_first > count - 1) s.animals_first = 0;
    const i32 last = s.animals_first + L.rows_visible < count ? s.animals_first + L.rows_visible : count;
    for (i32 i = s.animals_first; i < last; ++i) {
        const i32 e = L.rows_top + 13 + L.rows_pitch * (i - s.animals_first);
        draw_row(list[i], e, i == s.animals_sel);
        if (i + 1 < last) ui_hline(50, e + 6, 196, PAUSE_LINE);
    }
    if (s.animals_first > 0) {
        ui_hline(247, 70, 1, UI_WOOD_SHADOW);
        ui_hline(246, 71, 3, UI_WOOD_SHADOW);
        ui_hline(245, 72, 5, UI_WOOD_SHADOW);
    }
    if (last < count) {
        ui_hline(245, 168, 5, UI_WOOD_SHADOW);
        ui_hline(246, 169, 3, UI_WOOD_SHADOW);
        ui_hline(247, 170, 1, UI_WOOD_SHADOW);
    }
}
