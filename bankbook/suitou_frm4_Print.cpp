// The asset table printout: the asset accounts with the balances on screen,
// then the safe keeper's holdings read afresh, in two columns of 30 rows a
// page on A4 portrait.
#include <string>

#include "accounts/basKinkoban.h"
#include "bankbook/suitou_frm4.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/draw/Color.h"
#include "platform/draw/Fonts.h"
#include "platform/forms/Runtime.h"
#include "platform/print/Printer.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"
#include "shell/basPrint.h"
#include "shell/basPrintJob.h"
#include "shell/frmPrCancel.h"

namespace bankbook {

namespace {

// Prints the asset table by walking a cursor of row and column down two columns a page. The body
// draws the page header, then a heading and the kind 1 accounts, then a heading and the holdings
// unless they are locked. Before each row it asks for a column or page break, and the row or
// heading then moves the cursor on. Balances come from the book on screen, matched to the account
// table by index, while the holdings are read again.
constexpr const char* kNoSisanData = "データが登録されていませんので、印刷処理を行いませんでした。";
constexpr const char* kPrintPattern = "###,###,###,###,##0";
constexpr float kSisanMargin = 10;
constexpr float kSisanBand = 15;
constexpr float kSisanRowHeight = 8;
constexpr int kRows = 30;  // rows 0 to 29 a column
constexpr int kLastColumn = 1;
constexpr float kColumnWidth = 90;
constexpr float kSisanRuleBottom = 260;
constexpr draw::Color kRuleColor = draw::RGB(0, 0, 0);

// Sets bold every time, so a heading or page header drawn after the bold rows goes back to regular
// weight.
void useFont(const char* name, double size, bool bold = false) {
    prn::printer().setFontName(name);
    prn::printer().setFontSize(size);
    prn::printer().setFontBold(bold);
}

class SisanPrint {
  public:
    explicit SisanPrint(const SisanBook& book) : book_(book) {}
    void PrintSisanBody();

  private:
    // Top edge of row r: row 0 is at 10 + 15 = 25 and row 29 at 257. The bottom of a row is y(r +
    // 1).
    float y(int r) const { return mPrtTop + kSisanBand + kSisanRowHeight * static_cast<float>(r); }
    float x(int c) const { return mPrtLeft + kColumnWidth * static_cast<float>(c); }
    void PrintSisanHeader();
    void PrintHeading(const char* text, float width);
    void PrintSisanRow(const std::string& name, const std::string& amount);
    void NextRow();

