// The account and card relays as the registers use them: every registered
// window hears a change in registration order, and a window that leaves on
// the register's unload notice does not stop the others from hearing it.
#include <gtest/gtest.h>

#include <memory>

#include "shell/Notify.h"
#include "shell/WindowProtocol.h"
#include "tests/support/forms/TestFixture.h"

namespace accounts {
namespace {

using Log = std::vector<std::string>;

class Listener : public forms::Form,
                 public shell::IKeyget,
                 public shell::IKouzaNotify,
                 public shell::ICreditNotify {
  public:
    Listener(std::string name, Log& log) : Form(std::move(name)), log_(log) {
        Load.connect([this] {
            shell::gKouzaNotify->Add(*this);
            shell::gCreditNotify->Add(*this);
        });
    }
    std::string Keyget() const override { return name(); }
    void KouzaNotify(std::string& message, int16_t& code, int16_t& shoriNo, int16_t& opt) override {
        log_.push_back(name() + " kouza " + message + " " + std::to_string(code) + " " +
                       std::to_string(shoriNo) + " " + std::to_string(opt));
        // The register has closed: a listener leaves the relay while it is heard.
        if (shoriNo == 4) shell::gKouzaNotify->Remove(name());
    }
    void CreditNotify(std::string& message, int16_t& code, int16_t& shoriNo) override {
        log_.push_back(name() + " credit " + message + " " + std::to_string(code) + " " +
                       std::to_string(shoriNo));
    }

  private:
    Log& log_;
};

class AccountRelayTest : public forms::FormsTest {
  public:
    void SetUp() override { shell::ResetNotify(); }
    void TearDown() override {
        windows.clear();
        shell::ResetNotify();
        FormsTest::TearDown();
    }
    Listener& open(const std::string& name) {
        windows.push_back(std::make_unique<Listener>(name, log));
        windows.back()->show();
        return *windows.back();
    }
    Log log;
    std::vector<std::unique_ptr<Listener>> windows;
};

TEST_F(AccountRelayTest, ChangesReachEveryRegisteredWindowOnce) {
    open("frmSuitouG");
    Listener& dialog = open("frmSuitouDialog");
    open("frmSuitouK");
    shell::gKouzaNotify->Add(dialog);  // a second registration is ignored
    shell::gKouzaNotify->Notify("", std::string("普通預金"), int16_t{3}, int16_t{2}, int16_t{0});
    EXPECT_EQ(log, (Log{"frmSuitouG kouza 普通預金 3 2 0", "frmSuitouDialog kouza 普通預金 3 2 0",
                        "frmSuitouK kouza 普通預金 3 2 0"}));

    log.clear();
    dialog.unload();  // unloaded without leaving: skipped
    shell::gCreditNotify->Notify("frmSuitouK", std::string("VISA"), int16_t{5}, int16_t{1});
    EXPECT_EQ(log, (Log{"frmSuitouG credit VISA 5 1"}));
}

TEST_F(AccountRelayTest, WindowsLeavingOnTheUnloadNoticeStillLetOthersHearIt) {
    open("frmJidou");
    open("frmKyuyoSet");
    shell::gKouzaNotify->Notify("", std::string(""), int16_t{0}, int16_t{4}, int16_t{0});
    EXPECT_EQ(log, (Log{"frmJidou kouza  0 4 0", "frmKyuyoSet kouza  0 4 0"}));
    EXPECT_TRUE(shell::gKouzaNotify->keys().empty());
    log.clear();
    shell::gKouzaNotify->Notify("", std::string("x"), int16_t{1}, int16_t{2}, int16_t{0});
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace accounts
