// The pause menu and the second screen.
#include <cstring>

#include "enhance/enh.h"

// pause_open sets this flag, and a "B" key or pause_reset clears it; pause_is_open reports it.
static bool pause_open_flag = false;

bool pause_can_open() {
    return false;
}

void pause_open() {
    pause_open_flag = true;
}

void pause_on_key(const char* key) {
    if (key != nullptr && std::strcmp(key, "B") == 0) pause_open_flag = false;
}

void pause_on_pointer(i32, i32, bool, bool, bool, i32) {}

bool pause_is_open() {
    return pause_open_flag;
}

void pause_reset() {
    pause_open_flag = false;
}

void pause_render_wide(u32*, i32) {}

void pause_second_screen_init() {}
void pause_second_screen_poll() {}
void pause_second_screen_changed() {}

// Clears the whole 256 x 224 picture to zero.
void pause_second_screen_frame(u32* picture_256x224) {
    std::memset(picture_256x224, 0, sizeof(u32) * 256 * 224);
}
