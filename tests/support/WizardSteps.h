// The new-ledger wizard as its pages meet it in a model test: a shown window
// of the wizard's name to own them, and the steps they hand it, in order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/forms/Form.h"
#include "shell/ShellHooks.h"

namespace testsupport {

class WizardSteps {
  public:
    WizardSteps() {
        shell::RegisterNaviMode([this](std::int16_t step) { steps.push_back(step); });
        wizard.show();
    }
    ~WizardSteps() {
        shell::RegisterNaviMode({});
        if (wizard.loaded()) wizard.unload();
    }
    WizardSteps(const WizardSteps&) = delete;
    WizardSteps& operator=(const WizardSteps&) = delete;

    forms::Form wizard{"frmNavi"};
    std::vector<std::int16_t> steps;
};

}  // namespace testsupport
