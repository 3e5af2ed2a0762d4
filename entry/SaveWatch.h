#pragma once
// What the saves of both books share: their question and their one message
// when the changes were not kept, and the watch over their writes.
#include <cstdint>

namespace entry {

inline constexpr const char* kAskSaveBook = "出納帳が変更されています。変更内容を保存しますか？";
inline constexpr const char* kBookNotSaved =
    "出納帳を保存できませんでした。変更内容は保存されていません。";

// Follows the writes of one save. Status 5 is quiet in the access layer, so
// the save reports it itself; any other status has been through the fatal
// path already.
class SaveWatch {
  public:
    void start() { *this = {}; }
    // True when the last write did not store its record; the failure is noted.
    bool writeFailed();
    bool failed() const { return failed_; }
    // True when the failure has been told already.
    bool reported() const { return reported_; }

  private:
    bool failed_ = false;
    bool reported_ = false;
};

}  // namespace entry
