// The year-end carry-over and the switch of the open fiscal year.
#include "lifecycle/basKurikosi.h"

#include <strings.h>

#include <array>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "accounts/RevoCarry.h"
#include "accounts/basRevo.h"
#include "accounts/basRevoDate.h"
#include "accounts/basRevoFile.h"
#include "accounts/basRevoWork.h"
#include "aggregation/basSyukei.h"
#include "data/NendoSwitch.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basFileCreate.h"
#include "data/basHoliday.h"
#include "data/basKakeiFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKouzaMonth.h"
#include "data/basSuitou.h"
#include "data/basTable.h"
#include "environment/eco.h"
#include "lifecycle/BackupBook.h"
#include "lifecycle/SwitchUndo.h"
#include "lifecycle/basNewBK.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "platform/forms/Form.h"
#include "platform/ini/Ini.h"
#include "platform/records/FileHold.h"
#include "platform/records/SyncWrites.h"
#include "platform/sys/FileSwitch.h"
#include "platform/sys/Paths.h"
#include "postings/basJidou.h"
#include "shell/WindowProtocol.h"
#include "shell/basModalShow.h"
#include "shell/basString.h"
#include "shell/basWinApi.h"

namespace lifecycle {

namespace {

using data::gBtrStat;

constexpr int16_t kSeqCarried = -1;  // marks a carried revolving balance

std::string folder() {
    return rt::Trim(data::gKakeiboPath);
}

// The next year's files are named as data's creators spell them ("Bunkat",
// "Zan", "Revo", "SuiRev"): a name in another letter case is found only by a
// look through the folder's names, at each open and each test for the file.
std::string nextPath(const std::string& base, int16_t nendo) {
    return sys::joinPath(folder(), data::NendoDatName(base, nendo));
}

// While a whole carry-over runs, a step that fails does not tell the user
// itself: the run stops there, puts the folder back and says in one box what
// was not done. The first failure is the one that counts.
std::string* gRunFailure = nullptr;

void say(const std::string& text) {
    if (gRunFailure != nullptr) {
        if (gRunFailure->empty()) *gRunFailure = text;
        return;
    }
    shell::FncMsgBox(text, 0, "");
}

// The failure of a step that the step could not name: it still stops the run.
void sayIfSilent(const std::string& text) {
    if (gRunFailure != nullptr && gRunFailure->empty()) *gRunFailure = text;
}

// While a whole carry-over runs, each of the next year's files a step has
// written stays in use until the switch: the later steps and the switch
// open it as the open year's and take it up as it was left, instead of
// reading it and its layout anew. Let go before the folder is put back,
// which would leave them on files that are gone.
std::vector<std::shared_ptr<const void>>* gRunKept = nullptr;

void keepForRun(const btr::PosBlock& pos) {
    if (gRunKept == nullptr) return;
    if (auto kept = btr::keepInUse(pos)) gRunKept->push_back(std::move(kept));
}

// A file that cannot be removed would be written on top of, so the step
// stops instead.
bool deleteIfPresent(const std::string& path) {
    if (!shell::FncFileExist(path)) return true;
    if (sys::deleteFiles(path)) return true;
    say(path + "\r\n\r\nを削除できませんでした。");
    return false;
}

// The writes of one step are kept together (and fast); inside a save that
// already holds a transaction they simply join it.
class StepTransaction {
  public:
    StepTransaction() : owned_(!btr::inTransaction() && btr::beginTransaction() == btr::kOk) {}
    ~StepTransaction() {
        if (owned_ && !done_) btr::abortTransaction();
    }
    StepTransaction(const StepTransaction&) = delete;
    StepTransaction& operator=(const StepTransaction&) = delete;
    int16_t commit() {
        done_ = true;
        return owned_ ? btr::endTransaction() : btr::kOk;
    }

  private:
    bool owned_;
    bool done_ = false;
};

// One of the next year's files, open on a block of its own.
class NextFile {
  public:
    NextFile(std::string base, int16_t nendo) : base_(std::move(base)), nendo_(nendo) {}
    ~NextFile() { close(); }
    NextFile(const NextFile&) = delete;
    NextFile& operator=(const NextFile&) = delete;

