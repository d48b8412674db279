// The wife's offer dialog: her question typed out in the game's font, the four choices, her reply
// after a yes, and the game's text sound while it types.
#include <cstring>

#include "base/hooks.h"
#include "enhance/enh.h"
#include "enhance/link.h"
#include "enhance/wife.h"
#include "game/engine/wram_map.h"
#include "host/launcher/gfont.h"
#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"
#include "machine/bus.h"
#include "machine/machine.h"
#include "machine/wram.h"

namespace {

// Shows a two-page dialog box over the game picture: first the question with four choices, then
// her reply after any yes. wife_dialog_step reads input and advances the page, choice and typing
// counters in wife_state. wife_dialog_draw paints the box from those same counters and saves the
// box's left edge for the next step's pointer tests. Text appears one code point at a time, and a
// typed character may trigger the game's text sound through the sound ports.
const char* const QUESTION[2] = {"Darling, may I help you", "on the farm?"};
const char* const CHOICES[4] = {"1 day", "3 days", "1 week", "No"};
const char* const REPLY[3] = {"Leave the farm to me,", "darling! I'll do half the", "work every morning."};
// Help days for choices 0 to 2; choice 3 is No and has no entry.
constexpr i32 WIFE_HELP_DAYS[3] = {1, 3, 7};
constexpr i32 CHOICE_NO = 3;
constexpr i32 PAGE_QUESTION = 0, PAGE_REPLY = 1, PAGE_CLOSED = 2;
constexpr u8 MORNING_ENDS_HOUR = 11;

constexpr u32 FRAME_LIGHT = 0xFF8484B5, FRAME_WHITE = 0xFFFFFFFF, BOX_SHADE = 0xFF424252;
constexpr i32 BOX_TOP = 151, BOX_BOTTOM = 214;
constexpr i32 TEXT_X = 16, TEXT_ROWS[3] = {159, 175, 191};
constexpr i32 CHOICE_X[4] = {24, 80, 144, 208};
// Pointer cells of the choices on their row, relative to the box's left edge.
constexpr i32 CELL_TOP = 191, CELL_BOTTOM = 206;
constexpr i32 CELL_LEFT[4] = {16, 72, 136, 200}, CELL_RIGHT[4] = {63, 127, 191, 223};
constexpr i32 TEXT_BYTES_MAX = 60;

constexpr u16 PAD_A = 0x0080, PAD_B = 0x8000;
constexpr u16 PAD_LEFT = 0x0200, PAD_UP = 0x0800, PAD_RIGHT = 0x0100, PAD_DOWN = 0x0400;
constexpr i32 TYPE_PERIOD = 3;

i32 wife_dialog_x = 0;
i32 wife_blip_count = 0;

i32 code_points(const char* text) {
    i32 n = 0;
    while (*text != 0) {
        ui_utf8_next(&text);
        ++n;
    }
    return n;
}

void accept(i32 choice) {
    WifeState& w = wife_state;
    const u8* wram = mach_wram;
    const i32 today = wife_absolute_day(wram);
    // Before 11:00, today counts as one of the help days. Three days chosen at 8:00 on day 185
    // gives until day 187; chosen at 14:00 it gives 188. Clearing morning_set makes the next
    // driver frame work out fresh quotas.
    const i32 days = WIFE_HELP_DAYS[choice] - (wram_rd8(wram, w_hour) < MORNING_ENDS_HOUR ? 1 : 0);
    w.morning_set = 0;
    enh_link.help_until_day = static_cast<u16>(today + days);
    w.page = PAGE_REPLY;
    w.chars_shown = w.type_timer = 0;
}

void decline() {
    WifeState& w = wife_state;
    w.offers_done = 1;
    w.page = PAGE_CLOSED;
    w.chars_shown = w.type_timer = 0;
}

// Accept or decline by the choice; true when the dialog closes.
bool act(i32 choice) {
    if (choice == CHOICE_NO) {
        decline();
        return true;
    }
    accept(choice);
    return false;
}

void type_one(const MenuInput& in) {
    WifeState& w = wife_state;
    // With fast text or A or B held, a character comes on every call but the sound only on every
    // fourth. Otherwise the timer counts 0 to 3, and a character with its sound comes on every
    // fourth call. wife_blip_count carries over between dialogs until wife_dialog_globals_reset.
    if (enh_settings->FastText || (in.held & (PAD_A | PAD_B))) {
        ++w.chars_shown;
        w.type_timer = 0;
        if (wife_blip_count++ % 4 == 3) wife_play_text_blip();
    } else if (w.type_timer + 1 > TYPE_PERIOD) {
        ++w.chars_shown;
        w.type_timer = 0;
        wife_play_text_blip();
    } else {
        ++w.type_timer;
    }
}

// A text typed so far: at most `budget` code points of it (and 60 bytes), the budget lowered.
void draw_typed(i32 x, i32 y, const char* text, i32* budget) {
    char shown[TEXT_BYTES_MAX + 1];
    const char* end = text;
    // The budget is shared across lines, so lines fill in order. With 30 code points, the 23-point
    // first question line shows in full and the second line shows its first 7, "on the ". A
    // character that would pass 60 bytes ends the line without using budget.
    while (*end != 0 && *budget > 0) {
        const char* next = end;
        ui_utf8_next(&next);
        if (next - text > TEXT_BYTES_MAX) break;
        end = next;
        --*budget;
    }
    const size_t length = static_cast<size_t>(end - text);
    std::memcpy(shown, text, length);
    shown[length] = 0;
    if (length > 0) gfont_draw_text(x, y, shown, FRAME_WHITE, BOX_SHADE);
}

void dither(i32 x, i32 y) {
    // Shades only pixels whose x + y is odd, a checkerboard that lets the picture show through.
    if ((x + y) & 1) ui_put_pixel(x, y, BOX_SHADE);
}

void draw_box(i32 x0) {
    // The inner area is filled first, so the frame lines and corners land on top of it.
    for (i32 y = 155; y < 211; ++y)
        for (i32 x = x0 + 12; x < x0 + 244; ++x) dither(x, y);
    const u32 colours[4] = {FRAME_LIGHT, FRAME_WHITE, FRAME_WHITE, FRAME_LIGHT};
    // Each side gets four one-pixel lines, light, white, white, light from the outside in. They
    // stop short of the ends, where the corner pattern takes over.
    for (i32 t = 0; t < 4; ++t) {
        ui_hline(x0 + 18, BOX_TOP + t, 220, colours[t]);
        ui_hline(x0 + 18, BOX_BOTTOM - t, 220, colours[t]);
        ui_vline(x0 + 8 + t, 161, 44, colours[t]);
        ui_vline(x0 + 247 - t, 161, 44, colours[t]);
    }
    // The 10 by 10 corner pattern is mirrored into all four corners. 'L' and 'W' cells draw frame
    // pixels, other cells inside the curve get the checkerboard, and cells outside the curve stay
    // untouched, which rounds the box.
    for (i32 r = 0; r < 10; ++r) {
        for (i32 c = 0; c < 10; ++c) {
            const char ch = WIFE_DIALOG_CORNER[r][c];
            const i32 xs[2] = {x0 + 8 + c, x0 + 247 - c}, ys[2] = {BOX_TOP + r, BOX_BOTTOM - r};
            for (const i32 x : xs) {
                for (const i32 y : ys) {
                    if (ch == 'L') ui_put_pixel(x, y, FRAME_LIGHT);
                    else if (ch == 'W') ui_put_pixel(x, y, FRAME_WHITE);
                    else if (r >= 4 && c >= 4 && !(r == 4 && c == 4)) dither(x, y);
                }
            }
        }
    }
}

// A port reads `value` when two reads agree and a third gives it.
bool port_reads(u32 port, u8 value, i32* reads_left) {
    // Each attempt costs two or three reads from the shared budget. A mismatched pair starts
    // another attempt. false means the budget ran out before the value was read.
    while (*reads_left > 0) {
        const u8 a = bus_apu_port_read(port);
        const u8 b = bus_apu_port_read(port);
        *reads_left -= 2;
        if (a != b || *reads_left <= 0) continue;
        --*reads_left;
        if (bus_apu_port_read(port) == value) return true;
    }
    return false;
}

void send(u8 p0, u8 p1, u8 p2) {
    bus_apu_port_write(0x2140, p0);
    bus_apu_port_write(0x2141, p1);
    bus_apu_port_write(0x2142, p2);
    // The three values go to ports 0x2140 to 0x2142, and the write of 2 to 0x2143 comes last.
    bus_apu_port_write(0x2143, 2);
}

}  // namespace

