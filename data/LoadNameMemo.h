#pragma once
// Names fetched once per month load: a month repeats the same hundred or so
// categories, accounts and cards over thousands of lines, and each fetch is a
// record-file read. The memo lives only for one load, so a name changed
// between two loads is always read back fresh.
#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace data {

template <class Key>
class NameMemo {
  public:
    // Copies the remembered name into `name`, or lets `lookup` fill it (as it
    // would without a memo) and remembers the result.
    template <class Lookup>
    void fill(const Key& key, std::string& name, Lookup&& lookup) {
        if (const auto it = mNames.find(key); it != mNames.end()) {
            name = it->second;
            return;
        }
        lookup(name);
        mNames.emplace(key, name);
    }

  private:
    std::map<Key, std::string> mNames;
};

// The names one load of a month's lines asks for.
struct LoadNameMemo {
    NameMemo<std::array<int16_t, 4>> himoku;  // kind, code1, code2, code3
    NameMemo<int16_t> kouza;
    NameMemo<int16_t> credit;
};

}  // namespace data
