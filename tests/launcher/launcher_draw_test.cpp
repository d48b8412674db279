// Drawing the launcher: scrolling, hit boxes, the wide picture, fitting texts, the help box, the
// overlays, and every page laid out without overlaps in all three languages.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/lang.h"
#include "host/launcher/launcher_internal.h"
#include "host/launcher/ui_canvas.h"
#include "host/launcher/ui_font.h"
#include "host/rom/mods.h"
#include "host/rom/rom_info.h"
#include "host/settings/settings.h"
#include "tests/launcher/launcher_support.h"

namespace {

using LauncherDrawTest = LauncherTest;

// Each picture is always 224 rows high and starts filled with 0x12345678, so a test can tell which
// pixels launcher_draw covered. draw passes the optional kept frame and animation counter straight
// to launcher_draw.
struct Picture {
    i32 width;
    std::vector<u32> px;
    explicit Picture(i32 w, u32 fill = 0x12345678) : width(w), px(static_cast<size_t>(w) * 224, fill) {}
    // Indexes row-major (y * width + x) with no bounds check, so callers keep x within the width
    // and y below 224.
    u32 at(i32 x, i32 y) const { return px[static_cast<size_t>(y) * width + x]; }
    void draw(const u32* kept = nullptr, i32 anim = 0) { launcher_draw(px.data(), width, 224, kept, anim); }
};

// True when every pixel of `text` drawn at (x, y) has that colour in the picture.
bool shows_text(const Picture& pic, i32 font, i32 x, i32 y, const char* text, u32 colour) {
    // The text is drawn alone onto an all-zero buffer of the same size, so its ink shows up as
    // 0xFF000001 whatever the launcher drew. The drawing target is left on this probe; a caller
    // that draws afterwards sets its own target again, as HelpBoxLines does before each
    // launcher_draw_help.
    std::vector<u32> probe(pic.px.size(), 0);
    ui_set_target(probe.data(), pic.width, 224);
    ui_draw_text(font, x, y, text, 0xFF000001);
    i32 ink = 0;
    for (size_t i = 0; i < probe.size(); ++i)
        if (probe[i] == 0xFF000001) {
            ++ink;
            // A single ink pixel of another colour fails the match at once.
            if (pic.px[i] != colour) return false;
        }
    // Requiring some ink keeps empty text, or text lying wholly outside the picture, from passing
    // without checking anything.
    return ink > 0;
}

// The cursor sits on row 11 of 12 and nine rows fit, so the list scrolls to 11 - 9 + 1 = 3 and
// shows rows 3 to 11. Box i starts at y 33 + 14 * i, so the ninth box starts at 145.
TEST_F(LauncherDrawTest, ScrollingMarksAndHitBoxes) {
    go(LAUNCHER_PAGE_OPTIONS, 0, 11);
    ASSERT_EQ(launcher.row_count, 12);
    Picture pic(256);
    pic.draw();
    EXPECT_EQ(launcher.scroll[LAUNCHER_PAGE_OPTIONS], 3);
    ASSERT_EQ(launcher.row_box_count, 9);
    for (i32 i = 0; i < 9; ++i) {
        EXPECT_EQ(launcher.row_boxes[i].value, 3 + i);
        EXPECT_EQ(launcher.row_boxes[i].y, 28 + 5 + 14 * i);
        EXPECT_EQ(launcher.row_boxes[i].x, 4);
        EXPECT_EQ(launcher.row_boxes[i].w, 248);
    }
    // The up mark at y 31 shows only while scroll is above 0. The down mark at y 170 shows only
    // while rows lie below the window, and row 11 is the last row.
    EXPECT_EQ(pic.at(126, 31), UI_WOOD_SHADOW);   // the up mark
    EXPECT_NE(pic.at(126, 170), UI_WOOD_SHADOW);  // no down mark
    launcher.cursor[LAUNCHER_PAGE_OPTIONS] = 0;
    pic.draw();
    EXPECT_EQ(launcher.scroll[LAUNCHER_PAGE_OPTIONS], 0);
    EXPECT_NE(pic.at(126, 31), UI_WOOD_SHADOW);
    EXPECT_EQ(pic.at(126, 170), UI_WOOD_SHADOW);
    // Moving down past the ninth row scrolls by one.
    launcher.cursor[LAUNCHER_PAGE_OPTIONS] = 9;
    pic.draw();
    EXPECT_EQ(launcher.scroll[LAUNCHER_PAGE_OPTIONS], 1);
}

TEST_F(LauncherDrawTest, WidePictureAndBackground) {
    // At width 398 the 256-wide layout is centred: (398 - 256) / 2 = 71. Row boxes are then
    // centred on 71 + 128.
    Picture wide(398);
    launcher_open(1);
    wide.draw();
    EXPECT_EQ(launcher.origin_x, 71);
    EXPECT_EQ(launcher.row_boxes[0].x, 71 + 128 - (launcher.row_boxes[0].w) / 2);
    Picture start(398);
    launcher_open(0);
    start.draw(nullptr, 123);
    for (u32 p : start.px) ASSERT_NE(p, 0x12345678u);  // the farm covers all of it
    // During play the kept frame shows through, darkened.
    Picture game(256);
    // Darkening halves each channel: 0x80, 0xC0 and 0x40 become 0x40, 0x60 and 0x20.
    std::vector<u32> kept(256 * 224, 0xFF80C040);
    launcher_open(1);
    game.draw(kept.data());
    EXPECT_EQ(game.at(2, 120), 0xFF406020u);
    // The backdrop moves only its clouds and butterflies.
    Picture a(256), b(256);
    launcher_open(0);
    a.draw(nullptr, 0);
    b.draw(nullptr, 600);
    // Frames 0 and 600 must differ somewhere, but in fewer than 7168 pixels (an eighth of the
    // picture), so the rest of the backdrop stays still.
    i32 differ = 0;
    for (size_t i = 0; i < a.px.size(); ++i) differ += a.px[i] != b.px[i];
    EXPECT_GT(differ, 0);
    EXPECT_LT(differ, 256 * 224 / 8);
}

TEST_F(LauncherDrawTest, ChoiceTextsFitTheirRow) {
    struct Case {
        const char* text;
        i32 font;
        const char* shown;
    };
    // launcher_fit_choice returns the font it chose: the large one when the text fits, then the
    // small one, then the small one cut with "...".
    const Case cases[] = {
        {"Auto", UI_FONT_LARGE, "Auto"},
        {"Always rain and snow", UI_FONT_SMALL, "Always rain and snow"},
        {"Always rain (waters your crops; snow in winter)", UI_FONT_SMALL, nullptr},
    };
    for (const Case& c : cases) {
        char out[80];
        EXPECT_EQ(launcher_fit_choice(c.text, out, sizeof out), c.font) << c.text;
        if (c.shown != nullptr) {
            EXPECT_STREQ(out, c.shown);
            continue;
        }
        const std::string s = out;
        ASSERT_GT(s.size(), 3u);
        EXPECT_EQ(s.substr(s.size() - 3), "...");
        const std::string prefix = s.substr(0, s.size() - 3);
        // The cut text must be a start of the full text, at most 104 small-font pixels wide, and
        // one more byte must pass 104. These texts are ASCII, so one byte is one character.
        EXPECT_EQ(std::string(c.text).rfind(prefix, 0), 0u);
        EXPECT_LE(ui_text_width(UI_FONT_SMALL, prefix.c_str()), 104);
        const std::string one_more = std::string(c.text).substr(0, prefix.size() + 1);
        EXPECT_GT(ui_text_width(UI_FONT_SMALL, one_more.c_str()), 104);
    }
}

TEST_F(LauncherDrawTest, HelpBoxLines) {
    Picture pic(256);
    ui_set_target(pic.px.data(), 256, 224);
    launcher.origin_x = 0;
    // With short help, the second line stands at (13, 215) in the light colour.
    launcher_draw_help("Short.", "second line");
    EXPECT_TRUE(shows_text(pic, UI_FONT_SMALL, 13, 215, "second line", UI_TEXT_LIGHT));
    // Longer than three lines: the fourth line takes the second line's place.
    std::string four_text;
    // Words are added one at a time until the help wraps to four lines at width 230. The assert
    // catches a word that would jump straight past four.
    for (i32 n = 1; ui_text_wrapped_lines(UI_FONT_SMALL, 230, four_text.c_str()) < 4; ++n)
        four_text += "word" + std::to_string(n) + " ";
    const char* four = four_text.c_str();
    ASSERT_EQ(ui_text_wrapped_lines(UI_FONT_SMALL, 230, four), 4);
    Picture p4(256);
    ui_set_target(p4.px.data(), 256, 224);
    launcher_draw_help(four, "second line");
    EXPECT_FALSE(shows_text(p4, UI_FONT_SMALL, 13, 215, "second line", UI_TEXT_LIGHT));
    // Skipping three wrapped lines gives the fourth line, which must appear in the dark colour
    // where the second line would stand.
    const char* last = ui_text_wrapped_skip(UI_FONT_SMALL, 230, 3, four);
    EXPECT_TRUE(shows_text(p4, UI_FONT_SMALL, 13, 215, last, UI_TEXT_DARK));
    // Longer than four: four lines at a time, turning every four seconds.
    std::string six = std::string(four) + " " + four;
    // The doubled text is cut to three quarters of its length (a size of 100 gives 50 * 3 / 2 =
    // 75), which still wraps to more than four lines.
    six = six.substr(0, six.size() / 2 * 3 / 2);
    const i32 lines = ui_text_wrapped_lines(UI_FONT_SMALL, 230, six.c_str());
    ASSERT_GT(lines, 4);
    const char* page2 = ui_text_wrapped_skip(UI_FONT_SMALL, 230, 4, six.c_str());
    // The first word of the second page, taken up to its first space; snprintf keeps at most 63
    // characters.
    char first_of_page2[64] = {};
    std::snprintf(first_of_page2, sizeof first_of_page2, "%.*s",
                  static_cast<int>(std::strcspn(page2, " ")), page2);
    // After 240 passes the second page shows. Its first line is at y 188, three 9-pixel lines
    // above 215; at pass 0 that word must be absent there.
    for (i32 pass : {0, 240}) {
        launcher.pass_count = pass;
        Picture p(256);
        ui_set_target(p.px.data(), 256, 224);
        launcher_draw_help(six.c_str(), nullptr);
        EXPECT_EQ(shows_text(p, UI_FONT_SMALL, 13, 188, first_of_page2, UI_TEXT_DARK), pass == 240);
    }
}

// The second line stands on the last row inside the help box's frame: no glyph of the small font,
// descenders and cedillas included, may cut the frame's inner line below it (row 216).
TEST_F(LauncherDrawTest, HelpBoxSecondLineLeavesTheFrameWhole) {
    launcher.origin_x = 0;
    std::string chunk;
    // Each glyph's code point is encoded as UTF-8: one byte below 0x80, two below 0x800, three
    // otherwise, which covers every code point the small font holds.
    for (i32 i = 0; i < ui_font_small.glyph_count; ++i) {
        const u32 cp = ui_font_small.glyphs[i].code_point;
        if (cp < 0x80) {
            chunk += static_cast<char>(cp);
        } else if (cp < 0x800) {
            chunk += static_cast<char>(0xC0 | (cp >> 6));
            chunk += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            chunk += static_cast<char>(0xE0 | (cp >> 12));
            chunk += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            chunk += static_cast<char>(0x80 | (cp & 0x3F));
        }
        // Glyphs are drawn in batches of 32, plus the last partial batch, so each line stays
        // within the 230 asserted below.
        if (i % 32 != 31 && i + 1 < ui_font_small.glyph_count) continue;
        Picture pic(256);
        ui_set_target(pic.px.data(), 256, 224);
        launcher_draw_help("Short.", chunk.c_str());
        ASSERT_LE(ui_text_width(UI_FONT_SMALL, chunk.c_str()), 230) << chunk;
        // The frame's inner line, row 216 from x 8 to 247, must stay entirely in the outline
        // colour.
        for (i32 x = 8; x < 248; ++x) EXPECT_EQ(pic.at(x, 216), UI_OUTLINE) << chunk << " at x " << x;
        chunk.clear();
    }
}

TEST_F(LauncherDrawTest, MainPageRomLineAndCaptureCountdown) {
    launcher_open(0);
    go(LAUNCHER_PAGE_MAIN);
    Picture pic(256);
    pic.draw();
    // With no ROM set, the line reads "(none chosen)". With a path set, it shows only the file
    // name.
    EXPECT_TRUE(shows_text(pic, UI_FONT_SMALL, 13, 215, "ROM: (none chosen)", UI_TEXT_LIGHT));
    cfg_copy_text(host_settings.Rom, sizeof host_settings.Rom, "/some/where/My Game.sfc");
    pic.draw();
    EXPECT_TRUE(shows_text(pic, UI_FONT_SMALL, 13, 215, "ROM: My Game.sfc", UI_TEXT_LIGHT));

    fake.names = {"pad"};
    go(LAUNCHER_PAGE_CONTROLS, 1, 1);
    confirm();
    ASSERT_EQ(launcher.capture_kind, LAUNCHER_CAPTURE_BUTTON);
    // The countdown shows 8 - pass / 60, centred on x 128 at y 124. It is checked on the first and
    // last pass of each 60-pass step, so pass 59 shows 8, pass 60 shows 7 and pass 479 shows 1.
    for (i32 pass = 0; pass < 480; ++pass) {
        if (pass % 60 == 0 || pass % 60 == 59) {
            pic.draw();
            const std::string n = std::to_string(8 - pass / 60);
            const i32 x = 128 - ui_text_width(UI_FONT_SMALL, n.c_str()) / 2;
            EXPECT_TRUE(shows_text(pic, UI_FONT_SMALL, x, 124, n.c_str(), UI_TEXT_LIGHT)) << pass;
        }
        idle();
    }
}

// Names that come from outside (a mod's, a ROM file's) can be any length: one too wide even in the
// small font is cut with "..." so that it stays clear of the row's switch or value, and so is a
// long file name on the main page's ROM line.
TEST_F(LauncherDrawTest, LongNamesFromOutsideAreCut) {
    const std::string long_name = "A mod with a rather long name that does not fit in the row at all";
    const std::string ini = "name = " + long_name + "\n";
    write_file("mods/m/mod.ini", std::vector<u8>(ini.begin(), ini.end()));
    // An IPS file made of only the "PATCH" header and the "EOF" marker, so the mod holds a patch
    // that changes nothing.
    write_file("mods/m/x.ips", {'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F'});
    const std::string long_file = "Some copy of the game with a long file name (USA) [!] (v1.1).sfc";
    write_file(long_file, rom());
    cfg_copy_text(host_settings.Rom, sizeof host_settings.Rom, path(long_file).c_str());
    mods_scan();
    rom_list_build();
    // x is where the label starts and room is its width in the row. A mods row has 217 - 26 = 191
    // beside its switch; a ROM row has 208 - 70 = 138 beside its "chosen" mark.
    struct Case {
        i32 page, row, x, room;  // the label's start and room in the row
    };
    const Case cases[] = {
        {LAUNCHER_PAGE_MODS, 0, 23, 217 - 26},                        // beside a switch
        {LAUNCHER_PAGE_ROMS, launcher_configured_rom_index(), 32, 208 - 70},  // beside "chosen"
    };
    for (const Case& c : cases) {
        ASSERT_GE(c.row, 0);
        go(c.page, 0, c.row == 0 ? 1 : 0);  // the cursor elsewhere: the label on parchment
        Picture pic(256);
        pic.draw();
        const char* label = launcher.rows[c.row].label;
        char fitted[264];
        // Rebuilds the cut the launcher is expected to make: fit within room, cutting to room - 6
        // plus "...".
        ui_text_fit(UI_FONT_SMALL, label, c.room, c.room - 6, sizeof fitted, fitted, sizeof fitted);
        const std::string shown = fitted;
        // Without "..." at the end, the case would not exercise cutting at all.
        ASSERT_EQ(shown.substr(shown.size() - 3), "...") << label;
        EXPECT_LE(ui_text_width(UI_FONT_SMALL, fitted), c.room);
        // The row's text baseline is 9 below the row box's top of 28 + 5 + 14 * row.
        EXPECT_TRUE(shows_text(pic, UI_FONT_SMALL, c.x, 28 + 5 + 14 * c.row + 9, fitted, UI_TEXT_DARK)) << label;
    }
    launcher_open(0);
    go(LAUNCHER_PAGE_MAIN);
    Picture pic(256);
    pic.draw();
    char line[300], fitted[300];
    std::snprintf(line, sizeof line, "ROM: %s", long_file.c_str());
    ui_text_fit(UI_FONT_SMALL, line, 226, 220, sizeof line, fitted, sizeof fitted);
    ASSERT_LT(std::strlen(fitted), std::strlen(line));
    EXPECT_TRUE(shows_text(pic, UI_FONT_SMALL, 13, 215, fitted, UI_TEXT_LIGHT));
}

// The widest row texts of every page, tab and language stay apart: labels within their room,
// values and choices clear of the labels, tabs clear of the "L / R" hint, dialog and capture
// texts within their panels.
TEST_F(LauncherDrawTest, EveryPageFitsInEveryLanguage) {
    fake.names = {"Xbox Wireless Controller", "8BitDo SN30 Pro"};
    fake.active = 0;
    for (const char* code : {"en", "es", "it"}) {
        cfg_copy_text(host_settings.Language, sizeof host_settings.Language, code);
        lang_apply_setting();
        for (i32 page = 0; page < LAUNCHER_PAGE_COUNT; ++page) {
            // Pages without tabs still get one pass, and each page is checked both outside and
            // during play.
            for (i32 tab = 0; tab < std::max(1, launcher_tab_count(page)); ++tab) {
                for (u8 game : {0, 1}) {
                    launcher.opened_in_game = game;
                    go(page, tab);
                    for (i32 i = 0; i < launcher.row_count; ++i) {
                        const LauncherRow& r = launcher.rows[i];
                        // Main-page rows are skipped here; the main page is checked after these
                        // loops.
                        if (page == LAUNCHER_PAGE_MAIN) continue;
                        char buf[64];
                        const char* label = launcher_row_label(r, buf, sizeof buf);
                        // The label's room is 208 in a coloured row and 217 otherwise. A toggle
                        // takes 26 of it; any row but an action without a value text takes 70.
                        i32 room = r.colour != 0 ? 208 : 217;
                        if (r.kind == LAUNCHER_ROW_TOGGLE) room -= 26;
                        else if (r.kind != LAUNCHER_ROW_ACTION || r.value_text[0] != 0) room -= 70;
                        const i32 lw = ui_text_width(UI_FONT_LARGE, label) <= room
                                           ? ui_text_width(UI_FONT_LARGE, label)
                                           : ui_text_width(UI_FONT_SMALL, label);
                        EXPECT_LE(lw, room) << code << " page " << page << ": " << label;
                        const i32 label_end = 23 + lw;
                        i32 value_start = 999;
                        if (r.kind == LAUNCHER_ROW_CHOICE) {
                            for (i32 o = 0; o < std::max(1, r.option_count); ++o) {
                                char out[80];
                                const char* text = r.option_count > 0 ? r.options[o] : r.value_text;
                                const i32 f = launcher_fit_choice(text, out, sizeof out);
                                // A choice starts at its widest option: the fitted option is
                                // right-aligned at 236 with 8 more before it.
                                value_start = std::min(value_start, 236 - ui_text_width(f, out) - 8);
                            }
                        } else if (r.kind == LAUNCHER_ROW_SLIDER) {
                            value_start = 168;
                        } else if (r.kind == LAUNCHER_ROW_TOGGLE) {
                            value_start = 222;
                        } else if (r.value_text[0] != 0) {
                            const i32 f = ui_text_width(UI_FONT_LARGE, r.value_text) > 110
                                              ? UI_FONT_SMALL : UI_FONT_LARGE;
                            // A value text is right-aligned at 242 with a 3-pixel gap. It uses the
                            // small font when the large one would be wider than 110.
                            value_start = 242 - ui_text_width(f, r.value_text) - 3;
                        }
                        EXPECT_LT(label_end, value_start) << code << " page " << page << ": " << label;
                    }
                    if (page != LAUNCHER_PAGE_MAIN) {
                        // Tabs start at x 8, each taking its width plus 14. The last must end
                        // before the "L / R  tabs" hint, which is right-aligned at 248.
                        i32 x = 8;
                        for (i32 t = 0; t < launcher_tab_count(page); ++t)
                            x += ui_text_width(UI_FONT_SMALL, lang_translate(launcher_tab_name(page, t))) + 14;
                        if (launcher_tab_count(page) > 0) {
                            EXPECT_LT(x, 248 - ui_text_width(UI_FONT_SMALL, lang_translate("L / R  tabs")))
                                << code << " page " << page;
                        }
                    }
                }
            }
        }
        // The main page's menu stays above the help box, within the picture.
        launcher.opened_in_game = 1;
        go(LAUNCHER_PAGE_MAIN);
        i32 widest = 0;
        for (i32 i = 0; i < launcher.row_count; ++i)
            widest = std::max(widest, ui_text_width(UI_FONT_LARGE, launcher.rows[i].label));
        EXPECT_LE(widest + 34, 248) << code;
        EXPECT_LE(54 + 13 * launcher.row_count + 12, 176) << code;
        for (const char* q : {"Restart the game?", "Quit the game?",
                              "Play this other ROM? The game starts again."})
            EXPECT_LE(ui_text_wrapped_lines(UI_FONT_LARGE, 180, lang_translate(q)), 2) << code << q;
        EXPECT_LE(ui_text_width(UI_FONT_SMALL, lang_translate("What was not saved in a diary is lost.")),
                  200 - 14) << code;
        for (const char* fmt : {"Press a key for %s", "Press a gamepad button for %s"})
            for (i32 b = 0; b < CFG_BUTTON_COUNT; ++b) {
                char text[128];
                // Each capture prompt is built with every button's display name, so the longest
                // pairing in every language is measured against 200.
                std::snprintf(text, sizeof text, lang_translate(fmt),
                              lang_translate(CFG_BUTTONS[b].display));
                EXPECT_LE(ui_text_width(UI_FONT_SMALL, text), 200) << code << text;
            }
        EXPECT_LE(ui_text_width(UI_FONT_SMALL,
                                lang_translate("Escape: keep it as it was  \xC2\xB7  Delete: none")),
                  200) << code;
    }
}

}  // namespace
