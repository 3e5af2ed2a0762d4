// A ledger file found damaged is told as damage, naming the file, wherever it
// is met: at an open that does not go through the common routine, and at a
// page read long after the open found the file sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "LedgerFixture.h"
#include "data/basFileCreate.h"
#include "data/basHimokuFile.h"
#include "platform/ini/Ini.h"
#include "tests/support/sys/RecordingBus.h"

namespace damagedfiletest {
namespace {

using namespace data;

class DamagedFile : public datatest::LedgerTest {
  protected:
    DamagedFile() {
        sys::setBus(&bus);
        ini::setWinIniPath(root_ + "/WIN.INI");
    }
    ~DamagedFile() override {
        CloseKouza();
        CloseHimoku();
        sys::setBus(nullptr);
        ini::setWinIniPath("");
    }
    // Overwrites every page after the first, and moves the file's change
    // counter on so that a reader holding it open reads its pages again.
    static void overwritePages(const std::string& file) {
        const auto size = std::filesystem::file_size(file);
        std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
        unsigned char header[2] = {};
        io.seekg(16);
        io.read(reinterpret_cast<char*>(header), 2);
        const std::size_t page =
            header[0] == 0 && header[1] == 1 ? 65536u : header[0] * 256u + header[1];
        io.seekp(static_cast<std::streamoff>(page));
        io << std::string(static_cast<std::size_t>(size) - page, '\x5A');
        io.seekg(24);
        char counter[4] = {};
        io.read(counter, 4);
        ++counter[3];
        io.seekp(24);
        io.write(counter, 4);
    }
    sys::RecordingBus bus;
};

TEST_F(DamagedFile, IsToldAsDamageNamingTheFileWhereverItIsMet) {
    struct Case {
        const char* what;
        const char* file;
        std::function<void(const std::string& path)> run;
    };
    const Case cases[] = {
        {"the category file, which opens by a routine of its own", "Himoku.dat",
         [](const std::string& path) {
             std::ofstream(path, std::ios::binary) << std::string(8192, 'x');
             OpenHimoku(gKakeiboPath);
         }},
        {"a page met after the open found the file sound", "Kouza.dat",
         [](const std::string& path) {
             std::int16_t n = kFileKouza;
             CreateFileByNo(n);
             ASSERT_EQ(gFileState[kFileKouza], kStateOpen);
             overwritePages(path);
             ReadFstKouza();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetFatalEnd();
        const std::string path = gKakeiboPath + c.file;
        const std::size_t before = driver.shownBoxes().size();
        driver.expectBox(1, std::string(c.file) + "」は壊れているか");
        EXPECT_EQ(driver.endsProgram([&] { c.run(path); }), 1);
        EXPECT_EQ(driver.pendingBoxes(), 0u);
        ASSERT_EQ(driver.shownBoxes().size(), before + 1);
        EXPECT_EQ(driver.shownBoxes().back().prompt.find("システムエラー"), std::string::npos);
    }
}

}  // namespace
}  // namespace damagedfiletest
