/*
 * Runs the modal file and folder choosers in Qt's own dialog, dressed with Japanese titles, labels
 * and columns, and passes printer set-up on to the print module. Each chooser builds a dialog on
 * the stack, turns the native one off first, and calls japaneseLabels, which puts a proxy model
 * over the file list and queues the column widening for when the event loop runs. A file request's
 * filters become Qt filter lines in the same order, so a position in one list is a position in the
 * other. No state outlives a call, and a cancelled chooser returns nullopt.
 */
#include "platform/qt/Dialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QStyle>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "platform/print/PrinterSetup.h"
#include "platform/qt/ViewSupport.h"

namespace qtui {

namespace {

// The file list's columns in Japanese whatever the user's locale: Qt writes
// the kind and the date from the system's ("Folder", "13 Dec").
class JapaneseFileColumns : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Only the displayed text of the kind and date columns is replaced. Name, size and the other
    // roles, such as icons, still come from the file system model.
    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr || index.column() < kKind)
            return QIdentityProxyModel::data(index, role);
        // The index belongs to this proxy, so it has to be mapped back before the file system
        // model can look it up.
        const QFileInfo info = files->fileInfo(mapToSource(index));
        if (index.column() == kKind) {
            if (info.isDir()) return QStringLiteral("フォルダー");
            // Only the part after the last dot counts: "a.tar.gz" shows as "GZ ファイル", and a name
            // without a suffix as plain "ファイル".
            const QString suffix = info.suffix().toUpper();
            return suffix.isEmpty() ? QStringLiteral("ファイル")
                                    : suffix + QStringLiteral(" ファイル");
        }
        return info.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        static const char* const kTitles[] = {"名前", "サイズ", "種類", "更新日時"};
        // The bounds check keeps a section beyond the four titles from reading past the array; it
        // falls through to Qt's own title.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < static_cast<int>(std::size(kTitles)))
            return QString::fromUtf8(kTitles[section]);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    static constexpr int kKind = 2;  // then the date
};

// The kind and date columns as wide as their Japanese text: Qt sizes them
// for its own, shorter words.
void widenKindAndDate(QFileDialog& dialog) {
    auto* details = dialog.findChild<QTreeView*>();
    if (details == nullptr) return;
    QHeaderView* header = details->header();
    const QFontMetrics metrics(details->font());
    const int margin = 2 * details->style()->pixelMetric(QStyle::PM_HeaderMargin) + 16;
    // Columns only ever grow here: one already wide enough keeps its width, and a column the
    // header does not have is skipped.
    const auto widen = [&](int column, std::initializer_list<const char*> widest) {
        int needed = 0;
        for (const char* text : widest)
            needed = std::max(needed, metrics.horizontalAdvance(QString::fromUtf8(text)));
        if (column < header->count() && header->sectionSize(column) < needed + margin)
            header->resizeSection(column, needed + margin);
    };
    // The samples stand for the longest likely text: four wide capitals for an extension, and a
    // full date with its time.
    widen(JapaneseFileColumns::kKind, {"フォルダー", "WWWW ファイル", "種類"});
    widen(JapaneseFileColumns::kKind + 1, {"0000/00/00 00:00", "更新日時"});
}

// Must run after the native dialog is turned off, since a native one shows neither the proxy nor
// the tree view. The dialog owns the proxy, and as the timer's context it also cancels the queued
// call if it is destroyed first, so the captured reference cannot dangle.
void japaneseLabels(QFileDialog& dialog, bool save) {
    dialog.setProxyModel(new JapaneseFileColumns(&dialog));
    // Once shown: the dialog sizes its columns again as it comes up.
    QTimer::singleShot(0, &dialog, [&dialog] { widenKindAndDate(dialog); });
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("場所:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("ファイル名:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("ファイルの種類:"));
    dialog.setLabelText(QFileDialog::Accept,
                        save ? QStringLiteral("保存(&S)") : QStringLiteral("開く(&O)"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("キャンセル"));
}

// The extension of the filter's first pattern ("*.csv" gives "csv"); "" for
// patterns that name no single extension.
QString suffixOf(const forms::FileFilter& filter) {
    // "*.csv;*.txt" gives "csv". "*.*" passes the prefix and length test but leaves "*", which the
    // wildcard test below turns into an empty suffix.
    const QString first = qs(filter.patterns).section(QLatin1Char(';'), 0, 0).trimmed();
    if (!first.startsWith(QLatin1String("*.")) || first.size() < 3) return {};
    const QString suffix = first.mid(2);
    return suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?')) ? QString()
                                                                                  : suffix;
}

}  // namespace

// For example, description "CSV" with patterns "*.csv;*.txt" becomes "CSV (*.csv *.txt)".
QString nameFilterOf(const forms::FileFilter& filter) {
    // Qt takes the patterns from the last parentheses, space-separated.
    QString patterns = qs(filter.patterns);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return qs(filter.description) + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

std::optional<forms::FileDialogAnswer> QtDialogBackend::fileDialog(
    const forms::FileDialogRequest& request) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    centreWhenFramed(dialog);
    dialog.setWindowTitle(!request.title.empty()
                              ? qs(request.title)
                              : (request.save ? QStringLiteral("名前を付けて保存")
                                              : QStringLiteral("ファイルを開く")));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Opening accepts only a file that exists; saving must also accept a new name.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    japaneseLabels(dialog, request.save);
    QStringList filters;
    for (const forms::FileFilter& f : request.filters) filters << nameFilterOf(f);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The request counts filters from 1. With three filters, 0 selects the first and 9 the
        // third; the list must not be empty, or the clamp's upper bound would fall below its
        // lower.
        const int index = std::clamp(request.filterIndex, 1, static_cast<int>(filters.size()));
        dialog.selectNameFilter(filters[index - 1]);
    }
    if (request.save && !request.filters.empty()) {
        // A name typed without an extension gets the chosen type's.
        auto follow = [&dialog, &request, filters](const QString& chosen) {
            const auto at = filters.indexOf(chosen);
            dialog.setDefaultSuffix(at >= 0 ? suffixOf(request.filters[static_cast<size_t>(at)])
                                            : QString());
        };
        // The signal reports only the user's later choices, so the suffix for the initial filter
        // is set by hand.
        follow(dialog.selectedNameFilter());
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
    }
    if (!request.initDir.empty()) dialog.setDirectory(qs(request.initDir));
    // Comes after the directory because a file name with an absolute path moves the dialog to its
    // own folder, which then wins over initDir.
    if (!request.fileName.empty()) dialog.selectFile(qs(request.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    forms::FileDialogAnswer answer;
    answer.fileName = dialog.selectedFiles().first().toStdString();
    // Back to counting from 1. Without filters indexOf gives -1, so the sum is 0 and the answer is
    // raised to 1.
    answer.filterIndex =
        std::max(1, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return answer;
}

// The flags are ignored; the result is whatever the set-up window reports.
bool QtDialogBackend::printerSetup(std::int32_t) {
    return prn::showPrinterSetup();
}

std::optional<std::string> chooseFolder(const std::string& title, const std::string& start,
                                        QWidget* parent) {
    QFileDialog dialog(parent ? parent : QApplication::activeWindow());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    centreWhenFramed(dialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setWindowTitle(title.empty() ? QStringLiteral("フォルダーの選択") : qs(title));
    japaneseLabels(dialog, false);
    // These two replace labels japaneseLabels has just set for opening a file, so they must follow
    // it.
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("フォルダー:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("選択"));
    if (!start.empty()) dialog.setDirectory(qs(start));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

}  // namespace qtui
