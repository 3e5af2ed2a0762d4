// The entry card: creation, the hand-over with its owner, the three buttons,
// activation and closing.
#include "entry/frmSuitouDialog.h"

#include "platform/forms/Runtime.h"
#include "platform/ini/Ini.h"
#include "shell/Notify.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basMain.h"
#include "shell/basMessage.h"
#include "shell/basModalShow.h"
#include "shell/basWinApi.h"
#include "shell/frmMain.h"

namespace entry {

namespace {

constexpr const char* kPlaceSection = "カード式入力";
constexpr forms::Color kRed = 0x0000FF;  // RGB(255, 0, 0)

}  // namespace

frmSuitouDialog& theSuitouDialog() {
    static frmSuitouDialog window;
    return window;
}

void OpenSuitouDialog(forms::Form& owner, const data::SuitouLine& line,
                      const data::SuitouSubLine& sub, std::int16_t suitouType,
                      std::int16_t bankCode, std::int32_t from, std::int32_t to) {
    SetDialogLine(line, sub);
    frmSuitouDialog& card = theSuitouDialog();
    card.setProSuitouType(suitouType);
    card.setProBankCode(bankCode);
    card.setProFrDate(from);
    card.setProToDate(to);
    card.SetForm(owner);
    // Shown once the line is on it, so that its activation gives the focus
    // by the line's edit flag.
    card.ensureLoaded();
    card.SubDispSuitou();
    card.show(forms::kModeless, shell::gFrmMain);
}

frmSuitouDialog::frmSuitouDialog() : Form("frmSuitouDialog") {
    design();
    connectEvents();
}

void frmSuitouDialog::design() {
    setCaption("カード式入力");
    setBorderStyle(3);
    setClientSize(9855, 5160);  // 9945 twips wide with its frame

    const char* const kinds[3] = {"収入", "支出", "口座入出"};
    for (std::int16_t i = 0; i < 3; ++i) {
        opt.add(i).setCaption(kinds[i]);
        opt(i).move(120 + i * 1080, 120, i == 2 ? 1260 : 1020, 300);
    }
    treTekiyou.move(120, 480, 3660, 4020);
    treTekiyou.setImageList(&ImageList1);
    btnHensyu.setCaption("費目編集");
    btnHensyu.move(120, 4620, 1140, 420);
    btnPrint.setCaption("印刷");
    btnPrint.move(1320, 4620, 1140, 420);
    cmdCloseTree.setCaption("ツリー閉じる");
    cmdCloseTree.move(2520, 4620, 1260, 420);

    designFields();

    const char* const buttons[3] = {"OK", "次の入力へ", "閉じる"};
    for (std::int16_t i = 0; i < 3; ++i) {
        cmdEdit.add(i).setCaption(buttons[i]);
        cmdEdit(i).move(3960 + i * 1980, 4560, 1800, 480);
    }
    designTabOrder();
}

// The keys run down the line's fields as the card shows them, then to its
// buttons; the date and the category, which the card fills before the user
// types, come after. Left to the order of creation, the keys started in the
// tree and reached the account lists and the use-by steppers, made later
// than the other fields, only after the date.
void frmSuitouDialog::designTabOrder() {
    const std::initializer_list<forms::Control*> order = {
        &txtKingaku, &cboCredit,      &cboKouza(0),    &cboKouza(1), &cboKouza(2),
        &cboBikou,   &scrPullDate(0), &scrPullDate(1), &txtRyo,      &cboTani,
        &cboPack,    &txtPackNum,     &cmdEdit(0),     &cmdEdit(1),  &cmdEdit(2),
        &cboDate(0), &cmdDate(0),     &cmdDate(1),     &opt(0),      &opt(1),
        &opt(2),     &treTekiyou,     &btnHensyu,      &btnPrint,    &cmdCloseTree};
    int index = 0;
    for (forms::Control* c : order) c->setTabIndex(index++);
}

void frmSuitouDialog::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    QueryUnload.connect(
        [this](std::int16_t& cancel, std::int16_t mode) { Form_QueryUnload(cancel, mode); });
    Unload.connect([this](std::int16_t& cancel) { Form_Unload(cancel); });
    opt.connect(&forms::Control::Click, [this](std::int16_t i) { opt_Click(i); });
    cmdEdit.connect(&forms::Control::Click, [this](std::int16_t i) { cmdEdit_Click(i); });
    connectFieldEvents();
    connectTreeEvents();
    connectListEvents();
}

