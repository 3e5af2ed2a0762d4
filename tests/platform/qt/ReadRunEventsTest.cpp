// The reads of one input share their read transactions, but the other program
// sharing the data root writes the same files: its write must get through as
// soon as the loop waits (between inputs, or in a modal loop inside one), and
// the next read must see it.
#include <gtest/gtest.h>
#include <QEventLoop>
#include <QTimer>

#include <cstring>
#include <functional>
#include <string>

#include "platform/qt/QtBackend.h"
#include "platform/records/RecordManager.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/ForeignWriter.h"
#include "tests/support/TempFolder.h"

namespace {

// Records of 6 bytes keyed by their first two (an integer).
const std::string kSpec = [] {
    std::string s(32, '\0');
    s[0] = 6;
    s[3] = 4;
    s[4] = 1;
    s[16] = 1;     // position
    s[18] = 2;     // length
    s[20] = 0x03;  // duplicates, modifiable
    s[21] = 0x01;  // integer
    s[26] = 1;
    return s;
}();

std::string rec(char tag) {
    return std::string("\1\0", 2) + std::string(4, tag);
}

class LedgerFile {
  public:
    explicit LedgerFile(const std::string& path) : path_(path) {
        std::string spec = kSpec;
        uint32_t len = static_cast<uint32_t>(spec.size());
        btr::KeyBuf key = pathKey();
        btr::PosBlock none;
        EXPECT_EQ(btr::BTRV(btr::kOpCreate, none, spec.data(), len, key, 0, 0), btr::kOk);
        char owner[1] = {0};
        len = 1;
        key = pathKey();
        EXPECT_EQ(btr::BTRV(btr::kOpOpen, pos_, owner, len, key, 0, 0), btr::kOk);
        std::string data = rec('a');
        len = static_cast<uint32_t>(data.size());
        EXPECT_EQ(btr::BTRV(btr::kOpInsert, pos_, data.data(), len, key, 0, 0), btr::kOk);
    }
    // The record's tag as a get-equal reads it ('?' when the read fails).
    char read() {
        btr::KeyBuf key;
        key.set("\1\0", 2);
        std::string data(6, '\0');
        uint32_t len = 6;
        if (btr::BTRV(btr::kOpGetEqual, pos_, data.data(), len, key, 0, 0) != btr::kOk) return '?';
        return data[2];
    }

  private:
    btr::KeyBuf pathKey() const {
        btr::KeyBuf k;
        std::memset(k.data(), ' ', btr::KeyBuf::kKeyBytes);
        std::memcpy(k.data(), path_.data(), path_.size());
        return k;
    }
    std::string path_;
    btr::PosBlock pos_;
};

// Calls then() once the writer has ended, looking every 10 ms without reading.
void whenWritten(testsupport::ForeignWriter& writer, int& status, std::function<void()> then) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [&writer, &status, poll, then] {
        if ((status = writer.poll()) < 0) return;
        poll->deleteLater();
        then();
    });
    poll->start();
}

struct Seen {
    char before = '?', after = '?';
    int status = -1;
};

TEST(ReadRunEvents, AnotherProgramsWriteBetweenTwoInputsIsSeenByTheNext) {
    qtui::testing::app();
    qtui::QtBackend backend;
    testsupport::TempFolder dir("runs");
    LedgerFile file(dir / "K.dat");
    testsupport::ForeignWriter writer(dir / "K.dat", rec('b'), 1000);
    QEventLoop loop;
    Seen run;
    QTimer::singleShot(0, [&] {
        run.before = file.read();
        writer.go();
    });
    whenWritten(writer, run.status, [&] {
        QTimer::singleShot(0, [&] {
            run.after = file.read();
            loop.quit();
        });
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(run.before, 'a');
    EXPECT_EQ(run.status, 0) << "the other program gave up on its write";
    EXPECT_EQ(run.after, 'b');
}

TEST(ReadRunEvents, AModalWaitInsideAnInputLetsTheWriteThrough) {
    qtui::testing::app();
    qtui::QtBackend backend;
    testsupport::TempFolder dir("runs");
    LedgerFile file(dir / "K.dat");
    testsupport::ForeignWriter writer(dir / "K.dat", rec('b'), 1000);
    QEventLoop outer;
    Seen run;
    QTimer::singleShot(0, [&] {
        run.before = file.read();
        writer.go();
        QEventLoop modal;  // as a message box waits for its answer
        whenWritten(writer, run.status, [&] { modal.quit(); });
        QTimer::singleShot(5000, &modal, &QEventLoop::quit);
        modal.exec();
        run.after = file.read();
        outer.quit();
    });
    outer.exec();
    EXPECT_EQ(run.before, 'a');
    EXPECT_EQ(run.status, 0) << "the other program gave up on its write";
    EXPECT_EQ(run.after, 'b');
}

}  // namespace
