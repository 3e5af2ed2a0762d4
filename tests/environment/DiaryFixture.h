/*
 * Sets up tests that write garbage records and then look at them through the diary window or
 * straight from the files. Both dust files are open from construction to destruction, and the
 * static helpers work on them through the global record fields and key buffers of the environment
 * module. Each read or write leaves its result in data::gBtrStat, where 0 means success, so
 * helpers that read until a nonzero status set it back to 0.
 */
#pragma once
// A ledger of fiscal year 2002 (from 1 April) with its garbage files, helpers
// that store packaging kinds and purchases and read the garbage files back,
// and the diary window opened on a day.
#include <memory>
#include <string>
#include <vector>

#include "data/RecBytes.h"
#include "data/basSuitouFile.h"
#include "environment/eco.h"
#include "environment/frmKankyo.h"
#include "tests/cashbook/CashFixture.h"

namespace diarytest {

class DiaryTest : public cashtest::CashTest {
  protected:
    DiaryTest() {
        data::gKikanTbl = data::KikanTable{};
        data::CalcKikanTable(data::gStartDate, data::gKikanTbl);
        environment::OpenDust1();
        environment::OpenDust2();
    }
    // The window goes first because unloading it closes a dust file itself; the files are closed
    // after it.
    ~DiaryTest() override {
        if (view_ && view_->loaded()) view_->unload();
        view_.reset();
        environment::CloseDust1();
        environment::CloseDust2();
    }

    // Replaces a window still open from an earlier call, so a reference returned before is no
    // longer valid. The date is set before show().
    environment::frmKankyo& open(int32_t date) {
        if (view_ && view_->loaded()) view_->unload();
        view_ = std::make_unique<environment::frmKankyo>();
        view_->setStartDate(date);
        view_->show();
        return *view_;
    }

    static void addKind(int16_t type, int16_t code, const std::string& name,
                        const std::string& unit = "", float weight = 0) {
        // WritePack takes no arguments, so every field is set here, or a value from the previous
        // kind would be stored with this one.
        environment::gPackType = type;
        environment::gPackCode = code;
        environment::gPackName = name;
        environment::gPackTani = unit;
        environment::gPackRecycle = "";
        environment::gPackWeight = weight;
        environment::gPackCO2 = 0;
        environment::gPackNOx = 0;
        environment::gPackCode1 = environment::gPackCode2 = environment::gPackCode3 = 0;
        environment::WritePack();
        ASSERT_EQ(data::gBtrStat, 0);
    }
    static void addKinds() {
        addKind(environment::kPackKind, 1, "ペットボトル", "本");
        addKind(environment::kPackKind, 2, "缶");
    }

    // A purchase in the cash book: a companion line with a packaging count.
    static void purchase(int32_t date, int16_t seqNo, int16_t code, int32_t count) {
        // Slot 0 stays blank; the line and its companion share index 1.
        std::vector<data::SuitouLine> lines(2);
        lines[1] = line(date, seqNo, 1, 3, 100);
        std::vector<data::SuitouSubLine> subs(2);
        subs[1].packCode = code;
        subs[1].containers = count;
        data::WriteEntrySuiSub(lines, subs, 1);
        ASSERT_EQ(data::gBtrStat, 0);
    }

    static std::vector<int32_t> dust1Dates() {
        std::vector<int32_t> dates;
        environment::OpenDust1();  // the diary closes it when it unloads
        environment::gDust1Key.clear();
        environment::gDust1Key.setStoredKeyNumber(0);
        for (environment::ReadGeDust1(); data::gBtrStat == 0; environment::ReadNxtDust1())
            dates.push_back(environment::gDust1Date);
        data::gBtrStat = 0;
        return dates;
    }
    // The packaging codes stored for the day.
    static std::vector<int16_t> dust2Records(int32_t date) {
        std::vector<int16_t> codes;
        environment::OpenDust2();
        environment::gDust2Key.clear();
        // Only the date is filled in and the rest of the key stays zero, so the read starts at the
        // day's first record; the loop stops at another date.
        data::putI32(environment::gDust2Key.data(), 0, date);
        environment::gDust2Key.setStoredKeyNumber(2);
        for (environment::ReadGeDust2(); data::gBtrStat == 0 && environment::gDust2Date == date;
             environment::ReadNxtDust2())
            codes.push_back(environment::gDust2PackCode);
        data::gBtrStat = 0;
        return codes;
    }

    // Adds up the columns and rows before the cell, then half the cell: widths 300 and 500 give x
    // = 550 for column 1. This holds for an unscrolled grid.
    void dblClickCell(forms::FlexGrid& grid, int32_t row, int32_t col) {
        float x = 0;
        float y = 0;
        for (int32_t c = 0; c < col; ++c) x += static_cast<float>(grid.colWidth(c));
        for (int32_t r = 0; r < row; ++r) y += static_cast<float>(grid.rowHeight(r));
        driver.dblClick(grid, x + static_cast<float>(grid.colWidth(col)) / 2,
                        y + static_cast<float>(grid.rowHeight(row)) / 2);
    }

    // Null until the first open().
    std::unique_ptr<environment::frmKankyo> view_;
};

}  // namespace diarytest
