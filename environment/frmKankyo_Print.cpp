// The diary's month print: the shared period month from the garbage files, a
// block per day with data (pieces and their weight, the packaging kinds, the
// other garbage), 60 rows a page.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basKakeiInfo.h"
#include "environment/eco.h"
#include "environment/frmKankyo.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/draw/Color.h"
#include "platform/forms/Runtime.h"
#include "platform/print/Printer.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"
#include "shell/basPrint.h"
#include "shell/basPrintJob.h"
#include "shell/frmPrCancel.h"

namespace environment {

namespace {

constexpr const char* kMincho = "ＭＳ 明朝";
constexpr const char* kGothic = "ＭＳ ゴシック";
constexpr const char* kNoData = "データが登録されていませんので、印刷処理を行いませんでした。";
constexpr const char* kUnknownKind = "**********";
// Stands for "no record" and lies beyond the month's end, so std::min picks the other file's day
// and the print loop stops on it.
constexpr int32_t kNoDay = 9999999;
constexpr float kMargin = 10;
constexpr float kBodyTop = 20;
constexpr float kRowHeight = 4;
// Tied to the measures around it: 20 down to the body plus 60 rows of 4 is 260, where the column
// rules end. Change them together.
constexpr int kRowsPerPage = 60;
constexpr float kRuleBottom = 260;
constexpr draw::Color kBlack = draw::RGB(0, 0, 0);

prn::Printer& printer() {
    return prn::printer();
}

void setFont(const char* name, double size) {
    printer().setFontName(name);
    printer().setFontSize(size);
}

struct KindLine {
    std::string label;
    std::string recycled;
    std::string discarded;
};

struct DayBlock {
    std::array<std::string, 3> pieces;  // large, medium, small
    std::string weight;
    std::vector<KindLine> kinds;
    std::vector<std::string> others;  // name, with the remark in brackets
    // The first row belongs to the pieces, so other garbage starts one row lower: 2 kinds and 3
    // others need 4 rows. A day with neither still takes one.
    int rows() const {
        return std::max({1, static_cast<int>(kinds.size()), static_cast<int>(others.size()) + 1});
    }
};

class MonthPrint {
  public:
    MonthPrint(int16_t year, int16_t month) : year_(year), month_(month) {}
    void PrMonth();

  private:
    int32_t PrNextDay(int32_t from, int32_t to, DayBlock& block);
    void PrHeader();
    void PrDayBlock(int32_t day, const DayBlock& block);
    float y(int row) const { return T + kBodyTop + kRowHeight * static_cast<float>(row); }
    // The page break before a line on row r_ + offset; the block's date
    // heads the new page when the break falls inside it.
    void ensureRow(int offset, int32_t day, int& base);

