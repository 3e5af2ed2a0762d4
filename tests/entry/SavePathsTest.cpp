// Every save path in the two states where a read, not a write, has the last
// word: nothing to write, and nothing but deletions. Each must save (no box,
// nothing left behind) and let its window go on; a save that took the status
// of its last read for a failed write kept the user in the window. Then the
// state where the write itself fails (a full disk): told once, nothing
// changed, and the program goes on; and a lock held past the wait, which
// ends the program with every file as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "accounts/Bunkatu_frm.h"
#include "accounts/CreMeisaiBook.h"
#include "accounts/SetCredit_frm.h"
#include "accounts/basCredit.h"
#include "accounts/basRevoWork.h"
#include "accounts/itiran3_frm.h"
#include "aggregation/basSyukeiFile.h"
#include "aggregation/basYosanFile.h"
#include "aggregation/syukei_frm.h"
#include "categories/Himoku3.h"
#include "categories/frmBikouSet.h"
#include "categories/tani_frm.h"
#include "entry/Entry.h"
#include "entry/basNarabi.h"
#include "entry/basSuitouInput.h"
#include "entry/frmSuitouDialog.h"
#include "environment/DiaryBook.h"
#include "environment/Pack_frm.h"
#include "environment/SetteBook.h"
#include "lifecycle/basSyoki.h"
#include "postings/JidouBook.h"
#include "postings/KyuyoBook.h"
#include "postings/KyuyoNameBook.h"
#include "postings/KyuyoSetBook.h"
#include "postings/basJidou.h"
#include "shell/Notify.h"
#include "shell/basIni.h"
#include "tests/bankbook/BankFixture.h"
#include "tests/platform/records/FaultVfs.h"
#include "tests/support/HeldFile.h"
#include "tests/support/Ledgers.h"
#include "tests/support/RevolvingCard.h"
#include "tests/support/TreeInput.h"
#include "utility/basFiles.h"
#include "utility/basUtility.h"
#include "utility/frmKojin.h"

namespace savepathstest {
namespace {

struct CashBook : cashbook::SuitouBook {
    void load(int32_t day) {
        mViewMode = 0;
        LoadRange(day, day);
    }
    // 0: the window may go on.
    int16_t save() {
        MarkEdited();
        int16_t cancel = 0;
        return SuitoHozon(cancel);
    }
};

struct SavePath {
    const char* name;
    std::function<void()> seed;         // what a former save left
    std::function<bool()> nothing;      // a save with nothing to write (none: no such state)
    std::function<bool()> deletions;    // a save of deletions only (none: no such state)
    std::function<std::size_t()> left;  // records the deletions should have taken
    bool nothingWrites = false;         // the save of nothing writes all the same
};

// The owner the pickers and registers hand their results to, as a view is.
class Owner : public forms::Form,
              public shell::IKeyget,
              public shell::ISuitouDialogNotify,
              public shell::IKouza2Notify,
              public shell::IBunkatuNotify,
              public shell::ICreditNotify {
  public:
    Owner() : Form("frmSuitouG") {}
    std::string Keyget() const override { return name(); }
    void SuitouDialogNotify(int16_t& shori, std::string&, std::string&, int16_t&,
                            int16_t&) override {
        heard.push_back("card " + std::to_string(shori));
    }
    void Kouza2Notify(std::string&, std::string&, int16_t& from, int16_t& to) override {
        heard.push_back("transfer " + std::to_string(from) + " " + std::to_string(to));
    }
    void BunkatuNotify(int16_t& n, std::vector<int32_t>&, std::vector<int32_t>&,
                       int32_t& total) override {
        heard.push_back("plan " + std::to_string(n) + " " + std::to_string(total));
    }
    void CreditNotify(std::string&, int16_t& code, int16_t& shori) override {
        heard.push_back("credit " + std::to_string(code) + " " + std::to_string(shori));
    }
    std::vector<std::string> heard;
};

class SavePaths : public banktest::BankTest {
  protected:
    // Every file the tests open goes through the shim that can fill the disk.
    static void SetUpTestSuite() { btrtest::installFaultVfs({}); }
    static void TearDownTestSuite() { btrtest::uninstallFaultVfs(); }

