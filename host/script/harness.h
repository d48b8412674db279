// The frame hook's test switches (TL_ environment variables): frame dumps, synthetic touches, menu
// openings and the second-screen captures.
//
// Frame lists are entries separated by "," (";" for TL_TOUCH_AT), each read by its leading decimal
// number, the rest of the entry ignored but for TL_MENU_AT's ":p"; numbers are compared with the
// low 32 bits of the frame count.
#pragma once

#include "base/types.h"

// True when an entry of `list` names `frame`; `pause` (when given) is set when that entry carries
// ":p".
bool harness_list_has(const char* list, u64 frame, u8* pause);
// TL_DUMP_FRAMES "from:to" (read once): the dump "fr%06ld" when the frame count lies in the range.
void harness_frame_dumps();
// TL_TOUCH_AT "frame:x,y,c;...": the finger events due at this frame into the event queue.
void harness_touch_events();
// TL_SECOND_SHOT and TL_RECORD2: the enhancement layer's second-screen picture.
void harness_second_screen();
// TL_MENU_AT: asks for the launcher (or the pause menu with ":p") at the frames it names.
void harness_menu_at();

// Closes the second-screen recording.
void harness_globals_reset();
