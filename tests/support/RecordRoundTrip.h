#pragma once
// Round trips of a record layout: a sample whose every field holds a value of
// its own, packed and unpacked again, compared field by field. A field the
// packer leaves out, the unpacker skips, or that two fields share bytes for,
// comes back different and is named in the failure.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lgxtest {

template <class Rec>
struct RecordLayout {
    const char* name;
    Rec sample;
    std::function<Rec(const Rec&)> roundTrip;
    std::vector<std::pair<const char*, std::function<std::string(const Rec&)>>> fields;
};

template <class Rec>
void ExpectRoundTrip(const RecordLayout<Rec>& layout) {
    const Rec back = layout.roundTrip(layout.sample);
    for (const auto& [field, text] : layout.fields)
        EXPECT_EQ(text(back), text(layout.sample)) << layout.name << '.' << field;
}

}  // namespace lgxtest

// One field of a layout's table, printed for comparison.
#define LGX_FIELD(member)                                                             \
    {                                                                                 \
#member, [](const auto& rec) { return ::testing::PrintToString(rec.member); } \
    }
