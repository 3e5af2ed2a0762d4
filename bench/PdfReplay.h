#pragma once
// What the printout benchmarks share: their offscreen application, and the
// limit of a printout to PDF, a plain QPainter replay of the same pages into a
// PDF of the same paper, with one font per face and size and each text drawn
// whole where the list puts it.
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
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/draw/Fonts.h"
#include "platform/print/PrintJob.h"
#include "tests/support/forms/TestDriver.h"

namespace bench {

// An offscreen application whose PDFs go to a folder of its own, on a ledger
// folder of its own in fiscal year 2002; both folders go with it.
class PrintBench {
  public:
    PrintBench(int& argc, char** argv, const std::string& prefix)
        : app_((qputenv("QT_QPA_PLATFORM", "offscreen"), argc), argv),
          root_(MakeLedgerRoot(prefix)) {
        qputenv("LEDGRIX_PRINT_DIR", pdfDir_.path().toUtf8());
        SetFiscalYear(2002);
    }
    ~PrintBench() { std::filesystem::remove_all(root_); }
    PrintBench(const PrintBench&) = delete;
    PrintBench& operator=(const PrintBench&) = delete;

    QString pdfPath(const QString& name) const { return QDir(pdfDir_.path()).filePath(name); }

  private:
    QApplication app_;
    QTemporaryDir pdfDir_;
    forms::TestDriver driver_;
    std::filesystem::path root_;
};

// Passes each job on to the PDF writer, and keeps a copy of the one handed
// over after keepNext(): the copy is made only for the run that asked for it.
class KeptJob : public prn::IJobOutput {
  public:
    explicit KeptJob(prn::IJobOutput& next) : next_(next) {}
    prn::OutputResult output(const prn::Job& job) override {
        if (keep_) kept_ = job;
        keep_ = false;
        return next_.output(job);
    }
    void keepNext() { keep_ = true; }
    const prn::Job& kept() const { return kept_; }

  private:
    prn::IJobOutput& next_;
    prn::Job kept_;
    bool keep_ = false;
};

// A job's texts by printed row: the texts of a page drawn at the same height,
// in the order they were drawn, without the blanks about them.
inline std::vector<std::vector<std::string>> PrintedRows(const prn::Job& job) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& page : job.pages) {
        std::map<double, std::size_t> rowAt;
        for (const auto& item : page) {
            const auto* t = std::get_if<draw::Text>(&item);
            if (t == nullptr) continue;
            std::string_view text = t->text;
            while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
            while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
            if (text.empty()) continue;
            const auto [at, added] = rowAt.try_emplace(t->y, rows.size());
            if (added) rows.emplace_back();
            rows[at->second].emplace_back(text);
        }
    }
    return rows;
}

// Whether every wanted row is printed: a printed row holding each of its
// texts, in order when ordered (the rows of a book), else anywhere (a list
// laid out in columns). Says on standard output which row was not.
inline bool Printed(const prn::Job& job, const std::vector<std::vector<std::string>>& wanted,
                    bool ordered) {
    const std::vector<std::vector<std::string>> rows = PrintedRows(job);
    const auto holds = [](const std::vector<std::string>& row,
                          const std::vector<std::string>& texts) {
        for (const std::string& t : texts)
            if (std::find(row.begin(), row.end(), t) == row.end()) return false;
        return true;
    };
    std::size_t from = 0;
    for (const std::vector<std::string>& w : wanted) {
        std::size_t at = ordered ? from : 0;
        while (at < rows.size() && !holds(rows[at], w)) ++at;
        if (at == rows.size()) {
            std::string texts;
            for (const std::string& t : w) texts += " \"" + t + "\"";
            std::printf("not printed:%s (%zu printed rows)\n", texts.c_str(), rows.size());
            for (std::size_t r = from; r < rows.size() && r < from + 3; ++r) {
                std::string shown;
                for (const std::string& t : rows[r]) shown += " \"" + t + "\"";
                std::printf("printed row %zu:%s\n", r, shown.c_str());
            }
            return false;
        }
        from = at + 1;
    }
    return true;
}

class PlainReplay {
  public:
    bool write(const prn::Job& job, const QString& path) {
        QPdfWriter writer(path);
        writer.setResolution(kDpi);
        writer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4),
            job.orientation == prn::kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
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
    static constexpr int kDpi = 1200;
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

}  // namespace bench
