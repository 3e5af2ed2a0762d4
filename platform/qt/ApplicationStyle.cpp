#include "platform/qt/ApplicationStyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>
#include <optional>

namespace qtui {
namespace {

// Stands for the icon the style would give, and asks the style for it only
// once the icon is used; from then on every question goes to that icon.
// The title bar's menu icon is the exception while it is drawn no larger
// than the style's small picture of it: the whole icon adds a large picture
// read from a file, and the library reads it only after asking every image
// plugin whether it can, loading them all (about a millisecond of a start).
class DeferredIcon : public QIconEngine {
  public:
    DeferredIcon(const QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
        : style_(style), which_(which), widget_(widget), hadWidget_(widget != nullptr) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        iconFor(rect.size() * scale).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return iconFor(size).pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return iconFor(size).pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return iconFor(size).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
        icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode,
                 QIcon::State state) override {
        icon().addFile(fileName, size, mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("lgxDeferredStyleIcon"); }
    QIconEngine* clone() const override { return new DeferredIcon(*this); }

  private:
    // The widget asked for may be gone by now; the style's title-bar icons do
    // not depend on it.
    const QWidget* widget() const { return hadWidget_ ? widget_.data() : nullptr; }

    QIcon& icon() {
        if (!icon_) icon_ = style_ ? style_->standardIcon(which_, nullptr, widget()) : QIcon();
        return *icon_;
    }

    // The icon that draws a picture of that many device pixels.
    QIcon& iconFor(const QSize& pixels) {
        if (icon_ || which_ != QStyle::SP_TitleBarMenuButton || !style_) return icon();
        if (!small_) {
            const QPixmap picture = style_->standardPixmap(which_, nullptr, widget());
            small_ = picture.isNull() ? QIcon() : QIcon(picture);
            smallSize_ = picture.size();
        }
        const bool fits = !small_->isNull() && pixels.width() <= smallSize_.width() &&
                          pixels.height() <= smallSize_.height();
        return fits ? *small_ : icon();
    }

    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    QPointer<const QWidget> widget_;
    bool hadWidget_;
    std::optional<QIcon> icon_;
    std::optional<QIcon> small_;
    QSize smallSize_;
};

class ApplicationStyle : public QProxyStyle {
  public:
    explicit ApplicationStyle(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        switch (which) {
            case SP_TitleBarMenuButton:
            case SP_TitleBarMinButton:
            case SP_TitleBarMaxButton:
            case SP_TitleBarCloseButton:
            case SP_TitleBarNormalButton:
                if (option == nullptr) return QIcon(new DeferredIcon(baseStyle(), which, widget));
                break;
            default:
                break;
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

}  // namespace

QStyle* makeApplicationStyle() {
    return new ApplicationStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

}  // namespace qtui
