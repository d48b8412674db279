/*
 * Keeps one status message record with its expiry time. Showing a message copies a cut copy of the
 * text into the record and sets its deadline, and visibility checks both of them. Standard error
 * always gets the whole text.
 */
#include "host/status.h"

#include <cstdio>
#include <cstring>

#include "host/platform/platform.h"

StatusMessage host_status;

void host_status_show_at(const char* text, u64 now_ms) {
    if (text == nullptr) text = "";
    u64 len = std::strlen(text);
    u64 keep = len < STATUS_TEXT_MAX - 1 ? len : STATUS_TEXT_MAX - 1;
    // A cut inside a UTF-8 sequence would leave half a character: cut before its lead byte.
    if (keep < len) {
        while (keep > 0 && (static_cast<u8>(text[keep]) & 0xC0) == 0x80) --keep;
    }
    std::memcpy(host_status.text, text, keep);
    host_status.text[keep] = 0;
    // Each call replaces the earlier text and restarts the 2.5 s from `now_ms`.
    host_status.until_ms = now_ms + STATUS_SHOW_MS;
    std::fprintf(stderr, "%s\n", text);
}

void host_status_show(const char* text) {
    host_status_show_at(text, plat_ticks_ms());
}

bool host_status_visible(u64 now_ms) {
    return host_status.text[0] != 0 && now_ms < host_status.until_ms;
}

void host_status_reset() {
    host_status = StatusMessage{};
}
