#include "lifecycle/basSyoki.h"

#include <string>
#include <vector>

#include "categories/basHimoku.h"
#include "data/NendoSwitch.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikanFile.h"
#include "data/basTable.h"
#include "environment/eco.h"
#include "lifecycle/basNewBK.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "platform/ini/Ini.h"
#include "platform/records/FileHold.h"
#include "platform/sys/Paths.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"

namespace lifecycle {

namespace {

constexpr const char* kNotSaved = "設定は保存されませんでした。";

// A box holding only "-" is as good as empty.
std::string boxText(const std::string& text) {
    const std::string t = rt::Trim(text);
    return t == "-" ? std::string() : t;
}

std::int32_t wholeNumber(const std::string& text) {
    return rt::CLngSat(rt::Fix(rt::Val(text)));
}

// The settings are saved even when an option file cannot be written; the
// household hears, in one box, which files kept their old values.
void writeIni(const char* section, const char* key, const std::string& value,
              const std::string& file, std::string& unwritten) {
    if (ini::WriteIniStr(section, key, value, file)) return;
    const std::string line = file + " に書き込めませんでした。";
    if (unwritten.find(line) != std::string::npos) return;
    if (!unwritten.empty()) unwritten += "\n";
    unwritten += line;
}

void selectRegistryKey(std::int16_t kakeiNo) {
    data::gKankyouBlk.KeyNo = 1;
    data::gKankyouBlk.KeyBuf.clear();
    data::gKankyouBlk.KeyBuf[0] = static_cast<std::uint8_t>(kakeiNo);
}

// Takes a just-inserted ledger out of the registry again; false when it
// stays listed.
bool removeRegistryRecord(std::int16_t kakeiNo) {
    data::OpenKankyou();
    selectRegistryKey(kakeiNo);
    data::ReadEqKankyou();
    const bool found = data::gBtrStat == btr::kOk;
    const bool removed = !found || !data::DeleteKankyou().failed();
    data::CloseKankyou();
    return removed;
}

// Registers the ledger (steps of the save up to the registry's close); the
// ledger number it got, or 0 when the registry refused the write.
std::int16_t registerLedger(const SyokiInput& in, const std::string& name, bool& inserted) {
    data::OpenKankyou();
    data::gKankyouBlk.KeyNo = 1;
    data::gKankyouBlk.KeyBuf.clear();
    std::int16_t n = in.hensyu;
    bool found = false;
    if (n > 0) {
        selectRegistryKey(n);
        data::ReadEqKankyou();
        found = data::gBtrStat == btr::kOk;
    } else {
        data::ReadLstKankyou();
        found = data::gBtrStat == btr::kOk;
        n = found
                ? static_cast<std::int16_t>(data::gKankyouBlk.Rec[data::kankyou_rec::kKakeiNo] + 1)
                : std::int16_t{1};
    }
    // A new record starts as a copy of the record read.
    data::KankyouRec rec = found ? data::UnpackKankyou(data::gKankyouBlk.Rec) : data::KankyouRec{};
    rec.name = name;
    rec.passFlg = in.passOn ? 1 : 0;
    rec.pass = in.passOn ? in.pass : std::string();
    rec.kakeiNo = static_cast<std::uint8_t>(n);
    data::PackKankyou(rec, data::gKankyouBlk.Rec);
    inserted = !(in.hensyu > 0 && found);
    const bool ok = !(inserted ? data::WriteKankyou() : data::UpdateKankyou()).failed();
    data::CloseKankyou();
    return ok ? n : std::int16_t{0};
}

bool writeStartRecord(const SyokiValues& v) {
    data::OpenStart();
    data::SetCodeKey(data::gStartBlk, 0, v.dataYear);
    data::ReadEqStart();
    const bool found = data::gBtrStat == btr::kOk;
    data::PackStart(data::StartRec{v.dataYear, v.startYear, v.month, v.day}, data::gStartBlk.Rec);
    const bool stored = !(found ? data::UpdateStart() : data::WriteStart()).failed();
    data::CloseStart();
    return stored;
}

bool writeOpeningCash(std::int32_t cash) {
    data::OpenZandaka();
    data::SetCodeKey(data::gZanBlk, 0, 0);
    data::ReadEqZandaka();
    const bool found = data::gBtrStat == btr::kOk;
    data::PackZan(0, cash, data::gZanBlk.Rec);
    const bool stored = !(found ? data::UpdateZandaka() : data::WriteZandaka()).failed();
    data::CloseZandaka();
    return stored;
}

void closeMasterFiles() {
    categories::CloseHimoku();
    environment::ClosePack();
    data::CloseTani();
}

// The wizard's part of the save: the preset's files and the budget option.
void seedWizardLedger(SyokiInput& in, bool newLedger) {
    // Files of another ledger may still be open when the wizard started from
    // a ledger view; the preset must land in the saved ledger's folder.
    closeMasterFiles();
    // A new ledger always gets its preset on its first save, also after the
    // household stepped back to the start page with the preset recorded.
    if (newLedger || in.naviSelTekiyo != in.selTekiyo) {
        const std::string folder = sys::withTrailingSlash(data::gKakeiboPath);
        // The preset's files are not put over files another program is
        // writing in a ledger that already has them.
        btr::FileHold hold;
        std::vector<std::string> replaced;
        for (const char* name : {"himoku.dat", "pack.dat", "tani.dat", "Recycle.dat"})
            replaced.push_back(folder + name);
        const std::string busy = HoldReplacedFiles(replaced, hold);
        const std::int16_t applied =
            busy.empty() ? FncHimokuCopy(folder, in.selTekiyo, in.eco) : std::int16_t{-1};
        hold.release();
        in.selTekiyo = applied;
        if (applied == -1) {
            shell::FncMsgOK(std::string("デフォルトの") + "費目" +
                            "データの取込みに失敗しました。" + (busy.empty() ? "" : "\n" + busy));
            in.selTekiyo = 0;
        }
    }
    categories::OpenHimoku(data::gKakeiboPath);
    environment::OpenPack();
    data::OpenTani();
    const std::string kept = shell::gSuitouIni;
    shell::gSuitouIni = data::gKakeiboPath + "suitou.ini";
    if (!shell::SetIniGekkei(in.yosan ? "1" : "0"))
        shell::FncMsgBox(shell::gSuitouIni + " に書き込めませんでした。", 48, "");
    shell::gSuitouIni = kept;
}

}  // namespace

bool CopyResolved(const std::string& from, const std::string& to) {
    return sys::copyFile(sys::resolvePath(from), sys::resolvePath(to));
}

std::string ScratchFolder() {
    return data::gDataPath + data::gKakeiPath + "kakeibo/";
}

std::string KakdefFolder() {
    return sys::withTrailingSlash(shell::gAppPath.empty() ? sys::programFolder()
                                                          : shell::gAppPath) +
           "kakdef/";
}

std::string HimokuTemplateName(std::int16_t preset) {
    return "Himoku" + std::to_string(preset + 1) + ".dat";
}

bool FncSyokiCheck(const SyokiInput& in, SyokiValues& out) {
    const std::string startText = boxText(in.startYear);
    const std::string dataText = boxText(in.dataYear);
    const std::string monthText = boxText(in.month);
    const std::string dayText = boxText(in.day);
    if (startText.empty() || dataText.empty()) {
        shell::FncMsgOK("年を指定してください");
        return false;
    }
    const std::int32_t start = wholeNumber(startText);
    const std::int32_t dataYear = wholeNumber(dataText);
    if (dataYear != start && dataYear != start + 1) {
        shell::FncMsgOK("データ年度は" + startText + "年か" + std::to_string(start + 1) + "年です");
        return false;
    }
    if (start < kFirstDataYear) {
        shell::FncMsgOK("家計簿のデータ年度は1990年以降です");
        return false;
    }
    // The data year names its files with two digits, read back as 19yy from
    // "90" on: 2090 would come back as 1990.
    if (start > kLastDataYear || dataYear > kLastDataYear) {
        shell::FncMsgOK("家計簿のデータ年度は2089年以前です");
        return false;
    }
    if (monthText.empty()) {
        shell::FncMsgOK("月を指定してください");
        return false;
    }
    std::int32_t month = wholeNumber(monthText);
    month = month > 12 ? 12 : month < 1 ? 1 : month;
    if (dayText.empty()) {
        shell::FncMsgOK("日を指定してください");
        return false;
    }
    std::int32_t day = wholeNumber(dayText);
    day = day > 31 ? 31 : day < 1 ? 1 : day;
    out.startYear = static_cast<std::int16_t>(start);
    out.dataYear = static_cast<std::int16_t>(dataYear);
    out.month = static_cast<std::int16_t>(month);
    out.day = shell::FncDayLimit(out.startYear, out.month, static_cast<std::int16_t>(day));
    out.cash = wholeNumber(boxText(in.cash));
    return true;
}

std::int16_t FncSyokiHozon(SyokiInput& in) {
    in.name = rt::Trim(in.name);
    if (in.name.empty()) {
        shell::FncMsgOK("家計簿の名前を入力してください。");
        return 1;
    }
    SyokiValues v;
    if (!FncSyokiCheck(in, v)) return 1;

    bool inserted = false;
    const data::ErrorBoxWatch boxes;
    const std::int16_t n = registerLedger(in, in.name, inserted);
    if (n == 0) {
        if (!boxes.told()) shell::FncMsgOK(kNotSaved);
        return 1;
    }

    std::string folder = shell::KakeiboFolder(n);
    if (!sys::dirExists(folder)) {
        std::string why;
        if (shell::FncMakeDir(folder, &why)) {
            // A ledger without its folder could never open: the registry
            // must not offer it.
            const bool unlisted = !inserted || removeRegistryRecord(n);
            if (why.empty()) why = "家計簿のフォルダを作成できませんでした。";
            shell::FncMsgOK(why + "\r\n\r\n" + shell::KakeiboFolder(n) + "\r\n\r\n" +
                            (!inserted  ? "設定は保存されませんでした。"
                             : unlisted ? "家計簿は作成されませんでした。"
                                        : "家計簿の一覧から取り除けませんでした。"));
            return 1;
        }
    }
    data::gKakeiboPath = shell::KakeiboFolder(n);

    // Every file of the year in use follows the saved year, as opening the
    // ledger afresh would leave them; the start and balance files are the
    // saved year's once gNendo names it.
    const std::vector<std::int16_t> yearFiles = data::ClosePerYearFiles();
    data::gNendo = v.dataYear;
    data::gStartZan = v.cash;
    if (!writeStartRecord(v) || !writeOpeningCash(v.cash)) {
        if (!boxes.told()) shell::FncMsgOK(kNotSaved);
        return 1;
    }

    shell::gKikanTuki = 0;
    shell::gKikanHi = v.day;
    const std::string suitouIni = data::gKakeiboPath + "suitou.ini";
    std::string unwritten;
    writeIni("ｵﾌﾟｼｮﾝ", "期間月", "0", suitouIni, unwritten);
    writeIni("ｵﾌﾟｼｮﾝ", "期間日", std::to_string(v.day), suitouIni, unwritten);

    writeIni("年度", "年度", std::to_string(v.dataYear), rt::Trim(data::gKakeiboPath) + "nendo.ini",
             unwritten);
    if (!unwritten.empty()) shell::FncMsgBox(unwritten, 48, "");

    // The start and end of the year, and the working dates moved into it.
    data::SetStartGlobals(v.startYear, v.month, v.day);
    data::OpenSuitou();
    data::OpenBunkatu();
    data::ReopenYearFiles(yearFiles);

    data::CalcKikanTable(data::gStartDate, in.kikan);
    if (data::WriteKikanTable(in.kikan).failed()) {
        if (!boxes.told()) shell::FncMsgOK(kNotSaved);
        return 1;
    }
    data::SetKikanTable(in.kikan);
    // The accounts' opening balances are those of the saved year.
    data::ReloadKouzaTbl();

    if (in.uMode != 0) seedWizardLedger(in, inserted);

    // The registry buffer names the saved ledger for the callers.
    data::OpenKankyou();
    selectRegistryKey(n);
    data::ReadEqKankyou();
    data::CloseKankyou();
    return 0;
}

std::int16_t FncHimokuCopy(const std::string& folder, std::int16_t preset, EcoDefaults eco) {
    const std::string scratch = ScratchFolder();
    const std::string kakdef = KakdefFolder();
    const std::string himoku = HimokuTemplateName(preset);
    const auto inScratch = [&](const std::string& name) { return sys::fileExists(scratch + name); };

    if (!CopyResolved((inScratch(himoku) ? scratch : kakdef) + himoku, folder + "himoku.dat"))
        return -1;
    switch (eco) {
        case EcoDefaults::Ticked:
            if (!CopyResolved(inScratch("pack.dat") ? scratch + "pack.dat" : kakdef + "pack1.dat",
                              folder + "pack.dat"))
                return -1;
            if (!CopyResolved((inScratch("tani.dat") ? scratch : kakdef) + "tani.dat",
                              folder + "tani.dat"))
                return -1;
            break;
        case EcoDefaults::Unticked:
            break;
        case EcoDefaults::Disabled:
            for (const char* name : {"pack.dat", "tani.dat"}) {
                const std::string target = sys::resolvePath(folder + name);
                if (sys::fileExists(target) && !sys::deleteFiles(target)) return -1;
            }
            // Only the working copies the household made for this preset.
            for (const char* name : {"pack.dat", "tani.dat", "Recycle.dat"}) {
                if (inScratch(name) && !CopyResolved(scratch + name, folder + name)) return -1;
            }
            break;
    }
    return preset;
}

}  // namespace lifecycle
