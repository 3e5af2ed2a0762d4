// The entry card's category choice: the ledger's rules on a chosen category,
// what an accepted one presets (lists, use-by date, unit, packaging), the
// category window docked beside the card, and the hint over the name.
#include "categories/basHimoku.h"
#include "data/RecBytes.h"
#include "data/basKakeiInfo.h"
#include "data/basLineCompanions.h"
#include "data/basTable.h"
#include "entry/SuitouDialogHooks.h"
#include "entry/frmSuitouDialog.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "platform/base/Format.h"
#include "platform/forms/Runtime.h"
#include "platform/ini/Ini.h"
#include "shell/Notify.h"
#include "shell/basIni.h"
#include "shell/basMain.h"
#include "shell/basMessage.h"
#include "shell/basModalShow.h"
#include "shell/basWinApi.h"
#include "shell/frmMain.h"

namespace entry {

namespace {

constexpr forms::Color kGrey = 0xC0C0C0;
constexpr forms::Color kCardBack = 0xFCE79E;
// btnHensyu_Click widens the card to this while the category window is docked, and TekiyouNotify
// sets kWidthNormal again on notice 4. The two colours above change hands at the same two places.
constexpr std::int32_t kWidthEditing = 12100;
constexpr std::int32_t kWidthNormal = 9945;

void subMsgOK(const std::string& text) {
    shell::FncMsgBox(text, 0, "");
}

// The plain box of the platform: application-modal, the modal flag untouched.
void plainBox(const std::string& text) {
    forms::MsgBox(text, forms::kOKOnly, "");
}

}  // namespace

// The node gives only the name and the codes packed in its key. Unit, packaging and days are read
// afresh from the category file under the kind shown (mOpt), so the presets are those of the
// stored record and not of the moment the tree was filled.
void frmSuitouDialog::ChooseNode(forms::TreeNode* node) {
    const NodeKey k = SubNodeKeyParse(node->key());
    if (k.level < 0) return;  // the top node chooses nothing
    categories::HimokuRec rec;
    categories::ReadHimokuByCodes(mOpt, k.level, k.code1, k.code2, k.code3, rec);
    if (data::gBtrStat != 0) {
        // Deleted since the tree was filled: its unit, packaging and days
        // would be those of whatever record was read last.
        data::gBtrStat = 0;
        // The read reports through the global data::gBtrStat, which is put back to 0 before
        // leaving so that a later check does not take this failure for its own. The refilled tree
        // no longer offers the deleted category.
        subMsgOK("選択した費目は登録されていません。");
        RebuildTree();
        return;
    }
    SubSetTekiyou(node->text(), mOpt, k.code1, k.code2, k.code3,
                  rt::Trim(rt::BytesToStr(rt::ConstField(rec.unit.data(), rec.unit.size()))),
                  rec.pack, rec.days);
}

// True means the user has been told and the line must stay as it is. Only kind 2 is restricted:
// kind 2 with code1 6 is refused, kind 1 with code1 6 passes.
bool frmSuitouDialog::RefuseCash(std::int16_t kind, std::int16_t code1) {
    if (kind != 2) return false;
    if (code1 == 5 || code1 == 6) {
        subMsgOK("「口座振替」の入力は[口座・通帳]でおこなってください。");
        return true;
    }
    if (code1 == 7) {
        subMsgOK("「クレジット支払い」の入力は[口座・通帳]でおこなってください。");
        return true;
    }
    return false;
}

// Has to run before SetCategory, because the edit rules compare the choice with the category still
// held in mLine. Kind 2 with code1 7 does not get this far; SubSetTekiyou settles it first.
bool frmSuitouDialog::RefuseAccount(std::int16_t kind, std::int16_t code1, std::int16_t code2,
                                    std::int16_t code3) {
    if (kind == 2 && code1 >= 8 && code1 <= 10) {
        subMsgOK("口座・通帳では使用できない費目です");
        return true;
    }
    // With mEditFlg 1, a line that already is a transfer (kind 2, code1 5 or 6) refuses every new
    // choice, even its own category again.
    if (mEditFlg == 1 && mLine.kind == 2 && (mLine.code1 == 5 || mLine.code1 == 6)) {
        subMsgOK("口座振替の費目は書き換えできません。\n行削除してから書き換えてください。");
        return true;
    }
    // The reverse case: a line that has a category cannot be turned into a transfer. A line whose
    // code1 is still 0 can.
    if (mEditFlg == 1 && kind == 2 && mLine.code1 != 0 && (code1 == 5 || code1 == 6)) {
        subMsgOK("口座振替の費目は書き換えできません。\n行削除してから書き換えてください。");
        return true;
    }
    // Checked only when the view shows one account and the choice has no sub-codes. An account of
    // kind 1 takes code1 3 and 4, one of kind 0 takes 1 and 2. So code1 2 on a kind 1 account is
    // refused and code1 3 passes. If mBankCode is not in gKouzaTbl, account stays null and neither
    // test applies.
    if (mBankCode > 0 && code2 == 0 && code3 == 0 && kind == 2 && code1 >= 1 && code1 <= 4) {
        const data::KouzaEntry* account = nullptr;
        for (const data::KouzaEntry& k : data::gKouzaTbl)
            if (k.code == mBankCode) {
                account = &k;
                break;
            }
        if (account != nullptr && account->kind == 1 && code1 <= 2) {
            plainBox(cboKouza(1).text() +
                     " は資産口座なので「口座引出し」「口座預入れ」は入力できません。\n"
                     "「資産口座引出し」「資産口座預入れ」で入力をおこなってください。");
            return true;
        }
        if (account != nullptr && account->kind == 0 && code1 >= 3) {
            plainBox(cboKouza(0).text() +
                     " は通常口座なので「資産口座引出し」「資産口座預入れ」は入力できません。\n"
                     "「口座引出し」「口座預入れ」で入力をおこなってください。");
            return true;
        }
    }
    return false;
}

// Checks no rule itself, so callers refuse first. It overwrites the old codes, and any comparison
// with the former category must be made before the call.
void frmSuitouDialog::SetCategory(const std::string& name, std::int16_t kind, std::int16_t code1,
                                  std::int16_t code2, std::int16_t code3) {
    lblTekiyou.setCaption(rt::Trim(name));
    mLine.himokuName = FixedText(name, 20);
    mLine.kind = kind;
    mLine.code1 = code1;
    mLine.code2 = code2;
    mLine.code3 = code3;
}

// The field behind the list is emptied only if the list was showing. Hiding a list that is already
// hidden leaves the line's account or card untouched.
void frmSuitouDialog::ClearAndHide(forms::ComboBox& list, bool card) {
    if (list.visible()) {
        if (card) {
            SetCreditField(0, "");
        } else {
            SetKouzaField(0, "");
        }
    }
    list.setVisible(false);
}

// Type 0 follows the cash rules, any other type the account rules. A refusal returns before the
// line is changed. An accepted choice goes through SetCategory, then the account and card lists,
// and ends in CategoryTail.
void frmSuitouDialog::SubSetTekiyou(const std::string& name, std::int16_t kind, std::int16_t code1,
                                    std::int16_t code2, std::int16_t code3, const std::string& unit,
                                    std::int16_t packCode, std::int16_t days) {
    if (mSuitouType == 0) {
        if (RefuseCash(kind, code1)) return;
        // The same category chosen again keeps the card or account it had and
        // the fields that show them.
        if (mLine.kind == kind && mLine.code1 == code1 && mLine.code2 == code2 &&
            mLine.code3 == code3 && mLine.code1 != 0) {
            // The presets are applied again even here, so choosing the same category once more
            // replaces a use-by date changed by hand.
            SetCategory(name, kind, code1, code2, code3);
            CategoryTail(unit, packCode, days);
            return;
        }
        SetCategory(name, kind, code1, code2, code3);
        if (mLine.creditCode > 0) {
            // The card goes with its whole plan, revolving or not, and the
            // user is told so, as the grid tells it.
            data::DropCard(mLine);
            for (std::int16_t i = 0; i < 3; ++i) cboKouza(i).setListIndex(-1);
            shell::FncMsgBox(kCardDroppedByCategory, 0, "");
        } else if (mLine.kouzaCode > 0) {
            mLine.kouzaCode = 0;
            cboCredit.setListIndex(-1);
        }
        // Layout 0 shows the first account list, 1 the second, and 2 and 3 the card list. In
        // layout 3 the card list is visible but locked.
        switch (FncLayoutNo()) {
            case 0:
                cboKouza(0).setVisible(true);
                ClearAndHide(cboKouza(1), false);
                ClearAndHide(cboCredit, true);
                break;
            case 1:
                ClearAndHide(cboKouza(0), false);
                cboKouza(1).setVisible(true);
                ClearAndHide(cboCredit, true);
                break;
            case 2:
            case 3:
                ClearAndHide(cboKouza(0), false);
                ClearAndHide(cboKouza(1), false);
                if (cboCredit.listCount() > 0) cboCredit.setListIndex(0);
                cboCredit.setVisible(true);
                cboCredit.setEnabled(FncLayoutNo() == 2);
                break;
            default:
                break;
        }
        CategoryTail(unit, packCode, days);
        return;
    }

    // Only the bare code 7 is stopped here; with a sub-code it goes on to the card payment branch
    // below.
    if (kind == 2 && code1 == 7 && code2 == 0 && code3 == 0) {
        subMsgOK(
            "「クレジット支払」は入力できない費目です。\n\n"
            "[口座・通帳]でクレジット支払いの記入をおこなう場合は、内訳の項目を記入してください。");
        return;
    }
    if (kind == 2 && code1 == 7) {
        // The owner receives copies because it takes these values by reference, while SetCategory
        // below needs the codes as chosen.
        std::int16_t c0 = code1, c1 = code2, c2 = code3, card = 0, kouza = 0;
        std::int32_t payDay = 0;
        std::string creditName = rt::Trim(name);
        // Starts as true so that the choice is also dropped when the lambda is never run and
        // nobody has checked it.
        bool refused = true;
        shell::callIf<shell::IFncCreditChk>(mOwner.get(), [&](auto& w) {
            refused = w.FncCreditChk(c0, c1, c2, creditName, card, kouza, payDay) != 0;
        });
        if (refused) return;
        // A view of one account takes only cards debited from it: with mBankCode 3 and kouza 5 the
        // choice is refused. With mBankCode 0 any debit account will do.
        if (mBankCode > 0 && mBankCode != kouza) {
            plainBox("「" + rt::Trim(name) + "」の引落口座ではありません。");
            return;
        }
        SetCategory(name, kind, code1, code2, code3);
        mLine.creditCode = card;
        mLine.kouzaCode = kouza;
        std::string debit;
        data::FncGetKouzaName(1, kouza, debit);
        mLine.kouzaName = FixedText(debit, 20);
        SelectKouza(kouza, 0);
        // The list index is the number of days after mFrDate, the reverse of cboDate_Click: a
        // payment day 24 days after mFrDate is entry 24. A day outside the period has no entry, so
        // the list is left alone.
        if (payDay >= mFrDate && payDay <= mToDate) {
            cboDate(0).setListIndex(static_cast<int>(payDay - mFrDate));
        }
        mLine.date = payDay;
        // The card decides the debit account, so the user may not pick another one.
        for (std::int16_t i = 0; i < 3; ++i) cboKouza(i).setEnabled(false);
        // The amount of a card payment is entered in the payment details window, as the message
        // says, so a figure already typed is cleared from both the box and the line.
        if (mLine.amount != 0) {
            shell::FncMsgBox(CardPaymentMessage(), 0, "");
            txtKingaku.setText("");
            mLine.amount = 0;
        }
        CategoryTail(unit, packCode, days);
        return;
    }
    if (RefuseAccount(kind, code1, code2, code3)) return;
    SetCategory(name, kind, code1, code2, code3);
    if (mBankCode == 0) {
        switch (FncLayoutNo()) {
            case 0:
                cboKouza(0).setVisible(true);
                ClearAndHide(cboKouza(1), false);
                ClearAndHide(cboKouza(2), false);
                break;
            case 1:
                ClearAndHide(cboKouza(0), false);
                cboKouza(1).setVisible(true);
                ClearAndHide(cboKouza(2), false);
                break;
            case 4:
                ClearAndHide(cboKouza(0), false);
                ClearAndHide(cboKouza(1), false);
                cboKouza(2).setVisible(true);
                break;
            default:
                break;
        }
        // Undoes the lock that an earlier card payment choice may have put on the lists.
        for (std::int16_t i = 0; i < 3; ++i) cboKouza(i).setEnabled(true);
    }
    CategoryTail(unit, packCode, days);
}

// Runs last because the use-by date counts from mLine.date, which the card payment branch may just
// have moved. With days 3 it becomes the line's date plus 3; with 0 or less it is cleared.
void frmSuitouDialog::CategoryTail(const std::string& unit, std::int16_t packCode,
                                   std::int16_t days) {
    if (days >= 1) {
        mSub.useByDate = mLine.date + days;
        ShowPullDate(mSub.useByDate);
    } else {
        mSub.useByDate = 0;
        ShowPullDate(-1);
    }
    mPullMark = 0;
    const std::string u = rt::Trim(unit);
    if (!u.empty()) {
        // The first and last entries are passed over: in a list of six, entries 1 to 4 are
        // compared. A unit not found there leaves the list and the line's unit as they were.
        for (int i = 1; i + 1 < cboTani.listCount(); ++i) {
            if (cboTani.list(i) == u) {
                cboTani.setListIndex(i);
                mLine.unit = FixedText(u, 10);
                break;
            }
        }
    }
    // Unlike days 0, which clears the use-by date, packaging code 0 keeps the packaging the line
    // already has.
    if (packCode == 0) return;
    btr::KeyBuf& key = environment::gPackKey;
    key.clear();
    // ReadEqPack takes no arguments and searches by this global key, so it must be filled first:
    // the kind in bytes 0 and 1, the packaging code in bytes 2 and 3.
    data::putI16(key.data(), 0, environment::kPackKind);
    data::putI16(key.data(), 2, packCode);
    key.setStoredKeyNumber(4);
    environment::ReadEqPack();
    if (data::gBtrStat != 0) {
        data::gBtrStat = 0;
        return;
    }
    mSub.packName = rt::Trim(environment::gPackName);
    mSub.packCode = packCode;
    for (std::size_t i = 0; i < mPackList.size(); ++i) {
        if (mPackList[i].code == packCode) {
            // The box has one entry ahead of those from mPackList, so mPackList[2] is entry 3.
            cboPack.setListIndex(static_cast<int>(i + 1));
            break;
        }
    }
    // Field and box are set together, since TakeTypedFigures reads the box again when its text
    // differs from the field.
    mSub.containers = 1;
    txtPackNum.setText("1");
}

// ---- The category window beside the card ------------------------------------------------

void frmSuitouDialog::btnHensyu_Click() {
    const std::string opt = std::to_string(mOpt);
    const ini::KeyValue keys[] = {{"Opt", opt}, {"InOpt", "0"}};
    if (!ini::WriteIniKeys("費目･内訳", keys, shell::gSuitouIni))
        shell::ShowSettingNotSaved("費目の表示");
    shell::gSubForms->AllClose(name());
    const std::int32_t top = this->top() + shell::GetTwipsCaption() + shell::GetTwipsFrameY() / 2;
    const std::int32_t left = this->left() + shell::GetTwipsFrameX() / 2 + 4680;
    // Only the card hears the category window; it passes each notice on to
    // its owner, which the relay cannot hold without knowing its class.
    shell::gHimokuNotify.reset();
    shell::gHimokuNotify->Add(*this);
    const auto& dock = suitouDialogHooks().showHimokuDocked;
    // Nothing on the card has been locked yet, so if the hook is empty or fails, taking the card
    // off the relay is enough to carry on as before.
    if (!dock || !dock(treTekiyou, mOpt, top, left)) {
        shell::gHimokuNotify->Remove(mKey);
        return;
    }
    setWidth(kWidthEditing);
    // Keeps the widened card on the screen: at left 4000 on a screen 15000 wide it would end at
    // 16100, so it moves to 2900.
    if (this->left() + width() > forms::Screen().width) setLeft(forms::Screen().width - width());
    // Everything switched off from here on is switched on again in TekiyouNotify on notice 4; a
    // control added to one place needs its counterpart in the other.
    SubFieldEnable(1);
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&cboDate(0), &cmdDate(0), &cmdDate(1), &cmdEdit(0),
                                                &cmdEdit(1), &cmdEdit(2), &lblYoubi})
        c->setEnabled(false);
    setBackColor(kGrey);
    setEnabled(false);
    shell::SysMenuRemove(*this, 6);
}