    // atSave runs once the book has read what it shows, right before it saves.
    using AtSave = std::function<void()>;
    static void run(const AtSave& atSave) {
        if (atSave) atSave();
    }
    static bool cashSave(int32_t day, bool deleteAll, const AtSave& atSave = {}) {
        CashBook book;
        book.load(day);
        for (int32_t i = 1; deleteAll && i <= book.mLineCnt; ++i)
            book.mLines[static_cast<std::size_t>(i)].rowState = data::kRowDeleted;
        for (data::CreditEntry& card : data::gCreditTbl) card.revoChanged = 1;
        run(atSave);
        return book.save() == 0 && book.mChanged == 0;
    }
    static bool bankSave(int16_t month, bool deleteAll, const AtSave& atSave = {}) {
        banktest::Book book;
        book.load(month);
        for (int32_t i = 1; deleteAll && i <= book.mLineCnt; ++i)
            book.at(static_cast<int16_t>(i)).rowState = data::kRowDeleted;
        book.MarkEdited();
        run(atSave);
        return book.SuitoHozon() == 0;
    }
    static std::size_t accountLines(int32_t date) {
        std::size_t n = 0;
        for (const banktest::Stored& s : storedAll()) n += s.date == date && s.kouzaFlg == 1;
        return n;
    }
    static postings::KyuyoSetBook::SaveResult slipSetUp(int16_t earner, bool deleteAll) {
        postings::KyuyoSetBook book;
        book.SubKoumokuRead(earner, 0);
        for (int16_t type = 0; deleteAll && type < postings::kKyuyoItemTypes; ++type)
            for (int16_t i = 1; i <= book.mKoumokuCnt[static_cast<std::size_t>(type)]; ++i)
                book.koumoku(type, i).deleted = 1;
        return book.StoreKyuyoSet(earner, 0, 0);
    }
    static void putEarner(int16_t code, bool withRow) {
        data::KyuyoBuf r{};
        data::putI16(r.data(), 2, code);
        data::putText(r.data(), 6, 20, "花子");
        ASSERT_FALSE(data::WriteKyuyo(r).failed());
        if (!withRow) return;
        r = {};
        data::putI16(r.data(), 0, 1);
        data::putI16(r.data(), 2, code);
        data::putI16(r.data(), 9, 1);
        data::putI16(r.data(), 13, 1);
        ASSERT_FALSE(data::WriteKyuyo(r).failed());
    }
    static std::size_t slipRows(int16_t earner) {
        postings::KyuyoSetBook book;
        book.SubKoumokuRead(earner, 0);
        std::size_t n = 0;
        for (int16_t type = 0; type < postings::kKyuyoItemTypes; ++type)
            n += static_cast<std::size_t>(book.mKoumokuCnt[static_cast<std::size_t>(type)]);
        return n;
    }
    static std::size_t savedItems() {
        std::size_t n = 0;
        for (const aggregation::SyukeiRec& r : aggregation::ReadSavedYear()) n += r.code1 != 0;
        return n;
    }
    static bool saveYear(int16_t items, const AtSave& atSave = {}) {
        std::vector<aggregation::HimokuItem> list(2);
        list[1].kind = 1;
        list[1].code1 = 3;
        run(atSave);
        return aggregation::SubSyukeiHozon(1, list, {0, 0, 0, 700}, items, items * 700);
    }
    // The statement of card 1 for the month paid on due.
    static bool statementSave(int32_t due, bool deleteAll, const AtSave& atSave = {}) {
        accounts::CreMeisaiBook book;
        book.SetData(1, "BANK", due);
        book.Load(false);
        for (int line = 1; deleteAll && line <= book.lineCount(); ++line) book.DeleteLine(line);
        int32_t total = 0;
        std::vector<int32_t> perCat;
        run(atSave);
        return book.Save(false, total, perCat);
    }
    // An automatic entry that posts nothing this year.
    static void putEntry(int16_t code) {
        data::JidouRec& e = postings::gJidou();
        e = data::JidouRec{};
        e.code = code;
        e.b0 = 1;
        e.w5 = 3;
        data::SetCodeKey(data::gJidouBlk, 0, code);
        ASSERT_FALSE(data::WriteJidou().failed());
    }
    static bool deleteEntry(int16_t code) {
        postings::JidouBook book;
        std::vector<int16_t> removed;
        return book.ShowStoredEntry(code) && book.DeleteJidouEntry(code, removed);
    }
    static std::size_t entries() {
        std::size_t n = 0;
        for (data::ReadFstJidou(); data::gBtrStat == 0; data::ReadNxtJidou()) ++n;
        return n;
    }
    static std::vector<environment::SetteItem> dustItems() {
        return std::vector<environment::SetteItem>(4);
    }

    // ---- The registers that write at each button and the pickers.

