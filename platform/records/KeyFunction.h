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
#include <memory>
#include <string>

#include "platform/records/KeySpec.h"

namespace btr::keyfunction {
namespace {

void keyImage(sqlite3_context* ctx, int argc, sqlite3_value** args) {
    // The segments are the same literal on every row of a statement: read once.
    auto* def = static_cast<KeyDef*>(sqlite3_get_auxdata(ctx, 1));
    if (def == nullptr) {
        auto made = std::make_unique<KeyDef>();
        const auto* blob = static_cast<const uint8_t*>(sqlite3_value_blob(args[1]));
        const int blobLen = sqlite3_value_bytes(args[1]);
        if (blob == nullptr || !segmentsOfBlob(blob, static_cast<std::size_t>(blobLen), *made)) {
            sqlite3_result_error(ctx, "bad key segments", -1);
            return;
        }
        def = made.release();
        sqlite3_set_auxdata(ctx, 1, def, [](void* p) { delete static_cast<KeyDef*>(p); });
        // SQLite may have dropped it at once; it is asked for again then.
        def = static_cast<KeyDef*>(sqlite3_get_auxdata(ctx, 1));
        if (def == nullptr) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
    }
    const auto* record = static_cast<const uint8_t*>(sqlite3_value_blob(args[0]));
    const int recordLen = sqlite3_value_bytes(args[0]);
    std::string image;
    recordImageOf(*def, record, record != nullptr ? static_cast<std::size_t>(recordLen) : 0, image);
    if (argc == 3) appendSequence(image, sqlite3_value_int64(args[2]));
    sqlite3_result_blob(ctx, image.data(), static_cast<int>(image.size()), SQLITE_TRANSIENT);
}

int registerOn(sqlite3* db) {
    int rc = SQLITE_OK;
    for (const int args : {2, 3}) {
        if (rc == SQLITE_OK)
            rc = sqlite3_create_function_v2(db, kKeyFunctionName, args,
                                            SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                            nullptr, &keyImage, nullptr, nullptr, nullptr);
    }
    return rc;
}

}  // namespace
}  // namespace btr::keyfunction
