// A session that ends by a signal (a logout or a shutdown without a session
// manager): the program runs in a process of its own, lines are typed into a
// book and not saved, then the process gets SIGTERM or SIGHUP. It must close
// its windows as their close boxes do, with nobody there to answer a question,
// and leave; the lines are in the ledger afterwards. A question that was up
// when the signal came (delete, replace, carry over, open a protected ledger)
// gets the answer that changes nothing: the data root stays as it was.
//
// The program's process is this test program started again on the case's
// child test, which starts the program on its own registrations, types
// through Qt events, tells the parent it is ready and runs the message loop.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "accounts/basKouza.h"
#include "bankbook/KouzaBook.h"
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouCols.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitou.h"
#include "data/basSuitouFile.h"
#include "data/basViewState.h"
#include "entry/frmSuitouSet.h"
#include "lifecycle/frmBackup.h"
#include "lifecycle/frmDatInit.h"
#include "lifecycle/frmNendSime.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/forms/FileLists.h"
#include "platform/records/RecordManager.h"
#include "shell/basIni.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/LedgerFiles.h"
#include "tests/support/ProgramScreen.h"
#include "utility/frmDataVerup.h"

extern char** environ;

namespace sessionendtest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChildVar = "LEDGRIX_SESSION_CHILD";
constexpr const char* kQuestionVar = "LEDGRIX_QUESTION_CHILD";
constexpr int kReadyFd = 200;

enum class Book { Cash, Bank };

struct Case {
    const char* name;
    Book book;
    int signo;
    bool askFirst;     // the save mode that asks before saving
    bool closedFirst;  // the user closed the program: its save question is up
};

const Case kCases[] = {
    {"cash-book-asking-sigterm", Book::Cash, SIGTERM, true, false},
    {"cash-book-saving-sighup", Book::Cash, SIGHUP, false, false},
    {"bank-book-asking-sigterm", Book::Bank, SIGTERM, true, false},
    {"cash-book-question-up-sighup", Book::Cash, SIGHUP, true, true},
    {"bank-book-question-up-sigterm", Book::Bank, SIGTERM, true, true},
};

constexpr int32_t kAmounts[] = {1500, 2700};

std::string scratchRoot() {
    const char* base = std::getenv("LEDGRIX_TEST_TMP");
    return base != nullptr ? base : "/tmp";
}

std::string folderOf(const Case& c) {
    return std::string("session-end-") + c.name;
}

// ---- The program's process ------------------------------------------------------------------

int childCase() {
    const char* v = std::getenv(kChildVar);
    return v == nullptr ? -1 : std::atoi(v);
}

class SessionEndChild : public testsupport::ProgramScreen {
  protected:
    SessionEndChild()
        : ProgramScreen(folderOf(kCases[childCase() < 0 ? 0 : childCase()])),
          case_(kCases[childCase() < 0 ? 0 : childCase()]) {}

    void SetUp() override {
        if (childCase() < 0) GTEST_SKIP() << "runs only in the process the parent starts";
        ProgramScreen::SetUp();
        writeText(ledger() / "suitou.ini",
                  std::string("[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n") +
                      "[出納帳の保存]\r\nモード=" + (case_.askFirst ? "1" : "0") + "\r\n");
        seedFood();
        accounts::KouzaRec bank;
        bank.code = 1;
        bank.name = "普通預金";
        seedAccounts({bank});
    }
    void TearDown() override {
        if (childCase() >= 0) ProgramScreen::TearDown();
    }

    void clickCellOf(forms::FlexGrid& grid, int32_t row, int32_t col) {
        const forms::CellBox box = grid.cellRect(row, col);
        qtui::testing::clickInWindow(viewOf(grid),
                                     {(box.left + box.width / 2) / forms::kTwipsPerPixel,
                                      (box.top + box.height / 2) / forms::kTwipsPerPixel});
    }
    void typeCashLine(cashbook::frmSuitouG& book, int32_t row, int32_t amount) {
        using cashbook::ColOf;
        using cashbook::Item;
        clickCellOf(book.grdSuitou, row, ColOf(Item::Himoku));
        type("食費");
        key(Qt::Key_Return);
        type(QString::number(amount));
        key(Qt::Key_Return);
        ASSERT_EQ(book.grdSuitou.textMatrix(row, ColOf(Item::Sisyutu)),
                  rt::Format(amount, "###,###,##0"));
    }
    void typeBankLine(bankbook::frmSuitouK& book, int32_t row, int32_t amount) {
        using bankbook::Col;
        clickCellOf(book.grdSuitou, row, bankbook::ColOf(Col::Himoku));
        type("食費");
        key(Qt::Key_Return);
        type(QString::number(amount));
        key(Qt::Key_Return);
        clickCellOf(book.grdSuitou, row, bankbook::ColOf(Col::Kouza));
        type("普通預金");
        key(Qt::Key_Return);
        key(Qt::Key_Escape);
        ASSERT_EQ(rt::Trim(book.grdSuitou.textMatrix(row, bankbook::ColOf(Col::Kouza))),
                  "普通預金");
    }

