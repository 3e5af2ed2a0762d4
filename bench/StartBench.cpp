// Start to first window, as a user meets it, on a ledger of one year of
// 36,500 lines (100 a day) and on one four times the size: four such years,
// the open one the same. A ledger grows by its years; the first window shows
// the open year's month, the same in both, so the start should not grow.
//
// Program side: this executable run afresh (fork and exec) as the ledger
// program starts: the same application set-up, bus, session handling and
// registrations as its main, then the automation class's normal start, which
// opens the current ledger's year and shows the main window with the cash
// book (this month, its default view), with the program's icon set as its
// main sets it. Timed from the fork until the first window has been
// painted; the child then ends the run as a session end does
// (SIGTERM), so that its files close as a user's end closes them, and only
// then does the next round begin. One start before the clock, as the user's
// last run, so that the ledger stands as a program that closed it left it.
// Reference side: start_month_plain, a plain Qt program that does the
// start's work with plain SQLite (the balance carried in, the month's cash
// lines with their names in a table; see StartMonthPlain.cpp), on a copy of
// the ledger's lines the first start writes, timed the same way from the
// fork until its window has been painted.
// The two alternate, and the median of the per-pair ratios is held against
// the goal, for each size; the ratio of the program's start on the larger
// ledger to that on the smaller one is shown beside them.
#include <QApplication>
#include <QTimer>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "apps/ledgrix/ProgramIcon.h"
#include "apps/ledgrix/Subsystems.h"
#include "bench/BenchSupport.h"
#include "bench/FirstPaint.h"
#include "bench/StartLedger.h"
#include "cashbook/SuitouBook.h"
#include "cashbook/frmSuitouG.h"
#include "data/NendoSwitch.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitouFile.h"
#include "platform/base/Date.h"
#include "platform/forms/Runtime.h"
#include "platform/qt/EventLoop.h"
#include "platform/qt/ImageFiles.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/SessionBus.h"
#include "platform/records/RecordManager.h"
#include "platform/sys/Bus.h"
#include "platform/sys/Paths.h"
#include "platform/sys/StartHeap.h"
#include "shell/basMain.h"
#include "shell/clsKakeibo.h"
#include "shell/frmMain.h"