    int16_t open() {
        const int16_t st = FncNendoFileOpen(base_, folder(), nendo_, pos_);
        open_ = st == btr::kOk;
        return st;
    }
    // A new file takes the owner name every file of the ledger carries
    // (own, before the step commits).
    int16_t openNew() {
        const int16_t st = open();
        ownerDue_ = st == btr::kOk;
        return st;
    }
    // The owner name of a file opened new, written with the step's records:
    // once a record has put the file in the step's transaction, the name
    // joins it, where a write of its own took a transaction with its
    // journal for each new file. A file the step wrote nothing into still
    // gets it by a write of its own.
    int16_t own() {
        if (!ownerDue_) return btr::kOk;
        ownerDue_ = false;
        uint32_t len = 6;
        return btr::BTRV(btr::kOpSetOwner, pos_, data::gOwnerName, len, key_, 0, 0);
    }
    void close() {
        if (!open_) return;
        open_ = false;
        keepForRun(pos_);
        FncNendoFileClose(pos_, kKurikosiFileNo);
    }
    // 0 when stored; a duplicate counts as stored, because the keep-mode
    // merge meets the same instalment twice on purpose.
    int16_t insert(void* rec, uint32_t len) {
        const int16_t st = btr::BTRV(btr::kOpInsert, pos_, rec, len, key_, 0, 0);
        return st == btr::kDuplicateKey ? btr::kOk : st;
    }
    int16_t read(int16_t op, void* rec, uint32_t len, int16_t keyNo) {
        return btr::BTRV(op, pos_, rec, len, key_, 0, keyNo);
    }
    int16_t remove() {
        uint32_t len = 0;
        return btr::BTRV(btr::kOpDelete, pos_, nullptr, len, key_, 0, 0);
    }
    btr::PosBlock& pos() { return pos_; }
    btr::KeyBuf& key() { return key_; }

