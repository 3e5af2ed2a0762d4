#include "platform/sys/FileStamp.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace filestamptest {
namespace {

timespec at(std::int64_t ns) {
    return {static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

// A stamp taken within the file system's tick of the file's last change
// would miss a second change in that tick: only one clearly older counts.
TEST(FileStamp, OnlyAChangeAClearTickBeforeTheLookIsSettled) {
    constexpr std::int64_t kSecond = 1'000'000'000, kMs = 1'000'000;
    constexpr std::int64_t kNow = 1'700'000'000 * kSecond + 500 * kMs;
    constexpr std::int64_t kWholeNow = 1'700'000'000 * kSecond;  // a whole second
    struct Case {
        std::int64_t modified, changed, before;
        bool settled;
        const char* what;
    };
    const Case cases[] = {
        {kNow, kNow, kNow + 5 * kMs, false, "changed just before the look"},
        {kNow, kNow, kNow + 30 * kMs, true, "changed well before the look"},
        {kNow - kSecond, kNow, kNow + 5 * kMs, false, "the change time is the later one"},
        {kNow, kNow - kSecond, kNow + 5 * kMs, false, "the modification time is the later one"},
        {kWholeNow, kWholeNow, kWholeNow + kSecond, false, "whole seconds: one second is no tick"},
        {kWholeNow, kWholeNow, kWholeNow + 3 * kSecond, true, "whole seconds, three seconds on"},
        {kNow, kNow, kNow - kSecond, false, "the clock stands behind the file"},
    };
    for (const Case& c : cases) {
        struct ::stat st {};
        st.st_mtim = at(c.modified);
        st.st_ctim = at(c.changed);
        EXPECT_EQ(sys::stampSettled(st, at(c.before)), c.settled) << c.what;
    }
}

}  // namespace
}  // namespace filestamptest
