/*
 * Turns a stat result into a comparable stamp and judges whether its times are old enough to rely
 * on. The clock has to be read before the stat it is compared with.
 */
#include "platform/sys/FileStamp.h"

#include <algorithm>

namespace sys {

FileStamp stampOf(const struct ::stat& st) {
    return {
        static_cast<std::int64_t>(st.st_dev),          static_cast<std::int64_t>(st.st_ino),
        static_cast<std::int64_t>(st.st_size),         static_cast<std::int64_t>(st.st_mtim.tv_sec),
        static_cast<std::int64_t>(st.st_mtim.tv_nsec), static_cast<std::int64_t>(st.st_ctim.tv_sec),
        static_cast<std::int64_t>(st.st_ctim.tv_nsec)};
}

timespec clockBeforeStat() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

bool stampSettled(const struct ::stat& st, const timespec& before) {
    // Zero nanoseconds in both times suggest a file system that keeps whole seconds, hence the
    // wider margin. With a change at 100.50 s, a clock of 100.51 is unsettled and 100.53 settled.
    const bool wholeSeconds = st.st_mtim.tv_nsec == 0 && st.st_ctim.tv_nsec == 0;
    const std::int64_t marginNs = wholeSeconds ? 2'000'000'000 : 20'000'000;
    const auto ns = [](const timespec& t) {
        return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
    };
    return ns(before) - std::max(ns(st.st_mtim), ns(st.st_ctim)) > marginNs;
}

}  // namespace sys