  private:
    std::string base_;
    int16_t nendo_;
    btr::PosBlock pos_;
    btr::KeyBuf key_;
    bool open_ = false;
    bool ownerDue_ = false;
};

void writeFailed(const std::string& what, int16_t st) {
    say(what + "に書き込めません" + "Ret=" + std::to_string(st));
}

int32_t shifted(int32_t date) {
    return data::FncHolidayShift(static_cast<int16_t>(rt::Year(date)),
                                 static_cast<int16_t>(rt::Month(date)),
                                 static_cast<int16_t>(rt::Day(date)), 0);
}

int16_t nextNendo() {
    return static_cast<int16_t>(data::gNendo + 1);
}

// Instalments of the open year that fall due from start on, by their business day.
int16_t copyDueInstalments(NextFile& out, int32_t start) {
    data::gBunkatBlk.KeyNo = 7;
    data::gBunkatBlk.KeyBuf.clear();
    data::putI32(data::gBunkatBlk.KeyBuf.data(), 0, start - 31);
    data::ReadGeBunkatu();
    while (gBtrStat == btr::kOk) {
        data::BunkatBuf rec = data::gBunkatBlk.Rec;
        if (shifted(data::getI32(rec.data(), data::bunkat_rec::kDueDate)) >= start) {
            const int16_t st = out.insert(rec.data(), data::kBunkatRecLen);
            if (st != btr::kOk) return st;
        }
        data::ReadNxtBunkatu();
    }
    return btr::kOk;
}

// The instalments of purchases already entered in the next year, from the
// next year's former instalment file.
int16_t copyNextYearsInstalments(NextFile& out, int16_t nendo) {
    NextFile ledger("suitou", nendo);
    NextFile old("bunOld", nendo);
    if (ledger.open() != btr::kOk || old.open() != btr::kOk) return btr::kOk;
    data::SuitouRec line{};
    for (int16_t st = ledger.read(btr::kOpGetFirst, line.data(), line.size(), 4); st == btr::kOk;
         st = ledger.read(btr::kOpGetNext, line.data(), line.size(), 4)) {
        const int32_t date = data::getI32(line.data(), data::suitou_rec::kDate);
        const int16_t card = data::getI16(line.data(), data::suitou_rec::kCreditCode);
        old.key().clear();
        data::putI32(old.key().data(), 0, date);
        data::putI16(old.key().data(), 4, data::getI16(line.data(), data::suitou_rec::kSeqNo));
        data::BunkatBuf rec{};
        for (int16_t rs = old.read(btr::kOpGetEqual, rec.data(), rec.size(), 6);
             rs == btr::kOk && data::getI32(rec.data(), data::bunkat_rec::kUseDate) == date &&
             data::getI16(rec.data(), data::bunkat_rec::kCard) == card;
             rs = old.read(btr::kOpGetNext, rec.data(), rec.size(), 6)) {
            const int16_t st = out.insert(rec.data(), data::kBunkatRecLen);
            if (st != btr::kOk) return st;
        }
    }
    return btr::kOk;
}

// The cash balance typed in the window: "-" and blank are 0.
int32_t cashOf(const std::string& text) {
    const std::string t = rt::Trim(text);
    if (t.empty() || t == "-") return 0;
    return rt::CLngSat(rt::Fix(rt::Val(t)));
}

// The carried balances of an earlier run go, so that a second run leaves one.
// Without keep mode the next year's ledger holds none of the user's lines,
// so the revolving uses of those lines go too: a schedule built there later
// would charge purchases that are no longer there.
int16_t dropEarlierRecords(NextFile& suirev, bool keepUses) {
    std::array<uint8_t, accounts::kSuiRevRecLen> rec{};
    suirev.key().clear();
    int16_t st = suirev.read(btr::kOpGetFirst, rec.data(), rec.size(), 0);
    while (st == btr::kOk) {
        if (!keepUses || data::getI16(rec.data(), 15) == kSeqCarried) {
            const int16_t ds = suirev.remove();
            if (ds != btr::kOk) return ds;
        }
        st = suirev.read(btr::kOpGetNext, rec.data(), rec.size(), 0);
    }
    return btr::kOk;
}

int16_t writeCarriedBalances(NextFile& suirev, const std::vector<accounts::RevoLine>& lines,
                             int32_t start) {
    for (accounts::SuiRevData carried : accounts::CarriedRevoBalances(lines, start)) {
        std::array<uint8_t, accounts::kSuiRevRecLen> buf{};
        accounts::ChgSuiRevRec(buf.data(), carried, 0);
        const int16_t st = suirev.insert(buf.data(), buf.size());
        if (st != btr::kOk) return st;
    }
    return btr::kOk;
}

// Whether the block's file holds a record dated first..last by keyNo, a key
// on (date, number) with the date at dateAt of the record; true also when
// the read cannot tell.
template <class Block>
bool holdsDays(Block& blk, int16_t keyNo, void (*readGe)(), int dateAt, int32_t first,
               int32_t last) {
    blk.KeyNo = keyNo;
    blk.KeyBuf.clear();
    data::putI32(blk.KeyBuf.data(), 0, first);
    data::putI16(blk.KeyBuf.data(), 4, INT16_MIN);
    readGe();
    if (gBtrStat == btr::kEndOfFile) return false;
    return gBtrStat != btr::kOk || data::getI32(blk.Rec.data(), dateAt) <= last;
}

// The sequence numbers of the lines the automatic entries post into the next
// year: one past the last number their day holds in the ledger or the
// instalments. Where neither file holds anything dated in the postings'
// year (a next year made or emptied just now, as a carry-over finds it), a
// day holds only what the postings wrote, and two reads per line would only
// find those again.
class PostingNumbers {
  public:
    PostingNumbers(int32_t first, int32_t last)
        : first_(first),
          last_(last),
          filesHoldDays_(holdsDays(data::gSuitouBlk, 5, data::ReadGeSuitou, data::suitou_rec::kDate,
                                   first, last) ||
                         holdsDays(data::gBunkatBlk, 6, data::ReadGeBunkatu,
                                   data::bunkat_rec::kUseDate, first, last)) {}

    int16_t next(int32_t date) {
        if (filesHoldDays_ || date < first_ || date > last_)
            return static_cast<int16_t>(data::FncGetDayMaxNo(date) + 1);
        return ++written_[date];
    }

