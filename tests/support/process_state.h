// The process-wide state of the units a test program links, put back between tests.
#pragma once

// Calls <unit>_reset_process_state() of every unit the program links, lower units first, so that
// tests do not leak state into each other. A unit's process-wide values and their reset live in the
// unit itself; tests/CMakeLists.txt says which units each program links.
void test_reset_process_state();
