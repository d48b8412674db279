// The endless game.
#include <cstdio>

#include "enhance/enh.h"

bool endless_want_snapshot() {
    return false;
}

void endless_set_have_snapshot(bool) {}

bool endless_take_skip() {
    return false;
}

void endless_after_restore() {
    std::fprintf(stderr, "endless: the ending was shown; on to Summer 30, Year 3\n");
}