  private:
    int32_t first_;
    int32_t last_;
    bool filesHoldDays_;
    std::map<int32_t, int16_t> written_;
};

// The next year already holds revolving uses of its own: its schedules are
// built again over them and the carried balances, all of them or none.
int16_t rebuildNextSchedules(int32_t start) {
    data::NendoSwitch next(nextNendo());
    accounts::OpenRevo();
    accounts::OpenSuiRev();
    StepTransaction tx;
    const data::WriteResult added = accounts::AddYearRevoSchedules(start, true);
    if (added.failed()) return added.status;
    return tx.commit();
}

}  // namespace

std::int16_t FncNendoFileOpen(const std::string& base, const std::string& where, int16_t year,
                              btr::PosBlock& pos) {
    std::string name = data::NendoDatName(base, year);
    std::string dir = where;
    btr::KeyBuf path;
    shell::SetBtrFileName(name, dir, rt::Field(path.data(), btr::KeyBuf::kKeyBytes));
    uint32_t len = 5;
    return btr::BTRV(btr::kOpOpen, pos, data::gOwnerName, len, path, 0, 0);
}

std::int16_t FncNendoFileClose(btr::PosBlock& pos, int16_t fileNo) {
    uint32_t len = 0;
    btr::KeyBuf key;
    const int16_t st = btr::BTRV(btr::kOpClose, pos, nullptr, len, key, 0, 0);
    if (st == btr::kOk) data::gFileState[fileNo] = data::kStateClosed;
    return st;
}

bool SubKurikosiStart(int16_t y, int16_t m, int16_t d) {
    int16_t nendo = nextNendo();
    if (!deleteIfPresent(nextPath("start", nendo))) return false;
    btr::PosBlock createPos;
    std::string dir = folder();
    int16_t fileNo = kKurikosiFileNo;
    const int16_t cs = data::CreateStartFile(createPos, dir, nendo, fileNo);
    if (cs != btr::kOk) {
        say("開始情報ファイルが作成できません" + std::string("Ret=") + std::to_string(cs));
        return false;
    }
    NextFile file("start", nendo);
    if (file.openNew() != btr::kOk) {
        say("開始情報ファイルがオープンできません");
        return false;
    }
    StepTransaction tx;
    data::StartBuf rec{};
    data::PackStart(data::StartRec{nendo, y, m, d}, rec);
    int16_t st = file.insert(rec.data(), rec.size());
    if (st == btr::kOk) st = file.own();
    if (st == btr::kOk) st = tx.commit();
    if (st != btr::kOk) writeFailed("開始情報ファイル", st);
    return st == btr::kOk;
}

bool SubKurikosiBunkatu(int16_t keep, int16_t y, int16_t m, int16_t d) {
    int16_t nendo = nextNendo();
    const int32_t start = rt::DateSerial(y, m, d);
    const std::string p = nextPath("Bunkat", nendo);
    if (!shell::FncFileExist(p)) {
        keep = 0;  // nothing of the next year to keep
    } else if (keep == 0) {
        if (!deleteIfPresent(p)) return false;
    } else {
        const std::string q = nextPath("bunOld", nendo);
        if (!deleteIfPresent(q)) return false;
        if (!sys::renamePath(sys::resolvePath(p), q)) {
            say(p + "\r\n\r\nの名前を変更できませんでした。");
            return false;
        }
    }
    btr::PosBlock createPos;
    std::string dir = folder();
    int16_t fileNo = kKurikosiFileNo;
    if (data::CreateBunkatuFile(createPos, dir, nendo, fileNo) != btr::kOk) {
        say("新しい分割ファイルが作成できません");
        return false;
    }
    NextFile out("Bunkat", nendo);
    if (out.openNew() != btr::kOk) {
        say("新しい分割ファイルがオープンできません");
        return false;
    }
    StepTransaction tx;
    int16_t st = copyDueInstalments(out, start);
    if (st == btr::kOk && keep == 1) st = copyNextYearsInstalments(out, nendo);
    if (st == btr::kOk) st = out.own();
    if (st == btr::kOk) st = tx.commit();
    if (st != btr::kOk) writeFailed("新しい分割ファイル", st);
    return st == btr::kOk;
}

bool SubKurikosiZandaka(int16_t y, int16_t m, int16_t d, const std::string& cashText) {
    int16_t nendo = nextNendo();
    const int32_t closing = rt::DateSerial(y, m, d) - 1;
    std::vector<data::KouzaEntry> list;
    int16_t count = 0;
    data::OpenZandaka();
    data::ReadKouzaTbl(list, count, 0);
    data::CloseZandaka();
    std::vector<int32_t> balances;
    aggregation::SyukeiKouzaZandaka(closing, list, count, balances);
    aggregation::SyukeiBunkatuHikiotosi(closing, list, count, balances, data::gCreditTbl,
                                        data::gCreditCnt);
    aggregation::SyukeiRevoHikiotosi(data::gStartDate, closing, list, count, balances,
                                     data::gCreditTbl, data::gCreditCnt);

    if (!deleteIfPresent(nextPath("Zan", nendo))) return false;
    btr::PosBlock createPos;
    std::string dir = folder();
    int16_t fileNo = kKurikosiFileNo;
    if (data::CreateZandakaFile(createPos, dir, nendo, fileNo) != btr::kOk) {
        say("残高ファイルが作成できません");
        return false;
    }
    NextFile out("Zan", nendo);
    if (out.openNew() != btr::kOk) {
        say("残高ファイルがオープンできません");
        return false;
    }
    StepTransaction tx;
    data::ZanBuf rec{};
    data::PackZan(0, cashOf(cashText), rec);
    int16_t st = out.insert(rec.data(), rec.size());
    for (int16_t i = 0; st == btr::kOk && i < count; ++i) {
        rec.fill(0);
        data::PackZan(list[static_cast<std::size_t>(i)].code, balances[static_cast<std::size_t>(i)],
                      rec);
        st = out.insert(rec.data(), rec.size());
    }
    if (st == btr::kOk) st = out.own();
    if (st == btr::kOk) st = tx.commit();
    if (st != btr::kOk) writeFailed("残高ファイル", st);
    return st == btr::kOk;
}

bool SubKurikosiRevo(int16_t keep, int16_t y, int16_t m, int16_t d) {
    int16_t nendo = nextNendo();
    const int32_t start = rt::DateSerial(y, m, d);
    int16_t read = btr::kOk;
    const std::vector<accounts::RevoLine> lines = accounts::CarriedRevoLines(start, read);
    if (read != btr::kOk) {
        sayIfSilent("リボ払いファイルが読み込めません");
        return false;
    }

    if (!deleteIfPresent(nextPath("Revo", nendo))) return false;
    btr::PosBlock createPos;
    std::string dir = folder();
    int16_t fileNo = kKurikosiFileNo;
    data::CreateRevoFile(createPos, dir, nendo, fileNo);
    {
        NextFile out("Revo", nendo);
        if (out.openNew() != btr::kOk) {
            say("新しいリボ払いファイルがオープンできません");
            return false;
        }
        StepTransaction tx;
        int16_t st = btr::kOk;
        for (accounts::RevoLine line : lines) {
            std::array<uint8_t, accounts::kRevoRecLen> rec{};
            accounts::ChgRevoRec(rec.data(), line, 0);
            st = out.insert(rec.data(), rec.size());
            if (st != btr::kOk) break;
        }
        if (st == btr::kOk) st = out.own();
        if (st == btr::kOk) st = tx.commit();
        if (st != btr::kOk) {
            writeFailed("新しいリボ払いファイル", st);
            return false;
        }
    }
    {
        NextFile suirev("SuiRev", nendo);
        int16_t os = suirev.open();
        if (os == btr::kFileNotFound) {
            btr::PosBlock pos;
            data::CreateSuiRevFile(pos, dir, nendo, fileNo);
            os = suirev.openNew();
        }
        if (os != btr::kOk) {
            say("出納帳リボファイルがオープンできません");
            return false;
        }
        StepTransaction tx;
        int16_t st = dropEarlierRecords(suirev, keep == 1);
        if (st == btr::kOk) st = writeCarriedBalances(suirev, lines, start);
        if (st == btr::kOk) st = suirev.own();
        if (st == btr::kOk) st = tx.commit();
        if (st != btr::kOk) {
            writeFailed("出納帳リボファイル", st);
            return false;
        }
    }
    if (keep == 1) {
        if (const int16_t st = rebuildNextSchedules(start); st != btr::kOk) {
            writeFailed("新しいリボ払いファイル", st);
            return false;
        }
    }
    return true;
}

bool SubKurikosiJidou(int16_t keep, int16_t y, int16_t m, int16_t d) {
    if (keep == 1) return true;  // the next year's lines stay as they are
    int32_t start = rt::DateSerial(y, m, d);
    const bool jidouWasOpen = data::gFileState[data::kFileJidou] == data::kStateOpen;
    data::NendoSwitch next(nextNendo());
    data::OpenSuitou();
    data::OpenBunkatu();
    if (data::gFileState[data::kFileSuitou] == data::kStateAbsent) {
        int16_t no = data::kFileSuitou;
        if (!data::CreateFileByNo(no)) {
            sayIfSilent("出納帳ファイルが作成できません");
            return false;
        }
    }
    data::OpenJidou();
    StepTransaction tx;
    // Lines an earlier run posted give way to this year's postings; a write
    // that fails leaves the year's lines as they were (the transaction goes
    // back), never half replaced.
    data::WriteResult wrote;
    bool cardLines = false;
    namespace r = data::suitou_rec;
    data::gSuitouBlk.KeyNo = 9;
    data::gSuitouBlk.KeyBuf.clear();
    data::gSuitouBlk.KeyBuf[0] = 1;
    for (data::ReadEqSuitou(); gBtrStat == btr::kOk && data::gSuitouBlk.Rec[r::kJidouFlg] == 1;
         data::ReadNxtSuitou()) {
        const data::SuitouRec rec = data::gSuitouBlk.Rec;
        // A line flagged automatic with no entry behind it is a copy the user
        // pasted in the cash book (earlier copies kept the flag): it is theirs.
        if (data::getI16(rec.data(), r::kSourceCode) == 0) continue;
        wrote += data::DeleteSuitou();
        if (wrote.failed()) break;
        wrote += accounts::DeleteLineRecords(data::getI32(rec.data(), r::kDate),
                                             data::getI16(rec.data(), r::kSeqNo),
                                             data::getI16(rec.data(), r::kCreditCode));
        if (wrote.failed()) break;
        cardLines = cardLines || data::getI16(rec.data(), r::kCreditCode) != 0;
    }
    // What the card's stored bills charged for those lines goes with them.
    if (!wrote.failed() && cardLines) wrote += data::RefreshStoredCardBills();
    if (!wrote.failed()) {
        PostingNumbers numbers(start, postings::FncJidouRangeEnd(start));
        const auto next = [&numbers](int32_t date) { return numbers.next(date); };
        data::ReadFstJidou();
        while (!wrote.failed() && gBtrStat == btr::kOk) {
            wrote += postings::SubJidouKinyu(start, next);
            data::ReadNxtJidou();
        }
    }
    const int16_t st = wrote.failed() ? wrote.status : tx.commit();
    if (st != btr::kOk) writeFailed("出納帳ファイル", st);
    keepForRun(data::gSuitouBlk.PosBlk);
    keepForRun(data::gBunkatBlk.PosBlk);
    if (!jidouWasOpen) data::CloseJidou();
    return st == btr::kOk;
}

namespace {

// Opens year as the open fiscal year; with writeIni, nendo.ini names it first.
// False when nendo.ini could not take the year.
bool switchYear(int16_t year, forms::Form* owner, forms::Form* hub, bool writeIni) {
    data::CloseSuitou();
    data::CloseBunkatu();
    environment::CloseSuiSub();
    accounts::CloseSuiRev();
    accounts::CloseRevo();
    data::CloseKyuyoKingaku();

    data::gNendo = year;
    bool named = true;
    if (writeIni &&
        !ini::WriteIniStr("年度", "年度", std::to_string(year), folder() + "nendo.ini")) {
        say(folder() + "nendo.ini\r\n\r\nに年度を書き込めませんでした。");
        named = false;
    }
    int16_t sy = data::gNendo;
    int16_t sm = data::gMonth;
    int16_t sd = data::gDay;
    data::OpenStart();
    if (data::gFileState[data::kFileStart] == data::kStateOpen) {
        data::SetCodeKey(data::gStartBlk, 0, data::gNendo);
        data::ReadEqStart();
        if (gBtrStat == btr::kOk) {
            const data::StartRec r = data::UnpackStart(data::gStartBlk.Rec);
            sy = r.year;
            sm = r.month;
            sd = r.day;
        }
    }
    data::CloseStart();
    // The working date moves into the new year, so that the views open on it.
    data::SetStartGlobals(sy, sm, sd);

    data::OpenZandaka();
    data::gStartZan = 0;
    data::SetCodeKey(data::gZanBlk, 0, 0);
    data::ReadEqZandaka();
    if (gBtrStat == btr::kOk) data::gStartZan = data::ZanBalance(data::gZanBlk.Rec);
    data::ReloadKouzaTbl();
    data::CloseZandaka();
    SubNendoReopen(owner, hub);
    return named;
}

}  // namespace

void SubNendoKirikae(int16_t year, forms::Form* owner, forms::Form* hub) {
    switchYear(year, owner, hub, true);
}

void SubNendoReopen(forms::Form* owner, forms::Form* hub) {
    data::SetFrYear(data::gStartYear);
    data::SetFrMonth(data::gMonth);
    data::SetFrDay(data::gDay);
    data::OpenSuitou();
    data::OpenBunkatu();
    environment::OpenSuiSub();
    accounts::OpenSuiRev();
    accounts::OpenRevo();
    data::OpenKyuyoKingaku();

    shell::callIf<shell::IChangeNendo>(owner, [](auto& w) { w.ChangeNendo(); });
    if (hub != nullptr && hub->loaded()) hub->unload();
}

namespace {

// The next year's files a run keeps in use (see keepForRun).
class RunKept {
  public:
    RunKept() { gRunKept = &files_; }
    ~RunKept() { gRunKept = nullptr; }
    RunKept(const RunKept&) = delete;
    RunKept& operator=(const RunKept&) = delete;
    void release() { files_.clear(); }