    const Case& case_;
};

TEST_F(SessionEndChild, TypesLinesAndRunsUntilTheSessionEnds) {
    openFromLedgerChoice();
    ASSERT_NE(shell::gFrmMain, nullptr);
    // As the program's own start connects it: the end of the run ends the loop.
    kakeibo_->KakeiboEnd.connect([] { forms::runtime().end(); });
    if (case_.book == Book::Cash) {
        auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
        ASSERT_NE(book, nullptr);
        qtui::testing::settle(100);
        for (int i = 0; i < 2; ++i)
            ASSERT_NO_FATAL_FAILURE(typeCashLine(*book, i + 1, kAmounts[i]));
    } else {
        clickControl(shell::gFrmMain->ImgMainTabIcon(1));
        auto* book = findForm<bankbook::frmSuitouK>("frmSuitouK");
        ASSERT_NE(book, nullptr);
        clickControl(book->optInputMode(0));
        for (int i = 0; i < 2; ++i)
            ASSERT_NO_FATAL_FAILURE(typeBankLine(*book, i + 1, kAmounts[i]));
    }
    ASSERT_EQ(data::gSuitouHenkou[case_.book == Book::Cash ? 1 : 2], 1) << "nothing saved yet";
    backend_->endSessionOnSignals();
    auto tellReady = [] {
        const char ready = 'R';
        if (::write(kReadyFd, &ready, 1) != 1) ::_exit(2);
        ::close(kReadyFd);
    };
    if (case_.closedFirst) {
        qtui::testing::whenReady(
            [] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    auto* box = qobject_cast<QMessageBox*>(w);
                    if (box != nullptr && box->isVisible() &&
                        box->text().contains(QString::fromUtf8("変更内容を保存しますか")))
                        return true;
                }
                return false;
            },
            tellReady);
        // The main window's close box, as the window system sends it.
        QTimer::singleShot(0, [this] { backend_->windowOf(*shell::gFrmMain)->window()->close(); });
    } else {
        // From the loop: a signal that comes before it runs ends the process.
        QTimer::singleShot(0, tellReady);
    }
    const int code = backend_->exec();
    std::fflush(nullptr);
    // The process ends as the program's main does when its loop returns.
    ::_exit(code);
}

// ---- The parent -------------------------------------------------------------------------------

// The amounts of every line stored in the ledger folder's yearly line files.
std::multiset<int32_t> storedAmounts(const fs::path& ledger) {
    std::multiset<int32_t> amounts;
    for (const auto& e : fs::directory_iterator(ledger)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("suitou", 0) != 0 || e.path().extension() != ".dat") continue;
        btr::PosBlock pos;
        btr::KeyBuf key;
        std::memset(key.data(), ' ', btr::KeyBuf::kKeyBytes);
        const std::string path = e.path().string();
        std::memcpy(key.data(), path.data(),
                    std::min<std::size_t>(path.size(), btr::KeyBuf::kKeyBytes));
        uint8_t owner[sizeof data::gOwnerName];
        std::memcpy(owner, data::gOwnerName, sizeof owner);
        uint32_t len = sizeof owner;
        const int16_t opened = btr::BTRV(btr::kOpOpen, pos, owner, len, key, 0, 0);
        EXPECT_EQ(opened, btr::kOk) << path;
        if (opened != btr::kOk) continue;
        data::SuitouRec rec{};
        len = static_cast<uint32_t>(rec.size());
        for (int16_t st = btr::BTRV(btr::kOpGetFirst, pos, rec.data(), len, key, 0, 0);
             st == btr::kOk; st = btr::BTRV(btr::kOpGetNext, pos, rec.data(), len, key, 0, 0)) {
            amounts.insert(data::getI32(rec.data(), data::suitou_rec::kAmount));
            len = static_cast<uint32_t>(rec.size());
        }
        len = 0;
        btr::BTRV(btr::kOpClose, pos, nullptr, len, key, 0, 0);
    }
    return amounts;
}

