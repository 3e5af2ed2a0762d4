/*
 * Shows the entry card to a test and keeps what it reports. A test fills the master files with the
 * add and put helpers, builds a line and calls openCard, which puts the line into the shared
 * dialog buffer, sets the type and the period, names the owner and shows the card. When the card
 * notifies the owner, the result goes into its lists, and for results 1 and 2 the line is fetched
 * from the dialog functions again. The record blocks, the hooks and the windows are globals, so
 * the order of set-up and tear-down matters.
 */
#pragma once
// The entry card on a ledger folder of fiscal year 2002: master records to
// fill its lists, and a stand-in owner that records what the card hands back.
#include <memory>
#include <string>
#include <vector>

#include "categories/basHimoku.h"
#include "data/basFile.h"
#include "entry/Entry.h"
#include "entry/basNarabi.h"
#include "entry/basSuitouInput.h"
#include "entry/frmSuitouDialog.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "shell/ShellHooks.h"
#include "shell/WindowProtocol.h"
#include "shell/frmCal.h"
#include "shell/frmNumpad.h"
#include "tests/cashbook/CashFixture.h"

namespace entrytest {

// The view the card hands its lines to: it takes the line out of the buffer
// on results 1 and 2, as the ledger views do.
class StandInOwner : public forms::Form,
                     public shell::IKeyget,
                     public shell::ISuitouDialogNotify,
                     public shell::IProSetteiDispFlag,
                     public shell::IFncCreditChk,
                     public shell::ICreditNotify {
  public:
    StandInOwner() : Form("frmStandIn") {}
    std::string Keyget() const override { return name(); }
    // The result is logged on each call but a line just for 1 and 2, so the lists do not run in
    // step: results 3 then 1 leave the line of the second call at lines[0]. The reference
    // arguments are not changed.
    void SuitouDialogNotify(int16_t& pShoriNo, std::string& name1, std::string& name2,
                            int16_t& code1, int16_t& code2) override {
        results.push_back(pShoriNo);
        // Names and codes are joined so that one comparison covers all four: "食費", "" with codes 3
        // and 0 gives "食費||3|0".
        pairs.push_back(name1 + "|" + name2 + "|" + std::to_string(code1) + "|" +
                        std::to_string(code2));
        data::SuitouLine l;
        data::SuitouSubLine s;
        if (pShoriNo == 1 || pShoriNo == 2) {
            entry::GetDialogLine(l, s);
            lines.push_back(l);
            subs.push_back(s);
        }
    }
    void setProSetteiDispFlag(bool v) override { dispFlag = v; }
    // The account ledger's card-payment check: refused unless a card is set.
    int16_t FncCreditChk(int16_t&, int16_t&, int16_t&, std::string& name, int16_t& card,
                         int16_t& kouza, int32_t& payDay) override {
        // Kept before the refusal below, so a test sees the name asked for even when the answer is
        // 1. On refusal card, kouza and payDay stay as the caller passed them.
        checkedName = name;
        if (payCard == 0) return 1;
        card = payCard;
        kouza = payKouza;
        payDay = payDate;
        return 0;
    }
    void CreditNotify(std::string& message, int16_t&, int16_t& shori) override {
        creditNotices.push_back(message + "|" + std::to_string(shori));
    }
    std::string checkedName;
    int16_t payCard = 0;
    int16_t payKouza = 0;
    int32_t payDate = 0;
    std::vector<std::string> creditNotices;

    std::vector<int16_t> results;
    std::vector<std::string> pairs;
    std::vector<data::SuitouLine> lines;
    std::vector<data::SuitouSubLine> subs;
    // Starts true, so a test can tell that the card set it to false; a call with true leaves no
    // trace.
    bool dispFlag = true;
};

class CardTest : public cashtest::WindowTest {
  protected:
    CardTest() {
        data::OpenTani();
        data::OpenBikou();
        categories::OpenHimokuOfLedger();
        // The column tables are globals; resetting them here keeps an earlier test's layout out of
        // this one.
        entry::SetNarabiDefault();
        entry::RegisterEntry();
        data::gTaxRate = 5;
    }
    // The card is unloaded first, while the owner it was given in SetForm still exists; owner_
    // itself is destroyed after this body. A test that opened no card has a null owner_, hence the
    // check.
    ~CardTest() override {
        entry::frmSuitouDialog& card = entry::theSuitouDialog();
        if (card.loaded()) card.unload();
        if (shell::theNumpad().loaded()) shell::theNumpad().unload();
        if (shell::theCal().loaded()) shell::theCal().unload();
        if (owner_ && owner_->loaded()) owner_->unload();
        entry::SetNarabiDefault();
        shell::ResetShellHooks();
    }