namespace {

namespace fs = std::filesystem;

// A start's time swings by a fifth from one run to the next on a shared
// machine, the plain program's less: enough pairs that the median holds.
constexpr int kPairs = 21;
constexpr double kGoal = 1.3;
constexpr int16_t kCategories = 100;
constexpr int16_t kAccounts = 4;
constexpr const char* kRole = "LEDGRIX_BENCH_START_ROLE";
constexpr const char* kFill = "LEDGRIX_BENCH_START_FILL";
constexpr const char* kPlain = "LEDGRIX_BENCH_START_PLAIN";
constexpr const char* kShown = "LEDGRIX_BENCH_START_SHOWN";

// What the cash book shows once its window is on the screen, written where
// kShown names (bench/StartMonthPlain.cpp writes its table the same way):
// a row per line, its date as month/day, its category, its income and its
// expense, then the balance. The bench holds the two against each other.
bool writeShown(const cashbook::frmSuitouG& book) {
    const char* path = std::getenv(kShown);
    if (path == nullptr) return true;
    using cashbook::ColOf;
    using cashbook::Item;
    std::string shown;
    for (int32_t i = 1; i <= book.mLineCnt; ++i) {
        if (book.mLines[static_cast<std::size_t>(i)].code1 == 0) continue;
        const auto cell = [&](Item item) { return book.grdSuitou.textMatrix(i, ColOf(item)); };
        shown += cell(Item::Tuki) + "/" + cell(Item::Hiduke) + "\t" + cell(Item::Himoku) + "\t" +
                 cell(Item::Syunyu) + "\t" + cell(Item::Sisyutu) + "\n";
    }
    shown += "残高\t" + book.lblZandaka.caption() + "\n";
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return false;
    const bool whole = std::fwrite(shown.data(), 1, shown.size(), f) == shown.size();
    return std::fclose(f) == 0 && whole;
}

// 100 lines a day over the whole open year and the years-1 before it: one
// in ten an income, one in seven on an account, the rest cash.
void fillYears(int years) {
    const auto fill = [](int32_t first, int32_t days, uint32_t seed) {
        data::OpenSuitou();
        btr::beginTransaction();
        bench::WriteSpreadLines(first, days, days * 100, seed, [](data::SuitouLine& l, uint32_t r) {
            l.kind = static_cast<int16_t>(r % 10 == 0 ? 0 : 1);
            l.code1 = l.kind == 0 ? int16_t{1} : static_cast<int16_t>(1 + r / 10 % kCategories);
            l.amount = static_cast<int32_t>(100 + r % 5000);
            l.cashFlg = 1;
            if (r % 7 == 0) {
                l.cashFlg = 0;
                l.kouzaFlg = 1;
                l.kouzaCode = static_cast<int16_t>(1 + r % kAccounts);
            }
        });
        btr::endTransaction();
    };
    const int16_t open = data::gNendo;
    for (int16_t nendo = static_cast<int16_t>(open - years + 1); nendo < open; ++nendo) {
        data::NendoSwitch year(nendo);
        data::OpenStart();
        data::PackStart({nendo, nendo, data::gStartMonth, data::gStartDay}, data::gStartBlk.Rec);
        data::WriteStart();
        const int32_t first = rt::DateSerial(nendo, data::gStartMonth, data::gStartDay);
        fill(first, rt::DateSerial(nendo + 1, data::gStartMonth, data::gStartDay) - first,
             static_cast<uint32_t>(nendo));
    }
    const int32_t first = data::gKikanTbl[0].first;
    fill(first, data::gKikanTbl[11].last - first + 1, 4242);
}

// The open year's lines and the names the cash book shows, as a plain
// SQLite program keeps them, for the reference: a row per line in columns
// under an index on what the month's view reads, the categories by code, and
// the range of the month the program showed.
bool writePlainLedger(const std::string& path, int32_t first, int32_t last) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db,
                           "PRAGMA journal_mode = OFF; BEGIN;"
                           " CREATE TABLE line(date INTEGER, seq INTEGER, kind INTEGER,"
                           " code1 INTEGER, amount INTEGER, cash INTEGER, account INTEGER,"
                           " remarks TEXT);"
                           " CREATE INDEX line_cash ON line(cash, date, seq);"
                           " CREATE TABLE category(kind INTEGER, code INTEGER, name TEXT,"
                           " PRIMARY KEY(kind, code));"
                           " CREATE TABLE shown(first INTEGER, last INTEGER);",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* s = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO line VALUES(?, ?, ?, ?, ?, ?, ?, ?)", -1, &s,
                                  nullptr) == SQLITE_OK;
    data::OpenSuitou();
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 0;
    blk.KeyBuf.clear();
    data::putI32(blk.KeyBuf.data(), 0, data::gKikanTbl[0].first);
    for (data::ReadGeSuitou(); ok && data::gBtrStat == 0; data::ReadNxtSuitou()) {
        data::SuitouLine l;
        data::SuitouRecToLine(blk.Rec, l);
        const int64_t v[] = {l.date, l.seqNo, l.kind, l.code1, l.amount, l.cashFlg, l.kouzaCode};
        for (int i = 0; i < 7; ++i) sqlite3_bind_int64(s, i + 1, v[i]);
        sqlite3_bind_text(s, 8, l.bikou.data(), static_cast<int>(l.bikou.size()), SQLITE_STATIC);
        ok = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
    }
    data::gBtrStat = 0;
    sqlite3_finalize(s);
    std::string names = "INSERT INTO category VALUES(0, 1, '給与')";
    for (int16_t code = 1; code <= kCategories; ++code)
        names += ", (1, " + std::to_string(code) + ", '費目" + std::to_string(code) + "')";
    names += "; INSERT INTO shown VALUES(" + std::to_string(first) + ", " + std::to_string(last) +
             "); COMMIT;";
    ok = ok && sqlite3_exec(db, names.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    return sqlite3_close(db) == SQLITE_OK && ok;
}

