// A ledger as the program finds it at its start, for the benches that start
// the program on it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/BenchSupport.h"
#include "categories/basHimoku.h"
#include "data/basFile.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "shell/basString.h"
#include "tests/support/Ledgers.h"

namespace bench {

inline void WriteCp932Text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << rt::toCp932(text);
}

// Ledger 1 under root/NubData5, the current one, with the income category
// 給与, expense categories 費目1 … 費目categories and accounts 口座1 …
// 口座accounts; the start shows the selection window first when chooses,
// and the cash book opens in its month view. No year's lines yet.
inline void WriteStartLedger(const std::filesystem::path& root, int16_t categories,
                             int16_t accounts, bool chooses) {
    const std::filesystem::path folder = root / "NubData5/kakeibo/kakeibo1";
    std::filesystem::create_directories(folder);
    data::gDataPath = (root / "NubData5/").string();
    data::gKakeiPath = "kakeibo/";
    testsupport::RegisterLedger(1, "わが家の家計簿", true);
    WriteCp932Text(root / "NubData5/kakeibo/kakei.ini",
                   std::string("[起動時]\r\n家計簿選択画面=") + (chooses ? "1" : "0") + "\r\n");
    WriteCp932Text(folder / "suitou.ini",
                   "[出納帳]\r\n表示=0\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
    data::gKakeiboPath = folder.string() + "/";
    categories::OpenHimoku(data::gKakeiboPath);
    categories::HimokuRec pay = categories::HimokuKeyRec(0, 0, 1, 0, 0);
    shell::StrToBytes("給与", rt::Field(pay.name), 20);
    shell::StrToBytes("", rt::Field(pay.unit), 10);
    shell::StrToBytes("きゅうよ", rt::Field(pay.yomi), 20);
    pay.order = 1;
    categories::SetHimokuKey(4, pay);
    categories::WriteHimoku(pay);
    for (int16_t code = 1; code <= categories; ++code) {
        categories::HimokuRec h = categories::HimokuKeyRec(1, 0, code, 0, 0);
        shell::StrToBytes("費目" + std::to_string(code), rt::Field(h.name), 20);
        shell::StrToBytes("", rt::Field(h.unit), 10);
        shell::StrToBytes("ひもく", rt::Field(h.yomi), 20);
        h.order = code;
        categories::SetHimokuKey(4, h);
        categories::WriteHimoku(h);
    }
    categories::CloseHimoku();
    data::OpenKouza();
    WriteAccounts(accounts);
    data::CloseKouza();
    data::gFileState.reset();
    data::gKakeiboPath.clear();
}

}  // namespace bench
