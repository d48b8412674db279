// The shadow mixer's windows: smoothed levels of both mixes sampled once every 64 samples, and at
// every full window of 1,024 points the level ratio, the best correlation over 29 lags, and the
// decision (calibration, good or bad window) that moves the mixer between observing, verified and
// degraded.
#include <cmath>

#include "sound/mix.h"

namespace {

constexpr u32 MIX_LAG_MAX = 56;                                  // lags 56, 54, ..., 0
constexpr u32 MIX_CORR_POINTS = MIX_WINDOW_POINTS - MIX_LAG_MAX;  // 968
constexpr u32 MIX_CALIB_MAX = 6;
constexpr u32 MIX_REQUIRED_MAX = 16;

// Pearson's correlation of hardware points 56..1023 with shadow points lag..lag + 967 of one
// channel; false when either side is flat.
bool mix_pearson(const ShadowMixer* m, u32 ch, u32 lag, double* out) {
    double mx = 0.0;
    double my = 0.0;
    for (u32 k = 0; k < MIX_CORR_POINTS; ++k) {
        mx += m->canon_window[MIX_LAG_MAX + k][ch];
        my += m->shadow_window[lag + k][ch];
    }
    mx /= MIX_CORR_POINTS;
    my /= MIX_CORR_POINTS;
    double sxx = 0.0;
    double syy = 0.0;
    double sxy = 0.0;
    for (u32 k = 0; k < MIX_CORR_POINTS; ++k) {
        const double dx = m->canon_window[MIX_LAG_MAX + k][ch] - mx;
        const double dy = m->shadow_window[lag + k][ch] - my;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    if (sxx <= 1e-12 || syy <= 1e-12) return false;
    *out = sxy / std::sqrt(sxx * syy);
    return true;
}

// True when the hardware window is flat: its variance about the per-channel means, summed over both
// channels, is at most 1e-10.
bool mix_window_flat(const ShadowMixer* m) {
    double var = 0.0;
    for (u32 ch = 0; ch < 2; ++ch) {
        double mean = 0.0;
        for (u32 p = 0; p < MIX_WINDOW_POINTS; ++p) mean += m->canon_window[p][ch];
        mean /= MIX_WINDOW_POINTS;
        for (u32 p = 0; p < MIX_WINDOW_POINTS; ++p) {
            const double d = m->canon_window[p][ch] - mean;
            var += d * d;
        }
    }
    return var / MIX_WINDOW_POINTS <= 1e-10;
}

// The best lag's correlation (mean over the channels that count); 0 when no lag had one.
double mix_window_corr(const ShadowMixer* m) {
    bool any = false;
    double best = 0.0;
    for (i32 lag = MIX_LAG_MAX; lag >= 0; lag -= 2) {
        double sum = 0.0;
        u32 counted = 0;
        for (u32 ch = 0; ch < 2; ++ch) {
            double r;
            if (mix_pearson(m, ch, static_cast<u32>(lag), &r)) {
                sum += r;
                ++counted;
            }
        }
        if (counted == 0) continue;
        const double value = sum / counted;
        if (!any || value > best) best = value;
        any = true;
    }
    return any ? best : 0.0;
}

// A ratio offered for calibration; from the third on, three ratios within 10% of their mean set
// the gain.
void mix_calibrate(ShadowMixer* m, double ratio) {
    m->calib_ratios[m->calib_count % 3] = static_cast<float>(ratio);
    ++m->calib_count;
    if (m->calib_count < 3) return;
    const double mean = (static_cast<double>(m->calib_ratios[0]) + m->calib_ratios[1] + m->calib_ratios[2]) / 3.0;
    for (float r : m->calib_ratios)
        if (std::fabs(r / mean - 1.0) >= 0.1) return;
    double gain = m->gain / mean;
    gain = gain < 0.25 ? 0.25 : (gain > 4.0 ? 4.0 : gain);
    m->gain = static_cast<float>(gain);
    m->calibrated = 1;
    m->strikes = 0;
}

i32 mix_good_window(ShadowMixer* m) {
    if (!m->verified) {
        if (++m->good_count >= m->required) {
            m->verified = 1;
            m->strikes = 0;
        }
    } else if (m->strikes > 0) {
        --m->strikes;
    }
    return MIX_WINDOW_GOOD;
}

i32 mix_bad_window(ShadowMixer* m, double corr, double ratio) {
    if (!m->verified) {
        m->good_count = 0;
        return MIX_WINDOW_BAD;
    }
    if (++m->strikes > 2) {
        mix_format(m->reason, sizeof m->reason,
                   "shadow/canon correlation %.2f, level ratio %.2f (driver variant or unsupported feature)",
                   corr, ratio);
        m->required = 2 * m->required < MIX_REQUIRED_MAX ? 2 * m->required : MIX_REQUIRED_MAX;
        m->verified = 0;
        m->good_count = 0;
        m->strikes = 0;
    }
    return MIX_WINDOW_BAD;
}

}  // namespace

i32 mix_compare(ShadowMixer* m, float hw_left, float hw_right, float sh_left, float sh_right) {
    const float x[4] = {hw_left, hw_right, sh_left, sh_right};
    for (u32 k = 0; k < 4; ++k) m->levels[k] += (std::fabs(x[k]) - m->levels[k]) * 0.0075f;

    if (++m->decimate < MIX_DECIMATE) return MIX_WINDOW_NONE;
    m->decimate = 0;
    const u32 p = m->window_pos < MIX_WINDOW_POINTS ? m->window_pos : MIX_WINDOW_POINTS - 1;
    m->canon_window[p][0] = m->levels[0];
    m->canon_window[p][1] = m->levels[1];
    m->shadow_window[p][0] = m->levels[2];
    m->shadow_window[p][1] = m->levels[3];
    if (++m->window_pos < MIX_WINDOW_POINTS) return MIX_WINDOW_NONE;
    m->window_pos = 0;

    double c = 0.0;
    double s = 0.0;
    for (u32 i = 0; i < MIX_WINDOW_POINTS; ++i) {
        c += static_cast<double>(m->canon_window[i][0]) + m->canon_window[i][1];
        s += static_cast<double>(m->shadow_window[i][0]) + m->shadow_window[i][1];
    }
    c /= 2.0 * MIX_WINDOW_POINTS;
    s /= 2.0 * MIX_WINDOW_POINTS;
    if (c < 0.002) return MIX_WINDOW_NONE;
    const double ratio = s / c;

    const bool flat = mix_window_flat(m);
    const double corr = flat ? 1.0 : mix_window_corr(m);

    if (!m->calibrated && (flat || corr >= 0.7)) {
        const bool low = ratio >= 0.2 && ratio < 0.85;
        const bool high = ratio > 1.15 && ratio <= 5.0;
        if (ratio >= 0.85 && ratio <= 1.15) return mix_good_window(m);
        if ((low || high) && m->calib_count < MIX_CALIB_MAX) {
            mix_calibrate(m, ratio);
            return MIX_WINDOW_NONE;
        }
        if (low) return ratio >= 0.55 ? mix_good_window(m) : mix_bad_window(m, corr, ratio);
        if (high) return ratio <= 1.6 ? mix_good_window(m) : mix_bad_window(m, corr, ratio);
        return mix_bad_window(m, corr, ratio);
    }
    if (ratio < 0.55 || ratio > 1.6) return mix_bad_window(m, corr, ratio);
    if (flat || corr >= 0.5) return mix_good_window(m);
    return mix_bad_window(m, corr, ratio);
}
