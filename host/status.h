// The status line: one short message about what just happened (a state saved, a gamepad
// connected, a ROM that failed), shown over the picture for 2.5 seconds and written to standard
// error as well. Texts arrive already translated (lang_translate).
#pragma once

#include "base/types.h"
#include "host/status_record.h"

extern StatusMessage host_status;

// Shows `text` from now for 2.5 s (replacing any message still shown) and writes it whole, with a
// line feed, to standard error. The line keeps at most 159 bytes, cut before a broken character.
void host_status_show(const char* text);
// The same with the time given (milliseconds on the platform clock).
void host_status_show_at(const char* text, u64 now_ms);
// True while the message is to be drawn at `now_ms`.
bool host_status_visible(u64 now_ms);
// Clears the message.
void host_status_reset();
