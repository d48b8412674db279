// Keeping one gamepad open as devices come and go, and the gamepad services of the launcher.
#include <cstdio>
#include <cstring>

#include "host/input/input.h"
#include "host/input/input_internal.h"
#include "host/lang.h"
#include "host/status.h"

static PlatPad* active_pad = nullptr;
// One name buffer per slot. Each call to input_gamepad_name rewrites its slot, so a returned name
// stays valid only until the next call for the same index.
static char pad_names[INPUT_NAME_SLOTS][96];

PlatPad* input_active_pad() {
    return active_pad;
}

void input_pads_reset() {
    if (active_pad != nullptr) plat_pad_close(active_pad);
    active_pad = nullptr;
}

void input_gamepad_open_first() {
    // Opens the pad at index 0 only when no pad is open yet.
    if (active_pad == nullptr && plat_pad_count() > 0) active_pad = plat_pad_open(plat_pad_id_at(0));
}

void input_gamepad_event(const PlatEvent& e) {
    if (e.kind == PLAT_EVENT_PAD_ADDED) {
        // A second pad added while one is open is not opened and gets no message.
        if (active_pad != nullptr) return;
        active_pad = plat_pad_open(e.pad);
        if (active_pad == nullptr) return;
        char line[256];
        // The name comes from the active pad's index in the current list.
        std::snprintf(line, sizeof line, "%s %s", lang_translate("Gamepad connected:"),
                      input_gamepad_name(input_gamepad_active_index()));
        host_status_show(line);
    } else if (e.kind == PLAT_EVENT_PAD_REMOVED) {
        // Removal of any pad other than the active one changes nothing.
        if (active_pad == nullptr || plat_pad_id(active_pad) != e.pad) return;
        plat_pad_close(active_pad);
        active_pad = nullptr;
        host_status_show(lang_translate("Gamepad disconnected."));
        // The replacement opens without a message.
        for (i32 i = 0; i < plat_pad_count() && active_pad == nullptr; ++i)
            if (plat_pad_id_at(i) != e.pad) active_pad = plat_pad_open(plat_pad_id_at(i));
    }
}

i32 input_gamepad_count() {
    return plat_pad_count();
}

const char* input_gamepad_name(i32 n) {
    // Indices at or past INPUT_NAME_SLOTS give "?" even when that many pads are listed.
    if (n < 0 || n >= INPUT_NAME_SLOTS || n >= plat_pad_count()) return "?";
    const char* name = plat_pad_name_at(n);
    // An empty platform name is shown as "?".
    std::snprintf(pad_names[n], sizeof pad_names[n], "%s", name[0] != 0 ? name : "?");
    return pad_names[n];
}

i32 input_gamepad_active_index() {
    if (active_pad == nullptr) return -1;
    const u32 id = plat_pad_id(active_pad);
    // The index is found by id; -1 when the open pad is no longer listed.
    for (i32 i = 0; i < plat_pad_count(); ++i)
        if (plat_pad_id_at(i) == id) return i;
    return -1;
}

bool input_gamepad_is_active(u32 id) {
    return active_pad != nullptr && plat_pad_id(active_pad) == id;
}

void input_gamepad_switch(i32 n) {
    if (n < 0 || n >= plat_pad_count()) return;
    const u32 id = plat_pad_id_at(n);
    // The current pad is closed before the new one opens. If plat_pad_open returns null, no pad is
    // active afterwards.
    if (active_pad != nullptr) plat_pad_close(active_pad);
    active_pad = plat_pad_open(id);
}

bool input_gamepad_button_down(i32 button) {
    return active_pad != nullptr && plat_pad_button(active_pad, button);
}

const char* input_face_label(PlatFaceLabels labels, i32 button) {
    static const char* const ABXY[4] = {"A", "B", "X", "Y"};
    static const char* const BAYX[4] = {"B", "A", "Y", "X"};
    static const char* const SYMBOLS[4] = {"Cross", "Circle", "Square", "Triangle"};
    // Only indices 0..3 have a face label. For example, button 0 gives "A" with ABXY, "B" with
    // BAYX and "Cross" with symbols.
    if (button < 0 || button > 3) return nullptr;
    switch (labels) {
    case PLAT_FACE_ABXY: return ABXY[button];
    case PLAT_FACE_BAYX: return BAYX[button];
    case PLAT_FACE_SYMBOLS: return SYMBOLS[button];
    default: return nullptr;
    }
}

const char* input_gamepad_button_name(i32 button) {
    if (active_pad != nullptr) {
        const PlatFaceLabels labels = plat_pad_face_labels(active_pad);
        if (const char* face = input_face_label(labels, button))
            return labels == PLAT_FACE_SYMBOLS ? lang_translate(face) : face;
    }
    static const char* const NAMES[] = {
        "Bottom button", "Right button", "Left button", "Top button", "Back / Select", "Guide",
        "Start", "L3", "R3", "LB / L1", "RB / R1", "D-pad up", "D-pad down", "D-pad left",
        "D-pad right", "Share", "P1", "P2", "P3", "P4", "Touchpad",
    };
    // Buttons past the 21 names give "?".
    if (button < 0 || button >= static_cast<i32>(sizeof NAMES / sizeof NAMES[0])) return "?";
    // Only the four face buttons, Guide and the four d-pad directions are translated; the rest,
    // such as Start or L3, stay as written.
    const bool translated = button <= 3 || button == 5 || (button >= 11 && button <= 14);
    return translated ? lang_translate(NAMES[button]) : NAMES[button];
}
