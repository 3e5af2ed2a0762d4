#pragma once
// Names fetched once for many month loads: a month repeats the same hundred
// or so categories, accounts and cards over thousands of lines, and each
// fetch is a record-file read. A memo holds its names only while the file
// they came from stands as it did when they were read, so a name changed
// between two loads is always read back fresh.
#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "platform/records/RecordManager.h"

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

    // The remembered name of `key`, or nullptr: for a caller that may read
    // no file at the time.
    const std::string* known(const Key& key) const {
        const auto it = mNames.find(key);
        return it != mNames.end() ? &it->second : nullptr;
    }

    // Forgets every name unless `file` is open and stands as it did at the
    // last call. Called before the names are read: a commit while they are
    // read then shows at the next call.
    void keepWhileUnchanged(const btr::PosBlock& file) {
        btr::FileVersion now;
        const bool open = btr::fileVersion(file, now);
        if (open && mKnown && now == mVersion) return;
        mNames.clear();
        mKnown = open;
        mVersion = now;
    }

  private:
    std::map<Key, std::string> mNames;
    bool mKnown = false;
    btr::FileVersion mVersion;
};

// The names a load of a month's lines asks for.
struct LoadNameMemo {
    NameMemo<std::array<int16_t, 4>> himoku;  // kind, code1, code2, code3
    NameMemo<int16_t> kouza;
    NameMemo<int16_t> credit;
};

}  // namespace data
