// A ledger whose fiscal year 2002 starts on 1 April, with the automatic-entry,
// ledger and account files open and three accounts: みずほ (1) and ゆうちょ
// (3), normal, and 定期 (2), an asset account. Helpers read back the entries
// and the ledger lines each entry posted.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "accounts/basKouza.h"
#include "categories/basHimoku.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitou.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "postings/JidouBook.h"
#include "postings/basJidou.h"
#include "shell/Notify.h"
#include "shell/basKakeiOpen.h"
#include "tests/data/LedgerFixture.h"
#include "tests/postings/JidouLines.h"
#include "tests/support/LedgerFiles.h"

namespace jidoutest {

inline int32_t day(int y, int m, int d) {
    return rt::DateSerial(y, m, d);
}

// The fields of an entry that matter to its lines.
struct Entry {
    int16_t kind = 1;
    int16_t code1 = 3;
    int16_t kouza = 0;  // the account box's ItemData: 0 cash
    int16_t dayOfMonth = 10;
    int16_t startMonth = 4;
    std::string amount = "1000";
};

class JidouTest : public datatest::LedgerTest {
  protected:
    JidouTest() {
        data::gNendo = 2002;
        data::SetStartGlobals(2002, 4, 1);
        shell::gKakeiboName = "我が家";
        shell::ResetNotify();
        openFiles();
        data::gKouzaTbl.clear();
        putAccount(0, 1, "みずほ");
        putAccount(1, 2, "定期");
        putAccount(0, 3, "ゆうちょ");
    }
    ~JidouTest() override {
        categories::CloseHimoku();
        data::gKouzaTbl.clear();
        data::gKouzaCnt = 0;
        shell::ResetNotify();
    }

    static void openFiles() {
        data::OpenSuitou();
        data::OpenBunkatu();
        data::OpenJidou();
        data::OpenKouza();
        data::OpenTani();
    }

    // Back to an empty ledger year and entry file, other files kept.
    void emptyFiles() {
        closeAll();
        std::filesystem::remove(ledgerFile("suitou02.dat"));
        std::filesystem::remove(ledgerFile("Jidou.dat"));
        openFiles();
    }

    static void putAccount(int16_t kind, int16_t code, const std::string& name) {
        accounts::KouzaRec rec;
        rec.kind = kind;
        rec.code = code;
        rec.name = name;
        accounts::WriteKouzaRec(rec);
        ASSERT_EQ(data::gBtrStat, 0);
        data::KouzaEntry e;
        e.kind = kind;
        e.code = code;
        e.name = name;
        e.name.append(static_cast<size_t>(20 - rt::AnsiLenB(name)), ' ');
        data::gKouzaTbl.push_back(e);
        data::gKouzaCnt = static_cast<int16_t>(data::gKouzaTbl.size());
    }

    static void storeHimoku(int16_t kind, int16_t code1, const std::string& name) {
        testsupport::WriteCategory(kind, code1, name, code1);
        ASSERT_EQ(data::gBtrStat, 0);
    }

    static int lineCount() {
        int n = 0;
        auto& blk = data::gSuitouBlk;
        blk.KeyNo = 5;
        blk.KeyBuf.clear();
        for (data::ReadGeSuitou(); data::gBtrStat == 0; data::ReadNxtSuitou()) ++n;
        return n;
    }

    // What the entry should have posted this year.
    static std::vector<int32_t> expectedLines(const data::JidouRec& e) {
        std::vector<int32_t> out;
        for (const postings::JidouPosting& p : postings::JidouPostings(e, data::gStartDate))
            out.push_back(p.date);
        std::sort(out.begin(), out.end());
        return out;
    }

    static std::vector<data::JidouRec> storedEntries() {
        std::vector<data::JidouRec> out;
        data::OpenJidou();  // the window closes it when it unloads
        data::gJidouBlk.KeyNo = 0;
        for (data::ReadFstJidou(); data::gBtrStat == 0; data::ReadNxtJidou())
            out.push_back(postings::gJidou());
        return out;
    }

    static data::JidouRec stored(int16_t code) {
        for (const data::JidouRec& e : storedEntries())
            if (e.code == code) return e;
        ADD_FAILURE() << "no entry " << code;
        return {};
    }

    static postings::JidouInput input(const Entry& e) {
        postings::JidouInput in;
        in.day = e.dayOfMonth;
        in.startMonth = e.startMonth;
        in.kouza = e.kouza;
        in.amount = e.amount;
        return in;
    }

    static void pick(postings::JidouBook& book, const Entry& e) {
        book.mKind = e.kind;
        book.mCode1 = e.code1;
        book.mCode2 = 0;
        book.mCode3 = 0;
    }
};

}  // namespace jidoutest
