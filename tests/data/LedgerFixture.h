#pragma once
// A ledger folder of its own per test, with the open-ledger globals pointing
// at it, and every file of the data layer closed afterwards. Message boxes go
// to the forms test driver, so an unexpected fatal message fails the test.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/basBtrv.h"
#include "data/basFile.h"
#include "platform/records/RecordManager.h"
#include "tests/support/forms/TestFixture.h"

namespace datatest {

// Tests that register a block or routines of their own for a file put the
// owning subsystem's registration back when they end, so that the tests after
// them in the binary open and close the file through its real block.
class KeepFileRegistrations {
  public:
    explicit KeepFileRegistrations(std::initializer_list<int16_t> fileNos) {
        for (int16_t n : fileNos) {
            kept_.push_back(
                {n, data::FileBlock(n), data::FileOpenRoutine(n), data::FileCloseRoutine(n)});
        }
    }
    ~KeepFileRegistrations() {
        for (const Kept& k : kept_) {
            if (k.block != nullptr) data::RegisterFile(k.fileNo, *k.block, k.open, k.close);
        }
    }
    KeepFileRegistrations(const KeepFileRegistrations&) = delete;
    KeepFileRegistrations& operator=(const KeepFileRegistrations&) = delete;

  private:
    struct Kept {
        int16_t fileNo;
        data::BtrBlockBase* block;
        data::FileRoutine open;
        data::FileRoutine close;
    };
    std::vector<Kept> kept_;
};

class LedgerTest : public forms::FormsTest {
  protected:
    LedgerTest() {
        data::ResetFatalEnd();  // an earlier test's error must not silence this one's
        const char* base = std::getenv("LEDGRIX_TEST_TMP");
        const std::filesystem::path root = base != nullptr ? base : "/tmp";
        std::filesystem::create_directories(root);
        std::string pattern = (root / "ledger-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(root_ + "/prog/kakeibo1");
        data::gDataPath = root_ + "/";
        data::gKakeiPath = "prog/";
        data::gKakeiboPath = root_ + "/prog/kakeibo1/";
        data::gNendo = 2002;
        data::gFileState.reset();
        data::gBtrStat = 0;
    }
    ~LedgerTest() override {
        closeAll();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    static void closeAll() {
        using namespace data;
        for (auto close :
             {CloseKouza, CloseCredit, CloseBikou, CloseTani, CloseJidou, CloseKyuyo, CloseYosan,
              CloseSuitou, CloseBunkatu, CloseZandaka, CloseStart, CloseKankyou, CloseKyuyoKingaku})
            close();
        gFileState.reset();
    }

    std::string ledgerFile(const std::string& name) const { return data::gKakeiboPath + name; }

    // Opens the file at path with an owner, as another program would.
    static int16_t openAs(btr::PosBlock& pos, const std::string& path, const char* owner) {
        btr::KeyBuf key;
        std::memcpy(key.data(), path.data(), path.size());
        char buf[8] = {};
        std::strncpy(buf, owner, 7);
        uint32_t len = 5;
        return btr::BTRV(btr::kOpOpen, pos, buf, len, key, 0, 0);
    }
    bool exists(const std::string& path) const { return std::filesystem::exists(path); }

    std::string root_;
};

}  // namespace datatest
