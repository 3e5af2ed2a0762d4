// The reference of the start bench: a plain Qt program doing the start's
// work with plain SQLite. It opens the ledger's lines as the bench copied
// them into a plain database (one row per line in columns, an index on the
// cash flag and the date, the names by code), sums the cash lines before the
// month the program showed for the balance carried in, reads that month's
// cash lines with their names, and shows them with their running balance in
// a QTableWidget in a window of the ledger's main window's size; it says, on
// the descriptor it is given, once that window has been painted, and then
// writes what the table shows for the bench to compare. See
// StartBench.cpp, which writes the database (LEDGRIX_BENCH_START_PLAIN).
#include <sqlite3.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "bench/FirstPaint.h"

namespace {

QString text(sqlite3_stmt* s, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, column)));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::FirstPaint painted;
    const char* path = std::getenv("LEDGRIX_BENCH_START_PLAIN");
    sqlite3* db = nullptr;
    if (path == nullptr || sqlite3_open_v2(path, &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return 2;
    sqlite3_stmt* s = nullptr;
    int32_t first = 0, last = 0;
    sqlite3_prepare_v2(db, "SELECT first, last FROM shown", -1, &s, nullptr);
    if (sqlite3_step(s) == SQLITE_ROW) {
        first = sqlite3_column_int(s, 0);
        last = sqlite3_column_int(s, 1);
    }
    sqlite3_finalize(s);
    std::map<std::pair<int, int>, QString> categories;
    sqlite3_prepare_v2(db, "SELECT kind, code, name FROM category", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        categories[{sqlite3_column_int(s, 0), sqlite3_column_int(s, 1)}] = text(s, 2);
    sqlite3_finalize(s);
    // The balance carried in: the year's cash lines before the month.
    int64_t balance = 0;
    sqlite3_prepare_v2(db,
                       "SELECT coalesce(sum(CASE kind WHEN 0 THEN amount ELSE -amount END), 0)"
                       " FROM line WHERE cash = 1 AND date < ?1",
                       -1, &s, nullptr);
    sqlite3_bind_int(s, 1, first);
    if (sqlite3_step(s) == SQLITE_ROW) balance = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);

    QWidget window;
    window.setWindowTitle(QStringLiteral("家計簿"));
    window.resize(800, 600);
    auto* layout = new QVBoxLayout(&window);
    const QLocale locale(QLocale::Japanese, QLocale::Japan);
    auto* carried = new QLabel(QStringLiteral("前月繰越 ") + locale.toString(balance), &window);
    layout->addWidget(carried);
    auto* table = new QTableWidget(0, 6, &window);
    table->setHorizontalHeaderLabels({QStringLiteral("日付"), QStringLiteral("費目"),
                                      QStringLiteral("収入"), QStringLiteral("支出"),
                                      QStringLiteral("残高"), QStringLiteral("備考")});
    layout->addWidget(table);
    const QDate epoch(1899, 12, 30);
    sqlite3_prepare_v2(db,
                       "SELECT date, kind, code1, amount, remarks FROM line"
                       " WHERE cash = 1 AND date BETWEEN ?1 AND ?2 ORDER BY date, seq",
                       -1, &s, nullptr);
    sqlite3_bind_int(s, 1, first);
    sqlite3_bind_int(s, 2, last);
    struct Line {
        int32_t date;
        int kind, code;
        int64_t amount, balance;
        QString remarks;
    };
    std::vector<Line> lines;
    while (sqlite3_step(s) == SQLITE_ROW) {
        const int kind = sqlite3_column_int(s, 1);
        const int64_t amount = sqlite3_column_int64(s, 3);
        balance += kind == 0 ? amount : -amount;
        lines.push_back({sqlite3_column_int(s, 0), kind, sqlite3_column_int(s, 2), amount, balance,
                         text(s, 4)});
    }
    table->setRowCount(static_cast<int>(lines.size()));
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        const Line& l = lines[static_cast<std::size_t>(row)];
        const QString cells[] = {epoch.addDays(l.date).toString(QStringLiteral("M/d")),
                                 categories[{l.kind, l.code}],
                                 l.kind == 0 ? locale.toString(l.amount) : QString(),
                                 l.kind == 0 ? QString() : locale.toString(l.amount),
                                 locale.toString(l.balance),
                                 l.remarks};
        for (int c = 0; c < 6; ++c) table->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    window.show();
    const char* fd = std::getenv("LEDGRIX_BENCH_START_FD");
    int code = lines.empty() ? 3 : 0;
    painted.then([&] {
        const char byte = 'y';
        timespec cpu{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        const double seconds = static_cast<double>(cpu.tv_sec) + cpu.tv_nsec / 1e9;
        if (fd == nullptr || ::write(std::atoi(fd), &byte, 1) != 1 ||
            ::write(std::atoi(fd), &seconds, sizeof seconds) != sizeof seconds)
            code = 1;
        // What the table shows, for the bench to hold against the program's
        // window: date, category, income and expense of each row, then the
        // balance at the month's end.
        if (const char* shownPath = std::getenv("LEDGRIX_BENCH_START_SHOWN")) {
            QString shown;
            for (int row = 0; row < table->rowCount(); ++row) {
                for (int c = 0; c < 4; ++c) {
                    if (c > 0) shown += u'\t';
                    shown += table->item(row, c)->text();
                }
                shown += u'\n';
            }
            shown += QStringLiteral("残高\t") + locale.toString(balance) + u'\n';
            QFile out(QString::fromLocal8Bit(shownPath));
            const QByteArray bytes = shown.toUtf8();
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) code = 4;
        }
        app.quit();
    });
    app.exec();
    return code;
}
