/*
 * Shows the program's help in one window, built on first use and kept for later calls. A caller
 * asks either for a page, loaded from the help folder, or for an index, a list of links built as
 * HTML in memory. Both routes create the window if needed, set the browser's source and then bring
 * the window to the front. Hiding the window keeps the browser with its page and history.
 */
#include "platform/qt/HelpWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

namespace qtui {

namespace {

QString toQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Page names are appended to this directly, so the folder has to end with its separator.
QString helpFolder() {
    return QString::fromStdString(sys::helpFolder());
}

// Parsed when help is first opened, not before the program's main.
const QUrl& indexUrl() {
    static const QUrl url(QStringLiteral("ledgrix-help:index"));
    return url;
}

// The index is a page of the history like the others, so that 戻る leads back
// to it from the page chosen there.
class HelpBrowser : public QTextBrowser {
  public:
    QString indexHtml;

    // The history keeps addresses, not text, so going back to the index asks here again and gets
    // the list built last.
    QVariant loadResource(int type, const QUrl& name) override {
        if (name == indexUrl()) return indexHtml;
        return QTextBrowser::loadResource(type, name);
    }
};

}  // namespace

// The window has no parent to delete it; its layout, button and browser go with it.
HelpWindow::~HelpWindow() {
    delete window_.data();
}

void HelpWindow::ensureWindow() {
    if (window_) return;
    window_ = new QWidget(nullptr, Qt::Window);
    // Closing only hides the window, so the browser and its history are there at the next opening.
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->setWindowTitle(QStringLiteral("ヘルプ"));
    window_->resize(640, 560);
    auto* layout = new QVBoxLayout(window_);
    auto* bar = new QHBoxLayout;
    back_ = new QPushButton(QStringLiteral("戻る"));
    back_->setEnabled(false);
    bar->addWidget(back_);
    bar->addStretch(1);
    layout->addLayout(bar);
    browser_ = new HelpBrowser;
    // Links between the pages open here; addresses outside the help folder
    // are not followed.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    layout->addWidget(browser_, 1);
    QObject::connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    QObject::connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    // By this signal the new document is loaded, so its title can be read: the index, titled 目次,
    // gives "ヘルプ - 目次".
    QObject::connect(browser_, &QTextBrowser::sourceChanged, window_, [this] {
        const QString title = browser_->documentTitle();
        window_->setWindowTitle(title.isEmpty() ? QStringLiteral("ヘルプ")
                                                : QStringLiteral("ヘルプ - ") + title);
    });
}

void HelpWindow::bringUp() {
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void HelpWindow::showPage(const sys::HelpPage& page) {
    ensureWindow();
    browser_->setSearchPaths({helpFolder()});
    browser_->setSource(QUrl::fromLocalFile(helpFolder() + QString::fromStdString(page.file)));
    bringUp();
}

void HelpWindow::showIndex(std::string_view keyword,
                           const std::vector<const sys::HelpPage*>& pages) {
    ensureWindow();
    QString html = QStringLiteral("<html><head><title>目次</title></head><body>");
    if (!keyword.empty()) {
        html += QStringLiteral("<p>「%1」に合うページを選んでください。</p>")
                    .arg(toQt(keyword).toHtmlEscaped());
    }
    html += QStringLiteral("<ul>");
    for (const sys::HelpPage* page : pages) {
        const QUrl url = QUrl::fromLocalFile(helpFolder() + QString::fromStdString(page->file));
        // Both values go in with one call, so percent escapes in the address (a space is %20) are
        // not taken for placeholders.
        html += QStringLiteral("<li><a href=\"%1\">%2</a></li>")
                    .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                         toQt(page->title).toHtmlEscaped());
    }
    html += QStringLiteral("</ul></body></html>");
    // Set before setSource, which reads it through loadResource; the cast holds because
    // ensureWindow creates a HelpBrowser.
    static_cast<HelpBrowser*>(browser_)->indexHtml = html;
    browser_->setSearchPaths({helpFolder()});
    // A new index replaces an old one shown (the same address would not reload).
    if (browser_->source() == indexUrl()) browser_->clear();
    browser_->setSource(indexUrl(), QTextDocument::HtmlResource);
    bringUp();
}

void HelpWindow::quit() {
    if (window_) window_->hide();
}

// The bare file name without its folder; empty before help is first opened and while the index
// shows. A hidden window still reports its last page.
QString HelpWindow::shownFile() const {
    if (!browser_) return {};
    const QUrl source = browser_->source();
    if (source.isEmpty() || source == indexUrl()) return {};
    return QFileInfo(source.toLocalFile()).fileName();
}

}  // namespace qtui
