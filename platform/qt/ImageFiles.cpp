#include "platform/qt/ImageFiles.h"

#include <sys/stat.h>

#include <QHash>
#include <cstdint>
#include <mutex>

namespace qtui {
namespace {

// What changes when a file is written again or replaced by another.
struct Version {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    bool operator==(const Version&) const = default;
};

struct Decoded {
    Version version;
    QImage image;
};

// A skin holds a few dozen small pictures; a cap keeps a run of distinct
// large files from growing the memory without end.
constexpr qsizetype kMaxBytes = qsizetype{32} << 20;

struct Store {
    std::mutex lock;
    QHash<QString, Decoded> images;
    qsizetype bytes = 0;
};
Store& store() {
    static auto* s = new Store;  // painting may still happen during exit
    return *s;
}

int64_t ns(const struct timespec& t) {
    return int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

}  // namespace

QImage imageFromFile(const QString& path) {
    struct stat st;
    // Not a plain file (a Qt resource, say): read as before, nothing kept.
    if (::stat(path.toLocal8Bit().constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return QImage(path);
    const Version version{st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
    Store& s = store();
    {
        std::lock_guard guard(s.lock);
        const auto it = s.images.constFind(path);
        if (it != s.images.cend() && it->version == version) return it->image;
    }
    QImage image(path);
    if (image.isNull()) return image;
    std::lock_guard guard(s.lock);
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
    return image;
}

}  // namespace qtui