    float L = kMargin;
    float T = kMargin;
    // First free row on the current page; it may equal kRowsPerPage after a block that just fits,
    // and the next block then breaks the page.
    int row_ = 0;
    // A size whose setting record isn't found stays at 0 and adds nothing to a day's weight.
    std::array<float, 3> weights_{};  // kilograms of one large, medium, small piece
    int16_t year_ = 0;
    int16_t month_ = 0;
};

// Clamps the month to the fiscal year, loads the piece weights, then alternates between finding a
// day and printing it. The weights must come first because PrNextDay already works out the day's
// weight.
void MonthPrint::PrMonth() {
    const int32_t from = std::max(rt::DateSerial(year_, month_, 1), data::gStartDate);
    // The last day is the one before the next month's first. For December this passes month 13 and
    // relies on DateSerial rolling over into January.
    const int32_t to = std::min(rt::DateSerial(year_, month_ + 1, 1) - 1, data::gEndDate);
    for (int16_t code = 1; code <= 3; ++code) {
        gPackKey.clear();
        data::putI16(gPackKey.data(), 0, kPackRawSetting);
        data::putI16(gPackKey.data(), 2, code);
        gPackKey.setStoredKeyNumber(4);
        ReadEqPack();
        // Codes 1-3 are large, medium and small.
        if (data::gBtrStat == 0) weights_[static_cast<std::size_t>(code - 1)] = gPackWeight;
    }
    DayBlock block;
    // The first day is looked up before any printer call, so a month without data, or one outside
    // the fiscal year, ends with the message and no page.
    int32_t d = from <= to ? PrNextDay(from, to, block) : kNoDay;
    if (d > to) {
        shell::FncMsgBox(kNoData, 0, "");
        shell::setProFlgCancel(-1);
        return;
    }
    shell::PrintInit();
    PrHeader();
    row_ = 0;
    while (d <= to) {
        // Pending events are handled here so that a cancel can set the flag, which is then tested
        // before the next day is drawn.
        forms::DoEvents();
        if (shell::ProFlgCancel() == -1) break;
        PrDayBlock(d, block);
        d = PrNextDay(d + 1, to, block);
    }
    // The search that ended the loop may have left a failed status behind; running out of records
    // is no error here.
    data::gBtrStat = 0;
}

// Returns the first day from "from" on that has a record in either file, with block filled for it,
// or kNoDay. With from = 5, pieces on day 8 and packaging on day 6 it returns 6 with the kinds
// only; the next call, from 7, finds day 8 again.
int32_t MonthPrint::PrNextDay(int32_t from, int32_t to, DayBlock& block) {
    block = DayBlock{};
    gDust1Key.clear();
    data::putI32(gDust1Key.data(), 0, from);
    gDust1Key.setStoredKeyNumber(0);
    ReadGeDust1();
    const int32_t d1 = data::gBtrStat == 0 ? gDust1Date : kNoDay;
    if (d1 != kNoDay) {
        block.pieces = {DiaryCountText(gDust1Large), DiaryCountText(gDust1Medium),
                        DiaryCountText(gDust1Small)};
        const float weight = static_cast<float>(gDust1Large) * weights_[0] +
                             static_cast<float>(gDust1Medium) * weights_[1] +
                             static_cast<float>(gDust1Small) * weights_[2];
        // With piece weights of 0.5, 0.3 and 0.1, a day of 1, 2 and 3 pieces gives "1.40". A sum
        // that rounds to "0.00" is left blank.
        const std::string text = rt::Format(weight, "###,###,##0.00");
        block.weight = text == "0.00" ? "" : text;
        // The stored count is capped by the array size, so a larger value in the record can't read
        // past the items.
        for (int i = 0; i < gDust1Count && i < kDust1MaxItems; ++i) {
            const Dust1Item& item = gDust1Items[static_cast<std::size_t>(i)];
            const std::string name = rt::Trim(item.name);
            const std::string remark = rt::Trim(item.remark);
            block.others.push_back(remark.empty() ? name : name + "(" + remark + ")");
        }
    }
    gDust2Key.clear();
    data::putI32(gDust2Key.data(), 0, from);
    // Kind code 0 makes the search start at the front of the date's records rather than in the
    // middle of them.
    data::putI16(gDust2Key.data(), 4, 0);
    gDust2Key.setStoredKeyNumber(2);
    ReadGeDust2();
    const int32_t d2 = data::gBtrStat == 0 ? gDust2Date : kNoDay;
    const int32_t next = std::min(d1, d2);
    if (next > to) return kNoDay;
    // The pieces read above belong to a later day, so they are dropped here and read again when
    // that day's turn comes.
    if (d1 != next) block = DayBlock{};
    if (d2 == next) {
        // Kind names need reads of the packaging file between the reads of
        // this day's records: collect the records first.
        std::vector<std::array<int32_t, 3>> records;
        // Continues from the record ReadGeDust2 found, so nothing may touch gBtrStat or that
        // file's position between that read and this loop.
        for (; data::gBtrStat == 0 && gDust2Date == next; ReadNxtDust2())
            records.push_back({gDust2PackCode, gDust2Recycle, gDust2Discard});
        for (const auto& [code, recycled, discarded] : records) {
            gPackKey.clear();
            data::putI16(gPackKey.data(), 0, kPackKind);
            data::putI16(gPackKey.data(), 2, static_cast<int16_t>(code));
            gPackKey.setStoredKeyNumber(4);
            ReadEqPack();
            // A record whose kind is no longer found still prints its figures, under the
            // asterisks.
            std::string label = kUnknownKind;
            if (data::gBtrStat == 0) {
                const std::string unit = rt::Trim(gPackTani);
                label = gPackName + (unit.empty() ? "" : "(" + unit + ")");
            }
            block.kinds.push_back({label, DiaryCountText(recycled), DiaryCountText(discarded)});
        }
    }
    data::gBtrStat = 0;
    return next;
}

// Leaves the Gothic font at size 8 set, so callers must choose the body font again before they
// print rows.
void MonthPrint::PrHeader() {
    setFont(kGothic, 12);
    shell::PrintTextCenter(
        L, T, L + 180, T + 15,
        "ごみの記録（" + std::to_string(year_) + "年" + std::to_string(month_) + "月）");
    setFont(kGothic, 8);
    shell::PrintTextRight(T, L + 180, T + 15, "Page : " + std::to_string(printer().page()));
    setFont(kMincho, 9);
    const std::pair<float, float> spans[] = {
        {0, 10}, {10, 102}, {102, 160}, {160, 170}, {170, 180}};
    const char* const captions[] = {"日付", "生ごみ", "家庭ごみ", "ﾘｻｲｸﾙ", "捨てた"};
    for (std::size_t i = 0; i < 5; ++i)
        shell::PrintTextCenter(L + spans[i].first, T + 15, L + spans[i].second, T + 20,
                               captions[i]);
    printer().setDrawStyle(draw::kSolid);
    printer().line(L, T + 15, L + 180, T + 15, kBlack);
    printer().line(L, T + 20, L + 180, T + 20, kBlack);
    // The close pair at 102 and 103 forms a double rule between raw garbage and household garbage.
    for (float x : {10.f, 102.f, 103.f, 160.f, 170.f})
        printer().line(L + x, T + 15, L + x, T + kRuleBottom, kBlack);
    setFont(kGothic, 8);
    shell::PrintTextLeft(L, T + 3, T + 3, rt::Trim(shell::gKakeiboName));
}

void MonthPrint::ensureRow(int offset, int32_t day, int& base) {
    if (base + offset < kRowsPerPage) return;
    printer().newPage();
    shell::PrintInit();
    PrHeader();
    base = -offset;
    setFont(kMincho, 9);
    shell::PrintTextLeft(L + 1, y(0), y(1), rt::FormatDate(day, "mm/dd"));
}

void MonthPrint::PrDayBlock(int32_t day, const DayBlock& block) {
    int base = row_;
    // Handles the break for the block's first row, which prints the date itself; ensureRow would
    // print it as well, so the loop below calls it only from k = 1.
    if (base >= kRowsPerPage) {
        printer().newPage();
        shell::PrintInit();
        PrHeader();
        base = 0;
    }
    setFont(kMincho, 9);
    const float y1 = y(base);
    const float y2 = y(base + 1);
    shell::PrintTextLeft(L + 1, y1, y2, rt::FormatDate(day, "mm/dd"));
    shell::PrintTextLeft(L + 11, y1, y2, "(大)");
    shell::PrintTextRight(y1, L + 27, y2, block.pieces[0] + "個");
    shell::PrintTextLeft(L + 31, y1, y2, "(中)");
    shell::PrintTextRight(y1, L + 47, y2, block.pieces[1] + "個");
    shell::PrintTextLeft(L + 51, y1, y2, "(小)");
    shell::PrintTextRight(y1, L + 67, y2, block.pieces[2] + "個");
    shell::PrintTextRight(y1, L + 82, y2, "(重量)");
    shell::PrintTextRight(y1, L + 99, y2, block.weight + " Kg");
    printer().setDrawStyle(draw::kDot);
    printer().line(L + 10, y2, L + 102, y2, kBlack);
    // Back to solid, or the rule closing the block would come out dotted too.
    printer().setDrawStyle(draw::kSolid);
    // The block's lines in row order: row k holds household line k and
    // other line k - 1 ("(他)" beside the first).
    const int rows = block.rows();
    for (int k = 0; k < rows; ++k) {
        // Must run before top and bottom are worked out, because a page break changes base.
        if (k > 0) ensureRow(k, day, base);
        const float top = y(base + k);
        const float bottom = y(base + k + 1);
        if (k == 1 && !block.others.empty()) shell::PrintTextLeft(L + 11, top, bottom, "(他)");
        if (k < static_cast<int>(block.kinds.size())) {
            const KindLine& line = block.kinds[static_cast<std::size_t>(k)];
            shell::PrintTextLeft(L + 104, top, bottom, line.label);
            shell::PrintTextRight(top, L + 168, bottom, line.recycled);
            shell::PrintTextRight(top, L + 178, bottom, line.discarded);
        }
        if (k >= 1 && k - 1 < static_cast<int>(block.others.size())) {
            const std::string& text = block.others[static_cast<std::size_t>(k - 1)];
            const int bytes = rt::AnsiLenB(text);
            // Longer texts get a smaller font to stay within the column: 52 bytes print at size 9,
            // 60 at 8, 66 at 7 and anything longer at 6.
            printer().setFontSize(bytes <= 52 ? 9 : bytes <= 60 ? 8 : bytes <= 66 ? 7 : 6);
            shell::PrintTextLeft(L + 17, top, bottom, text);
            printer().setFontSize(9);
        }
    }
    // Holds after a break as well: base -3 with 5 rows puts the rule below row 1 and leaves row 2
    // as the next free one.
    printer().line(L, y(base + rows), L + 180, y(base + rows), kBlack);
    row_ = base + rows;
}

}  // namespace

// The month the print dialog named when it opened; without the dialog, the
// month on screen.
void frmKankyo::PRStart(int16_t /*shorino*/) {
    const int32_t date = mPrintDate != 0 ? mPrintDate : ShownDate();
    const auto year = static_cast<int16_t>(rt::Year(date));
    const auto month = static_cast<int16_t>(rt::Month(date));
    // Year and month are captured by value, so the job keeps its month whatever date the form
    // shows later.
    shell::RunPrintJob([year, month] { MonthPrint(year, month).PrMonth(); }, "ごみの記録");
}

}  // namespace environment
