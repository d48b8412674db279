// Built into each test program with TL_TEST_UNITS naming the units it links, lower units first:
// TL_UNIT(base)TL_UNIT(sound)... (tests/CMakeLists.txt).
#include "tests/support/process_state.h"

#define TL_UNIT(name) void name##_reset_process_state();
TL_TEST_UNITS
#undef TL_UNIT

void test_reset_process_state() {
#define TL_UNIT(name) name##_reset_process_state();
    TL_TEST_UNITS
#undef TL_UNIT
}