// The child's environment: this one with the case named, and without what
// would make the child run another test's share or write this one's report.
std::vector<std::string> childEnvironment(const char* var, int index) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string item = *e;
        if (item.rfind("GTEST_", 0) == 0 || item.rfind(kChildVar, 0) == 0 ||
            item.rfind(kQuestionVar, 0) == 0)
            continue;
        env.push_back(item);
    }
    env.push_back(std::string(var) + "=" + std::to_string(index));
    return env;
}

struct ChildEnd {
    bool ready = false;  // the child said it was where the signal is to find it
    int status = 0;      // waitpid's
};

// Starts this test program again on the child test, sends it the signal once
// it says it is ready and waits for it to end.
ChildEnd runChild(const char* var, int index, const char* filter, int signo) {
    ChildEnd end;
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe2";
        return end;
    }
    const std::vector<std::string> envText = childEnvironment(var, index);
    std::vector<char*> envp;
    for (const std::string& s : envText) envp.push_back(const_cast<char*>(s.c_str()));
    envp.push_back(nullptr);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string filterArg = std::string("--gtest_filter=") + filter;
    char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filterArg.c_str()), nullptr};
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "fork";
        return end;
    }
    if (child == 0) {
        ::dup2(ready[1], kReadyFd);
        ::execve(self.c_str(), argv, envp.data());
        ::_exit(127);
    }
    ::close(ready[1]);
    // However loaded the machine, the child gets there or ends.
    pollfd wait{ready[0], POLLIN, 0};
    char byte = 0;
    end.ready = ::poll(&wait, 1, 300000) == 1 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    if (end.ready) ::kill(child, signo);
    EXPECT_EQ(::waitpid(child, &end.status, 0), child);
    return end;
}

// A gtest name of a case: its own, with the dashes gtest does not take.
template <class C>
std::string caseName(const ::testing::TestParamInfo<int>& info, const C& cases) {
    std::string name = cases[info.param].name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// One test a case, each a program run of its own: the shards of the test
// program share them out.
class SessionEnd : public ::testing::TestWithParam<int> {};

TEST_P(SessionEnd, ASignalThatEndsTheSessionKeepsTheLinesTypedInEveryBook) {
    if (childCase() >= 0 || std::getenv(kQuestionVar) != nullptr) GTEST_SKIP();
    const int index = GetParam();
    const Case& c = kCases[index];
    const ChildEnd end = runChild(kChildVar, index, "SessionEndChild.*", c.signo);
    ASSERT_TRUE(end.ready) << "the program never got its lines typed";
    ASSERT_TRUE(WIFEXITED(end.status)) << "ended by signal " << WTERMSIG(end.status);
    EXPECT_EQ(WEXITSTATUS(end.status), 0);
    const fs::path ledger =
        fs::path(scratchRoot()) / folderOf(c) / "root/NubData5/kakeibo/kakeibo1";
    const std::multiset<int32_t> stored = storedAmounts(ledger);
    for (int32_t amount : kAmounts) EXPECT_EQ(stored.count(amount), 1u) << amount;
}

INSTANTIATE_TEST_SUITE_P(EveryBook, SessionEnd,
                         ::testing::Range(0, static_cast<int>(std::size(kCases))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return caseName(info, kCases);
                         });

// ---- A question up when the session ends ------------------------------------------------------

// What the user had started when the signal came: the question of a window
// whose yes deletes, replaces, carries over or opens data.
enum class Ask {
    ClearAllYears,  // データの初期化, every year and the settings
    ClearOneYear,   // データの初期化, one year
    CarryOver,      // 次年度繰越 onto a next year's file that is there
    Backup,         // バックアップ
    Restore,        // 復元 over the ledger
    TakeOver,       // 旧バージョンデータの引継ぎ over the ledgers there are
    Password,       // the prompt of a protected ledger chosen at the start
};

struct Question {
    const char* name;
    Ask ask;
    const char* text;  // a part of the question's text (none for the prompt)
    int signo;
};

const Question kQuestions[] = {
    {"clear-all-sigterm", Ask::ClearAllYears, "すべての年度の出納帳データと設定データを削除",
     SIGTERM},
    {"clear-all-sighup", Ask::ClearAllYears, "すべての年度の出納帳データと設定データを削除",
     SIGHUP},
    {"clear-year-sigterm", Ask::ClearOneYear, "年度の出納帳データを初期化します", SIGTERM},
    {"clear-year-sighup", Ask::ClearOneYear, "年度の出納帳データを初期化します", SIGHUP},
    {"carry-over-sigterm", Ask::CarryOver, "既に次年度のデータが存在します", SIGTERM},
    {"carry-over-sighup", Ask::CarryOver, "既に次年度のデータが存在します", SIGHUP},
    {"backup-sigterm", Ask::Backup, "バックアップファイルを作成します", SIGTERM},
    {"backup-sighup", Ask::Backup, "バックアップファイルを作成します", SIGHUP},
    {"restore-sigterm", Ask::Restore, "バックアックデータに置き換えます", SIGTERM},
    {"restore-sighup", Ask::Restore, "バックアックデータに置き換えます", SIGHUP},
    {"take-over-sigterm", Ask::TakeOver, "旧バージョンのデータに置き換わります", SIGTERM},
    {"take-over-sighup", Ask::TakeOver, "旧バージョンのデータに置き換わります", SIGHUP},
    {"password-sigterm", Ask::Password, nullptr, SIGTERM},
    {"password-sighup", Ask::Password, nullptr, SIGHUP},
};

// The child's exit code when it opened the protected ledger.
constexpr int kOpenedLedger = 3;

int questionCase() {
    const char* v = std::getenv(kQuestionVar);
    return v == nullptr ? -1 : std::atoi(v);
}

std::string folderOf(const Question& q) {
    return std::string("session-question-") + q.name;
}

// Every file under the folder with a digest of its bytes.
std::map<std::string, std::uint64_t> digestOf(const fs::path& folder) {
    std::map<std::string, std::uint64_t> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::uint64_t h = 1469598103934665603ull;
        for (char ch; in.get(ch);) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
        files[fs::relative(e.path(), folder).string()] = h;
    }
    return files;
}

