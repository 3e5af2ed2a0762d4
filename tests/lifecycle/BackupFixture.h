/*
 * Builds small ledgers on disk through the program's own record calls, so tests work on real data
 * files. A test describes its entries as plain values, and makeYear stores them after the start
 * record, category, account and card they refer to. Folder and year reach the data calls through
 * globals set before the first file is opened. Each file is closed once written, and the
 * destructor closes what a test left open.
 */
#pragma once
// Ledgers with a fiscal year of data (a category, an account, a card, a few
// ledger lines and the year's start record), for the backup, recovery,
// export and take-over tests.
#include <filesystem>
#include <string>
#include <vector>

#include "categories/basHimoku.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitou.h"
#include "data/basSuitouFile.h"
#include "lifecycle/basNewBK.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/forms/FileLists.h"
#include "shell/basKakeiOpen.h"
#include "tests/lifecycle/LifecycleFixture.h"

namespace lifecycletest {

struct Line {
    int y, m, d;
    std::int16_t seq;
    std::int16_t kind;
    std::int16_t code1;
    std::int16_t kouza;
    std::int16_t credit;
    std::int32_t amount;
    std::string unit;
    std::string bikou;
};

class BackupTest : public LifecycleTest {
  protected:
    BackupTest() { forms::setDriveRoots({tmp.path()}); }
    // Runs before the inherited tmp is destroyed, so the files close while their folder still
    // exists.
    ~BackupTest() override {
        closeAll();
        forms::setDriveRoots({});
    }

    static void closeAll() {
        data::CloseSuitou();
        data::CloseStart();
        data::CloseKouza();
        data::CloseCredit();
        categories::CloseHimoku();
        data::CloseKankyou();
    }

    // Width counts CP932 bytes, not characters: 普通預金 fills 8 bytes of a 20-byte field and 12
    // blanks follow. Longer text is cut at width.
    static void fixed(std::string text, std::uint8_t* field, std::size_t width) {
        const std::string bytes = rt::toCp932(text);
        std::fill(field, field + width, ' ');
        std::copy(bytes.begin(), bytes.begin() + std::min(bytes.size(), width), field);
    }

    // Ledger n's year yyyy starting on (yyyy, month, 1), with its lines.
    void makeYear(int n, std::int16_t yyyy, std::int16_t month, const std::vector<Line>& lines) {
        std::filesystem::create_directories(ledgerFolder(n));
        // Both globals stay set on return, so a later SubCsvOut exports from the ledger made last.
        data::gKakeiboPath = ledgerFolder(n);
        data::gNendo = yyyy;
        data::OpenStart();
        data::SetCodeKey(data::gStartBlk, 0, yyyy);
        data::PackStart(data::StartRec{yyyy, yyyy, month, 1}, data::gStartBlk.Rec);
        data::WriteStart();
        data::CloseStart();

        categories::OpenHimoku(data::gKakeiboPath);
        categories::HimokuRec h;
        h.kind = 1;
        h.code1 = 1;
        h.order = 1;
        fixed("食費", h.name.data(), h.name.size());
        fixed("", h.unit.data(), h.unit.size());
        fixed("", h.yomi.data(), h.yomi.size());
        categories::WriteHimoku(h);
        categories::CloseHimoku();

        data::OpenKouza();
        // The block is shared, so it is reset first to keep an earlier record's fields out of this
        // one.
        data::gKouzaBlk.Rec = data::KouzaRec{};
        data::gKouzaBlk.Rec.code = 1;
        fixed("普通預金", data::gKouzaBlk.Rec.name.data(), 20);
        data::gKouzaBlk.KeyNo = 1;
        data::WriteKouza();
        data::CloseKouza();

        data::OpenCredit();
        data::gCreditBlk.Rec = data::CreditRec{};
        data::gCreditBlk.Rec.code = 1;
        fixed("家族カード", data::gCreditBlk.Rec.name.data(), 20);
        data::gCreditBlk.KeyNo = 0;
        data::WriteCredit();
        data::CloseCredit();

        data::OpenSuitou();
        for (const Line& l : lines) {
            data::SuitouLine s;
            s.date = rt::DateSerial(l.y, l.m, l.d);
            s.seqNo = l.seq;
            s.kind = l.kind;
            s.code1 = l.code1;
            s.kouzaCode = l.kouza;
            s.creditCode = l.credit;
            s.amount = l.amount;
            s.quantity = 1;
            s.unit = l.unit;
            s.bikou = l.bikou;
            // Cash means neither account nor card: of someLines, the first entry gets 1, the other
            // two 0.
            s.cashFlg = l.kouza == 0 && l.credit == 0 ? 1 : 0;
            data::WriteSuitou(s);
        }
        data::CloseSuitou();
    }

    // Codes match the records makeYear writes; an unknown one, such as account 7, exports as
    // ******.
    static std::vector<Line> someLines() {
        return {{2002, 4, 2, 1, 1, 1, 0, 0, 1200, "", "朝市"},
                {2002, 4, 2, 2, 1, 1, 1, 0, 3000, "", ""},
                {2002, 5, 1, 1, 1, 1, 0, 1, 8000, "", "靴"}};
    }

    // Ends in a slash, so tests append file names directly.
    std::string archivesFolder() const { return tmp / "saved/"; }
};

}  // namespace lifecycletest
