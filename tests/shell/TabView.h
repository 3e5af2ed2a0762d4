#pragma once
// A view for a tab of the main window that counts the requests to close it,
// may refuse them, and may raise ULoadForm as it unloads.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/forms/Form.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/WindowProtocol.h"

namespace shelltest {

class TabView : public forms::Form, public shell::IFrmUnLoad, public shell::IULoadForm {
  public:
    explicit TabView(std::string name, bool raisesULoad = true)
        : Form(std::move(name)), raises_(raisesULoad) {
        Load.connect([this] { shell::gViewForms->Add(*this); });
        Unload.connect([this](std::int16_t&) {
            shell::gViewForms->Remove(this->name());
            if (raises_) uload();
        });
    }
    void FrmUnLoad(std::int16_t& pCancel) override {
        ++asked;
        if (refuse) {
            pCancel = 1;
            return;
        }
        unload();
    }
    forms::Event<>& ULoadFormEvent() override { return uload; }
    forms::Event<> uload;
    bool refuse = false;
    int asked = 0;

  private:
    bool raises_;
};

}  // namespace shelltest