    // Pads with blanks to a width counted in CP932 bytes, not in the bytes of the string: 食費 takes
    // 4 there, so width 20 adds 16 blanks. Text that already fills the width is neither cut nor
    // padded, and the test before the subtraction keeps the unsigned difference from wrapping.
    static void setText(std::string& field, const std::string& text, std::size_t width) {
        field = text;
        const std::size_t bytes = rt::toCp932(text).size();
        if (bytes < width) field += std::string(width - bytes, ' ');
    }
    // An expense line of the day with a category.
    static data::SuitouLine expense(int32_t date, int32_t amount,
                                    const std::string& name = "食費") {
        data::SuitouLine l = line(date, 0, 1, 3, amount);
        setText(l.himokuName, name, 20);
        setText(l.kouzaName, "", 20);
        setText(l.unit, "", 10);
        setText(l.bikou, "", 30);
        return l;
    }
    // Does not go through line(), so fields not set here keep the defaults of SuitouLine. The
    // texts are blanks of full width, not empty strings.
    static data::SuitouLine emptyLine() {
        data::SuitouLine l;
        setText(l.himokuName, "", 20);
        setText(l.kouzaName, "", 20);
        setText(l.unit, "", 10);
        setText(l.bikou, "", 30);
        l.lineState = 1;
        return l;
    }

    // Opens the card for the stand-in owner as a view does, on the period.
    entry::frmSuitouDialog& openCard(const data::SuitouLine& l, int32_t from, int32_t to,
                                     const data::SuitouSubLine& sub = {}) {
        // One owner serves all cards of a test, so its lists go on growing when the card is opened
        // again.
        if (!owner_) owner_ = std::make_unique<StandInOwner>();
        if (!owner_->loaded()) owner_->show();
        // The buffer, the period and the owner are set before the card loads and displays, so that
        // they are in place when its code first runs.
        entry::SetDialogLine(l, sub);
        entry::frmSuitouDialog& card = entry::theSuitouDialog();
        card.setProSuitouType(0);
        card.setProFrDate(from);
        card.setProToDate(to);
        card.SetForm(*owner_);
        card.ensureLoaded();
        card.SubDispSuitou();
        card.show(forms::kModeless);
        return card;
    }
    // Valid only after openCard, which creates the owner.
    StandInOwner& owner() { return *owner_; }

    static void addAccount(int16_t kind, int16_t code, const std::string& name,
                           int16_t closed = 0) {
        // A fresh record, so that nothing of the one last held in the shared block is written
        // along.
        data::gKouzaBlk.Rec = data::KouzaRec{};
        data::gKouzaBlk.Rec.kind = kind;
        data::gKouzaBlk.Rec.code = code;
        data::gKouzaBlk.Rec.closed = closed;
        rt::StrToBytes(name, rt::Field(data::gKouzaBlk.Rec.name.data(), 20), 20);
        data::WriteKouza();
        // An ASSERT leaves just this helper, not the calling test, which runs on with the failure
        // recorded.
        ASSERT_EQ(data::gBtrStat, 0);
    }
    static void addCard(int16_t code, const std::string& name, int16_t cancelled = 0) {
        data::gCreditBlk.Rec = data::CreditRec{};
        data::gCreditBlk.Rec.code = code;
        data::gCreditBlk.Rec.kaiyakuFlg = cancelled;
        rt::StrToBytes(name, rt::Field(data::gCreditBlk.Rec.name.data(), 20), 20);
        data::gCreditBlk.KeyNo = 0;
        data::WriteCredit();
        ASSERT_EQ(data::gBtrStat, 0);
    }
    static void addPack(int16_t type, int16_t code, const std::string& name) {
        environment::gPackCode = code;
        environment::gPackName = name;
        environment::gPackType = type;
        // The record is passed through globals; those without a parameter are emptied so that an
        // earlier record's values do not go in.
        environment::gPackTani = "";
        environment::gPackRecycle = "";
        environment::gPackKey.clear();
        environment::WritePack();
        ASSERT_EQ(data::gBtrStat, 0);
    }

    // A category record of the open ledger.
    static void putCategory(int16_t kind, int16_t level, int16_t c1, int16_t c2, int16_t c3,
                            int16_t order, const std::string& name, const std::string& unit = "",
                            int16_t pack = 0, int16_t days = 0) {
        categories::HimokuRec r = categories::HimokuKeyRec(kind, level, c1, c2, c3);
        rt::StrToBytes(name, rt::Field(r.name.data(), r.name.size()), 20);
        rt::StrToBytes(unit, rt::Field(r.unit.data(), r.unit.size()), 10);
        rt::StrToBytes("", rt::Field(r.yomi.data(), r.yomi.size()), 20);
        r.order = order;
        r.pack = pack;
        r.days = days;
        categories::SetHimokuKey(4, r);
        categories::WriteHimoku(r);
        // The name tells which category failed when a test writes several.
        ASSERT_EQ(data::gBtrStat, 0) << name;
    }

    std::unique_ptr<StandInOwner> owner_;
};

}  // namespace entrytest
