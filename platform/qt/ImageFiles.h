#pragma once
// Pictures drawn from files, decoded once per file version: a window repaints
// the same skin pictures on every scroll and every month it shows.
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/sys/FileStamp.h"

namespace qtui {

// What one look at a picture's file saw. A picture is looked up and drawn on
// every paint: the look that finds the file also tells its version, so that
// drawing it needs no second one.
struct PictureFile {
    QString path;
    // Something is there by that name (a folder too) or it is a resource.
    bool exists = false;
    // The plain file's version, or the unchanging one of a resource; nothing
    // for anything else.
    std::optional<sys::FileStamp> version;
};
PictureFile lookAtPictureFile(const QString& path);
// The first of the paths where something is there; else the first path, not
// there.
PictureFile lookAtPictureFiles(const QStringList& paths);

// The picture in the file at path, as QImage would read it; a null image when
// it cannot be read. A file written again since its last decoding is decoded
// anew. When the file is being decoded ahead (decodeAhead), waits for that.
QImage imageFromFile(const QString& path);
// The same for a file just looked at.
QImage imageFromFile(const PictureFile& file);

// Starts decoding the file at path on a thread of the store's own, for an
// imageFromFile that is to come: a window names its pictures while it loads,
// and paints them only once its data is read. The pictures the window shows
// (Need::Shown) are decoded before those it may show later (a hidden tab's
// strip); a picture named again as shown moves ahead. Without an application
// running, does nothing.
enum class Need { Shown, Later };
void decodeAhead(const QString& path, Need need = Need::Shown);
// The same for a picture in the first of the paths where something is there;
// they are looked at on that thread.
void decodeAhead(const QStringList& paths, Need need = Need::Shown);

// While held, pictures named ahead are only kept: those shown are decoded
// where they are drawn, the rest once the hold ends. A start holds it until
// its first window has been painted: decoding beside the first paint saved it
// nothing measurable, and the thread competed with the start on two cores.
void holdDecodingAhead(bool held);

}  // namespace qtui
