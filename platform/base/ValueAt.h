#pragma once
// Reading a table by a position worked out from codes and counts, which may
// lie outside it.
#include <cstddef>
#include <type_traits>
#include <vector>

namespace rt {

// v[i], or T{} when i is negative or past the end.
template <class T, class I>
T ValueAt(const std::vector<T>& v, I i) {
    static_assert(std::is_integral_v<I>);
    if constexpr (std::is_signed_v<I>) {
        if (i < 0) return T{};
    }
    const auto at = static_cast<std::size_t>(i);
    return at < v.size() ? v[at] : T{};
}

}  // namespace rt