    static std::size_t count(void (*first)(), void (*next)()) {
        std::size_t n = 0;
        for (first(); data::gBtrStat == 0; next()) ++n;
        return n;
    }
    static void putUnit(int16_t code, const std::string& text) {
        data::gTaniBlk.Rec.code = code;
        rt::StrToBytes(text, rt::Field(data::gTaniBlk.Rec.text.data(), 10), 10);
        data::gTaniBlk.KeyNo = 0;
        ASSERT_FALSE(data::WriteTani().failed());
    }
    static void putRemark(int16_t code, const std::string& text) {
        data::gBikouBlk.Rec.code = code;
        rt::StrToBytes(text, rt::Field(data::gBikouBlk.Rec.text.data(), 30), 30);
        data::gBikouBlk.KeyNo = 0;
        ASSERT_FALSE(data::WriteBikou().failed());
    }
    // An empty add (nothing to write) or the delete of the first entry, then
    // the close box: true when the window went.
    bool units(bool deleteFirst) {
        categories::tani_frm& w = categories::theTaniFrm();
        w.setHensyu(1);
        w.show();
        if (deleteFirst) {
            driver.selectItem(w.List1, 0);
            driver.click(w.cmdDel);
        } else {
            driver.clickMaybe(w.cmdInsert);
        }
        const bool shown = w.List1.listCount() == (deleteFirst ? 0 : 1);
        driver.closeBox(w);
        return shown && !w.loaded();
    }
    bool remarks(bool deleteFirst) {
        owner.ensureLoaded();
        categories::frmBikouSet& w = categories::theBikouSet();
        w.setHensyu(1);
        w.SetForm(owner);
        w.show();
        if (deleteFirst) {
            driver.selectItem(w.List1, 0);
            driver.click(w.del);
        } else {
            driver.clickMaybe(w.insert);
        }
        const bool shown = w.List1.listCount() == (deleteFirst ? 0 : 1);
        driver.closeBox(w);
        return shown && !w.loaded();
    }
    // The expense categories' order stored as it stands, or the category
    // named deleted with what lies below it.
    bool categoryList(const std::string& deleted) {
        categories::Himoku3& w = categories::theHimoku3();
        w.setHensyu(1);
        w.show();
        if (w.kind() != categories::kKindExpense) driver.click(w.opt(categories::kKindExpense));
        testsupport::ClickTreeNode(driver, w.treTekiyou, "a", true);
        if (HasFailure()) return false;
        int at = 0;
        for (int i = 0; i < w.lstEdit.listCount(); ++i)
            if (rt::Trim(w.lstEdit.list(i)) == deleted) at = i;
        driver.selectItem(w.lstEdit, at);
        driver.click(deleted.empty() ? w.cmdSort(0) : w.cmdEdit(2));
        const bool gone = w.treTekiyou.node("a19") == nullptr;
        driver.closeBox(w);
        return gone == !deleted.empty() && !w.visible();
    }
    static std::size_t categoriesOf(int16_t code1) {
        std::size_t n = 0;
        categories::HimokuRec r = categories::HimokuKeyRec(categories::kKindExpense, 0, 0, 0, 0);
        categories::SetHimokuKey(4, r);
        for (categories::ReadGeHimoku(r); data::gBtrStat == 0; categories::ReadNxtHimoku(r))
            n += r.kind == categories::kKindExpense && r.code1 == code1;
        return n;
    }
    static void putPack(int16_t code, const std::string& name) {
        environment::gPackType = environment::kPackKind;
        environment::gPackCode = code;
        environment::gPackName = name;
        environment::gPackTani = "";
        environment::gPackRecycle = "";
        environment::gPackCO2 = 0;
        environment::gPackKey.clear();
        ASSERT_FALSE(environment::WritePack().failed());
    }
    static std::size_t packKinds() {
        std::size_t n = 0;
        environment::gPackKey.clear();
        environment::gPackKey.setStoredKeyNumber(2);
        for (environment::ReadGePack(); data::gBtrStat == 0; environment::ReadNxtPack())
            n += environment::gPackType == environment::kPackKind;
        return n;
    }
    bool packaging(bool deleteFirst) {
        owner.ensureLoaded();
        environment::Pack_frm& w = environment::thePackFrm();
        bool shown = false;
        driver.onModal(w, [&](forms::Form&) {
            if (deleteFirst) {
                driver.selectItem(w.List1, 0);
                driver.click(w.Btn(0));
            } else {
                driver.click(w.Btn(2));
            }
            shown = w.List1.listCount() == (deleteFirst ? 0 : 1);
            driver.click(w.Btn(3));
        });
        environment::ShowPackEditor(owner);
        return shown && !w.loaded();
    }
    static bool putBudget(int16_t code1, int32_t amount) {
        data::YosanLine line;
        line.kind = aggregation::kYosanExpense;
        line.code1 = code1;
        line.amount = amount;
        return !data::WriteYosan(5, line).failed();
    }
    static std::size_t budgets() {
        std::size_t n = 0;
        data::gYosanBlk.KeyNo = 1;
        data::gYosanBlk.KeyBuf.clear();
        for (data::ReadGeYosan(); data::gBtrStat == 0; data::ReadNxtYosan()) ++n;
        return n;
    }
    // The budget tab saved with every amount cleared.
    static bool budgetSave() {
        aggregation::syukei_frm w;
        return w.WriteYosanGrid(0);
    }
    static bool slipSave(int16_t earner, const AtSave& atSave = {}) {
        postings::KyuyoBook book;
        book.SetSlipOwner(earner, "花子", 0, 0);
        book.ReadLayout();
        run(atSave);
        return book.KyuyoHozon(postings::kPaySalary, 6, 25);
    }
    static std::size_t earnerRecords(int16_t code) {
        std::size_t n = 0;
        data::KyuyoBuf r{};
        data::gKyuyoBlk.KeyNo = 0;
        data::gKyuyoBlk.KeyBuf.clear();
        for (data::ReadGeKyuyo(r); data::gBtrStat == 0; data::ReadNxtKyuyo(r))
            n += data::getI16(r.data(), data::kyuyo_rec::kNameCode) == code;
        return n;
    }
    static std::size_t members() {
        std::size_t n = 0;
        utility::OpenKojin();
        utility::gKojinKeyNo = 0;
        for (utility::ReadFstKojin(); data::gBtrStat == 0; utility::ReadNxtKojin()) ++n;
        utility::CloseKojin();
        return n;
    }
    bool personalRegister(bool deleteFirst) {
        utility::frmKojin w;
        w.hensyu(1);
        w.show();
        if (deleteFirst) {
            driver.selectItem(w.List1, 0);
            driver.click(w.cmdDel);
        }
        const bool shown = w.List1.listCount() == (deleteFirst ? 0 : 1);
        driver.click(w.btn2);
        return shown && !w.loaded();
    }
    // The card shown and saved as it stands.
    bool cardRegister(int16_t code) {
        accounts::SetCredit_frm& w = accounts::theSetCredit();
        w.setHensyu(1);
        w.show();
        for (int i = 0; i < w.List.listCount(); ++i)
            if (w.List.itemData(i) == code) driver.selectItem(w.List, i);
        driver.click(w.Btn(2));
        // A stored card leaves the fields for the next one.
        const bool saved = !w.unsavedChanges() && w.List.listIndex() < 0;
        driver.click(w.Btn(3));
        return saved && !w.loaded();
    }
    // The entry card's 上書き保存 on an unchanged expense line.
    bool entryCard(int32_t date) {
        owner.ensureLoaded();
        data::SuitouLine l = line(date, 0, 1, 3, 1000);
        const auto padded = [](const std::string& text, std::size_t width) {
            return text + std::string(width - rt::toCp932(text).size(), ' ');
        };
        l.himokuName = padded("食費", 20);
        l.kouzaName = padded("", 20);
        l.unit = padded("", 10);
        l.bikou = padded("", 30);
        entry::SetDialogLine(l, {});
        entry::frmSuitouDialog& card = entry::theSuitouDialog();
        card.setProSuitouType(0);
        card.setProFrDate(date);
        card.setProToDate(date);
        card.SetForm(owner);
        card.ensureLoaded();
        card.SubDispSuitou();
        card.show(forms::kModeless);
        driver.click(card.cmdEdit(0));
        const bool handed = !owner.heard.empty() && owner.heard.back() == "card 1";
        card.unload();
        return handed;
    }
    // One payment of a purchase on the revolving card, as the plan's OK hands it.
    bool paymentPlan(int32_t date) {
        owner.ensureLoaded();
        accounts::ClearRevoLineList();
        data::SuitouLine l = line(date, 1, 1, 3, 5000, 1);
        accounts::SetRevoDetail(accounts::BunkatuPlan{});
        accounts::SetRevoLine(l);
        driver.onModal("Bunkatu_frm", [&](forms::Form& f) {
            driver.click(static_cast<accounts::Bunkatu_frm&>(f).btn1(1));
        });
        accounts::ShowBunkatu(owner, 0, 0, [](int16_t) {});
        return !owner.heard.empty() && owner.heard.back().rfind("plan 1 5000", 0) == 0;
    }
    bool transferPicker() {
        owner.ensureLoaded();
        accounts::itiran3_frm& w = accounts::theItiran3();
        w.SetForm(owner);
        int16_t mode = 0, tekiyo = 5, from = 1, to = 2;
        w.SetMode(mode, tekiyo, from, to);
        w.show();
        driver.click(w.Btn(0));
        return !w.loaded() && !owner.heard.empty() && owner.heard.back() == "transfer 1 2";
    }
    static lifecycle::SyokiInput settings() {
        lifecycle::SyokiInput in;
        in.hensyu = 1;
        in.name = "わが家";
        in.startYear = "2002";
        in.month = "4";
        in.day = "1";
        in.dataYear = "2002";
        in.cash = "0";
        return in;
    }

