// The annual-trend and budget tabs as far as the period tab needs them: the
// accounting months of the trend, built when the window loads, and the trend
// run and budget grid, which stay empty until those tabs are delivered.
#include "aggregation/syukei_frm.h"
#include "data/basTable.h"

namespace aggregation {

void syukei_frm::SuiiInit() {
    SuiiMonths();
    lblSuii.setCaption("年間推移の表示はまだ用意されていません。");
}

void syukei_frm::SuiiSyukei() {
    const int16_t highIn = mInCnt > 0 ? mInList[static_cast<std::size_t>(mInCnt)].code1 : 0;
    const int16_t highOut = mOutCnt > 0 ? mOutList[static_cast<std::size_t>(mOutCnt)].code1 : 0;
    mSuiiTbl = NewSuiiTable(highIn, highOut, data::gKouzaCnt);
    mZenSuiiTbl = mSuiiTbl;
    ReadYosanTbl(0, 0);
    mSuiiDone = 1;
}

void syukei_frm::DispYosanGrid(int16_t /*mode*/) {
    lblYosan.setCaption("予算の設定はまだ用意されていません。");
}

void syukei_frm::SubYosanHozon(int16_t /*mode*/) {
    // No budget can be edited here yet, so there is nothing to keep.
    mYosanChanged = 0;
}

}  // namespace aggregation
