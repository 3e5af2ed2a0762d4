#pragma once
// The bank book opened in the started program on a new ledger whose months
// start on the 15th (today, 15 June 2002: the month shown runs from 15 June
// to 14 July) with two ordinary accounts and an asset account,
// the built-in account items and a few categories, for driving line entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bankbook/KouzaHooks.h"
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouHooks.h"
#include "categories/basHimoku.h"
#include "data/basFile.h"
#include "data/basFileCreate.h"
#include "data/basKikan.h"
#include "data/basTable.h"
#include "data/basViewState.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/forms/ComplexInput.h"
#include "shell/Notify.h"
#include "shell/basIni.h"
#include "shell/frmMain.h"
#include "tests/shell/StartupFixture.h"

namespace banktest {

using bankbook::Col;
using bankbook::ColOf;

constexpr int16_t kEnter = 13;
constexpr int16_t kLeft = 37;
constexpr int16_t kRight = 39;
constexpr int16_t kDown = 40;

class EntryTest : public shelltest::StartupTest {
  protected:
    EntryTest() { bankbook::ResetKouzaHooks(); }
    ~EntryTest() override {
        // The entry cases leave lines half made (no account among them), which
        // the close would refuse to store: what the book holds at the end is
        // no part of them, so it is dropped before the program closes.
        if (shell::gFrmMain != nullptr)
            if (auto* view = dynamic_cast<bankbook::frmSuitouK*>(shell::gFrmMain->view(1));
                view != nullptr && view->loaded())
                view->ClearEdited();
        bankbook::ResetKouzaHooks();
        cashbook::ResetSuitouHooks();
    }

    // The program started on "わが家" in direct entry, the bank book on its tab.
    bankbook::frmSuitouK& openView(const std::string& inputMode = "0") {
        addKakeibo(1, "わが家", true);
        environment::RegisterEnvironmentFiles();
        createLedgerFiles();
        bankbook::RegisterBankbook();
        startMain();
        shell::SetIniInputMode(inputMode);
        shell::SetIniDentaku("0");
        shell::SetIniHimokuList("0");
        writeKouza(1, "普通", 0);
        writeKouza(2, "給与口座", 0);
        writeKouza(3, "財形", 1);
        data::OpenZandaka();
        data::ReadKouzaTbl(data::gKouzaTbl, data::gKouzaCnt, 0);
        data::CloseZandaka();
        // The built-in account items come with the new category file.
        categories::OpenHimokuOfLedger();
        himoku(1, 3, 0, "食費", "しょくひ", "個", 0, 7);
        himoku(1, 4, 0, "会費", "かいひ");
        himoku(0, 1, 0, "給与", "きゅうよ");
        himoku(0, 4, 0, "会費収入", "かいひしゅうにゅう");
        himoku(0, 5, 0, "会費", "かいひ");  // named as the expense 会費
        shell::gFrmMain->BtnMenuClick(1);
        auto* view = dynamic_cast<bankbook::frmSuitouK*>(shell::gFrmMain->view(1));
        EXPECT_NE(view, nullptr);
        return *view;
    }

    // The files of a ledger of fiscal year 2002, as a new ledger has them.
    void createLedgerFiles() {
        data::gKakeiboPath = ledgerFolder(1);
        data::gNendo = 2002;
        for (int16_t n = 1; n <= data::kFileCount; ++n) {
            if (n == data::kFileKankyou) continue;
            int16_t no = n;
            data::CreateFileByNo(no);
        }
        shell::CloseAllFiles();
        data::gBtrStat = 0;
    }

    static void writeKouza(int16_t code, const std::string& name, int16_t kind) {
        data::gKouzaBlk.Rec = data::KouzaRec{};
        data::gKouzaBlk.Rec.code = code;
        data::gKouzaBlk.Rec.kind = kind;
        rt::StrToBytes(name, rt::Field(data::gKouzaBlk.Rec.name.data(), 20), 20);
        data::gKouzaBlk.KeyNo = 1;
        data::gKouzaBlk.DataLen = 147;
        data::WriteKouza();
        ASSERT_EQ(data::gBtrStat, 0);
    }

    static void himoku(int16_t kind, int16_t code1, int16_t code2, const std::string& name,
                       const std::string& yomi, const std::string& unit = "", int16_t pack = 0,
                       int16_t days = 0) {
        categories::HimokuRec rec;
        rec.kind = kind;
        rec.level = code2 == 0 ? 0 : 1;
        rec.code1 = code1;
        rec.code2 = code2;
        rec.pack = pack;
        rec.days = days;
        auto put = [](auto& field, const std::string& text) {
            field.fill(' ');
            const std::string bytes = rt::toCp932(text);
            std::copy(bytes.begin(), bytes.end(), field.begin());
        };
        put(rec.name, name);
        put(rec.unit, unit);
        put(rec.yomi, yomi);
        categories::WriteHimoku(rec);
        ASSERT_EQ(data::gBtrStat, 0);
    }

    // A click on a cell, scrolled into view first as the household would.
    static bool cellClick(bankbook::frmSuitouK& f, int32_t row, Col c) {
        forms::FlexGrid& g = f.grdSuitou;
        if (row < g.topRow() || row > g.bottomRow()) g.setTopRow(row);
        if (ColOf(c) < g.leftCol() || ColOf(c) > g.rightCol()) g.setLeftCol(ColOf(c));
        return forms::input::gridClick(g, row, ColOf(c));
    }
    static std::string cell(bankbook::frmSuitouK& f, int32_t row, Col c) {
        return f.grdSuitou.textMatrix(row, ColOf(c));
    }
    static const data::SuitouLine& lineOf(bankbook::frmSuitouK& f, int32_t row) {
        return f.mLines[static_cast<std::size_t>(f.grdSuitou.rowData(row))];
    }
    static std::vector<std::string> listItems(const forms::ComboBox& c) {
        std::vector<std::string> out;
        for (int i = 0; i < c.listCount(); ++i) out.push_back(c.list(i));
        return out;
    }
    // A category pick as the category window sends it.
    static void pick(bankbook::frmSuitouK& f, int16_t kind, int16_t code1, const std::string& name,
                     int16_t code2 = 0, int16_t days = 0) {
        f.TekiyouNotifySub(name, kind, code1, code2, 0, "", 0, days);
    }
};

}  // namespace banktest
