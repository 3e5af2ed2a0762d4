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

#include "platform/sys/Paths.h"

namespace ledgrix {

inline void UseProgramIcon(const char* program) {
    QImage image;
    // Read as PNG by name: a picture read without its format asks every
    // image plugin first, loading them all.
    const QString path = QString::fromStdString(sys::programFolder()) + QStringLiteral("icons/") +
                         QString::fromUtf8(program) + QStringLiteral(".png");
    if (image.load(path, "PNG")) QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
}

}  // namespace ledgrix
