#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "LedgerFixture.h"
#include "data/NothingAtStake.h"
#include "data/basFileCreate.h"
#include "platform/forms/Form.h"
#include "platform/ini/Ini.h"
#include "shell/basModalShow.h"
#include "tests/support/sys/RecordingBus.h"

namespace fatalpathtest {

using namespace data;
namespace {

class FatalPath : public datatest::LedgerTest {
  protected:
    FatalPath() {
        sys::setBus(&bus);
        ini::setWinIniPath(root_ + "/WIN.INI");
    }
    ~FatalPath() override {
        sys::setBus(nullptr);
        ini::setWinIniPath("");
    }
    // Opens a few of the ledger's files, as the ledger's open does.
    void openSome() {
        CreateSuitouFile();
        CreateCreditFile();
        OpenSuitou();
        OpenCredit();
        OpenTani();  // absent
        ASSERT_EQ(gFileState[kFileSuitou], kStateOpen);
        ASSERT_EQ(gFileState[kFileTani], kStateAbsent);
    }
    bool ended() const {
        return !bus.sent.empty() && bus.sent.back().id == sys::registerMessage("NUBERA_MESSAGE") &&
               bus.sent.back().wParam == 3;
    }
    const forms::ShownBox& lastBox() const { return driver.shownBoxes().back(); }

