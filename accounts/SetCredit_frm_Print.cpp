// The card list on A4 portrait: every card on file in code order, cancelled
// ones included, 47 rows a page.
#include <vector>

#include "accounts/SetCredit_frm.h"
#include "accounts/basListPrint.h"
#include "data/basFile.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/draw/Fonts.h"
#include "shell/basModalShow.h"
#include "shell/basPrint.h"
#include "shell/basPrintJob.h"
#include "shell/frmPrCancel.h"

namespace accounts {
namespace {

// Six edges, counted from mPrintX, bound the five columns: column i runs from edge i to edge i +
// 1. SubPrintLine uses the same edges, so a changed width moves headings and rows together.
constexpr float kCardColumns[] = {0, 45, 90, 120, 150, 180};
constexpr const char* kCardHeadings[] = {"クレジット名", "引落口座名", "締日", "引落月", "引落日"};

std::string monthText(int16_t month) {
    switch (month) {
        case 1:
            return "当  月";
        case 2:
            return "翌  月";
        case 3:
            return "翌々月";
        default:
            return "";
    }
}

}  // namespace

void SetCredit_frm::btnPrint_Click() {
    shell::OpenPrintDialog(*this, "クレジット一覧を Ａ４縦向きに印刷します", mPrintModal);
}

void SetCredit_frm::PRStart(int16_t /*shorino*/) {
    shell::RunPrintJob(
        [this] {
            mPrintX = 10;
            mPrintY = 10;
            SubPrintMain();
        },
        "クレジット一覧");
}

void SetCredit_frm::SubPrintMain() {
    // Read before printing: the progress box lets other windows run between
    // rows, and they may move the card file's position.
    std::vector<CreditRec> cards;
    data::gCreditBlk.KeyNo = 0;
    // The first non-zero status ends the walk. If that is already the first read, the list stays
    // empty and the message below appears instead of a page.
    for (data::ReadFstCredit(); data::gBtrStat == 0; data::ReadNxtCredit())
        cards.push_back(CreditFromFields(data::gCreditBlk.Rec));
    if (cards.empty()) {
        shell::FncMsgBox("データが登録されていませんので、印刷処理を行いませんでした。", 0, "");
        shell::setProFlgCancel(1);
        return;
    }
    SubPrintHead();
    int row = kListFirstRow;
    for (const CreditRec& card : cards) {
        // NextListRow gets the heading routine for use on further pages. When it returns false,
        // printing stops and the remaining cards are left out.
        if (!NextListRow(row, [this] { SubPrintHead(); })) return;
        SubPrintLine(row, card);
        ++row;
    }
}

void SetCredit_frm::SubPrintHead() {
    PrintListFrame(mPrintX, mPrintY, "クレジット一覧", kCardColumns, kCardHeadings);
}

void SetCredit_frm::SubPrintLine(int row, const CreditRec& card) {
    const float x = mPrintX;
    const float top = ListRowTop(mPrintY, row);
    const float bottom = top + kListRowHeight;
    std::string account;
    // Without a name the column is left blank, whatever the failed lookup may have put into the
    // string.
    if (!data::FncGetKouzaName(1, card.kouza, account)) account.clear();
    SetListFont(draw::kMinchoFontName, 9);
    shell::PrintTextLeft(x + kCardColumns[0] + 1, top, bottom, rt::Trim(card.name));
    shell::PrintTextLeft(x + kCardColumns[1] + 1, top, bottom, rt::Trim(account));
    // The argument order differs between the helpers: PrintTextRight takes top, right, bottom,
    // whereas PrintTextLeft takes left, top, bottom. With mPrintX at 10 the closing day ends at 10
    // + 120 - 10 = 120, inside the column running from 100 to 130.
    shell::PrintTextRight(top, x + kCardColumns[3] - 10, bottom,
                          std::to_string(card.simeDay) + "日");
    shell::PrintTextCenter(x + kCardColumns[3], top, x + kCardColumns[4], bottom,
                           monthText(card.payMonth));
    shell::PrintTextRight(top, x + kCardColumns[5] - 10, bottom,
                          std::to_string(card.payDay) + "日");
}

}  // namespace accounts
