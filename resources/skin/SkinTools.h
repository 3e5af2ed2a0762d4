#pragma once
// What the skin's drawings share: the palette, a blank canvas, and saving a
// picture as "<name>.png" in the skin folder.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>

namespace skin {

inline const QColor kBarDark(38, 92, 70);
inline const QColor kBarLight(70, 140, 108);
inline const QColor kTabFace(233, 240, 226);
inline const QColor kTabShade(168, 196, 170);
inline const QColor kInk(40, 52, 44);

inline QImage canvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

inline bool save(const QImage& image, const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (image.save(path)) return true;
    std::fprintf(stderr, "ledgrix_skin: cannot write %s\n", path.toLocal8Bit().constData());
    return false;
}

// The pictures of the views (tool bars, option strip, tree icons).
bool paintViewPictures(const QString& folder);

}  // namespace skin