    sys::RecordingBus bus;
};

TEST_F(FatalPath, StatusZeroClosesEverythingSilentlyAndEndsTheProgram) {
    openSome();
    forms::Form main("frmMain");
    main.show();
    int16_t st = 0;
    SubBtrError(st, "");
    EXPECT_TRUE(driver.shownBoxes().empty());
    EXPECT_EQ(gFileState[kFileSuitou], kStateClosed);
    EXPECT_EQ(gFileState[kFileCredit], kStateClosed);
    EXPECT_EQ(gFileState[kFileTani], kStateClosed);
    EXPECT_FALSE(gSuitouBlk.PosBlk.isOpen());
    EXPECT_TRUE(ended());
    EXPECT_FALSE(main.loaded());
}

TEST_F(FatalPath, DuplicateAndRefusedDiskFullCarryOn) {
    openSome();
    int16_t st = 5;
    SubBtrError(st, "Write  出納帳");
    EXPECT_TRUE(driver.shownBoxes().empty());
    // The box goes through the common message box, which raises the modal flag.
    driver.expectBox(7, "ディスクが一杯のため", [] { EXPECT_EQ(shell::GetModalFlag(), 1); });
    st = 18;
    SubBtrError(st, "Write  出納帳");
    EXPECT_EQ(gFileState[kFileSuitou], kStateOpen);
    EXPECT_FALSE(ended());
    EXPECT_EQ(lastBox().style, 4 + 4096 + forms::kKeysOnceShown);
    EXPECT_EQ(lastBox().prompt,
              "ディスクが一杯のため、データ登録できません。\n"
              "不必要なファイルを削除してもう一度実行して下さい。\n"
              "「ぽこたのぬべら情報」をいったん終了しますか？");
    driver.expectBox(6);
    EXPECT_EQ(driver.endsProgram([&] { SubBtrError(st, "Write  出納帳"); }), 1);
    EXPECT_TRUE(ended());
}

TEST_F(FatalPath, MessagesOfTheStatuses) {
    struct Case {
        int16_t status;
        std::string label;
        int32_t style;
        std::string prompt;
        bool starting = false;  // the program is starting
        bool lookUp = false;    // work that holds no change (NothingAtStake)
    };
    const std::string sys =
        "システムエラーが発生しました。強制終了します。\n"
        "以下のメッセージをご確認の上、サポートセンターまで\n"
        "お問い合わせ下さい。\n\n";
    const std::string tail = "\n\n\n株式会社 モルタナ";
    const Case cases[] = {
        {3, "ReadNXT　出納帳", 0, sys + "《未オープンエラー》  ** ReadNXT　出納帳 **" + tail},
        // A read or write the system refused: the file may well be sound,
        // and what was being stored is not kept.
        {2, "Delete 給与金額ファイル", 0,
         "《I/O  エラー》  ** Delete 給与金額ファイル **\n\nファイルを読み書きできませんでした。\n"
         "ディスクやネットワークの接続をご確認下さい。\n変更内容は保存されていません。\n"
         "「家計簿」を終了します。"},
        {30, "Open　口座", 0, sys + "《エラーコード=30》  ** Open　口座 **" + tail},
        // At the start too the box says that another program holds a file.
        {20, "Open　環境", 0,
         "《エラーコード=20》  ** Open　環境 **\n\nファイルがほかのプログラムで使用中です。\n"
         "「家計簿」を起動できませんでした。\nもう一度「家計簿」を起動させてください。",
         true},
        // A file held past the wait in the middle of the work: no restart
        // mends it, and what was being stored is not kept. Work that holds no
        // change loses nothing by a read, and says nothing of changes; a
        // write of its own is lost.
        {20, "ReadGtorEQ  bunkatu", 0,
         "《エラーコード=20》  ** ReadGtorEQ  bunkatu "
         "**\n\nファイルがほかのプログラムで使用中です。\n"
         "変更内容は保存されていません。\n「家計簿」を終了します。"},
        {20, "ReadGtorEQ  bunkatu", 0,
         "《エラーコード=20》  ** ReadGtorEQ  bunkatu "
         "**\n\nファイルがほかのプログラムで使用中です。\n「家計簿」を終了します。",
         false, true},
        {20, "Update  家計簿環境", 0,
         "《エラーコード=20》  ** Update  家計簿環境 "
         "**\n\nファイルがほかのプログラムで使用中です。\n"
         "変更内容は保存されていません。\n「家計簿」を終了します。",
         false, true},
        {2, "ReadEQ  出納帳", 0,
         "《I/O  エラー》  ** ReadEQ  出納帳 **\n\nファイルを読み書きできませんでした。\n"
         "ディスクやネットワークの接続をご確認下さい。\n「家計簿」を終了します。",
         false, true},
        // The system refused the file for want of a permission: what to
        // look at is the permission, not the disk or the network.
        {btr::kAccessDenied, "ReadEQ  出納帳", 0,
         "家計簿のファイルを使う権限がありません。\n"
         "ファイルやフォルダの所有者と読み書きの権限をご確認下さい。\n「家計簿」を終了します。",
         false, true},
        {btr::kAccessDenied, "Update  出納帳", 0,
         "家計簿のファイルを使う権限がありません。\n"
         "ファイルやフォルダの所有者と読み書きの権限をご確認下さい。\n"
         "変更内容は保存されていません。\n「家計簿」を終了します。"},
        {1005, "Open　環境", 0,
         "《エラーコード=1005》  ** Open　環境 **\n\nお使いのWindowsの動作環境が   「家計簿」の\n"
         "動作環境に当てはまらない可能性があります。\n"
         "詳しくは マニュアルの　<エラー> を　ご覧下さい。\n\n「家計簿」を終了します。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        driver.expectBox(1);
        SetStartingUp(c.starting);
        std::optional<NothingAtStake> lookUp;
        if (c.lookUp) lookUp.emplace();
        EXPECT_EQ(FncBtrStatusMsg(c.status, c.label), 0);
        lookUp.reset();
        SetStartingUp(false);
        EXPECT_EQ(lastBox().prompt, c.prompt);
        EXPECT_EQ(lastBox().style, c.style + 4096 + forms::kKeysOnceShown);
        EXPECT_EQ(lastBox().title, "家計簿");
    }
}

// The fatal box of a call that failed on a file names that file besides the
// program's word for the operation, as every other refusal does.
TEST_F(FatalPath, TheBoxOfAFailedCallNamesItsFile) {
    openSome();
    const std::string path = btr::openPath(gSuitouBlk.PosBlk);
    ASSERT_FALSE(path.empty());
    uint32_t len = static_cast<uint32_t>(gSuitouBlk.Rec.size());
    gBtrStat = btr::BTRV(btr::kOpGetNext, gSuitouBlk.PosBlk, gSuitouBlk.Rec.data(), len,
                         gSuitouBlk.KeyBuf, 0, 0);
    ASSERT_EQ(gBtrStat, btr::kInvalidPositioning);
    driver.expectBox(1, "ReadNXT　出納帳 **\nファイル「" + path + "」");
    EXPECT_EQ(FncBtrStatusMsg(gBtrStat, "ReadNXT　出納帳"), 0);
}

TEST_F(FatalPath, FileTableFullOffersToStoreTheOptions) {
    // No options yet: the question, then the confirmation after a write.
    driver.expectBox(6, "自動設定しますか？");
    driver.expectBox(1, "設定を終了しました。");
    EXPECT_EQ(FncBtrStatusMsg(86, "Open　口座"), 0);
    EXPECT_EQ(driver.shownBoxes()[0].style, 36 + 4096 + forms::kKeysOnceShown);
    EXPECT_EQ(driver.shownBoxes()[1].style, 48 + 4096 + forms::kKeysOnceShown);
    EXPECT_TRUE(ChkBtrOptions());
    EXPECT_EQ(ini::ReadWinIniStr("Btrieve", "OPTIONS", "", 100),
              "/m:32 /p:1024 /b:16 /f:50 /l:40 /n:12");
    // Options present, even empty: the environment message at once.
    ASSERT_TRUE(ini::WriteWinIniStr("Btrieve", "OPTIONS", ""));
    EXPECT_TRUE(ChkBtrOptions());
    driver.expectBox(1, "動作環境に当てはまらない");
    EXPECT_EQ(FncBtrStatusMsg(86, "Open　口座"), 0);
    // Declined: the environment message follows.
    ASSERT_TRUE(ini::WriteWinIniStr("Btrieve", "OPTIONS", "NO"));
    driver.expectBox(7, "自動設定しますか？");
    driver.expectBox(1, "動作環境に当てはまらない");
    EXPECT_EQ(FncBtrStatusMsg(86, "Open　口座"), 0);
}

// A routine that meets an unexpected status takes the whole path.
TEST_F(FatalPath, ARoutineOnAClosedFileEndsTheProgram) {
    openSome();
    driver.expectBox(1, "** ReadNXT　クレジット **");
    CloseCredit();
    EXPECT_EQ(driver.endsProgram([] { ReadNxtCredit(); }), 1);
    // The program ended there: no sweep ran, the files close with the process.
    EXPECT_EQ(gFileState[kFileSuitou], kStateOpen);
    EXPECT_TRUE(ended());
}

// An error in the middle of a transaction: what it wrote is rolled back, and
// a caller that goes on after the path (opening the file again) writes nothing.
TEST_F(FatalPath, AnErrorRollsBackTheOpenTransactionAndRefusesLaterWrites) {
    openSome();
    const auto writeCard = [](int16_t code) {
        gCreditBlk.Rec = CreditRec{};
        gCreditBlk.Rec.code = code;
        gCreditBlk.KeyNo = 0;
        return WriteCredit();
    };
    ASSERT_EQ(btr::beginTransaction(), btr::kOk);
    ASSERT_FALSE(writeCard(1).failed());
    driver.expectBox(1, "** ReadNXT　口座 **");
    EXPECT_EQ(driver.endsProgram([] { ReadNxtKouza(); }), 1);  // never opened: the fatal path
    EXPECT_TRUE(ended());
    EXPECT_FALSE(btr::inTransaction());
    OpenCredit();
    EXPECT_TRUE(writeCard(2).failed());
    EXPECT_EQ(driver.shownBoxes().size(), 1u) << "told once";
    ResetFatalEnd();
    OpenCredit();
    std::size_t cards = 0;
    for (ReadFstCredit(); gBtrStat == 0; ReadNxtCredit()) ++cards;
    EXPECT_EQ(cards, 0u);
}

// Files of other subsystems, closed through the routines their owners register.
std::vector<int16_t> gClosed;
BtrFileBlock<std::array<uint8_t, 8>> gOtherBlk;
void closeHimokuFailing() {
    gClosed.push_back(1);
    gFileState[1] = 0;
    int16_t st = 17;
    SubBtrError(st, "費目ファイル クローズ");
}
void closePack() {
    gClosed.push_back(17);
    gFileState[17] = 0;
}
void closeRevo() {
    gClosed.push_back(24);
    gFileState[24] = 0;
}

TEST_F(FatalPath, SweepClosesInOrderAndAFailingCloseEndsTheProgramAtItsBox) {
    const datatest::KeepFileRegistrations kept{kFileHimoku, kFilePack, kFileRevo};
    RegisterFile(kFileHimoku, gOtherBlk, nullptr, closeHimokuFailing);
    RegisterFile(kFilePack, gOtherBlk, nullptr, closePack);
    RegisterFile(kFileRevo, gOtherBlk, nullptr, closeRevo);
    openSome();
    gFileState[kFileHimoku] = kStateOpen;
    gFileState[kFilePack] = kStateOpen;
    gFileState[kFileRevo] = kStateAbsent;
    gFileState[kFileCard] = kStateOpen;  // not in the sweep
    gClosed.clear();
    driver.expectBox(1, "《クローズエラー》  ** 費目ファイル クローズ **");
    int16_t st = 0;
    EXPECT_EQ(driver.endsProgram([&] { SubBtrError(st, ""); }), 1);
    // File 1's failing close ended the program at its box: the rest close
    // with the process, and the suite is told once.
    EXPECT_EQ(gClosed, (std::vector<int16_t>{1}));
    EXPECT_EQ(gFileState[kFilePack], kStateOpen);
    EXPECT_EQ(gFileState[kFileCard], kStateOpen);
    EXPECT_EQ(bus.sent.size(), 1u);
    gFileState.reset();
}

}  // namespace
}  // namespace fatalpathtest
