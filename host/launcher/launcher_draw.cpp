// Painting the whole launcher picture: background, the page, the help box and the overlays.
#include <cstdio>
#include <cstring>

#include "host/launcher/launcher_internal.h"
#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"

namespace {

// Looks up the shown text for an English string through the launcher's services.
const char* tr(const char* english) {
    return launcher_services.translate(english);
}

// Passes a page of a long help text stays (four seconds).
constexpr i32 HELP_PAGE_PASSES = 240;

// Left edge of the 256-pixel-wide layout. launcher_draw sets it to centre the layout on the
// canvas.
i32 ox() {
    return launcher.origin_x;
}

// Builds the bottom hint line. With a gamepad active and the first two button bindings set, it
// names those buttons. Unknown names, or names longer than 8 bytes, fall back to the fixed
// wording.
void launcher_hint_line(char* out, i32 size) {
    const Settings& s = launcher_settings();
    if (launcher_services.gamepad_active_index() >= 0 && s.Buttons[0] >= 0 && s.Buttons[1] >= 0) {
        const char* a = launcher_services.gamepad_button_name(s.Buttons[0]);
        const char* b = launcher_services.gamepad_button_name(s.Buttons[1]);
        if (a != nullptr && b != nullptr && std::strlen(a) <= 8 && std::strlen(b) <= 8) {
            std::snprintf(out, static_cast<size_t>(size),
                          tr("%s: choose  \xC2\xB7  %s: back  \xC2\xB7  < >: change"), a, b);
            return;
        }
    }
    cfg_copy_text(out, static_cast<u64>(size),
                  tr("A / Enter: choose  \xC2\xB7  B / Esc: back  \xC2\xB7  < >: change"));
}

// Returns the help text of the current page's cursor row. It returns an empty string when there
// are no rows or the row has no help. It relies on the cursor having been clamped by
// launcher_draw.
const char* launcher_cursor_help() {
    if (launcher.row_count < 1) return "";
    const char* help = launcher.rows[launcher.cursor[launcher.page]].help;
    return help != nullptr ? help : "";
}

// The part of a path after its last '/' or '\'.
const char* launcher_file_part(const char* path) {
    // Example: "roms/a\\b.sfc" gives "b.sfc". A path that ends in a separator gives an empty name.
    const char* name = path;
    for (const char* p = path; *p != 0; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    return name;
}

// Main page: version, title and subtitle centred on x = 128 of the layout. Then a panel as wide as
// the widest row label plus 34, with one 13-pixel row per entry. Last comes the help box, whose
// second line names the current ROM file.
void launcher_draw_main() {
    const i32 o = ox();
    ui_draw_text_outlined(UI_FONT_SMALL, 3, 9, "v" TL_VERSION, UI_CREAM);  // the project's version (CMakeLists.txt)
    const char* title = "Tillvale";
    ui_draw_title_text_outlined(o + 128 - ui_title_text_width(title) / 2, 34, title, UI_CREAM,
                                UI_OUTLINE);
    ui_draw_text_outlined(UI_FONT_SMALL, o + 128 - ui_text_width(UI_FONT_SMALL, tr("NATIVE EDITION")) / 2,
                          47, tr("NATIVE EDITION"), UI_TEXT_GOLD);

    i32 m = 0;
    for (i32 i = 0; i < launcher.row_count; ++i) {
        const i32 w = ui_text_width(UI_FONT_LARGE, launcher.rows[i].label);
        if (w > m) m = w;
    }
    const i32 pw = m + 34;
    const i32 px = o + 128 - pw / 2;
    // With no rows, a small 34-pixel panel is still drawn, centred because 111 + 17 = 128.
    if (launcher.row_count > 0) ui_draw_panel(px, 54, pw, 13 * launcher.row_count + 12, UI_PARCHMENT);
    else ui_draw_panel(o + 111, 54, 34, 12, UI_PARCHMENT);
    for (i32 i = 0; i < launcher.row_count; ++i) {
        const i32 y = 60 + 13 * i;
        const bool at = i == launcher.cursor[LAUNCHER_PAGE_MAIN];
        if (at) {
            ui_fill_rect(px + 5, y, m + 24, 13, UI_PALE_YELLOW);
            ui_draw_text(UI_FONT_LARGE, px + 20, y + 10, launcher.rows[i].label, UI_TEXT_DARK);
            ui_draw_cursor_hand(px + 7 + launcher_hand_bob(), y + 3);
        } else {
            ui_draw_text(UI_FONT_LARGE, px + 20, y + 10, launcher.rows[i].label, UI_TEXT_LIGHT);
        }
        // Records the row's hit box so the next input pass can map a pointer position back to row
        // i.
        launcher_add_row_box(px, y, pw, 13, i);
    }

    // In game, the ROM being played is shown; otherwise the one saved in the settings.
    const char* path = launcher.opened_in_game ? launcher_services.rom_current_path() : launcher_settings().Rom;
    char line[200];  // at most 199 characters
    // A negative snprintf result leaves an empty line.
    if (std::snprintf(line, sizeof line, "%s %s", tr("ROM:"),
                      path != nullptr && path[0] != 0 ? launcher_file_part(path)
                                                      : tr("(none chosen)")) < 0)
        line[0] = 0;
    // A long file name is cut short of the help box's corner mark.
    char fitted[sizeof line + 4];
    // The room is 226 pixels: from the text's left edge at o + 13 to 2 pixels short of the corner
    // mark at o + 241.
    const i32 room = 241 - 13 - 2;
    ui_text_fit(UI_FONT_SMALL, line, room, room - ui_text_width(UI_FONT_SMALL, "..."), sizeof line,
                fitted, sizeof fitted);
    launcher_draw_help(launcher_cursor_help(), fitted);
}

// Draws the page title on a wood panel across the top, centred on x = 128, with a shadow.
void launcher_draw_header(const char* title) {
    const i32 o = ox();
    ui_draw_panel(o + 4, 2, 248, 24, UI_WOOD);
    ui_draw_text_shadow(UI_FONT_LARGE, o + 128 - ui_text_width(UI_FONT_LARGE, tr(title)) / 2, 18,
                        tr(title), UI_CREAM);
}

// Draws up to four tabs left to right from x = 8 and rebuilds tab_boxes for the next input pass to
// hit-test. Each tab is its text width plus 12 wide, with 2 pixels between tabs. The selected tab
// starts at y 26 in parchment; the others start at y 28 in wood.
void launcher_draw_tabs() {
    const i32 page = launcher.page;
    i32 x = ox() + 8;
    launcher.tab_count = 0;
    for (i32 t = 0; t < launcher_tab_count(page) && t < 4; ++t) {
        const char* name = tr(launcher_tab_name(page, t));
        const i32 tw = ui_text_width(UI_FONT_SMALL, name);
        launcher.tab_boxes[launcher.tab_count++] = {x, 26, tw + 12, 12, t};
        if (t == launcher.tab[page]) {
            ui_fill_rect(x + 1, 26, tw + 10, 12, UI_OUTLINE);
            ui_fill_rect(x, 27, tw + 12, 11, UI_OUTLINE);
            ui_fill_rect(x + 1, 27, tw + 10, 11, UI_PARCHMENT);
            ui_hline(x + 2, 27, tw + 8, UI_CREAM);
            ui_draw_text(UI_FONT_SMALL, x + 6, 35, name, UI_TEXT_DARK);
        } else {
            ui_fill_rect(x + 1, 28, tw + 10, 10, UI_OUTLINE);
            ui_fill_rect(x, 29, tw + 12, 9, UI_OUTLINE);
            ui_fill_rect(x + 1, 29, tw + 10, 9, UI_WOOD);
            ui_hline(x + 2, 29, tw + 8, UI_WOOD_LIGHT);
            ui_draw_text_shadow(UI_FONT_SMALL, x + 6, 37, name, UI_CREAM);
        }
        x += tw + 14;
    }
    // Over the backdrop (passing clouds included): outlined to stay readable.
    const char* hint = tr("L / R  tabs");
    ui_draw_text_outlined(UI_FONT_SMALL, ox() + 248 - ui_text_width(UI_FONT_SMALL, hint), 35, hint, UI_CREAM);
}

// Draws every page except main: header, optional tabs that push the row panel down from y 28 to
// 38, the rows, then the help box. The main page returns before TITLES is read, so its entry stays
// empty.
void launcher_draw_page(const char* hint) {
    const i32 page = launcher.page;
    static constexpr const char* TITLES[LAUNCHER_PAGE_COUNT] = {
        "", "Choose your ROM", "Options", "Controls", "Improvements", "Mods", "Save states",
    };
    if (page == LAUNCHER_PAGE_MAIN) {
        launcher_draw_main();
        return;
    }
    launcher_draw_header(TITLES[page]);
    i32 top = 28;
    if (launcher_tab_count(page) > 0) {
        launcher_draw_tabs();
        top = 38;
    }
    launcher_draw_rows(top);
    if (page == LAUNCHER_PAGE_ROMS) {
        // The ROM page's help is built into this buffer, which must outlive the launcher_draw_help
        // call.
        char help[1400];
        launcher_draw_help(launcher_rom_help(help, sizeof help), hint);
        return;
    }
    launcher_draw_help(launcher_cursor_help(), hint);
}

// Overlay shown while a binding is being captured. It darkens the top 176 pixels, above the help
// box, and asks for a key or a pad button. A pad capture also counts down whole seconds from 8, at
// 60 passes each.
void launcher_draw_capture() {
    const i32 o = ox();
    ui_darken_rect(0, 0, ui_canvas.width, 176, 1);
    ui_draw_panel(o + 24, 78, 208, 52, UI_PARCHMENT);
    const bool key = launcher.capture_kind == LAUNCHER_CAPTURE_KEY;
    const i32 i = launcher.capture_index;
    // An out-of-range index shows "?" instead of indexing CFG_BUTTONS.
    const char* button = i >= 0 && i < CFG_BUTTON_COUNT ? tr(CFG_BUTTONS[i].display) : "?";
    char text[128];
    std::snprintf(text, sizeof text,
                  tr(key ? "Press a key for %s" : "Press a gamepad button for %s"), button);
    // A prompt too wide for the panel in the large font takes the small one.
    ui_draw_text_centred(ui_text_width(UI_FONT_LARGE, text) > 200 ? UI_FONT_SMALL : UI_FONT_LARGE,
                         o + 128, 100, text, UI_TEXT_DARK);
    ui_draw_text_centred(UI_FONT_SMALL, o + 128, 114,
                         tr("Escape: keep it as it was  \xC2\xB7  Delete: none"), UI_TEXT_LIGHT);
    if (!key) {
        char secs[16];
        std::snprintf(secs, sizeof secs, "%u",
                      static_cast<unsigned>(8 - launcher.capture_passes / 60));
        ui_draw_text_centred(UI_FONT_SMALL, o + 128, 124, secs, UI_TEXT_LIGHT);
    }
}

// Draws a Yes/No dialog over the whole darkened canvas. The question depends on the dialog kind,
// and every kind except play-other adds the warning about unsaved progress. dialog_boxes are
// rebuilt here for launcher_dialog_input to hit-test, and the hand marks dialog_choice (0 for yes,
// 1 for no).
void launcher_draw_dialog() {
    const i32 o = ox();
    ui_darken_rect(0, 0, ui_canvas.width, ui_canvas.height, 1);
    ui_draw_panel(o + 28, 70, 200, 66, UI_PARCHMENT);
    const char* question = launcher.dialog == LAUNCHER_DIALOG_RESTART ? "Restart the game?"
                           : launcher.dialog == LAUNCHER_DIALOG_QUIT
                               ? "Quit the game?"
                               : "Play this other ROM? The game starts again.";
    ui_draw_text_wrapped(UI_FONT_LARGE, o + 38, 88, 180, 13, 2, tr(question), UI_TEXT_DARK);
    if (launcher.dialog != LAUNCHER_DIALOG_PLAY_OTHER)
        ui_draw_text(UI_FONT_SMALL, o + 38, 112, tr("What was not saved in a diary is lost."),
                     UI_TEXT_LIGHT);
    static constexpr const char* ANSWERS[2] = {"Yes", "No"};
    for (i32 v = 0; v < 2; ++v) {
        // Yes sits at o + 88 and No at o + 158. Each box starts 14 pixels left of its text to
        // leave room for the hand.
        const i32 x = o + (v == 0 ? 88 : 158);
        launcher.dialog_boxes[v] = {x - 14, 116, 50, 14, v};
        if (launcher.dialog_choice == v) {
            ui_fill_rect(x - 14, 116, 50, 14, UI_PALE_YELLOW);
            ui_draw_cursor_hand(x - 12 + launcher_hand_bob(), 120);
        }
        ui_draw_text(UI_FONT_LARGE, x, 127, tr(ANSWERS[v]), UI_TEXT_DARK);
    }
}

}  // namespace

// The help text of the ROM page's cursor row.
const char* launcher_rom_help(char* buf, i32 size) {
    // Builds the ROM page's help text. It gives the first-time text when there are no rows or the
    // row is not a ROM entry, and the quit row's own help for that row. For ROM n (row id minus
    // ACT_ROM_FIRST) it gives a status sentence with title, size, checksum and path. An archive
    // gets only the extract hint and its path.
    auto tr = [](const char* english) { return launcher_services.translate(english); };
    const char* first_time = tr("First time: choose your own copy of Tillvale (USA). It is checked "
                                "and remembered; next time the game opens with it.");
    if (launcher.row_count < 1) return first_time;
    const LauncherRow& row = launcher.rows[launcher.cursor[LAUNCHER_PAGE_ROMS]];
    if (row.id == ACT_QUIT) return row.help;
    const i32 n = row.id - ACT_ROM_FIRST;
    // The bounds check keeps rom_at within the current ROM list.
    if (row.kind != LAUNCHER_ROW_ACTION || n < 0 || n >= launcher_services.rom_count()) return first_time;
    const RomInfo& rom = (*launcher_services.rom_at(n));
    if (rom.status == ROM_STATUS_ARCHIVE) {
        std::snprintf(buf, static_cast<size_t>(size), "%s\n%s",
                      tr("A compressed file (.zip / .7z): extract it first and choose the .sfc or "
                         ".smc inside."),
                      rom.path);
        return buf;
    }
    const char* sentence = rom.status == ROM_STATUS_SUPPORTED
                               ? "Tillvale (USA): checked, ready to play."
                           : rom.status == ROM_STATUS_OTHER_VERSION
                               ? "Another version of Tillvale: it may work (the program follows "
                                 "the USA one)."
                           : rom.status == ROM_STATUS_OTHER_GAME
                               ? "Not Tillvale: this program only plays Tillvale (SNES)."
                               : "The file could not be read.";
    std::snprintf(buf, static_cast<size_t>(size), "%s\n\"%s\"  \xC2\xB7  %u KB  \xC2\xB7  CRC %08X\n%s",
                  tr(sentence), rom.title, static_cast<u32>(rom.size) / 1024, rom.crc32, rom.path);
    return buf;
}

// Returns 0 or 1, switching every 10 input passes, so the cursor hand bobs by one pixel.
i32 launcher_hand_bob() {
    return (launcher.pass_count / 10) % 2 != 0 ? 1 : 0;
}

// Boxes past LAUNCHER_MAX_ROWS are dropped rather than written past row_boxes. launcher_draw
// resets the count on each pass.
void launcher_add_row_box(i32 x, i32 y, i32 w, i32 h, i32 row) {
    if (launcher.row_box_count >= LAUNCHER_MAX_ROWS) return;
    launcher.row_boxes[launcher.row_box_count++] = {x, y, w, h, row};
}

// Draws the help box along the bottom, 44 pixels tall from y 176. Help text of up to 3 wrapped
// lines leaves room for the second line at y 215.
void launcher_draw_help(const char* text, const char* second) {
    const i32 o = ox();
    ui_draw_panel(o + 4, 176, 248, 44, UI_PARCHMENT);
    const i32 lines = text != nullptr ? ui_text_wrapped_lines(UI_FONT_SMALL, 230, text) : 0;
    if (lines <= 3) {
        if (text != nullptr)
            ui_draw_text_wrapped(UI_FONT_SMALL, o + 13, 188, 230, 9, 3, text, UI_TEXT_DARK);
        if (second != nullptr) ui_draw_text(UI_FONT_SMALL, o + 13, 215, second, UI_TEXT_LIGHT);
    } else {
        // A help text longer than three lines takes the second line's place as well, and one
        // longer than four shows four lines at a time, turning every four seconds.
        const i32 pages = (lines + 3) / 4;
        // Example: 9 lines make (9 + 3) / 4 = 3 pages, each shown for 240 passes. Page 2 skips the
        // first 8 lines.
        const i32 page = (launcher.pass_count / HELP_PAGE_PASSES) % pages;
        ui_draw_text_wrapped(UI_FONT_SMALL, o + 13, 188, 230, 9, 4,
                             ui_text_wrapped_skip(UI_FONT_SMALL, 230, 4 * page, text),
                             UI_TEXT_DARK);
    }
    // These three shrinking lines form the corner mark at the box's bottom right.
    ui_hline(o + 241, 211, 5, UI_WOOD_SHADOW);
    ui_hline(o + 242, 212, 3, UI_WOOD_SHADOW);
    ui_hline(o + 243, 213, 1, UI_WOOD_SHADOW);
}

// Draws one frame into pixels. It centres the 256-pixel layout, lays down either a darkened copy
// of kept or the farm backdrop, rebuilds the rows and clamps the page's cursor. Then it draws the
// page and any capture or dialog overlay on top. Hit boxes are reset here and refilled while
// drawing, so input tests the last frame's boxes.
void launcher_draw(u32* pixels, i32 width, i32 height, const u32* kept, i32 anim) {
    ui_set_target(pixels, width, height);
    // On a canvas narrower than 256 pixels the origin is negative and the layout overhangs both
    // sides.
    launcher.origin_x = (width - 256) / 2;
    if (kept != nullptr) {
        // kept must hold width * height pixels, the same size as the target.
        std::memcpy(pixels, kept, sizeof(u32) * static_cast<size_t>(width) * height);
        ui_darken_rect(0, 0, width, height, 1);
    } else {
        launcher_draw_backdrop(anim);
    }
    launcher.row_box_count = 0;
    launcher.tab_count = 0;
    launcher_build_rows();
    i32& cursor = launcher.cursor[launcher.page];
    // With no rows, this sets the cursor to -1 and the next line raises it to 0.
    if (cursor > launcher.row_count - 1) cursor = launcher.row_count - 1;
    if (cursor < 0) cursor = 0;

    char hint[160];
    launcher_hint_line(hint, sizeof hint);
    launcher_draw_page(hint);
    if (launcher.capture_kind != LAUNCHER_CAPTURE_NONE) launcher_draw_capture();
    if (launcher.dialog != LAUNCHER_DIALOG_NONE) launcher_draw_dialog();
}
