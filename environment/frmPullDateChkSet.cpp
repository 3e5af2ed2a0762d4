/*
 * Lets the user choose the period for the use-by list: from today up to some days ahead, or from
 * some days back to some days ahead. Form_Load reads the search type and three day counts from the
 * ledger's ini file, and the 設定 button writes the four values back together. Picking a day count
 * also selects the option that count belongs to. Saving leaves the window open; closing stores
 * nothing.
 */
#include "environment/frmPullDateChkSet.h"

#include <string>

#include "environment/basPullDate.h"
#include "platform/ini/Ini.h"
#include "shell/basIni.h"
#include "shell/basModalShow.h"

namespace environment {

namespace {

// Indexed like cboKikan. Loading and saving both go through this array, so a combo and its key
// stay paired.
constexpr const char* kDayKeys[] = {"検索日数１", "検索日数２", "検索日数３"};

}  // namespace

frmPullDateChkSet::frmPullDateChkSet() : Form("frmPullDateChkSet") {
    setCaption("消費・賞味期限表示の設定");
    lblNote.add(0).setCaption("消費・賞味期限表示の設定をします。");
    lblNote(0).move(120, 120, 5400, 255);
    // Each combo stands in the middle of the blank its caption leaves for it,
    // clear of the words on both sides.
    optKikan.add(0).setCaption(" 今日から未来　　　　 日までを表示させる。");
    optKikan(0).move(120, 540, 4200, 300);
    cboKikan.add(0).move(1695, 540, 600, 300);
    optKikan.add(1).setCaption(" 過去　　　　 日から");
    optKikan(1).move(120, 960, 2100, 300);
    cboKikan.add(1).move(975, 960, 600, 300);
    lblNote.add(1).setCaption("未来　　　　 日までを表示させる。");
    lblNote(1).move(2280, 1000, 3000, 255);
    cboKikan.add(2).move(2745, 960, 600, 300);
    lblNote.add(2).setCaption("過去から未来を選択すると最高１４日間の表示の設定ができます。");
    lblNote(2).move(120, 1440, 5400, 255);
    lblNote.add(3).setCaption("表示期間は１～７日の間で設定ができます。");
    lblNote(3).move(120, 1740, 5400, 255);
    cmdEdit.add(0).setCaption("設定");
    cmdEdit(0).move(2880, 2160, 1200, 375);
    cmdEdit.add(1).setCaption("閉じる");
    cmdEdit(1).move(4200, 2160, 1200, 375);
    for (int16_t i = 0; i <= 2; ++i) cboKikan(i).setStyle(2);
    move(2500, 2000);
    setClientSize(5640, 2655);
    Load.connect([this] { Form_Load(); });
    cboKikan.connect(&forms::Control::Click, [this](int16_t i) { cboKikan_Click(i); });
    cmdEdit.connect(&forms::Control::Click, [this](int16_t i) { cmdEdit_Click(i); });
}

void frmPullDateChkSet::Form_Load() {
    // Used when a key is absent. The 0 for the days back is no entry of the combo and ends up as
    // its first one, "1".
    static const int16_t kDefaults[] = {7, 0, 7};
    for (int16_t i = 0; i <= 2; ++i) {
        forms::ComboBox& combo = cboKikan(i);
        combo.clear();
        // Entry d sits at position d - 1; cmdEdit_Click relies on this when it turns a position
        // back into a day count.
        for (int d = 1; d <= 7; ++d) combo.addItem(std::to_string(d));
        // A stored 3 selects position 2, which reads "3"; 9 is held to 7 and selects position 6; 0
        // or a negative number selects position 0, which reads "1".
        const int16_t v =
            shell::ReadIniInt(kPullSection, kDayKeys[i], kDefaults[i], shell::gSuitouIni);
        // A hand-edited count past 7 shows as 7.
        combo.setListIndex(v > 0 ? std::min<int16_t>(v, 7) - 1 : 0);
    }
    // Comes after the combos are set, so a Click raised while filling them cannot decide the
    // option. A type other than 2 counts as the first kind.
    const int16_t type = shell::ReadIniInt(kPullSection, "検索タイプ", 1, shell::gSuitouIni);
    optKikan(type == 2 ? 1 : 0).setValue(true);
}

void frmPullDateChkSet::cboKikan_Click(int16_t index) {
    // Combos 1 and 2 are the two ends of the same past-to-future period, so both select option 1.
    optKikan(index == 0 ? 0 : 1).setValue(true);
}

void frmPullDateChkSet::cmdEdit_Click(int16_t index) {
    if (index == 1) {
        unload();
        return;
    }
    // One replace of the file: the search type and its days are kept together or not at all.
    std::string days[3];
    for (int16_t i = 0; i <= 2; ++i) days[i] = std::to_string(cboKikan(i).listIndex() + 1);
    // The day counts of both kinds are written whichever option is chosen, so switching the type
    // later finds the other kind's days as they were left.
    const ini::KeyValue keys[] = {{"検索タイプ", optKikan(1).value() ? "2" : "1"},
                                  {kDayKeys[0], days[0]},
                                  {kDayKeys[1], days[1]},
                                  {kDayKeys[2], days[2]}};
    if (!ini::WriteIniKeys(kPullSection, keys, shell::gSuitouIni))
        shell::FncMsgBox("消費・賞味期限表示の設定を保存できませんでした。", 48, "");
}

frmPullDateChkSet& thePullDateChkSet() {
    static frmPullDateChkSet window;
    return window;
}

}  // namespace environment
