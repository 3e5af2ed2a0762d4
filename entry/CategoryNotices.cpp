/*
 * Notices from the category window are sorted by pSyori: a choice is committed at once, while list
 * changes set a mark that the closing notice turns into a single refill.
 */
#include "entry/CategoryNotices.h"

namespace entry {

void CategoryNotices::TekiyouNotify(std::int16_t& pSyori, std::string& pMessage,
                                    std::int16_t& pTekiyouFlg, std::int16_t& pCode0,
                                    std::int16_t& pCode1, std::int16_t& pCode2, std::string& pTani,
                                    std::int16_t& pPackCode, std::int16_t& pPullDays) {
    switch (pSyori) {
        case 0:
            if (TekiyouNotifySub(pMessage, pTekiyouFlg, pCode0, pCode1, pCode2, pTani, pPackCode,
                                 pPullDays))
                StepOnAfterCategory();
            break;
        case 1:
        case 2:
        case 3:
        case 6:
            // Codes 1 and 2 both 0 mean the top level; a change further down leaves the pane's
            // rows as they are.
            if (SummaryShown() && (pTekiyouFlg == 0 || pTekiyouFlg == 1) && pCode1 == 0 &&
                pCode2 == 0)
                summaryStale_ = true;
            break;
        case 4:
            if (summaryStale_) FillSummaryAgain();
            // Cleared so that the next closing without changes fills nothing.
            summaryStale_ = false;
            break;
        default:
            break;
    }
}

}  // namespace entry
