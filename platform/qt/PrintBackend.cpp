/*
 * Turns a print job's display lists into sheets on a paged paint device. output() asks pdfFolder()
 * where the job belongs: a folder sends it through toPdf() and writePdf(), an empty string to
 * toPrinter(), where the printer module calls back with an opened device. Both routes share
 * pageLayout() and paintPages(), so paper, orientation and scaling agree between file and printer.
 * Failures come back as message text for the user.
 */
#include "platform/qt/PrintBackend.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <algorithm>

#include "platform/print/Printer.h"
#include "platform/qt/ListPainter.h"
#include "platform/qt/SystemPrinters.h"

namespace qtui {

namespace {

// Sets both the writer's resolution and the paint scale; were the two to differ, the drawing would
// come out at the wrong size.
constexpr int kPdfDpi = 1200;

QPageLayout::Orientation qtOrientation(const prn::Job& job) {
    return job.orientation == prn::kLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// A paper code not listed here falls back to A4.
QPageSize qtPageSize(const prn::Job& job) {
    switch (job.paperSize) {
        case prn::kPaperLetter:
            return QPageSize(QPageSize::Letter);
        case prn::kPaperA3:
            return QPageSize(QPageSize::A3);
        case prn::kPaperB4:
            return QPageSize(QPageSize::JisB4);
        case prn::kPaperB5:
            return QPageSize(QPageSize::JisB5);
        default:
            return QPageSize(QPageSize::A4);
    }
}

// Margins are zero because a margin would move the painter's origin away from the sheet's corner.
QPageLayout pageLayout(const prn::Job& job) {
    return QPageLayout(qtPageSize(job), qtOrientation(job), QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// The pages are laid out on A4: another sheet takes them whole, enlarged or
// reduced by the factor that fits both sides.
double fitToPaper(const prn::Job& job) {
    // Letter (215.9×279.4 mm) against A4 (210×297 mm) gives min(1.028, 0.941), so the height
    // decides and the page shrinks to about 94 %. Orientation plays no part: turning both sheets
    // leaves the two ratios the same.
    const prn::PaperMm paper = prn::paperMm(job.paperSize);
    return std::min(paper.width / prn::kPaperWidthMm, paper.height / prn::kPaperHeightMm);
}

// Paints every page; the device must already be set to the job's paper
// without margins.
bool paintPages(QPagedPaintDevice& device, const prn::Job& job, double dpi) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const double fit = fitToPaper(job);
    if (fit != 1.0) painter.scale(fit, fit);
    const PaintScale scale = paperScale(dpi);
    for (std::size_t i = 0; i < job.pages.size(); ++i) {
        // begin() has already opened the first sheet, so a new one is asked for only from the
        // second list on; otherwise the job would start with a blank page.
        if (i > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        paintList(painter, job.pages[i], scale);
    }
    return painter.end();
}

QString printDirFromEnvironment() {
    // An unset variable and an empty one both read as empty, hence as not forced.
    return qEnvironmentVariable("LEDGRIX_PRINT_DIR");
}

QString defaultPdfDir() {
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

}  // namespace

std::vector<prn::PrinterInfo> PrintBackend::systemPrinters() {
    // Without the module the list is empty, which pdfFolder() takes as no printer, so jobs become
    // PDF files.
    const printers::ModuleCalls* calls = printers::module();
    return calls ? calls->available() : std::vector<prn::PrinterInfo>{};
}

std::string PrintBackend::defaultPrinter() {
    const printers::ModuleCalls* calls = printers::module();
    return calls ? calls->defaultName() : std::string();
}

// The order matters: the environment's folder wins even over a named printer. An empty result
// means the job goes to a real printer.
std::string PrintBackend::pdfFolder(const prn::PrinterInfo& device) {
    const QString forced = printDirFromEnvironment();
    if (!forced.isEmpty()) return QDir::cleanPath(forced).toStdString();
    if (device.deviceName == prn::kPdfDevice || systemPrinters().empty())
        return QDir::cleanPath(defaultPdfDir()).toStdString();
    return {};
}

prn::OutputResult PrintBackend::output(const prn::Job& job) {
    const std::string folder = pdfFolder(job.device);
    if (!folder.empty()) return toPdf(job, QString::fromStdString(folder));
    return toPrinter(job);
}

prn::OutputResult PrintBackend::toPdf(const prn::Job& job, const QString& dir) {
    if (!QDir().mkpath(dir)) {
        return {false, "印刷先のフォルダ " + dir.toStdString() + " が作成できません。"};
    }
    const QString path = pdfPathFor(dir, job.title);
    const std::string failure = writePdf(job, path);
    if (!failure.empty()) return {false, failure};
    // Set only after a successful write, so a failed job leaves the previous path in place.
    lastPdf_ = path;
    return {};
}

prn::OutputResult PrintBackend::toPrinter(const prn::Job& job) {
    const printers::ModuleCalls* calls = printers::module();
    // The job is captured by reference, so the module must be done with the callback when print()
    // returns. A missing module is reported like an unknown printer.
    const printers::Printed printed =
        calls == nullptr ? printers::Printed::NotFound
                         : calls->print(job.device.deviceName, job.title, pageLayout(job),
                                        [&job](QPagedPaintDevice& device, double dpi) {
                                            return paintPages(device, job, dpi);
                                        });
    switch (printed) {
        case printers::Printed::Done:
            return {};
        case printers::Printed::NotFound:
            return {false, "プリンタ " + job.device.deviceName + " が見つかりません。"};
        case printers::Printed::Failed:
            break;
    }
    return {false, "プリンタ " + job.device.deviceName + " に印刷できません。"};
}

std::string writePdf(const prn::Job& job, const QString& path) {
    {
        QPdfWriter writer(path);
        writer.setTitle(QString::fromStdString(job.title));
        writer.setCreator(QStringLiteral("Ledgrix"));
        writer.setResolution(kPdfDpi);
        writer.setPageLayout(pageLayout(job));
        if (paintPages(writer, job, kPdfDpi)) {
            // The writer flushes the file when it goes out of scope.
        } else {
            QFile::remove(path);
            return "PDF ファイル " + path.toStdString() + " に書き込めません。";
        }
    }
    // Looked at only after the block above has destroyed the writer, since until then output may
    // still be unwritten.
    const QFileInfo written(path);
    if (!written.exists() || written.size() == 0) {
        QFile::remove(path);
        return "PDF ファイル " + path.toStdString() + " に書き込めません。";
    }
    return {};
}

// A title "a/b" gives "a_b-1.pdf", and a blank one falls back to a fixed name. Numbers left free
// are reused: with 1 and 3 present, the result is 2.
QString pdfPathFor(const QString& dir, const std::string& title) {
    QString base = QString::fromStdString(title).trimmed();
    for (QChar& c : base) {
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 0x20) c = QLatin1Char('_');
    }
    if (base.isEmpty()) base = QStringLiteral("印刷");
    for (int n = 1;; ++n) {
        const QString path = QDir(dir).filePath(QStringLiteral("%1-%2.pdf").arg(base).arg(n));
        if (!QFileInfo::exists(path)) return path;
    }
}

void installPrintBackend(PrintBackend& backend) {
    // Both roles go to the same object by pointer; the QtBackend destructor clears them again.
    prn::printer().setDevices(&backend);
    prn::printer().setOutput(&backend);
}

}  // namespace qtui
