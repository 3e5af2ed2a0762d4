/*
 * Loads the card and account tables from the record files, looks up names by key, fills list
 * controls and filters typed keys. The look-ups share one pattern: fill the file's shared key,
 * read, then judge the result by gBtrStat, which the next read on another file overwrites. Both
 * loaders gather entries in read order and regroup them by flag afterwards. SetKouzaCombo reads no
 * file; it shows gKouzaTbl as it stands.
 */
#include "data/basTable.h"

#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basHimokuFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKouzaMonth.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Runtime.h"

namespace data {

const char* const kNamePlaceholder = "******              ";

std::vector<CreditEntry> gCreditTbl;
int16_t gCreditCnt = 0;
std::vector<KouzaEntry> gKouzaTbl;
int16_t gKouzaCnt = 0;
uint32_t gKouzaTblChanges = 0;

namespace {

constexpr int16_t kBackspace = 8;
constexpr int16_t kDot = 46;
constexpr int16_t kMinus = 45;

// One pass per flag value keeps the read order within each group: codes 1 (flag 1), 2 (flag 0), 3
// (flag 0) come out as 2, 3, 1.
template <typename Entry, typename Flag>
std::vector<Entry> zeroFlagFirst(const std::vector<Entry>& read, Flag flagOf) {
    std::vector<Entry> ordered;
    for (const int16_t wanted : {0, 1}) {
        for (const Entry& e : read) {
            if (flagOf(e) == wanted) ordered.push_back(e);
        }
    }
    return ordered;
}

constexpr int kUnitWidth = 10;

std::string textOf(const std::array<uint8_t, 20>& bytes) {
    return getTextRaw(bytes.data(), 0, static_cast<int>(bytes.size()));
}

// Moves gZanBlk's key and overwrites gBtrStat. An account without a balance record counts as 0.
int32_t openingBalanceOf(int16_t code) {
    SetCodeKey(gZanBlk, 0, code);
    ReadEqZandaka();
    return gBtrStat == btr::kOk ? ZanBalance(gZanBlk.Rec) : 0;
}

// zandaka stays 0 here; ReadKouzaTbl fills it in.
KouzaEntry kouzaEntryOf(const KouzaRec& rec) {
    KouzaEntry e;
    e.kind = rec.kind;
    e.name = textOf(rec.name);
    e.code = rec.code;
    e.closeFlg = rec.closed;
    return e;
}

// The card's payment category by key 6: kind 2, level 1, 費目 7 and the name.
void findPayHimoku(const std::string& cardName, int16_t& code2, std::string& name) {
    gHimokuKeyNo = 6;
    gHimokuKey.clear();
    uint8_t* k = gHimokuKey.data();
    // Key layout: kind in byte 0, level in byte 1, code in bytes 2-3, name from byte 4.
    k[0] = static_cast<uint8_t>(kKindTransfer);
    k[1] = static_cast<uint8_t>(kLevelUchiwake);
    putI16(k, 2, kCreditPaymentCode);
    putText(k, 4, kHimokuNameLen, PayHimokuNameOf(cardName));
    HimokuRec rec;
    ReadEqHimoku(rec);
    // A miss leaves code2 and name untouched, so a fresh CreditEntry keeps 0 and "".
    if (gBtrStat != btr::kOk) return;
    code2 = rec.code2;
    name = HimokuNameRaw(rec);
}

CreditEntry creditEntryOf(const CreditRec& rec) {
    CreditEntry e;
    e.code = rec.code;
    e.name = textOf(rec.name);
    e.kouzaCode = rec.kouza;
    e.payDay = rec.payDay;
    e.revoFlg = rec.revoFlg;
    e.cancelFlg = rec.kaiyakuFlg;
    findPayHimoku(e.name, e.payHimokuCode, e.payHimokuName);
    return e;
}

}  // namespace

std::vector<CreditEntry> ActiveCardsFirst(const std::vector<CreditEntry>& read) {
    return zeroFlagFirst(read, [](const CreditEntry& e) { return e.cancelFlg; });
}

std::vector<KouzaEntry> OpenAccountsFirst(const std::vector<KouzaEntry>& read) {
    return zeroFlagFirst(read, [](const KouzaEntry& e) { return e.closeFlg; });
}

// Trimming first puts the suffix right after the visible name instead of after its padding. The
// suffix takes 4 bytes in CP932, so a name of more than 16 bytes loses part of it or all of it.
std::string PayHimokuNameOf(const std::string& cardName) {
    return rt::AnsiCutB(rt::Trim(cardName) + "支払", 20);
}

void ReadCreditTbl(std::vector<CreditEntry>& list, int16_t& count) {
    list.clear();
    count = 0;
    // Card-code order whatever key number another caller left on the file.
    SetCodeKey(gCreditBlk, 0, 0);
    std::vector<CreditEntry> read;
    // creditEntryOf's category look-up overwrites gBtrStat; ReadNxtCredit runs just before the
    // loop test, so a card without a category does not end the list.
    for (ReadFstCredit(); gBtrStat == btr::kOk; ReadNxtCredit()) {
        read.push_back(creditEntryOf(gCreditBlk.Rec));
    }
    list = ActiveCardsFirst(read);
    count = static_cast<int16_t>(list.size());
}

void SetCreditPayDate(std::vector<CreditEntry>& list, int16_t count, int32_t from, int32_t to) {
    std::vector<int32_t> dates;
    int16_t n = 0;
    for (int i = 0; i < count && i < static_cast<int>(list.size()); ++i) {
        CreditEntry& card = list[static_cast<size_t>(i)];
        // Reset first, so a card with no payment in this period does not keep the date of an
        // earlier one.
        card.payDate = 0;
        GetCreditPayDateList(dates, n, from, to, card);
        if (n > 0) card.payDate = dates[0];
    }
}

bool FncGetHimokuName(int16_t keyNo, int16_t kind, int16_t code1, int16_t code2, int16_t code3,
                      std::string& name) {
    // With code2 = 0 the level is 0 and code3 is ignored; codes (5, 0) give level 1 and (5, 3)
    // level 2. The key then holds the codes lowest level first: code3, code2, code1.
    const int16_t level = code2 == 0 ? 0 : (code3 == 0 ? 1 : 2);
    gHimokuKeyNo = keyNo;
    gHimokuKey.clear();
    uint8_t* k = gHimokuKey.data();
    k[0] = static_cast<uint8_t>(kind);
    k[1] = static_cast<uint8_t>(level);
    // A level's own record has zero codes below it, whatever the caller held.
    putI16(k, 2, level == 2 ? code3 : 0);
    putI16(k, 4, level >= 1 ? code2 : 0);
    putI16(k, 6, code1);
    HimokuRec rec;
    ReadEqHimoku(rec);
    const bool found = gBtrStat == btr::kOk;
    name = found ? HimokuNameRaw(rec) : kNamePlaceholder;
    return found;
}

void ReadKouzaTbl(std::vector<KouzaEntry>& list, int16_t& count, int16_t start) {
    list.clear();
    count = 0;
    SetCodeKey(gKouzaBlk, 0, start);
    if (start == 0) {
        ReadFstKouza();
    } else {
        ReadEqKouza();
    }
    std::vector<KouzaEntry> read;
    // After a non-zero start the loop does not stop when the code changes; it goes on until a read
    // fails.
    while (gBtrStat == btr::kOk) {
        read.push_back(kouzaEntryOf(gKouzaBlk.Rec));
        // Must come before ReadNxtKouza: the balance look-up changes gBtrStat, and a missing
        // balance would otherwise end the account list.
        read.back().zandaka = openingBalanceOf(read.back().code);
        ReadNxtKouza();
    }
    list = OpenAccountsFirst(read);
    count = static_cast<int16_t>(list.size());
}

void ReloadKouzaTbl() {
    if (gFileState[kFileKouza] == kStateClosed) return;
    // The balance file of the year is opened here only when no caller holds it.
    const bool opened = gFileState[kFileZan] == kStateClosed;
    if (opened) OpenZandaka();
    ReadKouzaTbl(gKouzaTbl, gKouzaCnt, 0);
    ++gKouzaTblChanges;
    if (opened) CloseZandaka();
}

bool FncGetCredit(CreditRec& rec, int16_t code) {
    SetCodeKey(gCreditBlk, 0, code);
    ReadEqCredit();
    if (gBtrStat != btr::kOk) return false;
    rec = gCreditBlk.Rec;
    return true;
}

bool FncGetKouzaName(int16_t keyNo, int16_t code, std::string& name) {
    SetCodeKey(gKouzaBlk, keyNo, code);
    ReadEqKouza();
    name = gBtrStat == btr::kOk ? textOf(gKouzaBlk.Rec.name) : kNamePlaceholder;
    return gBtrStat == btr::kOk;
}

bool FncGetCreditName(int16_t keyNo, int16_t code, std::string& name) {
    SetCodeKey(gCreditBlk, keyNo, code);
    ReadEqCredit();
    name = gBtrStat == btr::kOk ? textOf(gCreditBlk.Rec.name) : kNamePlaceholder;
    return gBtrStat == btr::kOk;
}

// The blank item and the edit cue both carry ItemData 0, so a caller must tell them apart by
// position or text.
void SetTaniCombo(forms::ListControl& combo) {
    combo.addItem(std::string(kUnitWidth, ' '));
    combo.setItemData(combo.newIndex(), 0);
    gTaniBlk.KeyNo = 0;
    gTaniBlk.KeyBuf.clear();
    for (ReadFstTani(); gBtrStat == btr::kOk; ReadNxtTani()) {
        combo.addItem(getTextRaw(gTaniBlk.Rec.text.data(), 0, kUnitWidth));
        combo.setItemData(combo.newIndex(), gTaniBlk.Rec.code);
    }
    combo.addItem("<<編集>>");
    combo.setItemData(combo.newIndex(), 0);
}

// One pass over the table per flag value, the closed pass being skipped in mode 1. Kind 3 switches
// the kind test off.
void SetKouzaCombo(int16_t kind, forms::ListControl& combo, int16_t mode) {
    if (mode != 0 && mode != 1) return;
    for (const int16_t closed : {0, 1}) {
        if (closed == 1 && mode == 1) break;
        for (int i = 0; i < gKouzaCnt && i < static_cast<int>(gKouzaTbl.size()); ++i) {
            const KouzaEntry& e = gKouzaTbl[static_cast<size_t>(i)];
            if (e.closeFlg != closed || (kind != 3 && kind != e.kind)) continue;
            combo.addItem(e.name);
            combo.setItemData(combo.newIndex(), e.code);
        }
    }
}

// The divisor applies to the free height: a form 3000 high on a screen 9000 high gets top 3000 in
// mode 1 and 2000 in mode 2.
void SetFormCenter(forms::Form& form, int16_t mode) {
    if (mode != 1 && mode != 2) return;
    const forms::ScreenInfo& screen = forms::Screen();
    const int32_t divisor = mode == 1 ? 2 : 3;
    form.move((screen.width - form.width()) / 2, (screen.height - form.height()) / divisor);
}

// Judges the key alone, not the text already typed; the place of a minus is ChkMinusKey's
// business.
void ChkNumKey(int16_t& keyAscii, int16_t decimalAllowed, int16_t minusAllowed) {
    if (keyAscii == kBackspace) return;
    if (keyAscii == kDot && decimalAllowed == 1) return;
    if (keyAscii == kMinus && minusAllowed == 1) return;
    if (keyAscii >= '0' && keyAscii <= '9') return;
    keyAscii = 0;
}

// A leading minus does not use up a digit: with maxDigits 5, "-1234" still takes a key and
// "-12345" does not. A decimal point does count. Backspace passes even when the box is full.
void ChkNumKeta(const std::string& text, int16_t& keyAscii, int16_t maxDigits) {
    if (keyAscii == kBackspace) return;
    const int limit = text.starts_with("-") ? maxDigits + 1 : maxDigits;
    if (rt::AnsiLenB(text) >= limit) keyAscii = 0;
}

// Accepts a minus only while the box is empty or blank; other keys pass unchanged.
void ChkMinusKey(const std::string& text, int16_t& keyAscii) {
    if (keyAscii == kMinus && !rt::Trim(text).empty()) keyAscii = 0;
}

}  // namespace data
