// Window spans: the two windows, their inverts and the four ways of combining them, and their reach
// into the side columns.
#include <vector>

#include "tests/ppu/ppu_fixture.h"

namespace {

using PpuWindowTest = PpuTest;

// One span as compared here; x1 is exclusive, so a window covering 10 to 20 gives the span 10 to
// 21.
struct Span {
    i32 x0, x1;
    bool inside;
    bool operator==(const Span&) const = default;
};

// Span i runs from edges[i] to edges[i + 1], so count spans use count + 1 edges, and bit i of
// `inside` tells whether span i is masked.
std::vector<Span> spans_of(const WinSpans& s) {
    std::vector<Span> out;
    for (i32 i = 0; i < s.count; ++i) out.push_back({s.edges[i], s.edges[i + 1], (s.inside >> i & 1) != 0});
    return out;
}

TEST_F(PpuWindowTest, LogicAndInverts) {
    struct Case {
        const char* name;
        u8 sel;    // BG1's nibble of W12SEL
        u8 logic;  // BG1's bits of WBGLOG
        std::vector<Span> expect;
    };
    // Window 1 covers 10-20 and window 2 15-30, inclusive, so their spans end at 21 and 31. Edges
    // of both windows stay split even where the combined result matches on both sides, as with
    // 10-15 and 15-21 under OR.
    const Case cases[] = {
        {"none enabled", 0x00, 0, {{0, 256, false}}},
        {"w1 only", 0x02, 0, {{0, 10, false}, {10, 21, true}, {21, 256, false}}},
        {"w1 inverted", 0x03, 0, {{0, 10, true}, {10, 21, false}, {21, 256, true}}},
        {"or", 0x0A, 0, {{0, 10, false}, {10, 15, true}, {15, 21, true}, {21, 31, true}, {31, 256, false}}},
        {"and", 0x0A, 1, {{0, 10, false}, {10, 15, false}, {15, 21, true}, {21, 31, false}, {31, 256, false}}},
        {"xor", 0x0A, 2, {{0, 10, false}, {10, 15, true}, {15, 21, false}, {21, 31, true}, {31, 256, false}}},
        {"xnor", 0x0A, 3, {{0, 10, true}, {10, 15, false}, {15, 21, true}, {21, 31, false}, {31, 256, true}}},
        {"and, w2 inverted", 0x0E, 1, {{0, 10, false}, {10, 15, true}, {15, 21, false}, {21, 31, false}, {31, 256, false}}},
    };
    w(0x26, 10);
    w(0x27, 20);
    w(0x28, 15);
    w(0x29, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // W12SEL bit 1 enables window 1 and bit 0 inverts it; bits 3 and 2 do the same for window
        // 2. WBGLOG 0 to 3 gives OR, AND, XOR and XNOR.
        w(0x23, c.sel);
        w(0x2A, c.logic);
        WinSpans s;
        ppu_window_spans(&s, ppu, 0, 1, 0, 0);
        EXPECT_EQ(spans_of(s), c.expect);
    }
    // An empty window that is enabled and inverted masks the whole line.
    w(0x26, 20);
    w(0x27, 10);
    w(0x23, 0x03);
    WinSpans s;
    ppu_window_spans(&s, ppu, 0, 1, 0, 0);
    EXPECT_EQ(spans_of(s), (std::vector<Span>{{0, 256, true}}));
    // The sprite layer and the colour window read WOBJSEL and WOBJLOG.
    w(0x26, 50);
    w(0x27, 60);
    w(0x25, 0x20);
    // WOBJSEL bit 5 enables window 1 for layer 5, the colour window. Layer 4, the sprites, has no
    // enable bit set and stays unmasked over the whole line.
    ppu_window_spans(&s, ppu, 5, 1, 0, 0);
    EXPECT_EQ(spans_of(s), (std::vector<Span>{{0, 50, false}, {50, 61, true}, {61, 256, false}}));
    ppu_window_spans(&s, ppu, 4, 1, 0, 0);
    EXPECT_EQ(spans_of(s), (std::vector<Span>{{0, 256, false}}));
}

TEST_F(PpuWindowTest, FullWindowReachesTheSideColumns) {
    ppu_set_side_max(ppu, 40);
    w(0x26, 0);
    w(0x27, 255);
    w(0x25, 0x20);
    w(0x23, 0x02);
    w(0x24, 0x02);
    WinSpans s;
    // The last two arguments add 40 columns on each side. BG1 and the colour window span -40 to
    // 296, while BG3, with window 1 enabled through W34SEL, keeps 0 to 256.
    ppu_window_spans(&s, ppu, 5, 1, 40, 40);
    EXPECT_EQ(spans_of(s), (std::vector<Span>{{-40, 296, true}}));
    ppu_window_spans(&s, ppu, 0, 1, 40, 40);
    EXPECT_EQ(spans_of(s), (std::vector<Span>{{-40, 296, true}}));
    ppu_window_spans(&s, ppu, 2, 1, 40, 40);  // BG3 stays in the core
    EXPECT_EQ(spans_of(s), (std::vector<Span>{{0, 256, true}}));
    ppu_window_spans(&s, ppu, 5, 1, 0, 0);
    EXPECT_EQ(spans_of(s), (std::vector<Span>{{0, 256, true}}));
}

TEST_F(PpuWindowTest, EdgeInsertSplitsOnlyInsideASpan) {
    // Edges -10, 50 and 256 with inside 0x02 mask only 50-256. An insert splits the span holding
    // the edge; both halves keep its bit, and the later bits move up one.
    WinSpans s{{-10, 50, 256, 256, 256, 256, 256, 256}, 2, 0x02};
    ppu_win_edge_insert(&s, 0);
    EXPECT_EQ(spans_of(s), (std::vector<Span>{{-10, 0, false}, {0, 50, false}, {50, 256, true}}));
    ppu_win_edge_insert(&s, 50);   // an existing edge
    ppu_win_edge_insert(&s, 300);  // outside
    ppu_win_edge_insert(&s, 100);
    EXPECT_EQ(spans_of(s), (std::vector<Span>{{-10, 0, false}, {0, 50, false}, {50, 100, true}, {100, 256, true}}));
}

}  // namespace
