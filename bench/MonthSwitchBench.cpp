// The two books' month switch as a user meets it: a click on the month
// button of the real window (the program's own registrations, Qt offscreen)
// until the grid has been drawn, between two months of 3,000 lines late in a
// fiscal year of 36,000 cash and 36,000 account lines. The reference is a
// bare QTableView over a model of the same rows, names and sums (the bank
// book's running balances included), as a Qt programmer would write the
// screen: the month's lines read with plain SQLite from a copy of the year
// (made untimed, bench/PlainLedger.h) by an index of its own in the book's
// order into the model, which makes a cell's text with plain code when the
// view asks for it; names from vectors by code and what came before the
// month from month totals, all made before the clock starts. Both books
// show the same summary pane beside the month: the reference reads every line
// of the month (cash and account lines alike) by the date and shows each
// expense category's sum, budget and remainder in a second table view, and
// the totals above and below them in labels. Each month both show is held
// against the other cell by cell, the pane's included.
// The two alternate, and the median of the per-pair ratios is held against
// the goal. Then the memory with a month open (see measureMemory); the exit
// code says whether every goal was met.
#include <QAbstractTableModel>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/ledgrix/Subsystems.h"
#include "bankbook/KouzaBook.h"
#include "bankbook/frmSuitouK.h"
#include "bench/BenchSupport.h"
#include "bench/PlainLedger.h"
#include "bench/PlainText.h"
#include "bench/StartLedger.h"
#include "cashbook/SuitouBook.h"
#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "categories/basHimoku.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/forms/Runtime.h"
#include "platform/qt/QtBackend.h"
#include "platform/records/RecordManager.h"
#include "platform/sys/Paths.h"
#include "shell/basIni.h"
#include "shell/basMain.h"
#include "shell/basString.h"
#include "shell/clsKakeibo.h"
#include "shell/frmMain.h"
#include "shell/frmSelec.h"
#include "tests/support/Ledgers.h"
#include "tests/support/sys/RecordingBus.h"

namespace {

namespace fs = std::filesystem;
using cashbook::ColOf;
using cashbook::Item;

constexpr int kMonthLines = 3000;
constexpr int16_t kCategories = 100;
constexpr int16_t kAccounts = 4;
constexpr int kPairs = bench::kSteadyPairs;
// The month each book is brought to before its switches (month 10 of the
// year, with a long cash before it).
constexpr int kMonthA = 9;
constexpr double kGoal = 1.5;

// The periods the month view shows, from the open year's table: a year may
// start on any day.
int32_t monthFirst(int m) {
    return data::gKikanTbl[static_cast<std::size_t>(m)].first;
}
int32_t monthLast(int m) {
    return data::gKikanTbl[static_cast<std::size_t>(m)].last;
}

// Every month of the open year gets 3,000 cash lines, one in twenty a
// transfer with an account and one in ten an income, and 3,000 account lines.
void writeYear() {
    data::OpenSuitou();
    uint32_t seed = 4242;
    btr::beginTransaction();
    for (int m = 0; m < 12; ++m) {
        const int32_t first = monthFirst(m);
        const int32_t days = monthLast(m) - first + 1;
        int16_t seq = 0;
        int32_t lastDate = 0;
        for (int n = 0; n < kMonthLines; ++n) {
            data::SuitouLine l;
            cashbook::SuitouBook::NewLine(l);
            l.date = first + n * days / kMonthLines;
            seq = l.date == lastDate ? static_cast<int16_t>(seq + 1) : int16_t{1};
            lastDate = l.date;
            l.seqNo = seq;
            seed = seed * 1664525u + 1013904223u;
            const uint32_t x = seed >> 8;
            l.kind = 1;
            l.code1 = static_cast<int16_t>(1 + x % kCategories);
            l.amount = static_cast<int32_t>(100 + x % 5000);
            l.cashFlg = 1;
            if (x % 10 == 0) l.kind = 0;
            if (l.kind == 0) l.code1 = 1;
            if (x % 20 == 1) l.kouzaCode = static_cast<int16_t>(1 + x / 20 % kAccounts);
            data::gSuitouBlk.KeyNo = 5;
            data::WriteSuitou(l);
            // An account line beside each cash line.
            l.seqNo = static_cast<int16_t>(l.seqNo + kMonthLines);
            l.cashFlg = 0;
            l.kouzaFlg = 1;
            l.kouzaCode = static_cast<int16_t>(1 + x / 7 % kAccounts);
            data::gSuitouBlk.KeyNo = 5;
            data::WriteSuitou(l);
        }
    }
    btr::endTransaction();
}

// The year's lines copied (untimed) into a plain SQLite database, with
// indexes of its own in the cash book's and the bank book's orders: what the
// reference reads the months from.
constexpr const char* kBookIndexes =
    "CREATE INDEX line_cash ON line(cash, date, seq);"
    " CREATE INDEX line_account ON line(account, date, seq);";

struct PlainBooks : bench::plain::Db {
    sqlite3_stmt* cash = prepare(
        "SELECT date, seq, kind, code1, amount, account_code, note FROM line"
        " WHERE cash = 1 AND date BETWEEN ?1 AND ?2 ORDER BY date, seq");
    sqlite3_stmt* account = prepare(
        "SELECT date, seq, kind, code1, amount, account_code, note FROM line"
        " WHERE account = 1 AND date BETWEEN ?1 AND ?2 ORDER BY date, seq");
    sqlite3_stmt* month =
        prepare("SELECT kind, code1, amount FROM line WHERE date BETWEEN ?1 AND ?2");

