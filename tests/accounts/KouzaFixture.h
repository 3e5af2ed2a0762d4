/*
 * Sets up a ledger in which the account register can be driven and its effects observed from three
 * sides: the files, gKouzaTbl and the relay. KouzaTest empties the relay and the table, opens the
 * account file and adds its Listener, which keeps a copy of each message. Tests put records first,
 * call loadTable if they need the table filled, and then open the register. The table, the record
 * blocks and the register window are shared globals, so the destructor has to leave them empty for
 * the next test.
 */
#pragma once
// A ledger folder for fiscal year 2002 with its account file open, a window
// that hears the account relay, and helpers that store and read back accounts
// and opening balances directly.
#include <string>
#include <vector>

#include "accounts/KouzaBook.h"
#include "accounts/SetKouza_Frm.h"
#include "accounts/basKouza.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "shell/Notify.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "tests/data/LedgerFixture.h"

namespace kouzatest {

struct Heard {
    std::string message;
    int16_t code, shori, opt;
    bool operator==(const Heard&) const = default;
};

class Listener : public forms::Form, public shell::IKeyget, public shell::IKouzaNotify {
  public:
    Listener() : Form("frmListener") {}
    std::string Keyget() const override { return name(); }
    // The arguments are references into the sender's variables, so their values are copied at
    // once.
    void KouzaNotify(std::string& pMessage, int16_t& pKouzaCode, int16_t& pShoriNo,
                     int16_t& pOpt) override {
        heard.push_back({pMessage, pKouzaCode, pShoriNo, pOpt});
    }
    std::vector<Heard> heard;
};

class KouzaTest : public datatest::LedgerTest {
  protected:
    KouzaTest() {
        shell::ResetNotify();
        shell::gSuitouIni = data::gKakeiboPath + "suitou.ini";
        // The trailing blanks are deliberate: the printout is expected to show the name without
        // them.
        shell::gKakeiboName = "わが家の家計簿      ";
        data::gKouzaTbl.clear();
        data::gKouzaCnt = 0;
        data::OpenKouza();
        listener.ensureLoaded();
        shell::gKouzaNotify->Add(listener);
    }
    ~KouzaTest() override {
        // The windows go before the relay is reset, because the register sends a last message when
        // it unloads.
        for (forms::Form* f : {static_cast<forms::Form*>(&accounts::theSetKouzaFrm()),
                               static_cast<forms::Form*>(&listener)}) {
            if (f->loaded()) f->unload();
        }
        shell::ResetNotify();
        data::gKouzaTbl.clear();
        data::gKouzaCnt = 0;
    }

    // An account straight into the file, and into gKouzaTbl as the ledger's
    // opening would load it.
    static void putAccount(int16_t kind, int16_t code, const std::string& name, int16_t closed = 0,
                           const std::string& memo = "") {
        accounts::KouzaRec rec{kind, code, name, "", "", "", 0, closed, memo};
        accounts::WriteKouzaRec(rec);
        ASSERT_EQ(data::gBtrStat, 0) << name;
    }
    static void putBalance(int16_t code, int32_t amount) {
        data::OpenZandaka();
        // The block is shared, so it is zeroed before packing and no bytes of an earlier record
        // are written along.
        data::gZanBlk.Rec.fill(0);
        data::PackZan(code, amount, data::gZanBlk.Rec);
        data::SetCodeKey(data::gZanBlk, 0, code);
        data::WriteZandaka();
        ASSERT_EQ(data::gBtrStat, 0);
    }
    // Call this after the accounts and balances are put: putAccount alone leaves gKouzaCnt at 0.
    static void loadTable() {
        data::OpenZandaka();
        data::ReadKouzaTbl(data::gKouzaTbl, data::gKouzaCnt, 0);
    }
    // A missing account fails the expectation but does not stop the test; the caller then compares
    // against an empty record.
    static accounts::KouzaRec stored(int16_t code) {
        accounts::KouzaRec rec;
        EXPECT_TRUE(accounts::ReadKouzaByCode(code, rec)) << code;
        return rec;
    }
    // The opening balance on file, or nullopt without a record.
    static std::optional<int32_t> balance(int16_t code) {
        data::OpenZandaka();
        int32_t amount = 0;
        if (!accounts::ReadOpeningBalance(code, amount)) return std::nullopt;
        return amount;
    }
    static std::vector<std::string> listTexts(const forms::ListControl& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.listCount(); ++i) out.push_back(list.list(i));
        return out;
    }

    // Opened modeless, so the call returns and the test can drive the window itself.
    accounts::SetKouza_Frm& open(accounts::KouzaRegisterOpening how = {}) {
        accounts::OpenKouzaRegister(how, nullptr, forms::kModeless);
        return accounts::theSetKouzaFrm();
    }
    void typeInto(forms::TextBox& box, const std::string& text) {
        box.setText("");
        driver.type(box, text);
    }

    Listener listener;
};

}  // namespace kouzatest
