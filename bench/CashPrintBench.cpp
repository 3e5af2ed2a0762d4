// The cash book's printout of a month of 3,000 lines to PDF, from the print
// command to the written file, beside a plain QPainter replay of the same
// texts and lines into a PDF of the same paper: one font per face and size,
// each text drawn whole where the list puts it.
#include <QApplication>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <variant>

#include "bench/BenchSupport.h"
#include "cashbook/SuitouBook.h"
#include "cashbook/SuitouHooks.h"
#include "cashbook/frmSuitouG.h"
#include "categories/basHimoku.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitouFile.h"
#include "environment/eco.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/draw/Fonts.h"
#include "platform/forms/TestDriver.h"
#include "platform/print/PrintJob.h"
#include "platform/print/Printer.h"
#include "platform/print/RecordingOutput.h"
#include "platform/qt/PrintBackend.h"
#include "platform/records/RecordManager.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"

namespace {

constexpr int kMonthLines = 3000;
constexpr int kCategories = 100;
constexpr int kRounds = 7;
constexpr double kGoal = 1.5;
constexpr int kDpi = 1200;

void writeMonth(int32_t first, int32_t last, uint32_t seed) {
    btr::beginTransaction();
    bench::WriteSpreadLines(first, last - first + 1, kMonthLines, seed,
                            [](data::SuitouLine& l, uint32_t x) {
                                cashbook::SuitouBook::NewLine(l);
                                l.kind = x % 10 == 0 ? 0 : 1;
                                l.code1 = static_cast<int16_t>(1 + x % kCategories);
                                l.amount = static_cast<int32_t>(100 + x % 50000);
                                l.cashFlg = 1;
                                data::gSuitouBlk.KeyNo = 5;
                            });
    btr::endTransaction();
}

// The limit: what any program drawing these pages with QPainter must do.
class PlainReplay {
  public:
    bool write(const prn::Job& job, const QString& path) {
        QPdfWriter writer(path);
        writer.setResolution(kDpi);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QPainter p;
        if (!p.begin(&writer)) return false;
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        for (std::size_t i = 0; i < job.pages.size(); ++i) {
            if (i > 0) writer.newPage();
            for (const auto& item : job.pages[i]) {
                if (const auto* t = std::get_if<draw::Text>(&item)) {
                    const Face& f = face(t->font);
                    p.setFont(f.font);
                    p.setPen(QColor(Qt::black));
                    p.drawText(at(t->x, t->y) + QPointF(0, f.ascent),
                               QString::fromStdString(t->text));
                } else if (const auto* l = std::get_if<draw::Line>(&item)) {
                    p.setPen(pen(l->widthPx, l->style));
                    p.drawLine(at(l->p1.x, l->p1.y), at(l->p2.x, l->p2.y));
                } else if (const auto* b = std::get_if<draw::Box>(&item)) {
                    p.setPen(pen(b->widthPx, b->style));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(
                        QRectF(at(b->rect.left, b->rect.top), at(b->rect.right, b->rect.bottom)));
                } else if (const auto* fb = std::get_if<draw::FilledBox>(&item)) {
                    p.setPen(pen(1, draw::kSolid));
                    p.setBrush(Qt::black);
                    p.drawRect(QRectF(at(fb->rect.left, fb->rect.top),
                                      at(fb->rect.right, fb->rect.bottom)));
                }
            }
        }
        return p.end();
    }

  private:
    struct Face {
        QFont font;
        double ascent = 0;
    };
    static constexpr double kPxPerMm = kDpi / 25.4;