// ---- Hand-over -----------------------------------------------------------------------

void frmSuitouDialog::SetForm(forms::Form& frm) {
    mOwner = forms::FormRef(frm);
}

void frmSuitouDialog::SubDispSuitou() {
    std::int32_t n = 0;
    GetKouzaList(mKouzaList, n, mAssetList, n);
    data::GetCreditList(mCreditList, n);
    GetTaniList(mTaniList, n);
    GetPackList(mPackList, n);
    GetBikouList(mBikouList, n);
    FillKouzaCombos();
    FillCreditCombo();
    FillBikouCombo();
    FillTaniCombo();
    FillPackCombo();
    ClearDialogControls();
    ClearFurikae();
    GetDialogLine(mLine, mSub);
    mPullMark = 0;
    mEditFlg = mLine.code1 == 0 ? 0 : 1;
    cmdEdit(0).setCaption(mEditFlg == 0 ? "OK" : "上書き保存");
    cmdEdit(1).setEnabled(mEditFlg == 0);
    SubFieldEnable(0);
    SubDispLine();
    if (mBankCode > 0) {
        SelectKouza(mBankCode, 0);
        for (std::int16_t i = 0; i < 3; ++i) cboKouza(i).setEnabled(false);
    }
    // A stored line opens on its own kind's tree: an expense shown under
    // 収入 offered the income categories for it.
    if (mLine.code1 != 0 && mLine.kind >= 0 && mLine.kind <= 2 && mLine.kind != mOpt)
        opt(mLine.kind).setValue(true);
    mOpenedFace = CardFace();
}

std::string frmSuitouDialog::CardFace() const {
    // A figure reads the same with or without the commas its box shows
    // once left.
    const auto digits = [](std::string text) {
        std::erase(text, ',');
        return text;
    };
    const std::string parts[] = {lblTekiyou.caption(),
                                 digits(txtKingaku.text()),
                                 std::to_string(mLine.date),
                                 std::to_string(mLine.kind),
                                 std::to_string(mLine.kouzaCode),
                                 std::to_string(mLine.creditCode),
                                 cboBikou.text(),
                                 std::to_string(mSub.useByDate),
                                 digits(txtRyo.text()),
                                 cboTani.text(),
                                 cboPack.text(),
                                 digits(txtPackNum.text())};
    std::string face;
    for (const std::string& p : parts) face += p + '\t';
    return face;
}

void frmSuitouDialog::NotifyOwner(std::int16_t shoriNo, bool withPair) {
    forms::Form* owner = mOwner.get();
    if (owner == nullptr) return;
    std::string name1 = withPair ? mFurikaeName1 : "";
    std::string name2 = withPair ? mFurikaeName2 : "";
    std::int16_t code1 = withPair ? mFurikaeCode1 : std::int16_t{0};
    std::int16_t code2 = withPair ? mFurikaeCode2 : std::int16_t{0};
    shell::callIf<shell::ISuitouDialogNotify>(
        owner, [&](auto& w) { w.SuitouDialogNotify(shoriNo, name1, name2, code1, code2); });
    if (!withPair) return;
    mFurikaeName1 = name1;
    mFurikaeName2 = name2;
    mFurikaeCode1 = code1;
    mFurikaeCode2 = code2;
}

void frmSuitouDialog::SetOwnerDispFlagOff() {
    shell::callIf<shell::IProSetteiDispFlag>(mOwner.get(),
                                             [](auto& w) { w.setProSetteiDispFlag(false); });
}

// ---- Buttons ------------------------------------------------------------------------

void frmSuitouDialog::cmdEdit_Click(std::int16_t index) {
    switch (index) {
        case 0:
            if (!FncInputCheck()) return;
            SetDialogLine(mLine, mSub);
            NotifyOwner(1, true);
            CloseAfterResult(false);
            break;
        case 1:
            if (!FncInputCheck()) return;
            SetDialogLine(mLine, mSub);
            NotifyOwner(2, true);
            imgHimoku(0).setVisible(true);
            imgHimoku(1).setVisible(false);
            mActive = 1;
            ClearDialogControls();
            ClearDialogLine();
            ClearFurikae();
            mOpenedFace.clear();
            break;
        case 2:
            if (FncInputCheck2()) return;
            NotifyOwner(3, false);
            CloseAfterResult(false);
            break;
        default:
            break;
    }
}

