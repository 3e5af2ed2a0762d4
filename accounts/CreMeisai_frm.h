// The card statement "クレジット支払い明細": what one card debits from its
// account on one date, the instalments due that month and, for a revolving
// card, the month's revolving payment and fee. Lines can be corrected, added
// and deleted; OK rewrites the instalment and revolving files and hands the
// new total to the bank book (CreMeisai), which keeps the owner disabled
// meanwhile.
#pragma once

#include <cstdint>
#include <string>

#include "accounts/CreMeisaiBook.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"
#include "shell/WindowProtocol.h"

namespace accounts {

class CreMeisai_frm : public forms::Form,
                      public shell::IKeyget,
                      public shell::ISetForm,
                      public shell::ITekiyouNotify {
  public:
    CreMeisai_frm();

    void SetForm(forms::Form& frm) override;
    void SetData(int16_t pCode, const std::string& pKouzaNm, int32_t pSerdate);
    void SetRevokingaku(int32_t pKingaku) { mRevokingaku = pKingaku; }
    std::string Keyget() const override { return mKey; }
    void TekiyouNotify(int16_t& pSyori, std::string& pMessage, int16_t& pTekiyouFlg,
                       int16_t& pCode0, int16_t& pCode1, int16_t& pCode2, std::string& pTani,
                       int16_t& pPackCode, int16_t& pPullDays) override;

    const CreMeisaiBook& book() const { return mBook; }

    forms::ControlArray<forms::Label> Label{*this, "Label"};
    forms::Label lblCreditNm{*this, "lblCreditNm"};
    forms::Label lblKouzaNm{*this, "lblKouzaNm"};
    forms::Label lblHikiDay{*this, "lblHikiDay"};
    forms::FlexGrid grdList1{*this, "grdList1"};
    forms::FlexGrid grdList2{*this, "grdList2"};
    forms::Label Label8{*this, "Label8"};
    forms::Label lblTotal{*this, "lblTotal"};
    forms::ControlArray<forms::CommandButton> Btn{*this, "Btn"};

  private:
    // ---- Creation, opening, OK and closing (CreMeisai_frm.cpp).
    void designControls();
    void connectEvents();
    void Form_Load();
    void Form_Unload(int16_t& cancel);
    void fillGrids();
    void fillRow(int32_t row);
    void showTotal();
    void Btn_Click(int16_t index);
    void save();
    bool keepsTotals() const;

    // ---- Corrections (CreMeisai_frm_Edit.cpp).
    void grdList1_DblClick();
    void grdList2_DblClick();
    void editKeyPress(forms::FlexGrid& grid, int16_t& key);
    void grdList1_AfterEdit(int32_t row, int32_t col);
    void grdList2_AfterEdit(int32_t row, int32_t col);
    void openCategoryWindow();
    void deleteLine();

    CreMeisaiBook mBook;
    forms::FormRef mOwner;
    std::string mKey;
    int32_t mRevokingaku = 0;
    int16_t mActiveGrid = 0;  // 0 purchases, 1 revolving
    int16_t mEditLimit = 0;
};

CreMeisai_frm& theCreMeisai();

}  // namespace accounts
