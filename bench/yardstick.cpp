// The yardstick kernel, written simply: per pixel the largest of four 16-bit keys (the layers'
// lines), the main colour from its low byte and the sub screen's colour from a fifth line through a
// 256-entry 15-bit palette (the lines and the palette stay in the first-level cache, as the
// composer's do), the two added or subtracted per channel (by line), halved on every other pair of
// lines, clamped to 5 bits and packed to 0x00RRGGBB.
#include "bench/yardstick.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int W = 256;
constexpr int H = 224;

// Four key lines and a sub-screen line of one picture line (the composer's line buffers), read
// from a different place on every frame line.
struct YardstickScene {
    u16 keys[4][2 * W];
    u16 sub[2 * W];
    u16 palette[256];
    std::vector<u32> out;

    // Lines as layers draw them: runs of eight pixels (a tile's row) either clear or of one
    // priority, with colour indices varying within the run.
    YardstickScene() : out(W * H) {
        u32 seed = 1;
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return static_cast<u16>(seed >> 12);
        };
        for (int n = 0; n < 4; ++n) {
            for (int run = 0; run < 2 * W; run += 8) {
                const u16 r = next();
                const u16 base = (r & 3) == 0 ? 0 : static_cast<u16>((0x1000 << n) | (r & 0x0300) << 4);
                for (int x = run; x < run + 8; ++x)
                    keys[n][x] = base == 0 ? 0 : static_cast<u16>(base | (next() & 0xFF));
            }
        }
        for (u16& k : sub) k = next() & 0xFF;
        for (u16& c : palette) c = next() & 0x7FFF;
    }
};

// One 5-bit channel: the sum or difference (sign +1 or -1), shifted down by `shift` (1 halves),
// clamped to 0..31.
int yardstick_channel(int a, int b, int sign, int shift) {
    int v = (a + sign * b) >> shift;
    v = v < 0 ? 0 : v;
    return v > 31 ? 31 : v;
}

[[gnu::noinline]] void yardstick_frame(YardstickScene& s) {
    for (int y = 0; y < H; ++y) {
        const int sign = (y & 1) != 0 ? -1 : 1;  // added on even lines, subtracted on odd ones
        const int shift = (y & 2) != 0 ? 1 : 0;  // halved on every other pair of lines
        const int from = y & (W - 1);
        u32* row = s.out.data() + y * W;
        for (int x = 0; x < W; ++x) {
            const int i = from + x;
            const u32 k01 = std::max<u32>(s.keys[0][i], s.keys[1][i]);
            const u32 k23 = std::max<u32>(s.keys[2][i], s.keys[3][i]);
            const int a = s.palette[std::max(k01, k23) & 0xFF];
            const int b = s.palette[s.sub[i] & 0xFF];
            const int r = yardstick_channel(a & 31, b & 31, sign, shift);
            const int g = yardstick_channel((a >> 5) & 31, (b >> 5) & 31, sign, shift);
            const int bl = yardstick_channel((a >> 10) & 31, (b >> 10) & 31, sign, shift);
            row[x] = static_cast<u32>(r << 19 | g << 11 | bl << 3);
        }
    }
}

double seconds_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

double yardstick_seconds() {
    static YardstickScene* scene = new YardstickScene;
    double times[9];
    for (double& t : times) {
        const auto start = std::chrono::steady_clock::now();
        yardstick_frame(*scene);
        benchmark::DoNotOptimize(scene->out.data());
        t = seconds_since(start);
    }
    std::sort(std::begin(times), std::end(times));
    return times[4];
}

BenchYardstick bench_yardstick_start(benchmark::State& state) {
    return BenchYardstick{&state, yardstick_seconds(), std::chrono::steady_clock::now()};
}

void bench_yardstick_report(const BenchYardstick& ys) {
    const double loop = seconds_since(ys.start);
    const double yardstick = (ys.before + yardstick_seconds()) / 2;
    const double iterations = static_cast<double>(ys.state->iterations());
    if (iterations == 0 || yardstick <= 0) return;
    ys.state->counters["x_yardstick"] = loop / iterations / yardstick;
}

namespace {

void BM_yardstick(benchmark::State& state) {
    YardstickScene scene;
    for (auto _ : state) {
        yardstick_frame(scene);
        benchmark::DoNotOptimize(scene.out.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_yardstick)->Unit(benchmark::kMicrosecond);

}  // namespace