    // A save of each book with what it starts from, and a file it writes.
    struct SaveOfABook {
        const char* name;
        std::function<void()> seed;
        const char* file;
        std::function<bool(const AtSave&)> save;
    };
    static std::vector<SaveOfABook> savesOfEveryBook() {
        const int32_t cashDay = day(5, 10);
        const int32_t cardDay = day(6, 10);
        return {
            {"口座・通帳", [] { store(account(day(7, 3), 1, 1, 3, 1, 800)); }, "suitou02.dat",
             [](const AtSave& at) { return bankSave(4, true, at); }},
            {"現金出納帳",
             [=] {
                 store(line(cashDay, 1, 1, 3, 100));
                 store(line(cashDay, 2, 1, 3, 200));
             },
             "suitou02.dat", [=](const AtSave& at) { return cashSave(cashDay, false, at); }},
            {"現金出納帳（カードの分割払い）",
             [=] {
                 storeCard(2, 15, 2, 27);
                 store(line(cardDay, 1, 1, 3, 5000, 2));
                 storeInstalment(cardDay, 1, 2, day(8, 27), 5000, 1, 1);
             },
             "bunkat02.dat", [=](const AtSave& at) { return cashSave(cardDay, true, at); }},
            {"カード明細",
             [] {
                 testsupport::StoreRevolvingCard(1, 15, 2, 27);
                 storeInstalment(day(6, 5), 3, 1, day(8, 27), 3000, 1, 1);
                 storeInstalment(day(6, 6), 4, 1, day(8, 27), 2000, 1, 1);
             },
             "bunkat02.dat", [](const AtSave& at) { return statementSave(day(8, 27), true, at); }},
            {"年集計", [] { ASSERT_TRUE(saveYear(1)); }, "Syukei02.dat",
             [](const AtSave& at) { return saveYear(0, at); }},
            {"給与明細",
             [] {
                 putEarner(3, true);
                 ASSERT_TRUE(slipSave(3));
             },
             "Kyuyo02.dat", [](const AtSave& at) { return slipSave(3, at); }},
        };
    }
    static void openLedger() {
        data::ResetFatalEnd();
        testsupport::OpenCashBookFiles();
        accounts::OpenSuiRev();
        data::OpenKyuyo();
        data::OpenKyuyoKingaku();
        // The fatal sweep of the round before closed the categories too.
        categories::OpenHimokuOfLedger();
    }

