// The farm scene behind the launcher at start-up: a dithered sky with drifting clouds, hills,
// striped fields, a tree, a barn and silo, a fence and butterflies. Computed afresh every pass from
// the animation counter; nothing but the clouds and butterflies moves.
#include <cmath>

#include "host/launcher/launcher.h"
#include "host/launcher/ui_canvas.h"

namespace {

constexpr u32 SKY[9] = {0xFF3A6ED8, 0xFF4478DC, 0xFF4E84E0, 0xFF5A90E6, 0xFF689EEA,
                        0xFF78ACEE, 0xFF8ABAF2, 0xFF9CC8F4, 0xFFB0D6F6};
// A 4x4 ordered-dither matrix that holds each of 0..15 once. A pixel moves to the next sky colour
// when its entry is below the gradient's fractional part.
constexpr i32 DITHER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Scrambles x with xor-shifts and multiplies. The tree feeds it small consecutive integers so that
// its crown's edge comes out ragged but the same on every pass.
u32 mix_hash(u32 x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// Remainder that is never negative.
i64 wrap(i64 a, i64 m) {
    // Example: wrap(-7, 6) = ((-1) + 6) % 6 = 5, where a plain -7 % 6 gives -1.
    return ((a % m) + m) % m;
}

// Fills rows 0..n-1 with a gradient over the nine SKY colours. g runs 0..127 down the sky: its top
// three bits pick the base colour, and its low four bits, compared with DITHER, decide which
// pixels of each 4x4 block step up to the next colour. Example: n = 100 and j = 50 give g = 64, so
// base 4 with fraction 0, and no pixel steps up.
void backdrop_sky(i32 w, i32 n) {
    for (i32 j = 0; j < n; ++j) {
        const i32 g = 128 * j / n;
        for (i32 x = 0; x < w; ++x) {
            i32 idx = (g >> 4) + (DITHER[j % 4][x % 4] < (g & 15) ? 1 : 0);
            if (idx > 8) idx = 8;
            ui_put_pixel(x, j, SKY[idx]);
        }
    }
}

// Draws four clouds, each built from a hash of its index: a start column, a row near the sky's top
// and a width unit of 40..69 pixels. Each cloud is four overlapping ellipses, with the middle two
// larger and raised. A lower cloud drifts slower because t is divided by 6 for the first cloud and
// by 12 for the last.
void backdrop_clouds(i32 w, i32 n, i32 t) {
    for (u32 c = 0; c < 4; ++c) {
        const u32 s = 0x7F1B48EFu - c * 0x32E14FDu;
        u32 h = (s ^ (s >> 15)) * 0x846CA68Bu;
        h ^= h >> 16;
        const i64 start = static_cast<i64>((h >> 12) % static_cast<u32>(w));
        const i32 y = 14 + 17 * static_cast<i32>(c) + static_cast<i32>((h >> 8) & 7);
        const i64 unit = static_cast<i64>(h % 30) + 40;
        const i64 drift = t / (6 + 2 * static_cast<i32>(c));
        for (i32 p = 0; p < 4; ++p) {
            const bool big = p == 1 || p == 2;
            const i32 r = big ? 9 : 6;
            const i32 cy = big ? y - 4 : y;
            // The centre wraps over a span of w + 2*unit, so a cloud slides fully off the right
            // edge before it reappears beyond the left one. Each puff sits a quarter unit right of
            // the one before it.
            const i64 cx = wrap(start + drift, 2 * unit + w) - unit + (p * unit) / 4 + 6;
            for (i32 dy = -r; dy <= r; ++dy)
                for (i32 dx = -2 * r; dx <= 2 * r; ++dx) {
                    // Keeps only points inside an ellipse about 1.4 times as wide as it is tall.
                    // The dx loop only bounds the ellipse.
                    if (2 * dy * dy + dx * dx > 2 * r * r) continue;
                    const i64 px = cx + dx;
                    const i32 py = cy + dy;
                    // Clips each pixel at the sky's bottom edge and at the screen's sides.
                    if (py >= n || px < 0 || px >= w) continue;
                    // Rows more than 4 (big puff) or 3 (small puff) below the centre take the
                    // other colour.
                    ui_put_pixel(static_cast<i32>(px), py,
                                 dy > (big ? 4 : 3) ? 0xFFD8E6F6 : 0xFFFFFFFF);
                }
        }
    }
}

void backdrop_hills(i32 w, i32 h, i32 n) {
    for (i32 x = 0; x < w; ++x) {
        // Draws two ridge lines from sums of sines, each filled down to the bottom. The far ridge
        // lies 0..28 pixels above n and the near one 13 above to 5 below. The near ridge is drawn
        // second, so it covers the far one.
        const i32 far = n - static_cast<i32>(9 * std::sin(0.021 * x + 1.3) + 5 * std::sin(0.057 * x)) - 14;
        ui_vline(x, far, h - far, 0xFF6C9C8C);
        const i32 near = n - static_cast<i32>(3 * std::sin(0.11 * x) + 6 * std::sin(0.033 * x + 4.1)) - 4;
        ui_vline(x, near, h - near, 0xFF3E8A3A);
    }
}

// k is the distance below the horizon. q divides the offset from the centre by k + 8, so stripes
// fan out from the middle: q steps by 2 per pixel at k = 0 and once every 4 pixels at k = 56. One
// q value in six (stripe 0) takes the furrow colour. The first 6 rows are plain apart from flecks.
void backdrop_fields(i32 w, i32 h, i32 n) {
    for (i32 row = n; row < h; ++row) {
        const i32 k = row - n;
        for (i32 x = 0; x < w; ++x) {
            const i32 q = 16 * (x - w / 2) / (k + 8);
            const i32 stripe = static_cast<i32>(wrap(q, 6));
            // Flecks appear where a fixed linear mix of row and column is a multiple of 23.
            const bool fleck = (13 * (n + k) + 7 * x) % 23 == 0;
            u32 colour;
            if (k >= 6) colour = stripe == 0 ? 0xFF4E9232 : (fleck ? 0xFF86CC58 : 0xFF62B040);
            else colour = fleck && stripe != 0 ? 0xFF86CC58 : 0xFF4A9A38;
            ui_put_pixel(x, row, colour);
        }
    }
}

void backdrop_tree(i32 w, i32 n) {
    // The tree stands at 8% of the width. Its trunk rises 16 pixels above n and reaches 2 pixels
    // below it.
    const i32 t = 8 * w / 100;
    ui_fill_rect(t + 6, n - 16, 3, 18, 0xFF6A4426);
    for (i32 m = -14; m <= 14; ++m)
        for (i32 k = -16; k <= 16; ++k) {
            // Crown: a point (m, k) is kept when 2m² + 3k² is at most 259 plus a hashed 0..59.
            // Example: m = 0, k = 9 gives 243, which is always kept; k = 10 gives 300, which is
            // kept only when the hashed part is at least 41.
            if (static_cast<i32>(mix_hash(static_cast<u32>(k + 31 * m)) % 60) + 259 < 2 * m * m + 3 * k * k)
                continue;
            // Points with k + m below -6, the crown's upper left, take the other leaf colour.
            ui_put_pixel(t + 7 + m, n - 28 + k, k + m < -6 ? 0xFF4CA444 : 0xFF2E7A2E);
        }
}

void backdrop_barn(i32 w, i32 n) {
    // The barn starts at 18% of the width. It is 46 wide and 26 tall, its bottom lies 2 pixels
    // below n, and it has a line every third row.
    const i32 b = 18 * w / 100;
    ui_fill_rect(b, n - 24, 46, 26, 0xFFC83A2A);
    for (i32 row = n - 24; row <= n; row += 3) ui_hline(b, row, 46, 0xFFA82E22);
    // Roof: row n - i for i = 24..37 runs from b + i - 27 to b - i + 72, narrowing by one on each
    // side as it rises. At i = 24 it spans b - 3..b + 48, three pixels past each wall; at i = 37
    // it spans b + 10..b + 35.
    for (i32 i = 24; i <= 37; ++i) ui_hline(b + i - 27, n - i, (b - i + 72) - (b + i - 27) + 1, 0xFF7A2418);
    ui_fill_rect(b + 16, n - 14, 14, 16, 0xFFF4ECDC);
    ui_fill_rect(b + 17, n - 13, 12, 15, 0xFFA82E22);
    // Two diagonals run from each top corner of the door panel down 15 rows to the opposite side,
    // forming its cross.
    for (i32 s = 0; s < 12; ++s) {
        const i32 row = n - 13 + 15 * s / 12;
        ui_put_pixel(b + 17 + s, row, 0xFFF4ECDC);
        ui_put_pixel(b + 28 - s, row, 0xFFF4ECDC);
    }
    ui_fill_rect(b + 20, n - 32, 6, 5, 0xFF3A2A24);
    ui_fill_rect(b + 22, n - 32, 1, 5, 0xFF7A2418);
    // The silo beside it.
    ui_fill_rect(b + 50, n - 32, 14, 34, 0xFFC4CAD4);
    for (i32 row = n - 32; row <= n; row += 4) ui_hline(b + 50, row, 14, 0xFFA4ACB8);
    ui_fill_rect(b + 61, n - 32, 1, 34, 0xFFA4ACB8);
    // The cap covers the seven rows n - 39..n - 33. Row r is 14 - r wide; its left end moves in on
    // every second row and its right end on the remaining rows.
    for (i32 r = 0; r < 7; ++r) {
        const i32 x0 = b + 50 + r / 2, x1 = b + 63 - r + r / 2;
        ui_hline(x0, n - 39 + r, x1 - x0 + 1, 0xFF7C8494);
    }
}

void backdrop_fence(i32 w, i32 h) {
    // Posts stand every 12 pixels, from 22 to 6 pixels above h, and two rails cross them.
    for (i32 x = 0; x < w; x += 12) {
        ui_fill_rect(x, h - 22, 3, 16, 0xFF8A5A30);
        ui_hline(x, h - 22, 3, 0xFFC08A4A);
    }
    ui_fill_rect(0, h - 19, w, 2, 0xFFA06C3A);
    ui_fill_rect(0, h - 12, w, 2, 0xFFA06C3A);
    ui_hline(0, h - 19, w, 0xFFC89A5A);
    ui_hline(0, h - 12, w, 0xFFC89A5A);
}

void backdrop_butterflies(i32 w, i32 h, i32 n, i32 t) {
    // Butterflies fly in a band from n down to about 26 pixels above the bottom. range stays at
    // least 1 so the modulo below never divides by zero.
    i32 range = h - n - 26;
    if (range < 1) range = 1;
    for (u32 b = 0; b < 5; ++b) {
        const u32 s = 0x30A5F0BDu * b + 0x7FC19F87u;
        u32 z = (s ^ (s >> 15)) * 0x846CA68Bu;
        z ^= z >> 16;
        // a advances 0.013 per pass from a hashed phase. x wanders ±14 around a hashed column and
        // y ±5 around a hashed depth, at different rates, so the path loops.
        const double a = (z & 0xFF) * 0.1 + 0.013 * t;
        const i32 x = static_cast<i32>(z % static_cast<u32>(w)) +
                      static_cast<i32>(14 * std::sin(static_cast<double>(b) + a));
        const i32 y = n + static_cast<i32>(5 * std::cos(1.7 * a)) +
                      static_cast<i32>((z >> 9) % static_cast<u32>(range));
        const u32 colour = (z >> 20) & 1 ? 0xFFFFFFFF : 0xFFF8E058;
        ui_put_pixel(x, y + 6, 0xFF3A3020);
        // The wing pose flips every 6 passes, offset per butterfly by one hashed bit. The wings
        // are either folded up above the body or spread to both sides of it.
        if ((((z >> 22) + static_cast<u32>(t / 6)) & 1) == 0) {
            ui_put_pixel(x, y + 5, colour);
            ui_put_pixel(x, y + 4, colour);
        } else {
            ui_put_pixel(x - 1, y + 5, colour);
            ui_put_pixel(x + 1, y + 5, colour);
            ui_put_pixel(x - 1, y + 6, colour);
            ui_put_pixel(x + 1, y + 6, colour);
        }
    }
}

}  // namespace

void launcher_draw_backdrop(i32 anim) {
    const i32 w = ui_canvas.width, h = ui_canvas.height;
    if (w < 1 || h < 1) return;
    const i32 t = anim < 0 ? 0 : anim;
    const i32 n = 62 * h / 100;
    if (n >= 1) backdrop_sky(w, n);
    backdrop_clouds(w, n, t);
    backdrop_hills(w, h, n);
    backdrop_fields(w, h, n);
    backdrop_tree(w, n);
    backdrop_barn(w, n);
    backdrop_fence(w, h);
    backdrop_butterflies(w, h, n, t);
}
