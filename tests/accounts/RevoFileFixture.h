// A ledger folder of its own with the revolving files and the category file
// open, for tests that go through the record layer.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "accounts/Seam.h"
#include "accounts/basRevoFile.h"
#include "categories/basHimoku.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "tests/support/TempFolder.h"
#include "tests/support/forms/TestFixture.h"

namespace accounts::testing {

class RevoFileFixture : public forms::FormsTest {
  protected:
    void SetUp() override {
        data::gKakeiboPath = folder_.path();
        data::gNendo = nendo();
        data::gFileState.reset();
        data::gBtrStat = 0;
        data::OpenCredit();
        OpenCredit2();
        OpenRevo();
        OpenSuiRev();
        categories::OpenHimoku(data::gKakeiboPath);
    }

    void TearDown() override {
        data::CloseCredit();
        CloseCredit2();
        CloseRevo();
        CloseSuiRev();
        categories::CloseHimoku();
        data::gFileState.reset();
        FormsTest::TearDown();
    }

    virtual int16_t nendo() const { return 2002; }

    void writeLine(int16_t card, int32_t date, int16_t kind, int32_t amount, int32_t balance = 0) {
        RevoLine line{card, date, kind, 0, amount, balance};
        WriteRevo(line);
        ASSERT_EQ(data::gBtrStat, 0);
    }

    // A card in the card file with its billing cycle.
    static void putCard(int16_t code, int16_t simeDay, int16_t payMonth, int16_t payDay) {
        CreditRec rec;
        rec.code = code;
        rec.name = "CARD" + std::to_string(code);
        rec.simeDay = simeDay;
        rec.payMonth = payMonth;
        rec.payDay = payDay;
        rec.revo = 1;
        ASSERT_EQ(seam::creditInsert(rec), 0);
    }

    testsupport::TempFolder folder_{"revo"};
};

}  // namespace accounts::testing