  private:
    std::vector<std::shared_ptr<const void>> files_;
};

// Sets the failure of a run's steps aside to be told once, at the end.
class RunFailure {
  public:
    RunFailure() { gRunFailure = &text_; }
    ~RunFailure() { gRunFailure = nullptr; }
    RunFailure(const RunFailure&) = delete;
    RunFailure& operator=(const RunFailure&) = delete;
    // Tells the user, unless the access layer already has (a full disk, a
    // file it could not make), that the carry-over was not done.
    void tell(const data::ErrorBoxWatch& watch) {
        end();
        if (watch.told()) return;
        std::string text = "次年度繰越ができませんでした。\n";
        if (!text_.empty()) text += text_ + "\n";
        text += "家計簿のデータはそのまま残っています。";
        shell::FncMsgBox(text, 0, "");
    }

    // The steps are over: what is said from now on is shown as it comes.
    void end() { gRunFailure = nullptr; }

  private:
    std::string text_;
};

}  // namespace

bool RunKurikosi(int16_t keep, int16_t y, int16_t m, int16_t d, const std::string& cashText,
                 forms::Form* owner, forms::Form* hub, bool dropNextLedger) {
    // The steps write into the ledger folder in place: a kill before the
    // switch to the new year is done puts the folder back as it was. They
    // write only the next year's files and the year pointer, so only those
    // need a copy; the open year's ledger, however large, is left alone.
    const std::string nextFiles = data::NendoDatName("", nextNendo());
    const auto changed = [&](const std::string& name) {
        return ::strcasecmp(name.c_str(), "nendo.ini") == 0 ||
               (name.size() >= nextFiles.size() &&
                ::strcasecmp(name.c_str() + name.size() - nextFiles.size(), nextFiles.c_str()) ==
                    0);
    };
    // No file of the next year is removed under another program's write, nor
    // kept for a kill in the middle of one: each is held from before its
    // copy. The files the steps only remove stay held until the switch; the
    // ones they go on to write in place are let go after the copy, as the
    // steps' own connections could not write them under the hold.
    btr::FileHold removed;
    btr::FileHold rewritten;
    {
        std::vector<std::string> gone;
        std::vector<std::string> kept;
        for (const std::string& name : sys::listNames(sys::joinPath(folder(), "*.*"))) {
            if (!changed(name) || !rt::LowerAscii(name).ends_with(".dat")) continue;
            const std::string base = rt::LowerAscii(name.substr(0, name.size() - nextFiles.size()));
            const bool goes = base == "start" || base == "zan" || base == "revo" ||
                              base == "bunold" || (base == "bunkat" && keep == 0) ||
                              (dropNextLedger && (base == "suitou" || base == "suisub"));
            (goes ? gone : kept).push_back(sys::joinPath(folder(), name));
        }
        std::string busy = HoldReplacedFiles(gone, removed);
        if (busy.empty()) busy = HoldReplacedFiles(kept, rewritten);
        if (!busy.empty()) {
            removed.release();
            say("次年度繰越ができませんでした。\n" + busy +
                "\n家計簿のデータはそのまま残っています。");
            return false;
        }
    }
    sys::FileSwitch sw(SwitchWorkFolder("year-end"));
    RunKept kept;
    // A step that failed (a full disk, a file that could not be made or
    // removed) ends the carry-over there, and the folder goes back to what
    // it held, so that the next start opens the year that was open, not a
    // next year half made. The failure is told once. One that meets the
    // fatal path ends the program there: the switch never becomes final, and
    // the next start puts the folder back.
    const data::ErrorBoxWatch watch;
    RunFailure failure;
    int16_t year = data::gNendo;
    // How the run ended: told once the guard has put the folder back, as
    // every box of a failed run says the data are as they were.
    enum class End { kDone, kNotPrepared, kStepFailed, kNotSynced, kNotNamed, kNotCommitted };
    const End end = [&] {
        // Every way out before the commit puts the folder back.
        SwitchUndo undo(&sw, [&kept] { kept.release(); });
        const std::string ledger = sys::resolvePath(folder());
        if (!sw.begin() || !sw.keepFolder(ledger, changed, [&](const std::string& path) {
                const int fd = removed.descriptorOf(path);
                return fd >= 0 ? fd : rewritten.descriptorOf(path);
            }))
            return End::kNotPrepared;
        rewritten.release();
        // With the copies kept, a step's writes need not reach the disk one
        // by one: they all go there together before the switch becomes final.
        btr::deferSyncs();
        const std::array<std::function<bool()>, 6> steps = {
            // The next year's ledger that the user chose to replace goes
            // inside the run, so that a run that fails puts it back.
            // The companions of its lines (packaging, use-by dates) go with it.
            [&] {
                return !dropNextLedger || (deleteIfPresent(nextPath("suitou", nextNendo())) &&
                                           deleteIfPresent(nextPath("SuiSub", nextNendo())));
            },
            [&] { return SubKurikosiStart(y, m, d); },
            [&] { return SubKurikosiBunkatu(keep, y, m, d); },
            [&] { return SubKurikosiZandaka(y, m, d, cashText); },
            [&] { return SubKurikosiRevo(keep, y, m, d); },
            [&] { return SubKurikosiJidou(keep, y, m, d); },
        };
        for (const auto& step : steps) {
            const bool done = step();
            if (!done || watch.told()) return End::kStepFailed;
        }
        // The ledger folder goes to the disk with the switch's commit.
        if (!btr::syncDeferred({ledger})) return End::kNotSynced;
        year = data::gNendo;
        const bool named = switchYear(nextNendo(), owner, hub, true);
        kept.release();
        if (!named) return End::kNotNamed;
        failure.end();
        return undo.commit() ? End::kDone : End::kNotCommitted;
    }();
    failure.end();
    switch (end) {
        case End::kDone:
            return true;
        case End::kNotPrepared:
            say("繰越の準備ができませんでした。\n家計簿のデータはそのまま残っています。");
            return false;
        case End::kStepFailed:
            failure.tell(watch);
            return false;
        case End::kNotSynced:
            say("繰越したデータをディスクに書き込めませんでした。\n家計簿のデータはそのまま残って"
                "います。");
            return false;
        case End::kNotNamed:
            // The folder put back holds nendo.ini as it was: it names the open year.
            switchYear(year, owner, hub, false);
            failure.tell(watch);
            return false;
        case End::kNotCommitted:
            say("繰越したデータをディスクに書き込めませんでした。\n家計簿のデータはそのまま残って"
                "います。");
            switchYear(year, owner, hub, false);
            return false;
    }
    return false;
}

}  // namespace lifecycle
