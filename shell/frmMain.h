#pragma once
// The main window: a multiple-document frame with a sidebar of tab images on
// its left edge. Each tab opens one ledger view (created on first use, filling
// the client area); switching tabs and closing ask the open view first. On
// shut-down it stores the fiscal year, the calculator option, its placement,
// the screen size and the column lists, and ends the ledger work.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "shell/ShellHooks.h"
#include "shell/WindowProtocol.h"

namespace shell {

// 1: the aggregation view opens on its budget tab (set by SubGoYosan,
// consumed by the aggregation view).
extern std::int16_t gGoYosan;

class frmMain : public forms::Form, public IFrmUnLoad {
  public:
    frmMain();
    ~frmMain() override;

    // Creates the view of the index when it does not exist, and shows it.
    void BtnMenuClick(std::int16_t index);
    // Asks the open view to close; pCancel = 1 when it stays.
    void FrmUnLoad(std::int16_t& pCancel) override;
    // Switches to the aggregation view on its budget tab.
    void SubGoYosan();

    // Raised as the last step of the unload.
    forms::Event<> ULoadForm;

    // The highlighted tab and the view held for an index (nullptr when empty).
    std::int16_t currentTab() const { return mCurrentTab; }
    forms::Form* view(std::int16_t index) const;
    // Runs the tab switch as a click on the tab's icon does.
    void TabClick(std::int16_t index);

    forms::PictureBox Picture1{*this, nullptr, "Picture1"};
    forms::Image imgTopic{*this, &Picture1, "imgTopic"};
    forms::Image imgTopicSub{*this, &Picture1, "imgTopicSub"};
    forms::Image imgToolLeft{*this, &Picture1, "imgToolLeft"};
    forms::ControlArray<forms::Image> imgMainTab1{*this, "imgMainTab1", &Picture1};
    forms::ControlArray<forms::Image> imgMainTab2{*this, "imgMainTab2", &Picture1};
    forms::ControlArray<forms::Image> ImgMainTabIcon{*this, "ImgMainTabIcon", &Picture1};
    forms::Image imgSisanHide{*this, &Picture1, "imgSisanHide"};
    forms::Timer Timer1{*this, "Timer1"};

  private:
    struct ViewSlot {
        std::unique_ptr<forms::Form> owned;  // a view this window created
        forms::Form* shared = nullptr;       // a view another window owns
        int uloadConnection = 0;
        forms::Form* get() const { return owned ? owned.get() : shared; }
    };

    void Form_Load();
    void Form_Resize();
    void Form_QueryUnload(std::int16_t& cancel, std::int16_t unloadMode);
    void Form_Unload(std::int16_t& cancel);
    void Picture1_Resize();
    void Timer1_Timer();
    void ViewUnloaded(std::int16_t index);
    void EmptyView(std::int16_t index);
    bool WriteColumnLists();

    std::array<ViewSlot, kViewCount> mViews;
    // Views released while they were still running their own unload: kept
    // alive until it is safe to destroy them.
    std::vector<std::unique_ptr<forms::Form>> mReleased;
    std::int16_t mCurrentTab = 0;
    // Some of what the closing window keeps could not be written; told once
    // while the windows unload.
    bool mEndNotSaved = false;
};

}  // namespace shell
