#include "platform/qt/PrinterSetupDialog.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/print/PrintJob.h"

namespace qtui {

namespace {

QString displayName(const prn::PrinterInfo& info) {
    if (info.deviceName == prn::kPdfDevice) return QStringLiteral("PDF ファイルに保存");
    QString name = QString::fromStdString(info.deviceName);
    if (!info.driverName.empty())
        name += QStringLiteral("  (%1)").arg(QString::fromStdString(info.driverName));
    return name;
}

}  // namespace

std::optional<std::string> PrinterSetupDialog::choose(const std::vector<prn::PrinterInfo>& printers,
                                                      const std::string& current) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("プリンタの設定"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(
        new QLabel(QStringLiteral("印刷に使うプリンタを選んでください。用紙はＡ４です。")));
    auto* list = new QListWidget;
    for (const auto& p : printers) {
        auto* item = new QListWidgetItem(displayName(p), list);
        item->setData(Qt::UserRole, QString::fromStdString(p.deviceName));
        if (p.deviceName == current) list->setCurrentItem(item);
    }
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted || !list->currentItem()) return std::nullopt;
    return list->currentItem()->data(Qt::UserRole).toString().toStdString();
}

void installPrinterSetupDialog(PrinterSetupDialog& dialog) {
    prn::setPrinterSetupDialog(&dialog);
}

}  // namespace qtui
