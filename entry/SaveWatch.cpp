/*
 * Takes a book's pending edits to its files, or decides that they stay unwritten. SaveBookChanges
 * asks, checks and then calls the book's own write, which is meant to go through
 * SaveInOneTransaction. There a SaveWatch gathers failures, and its flag, once set, stays set
 * until start().
 */
#include "entry/SaveWatch.h"

#include "platform/records/RecordManager.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"

namespace entry {

bool SaveWatch::failed(const data::WriteResult& write) {
    if (!write.failed()) return false;
    failed_ = true;
    return true;
}

void SaveWatch::tell(const char* text) const {
    if (failed_ && !boxes_.told()) shell::FncMsgBox(text, 48, "");
}

int16_t SaveBookChanges(const BookSave& book, bool& saveFailed) {
    if (shell::gHozonMode == 1 || saveFailed) {
        const int16_t answer = shell::FncMsgBox(kAskSaveBook, 35 + forms::kYesAtSessionEnd, "");
        if (answer == forms::kCancel) return 1;
        if (answer == forms::kNo) {
            if (book.declineDropsEdits) book.clearEdited();
            return 0;
        }
    }
    if (!book.allDated()) {
        shell::FncMsgBox(book.noDateText, 0, "");
        return 1;
    }
    // An empty linesComplete is passed over; the other callbacks are called untested and must be
    // set.
    if (book.linesComplete && !book.linesComplete()) return 1;
    book.setBusy(true);
    const bool saved = book.write();
    book.setBusy(false);
    if (!saved) {
        saveFailed = true;
        return 1;
    }
    book.clearEdited();
    return 0;
}

bool SaveInOneTransaction(SaveWatch& watch, const std::function<bool()>& writes,
                          const std::function<void()>& putBack) {
    // Whoever opened the transaction ends it. When joined to an outer one, a failure returns false
    // and leaves the rollback to the outer owner.
    const bool own = !btr::inTransaction();
    bool ok = !own || btr::beginTransaction() == btr::kOk;
    if (!ok) watch.fail();
    if (ok) ok = writes();
    if (own) {
        if (ok) {
            ok = btr::endTransaction() == btr::kOk;
            if (!ok) watch.fail();
        } else if (btr::inTransaction()) {
            btr::abortTransaction();
        }
    }
    if (ok) return true;
    putBack();
    // Silent unless the watch noted a failure, so writes must report theirs to it before returning
    // false.
    watch.tell(kBookNotSaved);
    return false;
}

}  // namespace entry
