#pragma once
// SQL put into a record file behind the record layer's back, mostly a
// trigger that makes a write fail part-way. The layer opens no file that
// carries SQL of its own, so the file is held open through the layer first:
// the open it passed stands while this lives, and every open of the file
// meanwhile shares it, with the SQL in force.
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/records/RecordManager.h"

namespace testsupport {

class PlantedSql {
  public:
    PlantedSql(const std::string& path, const std::string& sql) {
        btr::KeyBuf key;
        std::memset(key.data(), ' ', btr::KeyBuf::kKeyBytes);
        std::memcpy(key.data(), path.data(), std::min(path.size(), btr::KeyBuf::kKeyBytes));
        char owner[] = "wirk";
        uint32_t len = sizeof owner;
        if (btr::BTRV(btr::kOpOpen, held_, owner, len, key, 0, 0) != btr::kOk) return;
        run(path, sql);
    }
    PlantedSql(const PlantedSql&) = delete;
    PlantedSql& operator=(const PlantedSql&) = delete;

    // Whether the file was open and the SQL went in.
    bool planted() const { return planted_; }
    // More SQL on the same file (a trigger dropped again).
    bool run(const std::string& path, const std::string& sql) {
        sqlite3* db = nullptr;
        planted_ = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
                   sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return planted_;
    }

  private:
    btr::PosBlock held_;
    bool planted_ = false;
};

}  // namespace testsupport
