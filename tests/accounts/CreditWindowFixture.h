// The card register's world: a ledger folder with the card, revolving-terms,
// category and account files open, three accounts (one closed) in the account
// file and the account table, and a window that hears the card relay.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RevoFileFixture.h"
#include "accounts/CreditHooks.h"
#include "accounts/SetCredit_frm.h"
#include "accounts/basKouza.h"
#include "accounts/frmRevo.h"
#include "accounts/itiran3_frm.h"
#include "data/basFile.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basIni.h"
#include "shell/frmPRSELECT.h"

namespace accounts::testing {

// One notice from the card relay. In the register's tests shori is 1 for a cancelled card, 2 for
// an added one, 3 for a changed one and 4 for the window closing. The defaulted comparison lets
// whole sequences of notices be checked at once.
struct Heard {
    std::string message;
    int16_t code = 0;
    int16_t shori = 0;
    bool operator==(const Heard&) const = default;
};

class CardListener : public forms::Form, public shell::ICreditNotify, public shell::IKeyget {
  public:
    CardListener() : Form("frmCardListener") {}
    std::string Keyget() const override { return name(); }
    // The arguments arrive as references to the sender's variables, so their values are copied at
    // the time of the call.
    void CreditNotify(std::string& pMessage, int16_t& pCreditCode, int16_t& pShoriNo) override {
        heard.push_back({pMessage, pCreditCode, pShoriNo});
    }
    // Grows for the length of a test. Each test gets a new fixture object and so starts with an
    // empty list.
    std::vector<Heard> heard;
};

class CreditWindowTest : public RevoFileFixture {
  protected:
    void SetUp() override {
        RevoFileFixture::SetUp();
        data::OpenKouza();
        shell::ResetNotify();
        shell::ResetShellHooks();
        ResetCreditHooks();
        shell::gSuitouIni = data::gKakeiboPath + "suitou.ini";
        data::gCreditTbl.clear();
        data::gCreditCnt = 0;
        data::gKouzaTbl.clear();
        putAccount(0, 1, "みずほ", 0);
        putAccount(1, 2, "定期", 0);
        putAccount(0, 3, "旧口座", 1);
        // The listener joins only after ResetNotify above, which would otherwise drop it again.
        listener.ensureLoaded();
        shell::gCreditNotify->Add(listener);
    }
    void TearDown() override {
        // The windows are shared between tests, so any still loaded are unloaded here. The
        // listener comes last in the list, and the relay and hooks are reset only afterwards, so a
        // closing window can still send its notice.
        for (forms::Form* f : std::initializer_list<forms::Form*>{
                 &theSetCredit(), &theRevo(), &theItiran3(), &shell::thePRSELECT(), &listener}) {
            if (f->loaded()) f->unload();
        }
        ResetCreditHooks();
        shell::ResetShellHooks();
        shell::ResetNotify();
        data::gKouzaTbl.clear();
        data::gKouzaCnt = 0;
        data::gCreditTbl.clear();
        data::gCreditCnt = 0;
        data::CloseKouza();
        RevoFileFixture::TearDown();
    }

    // Writes the account to both the file and the table, which have to agree. Names may take at
    // most 20 bytes: the table pads them to that length, and a longer one would make the padding
    // count negative.
    static void putAccount(int16_t kind, int16_t code, const std::string& name, int16_t closed) {
        KouzaRec rec;
        rec.kind = kind;
        rec.code = code;
        rec.name = name;
        rec.kaiyaku = closed;
        WriteKouzaRec(rec);
        ASSERT_EQ(data::gBtrStat, 0);
        data::KouzaEntry e;
        e.kind = kind;
        e.code = code;
        e.name = name;
        e.name.append(static_cast<size_t>(20 - rt::AnsiLenB(name)), ' ');
        e.closeFlg = closed;
        data::gKouzaTbl.push_back(e);
        data::gKouzaCnt = static_cast<int16_t>(data::gKouzaTbl.size());
    }

    // A card on file as the register would have stored it.
    static CreditRec storeCard(const std::string& name, int16_t kouza = 1, bool cancelled = false) {
        CreditRec rec;
        rec.name = name;
        rec.kouza = kouza;
        rec.simeDay = 25;
        rec.payMonth = 2;
        rec.payDay = 10;
        // AddCredit puts the new code into rec, and the cancel below uses it. Cancelling does not
        // touch rec, so the returned copy still has its flag unset.
        EXPECT_EQ(AddCredit(rec, false), 0);
        if (cancelled) {
            EXPECT_EQ(CancelCredit(rec.code), CreditCancelResult::Cancelled);
        }
        return rec;
    }
    static CreditRec stored(int16_t code) {
        CreditRec rec;
        EXPECT_EQ(seam::creditReadEq(code, rec), 0) << code;
        return rec;
    }
    // Counts by walking the file until a read reports a nonzero status. Cancelled cards are
    // included, since cancelling only sets a flag.
    static int cardCount() {
        int n = 0;
        data::gCreditBlk.KeyNo = 0;
        for (data::ReadFstCredit(); data::gBtrStat == 0; data::ReadNxtCredit()) ++n;
        return n;
    }
    // Typed over whatever the box showed.
    void retype(forms::TextBox& box, const std::string& text) {
        box.setText("");
        if (!text.empty()) driver.type(box, text);
    }
    // Reads through the shared terms record, so it also replaces the current terms. For a card
    // without terms it returns all zeros, the code included.
    static RevoTerms storedTerms(int16_t code) {
        Credit2Key.clear();
        PutKeyI16(Credit2Key, 0, code);
        Credit2Key.setStoredKeyNumber(0);
        ReadEqCredit2();
        RevoTerms terms;
        GetCredit2Vars(terms);
        return terms;
    }

    SetCredit_frm& open(int16_t hensyu = 1) {
        SetCredit_frm& w = theSetCredit();
        // The mode is set before the window is shown; the cash book's way in uses 2 instead of the
        // default 1.
        w.setHensyu(hensyu);
        w.show();
        return w;
    }
    static std::vector<std::string> items(const forms::ListControl& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.listCount(); ++i) out.push_back(list.list(i));
        return out;
    }
    // Name, account item, closing day, payment month item, payment day.
    void fill(SetCredit_frm& w, const std::string& name, int account = 0, int sime = 25,
              int month = 1, int pay = 10) {
        w.txt.setText("");
        driver.type(w.txt, name);
        // Selections go by item position from 0, not by code: account item 0 is code 1, and day 25
        // is item 24.
        driver.selectItem(w.cmb1, account);
        driver.selectItem(w.cmb2(0), sime - 1);
        driver.selectItem(w.cmb2(1), month);
        driver.selectItem(w.cmb2(2), pay - 1);
    }

    CardListener listener;
};

}  // namespace accounts::testing
