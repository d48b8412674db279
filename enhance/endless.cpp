// The endless game.
#include "enhance/endless.h"

#include <cstdio>

#include "enhance/enh.h"
#include "enhance/link.h"

void endless_frame(u8*) {
    if (enh_settings->Endless) return;
    enh_link.year_suffix_fn = nullptr;
    enh_link.ending_shown = 0;
}

void endless_reset() {}

bool endless_want_snapshot() {
    return false;
}

void endless_set_have_snapshot(bool) {}

bool endless_take_skip() {
    return false;
}

void endless_after_restore() {
    enh_link.ending_shown = 1;
    std::fprintf(stderr, "endless: the ending was shown; on to Summer 30, Year 3\n");
}