// The program's start as its main makes it; fd hears one byte once the
// first window has been painted. With kFill set, the open year then gets
// that many years of lines. The run ends as a session end ends it.
int runProgram(int argc, char** argv, int fd) {
    sys::PrepareStartHeap();
    QApplication::setApplicationName(QStringLiteral("ledgrix"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.ledgrix.Ledgrix"));
    qtui::UseQtEventLoop();
    qtui::KeepOffAnAbsentSessionBus();
    QApplication app(argc, argv);
    sys::EnterStartHeap();
    qtui::holdDecodingAhead(true);
    bench::FirstPaint painted;
    ledgrix::UseProgramIcon("ledgrix");
    sys::SocketBus bus;
    sys::setBus(&bus);
    qtui::QtBackend backend;
    if (bus.listen([](const sys::BusMessage&) {})) backend.watchBus(bus);
    backend.endSessionOnSignals();
    ledgrix::RegisterSubsystems();
    shell::clsKakeibo kakeibo;
    kakeibo.KakeiboEnd.connect([] { forms::runtime().end(); });
    int code = 0;
    painted.then([&] {
        auto* book = forms::runtime().findForm("frmSuitouG");
        const bool shown = book != nullptr && book->visible() && shell::gFrmMain != nullptr &&
                           shell::gFrmMain->visible();
        const char byte = shown ? 'y' : 'n';
        const double cpu = bench::cpuSeconds();
        if (::write(fd, &byte, 1) != 1 || ::write(fd, &cpu, sizeof cpu) != sizeof cpu || !shown)
            code = 3;
        const auto* cash = dynamic_cast<const cashbook::frmSuitouG*>(book);
        if (shown && (cash == nullptr || !writeShown(*cash))) code = 6;
        sys::LeaveStartHeap();
        qtui::holdDecodingAhead(false);
        if (const char* fill = std::getenv(kFill); fill != nullptr && shown) {
            fillYears(std::atoi(fill));
            const auto* month = dynamic_cast<const cashbook::SuitouBook*>(book);
            const char* plain = std::getenv(kPlain);
            if (month == nullptr || plain == nullptr ||
                !writePlainLedger(plain, month->mFromDate, month->mToDate))
                code = 5;
        }
        ::kill(::getpid(), SIGTERM);
    });
    kakeibo.MainShow();
    if (kakeibo.ended()) return 4;
    backend.exec();
    sys::setBus(nullptr);
    return code;
}

// One start of program (this executable in the given role, or the plain
// program): seconds from the fork to the first window painted, and the CPU
// time the child had taken then (all its threads), or a wall time of -1 when
// the start failed or showed something else. Waits for the child's end.
bench::Sample timeStart(const std::string& program, const char* role, const fs::path& root,
                        const char* fill = nullptr) {
    const fs::path shown = root / (role != nullptr ? "shown-program.txt" : "shown-plain.txt");
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {-1, 0};
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        ::setenv("LEDGRIX_ROOT", root.c_str(), 1);
        ::setenv("LEDGRIX_BENCH_START_FD", std::to_string(pipeFds[1]).c_str(), 1);
        if (role != nullptr) ::setenv(kRole, role, 1);
        if (fill != nullptr) ::setenv(kFill, fill, 1);
        ::setenv(kPlain, (root / "plain.db").c_str(), 1);
        ::setenv(kShown, shown.c_str(), 1);
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char byte = 0;
    const bool heard = ::read(pipeFds[0], &byte, 1) == 1;
    const double took = bench::seconds(t0);
    double cpu = 0;
    const bool timed = heard && ::read(pipeFds[0], &cpu, sizeof cpu) == sizeof cpu;
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!heard || byte != 'y' || !ended || !timed) {
        std::printf("%s start: %s, exit status %d\n", role != nullptr ? role : program.c_str(),
                    heard ? (byte == 'y' ? "window shown" : "not the main window") : "no window",
                    status);
        return {-1, 0};
    }
    return {took, cpu};
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The window the program showed against the plain program's, as both wrote
// them: the same rows, and the same balance once the program's 円 is
// dropped. A start whose file is missing shows nothing.
bool sameShown(const fs::path& root) {
    const std::string program = contents(root / "shown-program.txt");
    std::string plain = contents(root / "shown-plain.txt");
    std::string expected = plain;
    const std::size_t balance = expected.rfind("残高\t");
    if (balance != std::string::npos && !expected.empty())
        expected.insert(expected.size() - 1, "円");
    if (program.empty() || program != expected) {
        std::printf("the windows differ: %zu bytes shown, %zu plain\n", program.size(),
                    plain.size());
        for (std::size_t at = 0; at < program.size() && at < expected.size(); ++at)
            if (program[at] != expected[at]) {
                const std::size_t from = at > 60 ? at - 60 : 0;
                std::printf("program: %s\nplain:   %s\n", program.substr(from, 120).c_str(),
                            expected.substr(from, 120).c_str());
                break;
            }
        return false;
    }
    fs::remove(root / "shown-program.txt");
    fs::remove(root / "shown-plain.txt");
    return true;
}

struct Size {
    const char* name;
    int years;
    fs::path root;
    bench::Pairs pairs;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    sys::setProgramFolder(LEDGRIX_PROGRAM_DIR);
    if (const char* role = std::getenv(kRole); role != nullptr) {
        const char* fd = std::getenv("LEDGRIX_BENCH_START_FD");
        return runProgram(argc, argv, fd != nullptr ? std::atoi(fd) : -1);
    }
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const std::string plain = (fs::path(self).parent_path() / "start_month_plain").string();
    Size sizes[] = {{"one year of 36,500 lines", 1, {}, {}},
                    {"four years of 36,500 lines", 4, {}, {}}};
    bool ok = true;
    for (Size& s : sizes) {
        s.root = fs::temp_directory_path() /
                 ("start-bench-" + std::to_string(::getpid()) + "-" + std::to_string(s.years));
        fs::remove_all(s.root);
        bench::WriteStartLedger(s.root, kCategories, kAccounts, false);
        const std::string years = std::to_string(s.years);
        ok = ok && timeStart(self, "program", s.root, years.c_str()).wall > 0 &&
             timeStart(self, "program", s.root).wall > 0 &&
             timeStart(plain, nullptr, s.root).wall > 0 && sameShown(s.root);
    }
    int result = ok ? 0 : 1;
    if (!ok)
        bench::ReportWrong("start to first window",
                           "a start failed, or the windows differed, before the clock");
    for (Size& s : sizes) {
        if (!ok) break;
        for (int round = 0; ok && (round < kPairs || (round < bench::kMostPairs * kPairs &&
                                                      bench::Unsteady(s.pairs, kGoal)));
             ++round) {
            bench::Sample a, b;
            if (round % 2 == 0) {
                a = timeStart(self, "program", s.root);
                b = timeStart(plain, nullptr, s.root);
            } else {
                b = timeStart(plain, nullptr, s.root);
                a = timeStart(self, "program", s.root);
            }
            if (a.wall <= 0 || b.wall <= 0 || !sameShown(s.root)) {
                bench::ReportWrong(std::string("start to first window, ") + s.name,
                                   a.wall <= 0 || b.wall <= 0
                                       ? "a start failed"
                                       : "the two windows show different months");
                ok = false;
                result = 1;
                break;
            }
            s.pairs.add(a, b);
        }
        if (ok && !bench::Report(std::string("start to first window, ") + s.name,
                                 "ledger program, start to its main window painted",
                                 "plain Qt program with plain SQLite, start to its month painted",
                                 s.pairs, kGoal))
            result = 1;
    }
    if (ok) {
        bench::Pairs growth;
        growth.program = sizes[1].pairs.program;
        growth.reference = sizes[0].pairs.program;
        for (std::size_t i = 0; i < growth.program.size() && i < growth.reference.size(); ++i)
            growth.ratio.push_back(growth.program[i] / growth.reference[i]);
        bench::ReportInfo("start, four years against one", "program start on four years",
                          "program start on one year", growth);
    }
    for (Size& s : sizes) fs::remove_all(s.root);
    return result;
}
