#pragma once
// The in-place sorts whose order the windows display, and the n-th weekday of
// a month. The sorts are not stable: records with equal keys end up in the
// order these exact algorithms give, which is the order the user sees.
#include <cstdint>
#include <utility>

#include "data/basHoliday.h"
#include "platform/base/Date.h"

namespace shell {

// Index-pair record: a sort key, a 16-bit field that no sort reads or moves
// (SortIdxPair) and the index of the item the key belongs to.
struct IdxPair {
    std::int32_t value = 0;
    std::int16_t spare = 0;
    std::int16_t index = 0;
};

// Selection sort of a[first … last] ascending by value; only value and index
// move, spare stays in place. Among equal values the first one found is taken.
template <class Array>
void SortIdxPair(Array& a, std::int16_t first, std::int16_t last) {
    for (int i = first; i < last; ++i) {
        auto minValue = a[i].value;
        auto minIndex = a[i].index;
        int minAt = i;
        for (int j = i + 1; j <= last; ++j) {
            if (a[j].value < minValue) {
                minValue = a[j].value;
                minIndex = a[j].index;
                minAt = j;
            }
        }
        if (minAt != i) {
            a[minAt].value = a[i].value;
            a[minAt].index = a[i].index;
            a[i].value = minValue;
            a[i].index = minIndex;
        }
    }
}

namespace detail {

// (low + high) / 2 with halves rounded to the even neighbour.
inline int midpointHalfEven(int low, int high) {
    int sum = low + high;
    int down = sum >= 0 ? sum / 2 : (sum - 1) / 2;
    if (sum % 2 == 0) return down;
    return down % 2 == 0 ? down : down + 1;
}

template <class Key, class Array, class KeyOf>
void quickSort(Array& a, int low, int high, KeyOf keyOf) {
    if (low >= high) return;
    auto key = [&](int k) { return static_cast<Key>(keyOf(a[k])); };
    if (high == low + 1) {
        if (key(low) > key(high)) std::swap(a[low], a[high]);
        return;
    }
    int mid = midpointHalfEven(low, high);
    const Key pivot = key(mid);
    std::swap(a[mid], a[high]);
    int i = low;
    int j = high;
    do {
        i = low;
        j = high;
        while (i <= high - 1 && key(i) <= pivot) ++i;
        while (j >= i + 1 && key(j) >= pivot) --j;
        if (i < j) std::swap(a[i], a[j]);
    } while (i < j);
    std::swap(a[i], a[high]);
    quickSort<Key>(a, low, i - 1, keyOf);
    quickSort<Key>(a, i + 1, high, keyOf);
}

struct KeyMember {
    template <class Rec>
    auto operator()(const Rec& r) const {
        return r.key;
    }
};

struct ValueMember {
    template <class Rec>
    auto operator()(const Rec& r) const {
        return r.value;
    }
};

}  // namespace detail

// Quicksort of a[low … high] by a 16-bit key: keyOf(record), by default the
// record's member key. Whole records move.
template <class Array, class KeyOf = detail::KeyMember>
void SortIntRec(Array& a, std::int16_t low, std::int16_t high, KeyOf keyOf = {}) {
    detail::quickSort<std::int16_t>(a, low, high, keyOf);
}

// The same by a 32-bit key, by default the value of an index-pair record.
template <class Array, class KeyOf = detail::ValueMember>
void SortLongRec(Array& a, std::int16_t low, std::int16_t high, KeyOf keyOf = {}) {
    detail::quickSort<std::int32_t>(a, low, high, keyOf);
}

// The holiday rules of the data layer count weekdays the same way.
using data::FncNthWeekday;

}  // namespace shell
