#pragma once
// What the saves of both books share: their question and their one message
// when the changes were not kept, and the watch over their writes.
#include <cstdint>
#include <functional>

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

// What each book makes its own in the save both run.
struct BookSave {
    // The answer いいえ to the save question: the cash book drops the edits
    // (its mark is cleared, nothing more is asked until the next edit); the
    // bank book leaves them marked, so that its close asks once more and the
    // next load of a month discards them.
    bool declineDropsEdits = false;
    // Told when a line has a category but no date; nothing is written then.
    const char* noDateText = "";
    std::function<bool()> allDated;
    // A check of the book's own after the dates: false when it has told the
    // user what is missing and nothing may be written.
    std::function<bool()> linesComplete;
    // The rewrite (SaveInOneTransaction); false when the files were kept as
    // they were.
    std::function<bool()> write;
    std::function<void()> clearEdited;
    std::function<void(bool)> setBusy;
};

// The save of a book with changes: asks in confirm mode (or after a save
// that failed), refuses while a line lacks its date, writes with the busy
// pointer up, and clears the edits once written. A failed write leaves the
// edits marked and saveFailed set, so that the next save asks first.
// Answers 0 when the caller may go on, 1 when it must stay where it is.
int16_t SaveBookChanges(const BookSave& book, bool& saveFailed);

// The writes of one save as one transaction (joined to one already open):
// after a failure the files are as they were, putBack restores what the
// writes changed in memory and the one message says the changes were not
// kept, unless the access layer has told a failure already.
bool SaveInOneTransaction(SaveWatch& watch, const std::function<bool()>& writes,
                          const std::function<void()>& putBack);

}  // namespace entry
