#pragma once
// "初期設定": one ledger's name, password, fiscal year, opening cash and
// accounting-month boundaries. On its own it edits an existing ledger; as
// step 2 of the new-ledger wizard it also offers the category preset with its
// preview, the environmental defaults and the budget option, and saving
// creates the ledger.
#include <cstdint>
#include <string>

#include "data/basKikan.h"
#include "lifecycle/basSyoki.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/WindowProtocol.h"

namespace lifecycle {

inline constexpr const char* kPresetCaptions[kPresetCount] = {
    "一般家族",       "おこづかい",       "PTA会計",      "自治会(町内会)",      "幹事さん会計",
    "オリジナル作成", "夫婦（子供なし）", "年金生活夫婦", "一人暮らし（社会人）"};

class frmSyokiSet : public forms::Form,
                    public shell::IKeyget,
                    public shell::ISetForm,
                    public shell::ITekiyouNotify {
  public:
    frmSyokiSet();

    // ---- Public members, set by the opener before it shows the window.
    std::int16_t hensyu() const { return mHensyu; }
    void setHensyu(std::int16_t v) { mHensyu = v; }
    std::int16_t uMode() const { return mUMode; }
    // Any value gives the window the wizard's layout (0 its own).
    void setUMode(std::int16_t v);
    std::int16_t SelTekiyo() const { return mSelTekiyo; }
    void setSelTekiyo(std::int16_t v);
    void SetForm(forms::Form& frm) override { mOwner = forms::FormRef(frm); }
    std::string Keyget() const override { return mKey; }
    void TekiyouNotify(std::int16_t& pSyori, std::string& pMessage, std::int16_t& pTekiyouFlg,
                       std::int16_t& pCode0, std::int16_t& pCode1, std::int16_t& pCode2,
                       std::string& pTani, std::int16_t& pPackCode,
                       std::int16_t& pPullDays) override;

    // The save of the window's values (0 saved, 1 the window stays).
    std::int16_t FncSyokiHozon();
    const data::KikanTable& kikanTable() const { return mKikan; }

    // ---- Controls.
    forms::Label lblTitle{*this, "lblTitle"};
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};
    forms::TextBox txtKName{*this, frame(0), "txtKName"};
    forms::TextBox txtNen{*this, frame(1), "txtNen"};
    forms::ControlArray<forms::ComboBox> cmbDate{*this, "cmbDate", frame(1)};
    forms::ControlArray<forms::TextBox> txtLimit{*this, "txtLimit", frame(1)};
    forms::ComboBox CmbNendo{*this, frame(1), "CmbNendo"};
    forms::TextBox txtZandaka{*this, frame(1), "txtZandaka"};
    forms::CommandButton cmdKikanSet{*this, frame(1), "cmdKikanSet"};
    forms::Label lbl{*this, frame(1), "lbl"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1", frame(1)};
    forms::CheckBox chkPass{*this, frame(2), "chkPass"};
    forms::TextBox txtPass{*this, frame(2), "txtPass"};
    forms::ControlArray<forms::OptionButton> Opt2{*this, "Opt2", frame(3)};
    forms::CheckBox Check1{*this, frame(3), "Check1"};
    forms::CommandButton btnTekiyo{*this, frame(3), "btnTekiyo"};
    forms::CheckBox chkYosan{*this, frame(4), "chkYosan"};
    forms::ControlArray<forms::CommandButton> Btn{*this, "Btn"};
    forms::ControlArray<forms::CommandButton> BtnNavi{*this, "BtnNavi"};
    forms::Image imgPic{*this, "imgPic"};

  private:
    // The frames exist before the controls they hold.
    forms::Frame* frame(std::int16_t index) {
        return &(Frame1.exists(index) ? Frame1(index) : Frame1.add(index));
    }
    void design();
    void connectEvents();
    void applyLayout();

    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(std::int16_t& cancel, std::int16_t mode);
    void Form_Unload(std::int16_t& cancel);
    void loadExisting();
    void fillNendoList(std::int32_t startYear, int select);
    void showLimit();

    void txtNen_Change();
    void txtNen_LostFocus();
    void cmbDate_Click(std::int16_t index);
    void chkPass_Click();
    void Opt2_Click(std::int16_t index);
    void cmdKikanSet_Click();
    void btnTekiyo_Click();
    void Btn_Click(std::int16_t index);
    void BtnNavi_Click(std::int16_t index);

    SyokiInput input() const;

    std::int16_t mHensyu = -1;
    std::int16_t mUMode = 0;
    std::int16_t mSelTekiyo = 0;
    std::string mKey;
    forms::FormRef mOwner;
    data::KikanTable mKikan{};
    std::int16_t mPreviewPreset = 0;
    std::string mKeptPath;
};

// The one settings window.
frmSyokiSet& theSyokiSet();

// Shows the settings of ledger hensyu on their own, modeless, owned by shownBy
// (may be null); owner (may be null) hears ChangeNendo after a save.
void ShowInitialSettings(std::int16_t hensyu, forms::Form* owner, forms::Form* shownBy = nullptr);

}  // namespace lifecycle
