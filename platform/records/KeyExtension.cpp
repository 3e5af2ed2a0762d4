// The key function as a SQLite loadable extension: SQLite's own shell needs
// it to check, change, rebuild or restore a record file, whose indexes are
// made of it.
//   sqlite3 -cmd '.load /usr/lib/ledgrix/ledgrixkeys' Kakei.dat 'PRAGMA integrity_check'
// The shell names the entry point after the file (sqlite3_ledgrixkeys_init).
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

#include "platform/records/KeyFunction.h"

extern "C" int sqlite3_ledgrixkeys_init(sqlite3* db, char** /*error*/,
                                        const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    return btr::keyfunction::registerOn(db);
}
