// The layer's overlay list.
#include "enhance/overlay.h"

// Filled by overlay_add between overlay_begin and overlay_commit; it holds at most OVERLAY_MAX
// records.
static PpuOverlay overlay_list[OVERLAY_MAX];
static u32 overlay_count = 0;
// Records the picture processor holds from the last hand-over.
static u32 overlay_shown = 0;

void overlay_begin() {
    overlay_count = 0;
}

bool overlay_add(const PpuOverlay& o) {
    if (overlay_count >= OVERLAY_MAX) return false;
    overlay_list[overlay_count++] = o;
    return true;
}

void overlay_commit(PpuState* ppu) {
    // When nothing is queued and nothing is shown, the picture processor is left alone. A frame
    // that empties a shown list passes null once, and then overlay_shown becomes 0.
    if (overlay_count == 0 && overlay_shown == 0) return;
    ppu_set_overlays(ppu, overlay_count != 0 ? overlay_list : nullptr, overlay_count);
    overlay_shown = overlay_count;
}

void overlay_clear(PpuState* ppu) {
    overlay_count = 0;
    if (overlay_shown != 0 && ppu != nullptr) ppu_set_overlays(ppu, nullptr, 0);
    overlay_shown = 0;
}

// Clears both counts without calling the picture processor.
void overlay_globals_reset() {
    overlay_count = 0;
    overlay_shown = 0;
}