void frmSuitouDialog::TekiyouNotify(std::int16_t& pSyori, std::string& pMessage,
                                    std::int16_t& pTekiyouFlg, std::int16_t& pCode0,
                                    std::int16_t& pCode1, std::int16_t& pCode2, std::string& pTani,
                                    std::int16_t& pPackCode, std::int16_t& pPullDays) {
    // The owner hears each notice first. The arguments go by reference, so the tests below see
    // them as the owner leaves them.
    shell::callIf<shell::ITekiyouNotify>(mOwner.get(), [&](auto& w) {
        w.TekiyouNotify(pSyori, pMessage, pTekiyouFlg, pCode0, pCode1, pCode2, pTani, pPackCode,
                        pPullDays);
    });
    // These notices only mark the file as changed; the tree is refilled when notice 4 ends the
    // editing.
    if (pSyori == 1 || pSyori == 2 || pSyori == 3 || pSyori == 6) {
        mHimokuChanged = 1;
        return;
    }
    if (pSyori != 4) return;
    if (mHimokuChanged == 1) RebuildTree();
    // With mOpt 1, a flag of 2 switches to that option, while 1 or a value outside 0 to 2 keeps
    // the kind and refills the tree.
    if (pTekiyouFlg == mOpt || pTekiyouFlg < 0 || pTekiyouFlg > 2) {
        RebuildTree();
    } else {
        opt(pTekiyouFlg).setValue(true);
    }
    // Must come before unloadHimoku, while the other window's tree still exists to be copied from.
    if (forms::TreeView* theirs = suitouDialogHooks().himokuTree()) SubSetTreTekiyou(*theirs);
    mHimokuChanged = 0;
    suitouDialogHooks().unloadHimoku();
    shell::gHimokuNotify->Remove(mKey);
    shell::SysMenuInsert(*this, 0xF060, 1024, 0xF060);
    SubFieldEnable(0);
    // A one-account view keeps its account lists locked on that account.
    if (mBankCode > 0)
        for (std::int16_t i = 0; i < 3; ++i) cboKouza(i).setEnabled(false);
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&cboDate(0), &lblYoubi, &cmdEdit(0), &cmdEdit(2)})
        c->setEnabled(true);
    // A one-day period keeps "<" and ">" off.
    cmdDate(0).setEnabled(mFrDate != mToDate);
    cmdDate(1).setEnabled(mFrDate != mToDate);
    cmdEdit(1).setEnabled(mEditFlg == 0);
    setBackColor(kCardBack);
    setWidth(kWidthNormal);
    // The window is enabled before the focus is set, as a disabled window cannot take the keys.
    setEnabled(true);
    if (visible() && treTekiyou.effectivelyVisible()) treTekiyou.setFocus();
}

// The category is chosen in the tree: a click on its field or its caption
// hands the keys there, so that nothing typed next lands in the field that
// had them (an amount typed there would be stored).
void frmSuitouDialog::lblTekiyou_Click() {
    if (treTekiyou.effectivelyVisible() && treTekiyou.effectivelyEnabled()) treTekiyou.setFocus();
}

// Moving mActive from 1 to 2 makes the picture change happen once; further mouse moves return at
// the first test until mActive is 1 again.
void frmSuitouDialog::lblTekiyou_MouseMove() {
    if (mActive != 1) return;
    imgHimoku(0).setVisible(false);
    imgHimoku(1).setVisible(true);
    mActive = 2;
}

}  // namespace entry
