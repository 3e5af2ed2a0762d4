#include "lifecycle/basSyoki.h"

#include <functional>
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
#include "lifecycle/BackupBook.h"
#include "lifecycle/KeptFiles.h"
#include "lifecycle/SwitchUndo.h"
#include "lifecycle/basNewBK.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "platform/ini/Ini.h"
#include "platform/records/FileHold.h"
#include "platform/sys/FileSwitch.h"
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

// What a save that failed tells, after what went wrong.
std::string notSaved(bool newLedger) {
    return newLedger ? "家計簿は作成されませんでした。" : kNotSaved;
}

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Whether name is one of names, in any letter case.
std::function<bool(const std::string&)> oneOf(std::vector<std::string> names) {
    for (std::string& n : names) n = rt::LowerAscii(n);
    return [names](const std::string& name) {
        const std::string lower = rt::LowerAscii(name);
        for (const std::string& n : names)
            if (n == lower) return true;
        return false;
    };
}

// The files of a ledger's folder that the save writes in place: those of the
// saved year and the two option files.
std::function<bool(const std::string&)> writtenBySave(std::int16_t nendo) {
    return oneOf({data::NendoDatName("start", nendo), data::NendoDatName("zan", nendo),
                  data::NendoDatName("kikan", nendo), "suitou.ini", "nendo.ini"});
}

// The files a preset replaces.
const std::vector<std::string>& presetFiles() {
    static const std::vector<std::string> names{"himoku.dat", "pack.dat", "tani.dat",
                                                "Recycle.dat"};
    return names;
}

// Whether the wizard's part of the save puts a preset into the ledger: a new
// ledger always gets its preset on its first save, also after the household
// stepped back to the start page with the preset recorded.
bool appliesPreset(const SyokiInput& in, bool newLedger) {
    return in.uMode != 0 && (newLedger || in.naviSelTekiyo != in.selTekiyo);
}

