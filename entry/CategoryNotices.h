#pragma once
// How a book takes the category window's notices: a category chosen there
// goes into the current row and the cursor moves on; a change to the list of
// income or expense categories of the top level, while the summary pane is
// shown, has the pane filled again once the window closes.
#include <cstdint>
#include <string>

#include "shell/WindowProtocol.h"

namespace entry {

class CategoryNotices : public shell::ITekiyouNotify {
  public:
    // syori 0 chosen; 1 added, 2 changed, 3 moved, 6 removed; 4 closed.
    void TekiyouNotify(std::int16_t& pSyori, std::string& pMessage, std::int16_t& pTekiyouFlg,
                       std::int16_t& pCode0, std::int16_t& pCode1, std::int16_t& pCode2,
                       std::string& pTani, std::int16_t& pPackCode,
                       std::int16_t& pPullDays) override;
    // The chosen category into the current row; false when the book refused
    // it (its message already shown) and the cursor is to stay on the cell.
    virtual bool TekiyouNotifySub(const std::string& pMessage, std::int16_t pTekiyouFlg,
                                  std::int16_t pCode0, std::int16_t pCode1, std::int16_t pCode2,
                                  const std::string& pTani, std::int16_t pPackCode,
                                  std::int16_t pPullDays) = 0;

  protected:
    ~CategoryNotices() override = default;
    // After a chosen category went in.
    virtual void StepOnAfterCategory() = 0;
    virtual bool SummaryShown() const = 0;
    virtual void FillSummaryAgain() = 0;

  private:
    bool summaryStale_ = false;
};

}  // namespace entry
