// Clocks and local time.
#include <ctime>

#include "host/platform/plat_app.h"

#include "host/platform/platform.h"

u64 plat_ticks_ms() {
    static const u64 start_ns = plat_ticks_ns();  // the first call, or the platform's start-up
    return (plat_ticks_ns() - start_ns) / 1'000'000;
}

bool plat_local_time(i64 sec, PlatDateTime* out) {
    std::time_t t = static_cast<std::time_t>(sec);
    std::tm tm {};
    if (::localtime_r(&t, &tm) == nullptr) return false;
    *out = PlatDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    return true;
}