    const SisanBook& book_;
    float mPrtLeft = kSisanMargin;
    float mPrtTop = kSisanMargin;
    // The next free row. It may stand at 30 or, after a heading on row 29, at 31, until NextRow
    // resets it.
    int r_ = 0;
    int c_ = 0;
};

void SisanPrint::PrintSisanHeader() {
    const float l = mPrtLeft;
    const float t = mPrtTop;
    useFont(draw::kGothicFontName, 12);
    shell::PrintTextCenter(l, t, l + 180, t + kSisanBand, "資  産  表");
    useFont(draw::kGothicFontName, 8);
    shell::PrintTextRight(t, l + 180, t + kSisanBand,
                          "Page : " + std::to_string(prn::printer().page()));
    prn::printer().setDrawStyle(draw::kSolid);
    prn::printer().line(l + kColumnWidth, t + kSisanBand, l + kColumnWidth, t + kSisanRuleBottom,
                        kRuleColor);
    useFont(draw::kGothicFontName, 8);
    shell::PrintTextLeft(l, t + 3, t + 3, rt::Trim(shell::gKakeiboName));
}

// A heading takes two rows at the current one, even the last of a column, and
// then runs below it. A column already full sends it on, so that it never
// stands below the table apart from its rows.
void SisanPrint::PrintHeading(const char* text, float width) {
    // Breaks only when the column is full: at r_ = 29 the heading still goes here, r_ becomes 31,
    // and the next row opens the following column.
    if (r_ >= kRows) NextRow();
    const float left = x(c_) + 2;
    const float top = y(r_) + 1;
    const float bottom = y(r_ + 2) - 1;
    prn::printer().setDrawStyle(draw::kSolid);
    prn::printer().line(left, top, left + width, bottom, kRuleColor, draw::BoxMode::Box);
    useFont(draw::kGothicFontName, 11);
    shell::PrintTextLeft(x(c_) + 4, top, bottom, text);
    r_ += 2;
}

// The column and page breaks before a row at r_.
void SisanPrint::NextRow() {
    // Tests for at least 30, not exactly 30, because a heading can carry r_ past it.
    if (r_ >= kRows) {
        ++c_;
        r_ = 0;
    }
    // Reached once column 1 is full and c_ has become 2. The new page gets its header before any
    // row is drawn on it.
    if (c_ > kLastColumn) {
        prn::printer().newPage();
        shell::PrintInit();
        c_ = 0;
        r_ = 0;
        PrintSisanHeader();
    }
}

// Makes no break of its own, so NextRow must run first.
void SisanPrint::PrintSisanRow(const std::string& name, const std::string& amount) {
    useFont(draw::kMinchoFontName, 10, true);
    prn::printer().setDrawStyle(draw::kDot);
    prn::printer().line(x(c_) + 1, y(r_ + 1), x(c_) + 86, y(r_ + 1), kRuleColor);
    shell::PrintTextLeft(x(c_) + 2, y(r_), y(r_ + 1), name);
    shell::PrintTextRight(y(r_), x(c_) + 86, y(r_ + 1), amount);
    ++r_;
}

void SisanPrint::PrintSisanBody() {
    // Counts the sections with nothing to print, accounts and holdings; only when it reaches 2 is
    // the job called off.
    int empty = 0;
    bool anyAsset = false;
    for (const data::KouzaEntry& k : data::gKouzaTbl) anyAsset = anyAsset || k.kind == 1;
    if (!anyAsset) empty = 1;
    PrintSisanHeader();
    PrintHeading("家計簿資産口座", 35);
    for (std::size_t j = 0; j < data::gKouzaTbl.size(); ++j) {
        if (data::gKouzaTbl[j].kind != 1) continue;
        // Lets waiting events run, so that a cancel made during printing is seen by the test that
        // follows.
        forms::DoEvents();
        if (shell::ProFlgCancel() == -1) return;
        NextRow();
        // An account beyond the end of the loaded balances prints as 0.
        const int32_t balance = j < book_.mZandaka.size() ? book_.mZandaka[j] : 0;
        PrintSisanRow(data::gKouzaTbl[j].name, SisanAmountText(balance, kPrintPattern));
    }
    // Locked holdings count as an empty section and are not even read.
    if (book_.mPassLock == 1) {
        ++empty;
    } else {
        const std::vector<accounts::KabuHolding> holdings = accounts::ReadKabuHoldings();
        if (holdings.empty()) {
            ++empty;
        } else {
            PrintHeading("ぬべら情報roz", 45);
            for (const accounts::KabuHolding& h : holdings) {
                forms::DoEvents();
                if (shell::ProFlgCancel() == -1) break;
                NextRow();
                PrintSisanRow(h.name, SisanAmountText(h.value, kPrintPattern));
            }
        }
    }
    if (empty == 2) {
        shell::FncMsgBox(kNoSisanData, 0, "");
        // Raises the same flag the loops above read as a cancel.
        shell::setProFlgCancel(-1);
    }
}

}  // namespace

void suitou_frm4::PRStart(int16_t /*shorino*/) {
    // The printing object is made inside the job, so each run starts at row 0 of column 0.
    shell::RunPrintJob([this] { SisanPrint(*this).PrintSisanBody(); }, "資産表");
}

}  // namespace bankbook
