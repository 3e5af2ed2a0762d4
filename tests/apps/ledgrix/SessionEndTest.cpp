// A session that ends by a signal (a logout or a shutdown without a session
// manager): the program runs in a process of its own, lines are typed into a
// book and not saved, then the process gets SIGTERM or SIGHUP. It must close
// its windows as their close boxes do, with nobody there to answer a question,
// and leave; the lines are in the ledger afterwards.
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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "accounts/basKouza.h"
#include "bankbook/KouzaBook.h"
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouCols.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basSuitou.h"
#include "data/basViewState.h"
#include "platform/base/Bytes.h"
#include "platform/base/Format.h"
#include "platform/records/RecordManager.h"
#include "tests/support/ProgramScreen.h"

extern char** environ;

namespace sessionendtest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChildVar = "LEDGRIX_SESSION_CHILD";
constexpr int kReadyFd = 200;

enum class Book { Cash, Bank };

struct Case {
    const char* name;
    Book book;
    int signo;
    bool askFirst;  // the save mode that asks before saving
};

const Case kCases[] = {
    {"cash-book-asking-sigterm", Book::Cash, SIGTERM, true},
    {"cash-book-saving-sighup", Book::Cash, SIGHUP, false},
    {"bank-book-asking-sigterm", Book::Bank, SIGTERM, true},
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
    const char ready = 'R';
    ASSERT_EQ(::write(kReadyFd, &ready, 1), 1);
    ::close(kReadyFd);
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
std::vector<std::string> childEnvironment(int index) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string item = *e;
        if (item.rfind("GTEST_", 0) == 0 || item.rfind(kChildVar, 0) == 0) continue;
        env.push_back(item);
    }
    env.push_back(std::string(kChildVar) + "=" + std::to_string(index));
    return env;
}

TEST(SessionEnd, ASignalThatEndsTheSessionKeepsTheLinesTypedInEveryBook) {
    if (childCase() >= 0) GTEST_SKIP();
    for (int index = 0; index < static_cast<int>(std::size(kCases)); ++index) {
        const Case& c = kCases[index];
        SCOPED_TRACE(c.name);
        int ready[2];
        ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
        const std::vector<std::string> envText = childEnvironment(index);
        std::vector<char*> envp;
        for (const std::string& s : envText) envp.push_back(const_cast<char*>(s.c_str()));
        envp.push_back(nullptr);
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        const std::string filter = "--gtest_filter=SessionEndChild.*";
        char* argv[] = {const_cast<char*>(self.c_str()), const_cast<char*>(filter.c_str()),
                        nullptr};
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(ready[1], kReadyFd);
            ::execve(self.c_str(), argv, envp.data());
            ::_exit(127);
        }
        ::close(ready[1]);
        // However loaded the machine, the child gets there or ends.
        pollfd wait{ready[0], POLLIN, 0};
        char byte = 0;
        const bool up = ::poll(&wait, 1, 300000) == 1 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        if (up) ::kill(child, c.signo);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(up) << "the program never got its lines typed";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const fs::path ledger =
            fs::path(scratchRoot()) / folderOf(c) / "root/NubData5/kakeibo/kakeibo1";
        const std::multiset<int32_t> stored = storedAmounts(ledger);
        for (int32_t amount : kAmounts) EXPECT_EQ(stored.count(amount), 1u) << amount;
    }
}

}  // namespace
}  // namespace sessionendtest