void frmSuitouDialog::CloseAfterResult(bool unloading) {
    SetOwnerDispFlagOff();
    imgHimoku(0).setVisible(true);
    imgHimoku(1).setVisible(false);
    mActive = 0;
    if (!unloading) hide();
    shell::SetModalFlag(0);
    shell::gSubForms->AllClose(name());
}

bool frmSuitouDialog::FncInputCheck() {
    if (!TakeTypedFigures()) return false;
    const std::string refusal = InputRefusal();
    if (refusal.empty()) return true;
    // The keys go where the refused part is chosen: the category tree, or
    // the amount.
    if (mLine.code1 == 0)
        shell::FncRefuse(treTekiyou, refusal);
    else
        shell::FncRefuse(txtKingaku, refusal);
    return false;
}

bool frmSuitouDialog::FncInputCheck2() {
    const bool nothing = lblTekiyou.caption().empty() && txtKingaku.text().empty() &&
                         mLine.kouzaCode == 0 && mLine.creditCode == 0 && cboBikou.text().empty() &&
                         mSub.useByDate == 0 && txtRyo.text().empty() && cboTani.text().empty() &&
                         cboPack.text().empty() && txtPackNum.text().empty();
    // A stored line closed as it was opened has nothing to lose either.
    if (nothing || CardFace() == mOpenedFace) return false;
    return shell::FncMsgBox("編集中のデータがあります。画面を閉じますか？", 4, "") != 6;
}

// ---- Life of the window ------------------------------------------------------------------

void frmSuitouDialog::Form_Load() {
    const bool wide = forms::Screen().width > 9000;
    shell::ReadFormPos(*this, kPlaceSection, wide ? 3000 : 1800, wide ? 4000 : 1800, 0, 0,
                       shell::gSuitouIni);
    std::int16_t option = ini::ReadIniInt("費目･内訳", "Opt", 0, shell::gSuitouIni);
    if (option < 0 || option > 2) option = 0;
    opt(option).setValue(true);
    mKey = name();
    shell::SetMaxLenB(txtKingaku, 9);
    shell::SetMaxLenB(txtRyo, 6);
    shell::SetMaxLenB(txtPackNum, 6);
    // The remark is stored in 30 bytes: a longer text would be cut silently
    // while the list kept it whole.
    shell::SetMaxLenB(cboBikou, 30);
}

void frmSuitouDialog::Form_Activate() {
    if (shell::gFrmMain != nullptr) shell::gFrmMain->setEnabled(false);
    // The keys start in the first field, where a new line and a changed one
    // are typed alike.
    if (mActive == 0) {
        if (forms::Control* first = firstTabStop()) first->setFocus();
    }
    mActive = 1;
}

void frmSuitouDialog::Form_QueryUnload(std::int16_t& cancel, std::int16_t unloadMode) {
    if (unloadMode == forms::kFormControlMenu) {
        if (FncInputCheck2()) {
            cancel = 1;
            return;
        }
        NotifyOwner(3, false);
        CloseAfterResult(true);
    }
    if (!shell::WriteFormPos(*this, kPlaceSection, shell::gSuitouIni)) shell::ShowPlaceNotSaved();
}

void frmSuitouDialog::Form_Unload(std::int16_t&) {
    SetOwnerDispFlagOff();
    mKouzaList.clear();
    mAssetList.clear();
    mCreditList.clear();
    mTaniList.clear();
    mPackList.clear();
    mBikouList.clear();
    if (!ini::WriteIniStr("費目･内訳", "Opt", std::to_string(mOpt), shell::gSuitouIni))
        shell::ShowSettingNotSaved("費目の表示");
    shell::gSubForms->AllClose(name());
    mOwner = forms::FormRef();
    mBankCode = 0;
    mActive = 0;
}

void frmSuitouDialog::opt_Click(std::int16_t index) {
    if (index < 0 || index > 2) return;
    opt(mOpt).setFontBold(false);
    opt(mOpt).setForeColor(kBlack);
    mOpt = index;
    opt(index).setFontBold(true);
    opt(index).setForeColor(kRed);
    RebuildTree();
}

}  // namespace entry