// What any end of the program writes as its windows close: their places
// and choices (*.ini), the day of the last run, the record of the files
// already checked. No ledger data is among them.
bool writtenAtEveryEnd(const std::string& name) {
    const fs::path p(name);
    return p.extension() == ".ini" || p.filename() == "PullDate.txt" ||
           name.rfind(".ledgrix/", 0) == 0;
}

// A job's files staged beside the data while it waits for its question
// ("switch-*"): a job the user declined takes them away again.
bool staged(const std::string& name) {
    for (const auto& part : fs::path(name))
        if (part.string().rfind("switch-", 0) == 0) return true;
    return false;
}

void writeDigest(const fs::path& file, const std::map<std::string, std::uint64_t>& files) {
    std::ofstream out(file);
    for (const auto& [name, h] : files) out << h << ' ' << name << '\n';
}

std::map<std::string, std::uint64_t> readDigest(const fs::path& file) {
    std::map<std::string, std::uint64_t> files;
    std::ifstream in(file);
    std::uint64_t h = 0;
    std::string name;
    while (in >> h && std::getline(in >> std::ws, name)) files[name] = h;
    return files;
}

class SessionQuestionChild : public testsupport::ProgramScreen {
  protected:
    SessionQuestionChild()
        : ProgramScreen(folderOf(kQuestions[questionCase() < 0 ? 0 : questionCase()])),
          case_(kQuestions[questionCase() < 0 ? 0 : questionCase()]) {
        if (case_.ask == Ask::Password) password_ = "pw";
    }

    void SetUp() override {
        if (questionCase() < 0) GTEST_SKIP() << "runs only in the process the parent starts";
        ProgramScreen::SetUp();
        writeText(ledger() / "nendo.ini", "[年度]\r\n年度=2002\r\n");
        writeText(ledger() / "suitou.ini", "[出納帳]\r\n表示=0\r\n入力モード=0\r\n");
        forms::setDriveRoots({scratch() + "root/"});
        data::gKakeiboPath = ledger().string() + "/";
        testsupport::WriteYearStart(2002);
        addLine(1, 1200);
    }
    void TearDown() override {
        if (questionCase() >= 0) ProgramScreen::TearDown();
        forms::setDriveRoots({});
    }

    // A stored cash line of 2002-04-02.
    void addLine(int16_t seqNo, int32_t amount) {
        data::gKakeiboPath = ledger().string() + "/";
        data::OpenSuitou();
        data::SuitouLine line;
        line.date = rt::DateSerial(2002, 4, 2);
        line.seqNo = seqNo;
        line.kind = 1;
        line.code1 = 1;
        line.amount = amount;
        line.cashFlg = 1;
        data::WriteSuitou(line);
        ASSERT_EQ(data::gBtrStat, 0);
        data::CloseSuitou();
    }