// Whether a new folder can be put at folder: nothing stands at its name, and
// the folder that is to hold it takes new names.
bool folderCanBePut(const std::string& folder) {
    const std::string path = withoutTrailingSlash(folder);
    return !sys::exists(path) && sys::isWritableFolder(sys::folderPart(path));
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
// refused: why the preset's files must be left alone ("" when they may be
// replaced).
void seedWizardLedger(SyokiInput& in, bool newLedger, const std::string& refused) {
    // Files of another ledger may still be open when the wizard started from
    // a ledger view; the preset must land in the saved ledger's folder.
    closeMasterFiles();
    if (appliesPreset(in, newLedger)) {
        const std::string folder = sys::withTrailingSlash(data::gKakeiboPath);
        // The preset's files are not put over files another program is
        // writing in a ledger that already has them.
        btr::FileHold hold;
        std::vector<std::string> replaced;
        for (const std::string& name : presetFiles()) replaced.push_back(folder + name);
        const std::string busy = refused.empty() ? HoldReplacedFiles(replaced, hold) : refused;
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

    const data::ErrorBoxWatch boxes;
    // The registry, the ledger's folder and its files change as one: until
    // the commit, a failure, a kill or the fatal path (which ends the program)
    // leaves them as they were, put back at once or by the next start. A
    // ledger's folder that is not there yet is built aside and put in place
    // with the rest.
    sys::FileSwitch sw(SwitchWorkFolder("settings"));
    const std::string pathBefore = data::gKakeiboPath;
    std::int16_t n = 0;
    // What a save that did not go through tells, once the guard has put the
    // registry and the ledger's folder back: every such box says that nothing
    // was saved, so none may show while what the save changed stands. Empty
    // when the save went through.
    const std::function<void()> failed = [&]() -> std::function<void()> {
        const auto tell = [](std::string text) {
            return [text = std::move(text)] { shell::FncMsgOK(text); };
        };
        // A write the record layer refused has told why in its own box.
        const auto tellUnlessTold = [&boxes] {
            return [&boxes] {
                if (!boxes.told()) shell::FncMsgOK(kNotSaved);
            };
        };
        std::string staged;
        SwitchUndo undo(&sw, [&] {
            if (staged.empty()) return;
            // What the save opened in the folder built aside goes with it.
            data::ClosePerYearFiles();
            data::gKakeiboPath = pathBefore;
        });
        if (!sw.begin())
            return tell(notSaved(in.hensyu <= 0) + "\n作業フォルダを作成できませんでした。");
        if (const std::string busy = KeepRegistry(sw); !busy.empty())
            return tell(notSaved(in.hensyu <= 0) + "\n" + busy);

        bool inserted = false;
        n = registerLedger(in, in.name, inserted);
        if (n == 0) return tellUnlessTold();

        const std::string folder = shell::KakeiboFolder(n);
        // The preset's files another program keeps are left alone.
        std::string presetRefused;
        if (sys::dirExists(folder)) {
            if (const std::string busy = KeepWrittenFiles(
                    sw, withoutTrailingSlash(sys::resolvePath(folder)), writtenBySave(v.dataYear),
                    appliesPreset(in, inserted) ? oneOf(presetFiles())
                                                : std::function<bool(const std::string&)>{},
                    &presetRefused);
                !busy.empty())
                return tell(notSaved(inserted) + "\n" + busy);
        } else if (!folderCanBePut(folder)) {
            // A ledger without its folder could never open: the registry must
            // not offer it. Refused so, the folder's own routine makes nothing
            // and says why, once the registry is put back.
            return [folder, inserted] {
                std::string made = folder;
                std::string why;
                shell::FncMakeDir(made, &why);
                if (why.empty()) why = "家計簿のフォルダを作成できませんでした。";
                shell::FncMsgOK(why + "\r\n\r\n" + folder + "\r\n\r\n" + notSaved(inserted));
            };
        } else {
            staged = sys::withTrailingSlash(sw.staging("kakeibo" + std::to_string(n)));
            if (!sys::makeDirs(staged))
                return tell(notSaved(inserted) + "\n作業フォルダに書き込めませんでした。");
        }
        data::gKakeiboPath = staged.empty() ? folder : staged;

        // Every file of the year in use follows the saved year, as opening the
        // ledger afresh would leave them; the start and balance files are the
        // saved year's once gNendo names it.
        const std::vector<std::int16_t> yearFiles = data::ClosePerYearFiles();
        data::gNendo = v.dataYear;
        data::gStartZan = v.cash;
        if (!writeStartRecord(v) || !writeOpeningCash(v.cash)) return tellUnlessTold();

        shell::gKikanTuki = 0;
        shell::gKikanHi = v.day;
        const std::string suitouIni = data::gKakeiboPath + "suitou.ini";
        std::string unwritten;
        writeIni("ｵﾌﾟｼｮﾝ", "期間月", "0", suitouIni, unwritten);
        writeIni("ｵﾌﾟｼｮﾝ", "期間日", std::to_string(v.day), suitouIni, unwritten);

        writeIni("年度", "年度", std::to_string(v.dataYear),
                 rt::Trim(data::gKakeiboPath) + "nendo.ini", unwritten);
        if (!unwritten.empty()) shell::FncMsgBox(unwritten, 48, "");

        // The start and end of the year, and the working dates moved into it.
        data::SetStartGlobals(v.startYear, v.month, v.day);
        data::OpenSuitou();
        data::OpenBunkatu();
        data::ReopenYearFiles(yearFiles);

        // From here the save has files open in the ledger's folder. Each is
        // closed before the switch ends: a file put back, or moved in place
        // with the folder built aside, would be taken by the record layer for
        // one that another program put there. They are opened again where the
        // ledger's folder holds what the switch left.
        bool mastersOpen = false;
        const auto closeOwnFiles = [&] {
            std::vector<std::int16_t> open = data::ClosePerYearFiles();
            if (mastersOpen) closeMasterFiles();
            return open;
        };
        const auto reopenOwnFiles = [&](const std::vector<std::int16_t>& open) {
            data::ReopenYearFiles(open);
            if (!mastersOpen) return;
            categories::OpenHimoku(data::gKakeiboPath);
            environment::OpenPack();
            data::OpenTani();
        };

        data::CalcKikanTable(data::gStartDate, in.kikan);
        if (data::WriteKikanTable(in.kikan).failed()) {
            // Only the year's files are open yet; in a folder built aside they
            // go with it, in the ledger's own folder they are opened again
            // where the guard has put it back.
            const std::vector<std::int16_t> open = closeOwnFiles();
            return [open, reopen = staged.empty(), tellAfter = tellUnlessTold()] {
                if (reopen) data::ReopenYearFiles(open);
                tellAfter();
            };
        }
        data::SetKikanTable(in.kikan);
        // The accounts' opening balances are those of the saved year.
        data::ReloadKouzaTbl();

        if (in.uMode != 0) {
            seedWizardLedger(in, inserted, presetRefused);
            mastersOpen = true;
        }

        const std::vector<std::int16_t> open = closeOwnFiles();
        if (!staged.empty()) sw.put(withoutTrailingSlash(staged), withoutTrailingSlash(folder));
        // A commit that fails has put everything back, or left the switch for
        // the next start to finish, by the time it returns.
        const bool committed = undo.commit();
        if (committed) data::gKakeiboPath = folder;
        if (committed || staged.empty()) reopenOwnFiles(open);
        if (committed) return {};
        if (sw.leftForNextStart())
            return tell(
                "設定の保存を最後まで終えられませんでした。\n次に家計簿を起動したときに続きを行いま"
                "す。");
        return tell(notSaved(inserted) + "\n保存した内容をディスクに書き込めませんでした。");
    }();
    if (failed) {
        failed();
        return 1;
    }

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
