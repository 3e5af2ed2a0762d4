#pragma once
// A ledger of fiscal year 2002 with two asset accounts (one closed) and an
// ordinary one, a shared folder for the safe keeper's files, and the asset
// table opened on it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "accounts/basRevoFile.h"
#include "bankbook/suitou_frm4.h"
#include "tests/accounts/SafeKeeperFiles.h"
#include "tests/bankbook/BankFixture.h"

namespace banktest {

class SisanTest : public BankTest {
  protected:
    SisanTest() {
        shell::gNubPath = "nub\\";
        std::filesystem::create_directories(root_ + "/nub");
        accounts::OpenRevo();
        // Accounts 1 and 3 are asset accounts; 2 is an ordinary one.
        data::gKouzaTbl = {data::KouzaEntry{1, "定期預金", 1, 100000, 0},
                           data::KouzaEntry{0, "給与口座", 2, 50000, 0},
                           data::KouzaEntry{1, "積立預金", 3, 20000, 1}};
        data::gKouzaCnt = 3;
        setWorking(6);
    }
    ~SisanTest() override {
        if (view_ && view_->loaded()) view_->unload();
    }

    static void setWorking(int month) {
        data::gYear = static_cast<int16_t>(month < 4 ? 2003 : 2002);
        data::gMonth = static_cast<int16_t>(month);
    }
    bankbook::suitou_frm4& open() {
        view_ = std::make_unique<bankbook::suitou_frm4>();
        view_->show();
        return *view_;
    }
    static std::vector<std::string> column(const forms::FlexGrid& g, int c) {
        std::vector<std::string> out;
        for (int32_t r = 1; r < g.rows(); ++r) out.push_back(g.textMatrix(r, c));
        return out;
    }
    static std::vector<std::string> filled(const forms::FlexGrid& g, int c) {
        std::vector<std::string> out;
        for (const std::string& t : column(g, c))
            if (!t.empty()) out.push_back(t);
        return out;
    }

    std::unique_ptr<bankbook::suitou_frm4> view_;
};

}  // namespace banktest
