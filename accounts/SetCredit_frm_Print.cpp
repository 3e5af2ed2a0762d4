// The card list on A4 portrait: every card on file in code order, cancelled
// ones included, 47 rows a page.
#include <vector>

#include "accounts/SetCredit_frm.h"
#include "data/basFile.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/forms/Runtime.h"
#include "platform/print/Printer.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"
#include "shell/basPrint.h"
#include "shell/basPrintJob.h"
#include "shell/frmPRSELECT.h"
#include "shell/frmPrCancel.h"

namespace accounts {
namespace {

constexpr float kRowHeight = 5;
constexpr float kHeadTop = 15;      // the grid starts this far below the top margin
constexpr float kGridBottom = 260;  // and ends here
constexpr float kGridWidth = 180;
constexpr int kFirstRow = 2;  // rows 0 and 1 hold the headings
constexpr int kLastRow = 48;
constexpr float kEdges[] = {0, 45, 90, 120, 150, 180};
constexpr const char* kMincho = "ＭＳ 明朝";
constexpr const char* kGothic = "ＭＳ ゴシック";

void setPrinterFont(const char* name, double size) {
    prn::Printer& p = prn::printer();
    p.setFontName(name);
    p.setFontSize(size);
}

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
    for (data::ReadFstCredit(); data::gBtrStat == 0; data::ReadNxtCredit())
        cards.push_back(CreditFromFields(data::gCreditBlk.Rec));
    if (cards.empty()) {
        shell::FncMsgBox("データが登録されていませんので、印刷処理を行いませんでした。", 0, "");
        shell::setProFlgCancel(1);
        return;
    }
    SubPrintHead();
    int row = kFirstRow;
    for (const CreditRec& card : cards) {
        forms::DoEvents();
        if (shell::ProFlgCancel() != 0) return;
        if (row > kLastRow) {
            prn::printer().newPage();
            shell::PrintInit();
            SubPrintHead();
            row = kFirstRow;
        }
        SubPrintLine(row, card);
        ++row;
    }
}

void SetCredit_frm::SubPrintHead() {
    prn::Printer& p = prn::printer();
    const float x = mPrintX;
    const float y = mPrintY;
    const float gridTop = y + kHeadTop;
    setPrinterFont(kGothic, 12);
    shell::PrintTextCenter(x, y, x + kGridWidth, gridTop, "クレジット一覧");
    setPrinterFont(kGothic, 8);
    shell::PrintTextRight(y, x + kGridWidth, gridTop, "Page : " + std::to_string(p.page()));
    setPrinterFont(kMincho, 11);
    const char* headings[] = {"クレジット名", "引落口座名", "締日", "引落月", "引落日"};
    for (int c = 0; c < 5; ++c) {
        shell::PrintTextCenter(x + kEdges[c], gridTop, x + kEdges[c + 1], gridTop + 2 * kRowHeight,
                               headings[c]);
    }
    p.setDrawStyle(draw::kSolid);
    for (float at : {gridTop, gridTop + 2 * kRowHeight, y + kGridBottom})
        p.line(x, at, x + kGridWidth, at);
    for (float edge : kEdges) p.line(x + edge, gridTop, x + edge, y + kGridBottom);
    p.setDrawStyle(draw::kDot);
    for (int r = kFirstRow; r <= kLastRow; ++r) {
        const float at = gridTop + kRowHeight * static_cast<float>(r);
        p.line(x, at, x + kGridWidth, at);
    }
    p.setDrawStyle(draw::kSolid);
    setPrinterFont(kGothic, 8);
    shell::PrintTextLeft(x, y, y + 6, rt::Trim(shell::gKakeiboName));
}

void SetCredit_frm::SubPrintLine(int row, const CreditRec& card) {
    const float x = mPrintX;
    const float top = mPrintY + kHeadTop + kRowHeight * static_cast<float>(row);
    const float bottom = top + kRowHeight;
    std::string account;
    if (!data::FncGetKouzaName(1, card.kouza, account)) account.clear();
    setPrinterFont(kMincho, 9);
    shell::PrintTextLeft(x + kEdges[0] + 1, top, bottom, rt::Trim(card.name));
    shell::PrintTextLeft(x + kEdges[1] + 1, top, bottom, rt::Trim(account));
    shell::PrintTextRight(top, x + kEdges[3] - 10, bottom, std::to_string(card.simeDay) + "日");
    shell::PrintTextCenter(x + kEdges[3], top, x + kEdges[4], bottom, monthText(card.payMonth));
    shell::PrintTextRight(top, x + kEdges[5] - 10, bottom, std::to_string(card.payDay) + "日");
}

}  // namespace accounts
