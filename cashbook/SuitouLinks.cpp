/*
 * Connects the cash book's hooks to the category files, the aggregation engine, the budget file
 * and the register windows. The file readers share one pattern: open, set a key, read while
 * data::gBtrStat is 0, then set that global status back to 0 so that a normal end of data is not
 * taken for an error later. The engine adapters turn the window's category tables into the lists
 * the engine expects, whose element 0 is a blank filler. LinkCategoryWindows has to run before the
 * category and register windows can open from the cash book.
 */
#include "cashbook/SuitouLinks.h"

#include "accounts/SetCredit_frm.h"
#include "accounts/SetKouza_Frm.h"
#include "aggregation/basSyukei.h"
#include "aggregation/basYosanFile.h"
#include "cashbook/frmSuitouG.h"
#include "categories/Himoku3.h"
#include "categories/Links.h"
#include "categories/basHimoku.h"
#include "categories/frmBikouSet.h"
#include "categories/tani_frm.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basTable.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/base/StrConv.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/frmCal.h"
#include "shell/frmMain.h"
#include "shell/frmNumpad.h"

namespace cashbook {

namespace {

// The edit frame of the category window opened to register a typed name.
constexpr forms::Color kRegisterFrameColor = 0xBEFFFF;

// Decodes a fixed-width CP932 field. All n bytes are taken, padding and zero bytes included, so
// callers trim the result themselves.
std::string textOf(const uint8_t* bytes, std::size_t n) {
    return rt::fromCp932(std::string(reinterpret_cast<const char*>(bytes), n));
}

// Element 0 stays blank and table[i] lands at list[i + 1]: a table of 3 categories gives 4
// elements. BudgetsOf relies on this shift when it reads its results back.
std::vector<aggregation::HimokuItem> engineList(const std::vector<SummaryHimoku>& table) {
    std::vector<aggregation::HimokuItem> list(1);
    for (const SummaryHimoku& h : table) {
        aggregation::HimokuItem item;
        item.name = h.name;
        item.kind = h.kind;
        item.code1 = h.code1;
        item.code2 = h.code2;
        item.code3 = h.code3;
        list.push_back(item);
    }
    return list;
}

// A category list that sizes the engine's sum array to `size` elements.
std::vector<aggregation::HimokuItem> sizingList(std::size_t size) {
    // The last code1 stands for the top index of the array: size 6 gives one entry with code1 5,
    // for elements 0 to 5. Size 0 leaves just the blank element.
    std::vector<aggregation::HimokuItem> list(1);
    if (size > 0) {
        list.emplace_back();
        list.back().code1 = static_cast<int16_t>(size - 1);
    }
    return list;
}

// An empty table gives 0, the same as a table whose largest code1 is 0.
int16_t highCode1(const std::vector<SummaryHimoku>& table) {
    int16_t high = 0;
    for (const SummaryHimoku& h : table) high = std::max(high, h.code1);
    return high;
}

}  // namespace

// Any status other than 0 counts as not found, so a failed read also gives the placeholder and
// false. The name is written in both cases.
bool FncGetHimokuName(int16_t keyNo, int16_t kind, int16_t code1, int16_t code2, int16_t code3,
                      std::string& name) {
    categories::OpenHimokuOfLedger();
    categories::HimokuRec rec;
    rec.kind = kind;
    // The level follows from the codes: code2 0 is level 0, code2 3 with code3 0 is level 1, code2
    // 3 with code3 5 is level 2. When code2 is 0, code3 has no say in it.
    rec.level = code2 == 0 ? 0 : code3 == 0 ? 1 : 2;
    rec.code1 = code1;
    rec.code2 = code2;
    rec.code3 = code3;
    categories::SetHimokuKey(keyNo, rec);
    categories::ReadEqHimoku(rec);
    if (data::gBtrStat == 0) {
        name = categories::HimokuNameRaw(rec);
        return true;
    }
    name = data::kNamePlaceholder;
    data::gBtrStat = 0;
    return false;
}

// Starts at the first record at or after the kind's level-0 position and walks on in key order. An
// empty result means there are no such categories or the read failed.
std::vector<SummaryHimoku> LedgerSummaryHimoku(int16_t kind) {
    std::vector<SummaryHimoku> out;
    categories::OpenHimokuOfLedger();
    categories::HimokuRec rec;
    rec.kind = kind;
    rec.level = 0;
    categories::SetHimokuKey(2, rec);
    categories::ReadGeHimoku(rec);
    // The read can land on or run into another kind or level, so the group is checked on each
    // record, not just the status.
    while (data::gBtrStat == 0 && rec.kind == kind && rec.level == 0) {
        out.push_back(
            {categories::HimokuNameRaw(rec), kind, rec.code1, rec.code2, rec.code3, rec.order});
        categories::ReadNxtHimoku(rec);
    }
    data::gBtrStat = 0;
    return out;
}

void EngineSyukeiHimoku(int32_t first, int32_t last, const std::vector<SummaryHimoku>& outTbl,
                        const std::vector<SummaryHimoku>& inTbl, std::vector<int32_t>& outSums,
                        std::vector<int32_t>& inSums,
                        const std::vector<aggregation::scan::LedgerLine>* rangeLines) {
    // The engine sizes its sums by the lists it is given: this window's
    // tables, not the aggregation window's.
    const std::vector<aggregation::HimokuItem> outList = engineList(outTbl);
    const std::vector<aggregation::HimokuItem> inList = engineList(inTbl);
    // The counts leave out the blank element: a table of 12 categories is passed as a list of 13
    // with count 12.
    const aggregation::CategoryLists lists{outList, static_cast<int16_t>(outTbl.size()), inList,
                                           static_cast<int16_t>(inTbl.size())};
    // The totals and the slip list are required by the engine's signature; they are dropped here
    // because the hook returns sums per category and nothing else.
    int32_t outTotal = 0;
    int32_t inTotal = 0;
    std::vector<aggregation::KyuyoMeisaiKey> slips;
    int16_t slipCount = -1;
    aggregation::SyukeiHimoku(first, last, lists, shell::gSyukeiMode, outSums, inSums, outTotal,
                              inTotal, slips, slipCount, nullptr, rangeLines);
}

void EngineSyukeiKyuyoLine(const data::SuitouLine& line, std::vector<int32_t>& outSums,
                           std::vector<int32_t>& inSums) {
    std::vector<aggregation::KyuyoMeisaiKey> slips;
    int16_t slipCount = -1;
    int32_t outTotal = 0;
    int32_t inTotal = 0;
    // The engine works on copies, so whatever it does to their length cannot change the size of
    // the caller's arrays.
    std::vector<int32_t> out = outSums;
    std::vector<int32_t> in = inSums;
    // Lists whose last code is the last element of the caller's arrays, so
    // the engine's arrays are sized as the caller's.
    const std::vector<aggregation::HimokuItem> outList = sizingList(outSums.size());
    const std::vector<aggregation::HimokuItem> inList = sizingList(inSums.size());
    // Minus 1 for the blank element, so the count is 1 for a non-empty array and 0 for an empty
    // one.
    const aggregation::CategoryLists lists{outList, static_cast<int16_t>(outList.size() - 1),
                                           inList, static_cast<int16_t>(inList.size() - 1)};
    aggregation::SyukeiKyuyoLine(line, lists, out, in, outTotal, inTotal, slips, slipCount);
    // The caller's arrays keep their length and are cleared before the copy. With 8 elements there
    // and 6 from the engine, the last two end as 0; surplus engine elements are cut off.
    outSums.assign(outSums.size(), 0);
    inSums.assign(inSums.size(), 0);
    for (std::size_t i = 0; i < out.size() && i < outSums.size(); ++i) outSums[i] = out[i];
    for (std::size_t i = 0; i < in.size() && i < inSums.size(); ++i) inSums[i] = in[i];
}

// Both tables are read under one opening of the file: each opening looks at
// the folder and takes the file's lock.
std::pair<std::vector<int32_t>, std::vector<int32_t>> BudgetsOf(
    int16_t month, const std::vector<SummaryHimoku>& inTable,
    const std::vector<SummaryHimoku>& outTable) {
    aggregation::OpenYosan();
    auto budgetsOf = [month](const std::vector<SummaryHimoku>& table) {
        std::vector<int32_t> column;
        // The column comes back by list position, not by code1, which is why the copy below reads
        // one element further on: table[0] takes column[1]. Entries the column does not reach keep
        // 0, so a column of 4 fills just the first three budgets.
        aggregation::SyukeiYosanTbl(column, month, 1, engineList(table), highCode1(table), 1);
        std::vector<int32_t> out(table.size(), 0);
        for (std::size_t i = 0; i < table.size() && i + 1 < column.size(); ++i)
            out[i] = column[i + 1];
        return out;
    };
    // Income comes first in the result, the reverse of EngineSyukeiHimoku, which takes the expense
    // table first. Both reads must finish before CloseYosan.
    auto budgets = std::pair{budgetsOf(inTable), budgetsOf(outTable)};
    data::CloseYosan();
    return budgets;
}

// Blank text gives no candidates, and the file is not opened for it. Otherwise the categories are
// walked kind by kind and, within a kind, level by level, which sets the order of the list.
std::vector<HimokuCand> HimokuCandidates(const std::string& text) {
    std::vector<HimokuCand> out;
    const std::string t = rt::Trim(text);
    if (t.empty()) return out;
    // Each form is made from the one before. ショク becomes しょく, then ショク again, then ｼｮｸ, so a name
    // or reading stored in one of these forms is found however the text was typed.
    const std::string s0 = rt::StrConv(t, rt::kWide | rt::kHiragana);
    const std::string s1 = rt::StrConv(s0, rt::kKatakana);
    const std::string s2 = rt::StrConv(s1, rt::kNarrow);
    auto begins = [&](const std::string& v) {
        // An empty form has to be skipped, since an empty prefix would match every name.
        for (const std::string* form : {&s0, &s1, &s2})
            if (!form->empty() && v.rfind(*form, 0) == 0) return true;
        return false;
    };
    categories::OpenHimokuOfLedger();
    for (int16_t kind = 0; kind <= 2; ++kind) {
        for (int16_t level = 0; level <= 2; ++level) {
            // A fresh record for each of the nine kind and level pairs keeps codes from the
            // previous walk out of the start key.
            categories::HimokuRec rec;
            rec.kind = kind;
            rec.level = level;
            categories::SetHimokuKey(1, rec);
            categories::ReadGeHimoku(rec);
            while (data::gBtrStat == 0 && rec.kind == kind && rec.level == level) {
                const std::string name = categories::HimokuName(rec);
                const std::string yomi = categories::HimokuYomi(rec);
                // The last test takes the text as typed, not trimmed. It finds names of mixed
                // width: for ABガス with a half-width AB, none of the three converted forms equals
                // the stored name. A category matching in several ways is still added once.
                if (begins(name) || begins(yomi) || name == text)
                    out.push_back({rec.kind, rec.code1, rec.code2, rec.code3,
                                   categories::HimokuNameRaw(rec), categories::HimokuUnit(rec),
                                   rec.pack, rec.days});
                categories::ReadNxtHimoku(rec);
            }
        }
    }
    data::gBtrStat = 0;
    return out;
}

std::vector<PickEntry> TaniPickList() {
    std::vector<PickEntry> out;
    data::OpenTani();
    data::gTaniBlk.KeyNo = 0;
    data::gTaniBlk.KeyBuf.clear();
    // An empty file fails at the first read, so the loop body never runs and the list comes back
    // empty.
    for (data::ReadFstTani(); data::gBtrStat == 0; data::ReadNxtTani())
        out.push_back(
            {data::gTaniBlk.Rec.code, rt::Trim(textOf(data::gTaniBlk.Rec.text.data(), 10))});
    data::gBtrStat = 0;
    return out;
}

std::vector<PickEntry> BikouPickList() {
    std::vector<PickEntry> out;
    data::OpenBikou();
    data::gBikouBlk.KeyNo = 0;
    data::gBikouBlk.KeyBuf.clear();
    // Remark text is 30 bytes wide, the same figure the default addBikou hook passes to
    // FncAddBikou; change the two together.
    for (data::ReadFstBikou(); data::gBtrStat == 0; data::ReadNxtBikou())
        out.push_back(
            {data::gBikouBlk.Rec.code, rt::Trim(textOf(data::gBikouBlk.Rec.text.data(), 30))});
    data::gBtrStat = 0;
    return out;
}

// The packaging kinds as the category windows get them.
std::vector<PickEntry> PackPickList() {
    std::vector<PickEntry> out;
    const auto& kinds = categories::Links().packKinds;
    // The category side may not have supplied packKinds; the pick list is then empty instead of
    // calling an empty function.
    if (!kinds) return out;
    for (const categories::PackKind& k : kinds()) out.push_back({k.code, rt::Trim(k.name)});
    return out;
}

// The text is left untouched when the code is not on file, so the caller must go by the return
// value.
bool PackText(int16_t code, std::string& text) {
    environment::OpenPack();
    btr::KeyBuf& key = environment::gPackKey;
    key.clear();
    // The key is two 16-bit values, the record kind at byte 0 and the code at byte 2. Clearing the
    // buffer first removes what an earlier lookup left in it.
    data::putI16(key.data(), 0, environment::kPackKind);
    data::putI16(key.data(), 2, code);
    key.setStoredKeyNumber(4);
    environment::ReadEqPack();
    if (data::gBtrStat != 0) {
        data::gBtrStat = 0;
        return false;
    }
    text = rt::Trim(environment::gPackName) + "(" + rt::Trim(environment::gPackTani) + ")";
    return true;
}

void ShowCalculator(forms::Form& opener, const std::string& atai, int16_t textLen) {
    // The calculator needs a frmSuitouG to work with, so a request from another kind of form is
    // ignored.
    if (auto* book = dynamic_cast<frmSuitouG*>(&opener)) shell::ShowNumpad(*book, atai, textLen);
}

void ShowDatePicker(forms::Form& opener, int32_t date) {
    shell::ShowCal(opener, date, shell::gFrmMain);
}

void UnloadDatePicker() {
    if (shell::theCal().loaded()) shell::theCal().unload();
}

// Replaces five hooks that do nothing by default. ResetSuitouHooks undoes this, so call it again
// after a reset.
void LinkCategoryWindows() {
    SuitouHooks& h = suitouHooks();
    h.loadHimokuList = [] {
        categories::theHimoku3().setHensyu(0);
        categories::theHimoku3().ensureLoaded();
    };
    h.showHimokuList = [](forms::Form& owner) {
        // Set on each show because registerHimoku switches the same window to hensyu 1, which
        // would otherwise still be in force here.
        categories::theHimoku3().setHensyu(0);
        categories::theHimoku3().show(forms::kModeless, &owner);
    };
    h.hideHimokuList = [] {
        if (categories::theHimoku3().loaded()) categories::theHimoku3().hide();
    };
    h.registerHimoku = [](forms::Form& owner, const std::string& text) {
        categories::Himoku3& w = categories::theHimoku3();
        w.setProPrintModal(1);
        w.setHensyu(1);
        // The register look goes on the loaded window: loading sets the
        // frame, the hint and the mode button from the design.
        w.ensureLoaded();
        w.txtTekiyou.setText(text);
        w.fraEdit.setBackColor(kRegisterFrameColor);
        w.lblMsg(0).setVisible(true);
        w.btn(0).setEnabled(false);
        // A modal show returns once the window is closed, so the text and the look must be in
        // place before it.
        w.show(forms::kModal, &owner);
    };
    h.showRegister = [](forms::Form& owner, RegisterKind kind, const std::string& text) {
        if (kind == RegisterKind::Tani) {
            categories::tani_frm& w = categories::theTaniFrm();
            w.setHensyu(1);
            // As with the category window, the text box and button are set after loading and
            // before the modal show.
            w.ensureLoaded();
            w.Text1.setText(text);
            w.btn1.setEnabled(false);
            w.show(forms::kModal, &owner);
        } else if (kind == RegisterKind::Credit) {
            accounts::SetCredit_frm& w = accounts::theSetCredit();
            w.setProPrintModal(1);
            w.setHensyu(2);
            w.setProEditText(text);
            w.show(forms::kModal, &owner);
        } else if (kind == RegisterKind::Bikou) {
            categories::frmBikouSet& w = categories::theBikouSet();
            w.SetForm(owner);
            w.setHensyu(0);
            w.show(forms::kModal, &owner);
        } else if (kind == RegisterKind::Kouza || kind == RegisterKind::Asset) {
            accounts::KouzaRegisterOpening how;
            how.hensyu = 2;
            // Accounts and assets share one register window; this flag, 1 for an asset and 0 for
            // an account, tells them apart.
            how.kouzaFlag = kind == RegisterKind::Asset ? 1 : 0;
            how.editType = 0;
            how.printModal = 1;
            how.editText = text;
            accounts::OpenKouzaRegister(how, &owner, forms::kModal);
        } else if (kind == RegisterKind::Pack && categories::Links().showPackEditor) {
            // Reached only when the category side has supplied an editor; without one, a packaging
            // request opens nothing.
            categories::Links().showPackEditor(owner, text);
        }
    };
}

}  // namespace cashbook
