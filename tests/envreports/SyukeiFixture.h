/*
 * Stores test records the way the program does: a helper fills the global fields of a record,
 * calls the write routine and checks the file status. The base fixture opens both garbage files
 * for as long as a test lives. The derived one fills the current year first, then switches to the
 * year before and fills that, so a record lands in whichever year is open when its helper runs.
 * Windows should be opened after the records are stored, because a kind is read once, at its first
 * selection.
 */
#pragma once
// A ledger of fiscal year 2002 (from 1 April) and the year before, with
// helpers that store settings rows, purchases, garbage-diary days and
// packaging records in either year, and the aggregation window.
#include <string>

#include "data/NendoSwitch.h"
#include "data/basFileCreate.h"
#include "data/basSuitouFile.h"
#include "environment/eco.h"
#include "envreports/frmKankyoSyukei.h"
#include "platform/base/Date.h"
#include "shell/basIni.h"
#include "tests/cashbook/CashFixture.h"
#include "tests/support/LedgerFiles.h"

namespace syukeitest {

// The option file lies in the test's own ledger folder, so options saved by the window stay with
// that ledger.
class SyukeiTest : public cashtest::CashTest {
  protected:
    SyukeiTest() {
        shell::gSuitouIni = data::gKakeiboPath + "suitou.ini";
        environment::OpenDust1();
        environment::OpenDust2();
    }
    // The window is one shared object; if a test leaves it loaded, it is unloaded while the
    // garbage files are still open.
    ~SyukeiTest() override {
        if (envreports::theKankyoSyukei().loaded()) envreports::theKankyoSyukei().unload();
        environment::CloseDust1();
        environment::CloseDust2();
    }

    // Milk (a purchase item of category 3) taken into the expense list from the
    // picker, then the list shown.
    static void pickMilk(envreports::frmKankyoSyukei& w, forms::TestDriver& driver) {
        // With an empty hook the double click opens no picker; it only marks row 1 as waiting, and
        // TekiyouNotify then delivers the pick as the picker would.
        envreports::syukeiHooks().showExpensePicker = [](forms::Form&) {};
        w.Grid0(0).select(1, 0);
        driver.dblClick(w.Grid0(0));
        std::string name = "牛乳", unit = "本";
        int16_t syori = 0, flg = 1, c0 = 3, c1 = 0, c2 = 0, pack = 0, pull = 0;
        w.TekiyouNotify(syori, name, flg, c0, c1, c2, unit, pack, pull);
        driver.click(w.imgSubToolIcon(0));
    }

    // The defaults let a call stop after the last figure it needs; a kind given without
    // coefficients is stored with zeros.
    struct Setting {
        int16_t type;
        int16_t code;
        std::string name;
        std::string unit;
        float co2 = 0;
        float nox = 0;
        int16_t himoku = 0;
        int16_t uchiwake = 0;
        float weight = 0;
    };
    // Sets each field it writes, so nothing carries over from the row stored before. A failed
    // ASSERT leaves only this helper, not the calling test.
    static void setting(const Setting& s) {
        environment::gPackType = s.type;
        environment::gPackCode = s.code;
        environment::gPackName = s.name;
        environment::gPackTani = s.unit;
        environment::gPackRecycle = "";
        environment::gPackWeight = s.weight;
        environment::gPackCO2 = s.co2;
        environment::gPackNOx = s.nox;
        environment::gPackCode1 = s.himoku;
        environment::gPackCode2 = s.uchiwake;
        environment::gPackCode3 = 0;
        environment::WritePack();
        ASSERT_EQ(data::gBtrStat, 0);
    }

    // An expense line of a category with a quantity, in the open year's file.
    static void buy(int32_t date, int16_t seqNo, int16_t code1, int16_t code2, int32_t qty,
                    int32_t amount, int16_t kind = 1) {
        data::SuitouLine l = line(date, seqNo, kind, code1, amount);
        l.code2 = code2;
        l.quantity = qty;
        store(l);
    }

    // The three figures are numbers of large, medium and small units. The count of 0 goes with the
    // fixed length: no variable part follows.
    static void diaryDay(int32_t date, int16_t large, int16_t medium, int16_t small) {
        environment::gDust1Date = date;
        environment::gDust1Large = large;
        environment::gDust1Medium = medium;
        environment::gDust1Small = small;
        environment::gDust1Count = 0;
        environment::gDust1Len = environment::kDust1FixedLen;
        environment::WriteDust1();
        ASSERT_EQ(data::gBtrStat, 0);
    }

    static void packDay(int32_t date, int16_t code, int32_t recycled, int32_t discarded) {
        environment::gDust2Date = date;
        environment::gDust2PackCode = code;
        environment::gDust2Recycle = recycled;
        environment::gDust2Discard = discarded;
        environment::WriteDust2();
        ASSERT_EQ(data::gBtrStat, 0);
    }

    static envreports::frmKankyoSyukei& openWindow() {
        envreports::frmKankyoSyukei& w = envreports::theKankyoSyukei();
        w.show();
        return w;
    }
};

// The fixture's two years with a purchase item, two raw-garbage sizes and
// two packaging kinds, and figures in both years.
class TwoYearTest : public SyukeiTest {
  protected:
    // On 10 April 10 large at 0.25 kg and 3 medium at 0.5 kg make 4 kg; the 7 small ones have no
    // setting and add no weight.
    TwoYearTest() {
        using environment::kPackKind;
        using environment::kPackPurchase;
        using environment::kPackRawSetting;
        setting({kPackPurchase, 1, "牛乳", "本", 0.4f, 0, 3});
        setting({kPackRawSetting, 1, "生ごみ(大)", "", 0.5f, 0.1f, 0, 0, 0.25f});
        setting({kPackRawSetting, 2, "生ごみ(中)", "", 0, 0, 0, 0, 0.5f});
        setting({kPackKind, 1, "缶", "個", 0.1f});
        setting({kPackKind, 2, "ペットボトル", "本"});
        buy(day(5, 1), 1, 3, 0, 3, 300);
        buy(day(6, 1), 1, 3, 0, 2, 200);
        diaryDay(day(4, 10), 10, 3, 7);
        // Takes sequence number 2 because the milk bought that day already has 1.
        bought(day(5, 1), 2, 1, 30);
        packDay(day(5, 2), 1, 10, 4);
        // Stays in force to the end of the constructor, then its destructor returns to 2002.
        // Current-year records must be stored above this line.
        data::NendoSwitch previous(2001);
        testsupport::CreateEcoYearFiles();
        buy(lastYear(5, 1), 1, 3, 0, 1, 100);
        diaryDay(lastYear(4, 5), 4, 0, 0);
        packDay(lastYear(5, 2), 1, 7, 0);
    }

    // January to March of fiscal 2001 fall in calendar 2002: (2, 1) gives 1 February 2002, (5, 1)
    // gives 1 May 2001.
    static int32_t lastYear(int m, int d) { return rt::DateSerial(m < 4 ? 2002 : 2001, m, d); }

    static void bought(int32_t date, int16_t seqNo, int16_t code, int32_t count) {
        // Entries count from 1, so element 0 is a filler. Category 9 keeps this purchase out of
        // the milk figures, which read category 3.
        std::vector<data::SuitouLine> lines(2);
        lines[1] = line(date, seqNo, 1, 9, 100);
        std::vector<data::SuitouSubLine> subs(2);
        subs[1].packCode = code;
        subs[1].containers = count;
        data::WriteEntrySuiSub(lines, subs, 1);
        ASSERT_EQ(data::gBtrStat, 0);
    }
};

}  // namespace syukeitest