    static QPointF at(double x, double y) {
        return QPointF((x + prn::kOriginMm) * kPxPerMm, (y + prn::kOriginMm) * kPxPerMm);
    }
    static QPen pen(int widthPx, int style) {
        QPen pen(Qt::black);
        pen.setWidthF(std::max(1, widthPx) * 0.1 * kPxPerMm);
        pen.setCapStyle(Qt::FlatCap);
        if (widthPx <= 1 && style == draw::kDot) pen.setStyle(Qt::DotLine);
        if (widthPx <= 1 && style == draw::kDash) pen.setStyle(Qt::DashLine);
        return pen;
    }
    const Face& face(const draw::Font& f) {
        auto [it, added] = faces_.try_emplace(std::make_tuple(f.name, f.sizePt, f.bold));
        if (added) {
            it->second.font = QFont(QString::fromStdString(draw::installedFace(f.name)));
            it->second.font.setPointSizeF(f.sizePt * draw::kMillimetresPerPoint * kPxPerMm * 72.0 /
                                          kDpi);
            it->second.font.setBold(f.bold);
            it->second.font.setKerning(false);
            it->second.ascent = QFontMetricsF(it->second.font, nullptr).ascent();
        }
        return it->second;
    }
    std::map<std::tuple<std::string, double, bool>, Face> faces_;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir pdfDir;
    qputenv("LEDGRIX_PRINT_DIR", pdfDir.path().toUtf8());
    forms::TestDriver driver;
    const std::filesystem::path root = bench::MakeLedgerRoot("cashprint-bench-");
    shell::gHozonMode = 0;
    data::gNendo = 2002;
    data::SetStartGlobals(2002, 4, 1);
    data::CalcKikanTable(data::gStartDate, data::gKikanTbl);
    cashbook::ResetSuitouHooks();
    categories::OpenHimoku(data::gKakeiboPath);
    data::OpenSuitou();
    data::OpenBunkatu();
    data::OpenCredit();
    data::OpenKouza();
    environment::OpenSuiSub();
    environment::OpenPack();
    bench::WriteExpenseCategories(kCategories);
    const int32_t first = rt::DateSerial(2002, 6, 1);
    writeMonth(first, rt::DateSerial(2002, 6, 30), 4242);

    shell::SetIniSuitouDisp("0");
    shell::SetIniGekkei("0");
    shell::SetIniInputMode("0");
    shell::SetIniDentaku("0");
    data::gDate = first;
    data::gYear = 2002;
    data::gMonth = 6;
    data::gDay = 1;
    cashbook::frmSuitouG window;
    window.show();

    prn::RecordingOutput recorded;
    prn::printer().setOutput(&recorded);
    window.PRStart(0);
    const bool oneJob = recorded.jobs().size() == 1;
    const prn::Job job = oneJob ? recorded.jobs()[0] : prn::Job{};
    std::size_t texts = 0;
    for (const auto& page : job.pages)
        for (const auto& item : page) texts += std::holds_alternative<draw::Text>(item) ? 1 : 0;

    qtui::PrintBackend backend;
    prn::printer().setOutput(&backend);
    PlainReplay replay;
    bool written = true;
    const QString plainPdf = QDir(pdfDir.path()).filePath("plain.pdf");
    const bench::Pairs pairs = bench::TimePairs(
        kRounds,
        [&] {
            window.PRStart(0);
            written = written && !backend.lastPdf().isEmpty() && QFile::remove(backend.lastPdf());
        },
        [&] { written = written && replay.write(job, plainPdf); });

    std::printf("%zu pages, %zu texts\n", job.pages.size(), texts);
    const bool met = bench::Report("cash book printout", "cash book month printout to PDF",
                                   "plain QPainter replay to PDF", pairs, kGoal);
    prn::printer().setOutput(nullptr);
    window.unload();
    categories::CloseHimoku();
    environment::CloseSuiSub();
    environment::ClosePack();
    data::CloseSuitou();
    data::CloseBunkatu();
    data::CloseCredit();
    data::CloseKouza();
    std::filesystem::remove_all(root);
    if (!oneJob || texts < static_cast<std::size_t>(kMonthLines) || !written) {
        bench::ReportWrong("cash book printout", "the printout or a PDF was not written");
        return 1;
    }
    return met ? 0 : 1;
}
