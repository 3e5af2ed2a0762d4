#pragma once
// 年集計で保存されているデータ: the 費目 totals a year run kept in
// "Syukei<yy>.dat", income block first, each headed by its coloured total.
// Modal; it lives only while it is shown.
#include <cstdint>
#include <string>

#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "shell/WindowProtocol.h"

namespace aggregation {

class frmKakei : public forms::Form, public shell::IKeyget {
  public:
    frmKakei();
    ~frmKakei() override;

    std::string Keyget() const override { return mKey; }

    forms::FlexGrid grdNenkan{*this, nullptr, "grdNenkan"};
    forms::CommandButton cmdClose{*this, nullptr, "cmdClose"};

    void cmdClose_Click();

  private:
    void Form_Load();
    void Form_Unload(int16_t& cancel);
    void SubSetNenkanGrid();
    void SubDispNenkan();

    std::string mKey;
};

// Creates the list window and shows it modally.
void ShowSavedYears();

}  // namespace aggregation
