#pragma once
// The category search "費目の検索": the lines of one category in the open
// fiscal year's ledger, from a chosen month (and day, in the cash book)
// backward to the year's start or forward to its end. A click on a hit hands
// it to the ledger view that opened the window, which moves to that line.
#include <cstdint>
#include <string>

#include "platform/forms/Forms.h"
#include "shell/WindowProtocol.h"

namespace entry {

// One line of the hit list: the date with its weekday, the amount grouped
// and right-aligned in 11 characters (never cut) and the trimmed remark.
std::string SearchHitText(std::int32_t date, std::int32_t amount, const std::string& bikou);

class Search_frm : public forms::Form,
                   public shell::ISetForm,
                   public shell::IKeyget,
                   public shell::ITekiyouNotify {
  public:
    Search_frm();

    void SetForm(forms::Form& frm) override;
    void setBankCode(std::int16_t code) { mBankCode = code; }
    std::string Keyget() const override { return mKey; }
    void TekiyouNotify(int16_t& pSyori, std::string& pMessage, int16_t& pTekiyouFlg,
                       int16_t& pCode0, int16_t& pCode1, int16_t& pCode2, std::string& pTani,
                       int16_t& pPackCode, int16_t& pPullDays) override;
    // pOpt 0 forward, else backward; true when at least one hit was listed.
    bool TekiyouSearch(std::int16_t pOpt, std::int32_t pSeridate, std::int16_t pKouzaCode);
    std::int32_t startDate() const { return mStartDate; }

    forms::Frame fraJoken{*this, "fraJoken"};
    forms::Frame fraKekka{*this, "fraKekka"};
    forms::ControlArray<forms::Label> lbl{*this, "lbl", &fraJoken};
    forms::ComboBox cmbTuki{*this, &fraJoken, "cmbTuki"};
    forms::ComboBox cmbHi{*this, &fraJoken, "cmbHi"};
    forms::ControlArray<forms::OptionButton> Opt_houkou{*this, "Opt_houkou", &fraJoken};
    forms::Label Lbl_tekiyou{*this, &fraJoken, "Lbl_tekiyou"};
    forms::CommandButton NextSearch{*this, &fraJoken, "NextSearch"};
    forms::Label lblHeader{*this, &fraKekka, "lblHeader"};
    forms::ListBox lstKekka{*this, &fraKekka, "lstKekka"};
    forms::CommandButton cmdClose{*this, "cmdClose"};

  private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload(int16_t& cancel);
    void NextSearch_Click();
    void lstKekka_Click();
    void Lbl_tekiyou_Click();
    void computeStartDate();

    forms::FormRef mOwner;
    std::string mKey;
    std::int32_t mStartDate = 0;
    std::int16_t mStartYear = 0;
    std::int16_t mBankCode = 0;
    std::string mName;
    std::int16_t mKind = 0;
    std::int16_t mCodes[3] = {0, 0, 0};
};

Search_frm& theSearch();

// Opens the search for a ledger view ("frmSuitouG" or "frmSuitouK") with its
// account restriction (0 every account), modeless, owned by the main window.
void ShowSearch(forms::Form& owner, std::int16_t bankCode);

}  // namespace entry