// Top-left corner of the frame, rows from the top; draw_box mirrors it to the other corners.
const char* const WIFE_DIALOG_CORNER[10] = {
    "......LLLL", "....LLLWWW", "...LLWWWWW", "..LLWWWWLL", ".LLWWWLL..",
    ".LWWWL....", "LLWWL.....", "LWWWL.....", "LWWL......", "LWWL......",
};

i32 wife_dialog_length() {
    i32 n = 0;
    // Gives the code point count of the page being typed. Every page except the reply counts the
    // question plus the four choices, and typing ends once chars_shown reaches this count.
    if (wife_state.page == PAGE_REPLY) {
        for (const char* line : REPLY) n += code_points(line);
        return n;
    }
    for (const char* line : QUESTION) n += code_points(line);
    for (const char* choice : CHOICES) n += code_points(choice);
    return n;
}

void wife_dialog_reset() {
    WifeState& w = wife_state;
    w.choice = w.page = w.chars_shown = w.type_timer = 0;
}

bool wife_dialog_step(const MenuInput& in) {
    WifeState& w = wife_state;
    if (w.chars_shown < wife_dialog_length()) {
        type_one(in);
        return false;
    }
    if (w.page == PAGE_REPLY) return in.confirm || in.back || in.click_left || in.click_right;
    // Adding 3 modulo 4 steps back with wrap-around, so choice 0 goes to 3.
    if (in.pressed & (PAD_LEFT | PAD_UP)) w.choice = (w.choice + 3) % 4;
    if (in.pressed & (PAD_RIGHT | PAD_DOWN)) w.choice = (w.choice + 1) % 4;
    if (in.pointer_y >= CELL_TOP && in.pointer_y <= CELL_BOTTOM) {
        // The pointer is measured from the box edge saved by the last wife_dialog_draw, so a draw
        // must come before these tests. Hovering selects a cell when the pointer is seen, and a
        // left click acts at once.
        const i32 x = in.pointer_x - wife_dialog_x;
        for (i32 c = 0; c < 4; ++c) {
            if (x < CELL_LEFT[c] || x > CELL_RIGHT[c]) continue;
            if (in.pointer_seen) w.choice = c;
            if (in.click_left) {
                w.choice = c;
                return act(c);
            }
        }
    }
    // Back or a right click always declines, whatever is selected.
    if (in.back || in.click_right) {
        w.choice = CHOICE_NO;
        decline();
        return true;
    }
    if (!in.confirm) return false;
    // For a yes, act returns false because the reply page opens; only No closes the dialog here.
    return act(w.choice);
}

