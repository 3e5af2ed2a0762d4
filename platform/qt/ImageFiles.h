#pragma once
// Pictures drawn from files, decoded once per file version: a window repaints
// the same skin pictures on every scroll and every month it shows.
#include <QImage>
#include <QString>

namespace qtui {

// The picture in the file at path, as QImage would read it; a null image when
// it cannot be read. A file written again since its last decoding is decoded
// anew.
QImage imageFromFile(const QString& path);

}  // namespace qtui
