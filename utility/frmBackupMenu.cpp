/*
 * Lets the user pick a program whose data is to be backed up or recovered, and opens the ledger's
 * backup window for the one choice that leads anywhere. The menu is disabled while that window is
 * up; backupEnd enables it again and hands the finished ledger object to a timer, which destroys
 * it later.
 */
#include "utility/frmBackupMenu.h"

#include <exception>
#include <string>

#include "data/basTable.h"
#include "platform/sys/Instance.h"
#include "shell/basMain.h"
#include "shell/clsKakeibo.h"
#include "utility/basUtility.h"

namespace utility {

namespace {
// Positions in the captions and in optKinou; they must follow the order of the caption list.
constexpr std::int16_t kKakeibo = 3, kRyori = 4, kKojin = 6;
}

frmBackupMenu::frmBackupMenu() : Form("frmBackupMenu") {
    setCaption("バックアップ／リカバリ");
    setBorderStyle(3);
    setClientSize(3600, 3375 + 1175);
    fra.move(240, 120, 3120, 3375);
    fra.setCaption("機能");
    const char* captions[] = {"おつきあい", "日課",         "整理箱",  "家計簿",
                              "料理",       "ライフプラン", "個人登録"};
    for (std::int16_t i = 0; i < 7; ++i) {
        optKinou.add(i).move(480, 300 + 450 * i, 2400, 360);
        optKinou(i).setCaption(captions[i]);
    }
    lbl.move(240, 3600, 3120, 300);
    lbl.setCaption("処理する項目を選んでください");
    cmdEdit.add(0).move(960, 4000, 1200, 375);
    cmdEdit(0).setCaption("次へ");
    cmdEdit.add(1).move(2280, 4000, 1200, 375);
    cmdEdit(1).setCaption("閉じる");
    tmrRelease.setEnabled(false);
    tmrRelease.setInterval(1);
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](std::int16_t&) { gSubForms().Remove(name()); });
    cmdEdit.connect(&forms::Control::Click, [this](std::int16_t i) { cmdEdit_Click(i); });
    // Fires once per backup: it switches itself off, then destroys the object backupEnd set aside.
    tmrRelease.Tick.connect([this] {
        tmrRelease.setEnabled(false);
        mFinished.reset();
    });
}

frmBackupMenu::~frmBackupMenu() = default;

void frmBackupMenu::Form_Load() {
    gSubForms().Add(*this);
    data::SetFormCenter(*this, 2);
    optKinou(kKakeibo).setTop(450);
    optKinou(kRyori).setTop(1000);
    optKinou(kKojin).setTop(1550);
    // The frame shrinks from 3375 to 2200, which is 1175 less. The label, the buttons and the
    // window height below give up the same amount, so the label goes from 3600 to 2425.
    fra.setHeight(2200);
    lbl.setTop(lbl.top() - 1175);
    cmdEdit(0).setTop(cmdEdit(0).top() - 1175);
    cmdEdit(1).setTop(cmdEdit(1).top() - 1175);
    setHeight(height() - 1175);
    for (std::int16_t i : {0, 1, 2, 5}) optKinou(i).setVisible(false);
    optKinou(kKakeibo).setValue(true);
}

void frmBackupMenu::cmdEdit_Click(std::int16_t index) {
    if (index == 1) {
        unload();
        return;
    }
    // Stays -1 when no option is set, and the click then does nothing.
    std::int16_t chosen = -1;
    for (std::int16_t i = 0; i < 7 && chosen < 0; ++i)
        if (optKinou(i).value()) chosen = i;
    if (chosen == kRyori) {
        UtilityMsgBox("「料理」がインストールされていないため、この処理はできません。", 48);
        return;
    }
    if (chosen == kKojin) {
        UtilityMsgBox("「日課」がインストールされていないため、この処理はできません。", 48);
        return;
    }
    if (chosen != kKakeibo) return;
    // The ledger's backup works on files the running ledger holds open.
    if (sys::prevInstance(shell::kInstanceName)) {
        UtilityMsgBox("家計簿を終了してから実行してください。", 48);
        return;
    }
    // Disabled before the ledger object exists, so that no second backup can be started from here;
    // each way out of the block below has to reach backupEnd.
    setEnabled(false);
    try {
        mKakeibo = std::make_unique<shell::clsKakeibo>();
        mKakeibo->BackupEnd.connect([this] { backupEnd(); });
        mKakeibo->BackUpShow();
    } catch (const std::exception& e) {
        UtilityMsgBox(std::string("家計簿のバックアップ画面を開けませんでした。\n") + e.what(), 16);
        // If the constructor threw, mKakeibo is still empty and this just enables the menu; if
        // BackUpShow threw, the object also goes to the timer.
        backupEnd();
    }
}

void frmBackupMenu::backupEnd() {
    // The class may still be inside its own call or its window's unload:
    // it is released from the message loop, not here.
    if (mKakeibo) {
        // The move empties mKakeibo, so a second call finds nothing to release and merely enables
        // the menu again.
        mFinished = std::move(mKakeibo);
        tmrRelease.setEnabled(true);
    }
    setEnabled(true);
}

}  // namespace utility
