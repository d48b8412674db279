// The wife's help on the farm and her offer dialog.
#include "enhance/enh.h"
#include "enhance/wife.h"

u16 wife_filter_joypad(u16 pad) {
    return pad;
}

void wife_drive(u8*, CpuRegs*) {}

bool wife_take_offer() {
    return false;
}

void wife_dialog_reset() {}

bool wife_dialog_step(const MenuInput&) {
    return true;
}

void wife_dialog_draw(u32*, i32) {}

void wife_reset() {}

void wife_hide_indoor_actor(u8*) {}
