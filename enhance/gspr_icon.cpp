// Item icons: the metasprite that the game shows for an item, drawn on the host canvas, or the
// item's built-in pattern when the ROM gives none.
#include <algorithm>

#include "enhance/gspr.h"
#include "enhance/gspr_bus.h"
#include "game/farm/item.h"
#include "host/launcher/ui_canvas.h"

// The item's graphics list (ITEM_GFX_LISTS): 3-byte variants, the metasprite number and a flags
// byte whose bit 0 mirrors the picture.
constexpr u8 GSPR_ITEM_LAST = 90;
constexpr u16 GSPR_MENU_VARIANT = 1;
constexpr i32 GSPR_PATTERN_INSET = 2;

bool gspr_decode_item_icon(u8 item, u16 variant, u32* out) {
    std::fill(out, out + GSPR_ICON_SIZE * GSPR_ICON_SIZE, 0u);
    if (item < 1 || item > GSPR_ITEM_LAST) return false;
    const u32 list_at = ITEM_GFX_LISTS + 3u * item;
    const u32 list = gspr_read16(list_at) | (static_cast<u32>(gspr_read8(list_at + 2)) << 16);
    const u32 entry = list + 3u * variant;
    const u16 number = gspr_read16(entry);
    if (number == 0) return false;
    return gspr_decode_metasprite(number, (gspr_read8(entry + 2) & 1) != 0, out, GSPR_ICON_SIZE, GSPR_ICON_SIZE);
}

void gspr_draw_item_icon(i32 x, i32 y, u8 item) {
    u32 icon[GSPR_ICON_SIZE * GSPR_ICON_SIZE];
    if (gspr_decode_item_icon(item, GSPR_MENU_VARIANT, icon)) {
        for (i32 r = 0; r < GSPR_ICON_SIZE; ++r)
            for (i32 c = 0; c < GSPR_ICON_SIZE; ++c)
                if (icon[r * GSPR_ICON_SIZE + c] != 0) ui_fill_rect(x + c, y + r, 1, 1, icon[r * GSPR_ICON_SIZE + c]);
        return;
    }
    const ItemPattern& p = gspr_fallback_pattern(item);
    for (i32 r = 0; r < GSPR_PATTERN_SIZE; ++r) {
        for (i32 c = 0; c < GSPR_PATTERN_SIZE; ++c) {
            const u32 colour = gspr_pattern_colour(p.rows[r][c]);
            if (colour != 0) ui_fill_rect(x + GSPR_PATTERN_INSET + c, y + GSPR_PATTERN_INSET + r, 1, 1, colour);
        }
    }
}
