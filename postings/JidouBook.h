#pragma once
// The automatic-entry editor without its window: what the editor holds, the
// checks before a save, and the saves and deletions that keep "Jidou.dat" and
// the open year's ledger lines in step. Each save or deletion is one
// transaction, so a failure leaves both files as they were.
#include <cstdint>
#include <string>
#include <vector>

#include "data/basFile.h"

namespace postings {

// The editor's fields as the window shows them.
struct JidouInput {
    int16_t day = 0;         // 0: no day chosen
    int16_t startMonth = 0;  // 0: no month chosen
    int16_t kouza = -1;      // the account box's ItemData; -1 nothing chosen, 0 cash
    std::string quantity;
    std::string amount;
    std::string unit;
    std::string bikou;
};

// A transfer is stored as two halves: the account item left (5) or entered (6).
bool IsJidouTransfer(int16_t kind, int16_t code1);

// The first date from which the open year's lines of an entry are removed
// when the entry is replaced by `changed` (or deleted, with no change): the
// earlier first posting of the two, business-day shifts included, so that no
// line of either stays behind.
int32_t FncJidouDeleteFrom(const data::JidouRec& stored, const data::JidouRec* changed,
                           int32_t startDate);

// Deletes the open year's lines of entry `code` dated on or after `from`.
// False when a deletion failed, its status left in gBtrStat.
bool DeleteJidouLines(int16_t code, int32_t from);

// The parts of the editor a check before a save can refuse.
enum class JidouField { Himoku, Day, Kouza };

class JidouBook {
  public:
    virtual ~JidouBook() = default;

    enum class Outcome { Refused, Failed, Replaced, Added };
    struct SaveResult {
        Outcome outcome = Outcome::Refused;
        int16_t code = 0;       // the entry stored
        int16_t otherCode = 0;  // the other half of a new transfer, else 0
    };

    // Checks before a save; shows the message of the first that fails.
    bool CheckJidouEntry(const JidouInput& in);
    // The editor into gJidou under that code. Reserved field and partner
    // code are left as gJidou holds them.
    void PackJidouEntry(int16_t code, const JidouInput& in) const;
    // Checks and stores the editor: replaces the entry `selected` (0: none
    // selected) or adds a new one, two for a transfer, with their lines.
    SaveResult SaveJidou(const JidouInput& in, int16_t selected);
    // Deletes the entry (and the other half of a transfer) with their lines
    // from their first posting on; removed: the codes taken off the file.
    // False, with nothing changed, when the deletion failed.
    bool DeleteJidouEntry(int16_t code, std::vector<int16_t>& removed);

    // Reads the entry into gJidou and makes it the one shown, its category
    // the picked one. False, with nothing changed, when it is not on file.
    bool ShowStoredEntry(int16_t code);
    // The entry shown from the list, all zero for a new one.
    const data::JidouRec& shownEntry() const { return mShown; }
    bool shownIsTransfer() const { return IsJidouTransfer(mShown.b0, mShown.w5); }

    // The picked category (kind, 費目, 内訳, 内訳２); code1 0 when none.
    int16_t mKind = 0;
    int16_t mCode1 = 0;
    int16_t mCode2 = 0;
    int16_t mCode3 = 0;
    // A transfer's accounts: of the half being edited and of the other half,
    // and the other half's category.
    int16_t mKouza = 0;
    int16_t mKouza2 = 0;
    int16_t mKind2 = 0;
    int16_t mCode1_2 = 0;
    int16_t mCode2_2 = 0;
    int16_t mCode3_2 = 0;
    // 1 while the editor holds input that is not saved.
    int16_t mChanged = 0;

  protected:
    data::JidouRec mShown;

    // Tells why the editor cannot be saved as it stands; a window hands the
    // keys back to the refused part of it, to be put right.
    virtual void RefuseJidouInput(JidouField field, const std::string& message);

  private:
    bool pickedTransfer() const { return IsJidouTransfer(mKind, mCode1); }
    bool replace(const JidouInput& in, int16_t code, SaveResult& result);
    bool add(const JidouInput& in, SaveResult& result);
};

}  // namespace postings
