/*
 * Fills a form with fixed sample data from its constructor. The controls are built first, as
 * members; three setup steps then load the grid, the tree with its image list, and the tabs with a
 * chart on the first one. The folder and file lists come last and take the caller's folder.
 */
#pragma once
// A window holding the complex controls (grid, tree, tabs, chart, the file
// lists and a common dialog), beside the standard ones of DemoForm.
#include <string>

#include "platform/forms/Chart.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/FileLists.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/TabStrip.h"
#include "platform/forms/TreeView.h"

namespace qtui::demo {

class ComplexDemoForm : public forms::Form {
  public:
    // picture: an image file for the tree's images; folder: shown by the lists.
    ComplexDemoForm(const std::string& picture, const std::string& folder)
        : Form("frmComplexDemo") {
        setCaption("家計簿 ― 一覧と集計");
        setBorderStyle(2);
        // The layout counts on this size: the tree and tabs end at 5880 + 4380 = 10260 and the
        // lower lists at 4740 + 1320 = 6060, leaving 240 free on the right and below.
        setClientSize(10500, 6300);
        move(900, 900);
        setUpGrid();
        setUpTree(picture);
        setUpTabsAndChart();
        drvDrive.move(240, 4320, 2400, 300);
        dirFolder.move(240, 4740, 2400, 1320);
        filFiles.move(2760, 4740, 2400, 1320);
        dirFolder.setPath(folder);
        filFiles.setPath(folder);
    }

    // Members are built in this order before the constructor's body runs. The chart takes the
    // address of tabPages, so tabPages stays declared ahead of it.
    forms::FlexGrid grdList{*this, "grdList"};
    forms::ImageList imlIcons{*this, "imlIcons"};
    forms::TreeView tvwItems{*this, "tvwItems"};
    forms::TabStrip tabPages{*this, "tabPages"};
    forms::Chart chtMonth{*this, &tabPages, "chtMonth"};
    forms::DriveListBox drvDrive{*this, "drvDrive"};
    forms::DirListBox dirFolder{*this, "dirFolder"};
    forms::FileListBox filFiles{*this, "filFiles"};
    forms::CommonDialog cdlFile{*this, "cdlFile"};

  private:
    void setUpGrid() {
        grdList.move(240, 240, 5520, 3840);
        grdList.setRows(16);
        grdList.setCols(5);
        grdList.setFormatString("^日付|<費目|>金額|<摘要|^済");
        // The five widths add up to 5250 of the grid's 5520.
        grdList.setColWidth(0, 900);
        grdList.setColWidth(1, 1200);
        grdList.setColWidth(2, 1200);
        grdList.setColWidth(3, 1500);
        grdList.setColWidth(4, 450);
        grdList.setEditable(forms::kEditKeyboardMouse);
        grdList.setAllowUserResizing(forms::kResizeColumns);
        const char* kinds[] = {"食費", "住居費", "光熱費", "通信費", "交際費"};
        // Row 0 is left to the headings and row 15 stays blank. Row 6, for example, gets 12/6, 住居費
        // (6 % 5 = 1), 7380, 現金 and an unchecked box.
        for (int r = 1; r < 15; ++r) {
            grdList.setTextMatrix(r, 0, "12/" + std::to_string(r));
            grdList.setTextMatrix(r, 1, kinds[r % 5]);
            grdList.setTextMatrix(r, 2, std::to_string(r * 1230) + "");
            grdList.setTextMatrix(r, 3, r % 3 == 0 ? "現金" : "カード");
            grdList.setCell(forms::CellProp::Checked, r, 4, r, 4,
                            r % 2 ? forms::kCellChecked : forms::kCellUnchecked);
        }
        grdList.setCell(forms::CellProp::BackColor, 3, 2, 3, 2, 0x00C0FFFF);
        grdList.setCell(forms::CellProp::ForeColor, 5, 2, 5, 2, 0x000000C0);
    }

    void setUpTree(const std::string& picture) {
        imlIcons.add("mark", {picture});
        tvwItems.move(5880, 240, 4380, 1920);
        tvwItems.setImageList(&imlIcons);
        // A child names its parent by key, so each parent is added before its children.
        tvwItems.add("", forms::kTvwLast, "root", "費目一覧", 1);
        tvwItems.add("root", forms::kTvwChild, "food", "食費", 1);
        tvwItems.add("food", forms::kTvwChild, "rice", "主食", 1);
        tvwItems.add("food", forms::kTvwChild, "side", "副食", 1);
        tvwItems.add("root", forms::kTvwChild, "home", "住居費", 1);
        tvwItems.add("home", forms::kTvwChild, "rent", "家賃", 1);
        // 主食 lies two levels down, so both nodes above it are opened for the selection to show;
        // 住居費 is not opened here.
        tvwItems.setExpanded(tvwItems.node("root"), true);
        tvwItems.setExpanded(tvwItems.node("food"), true);
        tvwItems.setSelectedItem(tvwItems.node("rice"));
    }

    void setUpTabsAndChart() {
        tabPages.move(5880, 2280, 4380, 3780);
        tabPages.setTabs(3);
        tabPages.setTabCaption(0, "月別");
        tabPages.setTabCaption(1, "費目別");
        tabPages.setTabCaption(2, "年間");
        chtMonth.move(120, 420, 4140, 3240);
        tabPages.addToTab(0, chtMonth);
        chtMonth.setChartType(forms::kChart2dBar);
        chtMonth.setRowCount(1);
        chtMonth.setColumnCount(4);
        const char* values[] = {"32000", "18000", "9000", "24000"};
        const char* labels[] = {"食費", "住居", "光熱", "交際"};
        // The chart counts rows and columns from 1, the arrays from 0. Column and row are set
        // first because setData and setColumnLabel take no position: k = 2 puts 18000 and 住居 in
        // column 2.
        for (int k = 1; k <= 4; ++k) {
            chtMonth.setColumn(k);
            chtMonth.setRow(1);
            chtMonth.setData(values[k - 1]);
            chtMonth.setColumnLabel(labels[k - 1]);
        }
    }
};

}  // namespace qtui::demo
