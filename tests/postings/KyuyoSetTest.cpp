// The salary-slip set-up: its saves (item numbers, slip kinds, payment
// method, a failure half way), the slip-kind names, and the window driven
// through its controls.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "data/RecBytes.h"
#include "data/basFile.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "postings/KyuyoSetBook.h"
#include "postings/KyuyoSetHooks.h"
#include "postings/frmKyuyoNameSub.h"
#include "postings/frmKyuyoSet.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basModalShow.h"
#include "tests/postings/JidouFixture.h"
#include "tests/support/PlantedSql.h"
#include "tests/support/WizardSteps.h"

namespace jidoutest {
namespace {

using postings::KyuyoSetBook;
using postings::KyuyoSetItem;

// Checks the salary-slip set-up from the stored records up to the window. The first tests use the
// book directly: it reads one earner's rows for one slip kind, takes new or deleted rows, and
// writes them back together with the payment account. The later tests drive the window, which is
// sent picks, earner changes and account changes through the shared relays and tells the slip
// window what happened. Earner names and rows are different kinds of record in the same file, so
// the helpers write and read raw records to check the result without the code under test.
struct Row {
    int16_t type, code1, itemNo, sub;
    bool operator==(const Row&) const = default;
};

// Opens the earner and category files for the tests and works on raw records, so that expected and
// actual contents do not pass through the book being tested.
class KyuyoSet : public JidouTest {
  protected:
    KyuyoSet() {
        data::OpenKyuyo();
        categories::OpenHimokuOfLedger();
        shell::ResetShellHooks();
        postings::ResetKyuyoSetHooks();
    }
    ~KyuyoSet() override {
        // The list type is spelled out because the two windows have different classes, and a plain
        // braced list of their addresses would have no common type to deduce.
        for (forms::Form* f : std::initializer_list<forms::Form*>{&postings::theKyuyoSet(),
                                                                  &postings::theKyuyoNameSub()})
            if (f->loaded()) f->unload();
        // The hooks are reset and the file is closed after the windows are unloaded, as a window
        // may still use them while it closes.
        postings::ResetKyuyoSetHooks();
        shell::ResetShellHooks();
        data::CloseKyuyo();
    }

