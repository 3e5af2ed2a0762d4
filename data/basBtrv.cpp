#include "data/basBtrv.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "data/NothingAtStake.h"
#include "data/basFileCreate.h"
#include "platform/base/Bytes.h"
#include "platform/forms/Form.h"
#include "platform/forms/ModalBox.h"
#include "platform/forms/Runtime.h"
#include "platform/ini/Ini.h"
#include "platform/sys/Bus.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Process.h"

namespace data {

void RegisterLedgerFiles();

FileStateTable gFileState;
int16_t gBtrStat = 0;
uint8_t gOwnerName[6] = {'w', 'i', 'r', 'k', 0, 0};
int16_t gBtrKeyLen = 0;
btr::KeyBuf gBtrFileName;
int16_t gBtrExist = 0;
std::string gKakeiboPath;
std::string gDataPath;
std::string gKakeiPath;
int16_t gNendo = 0;

namespace {

struct FileEntry {
    BtrBlockBase* block = nullptr;
    FileRoutine open = nullptr;
    FileRoutine close = nullptr;
};

std::array<FileEntry, kFileCount + 1> gRegistry{};
bool gRegistryFilled = false;
// Set as the program ends on an error.
bool gFatalEnded = false;
bool gStartingUp = false;
// Set while a write routine reports the status of its write.
bool gWriteRefused = false;
// How many NothingAtStake live.
int gNothingAtStake = 0;

std::array<FileEntry, kFileCount + 1>& registry() {
    if (!gRegistryFilled) {
        gRegistryFilled = true;
        RegisterLedgerFiles();
    }
    return gRegistry;
}

bool passes(int16_t status, std::initializer_list<int16_t> list) {
    return status == btr::kOk || std::find(list.begin(), list.end(), status) != list.end();
}

rt::Field fileNameField() {
    return rt::Field(gBtrFileName.data(), btr::KeyBuf::kKeyBytes);
}

// Every box of the fatal path carries the application's title.
uint32_t gErrorBoxes = 0;

int16_t showBox(const std::string& prompt, int32_t style) {
    ++gErrorBoxes;
    // The error comes in the middle of the work: the keys typed meanwhile
    // (through a wait for a file another program holds, too) were not
    // meant for it.
    return forms::ModalMsgBox(prompt, style | forms::kKeysOnceShown, "");
}

std::string joinLines(std::initializer_list<std::string> lines) {
    std::string text;
    bool first = true;
    for (const auto& l : lines) {
        if (!first) text += '\n';
        text += l;
        first = false;
    }
    return text;
}

// Statuses of an open that no retry mends: the file itself cannot be used.
bool isUnusableFile(int16_t status) {
    return status == btr::kNotOurFile || status == btr::kDamaged || status == btr::kIoError ||
           status == btr::kReadOnly || status == btr::kAccessDenied;
}

// Statuses that say the file's content cannot be trusted: only these send the
// user to a backup. A read or write the system refused (a disk or a network
// that failed) says nothing of the file, and restoring an older backup over a
// sound file would lose what was stored since.
bool isDamage(int16_t status) {
    return status == btr::kNotOurFile || status == btr::kDamaged;
}

// Whether the failure being told loses a change: always, but in work that
// holds none (NothingAtStake), where only a write refused or a transaction
// rolled back does. There a box that says a change was not saved would
// frighten for nothing.
bool losesAChange(std::string_view label) {
    return gNothingAtStake == 0 || gWriteRefused || btr::inTransaction() ||
           label.starts_with("Write") || label.starts_with("Update") || label.starts_with("Delete");
}

// A read or write the system refused in the middle of the work: what was
// being stored is rolled back, and the file may well be sound.
void showFailedAccess(const std::string& path, const std::string& heading, bool lost) {
    const std::string& title = forms::App().title;
    std::vector<std::string> lines;
    if (!heading.empty()) lines = {heading, ""};
    lines.push_back(path.empty() ? "ファイルを読み書きできませんでした。"
                                 : "ファイル「" + path + "」を読み書きできませんでした。");
    lines.push_back("ディスクやネットワークの接続をご確認下さい。");
    if (!gStartingUp && lost) lines.push_back("変更内容は保存されていません。");
    lines.push_back("「" + title + "」を終了します。");
    std::string text;
    for (const std::string& l : lines) text += (text.empty() ? "" : "\n") + l;
    showBox(text, 0);
}

// The system refused the program a file for want of a permission: what to
// look at is the permission, not the disk.
void showDenied(const std::string& path, bool lost) {
    const std::string& title = forms::App().title;
    std::vector<std::string> lines{path.empty()
                                       ? "家計簿のファイルを使う権限がありません。"
                                       : "ファイル「" + path + "」を使う権限がありません。",
                                   "ファイルやフォルダの所有者と読み書きの権限をご確認下さい。"};
    if (!gStartingUp && lost) lines.push_back("変更内容は保存されていません。");
    lines.push_back("「" + title + "」を終了します。");
    std::string text;
    for (const std::string& l : lines) text += (text.empty() ? "" : "\n") + l;
    showBox(text, 0);
}

// Another program put another file in the place of one this program had
// open (a restore, a take-over, a data initialisation): what was typed since
// belongs to the ledger that is gone.
void showReplaced(const std::string& path) {
    const std::string& title = forms::App().title;
    showBox(
        joinLines({(path.empty() ? std::string("家計簿のファイル") : "ファイル「" + path + "」") +
                       "は、ほかのプログラム（リカバリ、データの引継ぎ、データの初期化など）で"
                       "置き換えられました。",
                   "入力した内容は保存されていません。", "「" + title + "」を終了します。"}),
        0);
}

void closeEveryFile();

// From the first error on the program's work is over, and the program ends
// here, at whatever depth the error was met: what was begun is rolled back
// whole, the suite is told, and the process ends with the code that says the
// run failed. No caller goes on with the work that failed, and neither the
// windows' shut-down nor the files' sweep runs: they would read and write the
// ledger again, and wait again on a file another program holds. The files
// close with the process.
[[noreturn]] void endOnError() {
    gFatalEnded = true;
    btr::endWork();
    sys::broadcast(sys::registerMessage("NUBERA_MESSAGE"), 3, 0);
    forms::runtime().endProcess(1);
}

// The message for a file that cannot be used, naming it.
void showUnusableFile(const std::string& path, int16_t status) {
    const std::string& title = forms::App().title;
    const std::string file = "「" + path + "」";
    if (status == btr::kIoError) {
        showFailedAccess(path, "", losesAChange(""));
    } else if (status == btr::kAccessDenied) {
        showDenied(path, losesAChange(""));
    } else if (status == btr::kReadOnly) {
        showBox(joinLines({"ファイル" + file + "に書き込みできません。",
                           "ファイルやフォルダの読み取り専用の設定と権限をご確認下さい。",
                           "「" + title + "」を終了します。"}),
                0);
    } else {
        showBox(joinLines({"ファイル" + file + "は壊れているか、",
                           "この家計簿のファイルではないため使用できません。",
                           "バックアップから復元して下さい。", "「" + title + "」を終了します。"}),
                0);
    }
}

// One message that names the file, then the program ends: the ledger is not
// opened half.
void reportUnusableFile(const std::string& path, int16_t status) {
    if (gFatalEnded) return;
    showUnusableFile(path, status);
    endOnError();
}

std::string codeText(int16_t status) {
    switch (status) {
        case 1:
            return "オペレーションが不正";
        case 2:
            return "I/O  エラー";
        case 3:
            return "未オープンエラー";
        case 4:
            return "キーが見つからない";
        case 6:
            return "キー・ナンバーが不正";
        case 7:
            return "キー・ナンバーが不一致";
        case 8:
            return "ポジショニングが不正";
        case 9:
            return "EOF エラー";
        case 10:
            return "変更エラー";
        case 11:
            return "ファイル名が不正";
        case 12:
            return "ファイルが見つからない";
        case 13:
            return "拡張エラー";
        case 14:
            return "プリ・オープン・エラー";
        case 15:
            return "プリ・イメージ・エラー";
        case 16:
            return "拡張エラー";
        case 17:
            return "クローズエラー";
        default:
            return "エラーコード=" + std::to_string(status);
    }
}

int16_t environmentMessage(const std::string& heading) {
    const std::string& title = forms::App().title;
    showBox(joinLines({heading, "", "お使いのWindowsの動作環境が   「" + title + "」の",
                       "動作環境に当てはまらない可能性があります。",
                       "詳しくは マニュアルの　<エラー> を　ご覧下さい。", "",
                       "「" + title + "」を終了します。"}),
            0);
    return 0;
}

int16_t fileTableFull(const std::string& heading) {
    if (ChkBtrOptions()) return environmentMessage(heading);
    const std::string& title = forms::App().title;
    const int16_t answer = showBox(
        joinLines({heading, "お使いのWindowsの動作環境ではﾃﾞｰﾀﾌｧｲﾙの開いている数が多すぎます。", "",
                   "起動中の「ぽこたのぬべら情報」のﾒﾆｭｰ(ぬべら情報､家計簿､料理､もふれ）",
                   "のいずれかを終了するか、または、動作環境の設定を変更する必要があります。",
                   "自動設定しますか？"}),
        36);
    if (answer == 6 && SetBtrOptions()) {
        showBox(joinLines({"設定を終了しました。", "「" + title + "」を終了します。",
                           "この設定を有効にするにはWindowsを再起動してください。"}),
                48);
        return 0;
    }
    return environmentMessage(heading);
}

// The files of the fatal sweep, in its order.
constexpr int16_t kSweepOrder[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  11, 13, 14,
                                   15, 16, 17, 18, 19, 20, 21, 23, 24, 25, 26};

void closeGenerically(int16_t fileNo) {
    FileEntry& e = registry()[static_cast<std::size_t>(fileNo)];
    if (e.block == nullptr) {
        gFileState[fileNo] = kStateClosed;
        return;
    }
    const BtrFileDef* def = FileDefOf(fileNo);
    BtrCloseFile(fileNo, *e.block, nullptr,
                 "Close　" + (def != nullptr ? def->baseName : std::to_string(fileNo)));
}

}  // namespace

bool SetBtrFileName(std::string& fileName, std::string& folder, rt::Field field) {
    const int width = static_cast<int>(field.size());
    if (rt::Trim(folder).empty()) {
        rt::StrToBytes("", field, width);
        return false;
    }
    if (!fileName.starts_with(folder)) {
        // Follow the separator the folder already uses; both are accepted.
        if (folder.back() != '\\' && folder.back() != '/')
            folder += folder.find('/') != std::string::npos ? '/' : '\\';
        // The short form of a folder is the folder itself here, so the path
        // keeps its folder even when the folder does not exist yet.
        fileName = folder + rt::Trim(fileName);
    }
    rt::StrToBytes(fileName, field, width);
    return true;
}

std::string NendoDatName(const std::string& base, int16_t nendo) {
    const int yy = ((nendo % 100) + 100) % 100;
    const char digits[3] = {static_cast<char>('0' + yy / 10), static_cast<char>('0' + yy % 10), 0};
    return base + digits + ".dat";
}

void RegisterFile(int16_t fileNo, BtrBlockBase& block, FileRoutine open, FileRoutine close) {
    if (fileNo < 1 || fileNo > kFileCount) return;
    registry()[static_cast<std::size_t>(fileNo)] = {&block, open, close};
}

BtrBlockBase* FileBlock(int16_t fileNo) {
    if (fileNo < 1 || fileNo > kFileCount) return nullptr;
    return registry()[static_cast<std::size_t>(fileNo)].block;
}

FileRoutine FileOpenRoutine(int16_t fileNo) {
    if (fileNo < 1 || fileNo > kFileCount) return nullptr;
    return registry()[static_cast<std::size_t>(fileNo)].open;
}

FileRoutine FileCloseRoutine(int16_t fileNo) {
    if (fileNo < 1 || fileNo > kFileCount) return nullptr;
    return registry()[static_cast<std::size_t>(fileNo)].close;
}

void SetCodeKey(BtrBlockBase& blk, int16_t keyNo, int16_t code) {
    blk.KeyNo = keyNo;
    blk.KeyBuf.clear();
    rt::putInt16LE(rt::Field(blk.KeyBuf.data(), 2), code);
}

void BtrOpenFile(int16_t fileNo, BtrBlockBase& blk, const std::string& folder,
                 const std::string& fileName, uint32_t recordLen, std::string_view label,
                 std::initializer_list<int16_t> passList) {
    if (gFileState[fileNo] == kStateOpen || gFileState[fileNo] == kStateAbsent) return;
    blk.DataLen = 5;
    std::string name = fileName;
    std::string dir = folder;
    SetBtrFileName(name, dir, fileNameField());
    gBtrStat = btr::BTRV(btr::kOpOpen, blk.PosBlk, gOwnerName, blk.DataLen, gBtrFileName,
                         static_cast<uint16_t>(gBtrKeyLen), 0);
    if (gBtrStat == btr::kOk && !sys::isWritableFile(btr::openPath(blk.PosBlk))) {
        // Opened read-only, the file would fail at the first save with a
        // status that names nothing.
        btr::BTRV(btr::kOpClose, blk.PosBlk, nullptr, blk.DataLen, gBtrFileName,
                  static_cast<uint16_t>(gBtrKeyLen), 0);
        gBtrStat = btr::kReadOnly;
    }
    if (gBtrStat == btr::kOk) {
        gFileState[fileNo] = kStateOpen;
    } else if (gBtrStat == btr::kFileNotFound) {
        gFileState[fileNo] = kStateAbsent;
    } else if (!passes(gBtrStat, passList)) {
        if (isUnusableFile(gBtrStat)) {
            reportUnusableFile(name, gBtrStat);
        } else {
            SubBtrError(gBtrStat, label);
        }
        return;
    }
    blk.DataLen = recordLen;
}

void BtrCloseFile(int16_t fileNo, BtrBlockBase& blk, void* area, std::string_view label) {
    if (gFileState[fileNo] != kStateOpen) {
        gFileState[fileNo] = kStateClosed;
        return;
    }
    gBtrStat = btr::BTRV(btr::kOpClose, blk.PosBlk, area, blk.DataLen, gBtrFileName,
                         static_cast<uint16_t>(gBtrKeyLen), 0);
    gFileState[fileNo] = kStateClosed;
    if (gBtrStat != btr::kOk) SubBtrError(gBtrStat, label);
}

bool BtrReadKeyed(int16_t fileNo, BtrBlockBase& blk, int16_t op, void* buf, uint32_t& len,
                  std::initializer_list<int16_t> passList, std::string_view label) {
    if (gFileState[fileNo] == kStateAbsent) {
        gBtrStat = btr::kEndOfFile;
        return false;
    }
    gBtrStat = btr::BTRV(op, blk.PosBlk, buf, len, blk.KeyBuf, static_cast<uint16_t>(gBtrKeyLen),
                         blk.KeyNo);
    if (!passes(gBtrStat, passList)) SubBtrError(gBtrStat, label);
    return true;
}

void BtrWalkStored(int16_t fileNo, BtrBlockBase& blk, uint32_t room, btr::RecordVisitor visit,
                   void* context, std::string_view label) {
    gBtrStat = btr::kOk;
    if (gFileState[fileNo] == kStateAbsent) return;
    struct Walk {
        btr::RecordVisitor visit;
        void* context;
        std::vector<uint8_t> padded;
    } walk{visit, context, std::vector<uint8_t>(room)};
    gBtrStat = btr::walkStored(
        blk.PosBlk,
        [](void* w, const uint8_t* record, std::size_t size) {
            auto& walk = *static_cast<Walk*>(w);
            if (size >= walk.padded.size()) return walk.visit(walk.context, record, size);
            std::copy_n(record, size, walk.padded.begin());
            std::fill(walk.padded.begin() + static_cast<std::ptrdiff_t>(size), walk.padded.end(),
                      uint8_t{0});
            return walk.visit(walk.context, walk.padded.data(), size);
        },
        &walk);
    if (gBtrStat != btr::kOk) SubBtrError(gBtrStat, label);
}

bool CreateFileByNo(int16_t& fileNo);

namespace {

// A write that the record manager refused: what it meant to store is lost.
void reportWrite(std::string_view label) {
    gWriteRefused = true;
    SubBtrError(gBtrStat, label);
    gWriteRefused = false;
}

}  // namespace

WriteResult BtrInsert(int16_t fileNo, BtrBlockBase& blk, void* buf, uint32_t& len,
                      std::string_view label) {
    if (gFileState[fileNo] == kStateAbsent) {
        // Opening the new file sets the block's length to the record length,
        // and len is often that very variable: a variable-length record
        // keeps the length its caller gave it.
        const uint32_t wanted = len;
        int16_t n = fileNo;
        const bool made = CreateFileByNo(n);
        len = wanted;
        // The failure has been told; the caller keeps what was to be written.
        // A file made but not finished (its owner name or built-in records
        // refused by a full disk) takes nothing either: the insert would
        // fail on the same disk and tell the user a second time.
        if (!made) return WriteResult::Failed(gBtrStat != btr::kOk ? gBtrStat : btr::kNotOpen);
    }
    gBtrStat = btr::BTRV(btr::kOpInsert, blk.PosBlk, buf, len, blk.KeyBuf,
                         static_cast<uint16_t>(gBtrKeyLen), blk.KeyNo);
    const int16_t status = gBtrStat;
    if (!passes(status, {btr::kDuplicateKey})) reportWrite(label);
    return WriteResult::Of(status);
}

WriteResult BtrUpdate(BtrBlockBase& blk, void* buf, uint32_t& len, std::string_view label) {
    gBtrStat = btr::BTRV(btr::kOpUpdate, blk.PosBlk, buf, len, blk.KeyBuf,
                         static_cast<uint16_t>(gBtrKeyLen), blk.KeyNo);
    const int16_t status = gBtrStat;
    if (status != btr::kOk) reportWrite(label);
    return WriteResult::Of(status);
}

WriteResult BtrDelete(BtrBlockBase& blk, void* buf, uint32_t& len, std::string_view label) {
    gBtrStat = btr::BTRV(btr::kOpDelete, blk.PosBlk, buf, len, blk.KeyBuf,
                         static_cast<uint16_t>(gBtrKeyLen), blk.KeyNo);
    const int16_t status = gBtrStat;
    if (status != btr::kOk) reportWrite(label);
    return WriteResult::Of(status);
}

NothingAtStake::NothingAtStake() {
    ++gNothingAtStake;
}

NothingAtStake::~NothingAtStake() {
    --gNothingAtStake;
}

uint32_t ErrorBoxesShown() {
    return gErrorBoxes;
}

void SubBtrError(int16_t& status, std::string_view label) {
    // Only a test's own code comes back here after the end.
    if (gFatalEnded) return;
    if (status == 0) {
        closeEveryFile();
        SubFatalEnd();
        return;
    }
    if (FncBtrStatusMsg(status, label) == 1) return;
    endOnError();
}

namespace {

void closeEveryFile() {
    for (int16_t n : kSweepOrder) {
        if (gFileState[n] == kStateClosed) continue;
        const FileEntry& e = registry()[static_cast<std::size_t>(n)];
        if (e.close != nullptr) {
            e.close();
        } else {
            closeGenerically(n);
        }
    }
}

}  // namespace

int16_t FncBtrStatusMsg(int16_t status, std::string_view label) {
    // The operation's label is the program's own word for the file: the
    // user is told the file itself wherever the call knows it.
    const std::string failedPath = btr::failedFilePath(status);
    const std::string heading = "《" + codeText(status) + "》  ** " + std::string(label) + " **" +
                                (failedPath.empty() ? "" : "\nファイル「" + failedPath + "」");
    const std::string& title = forms::App().title;
    if (status == 5) return 1;
    if (status == 18) {
        const int16_t answer =
            showBox(joinLines({"ディスクが一杯のため、データ登録できません。",
                               "不必要なファイルを削除してもう一度実行して下さい。",
                               "「ぽこたのぬべら情報」をいったん終了しますか？"}),
                    4);
        return answer == 6 ? 0 : 1;
    }
    if (status == 20) {
        // A call met a file another program held past the wait: the box says
        // which, so that the user knows what to end. At the start the program
        // could not start; afterwards what was being stored is rolled back,
        // and a read in work that holds no change lost nothing.
        const std::string path = btr::failedFilePath(status);
        const std::string held = path.empty() ? "ファイルがほかのプログラムで使用中です。"
                                              : "ファイル「" + path + "」を" +
                                                    OtherProgramHolding(path) + "が使用中です。";
        if (gStartingUp) {
            showBox(joinLines({heading, "", held, "「" + title + "」を起動できませんでした。",
                               "もう一度「" + title + "」を起動させてください。"}),
                    0);
        } else if (losesAChange(label)) {
            showBox(joinLines({heading, "", held, "変更内容は保存されていません。",
                               "「" + title + "」を終了します。"}),
                    0);
        } else {
            showBox(joinLines({heading, "", held, "「" + title + "」を終了します。"}), 0);
        }
        return 0;
    }
    if (status == btr::kReadOnly) {
        showBox(
            joinLines({failedPath.empty() ? "ファイルに書き込みできません。"
                                          : "ファイル「" + failedPath + "」に書き込みできません。",
                       "", "ファイルやフォルダの読み取り専用の設定と権限をご確認下さい。",
                       "「" + title + "」を終了します。", "", heading}),
            0);
        return 0;
    }
    // A damaged file is told as such, by name, wherever it is met: at an
    // open that another path than the common one makes, or at a page that
    // the start did not read because the file had been left sound.
    if (isDamage(status)) {
        if (const std::string path = btr::failedFilePath(status); !path.empty()) {
            showUnusableFile(path, status);
            return 0;
        }
    }
    if (status == btr::kIoError) {
        showFailedAccess(btr::failedFilePath(status), heading, losesAChange(label));
        return 0;
    }
    if (status == btr::kAccessDenied) {
        showDenied(btr::failedFilePath(status), losesAChange(label));
        return 0;
    }
    if (status == btr::kFileReplaced) {
        showReplaced(btr::failedFilePath(status));
        return 0;
    }
    if (status == 86) return fileTableFull(heading);
    if (status >= 1001 && status <= 1016) return environmentMessage(heading);
    showBox(joinLines({"システムエラーが発生しました。強制終了します。",
                       "以下のメッセージをご確認の上、サポートセンターまで", "お問い合わせ下さい。",
                       "", heading, "", "", "株式会社 モルタナ"}),
            0);
    return 0;
}

std::string OtherProgramHolding(const std::string& path) {
    const sys::LockHolder holder = sys::lockHolder(path);
    if (holder.pid <= 0) return "ほかのプログラム";
    return "ほかのプログラム「" + (holder.name.empty() ? std::string("?") : holder.name) +
           "」（プロセス番号 " + std::to_string(holder.pid) + "）";
}

void SetStartingUp(bool starting) {
    gStartingUp = starting;
}

bool StartingUp() {
    return gStartingUp;
}

void ReportFileNotMade(const std::string& path) {
    showBox(joinLines({"ファイル「" + path + "」を作成できないため、データ登録できません。",
                       "ファイルやフォルダの読み取り専用の設定と権限をご確認下さい。"}),
            48);
}

void SubFatalEnd() {
    sys::broadcast(sys::registerMessage("NUBERA_MESSAGE"), 3, 0);
    // Copy first: unloading changes the list of loaded forms.
    const std::vector<forms::Form*> loaded = forms::Forms();
    for (forms::Form* f : loaded) {
        if (f->name() == "frmMain") {
            f->unload();
            break;
        }
    }
}

bool FatalEnded() {
    return gFatalEnded;
}

void ResetFatalEnd() {
    gFatalEnded = false;
    btr::resumeWork();
}

bool SetBtrOptions() {
    return ini::WriteWinIniStr("Btrieve", "OPTIONS", "/m:32 /p:1024 /b:16 /f:50 /l:40 /n:12");
}

bool ChkBtrOptions() {
    const std::string v = ini::ReadWinIniStr("Btrieve", "OPTIONS", "NO", 100);
    return rt::Trim(v) != "NO";
}

}  // namespace data