    bool questionUp() const {
        if (case_.text == nullptr) {
            forms::Form* prompt = forms::runtime().findForm("frmPassword");
            return prompt != nullptr && prompt->visible();
        }
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box != nullptr && box->isVisible() &&
                box->text().contains(QString::fromUtf8(case_.text)))
                return true;
        }
        return false;
    }

    // Opens the settings hub from the cash book; the action returned presses
    // one of its buttons and, once the window behind it is up, runs use
    // inside its modal loop.
    std::function<void()> fromHub(std::int16_t button, const char* window,
                                  std::function<void(forms::Form&)> use) {
        startOnCashBook();
        if (book_ == nullptr) ::_exit(2);
        kakeibo_->KakeiboEnd.connect([] { forms::runtime().end(); });
        clickInWindow(book_->imgToolIcon(2));
        if (!entry::theSuitouSet().visible()) ::_exit(2);
        return [this, button, window, use] {
            whenShown(window, use);
            clickInWindow(entry::theSuitouSet().Btn(button));
        };
    }
    lifecycle::frmBackup& backupWindow() {
        ledgrix::RegisterSubsystems();
        kakeibo_ = std::make_unique<shell::clsKakeibo>();
        kakeibo_->BackupEnd.connect([] { forms::runtime().end(); });
        kakeibo_->BackUpShow();
        auto* window = findForm<lifecycle::frmBackup>("frmBackup");
        if (window == nullptr) ::_exit(2);
        return *window;
    }

    // The take-over window of the utility program, on a folder of an older
    // version that holds one ledger: a copy of this one's year.
    std::function<void()> takeOver() {
        const std::string old = scratch() + "old/";
        fs::create_directories(old + "data/k2");
        fs::copy_file(ledger() / "suitou02.dat", old + "data/k2/SUITOU02.DAT");
        writeText(old + "data/k2/NENDO.INI", "[年度]\r\n年度=2002\r\n");
        // The older version's registry, written where the current one lies
        // and then moved there.
        const std::string registry = scratch() + "root/NubData5/kakeibo/kankyou.dat";
        fs::rename(registry, registry + ".now");
        data::KankyouRec rec;
        rec.kakeiNo = 2;
        rec.name = "旧2";
        rec.folder = old + "data/k2";
        data::OpenKankyou();
        data::PackKankyou(rec, data::gKankyouBlk.Rec);
        if (data::WriteKankyou().failed()) ::_exit(2);
        data::CloseKankyou();
        fs::rename(registry, old + "kankyou.dat");
        fs::rename(registry + ".now", registry);
        shell::gComPath = "com/";
        fs::create_directories(scratch() + "root/NubData5/com");

        ledgrix::RegisterSubsystems();
        verup_ = std::make_unique<utility::frmDataVerup>();
        utility::frmDataVerup& w = *verup_;
        // The window is the utility program's last: its close ends the run.
        w.Unload.connect([](std::int16_t&) { forms::runtime().end(); });
        w.show(forms::kModeless);
        w.Dir1.setPath(old);
        clickControl(w.optVer(2), {8, 8});
        clickControl(w.optKoumoku(1), {8, 8});
        if (!w.optVer(2).value() || !w.optKoumoku(1).value()) ::_exit(2);
        return [this] { clickInWindow(verup_->cmdEdit(0)); };
    }

    // Starts the program where the case's question is one click away; the
    // action returned makes that click, and returns once it has been answered.
    std::function<void()> prepare() {
        switch (case_.ask) {
            case Ask::ClearAllYears:
            case Ask::ClearOneYear:
                return fromHub(11, "frmDatInit", [this](forms::Form& f) {
                    auto& w = dynamic_cast<lifecycle::frmDatInit&>(f);
                    if (case_.ask == Ask::ClearAllYears) clickInWindow(w.opt(1));
                    clickInWindow(w.CmdInst);
                });
            case Ask::CarryOver:
                return fromHub(12, "frmNendSime", [this](forms::Form& f) {
                    // The next year's file is there: the question is whether to keep it.
                    fs::copy_file(ledger() / "suitou02.dat", ledger() / "suitou03.dat");
                    clickInWindow(dynamic_cast<lifecycle::frmNendSime&>(f).Btn(0));
                });
            case Ask::Backup: {
                lifecycle::frmBackup& w = backupWindow();
                return [this, &w] { clickInWindow(w.cmdOk); };
            }
            case Ask::Restore: {
                lifecycle::frmBackup& w = backupWindow();
                {
                    qtui::testing::Boxes boxes;
                    boxes.expect("OK");
                    boxes.expect("OK");
                    clickInWindow(w.cmdOk);
                    if (boxes.pending()) ::_exit(2);
                }
                // A line stored after the backup, which a restore would take away.
                addLine(2, 3400);
                clickControl(w.tabBackup, tabCaption(w.tabBackup, 1));
                if (w.fileList.listCount() != 1) ::_exit(2);
                clickControl(w.fileList, {20, 8});
                clickControl(w.optRec(0), {8, 8});
                return [this, &w] { clickInWindow(w.cmdOk); };
            }
            case Ask::TakeOver:
                return takeOver();
            case Ask::Password:
                ledgrix::RegisterSubsystems();
                kakeibo_ = std::make_unique<shell::clsKakeibo>();
                kakeibo_->KakeiboEnd.connect([] { forms::runtime().end(); });
                kakeibo_->MainShow();
                if (shell::gFrmSelec == nullptr) ::_exit(2);
                shell::gFrmSelec->lstKName.setListIndex(0);
                return [this] { clickInWindow(shell::gFrmSelec->btn(0)); };
        }
        return {};
    }
    // The pixel over the caption of a tab.
    static QPoint tabCaption(const forms::TabStrip& tabs, int tab) {
        for (float x = 0; x < tabs.width(); x += 30)
            if (tabs.tabAt(x, 150) == tab) return {static_cast<int>(x / 15) + 4, 10};
        return {};
    }

    const Question& case_;
    std::unique_ptr<utility::frmDataVerup> verup_;
};

