#include "environment/basPullDate.h"

#include <algorithm>

#include "data/NendoSwitch.h"
#include "data/NothingAtStake.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/sys/Paths.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"

namespace environment {

namespace {

namespace sub = data::suisub_rec;
namespace line = data::suitou_rec;

constexpr int16_t kLedgerDateSeqKey = 5;
constexpr int16_t kSuiSubUseByKey = 0;

int16_t setting(const char* key, int16_t def) {
    return shell::ReadIniInt(kPullSection, key, def, shell::gSuitouIni);
}

// One fiscal year's companions, in the order of their lines' dates.
void scanYear(int32_t first, int32_t last, std::vector<PullDateRec>& list) {
    data::OpenSuitou();
    OpenSuiSub();
    gSuiSubKey.clear();
    data::putI32(gSuiSubKey.data(), 0, 0);
    gSuiSubKey.setStoredKeyNumber(kSuiSubUseByKey);
    data::SuiSubRec rec{};
    for (ReadGeSuiSub(rec); data::gBtrStat == btr::kOk; ReadNxtSuiSub(rec)) {
        // Used up is one byte; the byte after it is not part of the mark.
        if (rec[sub::kDoneFlg] != 0) continue;
        const int32_t useBy = data::getI32(rec.data(), sub::kUseByDate);
        if (useBy < first || useBy > last) continue;
        const int32_t date = data::getI32(rec.data(), sub::kDate);
        auto& blk = data::gSuitouBlk;
        blk.KeyNo = kLedgerDateSeqKey;
        blk.KeyBuf.clear();
        data::putI32(blk.KeyBuf.data(), 0, date);
        data::putI16(blk.KeyBuf.data(), 4, data::getI16(rec.data(), sub::kSeqNo));
        data::ReadEqSuitou();
        if (data::gBtrStat != btr::kOk) continue;
        const uint8_t* l = blk.Rec.data();
        std::string name;
        data::FncGetHimokuName(4, l[line::kKind], data::getI16(l, line::kCode1),
                               data::getI16(l, line::kCode2), data::getI16(l, line::kCode3), name);
        list.push_back({useBy, rt::Trim(name), date});
    }
    data::gBtrStat = btr::kOk;
}

}  // namespace

void PullDateWindow(int32_t today, int32_t& first, int32_t& last) {
    if (setting("検索タイプ", 1) == 2) {
        first = today - setting("検索日数２", 1);
        last = today + setting("検索日数３", 7) - 1;
    } else {
        first = today;
        last = today + setting("検索日数１", 7) - 1;
    }
}

int32_t FncPullDateList(std::vector<PullDateRec>& list, int16_t writeFlag, int32_t& first,
                        int32_t& last) {
    list.clear();
    PullDateWindow(rt::Today(), first, last);
    // The scan of every year only reads: it runs once the books have saved
    // or dropped their changes (at a close, at a switch of the ledger).
    const data::NothingAtStake reading;
    std::vector<std::string> years;
    int16_t count = 0;
    data::ReadNendoList("suitou", years, count, data::gKakeiboPath);
    std::vector<int16_t> order;
    for (const std::string& y : years) order.push_back(static_cast<int16_t>(rt::Val(y)));
    std::sort(order.rbegin(), order.rend());
    for (int16_t year : order) {
        data::NendoSwitch other(year);
        scanYear(first, last, list);
    }
    SortPullDateList(list, first, last);
    if (writeFlag == 1 && !WritePullDateTxt(list, first, last))
        shell::FncMsgBox(
            "消費・賞味期限の一覧（" + std::string(kPullFile) + "）を書き込めませんでした。", 48,
            "");
    return static_cast<int32_t>(list.size());
}

void SortPullDateList(std::vector<PullDateRec>& list, int32_t first, int32_t last) {
    std::erase_if(list, [&](const PullDateRec& r) { return r.useBy < first || r.useBy > last; });
    std::stable_sort(list.begin(), list.end(),
                     [](const PullDateRec& a, const PullDateRec& b) { return a.useBy < b.useBy; });
}

bool WritePullDateTxt(const std::vector<PullDateRec>& list, int32_t first, int32_t last) {
    std::string text = "[家計簿名]\r\n家計簿名=" + rt::Trim(shell::gKakeiboName) + "\r\n";
    text += "[期間]\r\n開始=" + std::to_string(first) + "\r\n終了=" + std::to_string(last) + "\r\n";
    int n = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i == 0 || list[i].useBy != list[i - 1].useBy) {
            n = 0;
            text += "[" + std::to_string(list[i].useBy) + "]\r\n";
        }
        text += "Name" + std::to_string(++n) + "=" + list[i].name + "\r\n";
    }
    // Written whole and put in place by a rename: the cooking program never
    // reads half a list. The temporary file is made anew, so a link planted
    // at its name in a shared ledger folder is never written through.
    const std::string path = sys::resolvePath(data::gKakeiboPath + kPullFile);
    return sys::replaceWithOwnFile(path, path + ".tmp", rt::toCp932(text)) ==
           sys::OwnFileWrite::Written;
}

bool CopyPullDateTxt() {
    const int32_t n = static_cast<int32_t>(rt::Val(shell::GetIniPullKakei()));
    const std::string from = shell::KakeiboFolder(static_cast<int16_t>(n)) + kPullFile;
    const std::string to = data::gDataPath + kPullFile;
    if (sys::fileExists(from)) return sys::copyFile(from, to);
    if (!sys::fileExists(to)) return true;
    return sys::deleteFiles(to);
}

}  // namespace environment
