#include "data/basTable.h"

#include "platform/base/Bytes.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Runtime.h"

namespace data {

const char* const kNamePlaceholder = "******              ";

std::vector<CreditEntry> gCreditTbl;
int16_t gCreditCnt = 0;
std::vector<KouzaEntry> gKouzaTbl;
int16_t gKouzaCnt = 0;

namespace {

constexpr int16_t kBackspace = 8;
constexpr int16_t kDot = 46;
constexpr int16_t kMinus = 45;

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

}  // namespace

std::vector<CreditEntry> ActiveCardsFirst(const std::vector<CreditEntry>& read) {
    return zeroFlagFirst(read, [](const CreditEntry& e) { return e.cancelFlg; });
}

std::vector<KouzaEntry> OpenAccountsFirst(const std::vector<KouzaEntry>& read) {
    return zeroFlagFirst(read, [](const KouzaEntry& e) { return e.closeFlg; });
}

std::string PayHimokuNameOf(const std::string& cardName) {
    return rt::AnsiCutB(rt::Trim(cardName) + "支払", 20);
}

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

void SetFormCenter(forms::Form& form, int16_t mode) {
    if (mode != 1 && mode != 2) return;
    const forms::ScreenInfo& screen = forms::Screen();
    const int32_t divisor = mode == 1 ? 2 : 3;
    form.move((screen.width - form.width()) / 2, (screen.height - form.height()) / divisor);
}

void ChkNumKey(int16_t& keyAscii, int16_t decimalAllowed, int16_t minusAllowed) {
    if (keyAscii == kBackspace) return;
    if (keyAscii == kDot && decimalAllowed == 1) return;
    if (keyAscii == kMinus && minusAllowed == 1) return;
    if (keyAscii >= '0' && keyAscii <= '9') return;
    keyAscii = 0;
}

void ChkNumKeta(const std::string& text, int16_t& keyAscii, int16_t maxDigits) {
    if (keyAscii == kBackspace) return;
    const int limit = text.starts_with("-") ? maxDigits + 1 : maxDigits;
    if (rt::AnsiLenB(text) >= limit) keyAscii = 0;
}

void ChkMinusKey(const std::string& text, int16_t& keyAscii) {
    if (keyAscii == kMinus && !rt::Trim(text).empty()) keyAscii = 0;
}

}  // namespace data