    explicit PlainBooks(const fs::path& path) : bench::plain::Db(path) {}
};

// Where the copy is; it is opened at the first reading, so that the memory
// measure of the program's own process comes before it.
fs::path gPlainPath;
std::unique_ptr<PlainBooks> gPlain;

// The cash (7) or account (8) lines dated first..last from the plain copy,
// in the book's order, in a read transaction.
// The month's sums by category code of each kind, over every line of the
// month (cash and account lines alike), as the cash book's summary pane
// shows them.
struct CategorySums {
    std::array<std::vector<int64_t>, 2> byKind;  // [kind][code1]
};

// A line as the plain view shows it.
struct ReadRow {
    int32_t date = 0;
    int16_t kind = 0;
    int16_t code1 = 0;
    int16_t account = 0;
    int32_t amount = 0;
    int64_t balance = 0;  // the account's, after the line (the bank book)
    std::string note;
};

std::vector<ReadRow> readLines(int16_t keyNo, int32_t first, int32_t last,
                               CategorySums* sums = nullptr) {
    std::vector<ReadRow> lines;
    if (gPlain == nullptr) gPlain = std::make_unique<PlainBooks>(gPlainPath);
    if (!gPlain->ok()) return lines;
    sqlite3_stmt* s = keyNo == 7 ? gPlain->cash : gPlain->account;
    bench::plain::Exec(gPlain->db(), "BEGIN");
    sqlite3_bind_int(s, 1, first);
    sqlite3_bind_int(s, 2, last);
    while (sqlite3_step(s) == SQLITE_ROW) {
        ReadRow& l = lines.emplace_back();
        l.date = sqlite3_column_int(s, 0);
        l.kind = static_cast<int16_t>(sqlite3_column_int(s, 2));
        l.code1 = static_cast<int16_t>(sqlite3_column_int(s, 3));
        l.amount = sqlite3_column_int(s, 4);
        l.account = static_cast<int16_t>(sqlite3_column_int(s, 5));
        const auto* note = reinterpret_cast<const char*>(sqlite3_column_text(s, 6));
        if (note != nullptr)
            l.note.assign(note, static_cast<std::size_t>(sqlite3_column_bytes(s, 6)));
    }
    sqlite3_reset(s);
    if (sums != nullptr) {
        for (std::vector<int64_t>& v : sums->byKind) v.assign(kCategories + 1, 0);
        sqlite3_stmt* m = gPlain->month;
        sqlite3_bind_int(m, 1, first);
        sqlite3_bind_int(m, 2, last);
        while (sqlite3_step(m) == SQLITE_ROW) {
            const int kind = sqlite3_column_int(m, 0);
            const int code = sqlite3_column_int(m, 1);
            if (kind >= 0 && kind <= 1 && code >= 0 && code <= kCategories)
                sums->byKind[static_cast<std::size_t>(kind)][static_cast<std::size_t>(code)] +=
                    sqlite3_column_int64(m, 2);
        }
        sqlite3_reset(m);
    }
    bench::plain::Exec(gPlain->db(), "COMMIT");
    return lines;
}

// Counts the paintings of a widget, so a switch ends when the grid is drawn.
class PaintCount : public QObject {
  public:
    explicit PaintCount(QWidget* w) { w->installEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++count;
        return false;
    }
};

void waitPainted(const PaintCount& paints, int before) {
    while (paints.count == before) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void click(QWidget* w) {
    const QPointF at = QRectF(w->rect()).center();
    QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

// A book's switch: a click on its month button until its grid is drawn. Out
// of line, so that a profile can be toggled on it.
[[gnu::noinline]] void switchBook(const PaintCount& paints, QWidget* button) {
    const int painted = paints.count;
    click(button);
    waitPainted(paints, painted);
}

struct Names {
    std::map<int16_t, std::string> income;
    std::map<int16_t, std::string> expense;
    std::map<int16_t, std::string> accounts;
};

// Cash in and out of each month, made once before the clock.
struct MonthTotals {
    std::array<int64_t, 13> before{};  // cash in less cash out before month m
};

QString groupedText(int64_t n) {
    return QString::fromLatin1(bench::plain::Grouped(n));
}

// The month's lines under a table view: each cell's text made when the view
// asks for it, with the names from vectors by code and plain code for the
// numbers and dates (bench/PlainText.h).
class MonthModel : public QAbstractTableModel {
  public:
    using Row = ReadRow;
    // The columns the view shows each field in, from the book's layout
    // (-1: not shown).
    struct Columns {
        int month = -1, day = -1, category = -1, income = -1, expense = -1, account = -1, note = -1,
            balance = -1;
    };

    MonthModel(int cols, Columns at, const Names& names) : cols_(cols), at_(at) {
        const auto toVector = [](const std::map<int16_t, std::string>& m) {
            std::vector<QString> v(m.empty() ? 1 : static_cast<std::size_t>(m.rbegin()->first) + 1);
            for (const auto& [code, name] : m)
                v[static_cast<std::size_t>(code)] = QString::fromStdString(name);
            return v;
        };
        income_ = toVector(names.income);
        expense_ = toVector(names.expense);
        accounts_ = toVector(names.accounts);
    }

    void setRows(std::vector<Row> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const std::vector<Row>& rows() const { return rows_; }

    // A row past the lines, as the book keeps one to type a new line into.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size()) + 1;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : cols_;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || index.row() >= static_cast<int>(rows_.size())) return {};
        return text(index.row(), index.column());
    }

    QString text(int row, int col) const {
        const Row& r = rows_[static_cast<std::size_t>(row)];
        const auto name = [](const std::vector<QString>& v, int code) {
            return code >= 0 && static_cast<std::size_t>(code) < v.size()
                       ? v[static_cast<std::size_t>(code)]
                       : QString();
        };
        if (col == at_.month) return QString::number(bench::plain::CivilOf(r.date).month);
        if (col == at_.day) return QString::number(bench::plain::CivilOf(r.date).day);
        if (col == at_.category) return name(r.kind == 0 ? income_ : expense_, r.code1);
        if (col == at_.income) return r.kind == 0 ? groupedText(r.amount) : QString();
        if (col == at_.expense) return r.kind == 0 ? QString() : groupedText(r.amount);
        if (col == at_.account) return r.account != 0 ? name(accounts_, r.account) : QString();
        if (col == at_.balance) return groupedText(r.balance);
        if (col == at_.note) {
            std::string_view note = r.note;
            while (!note.empty() && note.back() == ' ') note.remove_suffix(1);
            while (!note.empty() && note.front() == ' ') note.remove_prefix(1);
            return QString::fromUtf8(note.data(), static_cast<qsizetype>(note.size()));
        }
        return {};
    }

  private:
    int cols_;
    Columns at_;
    std::vector<QString> income_, expense_, accounts_;
    std::vector<Row> rows_;
};

// The cash book's summary pane: each expense category in code order with
// its sum over the month, its budget (the ledger has none) and what is left
// of it, each text made when the view asks for it.
class PaneModel : public QAbstractTableModel {
  public:
    explicit PaneModel(const Names& names) {
        for (const auto& [code, name] : names.expense)
            names_.emplace_back(code, QString::fromStdString(name));
    }
    void setSums(const CategorySums& sums) {
        beginResetModel();
        sums_ = sums;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(names_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : 4;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        return text(index.row(), index.column());
    }
    int64_t sum(int row) const {
        const auto code = static_cast<std::size_t>(names_[static_cast<std::size_t>(row)].first);
        const std::vector<int64_t>& out = sums_.byKind[1];
        return code < out.size() ? out[code] : 0;
    }
    QString text(int row, int col) const {
        if (row < 0 || row >= rowCount()) return {};
        switch (col) {
            case 0:
                return names_[static_cast<std::size_t>(row)].second;
            case 1:
                return groupedText(sum(row));
            case 2:
                return groupedText(0);
            case 3:
                return groupedText(-sum(row));
            default:
                return {};
        }
    }
    int64_t income() const {
        int64_t total = 0;
        for (int64_t v : sums_.byKind[0]) total += v;
        return total;
    }
    int64_t expense() const {
        int64_t total = 0;
        for (int row = 0; row < rowCount(); ++row) total += sum(row);
        return total;
    }

  private:
    std::vector<std::pair<int16_t, QString>> names_;
    CategorySums sums_;
};

// The pane's figures above and below its rows, as the books' head and foot
// grids show them: (grid, row, column) of each.
struct PaneCell {
    int grid, row, col;
};
constexpr std::array<PaneCell, 8> kPaneSums{{
    {0, 1, 1},  // income
    {0, 1, 2},  // its budget
    {0, 1, 3},  // what is left of it
    {2, 0, 1},  // expense
    {2, 0, 2},  // its budget
    {2, 0, 3},  // what is left of it
    {2, 1, 1},  // income less expense
    {2, 1, 2},  // the budgets' difference
}};

// The plainest view of the month a Qt programmer would write: a table view
// over the model above, the month's sums in three labels.
class PlainView {
  public:
    PlainView(QSize gridSize, int cols, MonthModel::Columns at, const Names& names,
              QSize paneSize = {})
        : model_(cols, at, names), pane_(names) {
        window_.setWindowTitle("plain");
        auto* layout = new QVBoxLayout(&window_);
        table_ = new QTableView;
        table_->setModel(&model_);
        table_->setFixedSize(gridSize);
        layout->addWidget(table_);
        if (paneSize.isValid()) {
            paneView_ = new QTableView;
            paneView_->setModel(&pane_);
            paneView_->setFixedSize(paneSize);
            layout->addWidget(paneView_);
            for (QLabel*& l : paneSums_) layout->addWidget(l = new QLabel);
        }
        for (QLabel*& l : sums_) layout->addWidget(l = new QLabel);
        window_.show();
        paints_ = std::make_unique<PaintCount>(table_->viewport());
    }

    [[gnu::noinline]] void show(int32_t first, int32_t last, int64_t before) {
        const int painted = paints_->count;
        CategorySums sums;
        std::vector<MonthModel::Row> rows =
            readLines(7, first, last, paneView_ != nullptr ? &sums : nullptr);
        if (paneView_ != nullptr) setPane(sums);
        int64_t in = 0;
        int64_t out = 0;
        for (const MonthModel::Row& r : rows) (r.kind == 0 ? in : out) += r.amount;
        model_.setRows(std::move(rows));
        sums_[0]->setText(groupedText(in) + QStringLiteral("円"));
        sums_[1]->setText(groupedText(out) + QStringLiteral("円"));
        sums_[2]->setText(groupedText(before + in - out) + QStringLiteral("円"));
        waitPainted(*paints_, painted);
    }

    // The bank book's month: the account lines by the same key, each with
    // its account's running balance. Its summary pane is the cash book's:
    // every line of the month by the date, not the account lines alone.
    [[gnu::noinline]] void showBank(int32_t first, int32_t last,
                                    std::array<int64_t, kAccounts + 1> balances) {
        const int painted = paints_->count;
        CategorySums sums;
        std::vector<MonthModel::Row> rows =
            readLines(8, first, last, paneView_ != nullptr ? &sums : nullptr);
        if (paneView_ != nullptr) setPane(sums);
        for (MonthModel::Row& r : rows) {
            int64_t& balance = balances[static_cast<std::size_t>(r.account)];
            balance += r.kind == 0 ? r.amount : -r.amount;
            r.balance = balance;
        }
        model_.setRows(std::move(rows));
        waitPainted(*paints_, painted);
    }

    // The ledger has no budgets: each is nought.
    void setPane(const CategorySums& sums) {
        pane_.setSums(sums);
        const int64_t in = pane_.income();
        const int64_t out = pane_.expense();
        const std::array<int64_t, kPaneSums.size()> figures{in, 0, in, out, 0, -out, in - out, 0};
        for (std::size_t i = 0; i < figures.size(); ++i)
            paneSums_[i]->setText(groupedText(figures[i]));
    }

    QString cell(int row, int col) const { return model_.text(row, col); }
    const PaneModel& pane() const { return pane_; }
    QString paneSum(std::size_t i) const {
        return paneSums_[i] != nullptr ? paneSums_[i]->text() : QString();
    }
    int lines() const { return static_cast<int>(model_.rows().size()); }
    QString balance() const { return sums_[2]->text(); }

  private:
    QWidget window_;
    MonthModel model_;
    PaneModel pane_;
    QTableView* table_ = nullptr;
    QTableView* paneView_ = nullptr;
    std::array<QLabel*, kPaneSums.size()> paneSums_{};
    std::array<QLabel*, 3> sums_{};
    std::unique_ptr<PaintCount> paints_;
};

MonthModel::Columns cashColumns() {
    MonthModel::Columns at;
    at.month = ColOf(Item::Tuki);
    at.day = ColOf(Item::Hiduke);
    at.category = ColOf(Item::Himoku);
    at.income = ColOf(Item::Syunyu);
    at.expense = ColOf(Item::Sisyutu);
    at.account = ColOf(Item::Kouza);
    at.note = ColOf(Item::Bikou);
    return at;
}

MonthModel::Columns bankColumns() {
    using bankbook::Col;
    MonthModel::Columns at;
    at.note = bankbook::ColOf(Col::Bikou);
    at.month = bankbook::ColOf(Col::Tuki);
    at.day = bankbook::ColOf(Col::Hiduke);
    at.category = bankbook::ColOf(Col::Himoku);
    at.income = bankbook::ColOf(Col::Syunyu);
    at.expense = bankbook::ColOf(Col::Sisyutu);
    at.account = bankbook::ColOf(Col::Kouza);
    at.balance = bankbook::ColOf(Col::Zandaka);
    return at;
}

// A book's summary pane against the plain one: each category's row, and the
// totals above and below them.
bool samePane(forms::ControlArray<forms::FlexGrid>& grids, const PlainView& plain) {
    const forms::FlexGrid& pane = grids(1);
    if (pane.rows() != plain.pane().rowCount()) {
        std::printf("pane: %d rows shown, %d plain\n", pane.rows(), plain.pane().rowCount());
        return false;
    }
    for (int32_t r = 0; r < pane.rows(); ++r)
        for (int c = 0; c < 4; ++c)
            if (QString::fromStdString(pane.textMatrix(r, c)) != plain.pane().text(r, c)) {
                std::printf("pane row %d column %d: %s against %s\n", r, c,
                            pane.textMatrix(r, c).c_str(),
                            plain.pane().text(r, c).toStdString().c_str());
                return false;
            }
    for (std::size_t i = 0; i < kPaneSums.size(); ++i) {
        const auto [grid, row, col] = kPaneSums[i];
        const std::string shown = grids(static_cast<int16_t>(grid)).textMatrix(row, col);
        if (QString::fromStdString(shown) != plain.paneSum(i)) {
            std::printf("pane grid %d row %d column %d: %s against %s\n", grid, row, col,
                        shown.c_str(), plain.paneSum(i).toStdString().c_str());
            return false;
        }
    }
    return true;
}

// The shown month's rows, names and balance as both views show them.
bool sameMonth(cashbook::frmSuitouG& book, const PlainView& plain) {
    // The book keeps a blank line for the row a new line is typed into.
    int lines = 0;
    for (int32_t i = 1; i <= book.mLineCnt; ++i)
        if (book.mLines[static_cast<std::size_t>(i)].code1 != 0) ++lines;
    if (lines != plain.lines() || plain.lines() != kMonthLines) {
        std::printf("lines: %d shown, %d plain\n", lines, plain.lines());
        return false;
    }
    for (int32_t i = 0; i < plain.lines(); ++i) {
        const auto shown = [&](Item item) {
            return QString::fromStdString(book.grdSuitou.textMatrix(i + 1, ColOf(item)));
        };
        for (Item item : {Item::Tuki, Item::Hiduke, Item::Himoku, Item::Syunyu, Item::Sisyutu,
                          Item::Kouza, Item::Bikou})
            if (shown(item) != plain.cell(i, ColOf(item))) {
                std::printf("row %d item %d: %s against %s\n", i + 1, static_cast<int>(item),
                            shown(item).toStdString().c_str(),
                            plain.cell(i, ColOf(item)).toStdString().c_str());
                return false;
            }
    }
    if (!samePane(book.grdSyukei, plain)) return false;
    if (QString::fromStdString(book.lblZandaka.caption()) != plain.balance()) {
        std::printf("balance: %s against %s\n", book.lblZandaka.caption().c_str(),
                    plain.balance().toStdString().c_str());
        return false;
    }
    return true;
}

// The shown month of the bank book and the plain one, row by row, and the
// summary pane beside it.
bool sameBankMonth(bankbook::frmSuitouK& bank, const PlainView& plain) {
    if (plain.lines() != kMonthLines) {
        std::printf("bank lines: %d plain\n", plain.lines());
        return false;
    }
    for (int32_t i = 0; i < plain.lines(); ++i) {
        using bankbook::Col;
        for (Col col : {Col::Tuki, Col::Hiduke, Col::Himoku, Col::Syunyu, Col::Sisyutu, Col::Kouza,
                        Col::Bikou, Col::Zandaka}) {
            const QString shown =
                QString::fromStdString(bank.grdSuitou.textMatrix(i + 1, bankbook::ColOf(col)));
            if (shown != plain.cell(i, bankbook::ColOf(col))) {
                std::printf("bank row %d column %d: %s against %s\n", i + 1, static_cast<int>(col),
                            shown.toStdString().c_str(),
                            plain.cell(i, bankbook::ColOf(col)).toStdString().c_str());
                return false;
            }
        }
    }
    // The plain view always shows the pane: a book that hid it would be
    // timed against more work than it does.
    if (bank.syukeiDisp() != 1) {
        std::printf("the bank book shows no summary pane\n");
        return false;
    }
    return samePane(bank.grdSyukei, plain);
}

// The switch of a book beside the plain view, alternately first, both
// going a month on or back at a time over the whole year and back again, as
// a user leafing through the year's months does: what either side keeps
// of a month (the texts it laid out) is met again only after every other
// month of the year was shown. Before the clock, every month once, as a user
// has seen them, each compared with the plain view.
template <class Switch, class Show, class Same>
bench::Pairs timeSwitches(Switch&& switchTo, Show&& show, Same&& same, bool& allSame) {
    // 0, 1, ..., 11, 10, ..., 1, 0, 1, ...
    const auto monthOf = [](int round) {
        const int r = round % 22;
        return r <= 11 ? r : 22 - r;
    };
    std::vector<int> seen;
    for (int month = kMonthA + 1; month <= 11; ++month) seen.push_back(month);
    for (int month = 10; month >= 0; --month) seen.push_back(month);
    for (int month : seen) {
        switchTo(month);
        show(month);
        allSame = allSame && same(month);
    }
    int bookRound = 1;
    int plainRound = 1;
    return bench::TimePairs(
        kPairs, kGoal, [&] { switchTo(monthOf(bookRound++)); },
        [&] { show(monthOf(plainRound++)); });
}

bool report(const std::string& book, const bench::Pairs& pairs, bool same) {
    const std::string bench = book + " month switch";
    if (!same) {
        bench::ReportWrong(bench, "the book and the plain view differ");
        return false;
    }
    return bench::Report(
        bench,
        book + " month switch, click to grid drawn (" + std::to_string(kMonthLines) + " lines)",
        "bare QTableView over a model of the same rows, names and sums", pairs, kGoal);
}

// ---- Memory with a month open ------------------------------------------------
// Measured in a fresh image of this program (the bench executes itself again
// once the timing is done) that opens the ledger just written as a user's
// start does, so nothing of the writing and the timing stays in it. The
// cash book starts in its day view; the click on the period view then shows
// the month, and what the heap grew by, over the lines it added, is the cost
// of a shown line, SQLite's page cache included: the pages a month's reads
// bring in are memory the shown lines cost, and the bare table's side pays
// none. The process's size counts everything.

constexpr const char* kReopenedRoot = "LEDGRIX_BENCH_REOPEN_ROOT";
constexpr const char* kSwitchesMet = "LEDGRIX_BENCH_SWITCHES_MET";
constexpr double kLineLimitKb = 1.0;
constexpr double kProcessLimitMb = 60;

int64_t heapInUse() {
    const struct mallinfo2 m = ::mallinfo2();
    return static_cast<int64_t>(m.uordblks + m.hblkhd);
}

// VmRSS and VmHWM of this process in MB; an exec starts VmHWM afresh.
std::pair<double, double> processSizeMb() {
    std::ifstream status("/proc/self/status");
    double rss = 0;
    double peak = 0;
    for (std::string line; std::getline(status, line);) {
        const auto kb = [&line] { return std::stod(line.substr(line.find(':') + 1)) / 1024; };
        if (line.rfind("VmRSS:", 0) == 0) rss = kb();
        if (line.rfind("VmHWM:", 0) == 0) peak = kb();
    }
    return {rss, peak};
}

int shownLines(const cashbook::frmSuitouG& book) {
    int lines = 0;
    for (int32_t i = 1; i <= book.mLineCnt; ++i)
        if (book.mLines[static_cast<std::size_t>(i)].code1 != 0) ++lines;
    return lines;
}

bool measureMemory(qtui::QtBackend& backend, cashbook::frmSuitouG& book, const Names& names) {
    QWidget* grid = backend.windowOf(book)->viewOf(book.grdSuitou);
    PaintCount paints(grid);
    QCoreApplication::processEvents();
    const int32_t day = book.mFromDate;
    const int dayLines = shownLines(book);
    const int64_t dayHeap = heapInUse();
    const int painted = paints.count;
    click(backend.windowOf(book)->viewOf(book.optKikan(0)));
    waitPainted(paints, painted);
    const int monthLines = shownLines(book);
    const int64_t monthHeap = heapInUse();
    const auto [rss, peak] = processSizeMb();

    PlainView plain(grid->size(), book.grdSuitou.cols(), cashColumns(), names,
                    backend.windowOf(book)->viewOf(book.grdSyukei(1))->size());
    plain.show(day, day, 0);
    const int plainDayLines = plain.lines();
    const int64_t plainDayHeap = heapInUse();
    plain.show(book.mFromDate, book.mToDate, 0);
    const int64_t plainMonthHeap = heapInUse();
    const std::string perLine = "month open: heap per shown line (KB)";
    if (monthLines != kMonthLines || plain.lines() != monthLines || dayLines != plainDayLines ||
        dayLines >= monthLines) {
        bench::ReportWrong(perLine, std::to_string(dayLines) + " lines of the day and " +
                                        std::to_string(monthLines) + " of the month shown, " +
                                        std::to_string(plainDayLines) + " and " +
                                        std::to_string(plain.lines()) + " in the plain view");
        return false;
    }
    const auto kbPerLine = [&](int64_t grown) {
        return static_cast<double>(grown) / 1024 / (monthLines - dayLines);
    };
    bool met = bench::ReportLimit(perLine, "heap per line the month view added",
                                  kbPerLine(monthHeap - dayHeap), "bare QTableView",
                                  kbPerLine(plainMonthHeap - plainDayHeap), kLineLimitKb);
    std::printf("resident with the month open: %.1f MB\n", rss);
    met = bench::ReportLimit("month open: peak resident size (MB)",
                             "largest resident size up to the month shown", peak, "", -1,
                             kProcessLimitMb) &&
          met;
    return met;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char* reopened = std::getenv(kReopenedRoot);
    const fs::path root =
        reopened != nullptr
            ? fs::path(reopened)
            : fs::temp_directory_path() / ("monthswitch-bench-" + std::to_string(::getpid()));
    if (reopened == nullptr) fs::remove_all(root);
    gPlainPath = root / "plain-year.db";
    ::setenv("LEDGRIX_ROOT", root.c_str(), 1);
    sys::setProgramFolder(LEDGRIX_PROGRAM_DIR);
    sys::RecordingBus bus;  // no announcements to other programs of the desktop
    sys::setBus(&bus);
    int boxes = 0;
    QTimer boxCloser;
    QObject::connect(&boxCloser, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            std::printf("message box: %s\n", box->text().toStdString().c_str());
            box->reject();
        }
    });
    boxCloser.start(50);

    qtui::QtBackend backend;
    if (reopened == nullptr)
        bench::WriteStartLedger(root, kCategories, kAccounts, true);
    else
        ini::WriteIniStr("出納帳", "表示", "1",
                         (root / "NubData5/kakeibo/kakeibo1/suitou.ini").string());
    ledgrix::RegisterSubsystems();
    shell::clsKakeibo kakeibo;
    kakeibo.MainShow();
    shell::gFrmSelec->lstKName.setListIndex(0);
    click(backend.windowOf(*shell::gFrmSelec)->viewOf(shell::gFrmSelec->btn(0)));
    auto* book = dynamic_cast<cashbook::frmSuitouG*>(forms::runtime().findForm("frmSuitouG"));
    if (book == nullptr) {
        std::printf("the cash book did not open\n");
        return 1;
    }
    Names names;
    for (int16_t code = 1; code <= kCategories; ++code) {
        names.expense[code] = "費目" + std::to_string(code);
    }
    names.income[1] = "給与";
    for (int16_t k = 1; k <= kAccounts; ++k) names.accounts[k] = "口座" + std::to_string(k);
    if (reopened != nullptr) {
        const bool met = measureMemory(backend, *book, names) && boxes == 0;
        if (boxes != 0) std::printf("%d message boxes came up\n", boxes);
        std::fflush(stdout);
        fs::remove_all(root);
        const char* switches = std::getenv(kSwitchesMet);
        std::_Exit(met && switches != nullptr && std::string(switches) == "1" ? 0 : 1);
    }
    writeYear();
    if (!bench::plain::WriteYear(data::gNendo, gPlainPath, true, kBookIndexes, data::gStartDate)) {
        std::printf("the plain copy failed\n");
        return 1;
    }

    MonthTotals totals;
    totals.before[0] = data::gStartZan;
    for (int m = 0; m < 12; ++m) {
        int64_t net = 0;
        for (const ReadRow& l : readLines(7, monthFirst(m), monthLast(m)))
            net += l.kind == 0 ? l.amount : -l.amount;
        totals.before[static_cast<std::size_t>(m) + 1] = totals.before[m] + net;
    }

    QWidget* grid = backend.windowOf(*book)->viewOf(book->grdSuitou);
    QWidget* back = backend.windowOf(*book)->viewOf(book->cmdMonth(0));
    QWidget* next = backend.windowOf(*book)->viewOf(book->cmdMonth(1));
    PaintCount gridPaints(grid);
    while (book->cboDate(0).listIndex() != kMonthA) {
        click(book->cboDate(0).listIndex() < kMonthA ? next : back);
        QCoreApplication::processEvents();
    }
    PlainView plain(grid->size(), book->grdSuitou.cols(), cashColumns(), names,
                    backend.windowOf(*book)->viewOf(book->grdSyukei(1))->size());
    bool cashSame = true;
    const bench::Pairs cash = timeSwitches(
        [&](int month) {
            switchBook(gridPaints, month > book->cboDate(0).listIndex() ? next : back);
        },
        [&](int month) { plain.show(monthFirst(month), monthLast(month), totals.before[month]); },
        [&](int month) { return book->cboDate(0).listIndex() == month && sameMonth(*book, plain); },
        cashSame);
    bool met = report("cash book", cash, cashSame);

    // The bank book, on its tab of the main window, over the same months.
    std::array<std::array<int64_t, kAccounts + 1>, 13> accountsBefore{};
    for (int m = 0; m < 12; ++m) {
        auto balances = accountsBefore[static_cast<std::size_t>(m)];
        for (const ReadRow& l : readLines(8, monthFirst(m), monthLast(m)))
            balances[static_cast<std::size_t>(l.account)] += l.kind == 0 ? l.amount : -l.amount;
        accountsBefore[static_cast<std::size_t>(m) + 1] = balances;
    }
    click(backend.windowOf(*shell::gFrmMain)->viewOf(shell::gFrmMain->ImgMainTabIcon(1)));
    QCoreApplication::processEvents();
    auto* bank = dynamic_cast<bankbook::frmSuitouK*>(forms::runtime().findForm("frmSuitouK"));
    if (bank == nullptr || !bank->visible()) {
        std::printf("the bank book did not open\n");
        return 1;
    }
    QWidget* bankGrid = backend.windowOf(*bank)->viewOf(bank->grdSuitou);
    QWidget* bankBack = backend.windowOf(*bank)->viewOf(bank->ssBtnMonth(0));
    QWidget* bankNext = backend.windowOf(*bank)->viewOf(bank->ssBtnMonth(1));
    PaintCount bankPaints(bankGrid);
    while (bank->cboDate(0).listIndex() != kMonthA) {
        click(bank->cboDate(0).listIndex() < kMonthA ? bankNext : bankBack);
        QCoreApplication::processEvents();
    }
    PlainView bankPlain(bankGrid->size(), bank->grdSuitou.cols(), bankColumns(), names,
                        backend.windowOf(*bank)->viewOf(bank->grdSyukei(1))->size());
    bool bankSame = true;
    const bench::Pairs accounts = timeSwitches(
        [&](int month) {
            switchBook(bankPaints, month > bank->cboDate(0).listIndex() ? bankNext : bankBack);
        },
        [&](int month) {
            bankPlain.showBank(monthFirst(month), monthLast(month),
                               accountsBefore[static_cast<std::size_t>(month)]);
        },
        [&](int month) {
            return bank->cboDate(0).listIndex() == month && sameBankMonth(*bank, bankPlain);
        },
        bankSame);
    met = report("bank book", accounts, bankSame) && met;
    if (boxes != 0) std::printf("%d message boxes came up\n", boxes);
    std::fflush(stdout);
    // Tearing the program's windows down is no part of the measure: the
    // image is replaced, and the files and locks it held close with it.
    ::setenv(kReopenedRoot, root.c_str(), 1);
    ::setenv(kSwitchesMet, met && boxes == 0 ? "1" : "0", 1);
    ::execv("/proc/self/exe", argv);
    std::perror("bench: executing itself again");
    fs::remove_all(root);
    std::_Exit(1);
}
