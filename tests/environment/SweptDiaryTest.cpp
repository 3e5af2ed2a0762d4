// The garbage diary stores a day in its two files at once: killed at any
// change, or met by another program taking every file at any change, the
// day is as it was or as typed, and after a fatal box the program is gone.
#include <gtest/gtest.h>

#include "environment/DiaryBook.h"
#include "tests/environment/DiaryFixture.h"
#include "tests/support/KillSweep.h"

namespace diarytest {
namespace {

class SweptDiary : public DiaryTest {
  protected:
    SweptDiary() {
        environment::DiaryDay stored;
        stored.small = 2;
        stored.items = {{"粗大ごみ", "椅子"}};
        stored.kinds = {{3, 1}, {0, 2}};
        EXPECT_TRUE(environment::WriteDiaryDay(day(5, 10), stored, {1, 2}));
    }
    static void openFiles() {
        environment::OpenDust1();
        environment::OpenDust2();
    }
};

TEST_F(SweptDiary, ADaysSaveEndsWholeOrNotAtAllWhereverItIsKilledOrItsFilesTaken) {
    environment::DiaryDay typed;
    typed.large = 1;
    typed.items = {{"電池", ""}, {"蛍光灯", "二本"}};
    typed.kinds = {{1, 0}, {4, 4}};
    environment::DiaryDay emptied;
    emptied.kinds = {{}, {}};
    const killtest::Job jobs[] = {
        {"a new day",
         [&] {
             openFiles();
             environment::WriteDiaryDay(day(5, 11), typed, {1, 2});
         },
         4, 6},
        {"a stored day changed",
         [&] {
             openFiles();
             environment::WriteDiaryDay(day(5, 10), typed, {1, 2});
         },
         4, 6},
        {"a stored day emptied",
         [&] {
             openFiles();
             environment::WriteDiaryDay(day(5, 10), emptied, {1, 2});
         },
         4, 6},
    };
    killtest::JobSweeps(driver).expectEach(jobs);
}

}  // namespace
}  // namespace diarytest
