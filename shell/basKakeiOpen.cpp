#include "shell/basKakeiOpen.h"

#include <string>
#include <vector>

#include "data/NothingAtStake.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basHimokuFile.h"
#include "data/basKakeiFile.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Cp932.h"
#include "platform/forms/Form.h"
#include "platform/forms/Runtime.h"
#include "platform/records/RecordManager.h"
#include "platform/sys/Help.h"
#include "platform/sys/Paths.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basIni.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"

namespace shell {

std::string gKakeiboName;
std::int16_t gCalcFlg = 1;
std::int16_t gHozonMode = 0;
std::int16_t gKikanTuki = 0;
std::int16_t gKikanHi = 1;
std::int16_t gSyukeiMode = 0;

namespace {

constexpr std::int32_t kExclamation = 48;

auto& rec() {
    return data::gKankyouBlk.Rec;
}

// Reads the registry record of ledger n (key 1) into the registry block.
bool readKankyouByNo(std::int16_t n) {
    data::gKankyouBlk.KeyBuf.clear();
    data::gKankyouBlk.KeyBuf[0] = static_cast<std::uint8_t>(n);
    data::gKankyouBlk.KeyNo = 1;
    data::ReadEqKankyou();
    return data::gBtrStat == 0;
}

// Reads the record that carries the current mark (key 0).
bool readKankyouCurrent() {
    data::gKankyouBlk.KeyBuf.clear();
    data::gKankyouBlk.KeyBuf[0] = 1;
    data::gKankyouBlk.KeyNo = 0;
    data::ReadEqKankyou();
    return data::gBtrStat == 0;
}

bool kakeiboExists(std::int16_t n) {
    data::OpenKankyou();
    const bool found = readKankyouByNo(n);
    data::CloseKankyou();
    return found;
}

std::string kakeiboNameOf(std::int16_t n) {
    std::string name;
    data::OpenKankyou();
    if (readKankyouByNo(n)) {
        name = rt::BytesToStr(
            rt::ConstField(rec().data() + data::kankyou_rec::kName, data::kankyou_rec::kNameLen));
    }
    data::CloseKankyou();
    return name;
}

// A fiscal year named in "nendo.ini" whose start file is missing while the
// ledger has the files of other years: the latest of those opens instead,
// so that no empty year is made up in the ledger's folder.
void checkNendoFiles(const std::string& folder, data::KankyouHold& registry) {
    const std::string startFile = sys::joinPath(folder, data::NendoDatName("start", data::gNendo));
    // Whatever stands at the name (a link to a device too) is the year's: its
    // open says once what is wrong with it, rather than this calling it lost.
    if (sys::exists(startFile)) return;
    std::vector<std::string> years;
    std::int16_t count = 0;
    data::ReadNendoList("start", years, count, folder);
    if (count <= 0) return;  // a ledger without any year yet: its first year starts now
    std::string latest = years.front();
    for (const std::string& y : years)
        if (y > latest) latest = y;
    registry.release();  // the message waits for the user
    FncMsgBox("「nendo.ini」に記録されている" + std::to_string(data::gNendo) +
                  "年度のデータが見つかりません。\n" + latest + "年度を開きます。",
              kExclamation, "");
    data::gNendo = rt::CIntSat(rt::Val(latest));
}

// A file of another subsystem, through what its owner registered.
void openLedgerFile(std::int16_t fileNo) {
    if (const auto& open = LedgerFileOpen(fileNo)) {
        open();
    } else if (data::FileRoutine open = data::FileOpenRoutine(fileNo)) {
        open();
    }
}

void closeLedgerFile(std::int16_t fileNo) {
    if (const auto& close = LedgerFileClose(fileNo)) {
        close();
    } else if (data::BtrBlockBase* block = data::FileBlock(fileNo)) {
        data::BtrCloseFile(fileNo, *block, nullptr, "Close　" + std::to_string(fileNo));
    } else {
        data::gFileState[fileNo] = data::kStateClosed;
    }
}

void runHook(const std::function<void()>& hook) {
    if (hook) hook();
}

}  // namespace

std::string KakeiboFolder(std::int16_t n) {
    return data::gDataPath + data::gKakeiPath + "kakeibo" + std::to_string(n) + "/";
}

std::int16_t FncDefaultKakeiNo() {
    std::int16_t n = 0;
    data::OpenKankyou();
    if (readKankyouCurrent()) {
        n = rec()[data::kankyou_rec::kKakeiNo];
    } else {
        data::gKankyouBlk.KeyBuf.clear();
        data::gKankyouBlk.KeyNo = 1;
        data::ReadGeKankyou();
        if (data::gBtrStat == 0) n = rec()[data::kankyou_rec::kKakeiNo];
    }
    data::CloseKankyou();
    return n;
}

std::int16_t FncKakeiOpen(std::int16_t& n) {
    // The views have saved or dropped their changes before a ledger opens.
    const data::NothingAtStake reading;
    // The registry's reads and marks share one opening of it.
    data::KankyouHold registry;
    return FncKakeiOpen(n, registry);
}

std::int16_t FncKakeiOpen(std::int16_t& n, data::KankyouHold& registry) {
    const data::NothingAtStake reading;
    const bool markIt = n >= 0;
    if (n < 0) n = FncDefaultKakeiNo();
    if (n <= 0 || !kakeiboExists(n)) {
        registry.release();
        FncMsgBox("指定された家計簿が登録されていません。", kExclamation, "");
        return 1;
    }
    const std::string folder = KakeiboFolder(n);
    if (!sys::dirExists(folder)) {
        const std::string name = rt::Trim(kakeiboNameOf(n));
        registry.release();
        FncMsgBox("家計簿「" + name + "」のデータフォルダが見つかりません。\n" + folder +
                      "\n家計簿を開くことができません。",
                  kExclamation, "");
        return 1;
    }
    ReadKakeiInfo(n);
    gSuitouIni = rt::Trim(data::gKakeiboPath) + "suitou.ini";
    const auto& hooks = ledgerHooks();
    data::gNendo = rt::CIntSat(rt::Val(data::FncGetNendo()));
    checkNendoFiles(data::gKakeiboPath, registry);
    // A ledger whose start of year or current mark cannot be stored is not
    // opened (the write has told why): the start would be guessed again at
    // the next opening, and the next start would open another ledger. Its
    // start is read first, so that a refusal leaves the mark where it was.
    if (!data::ReadStartInfo() || (markIt && !SetKakeiCurrent(n))) {
        registry.release();
        return 1;
    }
    data::ReadGenkinZandaka();
    ReadKakeiOption();

    OpenLedgerFiles();
    data::ReadCreditTbl(data::gCreditTbl, data::gCreditCnt);
    data::ReloadKouzaTbl();
    runHook(hooks.readColumns);
    return 0;
}

bool SetKakeiCurrent(std::int16_t n) {
    // The old ledger's mark goes and the new one's comes in one commit: a
    // program ended between the two left no ledger to open by default.
    data::OpenKankyou();
    const bool own = !btr::inTransaction() && btr::beginTransaction() == btr::kOk;
    bool ok = true;
    if (readKankyouCurrent() && rec()[data::kankyou_rec::kKakeiNo] != n) {
        rec()[data::kankyou_rec::kCurrent] = 0;
        data::gKankyouBlk.KeyBuf[0] = 0;
        ok = !data::UpdateKankyou().failed();
    }
    if (ok && readKankyouByNo(n)) {
        data::gKankyouBlk.KeyBuf.clear();
        data::gKankyouBlk.KeyBuf[0] = 1;
        data::gKankyouBlk.KeyBuf[1] = 0;
        data::gKankyouBlk.KeyNo = 0;
        rec()[data::kankyou_rec::kCurrent] = 1;
        rec()[data::kankyou_rec::kKakeiNo] = static_cast<std::uint8_t>(n);
        ok = !data::UpdateKankyou().failed();
    }
    if (own) {
        if (!ok) {
            btr::abortTransaction();
        } else if (std::int16_t status = btr::endTransaction(); status != btr::kOk) {
            // Nothing was stored; the user hears why as from any write.
            ok = false;
            data::gBtrStat = status;
            data::SubBtrError(data::gBtrStat, "Update  家計簿環境");
        }
    }
    data::CloseKankyou();
    return ok;
}

bool ReadKakeiInfo(std::int16_t n) {
    data::OpenKankyou();
    const bool found = readKankyouByNo(n);
    if (found) {
        const data::KankyouRec ledger = data::UnpackKankyou(rec());
        gKakeiboName = ledger.name;
        gKakeiboPassFlg = ledger.passFlg;
        gKakeiboPass = ledger.pass;
        data::gKakeiboPath = KakeiboFolder(n);
    }
    data::CloseKankyou();
    return found;
}

void ReadKakeiOption() {
    gCalcFlg = GetIniDentaku() == "0" ? 0 : 1;
    data::gTaxRate = ReadIniInt("ｵﾌﾟｼｮﾝ", "税率", 5, gSuitouIni);
    gHozonMode = ReadIniInt("出納帳の保存", "モード", 0, gSuitouIni);
    gKikanTuki = ReadIniInt("ｵﾌﾟｼｮﾝ", "期間月", 0, gSuitouIni);
    if (gKikanTuki < -1) gKikanTuki = 0;
    gKikanHi = ReadIniInt("ｵﾌﾟｼｮﾝ", "期間日", 1, gSuitouIni);
    gSyukeiMode = ReadIniInt("ｵﾌﾟｼｮﾝ", "集計", 0, gSuitouIni);
}

void OpenLedgerFiles() {
    data::OpenHimoku(data::gKakeiboPath);
    data::OpenKouza();
    data::OpenCredit();
    data::OpenSuitou();
    data::OpenBunkatu();
    data::OpenBikou();
    data::OpenTani();
    data::OpenKyuyo();
    data::OpenKyuyoKingaku();
    openLedgerFile(data::kFileCredit2);
    openLedgerFile(data::kFileRevo);
    openLedgerFile(data::kFileSuiRev);
    openLedgerFile(data::kFilePack);
    openLedgerFile(data::kFileSuiSub);
}

void CloseAllFiles() {
    using CloseRoutine = void (*)();
    struct Entry {
        std::int16_t fileNo;
        CloseRoutine close;  // nullptr: the file of another subsystem
    };
    static const Entry kOrder[] = {
        {data::kFileHimoku, data::CloseHimoku},
        {data::kFileKouza, data::CloseKouza},
        {data::kFileCredit, data::CloseCredit},
        {data::kFileBikou, data::CloseBikou},
        {data::kFileTani, data::CloseTani},
        {data::kFileJidou, data::CloseJidou},
        {data::kFileKyuyo, data::CloseKyuyo},
        {data::kFileYosan, data::CloseYosan},
        {data::kFileSuitou, data::CloseSuitou},
        {data::kFileBunkat, data::CloseBunkatu},
        {data::kFileZan, data::CloseZandaka},
        {data::kFileStart, data::CloseStart},
        {data::kFileKankyou, data::CloseKankyou},
        {data::kFileKyuyoKingaku, data::CloseKyuyoKingaku},
        {data::kFilePack, nullptr},
        {data::kFileRecycle, nullptr},
        {data::kFileSuiSub, nullptr},
        {data::kFileDust1, nullptr},
        {data::kFileDust2, nullptr},
        {data::kFileCredit2, nullptr},
        {data::kFileRevo, nullptr},
        {data::kFileSyukei, nullptr},
        {data::kFileSuiRev, nullptr},
    };
    for (const Entry& e : kOrder) {
        if (data::gFileState[e.fileNo] == data::kStateClosed) continue;
        if (e.close)
            e.close();
        else
            closeLedgerFile(e.fileNo);
    }
}

void SubEndSyori(forms::Form&) {
    if (gViewForms->COUNT() > 0) return;
    gSubForms->AllClose("");
    sys::quitHelp();
    runHook(ledgerHooks().writePullDateList);
    std::int16_t status = 0;
    data::SubBtrError(status, "");
}

void SubFormsEnable(const std::string& name, std::int16_t flag) {
    const std::vector<forms::Form*> loaded = forms::Forms();
    for (forms::Form* f : loaded) {
        const bool named = f->name() == name;
        if (flag == 0)
            f->setEnabled(named || !f->visible());
        else
            f->setEnabled(!named);
    }
}

}  // namespace shell