TEST_F(SessionQuestionChild, AsksAndRunsUntilTheSessionEnds) {
    backend_->endSessionOnSignals();
    // With the question up, the data root as it stands is written down beside
    // it, and the parent told to send the signal.
    qtui::testing::whenReady([this] { return questionUp(); },
                             [this] {
                                 writeDigest(tmp_ / "before.txt", digestOf(tmp_ / "root"));
                                 const char ready = 'R';
                                 if (::write(kReadyFd, &ready, 1) != 1) ::_exit(2);
                                 ::close(kReadyFd);
                             });
    const std::function<void()> ask = prepare();
    if (HasFatalFailure()) ::_exit(2);
    QTimer::singleShot(0, ask);
    const int code = backend_->exec();
    std::fflush(nullptr);
    const bool opened = !shell::gSuitouIni.empty();
    ::_exit(code != 0 ? code : (case_.ask == Ask::Password && opened ? kOpenedLedger : 0));
}

class SessionEndQuestion : public ::testing::TestWithParam<int> {};

TEST_P(SessionEndQuestion, AQuestionUpWhenTheSessionEndsChangesNothing) {
    if (childCase() >= 0 || questionCase() >= 0) GTEST_SKIP();
    const int index = GetParam();
    const Question& q = kQuestions[index];
    const ChildEnd end = runChild(kQuestionVar, index, "SessionQuestionChild.*", q.signo);
    ASSERT_TRUE(end.ready) << "the question never came up";
    ASSERT_TRUE(WIFEXITED(end.status)) << "ended by signal " << WTERMSIG(end.status);
    EXPECT_NE(WEXITSTATUS(end.status), kOpenedLedger) << "the protected ledger was opened";
    EXPECT_EQ(WEXITSTATUS(end.status), 0);
    const fs::path folder = fs::path(scratchRoot()) / folderOf(q);
    const auto before = readDigest(folder / "before.txt");
    const auto after = digestOf(folder / "root");
    ASSERT_FALSE(before.empty());
    for (const auto& [name, h] : before) {
        const auto found = after.find(name);
        if (found == after.end() && !staged(name))
            ADD_FAILURE() << name << " is gone";
        else if (found == after.end())
            continue;
        else if (found->second != h && !writtenAtEveryEnd(name))
            ADD_FAILURE() << name << " changed";
    }
    for (const auto& [name, h] : after)
        if (before.count(name) == 0 && !writtenAtEveryEnd(name)) ADD_FAILURE() << name << " is new";
}

INSTANTIATE_TEST_SUITE_P(EveryQuestion, SessionEndQuestion,
                         ::testing::Range(0, static_cast<int>(std::size(kQuestions))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return caseName(info, kQuestions);
                         });

}  // namespace
}  // namespace sessionendtest