void wife_dialog_draw(u32* picture, i32 width) {
    const WifeState& w = wife_state;
    ui_set_target(picture, width, 224);
    // The 256-pixel box is centred: a 320-pixel-wide picture gives x0 = 32.
    const i32 x0 = (width - 256) / 2;
    wife_dialog_x = x0;
    draw_box(x0);
    i32 budget = w.chars_shown;
    if (w.page == PAGE_REPLY) {
        for (i32 i = 0; i < 3; ++i) draw_typed(x0 + TEXT_X, TEXT_ROWS[i], REPLY[i], &budget);
        return;
    }
    for (i32 i = 0; i < 2; ++i) draw_typed(x0 + TEXT_X, TEXT_ROWS[i], QUESTION[i], &budget);
    for (i32 c = 0; c < 4; ++c) draw_typed(x0 + CHOICE_X[c], TEXT_ROWS[2], CHOICES[c], &budget);
    if (w.chars_shown < wife_dialog_length()) return;
    const i32 xc = x0 + CHOICE_X[w.choice & 3];
    // Drawn only once typing is done: columns of 7, 5, 3 and 1 pixels form a small right-pointing
    // triangle just left of the selected choice.
    for (i32 t = 0; t < 4; ++t) ui_vline(xc - 7 + t, 197 + t, 7 - 2 * t, FRAME_WHITE);
}

void wife_play_text_blip() {
    if (mach_current == nullptr || host_sound_off || host_apu_hook_busy) return;
    void (*const kept)() = bus_apu_wait_hook;
    // The wait hook is cleared during the exchange and restored afterwards, so the port reads here
    // do not run it.
    bus_apu_wait_hook = nullptr;
    // Every read steps the sound unit by 4 clocks: a whole exchange gives up after one frame's worth
    // of sound time, so a driver that does not answer never holds up a frame.
    i32 reads_left = APU_FRAME_CYCLES / 4;
    // The exchange goes ahead only when port 0x2143 reads 1 and bit 0x10 of port 0x2140 is clear.
    // Each later wait draws on the same read budget, and 0x2143 is set to 0 at the end of any
    // exchange that started.
    if (port_reads(0x2143, 1, &reads_left) && !(bus_apu_port_read(0x2140) & 0x10)) {
        send(10, 0, 0);
        if (port_reads(0x2143, 4, &reads_left)) {
            bus_apu_port_write(0x2143, 0);
            if (port_reads(0x2143, 1, &reads_left)) {
                send(3, 6, 10);
                port_reads(0x2143, 8, &reads_left);
            }
        }
        bus_apu_port_write(0x2143, 0);
    }
    bus_apu_wait_hook = kept;
}

void wife_dialog_globals_reset() {
    wife_dialog_x = 0;
    wife_blip_count = 0;
}
