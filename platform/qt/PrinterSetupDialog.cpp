/*
 * Asks the user for a printer, a paper size and an orientation in a modal dialog built afresh on
 * each call. The widgets start from the current choice and carry device names and codes as item
 * data, so the answer never depends on the visible labels. Cancelling yields no choice, and
 * nothing is kept between calls.
 */
#include "platform/qt/PrinterSetupDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <utility>

#include "platform/print/PrintJob.h"
#include "platform/qt/PrintBackend.h"
#include "platform/qt/ViewSupport.h"

namespace qtui {

namespace {

// The paper sizes offered, A4 (the reports' own size) first.
constexpr std::pair<int, const char*> kPapers[] = {
    {prn::kPaperA4, "A4 (210×297mm)"},
    {prn::kPaperB5, "B5 (182×257mm)"},
    {prn::kPaperA3, "A3 (297×420mm)"},
    {prn::kPaperB4, "B4 (257×364mm)"},
    {prn::kPaperLetter, "レター (8.5×11インチ)"},
};

// For display only: a device "Laser" with driver "PS" shows as "Laser  (PS)", so the label cannot
// serve to identify the printer.
QString displayName(const prn::PrinterInfo& info) {
    if (info.deviceName == prn::kPdfDevice) return QStringLiteral("PDF ファイルに保存");
    QString name = QString::fromStdString(info.deviceName);
    if (!info.driverName.empty())
        name += QStringLiteral("  (%1)").arg(QString::fromStdString(info.driverName));
    return name;
}

}  // namespace

std::optional<prn::PrinterChoice> PrinterSetupDialog::choose(
    const std::vector<prn::PrinterInfo>& printers, const prn::PrinterChoice& current) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    centreWhenFramed(dialog);
    dialog.setWindowTitle(QStringLiteral("プリンタの設定"));
    // Widgets added to this layout, or to one nested in it, become children of the dialog and are
    // destroyed with it.
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("印刷に使うプリンタを選んでください。")));
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("printers"));
    for (const auto& p : printers) {
        auto* item = new QListWidgetItem(displayName(p), list);
        item->setData(Qt::UserRole, QString::fromStdString(p.deviceName));
        // When no name matches, no item is made current here.
        if (p.deviceName == current.deviceName) list->setCurrentItem(item);
    }
    layout->addWidget(list);
    // Without a print service the list holds the PDF writer alone: the user
    // is told why, and where the printouts go.
    const bool onlyPdf = std::all_of(printers.begin(), printers.end(),
                                     [](const auto& p) { return p.deviceName == prn::kPdfDevice; });
    // Also true for an empty list, so the notice appears then too.
    if (onlyPdf) {
        // Asks the same rule that output() follows, so the folder shown is the one used, a folder
        // forced by the environment included.
        const std::string folder =
            PrintBackend().pdfFolder(prn::PrinterInfo{prn::kPdfDevice, "", ""});
        auto* none = new QLabel(
            QStringLiteral(
                "このコンピュータにはプリンタがありません（印刷サービスが動いていません）。\n"
                "印刷は PDF ファイルになり、次のフォルダに保存されます：\n%1")
                .arg(QString::fromStdString(folder)));
        none->setObjectName(QStringLiteral("noPrinters"));
        none->setWordWrap(true);
        layout->addWidget(none);
    }

    auto* form = new QFormLayout;
    auto* paper = new QComboBox;
    paper->setObjectName(QStringLiteral("paper"));
    for (const auto& [code, name] : kPapers) {
        paper->addItem(QString::fromUtf8(name), code);
        // The entry just added is the last one, hence count() - 1. If no code matches, the combo
        // box stays on its first entry, A4.
        if (code == current.paperSize) paper->setCurrentIndex(paper->count() - 1);
    }
    form->addRow(QStringLiteral("用紙サイズ"), paper);
    auto* orientation = new QComboBox;
    orientation->setObjectName(QStringLiteral("orientation"));
    orientation->addItem(QStringLiteral("縦"), int{prn::kPortrait});
    orientation->addItem(QStringLiteral("横"), int{prn::kLandscape});
    // The indices follow the order of the two addItem calls above. Any value other than landscape
    // shows as portrait, as qtOrientation() treats it when printing.
    orientation->setCurrentIndex(current.orientation == prn::kLandscape ? 1 : 0);
    form->addRow(QStringLiteral("印刷の向き"), orientation);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral(
        "帳票はＡ４の大きさで作られ、ほかの用紙では用紙に合わせて拡大・縮小されます。")));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // A double click on a printer counts as OK, with the paper and orientation as they stand.
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    // OK without a current printer is treated as a cancel, which also keeps the line below from
    // dereferencing a null item.
    if (dialog.exec() != QDialog::Accepted || !list->currentItem()) return std::nullopt;
    return prn::PrinterChoice{list->currentItem()->data(Qt::UserRole).toString().toStdString(),
                              paper->currentData().toInt(), orientation->currentData().toInt()};
}

void installPrinterSetupDialog(PrinterSetupDialog& dialog) {
    // Only the pointer is handed over, so the object must outlive its registration; the QtBackend
    // destructor resets it to null.
    prn::setPrinterSetupDialog(&dialog);
}

}  // namespace qtui
