#pragma once
// What the saves of both books share: their question and their one message
// when the changes were not kept, and the watch over their writes.
#include <cstdint>

#include "data/basBtrv.h"

namespace entry {

inline constexpr const char* kAskSaveBook = "出納帳が変更されています。変更内容を保存しますか？";
inline constexpr const char* kBookNotSaved =
    "出納帳を保存できませんでした。変更内容は保存されていません。";

// Follows the writes of one save by what each write routine answers, never
// by the status a read left behind.
class SaveWatch {
  public:
    void start() { *this = {}; }
    // True when the write failed; the failure is noted.
    bool failed(const data::WriteResult& write);
    // A failure outside the writes (a refused commit or transaction).
    void fail() { failed_ = true; }
    bool failed() const { return failed_; }
    // Tells a failure the access layer left untold, once, in its own box.
    void tell(const char* text) const;

  private:
    bool failed_ = false;
    data::ErrorBoxWatch boxes_;
};

}  // namespace entry
