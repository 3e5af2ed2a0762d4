#pragma once
// btr_key(record, segments[, sequence]): the SQL function the indexes of a
// record file are made of, the image of the record's key value with the
// sequence appended when given.
//
// Included by two sources only: the record layer's, against SQLite's
// library, and the loadable extension that gives the function to SQLite's
// own shell, which includes sqlite3ext.h first so that each sqlite3_ call
// goes through the routines of the SQLite that loaded it. Hence internal
// linkage: the same text makes two different functions.
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/records/KeySpec.h"

namespace btr::keyfunction {
namespace {

// What the function keeps for one connection between its calls. An insert
// calls it once per index, and SQLite drops a statement's auxiliary data
// whenever the statement is reset, that is after every row the program
// writes: the segments were read again and the image's buffers made anew
// for every index of every row, a twentieth of the time a large fill took.
// A connection is used by one thread at a time, so nothing here is locked.
struct KeyCache {
    struct Entry {
        std::string blob;
        KeyDef def;
    };
    // The distinct segments a connection's schemas name: one per index.
    // Anything else given to the function in a statement of one's own (the
    // shell allows it) is not kept beyond kMostEntries.
    static constexpr std::size_t kMostEntries = 256;
    std::vector<Entry> entries;
    std::string image;  // the last image made; its buffer is used again

    const KeyDef* find(const uint8_t* blob, std::size_t blobLen) {
        const std::string_view wanted(reinterpret_cast<const char*>(blob), blobLen);
        for (const Entry& e : entries)
            if (e.blob == wanted) return &e.def;
        KeyDef def;
        if (!segmentsOfBlob(blob, blobLen, def)) return nullptr;
        if (entries.size() >= kMostEntries) entries.clear();
        entries.push_back(Entry{std::string(wanted), std::move(def)});
        return &entries.back().def;
    }
};

// The buffers the images are handed to SQLite in. Copied into a buffer of
// SQLite's (SQLITE_TRANSIENT), each image cost an allocation, a copy and a
// free, as SQLite frees a statement's values at every reset, that is after
// each row: about a twelfth of the instructions of an insert. SQLite gives
// each buffer back through releaseImage once it is done with the value, so a
// buffer is never used again while SQLite still reads it; the thread that
// gives it back keeps it for its next image.
constexpr std::size_t kImageBufferBytes = 256 + kMostSequenceBytes;
// Trivially destroyed, so that a value SQLite lets go of while the thread
// ends (a statement finalised by a destructor) still finds it.
struct ImageBuffers {
    static constexpr int kMostKept = 64;
    void* kept[kMostKept];
    int count;
    bool gone;  // the thread is ending: released buffers are freed at once
};
thread_local ImageBuffers tImageBuffers{};
struct ImageBuffersEnd {
    ~ImageBuffersEnd() {
        ImageBuffers& b = tImageBuffers;
        b.gone = true;
        while (b.count > 0) std::free(b.kept[--b.count]);
    }
};
thread_local ImageBuffersEnd tImageBuffersEnd;

void* takeImageBuffer() {
    ImageBuffers& b = tImageBuffers;
    if (b.count > 0) return b.kept[--b.count];
    // The first buffer a thread makes sees that its kept ones are freed when
    // it ends.
    static_cast<void>(&tImageBuffersEnd);
    return std::malloc(kImageBufferBytes);
}

void releaseImage(void* p) {
    ImageBuffers& b = tImageBuffers;
    if (!b.gone && b.count < ImageBuffers::kMostKept)
        b.kept[b.count++] = p;
    else
        std::free(p);
}

void keyImage(sqlite3_context* ctx, int argc, sqlite3_value** args) {
    auto* cache = static_cast<KeyCache*>(sqlite3_user_data(ctx));
    const auto* blob = static_cast<const uint8_t*>(sqlite3_value_blob(args[1]));
    const int blobLen = sqlite3_value_bytes(args[1]);
    const auto* record = static_cast<const uint8_t*>(sqlite3_value_blob(args[0]));
    const int recordLen = sqlite3_value_bytes(args[0]);
    std::string& image = cache->image;
    // SQLite is C: no exception may leave for it.
    try {
        const KeyDef* def =
            blob != nullptr ? cache->find(blob, static_cast<std::size_t>(blobLen)) : nullptr;
        if (def == nullptr) {
            sqlite3_result_error(ctx, "bad key segments", -1);
            return;
        }
        const std::size_t stored = record != nullptr ? static_cast<std::size_t>(recordLen) : 0;
        if (std::size_t{def->length} + kMostSequenceBytes <= kImageBufferBytes) {
            auto* out = static_cast<uint8_t*>(takeImageBuffer());
            if (out == nullptr) {
                sqlite3_result_error_nomem(ctx);
                return;
            }
            recordImageInto(*def, record, stored, out);
            std::size_t n = def->length;
            if (argc == 3) n += sequenceInto(out + n, sqlite3_value_int64(args[2]));
            sqlite3_result_blob(ctx, out, static_cast<int>(n), &releaseImage);
            return;
        }
        recordImageOf(*def, record, stored, image);
        if (argc == 3) appendSequence(image, sqlite3_value_int64(args[2]));
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    sqlite3_result_blob(ctx, image.data(), static_cast<int>(image.size()), SQLITE_TRANSIENT);
}

int registerOn(sqlite3* db) {
    int rc = SQLITE_OK;
    for (const int args : {2, 3}) {
        // Each registration owns its cache; SQLite deletes it with the
        // function, also when the registration fails.
        auto* cache = new (std::nothrow) KeyCache;
        if (cache == nullptr) return SQLITE_NOMEM;
        rc = sqlite3_create_function_v2(
            db, kKeyFunctionName, args, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
            cache, &keyImage, nullptr, nullptr, [](void* p) { delete static_cast<KeyCache*>(p); });
        if (rc != SQLITE_OK) break;
    }
    return rc;
}

}  // namespace
}  // namespace btr::keyfunction
