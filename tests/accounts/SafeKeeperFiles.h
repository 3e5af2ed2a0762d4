#pragma once
// The safe-deposit register's files as that program would leave them in the
// suite's shared folder (data::gDataPath + shell::gNubPath): holdings in
// "kabu.dat" and the password record of "Mina.dat", in our record format.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "accounts/basKinkoban.h"
#include "accounts/basNuberaPass.h"
#include "data/basBtrv.h"
#include "data/basFileCreate.h"
#include "platform/base/Bytes.h"
#include "shell/basMain.h"
#include "shell/basString.h"

namespace safekeeper {

// A file with one key on bytes 0-1, given its name and records.
inline void writeFile(std::string name, uint16_t length,
                      const std::vector<std::vector<uint8_t>>& records) {
    data::BtrFileDef def;
    def.baseName = name;
    def.recordLength = length;
    def.keys = {{{{1, 2, 'i'}}, true}};
    std::string spec = data::BuildFileSpec(def);
    btr::KeyBuf path;
    std::string folder = data::gDataPath + shell::gNubPath;
    shell::SetBtrFileName(name, folder, rt::Field(path.data(), btr::KeyBuf::kKeyBytes));
    btr::PosBlock pos;
    auto len = static_cast<uint32_t>(spec.size());
    ASSERT_EQ(btr::BTRV(btr::kOpCreate, pos, spec.data(), len, path, 254, -1), 0);
    len = 6;
    ASSERT_EQ(btr::BTRV(btr::kOpOpen, pos, data::gOwnerName, len, path, 5, 0), 0);
    len = 6;
    ASSERT_EQ(btr::BTRV(btr::kOpSetOwner, pos, data::gOwnerName, len, path, 6, 0), 0);
    for (auto record : records) {
        len = static_cast<uint32_t>(record.size());
        btr::KeyBuf key;
        ASSERT_EQ(btr::BTRV(btr::kOpInsert, pos, record.data(), len, key, 0, 0), 0);
    }
    len = 0;
    btr::BTRV(btr::kOpClose, pos, nullptr, len, path, 0, 0);
}

// One holding; its key orders the file.
inline std::vector<uint8_t> holding(int16_t key, const std::string& name, int32_t a, int32_t b) {
    std::vector<uint8_t> r(accounts::kabu_rec::kLength, 0);
    rt::putInt16LE(rt::Field(r.data(), 2), key);
    rt::StrToBytes(name,
                   rt::Field(r.data() + accounts::kabu_rec::kName, accounts::kabu_rec::kNameLen),
                   accounts::kabu_rec::kNameLen);
    rt::putInt32LE(rt::Field(r.data() + accounts::kabu_rec::kFactor1, 4), a);
    rt::putInt32LE(rt::Field(r.data() + accounts::kabu_rec::kFactor2, 4), b);
    return r;
}

inline void writeKabu(const std::vector<std::vector<uint8_t>>& holdings) {
    writeFile("kabu.dat", accounts::kabu_rec::kLength, holdings);
}

// The password (at most 4 bytes, blank-padded) and its flag ('1': set).
inline void writeMina(const std::string& pass, char flag) {
    std::vector<uint8_t> r(accounts::mina_rec::kLength, ' ');
    for (size_t i = 0; i < pass.size() && i < 4; ++i) r[i] = static_cast<uint8_t>(pass[i]);
    r[accounts::mina_rec::kFlag] = static_cast<uint8_t>(flag);
    writeFile("Mina.dat", accounts::mina_rec::kLength, {r});
}

}  // namespace safekeeper