    // Writes an earner: record kind 0, the code at byte 2, the payment account at 4 and the name
    // in 20 bytes from 6. A payment account of 0 means none.
    static void putName(int16_t code, const std::string& name, int16_t pay = 0) {
        data::KyuyoBuf r{};
        data::putI16(r.data(), 0, 0);
        data::putI16(r.data(), 2, code);
        data::putI16(r.data(), 4, pay);
        data::putText(r.data(), 6, 20, name);
        data::WriteKyuyo(r);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    // Writes one row of an earner's slip: record kind 1, then the earner's code. The row type is a
    // single byte; the category, item number and slip kind are two bytes each. Bytes not set here
    // stay zero.
    static void putRow(int16_t code, const Row& row) {
        data::KyuyoBuf r{};
        data::putI16(r.data(), 0, 1);
        data::putI16(r.data(), 2, code);
        r[4] = static_cast<uint8_t>(row.type);
        data::putI16(r.data(), 9, row.code1);
        data::putI16(r.data(), 13, row.itemNo);
        data::putI16(r.data(), 15, row.sub);
        data::WriteKyuyo(r);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    // Every record of the file: kind, name code and the rest as rows.
    static std::vector<Row> rows(int16_t code) {
        std::vector<Row> out;
        auto& blk = data::gKyuyoBlk;
        blk.KeyNo = 1;
        // The key is cleared and then given just the record kind and the earner code. With the
        // rest zero, the first read lands on the earner's first row.
        blk.KeyBuf.clear();
        data::putI16(blk.KeyBuf.data(), 0, 1);
        data::putI16(blk.KeyBuf.data(), 2, code);
        data::KyuyoBuf r{};
        // Reading stops at the first record of another kind or earner, or at the end of the file.
        // A missing earner gives an empty list.
        for (data::ReadGeKyuyo(r); data::gBtrStat == 0 && data::getI16(r.data(), 0) == 1 &&
                                   data::getI16(r.data(), 2) == code;
             data::ReadNxtKyuyo(r))
            out.push_back({r[4], data::getI16(r.data(), 9), data::getI16(r.data(), 13),
                           data::getI16(r.data(), 15)});
        return out;
    }
    // Counts the records of every kind from the lowest key on, so it also shows records that
    // rows() would pass over.
    static int recordCount() {
        int n = 0;
        auto& blk = data::gKyuyoBlk;
        blk.KeyNo = 0;
        blk.KeyBuf.clear();
        data::KyuyoBuf r{};
        for (data::ReadGeKyuyo(r); data::gBtrStat == 0; data::ReadNxtKyuyo(r)) ++n;
        return n;
    }
    // A new row has no category until one is given; code 0 leaves it in that state.
    static void addRow(KyuyoSetBook& book, int16_t type, int16_t code1) {
        const int16_t i = book.AddKoumoku(type);
        book.koumoku(type, i).code1 = code1;
    }
};

TEST_F(KyuyoSet, SavingNumbersNewRowsAboveTheStoredOnesAndKeepsThem) {
    putName(1, "花子");
    putRow(1, {0, 1, 1, 0});
    putRow(1, {1, 2, 2, 0});
    // The numbers have a gap: 3 and 4 are free below 5, and a save must not fill them.
    putRow(1, {0, 3, 5, 0});
    putRow(1, {0, 4, 9, 1});  // another slip kind: untouched
    KyuyoSetBook book;
    // Only the rows of slip kind 0 are read, so the row numbered 9 is in neither count.
    book.SubKoumokuRead(1, 0);
    EXPECT_EQ(book.mKoumokuCnt[0], 2);
    EXPECT_EQ(book.mKoumokuCnt[1], 1);
    addRow(book, 1, 7);
    addRow(book, 0, 6);
    addRow(book, 0, 0);  // opened but never given a category: not stored
    ASSERT_EQ(book.StoreKyuyoSet(1, 0, 0), KyuyoSetBook::SaveResult::Saved);
    // The highest number in this slip kind is 5, so the new rows get 6 and 7. Type 0 is numbered
    // before type 1, although the type 1 row was added first. The 9 of the other slip kind plays
    // no part.
    const std::vector<Row> first = {{0, 4, 9, 1}, {0, 1, 1, 0}, {0, 3, 5, 0},
                                    {0, 6, 6, 0}, {1, 2, 2, 0}, {1, 7, 7, 0}};
    EXPECT_EQ(rows(1), first);
    // A second save of the same lists keeps every number.
    ASSERT_EQ(book.StoreKyuyoSet(1, 0, 0), KyuyoSetBook::SaveResult::Saved);
    EXPECT_EQ(rows(1), first);

    // A deleted row goes; only the saved slip kind is rewritten.
    book.koumoku(0, 1).deleted = 3;
    ASSERT_EQ(book.StoreKyuyoSet(1, 0, 3), KyuyoSetBook::SaveResult::Saved);
    EXPECT_EQ(rows(1), (std::vector<Row>{
                           {0, 4, 9, 1}, {0, 3, 5, 0}, {0, 6, 6, 0}, {1, 2, 2, 0}, {1, 7, 7, 0}}));
    // The payment account was passed as 3 and is stored with the earner. The -1 tells a missing
    // record apart from a stored 0.
    EXPECT_EQ(postings::ReadKyuyoPayKouza(1).value_or(-1), 3);
}

TEST_F(KyuyoSet, AFirstSaveNumbersInTypeOrder) {
    putName(2, "太郎");
    KyuyoSetBook book;
    book.SubKoumokuRead(2, 0);
    // The rows are added with the types in reverse, to show that numbering follows the type and
    // not the order of adding.
    addRow(book, 2, 1);
    addRow(book, 1, 5);
    addRow(book, 0, 1);
    ASSERT_EQ(book.StoreKyuyoSet(2, 0, 0), KyuyoSetBook::SaveResult::Saved);
    EXPECT_EQ(rows(2), (std::vector<Row>{{0, 1, 1, 0}, {1, 5, 2, 0}, {2, 1, 3, 0}}));
    EXPECT_EQ(postings::ReadKyuyoPayKouza(2).value_or(-1), 0);
}

TEST_F(KyuyoSet, ARemovedEarnerOrAFailedInsertWritesNothing) {
    KyuyoSetBook book;
    // No earner is read here, so the lists are emptied by hand before a row is added.
    book.ClearKoumoku();
    addRow(book, 0, 1);
    // Earner 4 has no name record, so the save stops before writing and leaves no rows without an
    // owner.
    EXPECT_EQ(book.StoreKyuyoSet(4, 0, 0), KyuyoSetBook::SaveResult::NoName);
    EXPECT_EQ(recordCount(), 0);

    putName(1, "花子", 0);
    putRow(1, {0, 1, 1, 0});
    // The files are closed while the trigger is planted in one of them.
    closeAll();
    const testsupport::PlantedSql planted(ledgerFile("Kyuyo.dat"),
                                          "CREATE TRIGGER refuse BEFORE INSERT ON btr_rec"
                                          " WHEN (SELECT count(*) FROM btr_rec) >= 2"
                                          " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_TRUE(planted.planted());
    data::OpenKyuyo();
    book.SubKoumokuRead(1, 0);
    addRow(book, 0, 2);
    addRow(book, 1, 3);
    // The payment account 5 belongs to the same save as the rows and has to be undone with them.
    EXPECT_EQ(book.StoreKyuyoSet(1, 0, 5), KyuyoSetBook::SaveResult::Failed);
    EXPECT_FALSE(btr::inTransaction());
    EXPECT_EQ(rows(1), (std::vector<Row>{{0, 1, 1, 0}}));
    EXPECT_EQ(postings::ReadKyuyoPayKouza(1).value_or(-1), 0);
    // The numbers given in the failed save are not kept.
    EXPECT_EQ(book.koumoku(0, 2).itemNo, 0);
}

TEST_F(KyuyoSet, SlipKindNamesDefaultAndARenameKeepsOneRecord) {
    putName(1, "花子");
    // With no slip-kind names on file the five defaults come back, その１ to その５.
    auto names = postings::ReadKyuyoSubNames(1);
    EXPECT_EQ(names[0], "その１");
    EXPECT_EQ(names[4], "その５");
    // Slip kinds count from 0, so kind 2 is the third one, whose default is その３.
    ASSERT_TRUE(postings::StoreKyuyoSubName(1, 2, "賞与"));
    ASSERT_TRUE(postings::StoreKyuyoSubName(1, 2, "ボーナス"));
    names = postings::ReadKyuyoSubNames(1);
    EXPECT_EQ(names[1], "その２");
    EXPECT_EQ(names[2], "ボーナス");
    // One record is the earner, the other the slip kind's name. The second store replaced the
    // first instead of adding a record.
    EXPECT_EQ(recordCount(), 2);
}

// ---- The window ---------------------------------------------------------------------

class SlipWindow : public forms::Form,
                   public shell::IKeyget,
                   public shell::IKyuyoSetChange,
                   public shell::IKyuyoMeiSubNotify {
  public:
    SlipWindow() : Form("frmKyuyo") {}
    std::string Keyget() const override { return name(); }
    // The second value is 1 after a save and 0 when the set-up window closes.
    void KyuyoSetChange(int16_t& pCode, int16_t& pFlg) override {
        changes.push_back({pCode, pFlg});
    }
    void KyuyoMeiSubNotify(int16_t& Code, std::string& NameSub, int16_t& CodeSub,
                           int16_t& syorino) override {
        // The four values are joined into one text so that a notice can be compared at a glance:
        // "1:賞与:2:3" is earner 1, the new name, slip kind 2 and notice 3.
        renamed.push_back(std::to_string(Code) + ":" + NameSub + ":" + std::to_string(CodeSub) +
                          ":" + std::to_string(syorino));
    }
    std::vector<std::pair<int16_t, int16_t>> changes;
    std::vector<std::string> renamed;
};

// Unlike the book tests, these go through the controls. The pickers are not answered by their
// hooks: the hooks just note that they were opened, and a test sends the answer itself with
// pick().
class KyuyoSetWindow : public KyuyoSet {
  protected:
    KyuyoSetWindow() {
        // One category of kind 0 and one of kind 1 are stored, so a pick can match or miss the
        // grid it was asked for.
        storeHimoku(0, 1, "給与");
        storeHimoku(1, 2, "所得税");
        auto& h = postings::kyuyoSetHooks();
        h.showKyuyoName = [this](forms::Form&, int32_t, int32_t) { ++nameEditorOpened; };
        h.showHimokuPicker = [this](forms::Form&, int16_t kind) { pickerKind = kind; };
        slip.show();
        shell::gKyuyoMeiSubNotify->Add(slip);
    }
    ~KyuyoSetWindow() override {
        if (slip.loaded()) slip.unload();
    }
    // Both numbers are positions in the window's lists, not codes: position 1 is the second
    // earner.
    postings::frmKyuyoSet& open(int16_t nameIdx = 0, int16_t subIdx = 0) {
        postings::ShowKyuyoSet(slip, nameIdx, subIdx);
        return w;
    }
    // Sends a category through the relay as the picker would. The window puts it in the row
    // double-clicked before, so dblClick() comes first.
    static void pick(int16_t kind, int16_t code1, const std::string& name) {
        std::string source = "Himoku3", message = name, tani;
        int16_t syori = 0, k = kind, c0 = code1, c1 = 0, c2 = 0, pack = 0, days = 0;
        shell::gHimokuNotify->Notify(source, syori, message, k, c0, c1, c2, tani, pack, days);
    }
    void dblClick(forms::FlexGrid& g, int32_t row) {
        // The grid acts on its current row, so the row is set before the double click.
        g.setRow(row);
        driver.dblClick(g);
    }

    SlipWindow slip;
    postings::frmKyuyoSet& w = postings::theKyuyoSet();
    int nameEditorOpened = 0;
    // -1 means that the picker was not opened; kinds start at 0.
    int16_t pickerKind = -1;
};

TEST_F(KyuyoSetWindow, WithoutEarnersTheNameEditorOpensAndANewNameIsLoaded) {
    open();
    EXPECT_EQ(nameEditorOpened, 1);
    // The one item is <<編集>>, which opens the name editor.
    ASSERT_EQ(w.cboName.listCount(), 1);
    // The record is written before the notice is sent, because the window reads the earner from
    // the file when it hears of the new name.
    putName(1, "花子");
    std::string name = "花子";
    int16_t code = 1, added = 2;
    shell::gKyuyoMeiNotify->Notify("", name, code, added);
    ASSERT_EQ(w.cboName.listCount(), 2);
    // The new earner is chosen at once and goes before <<編集>>, which stays at the end.
    EXPECT_EQ(w.cboName.listIndex(), 0);
    EXPECT_EQ(w.cboName.list(1), "<<編集>>");
    EXPECT_EQ(w.cboNameSub.listCount(), 5);
    EXPECT_EQ(w.cboNameSub.list(0), "その１");
    EXPECT_TRUE(w.optSikyu1.value());
    // An earner without rows still gets 14 grid rows, so there is room to double-click.
    EXPECT_EQ(w.grdSyunyu.rows(), 14);
}

TEST_F(KyuyoSetWindow, ItemsArePickedSavedAndTheSlipWindowIsTold) {
    putName(1, "花子");
    putName(2, "太郎");
    open(1, 0);
    EXPECT_EQ(w.cboName.listIndex(), 1);
    dblClick(w.grdSyunyu, 1);
    // The income grid asks the picker for categories of kind 0.
    EXPECT_EQ(pickerKind, 0);
    driver.expectBox(1, "項目の種類が違います");
    // A category of the wrong kind is refused, but the window goes on waiting for a pick: the next
    // one lands in the same row without another double click.
    pick(1, 2, "所得税");
    pick(0, 1, "給与");
    EXPECT_EQ(w.grdSyunyu.textMatrix(1, 0), "給与");
    EXPECT_EQ(w.saveChanged(), 1);

    // Another earner asks first: Cancel keeps everything, No drops the pick.
    driver.expectBox(2, "変更が登録されていません。登録しますか？");
    driver.selectItem(w.cboName, 0);
    // The list has already moved when the question is asked, so Cancel has to put it back on the
    // earner whose rows are shown.
    EXPECT_EQ(w.cboName.listIndex(), 1);
    EXPECT_EQ(w.grdSyunyu.textMatrix(1, 0), "給与");

    driver.expectBox(1, "給与明細の設定を登録しました。");
    driver.click(w.btnHozon);
    EXPECT_EQ(rows(2), (std::vector<Row>{{0, 1, 1, 0}}));
    ASSERT_FALSE(slip.changes.empty());
    // The first value is 1, which fits 太郎's position in the list; the earner code is 2.
    EXPECT_EQ(slip.changes.back(), (std::pair<int16_t, int16_t>{1, 1}));
    EXPECT_EQ(w.saveChanged(), 0);

    // A transfer needs its account.
    driver.click(w.optSikyu2);
    driver.expectBox(1, "振込み口座を入力してください");
    driver.click(w.btnHozon);

    w.unload();
    // Closing tells the slip window again, this time with 0 because nothing was saved at that
    // point.
    EXPECT_EQ(slip.changes.back().second, 0);
}

TEST_F(KyuyoSetWindow, GridRowsFollowTheEntries) {
    putName(1, "花子");
    // Three rows are stored, so the next entry the window makes is the fourth.
    for (int16_t i = 1; i <= 3; ++i) putRow(1, {0, 1, i, 0});
    open();
    EXPECT_EQ(w.grdSyunyu.rows(), 14);
    // A double click below the entries attaches the next entry to that row.
    dblClick(w.grdSyunyu, 10);
    // The row keeps the number of the entry it shows. Row 10 holds entry 4, so a grid row and its
    // entry need not have the same number.
    EXPECT_EQ(w.grdSyunyu.rowData(10), 4);
    EXPECT_EQ(w.grdSyunyu.rows(), 15);
    pick(0, 1, "給与");
    driver.expectBox(1, "給与明細の設定を登録しました。");
    driver.click(w.btnHozon);
    EXPECT_EQ(rows(1).size(), 4u);

    // Deleting a row takes it out at the next save.
    w.grdSyunyu.setRow(2);
    driver.click(w.imgEditT(0));
    EXPECT_EQ(w.saveChanged(), 1);
    driver.expectBox(1, "給与明細の設定を登録しました。");
    driver.click(w.btnHozon);
    EXPECT_EQ(rows(1).size(), 3u);

    // Ten rows are written straight to the file with the numbers 14 to 23, clear of those in use.
    // With the three left over that makes 13.
    for (int16_t i = 4; i <= 13; ++i) putRow(1, {0, 1, static_cast<int16_t>(i + 10), 0});
    // The window does not see records written behind its back, so it is closed and opened again to
    // read them.
    w.unload();
    open();
    EXPECT_EQ(w.grdSyunyu.rows(), 15);  // 13 entries
}

TEST_F(KyuyoSetWindow, RenamingASlipKindStoresItAndTellsTheSlipWindow) {
    // With no earner there is nothing to attach a slip-kind name to, so the rename button just
    // shows this box.
    driver.expectBox(1, "給与明細の名前を設定してください");
    open();
    driver.click(w.cmdKyuyoNameSub);
    w.unload();

    putName(1, "花子");
    open();
    driver.selectItem(w.cboNameSub, 2);
    // The script runs while the rename window is up. The click below does not return until that
    // window closes, so the script has to be registered first.
    driver.onModal(postings::theKyuyoNameSub(), [this](forms::Form&) {
        auto& r = postings::theKyuyoNameSub();
        // The slip kind at position 2 is shown to the user as the third.
        EXPECT_EQ(r.lbl.caption(), "３つめの明細種類の名前");
        // Blanks count as an empty name. The refusal leaves the window open, so the script can try
        // again.
        r.txtKyuyoNameSub.setText("  ");
        driver.expectBox(1, "給与明細の種類名を正しく設定してください");
        driver.click(r.cmdOk);
        r.txtKyuyoNameSub.setText("賞与");
        driver.click(r.cmdOk);
    });
    driver.click(w.cmdKyuyoNameSub);
    EXPECT_EQ(w.cboNameSub.list(2), "賞与");
    // Earner 1, slip kind 2, and 3 for a change of name.
    EXPECT_EQ(slip.renamed, (std::vector<std::string>{"1:賞与:2:3"}));
    EXPECT_EQ(postings::ReadKyuyoSubNames(1)[2], "賞与");

    // The same text again writes and tells nothing.
    driver.onModal(postings::theKyuyoNameSub(),
                   [this](forms::Form&) { driver.click(postings::theKyuyoNameSub().cmdOk); });
    driver.click(w.cmdKyuyoNameSub);
    EXPECT_EQ(slip.renamed.size(), 1u);
}

// Until an earner is loaded, a pick from either picker is refused and changes
// nothing: with no earner at all, and while the name editor is open.
TEST_F(KyuyoSetWindow, PicksBeforeAnEarnerAreRefused) {
    constexpr const char* kFirst = "先に給与明細の名前を選択、または<<編集>>をおこなってください。";
    for (const bool withEarner : {false, true}) {
        SCOPED_TRACE(withEarner ? "the name editor chosen" : "no earner yet");
        if (withEarner) putName(1, "花子");
        open();
        if (withEarner) driver.selectItem(w.cboName, 1);
        // In both rounds the list stands on its last item, <<編集>>, so no earner is loaded.
        ASSERT_EQ(w.cboName.listIndex(), w.cboName.listCount() - 1);
        // The double click makes the window expect a pick, so the refusal comes from the missing
        // earner and not from a missing row.
        dblClick(w.grdSyunyu, 1);
        driver.expectBox(1, kFirst);
        pick(0, 1, "給与");
        EXPECT_EQ(w.grdSyunyu.textMatrix(1, 0), "");

        // No account picker has been opened, so the test registers the window with the account
        // relay itself.
        shell::gKouzaNotify->Add(w);
        std::string source, message = "普通預金";
        int16_t code = 3, shori = 0, opt = 0;
        driver.expectBox(1, kFirst);
        shell::gKouzaNotify->Notify(source, message, code, shori, opt);
        EXPECT_EQ(w.grdKouza.textMatrix(1, 0), "");
        EXPECT_EQ(w.saveChanged(), 0);
        // Both refusals must really have been shown: a box left in the queue would mean that a
        // pick passed in silence.
        EXPECT_EQ(driver.pendingBoxes(), 0u);
        w.unload();
    }
}

// The name editor's notices: a name deleted, renamed, and the editor closing
// with or without a name to show.
TEST_F(KyuyoSetWindow, TheNameEditorsNoticesKeepTheListInStep) {
    putName(1, "花子");
    putName(2, "太郎");
    putName(3, "次郎");
    open(1, 0);
    ASSERT_EQ(w.cboName.listIndex(), 1);
    // Sends a notice as the name editor would: 1 for a name deleted, 3 for one renamed and 4 when
    // the editor closes. The relay takes references, hence the local copies.
    auto tell = [](const std::string& name, int16_t code, int16_t what) {
        std::string n = name;
        int16_t c = code, s = what;
        shell::gKyuyoMeiNotify->Notify("", n, c, s);
    };
    tell("太郎様", 2, 3);
    EXPECT_EQ(w.cboName.list(1), "太郎様");
    // Renaming the loaded earner changes its text in the list and leaves it chosen.
    EXPECT_EQ(w.cboName.listIndex(), 1);

    // The editor closing without a name puts the list back on the loaded one.
    w.cboName.setEnabled(false);
    // Position 3 is <<編集>>, after the three names.
    w.cboName.setListIndex(3);
    w.cboName.setEnabled(true);
    tell("", 0, 4);
    EXPECT_EQ(w.cboName.listIndex(), 1);
    // With a name, that name is chosen and loaded.
    tell("", 3, 4);
    EXPECT_EQ(w.cboName.listIndex(), 2);
    EXPECT_EQ(w.cboNameSub.listCount(), 5);

    // Earner 2 is deleted while 次郎 is chosen. 次郎 moves up to position 1, and the window goes to
    // the first earner.
    tell("", 2, 1);
    EXPECT_EQ(w.cboName.listCount(), 3);
    EXPECT_EQ(rt::Trim(w.cboName.list(1)), "次郎");
    EXPECT_EQ(w.cboName.listIndex(), 0);
    EXPECT_EQ(w.cboName.list(2), "<<編集>>");
}

// The question before unsaved picks are dropped: No drops them, Cancel keeps
// them on screen, Yes saves them.
TEST_F(KyuyoSetWindow, TheQuestionDropsKeepsOrSavesThePicks) {
    putName(1, "花子");
    putName(2, "太郎");
    struct Case {
        const char* what;
        int16_t answer;
        std::size_t stored;
        int shownEarner;
    } cases[] = {{"いいえ", 7, 0, 1}, {"キャンセル", 2, 0, 0}, {"はい", 6, 1, 1}};
    // The cases share one file. The one that saves comes last, so its row cannot upset the counts
    // of the others.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        dblClick(w.grdSyunyu, 1);
        pick(0, 1, "給与");
        driver.expectBox(c.answer, "変更が登録されていません。登録しますか？");
        // A save started from the question reports its success just like the save button, so Yes
        // brings a second box.
        if (c.answer == 6) driver.expectBox(1, "給与明細の設定を登録しました。");
        driver.selectItem(w.cboName, 1);
        EXPECT_EQ(rows(1).size(), c.stored);
        // Cancel stays on the first earner; No and Yes both go on to the second.
        EXPECT_EQ(w.cboName.listIndex(), c.shownEarner);
        EXPECT_EQ(w.grdSyunyu.textMatrix(1, 0), c.shownEarner == 0 ? "給与" : "");
        // Closing asks again only while the picks are still unsaved.
        if (c.shownEarner == 0) driver.expectBox(7, "変更が登録されていません。");
        w.unload();
        EXPECT_FALSE(w.loaded());
        EXPECT_EQ(driver.pendingBoxes(), 0u);
    }
}

// "<<編集>>" of the transfer accounts opens the account register modally; an
// account added there is chosen, and 口座振込み is selected.
TEST_F(KyuyoSetWindow, TheAccountEditorOfTheTransferListComesBack) {
    putName(1, "花子");
    // The list of accounts is filled from this shared table, so the accounts are set before the
    // window is opened.
    data::gKouzaTbl = {data::KouzaEntry{0, "普通預金", 3, 0, 0},
                       data::KouzaEntry{0, "給与口座", 4, 0, 0}};
    data::gKouzaCnt = 2;
    std::vector<int16_t> modalFlags;
    bool addAccount = false;
    postings::kyuyoSetHooks().showKouzaEditor = [&](forms::Form&) {
        // The flag is read while the editor is up, which is the one moment it should be set.
        modalFlags.push_back(shell::GetModalFlag());
        // In the first round the editor closes without a notice, as if nothing had been changed.
        if (!addAccount) return;
        std::string source, name = "新口座";
        int16_t code = 5, shori = 2, opt = 0;
        shell::gKouzaNotify->Notify(source, name, code, shori, opt);
    };
    open();
    // Two accounts and <<編集>> make three items.
    ASSERT_EQ(w.cmbKouza.listCount(), 3);
    EXPECT_TRUE(w.optSikyu1.value());

    // Nothing changed in the register: back to the account chosen before.
    driver.selectItem(w.cmbKouza, 1);
    // Cash is chosen again, so the check below shows that going through the editor switches back
    // to transfer by itself.
    driver.click(w.optSikyu1);
    driver.selectItem(w.cmbKouza, 2);
    // The list returns to 給与口座, so <<編集>> does not stay chosen as if it were an account.
    EXPECT_EQ(w.cmbKouza.listIndex(), 1);
    EXPECT_TRUE(w.optSikyu2.value());

    addAccount = true;
    driver.selectItem(w.cmbKouza, 2);
    ASSERT_EQ(w.cmbKouza.listCount(), 4);
    // The new account takes the position <<編集>> had, which moves down by one. The account code 5
    // is kept with the item.
    EXPECT_EQ(w.cmbKouza.listIndex(), 2);
    EXPECT_EQ(w.cmbKouza.list(2), "新口座");
    EXPECT_EQ(w.cmbKouza.itemData(2), 5);
    EXPECT_EQ(w.cmbKouza.list(3), "<<編集>>");
    EXPECT_EQ(modalFlags, (std::vector<int16_t>{1, 1}));
    // The flag is cleared again after the editor, or the program would still look as if a modal
    // window were open.
    EXPECT_EQ(shell::GetModalFlag(), 0);

    // Row deletion after the editor acts on no grid until one is double-clicked.
    w.grdSyunyu.setRow(1);
    driver.click(w.imgEditT(0));
    // Row 1 is current in the grid, but no double click has named the grid to work on, so the
    // delete button changes nothing.
    EXPECT_EQ(w.saveChanged(), 0);
    // The account table is global, so it is emptied to keep these accounts out of other tests.
    data::gKouzaTbl.clear();
    data::gKouzaCnt = 0;
}

// As page 6 of the wizard the window leaves through its navigation buttons. A step of -1 marks the
// case where the question is answered with No and the window must stay.
TEST_F(KyuyoSetWindow, AsWizardPageItsButtonsMoveTheWizard) {
    putName(1, "花子");
    testsupport::WizardSteps navi;
    forms::Form& wizard = navi.wizard;
    std::vector<int16_t>& steps = navi.steps;
    struct Case {
        int16_t button;
        bool changed;
        int16_t answer;  // 0: no question
        int16_t step;
    } cases[] = {{0, false, 0, 5}, {2, true, 6, 99}, {3, false, 6, 98}, {2, true, 7, -1}};
    for (const Case& c : cases) {
        // A case that leaves the page unloads the window, so it is opened again each time round.
        postings::ShowKyuyoSetWizardPage(wizard, 6);
        EXPECT_FALSE(w.btnClose.visible());
        if (c.changed) {
            dblClick(w.grdSyunyu, 1);
            pick(0, 1, "給与");
        }
        if (c.answer != 0) driver.expectBox(c.answer);
        // Going back from page 6 reports 5 and needs no question. Buttons 2 and 3 ask first and
        // report 99 and 98.
        driver.click(w.BtnNavi(c.button));
        if (c.step < 0) {
            EXPECT_TRUE(w.loaded());
            driver.expectBox(1, "[キャンセル]ボタンをクリックしてください。");
            // Even after the refused step, the close box just points to the cancel button and the
            // page stays.
            driver.closeBox(w);
            EXPECT_TRUE(w.loaded());
            // The window is still loaded in this case, so the test unloads it itself.
            w.unload();
        } else {
            EXPECT_EQ(steps.back(), c.step);
            EXPECT_FALSE(w.loaded());
        }
    }
    EXPECT_TRUE(rows(1).empty());  // the buttons save nothing
    wizard.unload();
}

}  // namespace
}  // namespace jidoutest
