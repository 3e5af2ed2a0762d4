// The automatic-entry list printout: the page loop, the page head with its
// grid, and the row of one entry.
#include "postings/basJidouPrint.h"

#include <array>
#include <string>

#include "data/basFile.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Format.h"
#include "platform/draw/DisplayList.h"
#include "platform/forms/Runtime.h"
#include "platform/print/Printer.h"
#include "postings/basJidou.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"
#include "shell/basPrint.h"
#include "shell/frmPrCancel.h"

namespace postings {

namespace {

constexpr float kLeft = 10;
constexpr float kTop = 10;
constexpr float kJidouRowHeight = 5;
constexpr float kTitleHeight = 15;
constexpr float kWidth = 180;
constexpr float kGridBottom = 260;
constexpr int kFirstRow = 2;  // rows 0 and 1 are the caption band
// The last row ends exactly on the grid's bottom line: rowTop(49) is 10 + 15 + 5 * 49 = 270, the
// same as kTop + kGridBottom. A change to the row height, title height or row count must keep the
// two equal.
constexpr int kLastRow = 48;
// Eight edges for seven columns, measured from kLeft; the last equals kWidth. The text offsets in
// PrintJidouRow are written out by hand and must follow any change here.
constexpr std::array<float, 8> kBounds = {0, 10, 20, 55, 80, 115, 145, 180};
constexpr const char* kMincho = "ＭＳ 明朝";
constexpr const char* kGothic = "ＭＳ ゴシック";

void setFont(const char* name, double size) {
    prn::Printer& p = prn::printer();
    p.setFontName(name);
    p.setFontSize(size);
}

float rowTop(int row) {
    return kTop + kTitleHeight + kJidouRowHeight * static_cast<float>(row);
}

void PrintJidouHeader() {
    prn::Printer& p = prn::printer();
    const float x = kLeft;
    const float y = kTop;
    setFont(kGothic, 12);
    shell::PrintTextCenter(x, y, x + kWidth, y + kTitleHeight, "自動記入一覧");
    setFont(kGothic, 8);
    shell::PrintTextRight(y, x + kWidth, y + kTitleHeight, "Page : " + std::to_string(p.page()));

    setFont(kMincho, 11);
    const float y1 = rowTop(0);
    const float y2 = rowTop(kFirstRow);
    const float mid = rowTop(1);
    // A single caption is centred over both caption rows; a pair is split at the middle line. The
    // column may be at most 6, as the edge after it is read too.
    const auto column = [&](int c, const char* first, const char* second) {
        const float l = x + kBounds[static_cast<std::size_t>(c)];
        const float r = x + kBounds[static_cast<std::size_t>(c) + 1];
        if (second == nullptr) {
            shell::PrintTextCenter(l, y1, r, y2, first);
        } else {
            shell::PrintTextCenter(l, y1, r, mid, first);
            shell::PrintTextCenter(l, mid, r, y2, second);
        }
    };
    column(0, "記入", " 日");
    column(1, "開始", "月");
    column(2, "費目名", nullptr);
    column(3, "量", nullptr);
    column(4, "単位", nullptr);
    column(5, "金額", nullptr);
    column(6, "口座名", nullptr);

    p.setDrawStyle(draw::kSolid);
    p.line(x, y1, x + kWidth, y1, 0);
    p.line(x, y2, x + kWidth, y2, 0);
    p.line(x, y + kGridBottom, x + kWidth, y + kGridBottom, 0);
    for (float b : kBounds) p.line(x + b, y1, x + b, y + kGridBottom, 0);
    p.setDrawStyle(draw::kDot);
    for (int i = kFirstRow; i <= kLastRow; ++i) p.line(x, rowTop(i), x + kWidth, rowTop(i), 0);
    // The style stays set on the printer, so it goes back to solid for whatever is drawn next.
    p.setDrawStyle(draw::kSolid);

    setFont(kGothic, 8);
    shell::PrintTextLeft(x, y, y + 6, rt::Trim(shell::gKakeiboName));
}

using RowText = std::array<std::string, 7>;

RowText SetJidouRowText() {
    // A copy, so the row is built from one state of the shared record whatever the look-ups do.
    const data::JidouRec e = gJidou();
    RowText t;
    std::string name;
    // The codes lie in reverse in the record: w5 is the first, w3 the second, w1 the third, as in
    // SetJidouLine.
    data::FncGetHimokuName(4, e.b0, e.w5, e.w3, e.w1, name);
    t[2] = rt::Trim(name);
    // Account 0 is cash and leaves the column blank, as does an account that is not on file.
    if (e.w7 != 0) {
        data::SetCodeKey(data::gKouzaBlk, 1, e.w7);
        data::ReadEqKouza();
        if (data::gBtrStat == 0) {
            const auto& n = data::gKouzaBlk.Rec.name;
            t[6] = rt::Trim(rt::BytesToStr(rt::ConstField(n.data(), n.size())));
        }
    }
    t[0] = std::to_string(e.b39);
    t[1] = std::to_string(e.b40);
    t[3] = std::to_string(e.d17);
    t[5] = rt::Format(e.d31, "###,###,##0") + "円";
    t[4] = rt::Trim(rt::BytesToStr(rt::ConstField(e.unit.data(), e.unit.size())));
    return t;
}

// Right-aligned texts end 3 units before the column's edge in the first two columns and 1 unit
// before it in the others; left-aligned ones start 1 unit after it. The amount, for example, ends
// at 144 against the edge at 145.
void PrintJidouRow(int row, const RowText& t) {
    setFont(kMincho, 9);
    const float y1 = rowTop(row);
    const float y2 = rowTop(row + 1);
    const float x = kLeft;
    shell::PrintTextRight(y1, x + 7, y2, t[0]);
    shell::PrintTextRight(y1, x + 17, y2, t[1]);
    shell::PrintTextLeft(x + 21, y1, y2, t[2]);
    shell::PrintTextRight(y1, x + 79, y2, t[3]);
    shell::PrintTextLeft(x + 81, y1, y2, t[4]);
    shell::PrintTextRight(y1, x + 144, y2, t[5]);
    shell::PrintTextLeft(x + 146, y1, y2, t[6]);
}

}  // namespace

void PrintJidouList() {
    data::gJidouBlk.KeyNo = 0;
    data::ReadFstJidou();
    if (data::gBtrStat != 0) {
        shell::FncMsgBox("データが登録されていませんので、印刷処理を行いませんでした。", 0, "");
        shell::setProFlgCancel(1);
        return;
    }
    // The first page is taken as already set up; newPage and PrintInit are called here for later
    // pages alone.
    PrintJidouHeader();
    int row = kFirstRow;
    while (data::gBtrStat == 0) {
        // Lets pending events run, so that a click on cancel can set the flag tested next.
        forms::DoEvents();
        if (shell::ProFlgCancel() != 0) return;
        // The page is changed when a further row is waiting, not when one fills up, so a list of
        // exactly 47 entries ends without an empty second page.
        if (row > kLastRow) {
            prn::printer().newPage();
            shell::PrintInit();
            row = kFirstRow;
            PrintJidouHeader();
        }
        // The look-ups move other files only; the walk goes on from gJidou's record.
        PrintJidouRow(row, SetJidouRowText());
        ++row;
        // The account look-up also sets gBtrStat. This read has to come last in the loop, so that
        // the loop test sees the status of the entry file.
        data::ReadNxtJidou();
    }
}

}  // namespace postings
