#pragma once
// The print dialog "印刷" of the graph window: the graph shown printed as bar
// graphs on A4 portrait. The printout itself is PrSelect4Book's.
#include "reports/PrSelect4Book.h"
#include "reports/PrintDialog.h"

namespace reports {

class frmPRSELECT4 : public PrintDialog, public PrSelect4Book {
  public:
    frmPRSELECT4();

  private:
    void startPrinting() override;
    void releaseHandOver() override { ReleaseTables(); }
};

// The one graph print dialog.
frmPRSELECT4& thePRSELECT4();

}  // namespace reports
