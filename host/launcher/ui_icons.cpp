// The 26 built-in tool icons (16 x 16 pixels each), for menus that cannot take the game's own.
//
// Each shape is drawn with letters: '#' is the icon outline, '.' is transparent, and 'a' to 'g' are
// the icon's own colours, given per icon. Tools of one kind share a shape in other colours: the gold
// tools repeat the basic four, the seed bags repeat one bag, the two feed sacks one sack.
#include <array>
#include <string_view>

#include "host/launcher/ui_canvas.h"

namespace {

using IconShape = std::array<std::string_view, 16>;

// Blade in a to c curving over the top, handle in d and e running down to the lower left; used by
// icons 1 and 17 with steel or gold blade colours.
constexpr IconShape SHAPE_SICKLE = {
    "................",
    ".......####.....",
    ".....##aaaa#....",
    "....#aabbbba#...",
    "...#ab####bb#...",
    "..#ab#....#bb#..",
    "..#b#.....#bb#..",
    "..##......#bb#..",
    "..........#bc#..",
    ".........#dd#...",
    "........#dd#....",
    ".......#de#.....",
    "......#de#......",
    ".....#de#.......",
    "....#ee#........",
    ".....##.........",
};

// Blade in a to c at the upper left, handle in d and e running diagonally to the lower right; used
// by icons 2 and 18.
constexpr IconShape SHAPE_HOE = {
    "................",
    "..#####.........",
    ".#aaaab#........",
    ".#abbbb##.......",
    ".#abbb#dd#......",
    ".#abbb##dd#.....",
    ".#bbcc#.#dd#....",
    "..####...#dd#...",
    "..........#de#..",
    "...........#de#.",
    "............#de#",
    ".............#e#",
    "..............#.",
    "................",
    "................",
    "................",
};

// Head in a to c across rows 2 to 6, handle in d and e down the middle ending in e; used by icons
// 3 and 19.
constexpr IconShape SHAPE_HAMMER = {
    "................",
    "................",
    "..###########...",
    ".#aaaaaaaaaab#..",
    ".#abbbbbbbbbc#..",
    ".#abbbbbbbbbc#..",
    "..##cccccccc#...",
    "....###dd###....",
    "......#de#......",
    "......#de#......",
    "......#de#......",
    "......#de#......",
    "......#de#......",
    "......#de#......",
    "......#ee#......",
    ".......##.......",
};

// Head in a to c at the upper left, handle in d and e running diagonally down; used by icons 4 and
// 20.
constexpr IconShape SHAPE_AX = {
    "................",
    "....####........",
    "...#aaab#.......",
    "..#aabbb####....",
    ".#aabbbb#dd#....",
    ".#abbbbb#dd#....",
    ".#abbbbbc#dd#...",
    "..#bbcccc#dd#...",
    "...####...#dd#..",
    "..........#de#..",
    "...........#de#.",
    "...........#de#.",
    "............#e#.",
    ".............#..",
    "................",
    "................",
};

// Tie in d and e at the top, bag in a to c, and a label window whose ring is g with two f pixels
// inside; seed_bag fills those letters, so icons 5 to 8 and 12 differ only in f and g.
constexpr IconShape SHAPE_SEED_BAG = {
    "................",
    "......####......",
    ".....#dded#.....",
    "......####......",
    ".....#aaab#.....",
    "....#aaaabb#....",
    "...#aaaaabbb#...",
    "..#aaa####bbb#..",
    "..#aa#gggg#bb#..",
    "..#aa#gffg#bb#..",
    "..#aa#gggg#bc#..",
    "..#aaa####bbc#..",
    "..#aabbbbbbbc#..",
    "...#bbbbbbcc#...",
    "....#########...",
    "................",
};

// Cap in d over e, bottle in a to c, and a cross in g; the palette of icon 9 leaves f at 0, so
// this shape must not use f.
constexpr IconShape SHAPE_MEDICINE = {
    "................",
    "......####......",
    ".....#dddd#.....",
    ".....#eeee#.....",
    "......#aa#......",
    "......#ab#......",
    ".....#aaab#.....",
    "....#aaaabb#....",
    "....#a#gg#b#....",
    "....#a#gg#b#....",
    "....#gggggg#....",
    "....#a#gg#b#....",
    "....#a#gg#c#....",
    "....#abbbbc#....",
    ".....######.....",
    "................",
};

// Cork in d, flask in a to c, contents in g with f highlights; icon 10 has e at 0, so e must stay
// unused here.
constexpr IconShape SHAPE_POTION = {
    "................",
    "......####......",
    ".....#dddd#.....",
    "......#aa#......",
    "......#ab#......",
    ".....#aaab#.....",
    "....#aaaaab#....",
    "...#aggggggb#...",
    "..#agfgggggfb#..",
    "..#aggggggggb#..",
    "..#aggfggggfb#..",
    "..#agggggggfc#..",
    "...#gggggffc#...",
    "....#cfffcc#....",
    ".....######.....",
    "................",
};

// Loop in e at the top, body in a to c above the outline rim of row 12, clapper in d below it;
// used by icon 11 with gold body colours.
constexpr IconShape SHAPE_BELL = {
    "................",
    ".......##.......",
    "......#ee#......",
    ".......##.......",
    "......####......",
    ".....#aaab#.....",
    "....#aaabbb#....",
    "....#aabbbb#....",
    "....#aabbbb#....",
    "...#aabbbbbb#...",
    "...#aabbbbbc#...",
    "..#aabbbbbbcc#..",
    "..############..",
    "......#dd#......",
    ".......##.......",
    "................",
};

// Can in a to c with a d rim and g paint over the top; icon 13 leaves e and f at 0.
constexpr IconShape SHAPE_PAINT = {
    "................",
    "....########....",
    "...#dddddddd#...",
    "..#.#ggggggg#.#.",
    "..#.#gggggggg..#",
    "..#.##g#gg#g##.#",
    "..#.#ag#gg#bb#.#",
    "...#aab#g#bbc##.",
    "....#abbbbbbc#..",
    "....#abbbbbbc#..",
    "....#abbbbbbc#..",
    "....#abbbbbbc#..",
    "....#abbbbbbc#..",
    "....#bbbbbbcc#..",
    ".....########...",
    "................",
};

// Arms in d at the top, a band of g across row 6, body in a to c; icon 14 sets g to white and
// leaves e and f at 0.
constexpr IconShape SHAPE_MILKER = {
    "................",
    "..##.......##...",
    ".#dd#.....#dd#..",
    "..#dd#...#dd#...",
    "...#dd###dd#....",
    "...#aaaaaaab#...",
    "..#gggggggggb#..",
    "..#agggggggbb#..",
    "..#aaaaaaabbb#..",
    "..#aabbbbbbbc#..",
    "..#aabbbbbbbc#..",
    "..#aabbbbbbbc#..",
    "..#aabbbbbbcc#..",
    "...#bbbbbccc#...",
    "....#########...",
    "................",
};

// Back in d, e and f across rows 3 to 5, bristles in alternating a and b columns ending in b and
// c, with outline columns between them; icon 15 leaves g at 0.
constexpr IconShape SHAPE_BRUSH = {
    "................",
    "................",
    "..############..",
    ".#dddddddddddd#.",
    ".#deeeeeeeeeef#.",
    "..#ffffffffff#..",
    "..############..",
    "..#a#b#a#b#a#b..",
    "..#a#b#a#b#a#b..",
    "..#a#b#a#b#a#b..",
    "..#a#b#a#b#a#b..",
    "..#b#c#b#c#b#c..",
    "...#.#.#.#.#.#..",
    "................",
    "................",
    "................",
};

// Body in a to c with the handle drawn in outline only, and g only at the spout on the right; icon
// 16 leaves d, e and f at 0.
constexpr IconShape SHAPE_WATERING_CAN = {
    "................",
    "......######....",
    ".....#......#...",
    "....#.......#...",
    "..#########.#...",
    ".#aaaaaaaab##..#",
    ".#abbbbbbbbb#.#g",
    "#.#abbbbbbbbb#g#",
    "#.#abbbbbbbbbb#.",
    "#.#abbbbbbbbb#..",
    ".##abbbbbbbbc#..",
    "..#abbbbbbbbc#..",
    "..#abbbbbbbcc#..",
    "..#bbbbbbbccc#..",
    "...##########...",
    "................",
};

// Scattered g drops over a head in d and e, a stem and base in a to c; icon 21 uses gold for the
// base and steel for the head.
constexpr IconShape SHAPE_SPRINKLER = {
    "................",
    "..g.g.....g.g...",
    "...g..###..g....",
    ".g...#ddd#...g..",
    "....#ddddd#.....",
    ".....#eee#......",
    "......#a#.......",
    "......#a#.......",
    "....##aab##.....",
    "...#aaaabbb#....",
    "...#aabbbbb#....",
    "...#abbbbbc#....",
    "...#bbbbbcc#....",
    "....#######.....",
    "................",
    "................",
};

// Three outlined blobs shaded a to c only; icon 22 leaves d to g at 0.
constexpr IconShape SHAPE_BEANS = {
    "................",
    ".........####...",
    "........#aaab#..",
    ".......#aabbbc#.",
    ".......#abbbbc#.",
    "..####.#bbbbcc#.",
    ".#aaab#.#bbcc#..",
    "#aabbbc#.####...",
    "#abbbbc#........",
    "#bbbbcc#.####...",
    ".#bbcc#.#aaab#..",
    "..####.#aabbbc#.",
    ".......#abbbbc#.",
    ".......#bbbbcc#.",
    "........#bbcc#..",
    ".........####...",
};

// Upper facets in rows 3 and 4, an outline row, then the lower part narrowing to a point, all in a
// to c; icon 23 leaves d to g at 0.
constexpr IconShape SHAPE_DIAMOND = {
    "................",
    "................",
    "...##########...",
    "..#aaaabbbbbb#..",
    ".#aaaabbbbbbbc#.",
    "##############..",
    "#abbbbbbbbbbcc#.",
    ".#abbbbbbbbbc#..",
    "..#abbbbbbbc#...",
    "...#abbbbbc#....",
    "....#abbbc#.....",
    ".....#abc#......",
    "......#c#.......",
    ".......#........",
    "................",
    "................",
};

// Vane in a to c from the upper right, quill in d running to the lower left corner; used by icon
// 24.
constexpr IconShape SHAPE_FEATHER = {
    "..........####..",
    ".........#aaab#.",
    "........#aaabb#.",
    ".......#aaabbb#.",
    "......#aaabbbc#.",
    ".....#aaabbbc#..",
    "....#aaabbbcc#..",
    "....#aabbbcc#...",
    "...#aabbbcc#....",
    "...#abbbcc#.....",
    "...#abbcc#......",
    "...#dbcc#.......",
    "..#d###.........",
    ".#d#............",
    "#d#.............",
    ".#..............",
};

// Ties and neck in d, sack in a to c, and a label of g with f dots; icons 25 and 26 share it and
// both leave e at 0.
constexpr IconShape SHAPE_SACK = {
    "................",
    "....#.....#.....",
    "...#d#####d#....",
    "....#ddddd#.....",
    "...#aaaaaab#....",
    "..#aaaaaaabb#...",
    ".#aaaaaaaabbb#..",
    ".#aa#######bb#..",
    ".#aa#ggggg#bb#..",
    ".#aa#gfgfg#bb#..",
    ".#aa#ggggg#bc#..",
    ".#aa#######bc#..",
    ".#aabbbbbbbbc#..",
    ".#abbbbbbbbcc#..",
    "..###########...",
    "................",
};

// Colours of one icon: 'a' to 'g'.
using IconPalette = std::array<u32, 7>;

// One icon: a shape and the colours its letters a to g take; a palette entry of 0 marks a letter
// the shape may not use.
struct IconDef {
    // Null only for entry 0, which ui_icons_build skips.
    const IconShape* shape;
    IconPalette palette;
};

// Colour sets shared by several icons: wooden handles, steel and gold metal, and the seed-bag
// cloth.
constexpr u32 WOOD_L = 0xFFC8864A, WOOD_M = 0xFF9A5A2A;
constexpr u32 STEEL_A = 0xFFEEF2F6, STEEL_B = 0xFFB4BCC8, STEEL_C = 0xFF7C8494;
constexpr u32 GOLD_A = 0xFFFFF0A0, GOLD_B = 0xFFF2C040, GOLD_C = 0xFFB07C18;
constexpr u32 BAG_A = 0xFFF4E2B8, BAG_B = 0xFFDCC08A, BAG_C = 0xFFB0925C;

// All seed bags get the cloth colours for a to c and two fixed tie colours for d and e; g is seed,
// which rings the label window, and f is seed_dark, which fills its centre.
constexpr IconDef seed_bag(u32 seed, u32 seed_dark) {
    return {&SHAPE_SEED_BAG, {BAG_A, BAG_B, BAG_C, 0xFF7A4320, 0xFFA4622E, seed_dark, seed}};
}

// Indexed by icon number, so the order is fixed: entry 0 stays all zero, which ui_item_icon_pixels
// returns as a fully transparent picture.
constexpr std::array<IconDef, UI_ICON_COUNT> ICON_DEFS = {{
    {nullptr, {}},
    {&SHAPE_SICKLE, {STEEL_A, STEEL_B, STEEL_C, WOOD_L, WOOD_M, 0, 0}},            // 1 sickle
    {&SHAPE_HOE, {STEEL_A, STEEL_B, STEEL_C, WOOD_L, WOOD_M, 0, 0}},               // 2 hoe
    {&SHAPE_HAMMER, {STEEL_A, STEEL_B, STEEL_C, WOOD_L, WOOD_M, 0, 0}},            // 3 hammer
    {&SHAPE_AX, {STEEL_A, STEEL_B, STEEL_C, WOOD_L, WOOD_M, 0, 0}},                // 4 ax
    seed_bag(0xFFF2D22E, 0xFF5E9A2A),                                               // 5 corn seeds
    seed_bag(0xFFE0402E, 0xFF3E8A2A),                                               // 6 tomato seeds
    seed_bag(0xFFB47A44, 0xFF6A4426),                                               // 7 potato seeds
    seed_bag(0xFFF4F0F8, 0xFF9A4AB4),                                               // 8 turnip seeds
    {&SHAPE_MEDICINE, {0xFFF4F4F0, 0xFFD0D4D8, 0xFFA0A8B0, 0xFF3A70D0, 0xFF2A4E9A, 0, 0xFFD8382E}},  // 9
    {&SHAPE_POTION, {0xFFE6F2FA, 0xFFB4C8DC, 0xFF7C94AC, 0xFFB07840, 0, 0xFFB0307E, 0xFFF070C0}},   // 10
    {&SHAPE_BELL, {GOLD_A, GOLD_B, GOLD_C, 0xFF7A4320, 0xFFD08F4C, 0, 0}},         // 11 bell
    seed_bag(0xFF6CC04A, 0xFF2E7A2E),                                               // 12 grass seeds
    {&SHAPE_PAINT, {STEEL_A, STEEL_B, STEEL_C, 0xFF7C8494, 0, 0, 0xFFE0402E}},     // 13 paint
    {&SHAPE_MILKER, {STEEL_A, STEEL_B, STEEL_C, 0xFF7C8494, 0, 0, 0xFFFFFFFF}},    // 14 milker
    {&SHAPE_BRUSH, {0xFFE8D8A8, 0xFFC4A870, 0xFF8A6A3A, 0xFFD08F4C, 0xFFA4622E, 0xFF7A4320, 0}},  // 15
    {&SHAPE_WATERING_CAN, {0xFF9CD0F0, 0xFF5A9AD0, 0xFF3A6AA0, 0, 0, 0, 0xFF9CD0F0}},              // 16
    {&SHAPE_SICKLE, {GOLD_A, GOLD_B, GOLD_C, WOOD_L, WOOD_M, 0, 0}},               // 17 gold sickle
    {&SHAPE_HOE, {GOLD_A, GOLD_B, GOLD_C, WOOD_L, WOOD_M, 0, 0}},                  // 18 gold hoe
    {&SHAPE_HAMMER, {GOLD_A, GOLD_B, GOLD_C, WOOD_L, WOOD_M, 0, 0}},               // 19 gold hammer
    {&SHAPE_AX, {GOLD_A, GOLD_B, GOLD_C, WOOD_L, WOOD_M, 0, 0}},                   // 20 gold ax
    {&SHAPE_SPRINKLER, {GOLD_A, GOLD_B, GOLD_C, STEEL_B, STEEL_C, 0, 0xFF5AA8E6}}, // 21 sprinkler
    {&SHAPE_BEANS, {0xFFB4E27A, 0xFF6CB43C, 0xFF3E7A22, 0, 0, 0, 0}},              // 22 magic beans
    {&SHAPE_DIAMOND, {0xFFD8F0FF, 0xFF5AA8F0, 0xFF2A5AB4, 0, 0, 0, 0}},            // 23 blue diamond
    {&SHAPE_FEATHER, {0xFFC8E4FF, 0xFF6CA4E8, 0xFF3A64B4, 0xFFF4F4F0, 0, 0, 0}},   // 24 blue feather
    {&SHAPE_SACK, {0xFFF0DCA8, 0xFFD4B678, 0xFFA88A4C, 0xFF7A4320, 0, 0xFFA4622E, 0xFFF2D22E}},  // 25
    {&SHAPE_SACK, {0xFFE2E8C8, 0xFFBCC896, 0xFF8A9A64, 0xFF7A4320, 0, 0xFF6A8A2A, 0xFFA4D25A}},  // 26
}};

// Matches the IconPalette size: letters a to g.
constexpr u32 ICON_CHANNELS = 7;

// Turns the shapes into pixels once, at compile time; a shape with a bad row or letter fails the
// build.
constexpr std::array<std::array<u32, 256>, UI_ICON_COUNT> ui_icons_build() {
    std::array<std::array<u32, 256>, UI_ICON_COUNT> out{};
    for (i32 n = 1; n < UI_ICON_COUNT; ++n) {
        const IconDef& d = ICON_DEFS[n];
        for (i32 r = 0; r < 16; ++r) {
            const std::string_view row = (*d.shape)[r];
            if (row.size() != 16) throw "icon row is not 16 pixels";
            for (i32 c = 0; c < 16; ++c) {
                const char ch = row[c];
                u32 colour = 0;
                if (ch == '#') colour = UI_ICON_OUTLINE;
                else if (ch >= 'a' && ch < 'a' + static_cast<char>(ICON_CHANNELS)) {
                    colour = d.palette[ch - 'a'];
                    // Throwing in a constant evaluation stops the build, so a shape can only use
                    // letters its palette defines.
                    if (colour == 0) throw "icon uses a colour its palette lacks";
                } else if (ch != '.') throw "unknown icon letter";
                // Row-major, 16 pixels per row; '.' stays 0, which ui_blit skips as transparent.
                out[n][r * 16 + c] = colour;
            }
        }
    }
    return out;
}

// constexpr forces ui_icons_build to run at compile time, so every check in it is a build failure,
// never a run-time error.
constexpr auto UI_ICONS = ui_icons_build();

}  // namespace

const u32* ui_item_icon_pixels(i32 icon) {
    // Returns nullptr outside 0..26; 0 is accepted and gives the blank entry.
    if (icon < 0 || icon >= UI_ICON_COUNT) return nullptr;
    return UI_ICONS[icon].data();
}

void ui_draw_item_icon(i32 x, i32 y, i32 icon) {
    // 26 is UI_ICON_COUNT - 1; icon 0 and out-of-range numbers draw nothing.
    if (icon < 1 || icon > 26) return;
    ui_blit(x, y, UI_ICONS[icon].data(), UI_ICON_SIZE, UI_ICON_SIZE);
}
