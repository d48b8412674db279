/*
 * Reads each switch's variable lazily, prints a channel's lines to standard error until its cap,
 * and links every switch read and every channel that printed onto two intrusive lists. The reset
 * walks only those lists, so it undoes exactly what was touched since the last reset.
 */
#include "base/debug_line.h"

#include <cstdarg>
#include <cstdio>

#include "base/env.h"

// What the reset puts back.
static DebugSwitch* debug_known_switches = nullptr;
static DebugChannel* debug_counted_channels = nullptr;

bool debug_read_switch(DebugSwitch& s) {
    const char* v = env_text(s.variable);
    bool on = false;
    if (v != nullptr) {
        switch (s.rule) {
        case DEBUG_WHEN_SET: on = true; break;
        // An empty value is off, and so is any value starting with '0', such as "0x1".
        case DEBUG_WHEN_NOT_0: on = v[0] != '\0' && v[0] != '0'; break;
        case DEBUG_WHEN_1: on = v[0] == '1'; break;
        }
    }
    s.on = on ? 1 : 0;
    // debug_on calls this only while s.on is -1, so each switch joins the list once per reset.
    s.next_known = debug_known_switches;
    debug_known_switches = &s;
    return on;
}

bool debug_line(DebugChannel& c, const char* format, ...) {
    if (!debug_on(c) || c.printed >= c.max_lines) return false;
    // Only the first printed line links the channel, so a channel appears on the list once.
    if (c.printed++ == 0) {
        c.next_counted = debug_counted_channels;
        debug_counted_channels = &c;
    }
    std::fputs(c.name, stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    return true;
}

void debug_channels_reset() {
    while (DebugSwitch* s = debug_known_switches) {
        debug_known_switches = s->next_known;
        // With -1, the next debug_on reads the variable again.
        s->on = -1;
        s->next_known = nullptr;
    }
    while (DebugChannel* c = debug_counted_channels) {
        debug_counted_channels = c->next_counted;
        c->printed = 0;
        c->next_counted = nullptr;
    }
}
