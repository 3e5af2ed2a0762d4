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
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <variant>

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
