#include "platform/qt/ImageFiles.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/sys/FileStamp.h"

namespace qtui {
namespace {

// What changes when a file is written again or replaced by another.
using Version = sys::FileStamp;

struct Decoded {
    Version version;
    QImage image;
};

// A skin holds a few dozen small pictures; a cap keeps a run of distinct
// large files from growing the memory without end.
constexpr qsizetype kMaxBytes = qsizetype{32} << 20;

// How long the decoding thread waits for more files before it ends: a window
// names its pictures one by one.
constexpr std::chrono::milliseconds kLinger{250};

struct Store {
    std::mutex lock;
    // A decoding has ended; files were named ahead.
    std::condition_variable decoded;
    std::condition_variable named;
    QHash<QString, Decoded> images;
    qsizetype bytes = 0;
    // Pictures named ahead and not taken up yet, those a window shows first,
    // then the rest, each by the files it may be in; and files being decoded
    // now.
    std::deque<QStringList> ahead;
    std::deque<QStringList> later;
    QSet<QString> decoding;
    std::thread worker;
    bool working = false;
    // A start is painting its first window: names are kept, no thread begun.
    bool held = false;
    // The application is going: nothing more is decoded ahead.
    bool stopped = false;
};
Store& store() {
    static auto* s = new Store;  // painting may still happen during exit
    return *s;
}

// Read by the handler its name calls for, and only when that fails by
// every handler there is: asked in turn whether they can read a file, the
// format plugins would all be loaded for a picture the library reads itself.
QImage readPicture(const QString& path) {
    QImageReader named(path, QFileInfo(path).suffix().toLatin1());
    named.setAutoDetectImageFormat(false);
    QImage image = named.read();
    return image.isNull() ? QImage(path) : image;
}

bool current(const Store& s, const QString& path, const Version& version) {
    const auto it = s.images.constFind(path);
    return it != s.images.cend() && it->version == version;
}

// Decodes the file with the store unlocked, marked as being decoded so that
// a reader waits for it instead of decoding it too, and keeps it.
QImage decode(Store& s, std::unique_lock<std::mutex>& held, const QString& path,
              const Version& version) {
    s.decoding.insert(path);
    held.unlock();
    QImage image = readPicture(path);
    held.lock();
    s.decoding.remove(path);
    if (!image.isNull()) {
        if (auto it = s.images.find(path); it != s.images.end()) {
            s.bytes -= it->image.sizeInBytes();
            s.images.erase(it);
        }
        if (s.bytes + image.sizeInBytes() > kMaxBytes) {
            s.images.clear();
            s.bytes = 0;
        }
        s.images.insert(path, Decoded{version, image});
        s.bytes += image.sizeInBytes();
    }
    s.decoded.notify_all();
    return image;
}

void decodeNamed() {
    Store& s = store();
    std::unique_lock held(s.lock);
    for (;;) {
        const auto named = [&] { return !s.ahead.empty() || !s.later.empty(); };
        if (!named() && !s.named.wait_for(held, kLinger, [&] { return s.stopped || named(); }))
            break;
        if (s.stopped) break;
        std::deque<QStringList>& from = s.ahead.empty() ? s.later : s.ahead;
        const QStringList files = from.front();
        from.pop_front();
        held.unlock();
        // Found here rather than where the picture was named: the thread that
        // names it is starting a window.
        const PictureFile file = lookAtPictureFiles(files);
        held.lock();
        if (file.version && !s.decoding.contains(file.path) &&
            !current(s, file.path, *file.version))
            decode(s, held, file.path, *file.version);
    }
    s.working = false;
}

// Before the application's and the program's own objects are torn down: what
// is still named ahead is dropped, a decoding in flight ends.
void stopDecoding() {
    Store& s = store();
    std::unique_lock held(s.lock);
    s.stopped = true;
    s.ahead.clear();
    s.later.clear();
    s.named.notify_all();
    std::thread worker = std::move(s.worker);
    held.unlock();
    if (worker.joinable()) worker.join();
}

// Begins the decoding thread for what was named; the store is locked.
void startWorker(Store& s) {
    static const bool stopsAtExit = [] {
        qAddPostRoutine(stopDecoding);
        std::atexit(stopDecoding);
        return true;
    }();
    (void)stopsAtExit;
    // The thread that ran before has left its loop.
    if (s.worker.joinable()) s.worker.join();
    s.working = true;
    s.worker = std::thread(decodeNamed);
}

}  // namespace

// A Qt resource never changes; it is not looked for on disk.
PictureFile lookAtPictureFile(const QString& path) {
    if (path.startsWith(QLatin1Char(':'))) return {path, true, Version{}};
    struct stat st;
    if (::stat(path.toLocal8Bit().constData(), &st) != 0) return {path, false, std::nullopt};
    return {path, true, S_ISREG(st.st_mode) ? std::optional(sys::stampOf(st)) : std::nullopt};
}

PictureFile lookAtPictureFiles(const QStringList& paths) {
    for (const QString& path : paths)
        if (PictureFile file = lookAtPictureFile(path); file.exists) return file;
    return {paths.isEmpty() ? QString() : paths.front(), false, std::nullopt};
}

QImage imageFromFile(const QString& path) {
    return imageFromFile(lookAtPictureFile(path));
}

QImage imageFromFile(const PictureFile& file) {
    const QString& path = file.path;
    const std::optional<Version>& version = file.version;
    if (!version) return readPicture(path);
    Store& s = store();
    std::unique_lock held(s.lock);
    while (!current(s, path, *version) && s.decoding.contains(path)) s.decoded.wait(held);
    if (const auto it = s.images.constFind(path); it != s.images.cend() && it->version == *version)
        return it->image;
    // Named ahead and not taken up yet: read here rather than wait for it.
    for (std::deque<QStringList>* queue : {&s.ahead, &s.later})
        if (const auto it =
                std::find_if(queue->begin(), queue->end(),
                             [&](const QStringList& files) { return files.contains(path); });
            it != queue->end())
            queue->erase(it);
    return decode(s, held, path, *version);
}

void decodeAhead(const QString& path, Need need) {
    decodeAhead(QStringList{path}, need);
}

void decodeAhead(const QStringList& paths, Need need) {
    if (paths.isEmpty() || paths.front().isEmpty() || QCoreApplication::instance() == nullptr)
        return;
    Store& s = store();
    std::lock_guard guard(s.lock);
    // A picture decoded before is checked for a newer file when it is drawn.
    const auto known = std::any_of(paths.begin(), paths.end(), [&](const QString& path) {
        return s.images.contains(path) || s.decoding.contains(path);
    });
    if (s.stopped || known || std::find(s.ahead.begin(), s.ahead.end(), paths) != s.ahead.end())
        return;
    const auto waiting = std::find(s.later.begin(), s.later.end(), paths);
    if (waiting != s.later.end()) {
        if (need == Need::Later) return;
        s.later.erase(waiting);
    }
    (need == Need::Shown ? s.ahead : s.later).push_back(paths);
    if (s.working) {
        s.named.notify_one();
        return;
    }
    if (!s.held) startWorker(s);
}

void holdDecodingAhead(bool held) {
    Store& s = store();
    std::lock_guard guard(s.lock);
    s.held = held;
    if (!held && !s.working && !s.stopped && (!s.ahead.empty() || !s.later.empty()) &&
        QCoreApplication::instance() != nullptr)
        startWorker(s);
}

}  // namespace qtui
