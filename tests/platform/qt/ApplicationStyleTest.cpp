#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <memory>

#include "platform/qt/ApplicationStyle.h"
#include "tests/platform/qt/ViewTestSupport.h"

namespace qtui {
namespace {

QImage painted(const QIcon& icon, QRect at, QIcon::Mode mode, QIcon::State state) {
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    icon.paint(&p, at, Qt::AlignCenter, mode, state);
    return image;
}

// Every icon the application's style gives, the title-bar ones that are made
// only when used among them, answers as Fusion's own does: sizes, pictures at
// any size, mode and scale, and what it paints; each question put both to an
// icon asked nothing before and to one already asked everything.
TEST(ApplicationStyle, IconsAreFusionsOwn) {
    testing::app();
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const std::unique_ptr<QStyle> style(makeApplicationStyle());
    const QStyle::StandardPixmap kinds[] = {
        QStyle::SP_TitleBarMenuButton,   QStyle::SP_TitleBarMinButton,
        QStyle::SP_TitleBarMaxButton,    QStyle::SP_TitleBarCloseButton,
        QStyle::SP_TitleBarNormalButton, QStyle::SP_MessageBoxWarning,
        QStyle::SP_DialogOkButton,
    };
    const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    for (QStyle::StandardPixmap kind : kinds) {
        const QIcon want = fusion->standardIcon(kind);
        const QIcon used = style->standardIcon(kind);
        for (bool fresh : {true, false}) {
            // A deferred icon answers its first question before it has made the
            // style's icon, and some of them from a picture of its own.
            const auto icon = [&] { return fresh ? style->standardIcon(kind) : used; };
            // The style's own icons tell a picture's size from its file once
            // it has been read.
            const auto wanted = [&] { return fresh ? fusion->standardIcon(kind) : want; };
            EXPECT_EQ(icon().isNull(), wanted().isNull()) << kind;
            for (QIcon::Mode mode : modes) {
                for (QIcon::State state : {QIcon::Off, QIcon::On}) {
                    EXPECT_EQ(icon().availableSizes(mode, state),
                              wanted().availableSizes(mode, state))
                        << kind;
                    for (int side : {10, 16, 24, 32, 48}) {
                        const QSize size(side, side);
                        EXPECT_EQ(icon().actualSize(size, mode, state),
                                  wanted().actualSize(size, mode, state))
                            << kind << " " << side;
                        for (qreal scale : {1.0, 2.0}) {
                            const QPixmap a = icon().pixmap(size, scale, mode, state);
                            const QPixmap b = wanted().pixmap(size, scale, mode, state);
                            EXPECT_EQ(a.devicePixelRatio(), b.devicePixelRatio()) << kind;
                            EXPECT_TRUE(a.toImage() == b.toImage())
                                << kind << " " << side << " mode " << mode << " scale " << scale;
                        }
                    }
                    for (QRect at : {QRect(3, 5, 16, 16), QRect(0, 0, 40, 23)})
                        EXPECT_TRUE(painted(icon(), at, mode, state) ==
                                    painted(wanted(), at, mode, state))
                            << kind << " mode " << mode;
                }
            }
        }
    }
}

}  // namespace
}  // namespace qtui
