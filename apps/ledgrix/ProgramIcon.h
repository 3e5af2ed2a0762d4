#pragma once
// The program's own icon on every window it opens: the toolkit gives each
// top-level window the application's icon unless the window names one.
// The picture lies in the program folder (icons/<program>.png), drawn there
// at build time from the icon the menu entry shows.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include "platform/qt/ImageFiles.h"
#include "platform/sys/Paths.h"

namespace ledgrix {

// Read as the skin's pictures are: by the library's own PNG reader alone. A
// QImage loaded with its format named still asked every image plugin
// whether it reads PNG, loading the gif, ico and jpeg plugins and libjpeg at
// each start for nothing.
inline void UseProgramIcon(const char* program) {
    const QString path = QString::fromStdString(sys::programFolder()) + QStringLiteral("icons/") +
                         QString::fromUtf8(program) + QStringLiteral(".png");
    const QImage image = qtui::imageFromFile(path);
    if (!image.isNull()) QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

}  // namespace ledgrix