    Owner owner;
};

TEST_F(SavePaths, NothingToWriteAndOnlyDeletionsSave) {
    const int32_t cashDay = day(5, 10);
    const int32_t emptyDay = day(5, 11);
    const int32_t cardDay = day(6, 10);
    const int32_t bankDay = day(7, 3);
    const int32_t diaryDay = day(8, 1);
    const int32_t planDay = day(9, 5);
    environment::OpenDust1();
    environment::OpenDust2();
    data::OpenKyuyo();
    data::OpenJidou();
    data::OpenTani();
    data::OpenBikou();
    data::OpenKyuyoKingaku();
    aggregation::OpenYosan();
    shell::gSuitouIni = ledgerFile("suitou.ini");
    entry::SetNarabiDefault();
    entry::RegisterEntry();
    utility::gDataPath = data::gDataPath;
    utility::gComPath = "com/";
    std::filesystem::create_directories(utility::gDataPath + utility::gComPath);
    // The writes of nothing and of deletions, then a cash book with nothing
    // to write: the status a picker's reads leave must not fail it.
    const auto thenCash = [&](bool handed) { return handed && cashSave(emptyDay, false); };

    const SavePath paths[] = {
        {"現金出納帳", [&] { store(line(cashDay, 1, 1, 3, 100)); },
         [&] { return cashSave(emptyDay, false); }, [&] { return cashSave(cashDay, true); },
         [&] { return storedDay(cashDay).size(); }},
        {"現金出納帳（リボ払いのカード）",
         [&] {
             testsupport::StoreRevolvingCard(1, 15, 2, 27);
             store(line(cardDay, 1, 1, 3, 5000, 1));
             storeInstalment(cardDay, 1, 1, day(7, 27), 5000, 1, 1);
         },
         [&] { return cashSave(emptyDay, false); }, [&] { return cashSave(cardDay, true); },
         [&] { return storedDay(cardDay).size() + instalments(cardDay, 1).size(); }},
        {"カード明細", [&] { storeInstalment(day(6, 5), 3, 1, day(8, 27), 3000, 1, 1); },
         [&] { return statementSave(day(9, 27), false); },
         [&] { return statementSave(day(8, 27), true); },
         [&] { return instalments(day(6, 5), 3).size(); }},
        {"口座・通帳", [&] { store(account(bankDay, 1, 1, 3, 1, 800)); },
         [&] { return bankSave(5, false); }, [&] { return bankSave(4, true); },
         [&] { return accountLines(bankDay); }},
        {"自動記入", [&] { putEntry(1); }, nullptr, [&] { return deleteEntry(1); },
         [&] { return entries(); }},
        {"給与明細の設定",
         [&] {
             putEarner(1, true);
             putEarner(2, false);
         },
         [&] { return slipSetUp(2, false) == postings::KyuyoSetBook::SaveResult::Saved; },
         [&] { return slipSetUp(1, true) == postings::KyuyoSetBook::SaveResult::Saved; },
         [&] { return slipRows(1); }},
        {"環境家計簿",
         [&] {
             environment::DiaryDay stored;
             stored.small = 3;
             stored.items.push_back({"粗大ごみ", ""});
             ASSERT_TRUE(environment::WriteDiaryDay(diaryDay, stored, {}));
         },
         [&] { return environment::WriteDiaryDay(diaryDay + 1, {}, {}); },
         [&] { return environment::WriteDiaryDay(diaryDay, {}, {}); },
         [&] {
             const environment::DiaryDay d = environment::ReadDiaryDay(diaryDay, {});
             return static_cast<std::size_t>(d.small) + d.items.size();
         }},
        {"環境集計の設定",
         [&] {
             environment::SetteItem bought;
             bought.Name = "ペットボトル";
             bought.Code1 = 3;
             ASSERT_TRUE(environment::SaveSetteItems(dustItems(), {{}, bought}));
         },
         [&] { return environment::SaveSetteItems(dustItems(), {}); },
         [&] {
             std::vector<environment::SetteItem> dust, buy;
             environment::ReadSetteItems(dust, buy);
             for (environment::SetteItem& item : buy) item.State = environment::kSetteDeleted;
             return environment::SaveSetteItems(dust, buy);
         },
         [&] {
             std::vector<environment::SetteItem> dust, buy;
             environment::ReadSetteItems(dust, buy);
             return buy.empty() ? std::size_t{0} : buy.size() - 1;
         }},
        {"年集計", [] {}, [&] { return saveYear(0); },
         [&] { return saveYear(1) && savedItems() == 1 && saveYear(0); },
         [&] { return savedItems(); }},
        {"単位", [&] { putUnit(1, "個"); }, [&] { return units(false); },
         [&] { return units(true); }, [&] { return count(data::ReadFstTani, data::ReadNxtTani); }},
        {"備考", [&] { putRemark(1, "特売"); }, [&] { return remarks(false); },
         [&] { return remarks(true); },
         [&] { return count(data::ReadFstBikou, data::ReadNxtBikou); }},
        {"費目と並び",
         [&] {
             storeHimoku(categories::kKindExpense, 9, "雑貨", 9);
             categories::HimokuRec r =
                 categories::HimokuKeyRec(categories::kKindExpense, 1, 9, 1, 0);
             rt::StrToBytes("文具", rt::Field(r.name.data(), r.name.size()), 20);
             categories::SetHimokuKey(4, r);
             ASSERT_FALSE(categories::WriteHimoku(r).failed());
         },
         [&] { return categoryList(""); }, [&] { return categoryList("雑貨"); },
         [&] { return categoriesOf(9); }},
        {"容器包装", [&] { putPack(1, "ペットボトル"); }, [&] { return packaging(false); },
         [&] { return packaging(true); }, [&] { return packKinds(); }},
        {"予算", [] {}, [&] { return budgetSave(); },
         [&] { return putBudget(3, 20000) && budgets() == 1 && budgetSave(); },
         [&] { return budgets(); }},
        {"給与明細", [&] { putEarner(3, false); }, [&] { return slipSave(3); }, nullptr, nullptr,
         true},
        {"給与の名前", [&] { putEarner(4, true); }, nullptr,
         [&] { return postings::DeleteKyuyoName("花子", 4); }, [&] { return earnerRecords(4); }},
        {"個人の登録",
         [&] {
             utility::gKojinName = "太郎";
             utility::gKojinSex = "2";
             utility::gKojinReki = "0";
             utility::gKojinYear = 1990;
             utility::gKojinMonth = 1;
             utility::gKojinDay = 1;
             utility::OpenKojin();
             ASSERT_FALSE(utility::AddKojinRec().failed());
             utility::CloseKojin();
         },
         [&] { return personalRegister(false); }, [&] { return personalRegister(true); },
         [&] { return members(); }},
        {"カードの登録",
         [&] {
             accounts::CreditRec card;
             card.name = "ＶＩＳＡ";
             card.kouza = 1;
             card.simeDay = 15;
             card.payMonth = 2;
             card.payDay = 27;
             ASSERT_EQ(accounts::AddCredit(card, true), 0);
         },
         [&] { return cardRegister(2); }, nullptr, nullptr, true},
        {"入力カード", [] {}, [&] { return thenCash(entryCard(cashDay)); }, nullptr, nullptr},
        {"支払計画（リボ払いのカード）", [] {}, [&] { return thenCash(paymentPlan(planDay)); },
         nullptr, nullptr},
        {"口座振替", [] {}, [&] { return thenCash(transferPicker()); }, nullptr, nullptr},
        // Last: it reopens the year's files.
        {"初期設定",
         [&] {
             lifecycle::SyokiInput in = settings();
             ASSERT_EQ(lifecycle::FncSyokiHozon(in), 0);
         },
         [&] {
             lifecycle::SyokiInput in = settings();
             return lifecycle::FncSyokiHozon(in) == 0;
         },
         nullptr, nullptr, true},
    };
    for (const SavePath& path : paths) {
        SCOPED_TRACE(path.name);
        const std::size_t boxes = driver.shownBoxes().size();
        path.seed();
        if (HasFatalFailure()) return;
        if (path.nothing) {
            EXPECT_TRUE(path.nothing()) << "nothing to write";
        }
        // The disk is full: what writes is refused, told once, and every
        // file keeps what it held; a save with nothing to write needs no room.
        if (const auto& writes = path.nothingWrites ? path.nothing : path.deletions) {
            const auto before = testsupport::RecordsIn(data::gKakeiboPath);
            const std::size_t told = driver.shownBoxes().size();
            btrtest::setFaultBytesBudget(0);
            driver.expectBox(7, "ディスクが一杯のため");
            const bool saved = writes();
            btrtest::setFaultBytesBudget(-1);
            EXPECT_FALSE(saved) << "written on a full disk";
            EXPECT_EQ(driver.pendingBoxes(), 0u);
            EXPECT_EQ(driver.shownBoxes().size(), told + 1) << "told once";
            EXPECT_EQ(testsupport::RecordsIn(data::gKakeiboPath), before);
            EXPECT_FALSE(data::FatalEnded());
        } else if (path.nothing) {
            btrtest::setFaultBytesBudget(0);
            EXPECT_TRUE(path.nothing()) << "nothing to write on a full disk";
            btrtest::setFaultBytesBudget(-1);
        }
        if (path.deletions) {
            EXPECT_TRUE(path.deletions()) << "only deletions";
        }
        if (path.left) {
            EXPECT_EQ(path.left(), 0u);
        }
        EXPECT_EQ(driver.shownBoxes().size(),
                  boxes + (path.deletions || path.nothingWrites ? 1 : 0));
    }
    data::CloseKyuyo();
    data::CloseJidou();
    data::CloseYosan();
    data::CloseKyuyoKingaku();
    environment::CloseDust1();
    environment::CloseDust2();
}

// The first write into a file that does not exist yet, on a full disk: the
// user is asked once, chooses to carry on, and the program does: the write
// answers that it failed, and once there is room the same write makes the file.
TEST_F(SavePaths, AFileThatCannotBeMadeFailsItsWriteAndTheProgramGoesOn) {
    data::OpenTani();
    ASSERT_EQ(data::gFileState[data::kFileTani], data::kStateAbsent);
    const auto write = [] {
        data::gTaniBlk.Rec.code = 1;
        rt::StrToBytes("個", rt::Field(data::gTaniBlk.Rec.text.data(), 10), 10);
        data::gTaniBlk.KeyNo = 0;
        return data::WriteTani();
    };
    btrtest::setFaultBytesBudget(0);
    driver.expectBox(7, "ディスクが一杯のため");
    const data::WriteResult full = write();
    btrtest::setFaultBytesBudget(-1);
    EXPECT_TRUE(full.failed());
    EXPECT_FALSE(data::FatalEnded());
    EXPECT_EQ(driver.shownBoxes().size(), 1u) << "told once";
    EXPECT_FALSE(write().failed());
    EXPECT_EQ(count(data::ReadFstTani, data::ReadNxtTani), 1u);
    data::CloseTani();
}

// The disk fills while the first write makes its file: at its creation, at
// its owner name, or at the record itself. Wherever it fills, the write
// fails and the user hears of the full disk once, not once for the file and
// again for the record it could not take.
TEST_F(SavePaths, AFileMadeAsTheDiskFillsIsToldOnce) {
    const auto write = [] {
        data::gTaniBlk.Rec.code = 1;
        rt::StrToBytes("個", rt::Field(data::gTaniBlk.Rec.text.data(), 10), 10);
        data::gTaniBlk.KeyNo = 0;
        return data::WriteTani();
    };
    int failedWrites = 0;
    for (int64_t budget = 0; budget <= 256 * 1024; budget += 512) {
        SCOPED_TRACE("disk full after " + std::to_string(budget) + " bytes");
        data::CloseTani();
        std::filesystem::remove(data::gKakeiboPath + "Tani.dat");
        data::OpenTani();
        ASSERT_EQ(data::gFileState[data::kFileTani], data::kStateAbsent);
        const std::size_t told = driver.shownBoxes().size();
        driver.setFailureHandler([](const std::string& m) {
            if (m.rfind("unexpected message box", 0) != 0) ADD_FAILURE() << m;
        });
        btrtest::setFaultBytesBudget(budget);
        const data::WriteResult wrote = write();
        btrtest::setFaultBytesBudget(-1);
        driver.setFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        EXPECT_FALSE(data::FatalEnded());
        if (!wrote.failed()) {
            EXPECT_EQ(driver.shownBoxes().size(), told);
            break;
        }
        ++failedWrites;
        ASSERT_EQ(driver.shownBoxes().size(), told + 1) << "told once";
        EXPECT_NE(driver.shownBoxes().back().prompt.find("ディスクが一杯"), std::string::npos);
    }
    EXPECT_GT(failedWrites, 1) << "the disk filled only before the file was made";
    data::CloseTani();
}

// Another program holds a file that the save writes past the record layer's
// wait: the program ends, and the save leaves every file as it was before
// it began, whatever it had written to the others already.
TEST_F(SavePaths, ALockHeldPastTheWaitEndsTheProgramAndLeavesTheFilesAsTheyWere) {
    for (const SaveOfABook& row : savesOfEveryBook()) {
        // The other program finishes while the box is up (whatever the save
        // still tried after the box would find the file free), or goes on
        // holding the file (whatever it tried would wait on it again).
        for (const bool releasedAtTheBox : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (releasedAtTheBox ? ", released" : ", held"));
            openLedger();
            // The first round leaves the files as seeded.
            if (releasedAtTheBox) row.seed();
            if (HasFatalFailure()) return;
            const auto before = testsupport::RecordsIn(data::gKakeiboPath);
            const std::size_t boxes = driver.shownBoxes().size();
            const std::string path = testsupport::FileNamedIn(data::gKakeiboPath, row.file);
            ASSERT_TRUE(std::filesystem::exists(path)) << path;
            testsupport::HeldFile other(path);
            ASSERT_TRUE(other.held());
            driver.expectBox(1, "変更内容は保存されていません", [&] {
                if (releasedAtTheBox) other.release();
            });
            EXPECT_EQ(driver.endsProgram([&] { row.save({}); }), 1);
            EXPECT_EQ(driver.shownBoxes().size(), boxes + 1) << "told once";
            other.release();
            EXPECT_EQ(testsupport::RecordsIn(data::gKakeiboPath), before);
        }
    }
    data::ResetFatalEnd();
}

// A read the system refuses under the save (a disk whose sectors can no
// longer be read): the program ends saying the change was not saved, and not
// that the file is damaged, which would send the user to restore an older
// backup over a sound file; every file stays as it was before the save.
TEST_F(SavePaths, AReadThatFailsUnderTheSaveSaysTheChangeWasNotSaved) {
    for (const SaveOfABook& row : savesOfEveryBook()) {
        SCOPED_TRACE(row.name);
        openLedger();
        row.seed();
        if (HasFatalFailure()) return;
        const auto before = testsupport::RecordsIn(data::gKakeiboPath);
        const std::size_t boxes = driver.shownBoxes().size();
        driver.expectBox(1, "変更内容は保存されていません");
        EXPECT_EQ(driver.endsProgram([&] { row.save([] { btrtest::failReadsFrom(1); }); }), 1);
        btrtest::failReadsFrom(0);
        ASSERT_EQ(driver.shownBoxes().size(), boxes + 1) << "told once";
        EXPECT_EQ(driver.shownBoxes().back().prompt.find("バックアップから"), std::string::npos)
            << driver.shownBoxes().back().prompt;
        EXPECT_EQ(testsupport::RecordsIn(data::gKakeiboPath), before);
    }
    data::ResetFatalEnd();
}

}  // namespace
}  // namespace savepathstest
