// Columns and layout: the three column options, a dragged column width, the
// option looks and the window's layout when it is resized.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "bankbook/frmSuitouK.h"
#include "data/basViewState.h"
#include "entry/basNarabi.h"
#include "platform/ini/Ini.h"
#include "shell/basIni.h"
#include "shell/basMain.h"
#include "shell/basMessage.h"
#include "shell/basModalShow.h"
#include "shell/basSkin.h"
#include "shell/basSkinImages.h"

namespace bankbook {

namespace {

// Both the 順番 keys (which item stands at a position) and the 項目 keys (an item's name, width and
// flag) are read and written under this one section.
constexpr const char* kSection = "口座・通帳";

// A group's place in this list is the index of its option, so the order must agree with the column
// pairs tested in SetKoumokuOptPics.
const std::vector<std::vector<std::string>>& optionGroups() {
    static const std::vector<std::vector<std::string>> groups = {
        {"購入量", "単位"}, {"容器包装", "容器数"}, {"済み/消費期限日"}};
    return groups;
}

}  // namespace

void frmSuitouK::SetOptPicture(forms::PictureBox& pic, bool on) {
    shell::SetOptionPicture(pic, on);
}

// One nonzero width in a group is enough to draw its option as on: widths 0 and 8 give on, 0 and 0
// give off.
void frmSuitouK::SetKoumokuOptPics() {
    auto shown = [](Col c) { return entry::gKouzaCols[static_cast<std::size_t>(c)].width != 0; };
    SetOptPicture(chkKoumoku(0), shown(Col::Kounyu) || shown(Col::Tani));
    SetOptPicture(chkKoumoku(1), shown(Col::Pack) || shown(Col::PackSu));
    SetOptPicture(chkKoumoku(2), shown(Col::Kigen));
}

void frmSuitouK::chkKoumoku_Click(int16_t index) {
    if (index < 0 || index > 2) return;
    // Comes before any setting is touched, so a result of 1 abandons the click with options, file
    // and grid as they were.
    if (SuitoHozon() == 1) return;
    std::vector<std::string> names;
    std::vector<int16_t> widths;
    int16_t count = 0;
    entry::GetNarabiDefault(entry::kViewKouza, names, widths, count);
    // One slot more than there are columns, because items are numbered from 1 like their keys;
    // slot 0 stays empty.
    std::vector<std::string> items(kColCount + 1);
    for (int i = 1; i <= kColCount && i <= count; ++i) {
        // Maps grid position i to item number n, falling back to i. With 順番3 set to 5, the third
        // pass fills items[5] from 項目5. A number outside 1 to kColCount is skipped, which keeps
        // the index into items valid.
        const int n = ini::ReadIniInt(kSection, "順番" + std::to_string(i), i, shell::gSuitouIni);
        if (n < 1 || n > kColCount) continue;
        const std::string def = names[static_cast<std::size_t>(i)] + "," +
                                std::to_string(widths[static_cast<std::size_t>(i)]) + ":1";
        items[static_cast<std::size_t>(n)] =
            ini::ReadIniStr(kSection, "項目" + std::to_string(n), def, 127, shell::gSuitouIni);
    }
    const std::vector<std::string>& group = optionGroups()[static_cast<std::size_t>(index)];
    if (const int shown = entry::ToggleColumnGroup(items, group); shown >= 0)
        SetOptPicture(chkKoumoku(index), shown == 1);
    // A settings file that cannot be written leaves the grid and the file as
    // they were: the columns are written in one replace.
    std::vector<std::pair<std::string, std::string>> keys;
    for (int m = 1; m <= kColCount; ++m) {
        const std::string& item = items[static_cast<std::size_t>(m)];
        // A slot that no position pointed to is still empty and is left out, so no blank item is
        // written.
        if (!item.empty()) keys.emplace_back("項目" + std::to_string(m), item);
    }
    if (!ini::WriteIniKeys(kSection, keys, shell::gSuitouIni)) {
        shell::ShowSettingNotSaved("項目表示");
        return;
    }
    // Reached only once the write has succeeded, so the layout is read back from what was just
    // stored before the grid is set up again.
    entry::ReadNarabi(entry::kViewKouza);
    InitKouzaGrid(1);
    ShowKouzaKikan();
}

void frmSuitouK::grdSuitou_AfterUserResize(int32_t /*row*/, int32_t col) {
    if (col < 0 || col >= grdSuitou.cols()) return;
    // A column not recorded yet counts as 0 wide, so any positive width is then tested as a
    // widening.
    if (static_cast<std::size_t>(col) >= mColWidths.size()) mColWidths.resize(col + 1, 0);
    const int32_t before = mColWidths[static_cast<std::size_t>(col)];
    const int32_t width = grdSuitou.colWidth(col);
    // Only widening can be refused. The earlier width is then put back, and nothing is recorded or
    // written.
    if (width > before) {
        if (const char* refusal = entry::WiderColumnRefusal(width)) {
            shell::FncMsgBox(refusal, 0, "");
            grdSuitou.setColWidth(col, before);
            return;
        }
    }
    mColWidths[static_cast<std::size_t>(col)] = width;
    int32_t total = 0;
    for (int32_t c = 0; c < grdSuitou.cols(); ++c) total += grdSuitou.colWidth(c);
    // A drag that leaves the sum of all widths unchanged writes nothing.
    if (total != data::gNarabiTotal) {
        const int n =
            ini::ReadIniInt(kSection, "順番" + std::to_string(col), col, shell::gSuitouIni);
        // Turns the pixel-side width back into characters after taking off a fixed 120. If
        // mCharWidth were 120, a width of 1080 would give 960 / 120 = 8.
        const auto chars =
            static_cast<long>(std::nearbyint((width - 120) / static_cast<double>(mCharWidth)));
        if (!ini::WriteIniStr(kSection, "項目" + std::to_string(n),
                              grdSuitou.textMatrix(0, col) + "," + std::to_string(chars) + ":1",
                              shell::gSuitouIni)) {
            shell::ShowSettingNotSaved("列の幅");
            return;
        }
        // Updated only after a successful write; after a failure the old total stays, so a later
        // resize with a differing total tries to save again.
        data::gNarabiTotal = total;
    }
    if (cboInput.visible()) PlaceInputList();
}

void frmSuitouK::Form_Resize() {
    if (!loaded()) return;
    const int32_t w = scaleWidth();
    const int32_t h = scaleHeight();
    // A computed size below 1 keeps the control's present size, so a very small window never
    // passes on a zero or negative one.
    auto fit = [](forms::Control& c, int32_t left, int32_t top, int32_t width, int32_t height) {
        c.move(left, top, width >= 1 ? width : c.width(), height >= 1 ? height : c.height());
    };
    // With the totals shown, 4370 is kept free: a window 15000 wide gives a grid of 10600 starting
    // at 30, and the totals start at 10630 with 15000 - 200 - 10630 = 4170 left for them.
    const int32_t gridWidth = w - 30 - (mSyukeiDisp == 1 ? 4370 : 200);
    fit(grdSuitou, 30, grdSuitou.top(), gridWidth, h - grdSuitou.top() - 200);
    if (mSyukeiDisp == 1) {
        const int32_t left = grdSuitou.left() + grdSuitou.width();
        const int32_t width = w - 200 - left;
        const int32_t top1 = grdSuitou.top() + grdSyukei(0).height();
        // The middle totals grid takes the height left between the first and third ones, less the
        // 200 margin at the bottom.
        const int32_t height1 = h - top1 - grdSyukei(2).height() - 200;
        fit(grdSyukei(0), left, grdSuitou.top(), width, grdSyukei(0).height());
        // Must be placed before the third grid, whose top and height are worked out from where
        // this one ends.
        fit(grdSyukei(1), left, top1, width, height1);
        fit(grdSyukei(2), left, grdSyukei(1).top() + grdSyukei(1).height(), width,
            h - 200 - (grdSyukei(1).top() + grdSyukei(1).height()));
        picCmdBase.move(grdSyukei(1).left() + 4170 - picCmdBase.width() - 30, picCmdBase.top(),
                        picCmdBase.width(), picCmdBase.height());
    } else {
        picCmdBase.move(grdSuitou.left() + grdSuitou.width() - picCmdBase.width() - 30,
                        picCmdBase.top(), picCmdBase.width(), picCmdBase.height());
    }
    if (cboInput.visible()) PlaceInputList();
    if (mInputMode == 0) PlaceCellFrame();
    PaintToolStrip();
}

// The tool strip is painted from its part images across the window's width.
void frmSuitouK::PaintToolStrip() {
    picTool.setAutoRedraw(true);
    picTool.move(0, 0, scaleWidth(), picTool.height());
    shell::FrmDispToolBar(picTool, imgToolBase(0), imgToolBase(1), imgToolBase(2), imgToolBase(3),
                          imgToolBase(4), 4);
    picTool.setAutoRedraw(false);
}

}  // namespace bankbook
