#pragma once
// The garbage diary 環境家計簿: the view of the main window's tab 4. One day of
// the fiscal year at a time: raw-garbage pieces of three sizes, per packaging
// kind what was recycled and thrown away beside what is undisposed, and up to
// ten lines of other garbage. The shown day is saved whenever it is left.
#include <cstdint>
#include <string>
#include <vector>

#include "environment/DiaryBook.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "shell/ShellHooks.h"
#include "shell/WindowProtocol.h"

namespace environment {

class frmKankyo : public forms::Form,
                  public shell::IKeyget,
                  public shell::IFrmUnLoad,
                  public shell::IPRStart,
                  public shell::IPackNotify,
                  public shell::IStartDate,
                  public shell::IULoadForm {
  public:
    frmKankyo();
    ~frmKankyo() override;

    // ---- Public members ------------------------------------------------------
    std::string Keyget() const override { return mKey; }
    void setStartDate(int32_t daySerial) override { mStartDate = daySerial; }
    int32_t StartDate() const { return mStartDate; }
    int16_t LoadFlg() const { return mLoadFlg; }
    void setLoadFlg(int16_t v) { mLoadFlg = v; }
    void PRStart(int16_t shorino) override;
    void PackNotify(std::string& pMessage, int16_t& pPackCode, int16_t& pShoriNo,
                    std::string& pTani, float& pCO2) override;
    void FrmUnLoad(int16_t& pCancel) override;
    forms::Event<>& ULoadFormEvent() override { return ULoadForm; }
    forms::Event<> ULoadForm;

    // ---- Controls ----------------------------------------------------------------
    forms::PictureBox picTool{*this, nullptr, "picTool"};
    forms::ControlArray<forms::Image> imgToolIcon{*this, "imgToolIcon"};
    forms::ControlArray<forms::Image> imgToolBase{*this, "imgToolBase"};
    forms::ControlArray<forms::Image> imgMainTabBase{*this, "imgMainTabBase"};
    forms::ControlArray<forms::CommandButton> ssBtnMonth{*this, "ssBtnMonth"};
    forms::ComboBox cmbTuki{*this, nullptr, "cmbTuki"};
    forms::ControlArray<forms::CommandButton> ssBtnDay{*this, "ssBtnDay"};
    forms::ComboBox cmbHi{*this, nullptr, "cmbHi"};
    forms::Label lblYoubi{*this, nullptr, "lblYoubi"};
    forms::Label lblKName{*this, nullptr, "lblKName"};
    forms::Frame fraDust{*this, nullptr, "fraDust"};
    forms::ControlArray<forms::Label> lblSize{*this, "lblSize"};
    forms::ControlArray<forms::TextBox> txtDustNum{*this, "txtDustNum"};
    forms::ControlArray<forms::Label> lblKo{*this, "lblKo"};
    forms::ControlArray<forms::FlexGrid> vsGrid{*this, "vsGrid"};

    // ---- Event handlers (public so that tests can drive them) --------------------
    void cmbTuki_Click();
    void cmbHi_Click();
    void ssBtnMonth_Click(int16_t index);
    void ssBtnDay_Click(int16_t index);
    void imgToolIcon_Click(int16_t index);

    // The shown date.
    int32_t ShownDate() const;
    int16_t PackCount() const { return mPackCnt; }
    // Saves the shown day (also done by every move and at unload).
    // False when the day could not be stored (told): the caller stays on it.
    bool SubDayWrite();
    // The tool icon drawn lit under the pointer, -1 for none.
    int16_t toolHover() const { return mToolIdx; }

  private:
    void designControls();
    void connectEvents();
    void LoadSkinPictures();
    void Form_Load();
    void Form_Resize();
    void Form_QueryUnload(int16_t& cancel, int16_t unloadMode);
    void Form_Unload(int16_t& cancel);
    void SubPackRead();
    void SubGridInit();
    void SubDayDisp();
    void SubDayClear();
    void SubDayRead();
    void SubMisyobunDisp();
    void ShowListTexts();
    void MoveTo(int32_t date);
    void MoveToPicked(int32_t date, const char* beforeStart);
    std::vector<int16_t> RowCodes() const;
    void vsGrid_DblClick(int16_t index);
    void vsGrid_KeyPressEdit(int16_t index, int32_t row, int32_t col, int16_t& key);
    void vsGrid_Ime(int16_t index);
    void imgToolIcon_MouseMove(int16_t index);
    void picTool_MouseMove();
    void SubToolSyukei();
    void SubToolPrint();
    void SubToolEnd();

    std::string mKey = "frmKankyo";
    int16_t mNen = 0;
    int16_t mTuki = 0;
    int16_t mHi = 0;
    int32_t mStartDate = 0;
    int32_t mPrintDate = 0;  // a day of the month the print dialog names
    int16_t mPackCnt = 0;
    int16_t mLoadFlg = 0;
    int16_t mToolIdx = -1;
    bool mListBusy = false;  // the lists are set by the program, not picked
};

// Registers the diary as the view of the main window's tab 4.
void RegisterKankyoView();

}  // namespace environment
