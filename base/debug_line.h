// Debug lines: diagnostics on standard error. Each kind of line is a channel: the text its lines
// start with, the switch that turns it on and the most lines it prints in a run. A switch is an
// environment variable with its rule, read once at its first use and shared by the channels of one
// part:
//
//     static DebugSwitch dma_debug = debug_switch("KORVAL_DMA_DEBUG", DEBUG_WHEN_SET);
//     static DebugChannel dma_cfg_lines = debug_channel("[DMA_CFG] ", &dma_debug, 40);
//     debug_line(dma_cfg_lines, "ch%u ...\n", n);
//
// base_reset_process_state forgets every switch's answer and every channel's count
// (debug_channels_reset), so that a test can set a switch and start over.
#pragma once

#include "base/types.h"

// How a switch's variable turns it on.
enum DebugSwitchRule : u8 {
    DEBUG_WHEN_SET = 1,    // the variable is set, to anything ("" and "0" included)
    DEBUG_WHEN_NOT_0 = 2,  // its value starts with anything but '0' ("" is off)
    DEBUG_WHEN_1 = 3,      // its value starts with '1'
};

struct DebugSwitch {
    const char* variable;
    DebugSwitchRule rule;
    i8 on;                    // -1 until the variable is read
    DebugSwitch* next_known;  // the switches read since the last reset
};

constexpr u32 DEBUG_NO_LIMIT = 0xFFFFFFFF;

struct DebugChannel {
    const char* name;    // the text every line starts with
    DebugSwitch* when;   // null: always on
    u32 max_lines;
    u32 printed;
    DebugChannel* next_counted;  // the channels that printed since the last reset
};

constexpr DebugSwitch debug_switch(const char* variable, DebugSwitchRule rule) {
    return DebugSwitch{variable, rule, -1, nullptr};
}
constexpr DebugChannel debug_channel(const char* name, DebugSwitch* when, u32 max_lines) {
    return DebugChannel{name, when, max_lines, 0, nullptr};
}

// Reads the switch's variable (debug_on does, once).
bool debug_read_switch(DebugSwitch& s);

// Whether the switch, or the channel's switch, is on.
inline bool debug_on(DebugSwitch& s) {
    return s.on >= 0 ? s.on != 0 : debug_read_switch(s);
}
inline bool debug_on(DebugChannel& c) {
    return c.when == nullptr || debug_on(*c.when);
}

// One line: the channel's name, then the formatted text, on standard error while the channel is on
// and has printed fewer than its most lines. True when the line was printed.
bool debug_line(DebugChannel& c, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Forgets every switch's answer and every channel's count.
void debug_channels_reset();
