// The chart of the environmental aggregation: what the kind's grids show,
// read cell by cell, or the purchase table handed over.
#include "envreports/frmKGraph.h"

#include <memory>

#include "data/basKakeiInfo.h"
#include "envreports/KankyoSyukeiBook.h"
#include "platform/base/Conv.h"
#include "shell/CtrForms.h"
#include "shell/Notify.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMessage.h"

namespace envreports {

namespace {

// Draws one kind of the aggregation as a bar chart by month. The setters hand over the kind, the
// row list and the units, or for kind 0 the purchase table; Form_Load then copies the period and
// selects option 0, whose click draws. SubGraphDraw takes kind 0 straight from mTbl, while the
// other kinds read the owner's grid text into mVal and pass it on series by series. The setters
// must run before every load, because loading draws at once and unloading empties what they
// stored.
constexpr const char* kSection = "環境グラフ";

struct SeriesRow {
    int gRow;    // entry of the row list
    int offset;  // 1 for the previous year's line below it
    const char* label;
};

// The series of kinds 2 and 3 by option; kind 1 takes the option's entry.
const std::vector<SeriesRow> kKind2[3] = {
    {{1, 0, "本年度  重量"}, {1, 1, "前年度  重量"}},
    {{2, 0, "本年度 ＣＯ2"}, {2, 1, "前年度 ＣＯ2"}},
    {{3, 0, "本年度  窒素"}, {3, 1, "前年度  窒素"}},
};
// The order must match the loop over k in SubGraphDraw: k % 3 picks bought, recycled or thrown
// away, and k / 3 the year, so k = 4 is last year's recycling.
const char* const kKind3Labels[6] = {"本年度   購入", "本年度 ﾘｻｲｸﾙ", "本年度 捨てた",
                                     "前年度   購入", "前年度 ﾘｻｲｸﾙ", "前年度 捨てた"};

}  // namespace

frmKGraph::frmKGraph() : Form("frmKGraph") {
    setCaption("環境集計グラフ");
    setBorderStyle(3);
    setClientSize(8340, 6285);
    Grh.move(120, 705, 8115, 4830);
    Grh.setChartType(forms::kChart2dBar);
    Frame1.move(120, 15, 5175, 585);
    const char* const captions[4] = {"購入量", "料金", "ＣＯ2排出量", "窒素排出量"};
    // Options 2 and 3 share the left 3345, which works because option 3 stays hidden until
    // Form_Load spreads the four out for kind 1.
    const int32_t lefts[4] = {315, 1515, 3345, 3345};
    for (int16_t i = 0; i < 4; ++i) {
        opt.add(i, &Frame1).setCaption(captions[i]);
        opt(i).move(lefts[i], 225, 1470, 240);
    }
    opt(3).setVisible(false);
    lblName.setCaption("【 １２３４５６７８９０ 】");
    lblName.move(5520, 120, 2550, 195);
    Label1.setCaption("単位：");
    Label1.move(5640, 420, 600, 195);
    lblYTani.setCaption("単位：");
    lblYTani.move(6255, 420, 2040, 195);
    Btn.add(0).setCaption("閉じる");
    Btn(0).move(6960, 5760, 1230, 370);
    Btn(0).setCancel(true);
    Load.connect([this] { Form_Load(); });
    QueryUnload.connect([this](std::int16_t&, std::int16_t) { Form_QueryUnload(); });
    Unload.connect([this](std::int16_t&) { Form_Unload(); });
    opt.connect(&forms::Control::Click, [this](std::int16_t i) { opt_Click(i); });
    Btn.connect(&forms::Control::Click, [this](std::int16_t) { unload(); });
}

void frmKGraph::SetForm(forms::Form& frm) {
    mOwnerForm = forms::FormRef();
    mOwnerForm = forms::FormRef(frm);
}

const IKankyoSource* frmKGraph::source() const {
    return dynamic_cast<const IKankyoSource*>(mOwnerForm.get());
}

// Room for two rows at least, as the purchase chart of one category reads
// no further than its row.
void frmKGraph::SetTbl(const std::vector<std::vector<std::int32_t>>& Tbl,
                       const std::vector<std::string>& NameTbl, std::int16_t Cnt) {
    // Row 0 stays unused, so a Cnt of 5 gives 6 rows; a Cnt of 0 or below gives 2. The 14 columns
    // are index 0 and the months 1 to 13.
    const size_t rows = std::max<size_t>(static_cast<size_t>(std::max<int16_t>(Cnt, 0)) + 1, 2);
    mTbl.assign(rows, std::vector<std::int32_t>(14));
    mTblName.assign(rows, "");
    for (std::int16_t r = 1; r <= Cnt; ++r) {
        const auto ri = static_cast<size_t>(r);
        // Input that is shorter than Cnt or 14 columns leaves zeros and empty names instead of
        // being read past its end.
        if (ri < Tbl.size())
            for (size_t c = 0; c < 14 && c < Tbl[ri].size(); ++c) mTbl[ri][c] = Tbl[ri][c];
        if (ri < NameTbl.size()) mTblName[ri] = NameTbl[ri];
    }
    mTblCnt = Cnt;
}

void frmKGraph::SetGRow(const KGRowTbl& pGRow, std::int16_t Cnt) {
    // Cnt is the last index, not a count: 3 copies the entries 0 to 3. A larger value is cut to
    // the size of the table. SetTani works the same way.
    mGRow.assign(pGRow.begin(),
                 pGRow.begin() + std::min<std::ptrdiff_t>(Cnt + 1, std::ssize(pGRow)));
}

void frmKGraph::SetTani(const KTaniTbl& str, std::int16_t pTNum) {
    mTani.assign(str.begin(), str.begin() + std::min<std::ptrdiff_t>(pTNum + 1, std::ssize(str)));
}

void frmKGraph::Form_Load() {
    shell::ReadFormPos(*this, kSection, 1400, 100, 0, 0, shell::gSuitouIni);
    mStartMonth = data::gStartMonth;
    mStartDay = data::gStartDay;
    // SubTblSeries reads the columns 1 to mMonthCnt of a 14-column row, so this count may be 13 at
    // most.
    mMonthCnt = MonthCountOf(mStartDay);
    switch (mSyurui) {
        case 1: {
            const char* const captions[4] = {"購入量", "料金", "ＣＯ2排出量", "窒素排出量"};
            const int32_t lefts[4] = {200, 1200, 2040, 3600};
            for (std::int16_t i = 0; i < 4; ++i) {
                opt(i).setCaption(captions[i]);
                opt(i).setLeft(lefts[i]);
            }
            opt(3).setVisible(true);
            break;
        }
        case 2:
            opt(0).setCaption("重量");
            opt(1).setCaption("ＣＯ2排出量");
            opt(2).setCaption("窒素排出量");
            break;
        case 3:
            opt(0).setCaption("数量");
            opt(1).setCaption("ＣＯ2排出量");
            opt(2).setVisible(false);
            break;
        default:
            break;
    }
    lblName.setCaption(KindNameCaption(mSyurui, source()));
    // Drawing hangs on the option's click. When option 0 is already set, the handler is called
    // directly so that the new data is drawn.
    if (opt(0).value())
        opt_Click(0);
    else
        opt(0).setValue(true);
    shell::gSubForms->Add(*this);
}

void frmKGraph::Form_QueryUnload() {
    // A position that cannot be saved is reported, but closing goes on: the handler does not touch
    // the cancel argument.
    if (!shell::WriteFormPos(*this, kSection, shell::gSuitouIni)) shell::ShowPlaceNotSaved();
}

void frmKGraph::Form_Unload() {
    // The kind and mTblCnt keep their values while the tables are emptied, so a load without fresh
    // setter calls would not match them.
    mGRow.clear();
    mTani.clear();
    mVal.clear();
    mTbl.clear();
    mTblName.clear();
    shell::gSubForms->Remove(name());
    mOwnerForm = forms::FormRef();
}

void frmKGraph::opt_Click(std::int16_t index) {
    // Set before drawing, because SubGraphDraw chooses the rows by mOpt.
    mOpt = index;
    SubGraphDraw();
    if (mSyurui != 0 && static_cast<size_t>(index) < mTani.size())
        lblYTani.setCaption(mTani[static_cast<size_t>(index)][0]);
}

void frmKGraph::SubGraphDraw() {
    Grh.setChartType(forms::kChart2dBar);
    Grh.setRowCount(mMonthCnt);
    mVal.assign(static_cast<size_t>(mMonthCnt), 0.0f);
    const IKankyoSource* owner = source();
    if (mSyurui == 0) {
        Frame1.setVisible(false);
        Label1.setVisible(false);
        lblYTani.setVisible(false);
        SubTblSeries();
    } else {
        Frame1.setVisible(mSyurui != 4);
        lblYTani.setVisible(true);
        if (mSyurui != 1) Label1.setVisible(true);
        // An index beyond the row list gives grid row 0.
        auto entry = [this](int i) {
            return static_cast<size_t>(i) < mGRow.size() ? mGRow[static_cast<size_t>(i)] : 0;
        };
        std::vector<SeriesRow> rows;
        switch (mSyurui) {
            case 1:
                rows = {{mOpt, 0, "本年度"}, {mOpt, 1, "前年度"}};
                break;
            case 2:
                rows = kKind2[std::min<int>(mOpt, 2)];
                break;
            case 3: {
                // The row list alternates quantity and ＣＯ2, so option 0 uses the entries 0, 2, 4
                // and option 1 the entries 1, 3, 5. With option 1 and k = 4 the entry is 1 + 2 * 1
                // = 3, read one row lower for the previous year.
                const int base = mOpt == 1 ? 1 : 0;
                for (int k = 0; k < 6; ++k)
                    rows.push_back({base + 2 * (k % 3), k / 3, kKind3Labels[k]});
                break;
            }
            default:
                rows = {{0, 0, "ＣＯ2"}, {1, 0, "窒素"}};
                break;
        }
        Grh.setColumnCount(static_cast<int>(rows.size()));
        const std::int16_t element = mSyurui == 4 ? 2 : 0;
        for (size_t s = 0; s < rows.size(); ++s) {
            // Zeroed for each series, so that without an owner the bars are 0 and not those of the
            // series before.
            mVal.assign(static_cast<size_t>(mMonthCnt), 0.0f);
            if (owner != nullptr)
                SubGridToVal(owner->KindGrid(mSyurui, element),
                             entry(rows[s].gRow) + rows[s].offset);
            SubSetSeries(static_cast<int>(s) + 1, rows[s].label);
        }
    }
    int m = mStartMonth;
    for (int r = 1; r <= mMonthCnt; ++r) {
        // A start in April runs 4 to 12 and then 1 to 3; with 13 periods the last label is 4月
        // again.
        if (m == 13) m = 1;
        Grh.setRow(r);
        Grh.setRowLabel(std::to_string(m) + "月");
        ++m;
    }
}

void frmKGraph::SubGridToVal(const forms::FlexGrid& g, std::int32_t r) {
    // Month i stands in grid column i + 1, as column 0 holds the row captions. A row or column
    // outside the grid gives 0.
    for (std::int32_t i = 0; i < mMonthCnt; ++i)
        mVal[static_cast<size_t>(i)] =
            r >= 0 && r < g.rows() && i + 1 < g.cols() ? GridValue(g.textMatrix(r, i + 1)) : 0.0f;
}

void frmKGraph::SubSetSeries(int n, const std::string& label) {
    // The chart writes to its current column and row, so the column is chosen before the label and
    // the row before each value.
    Grh.setColumn(n);
    Grh.setColumnLabel(label);
    for (int i = 0; i < mMonthCnt; ++i) {
        Grh.setRow(i + 1);
        Grh.setData(rt::CStr(mVal[static_cast<size_t>(i)]));
    }
}

void frmKGraph::SubTblSeries() {
    Grh.setColumnCount(mTblCnt);
    Grh.setRowCount(mMonthCnt);
    for (std::int16_t r = 1; r <= mTblCnt; ++r) {
        // Read without a bounds check, which holds because SetTbl made mTblCnt + 1 rows.
        const auto& row = mTbl[static_cast<size_t>(r)];
        Grh.setColumn(r);
        Grh.setColumnLabel(mTblName[static_cast<size_t>(r)]);
        for (int m = 1; m <= mMonthCnt; ++m) {
            Grh.setRow(m);
            Grh.setData(std::to_string(row[static_cast<size_t>(m)]));
        }
    }
}

frmKGraph& theKGraph() {
    static std::unique_ptr<frmKGraph> window;
    if (!window) window = std::make_unique<frmKGraph>();
    return *window;
}

}  // namespace envreports
