/*
 * Builds the category window and runs it from load to unload: layout, event wiring, the switch
 * between select and edit mode, the choice of kind, and the unit and packaging lists. The
 * constructor lays out the controls and then connects the events. Form_Load applies the opening
 * mode, restores the last kind and fills the lists. The tree always shows the one kind in mKind,
 * and mParentNode points into that tree, so both change together in opt_Click. Form_Unload stores
 * the settings, sends the close notice and resets the state, because the same window object serves
 * the next opening. TaniNotify and PackNotify keep the two combo boxes in step with the windows
 * that edit their entries.
 */
#include "categories/Himoku3.h"

#include "categories/CHimoku.h"
#include "categories/cTani.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "platform/base/Bytes.h"
#include "platform/draw/Color.h"
#include "platform/sys/Paths.h"
#include "shell/Notify.h"
#include "shell/PrintServices.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basMessage.h"
#include "shell/basSkinImages.h"
#include "shell/basWinApi.h"

namespace categories {

namespace {

// Two sections of the same settings file: this one keeps the last kind and level,
// kPlacementSection the window's position.
constexpr const char* kIniSection = "費目･内訳";
constexpr const char* kPlacementSection = "費目";
constexpr int32_t kDefaultTop = 5000;
constexpr int32_t kDefaultLeft = 4600;
constexpr int32_t kDockedHeight = 5720;
constexpr forms::Color kDockedBack = 0xB5FDE6;  // red 230, green 253, blue 181
// In select mode the tree also covers the place of lstEdit. In edit mode it ends at 120 + 3705 =
// 3825, just left of the list at 3900.
constexpr int32_t kTreeWidthSelect = 5800;
constexpr int32_t kTreeWidthEdit = 3705;
// The select height cuts the window off above fraEdit, which starts at 4280. The edit height of
// 5550 takes it in, since the frame ends at 4280 + 1250 = 5530.
constexpr int32_t kClientHeightSelect = 4230;
constexpr int32_t kClientHeightEdit = 5550;
constexpr const char* kEditItem = "<<編集>>";

const char* const kKindCaptions[3] = {"収入", "支出", "口座入出"};

}  // namespace

// The window is constructed at the first call and then lives until the program ends. Its fields
// therefore survive an unload, and whatever the next opening must not inherit has to be reset in
// Form_Unload.
Himoku3& theHimoku3() {
    static Himoku3 window;
    return window;
}

Himoku3::Himoku3() : Form("Himoku3") {
    // The layout comes before the event wiring, so values set while building the controls reach no
    // handler of this window.
    design();
    connectEvents();
}

Himoku3::~Himoku3() = default;

void Himoku3::design() {
    setCaption("費目一覧");
    setBorderStyle(3);
    setClientSize(9600, kClientHeightEdit);
    treTekiyou.move(120, 600, kTreeWidthSelect, 3400);
    Picture1.move(120, 60, 5800, 420);
    for (int16_t i = 0; i < 3; ++i) {
        opt.add(i).setCaption(kKindCaptions[i]);
        opt(i).move(100 + i * 1500, 60, 1300, 300);
    }
    btn.add(0).setCaption("編集ﾓｰﾄﾞへ");
    btn(0).move(6120, 3400, 1500, 375);
    // The array has no element 1: button 0 switches the mode and button 2 closes, and btn_Click
    // tests for just these two indexes.
    btn.add(2).setCaption("閉じる");
    btn(2).move(7800, 3400, 1500, 375);
    cmdCloseTree.setCaption("ツリー閉じる");
    cmdCloseTree.move(6120, 2900, 1500, 375);
    lstEdit.move(3900, 600, 2000, 3400);
    lblAdvice.add(0).setCaption("↓費目を選んで、下の設定エリアで編集して下さい");
    lblAdvice(0).move(120, 4050, 5800, 250);
    fraEdit.setCaption("設定<口座入出>");
    // The frame keeps clear of the button column on the right, where the
    // docked editor moves 印刷, 費目入力 and 閉じる down beside it.
    fraEdit.move(120, 4280, 5900, 1250);
    lblTekiyou.move(120, 220, 5600, 250);
    // Both labels show the colour behind them, also the docked editor's.
    lblTekiyou.setBackStyle(0);
    lblAdvice(0).setBackStyle(0);
    // Shown when the window opens to register a name typed in a ledger.
    lblMsg.add(0).setCaption("登録する場所を指定し｢追加」ﾎﾞﾀﾝをｸﾘｯｸします");
    lblMsg(0).setBackStyle(0);
    // Colours hold blue in the high byte, so this is pure blue.
    lblMsg(0).setForeColor(0xFF0000);
    lblMsg(0).move(1880, 220, 3970, 250);
    lblMsg(0).setVisible(false);
    txtTekiyou.move(120, 500, 2200, 300);
    txtYomi.move(2400, 500, 2000, 300);
    cboTani.setStyle(2);
    cboTani.move(120, 870, 1200, 300);
    cboPack.setStyle(2);
    cboPack.move(1400, 870, 1700, 300);
    txtPullDays.move(4500, 500, 600, 300);
    // The bar runs opposite to the days: its lowest position, 999, stands for 0 days, so moving it
    // up raises the number.
    scrPullDays.setMin(0);
    scrPullDays.setMax(999);
    scrPullDays.setValue(999);
    scrPullDays.move(5150, 450, 255, 400);
    const char* editCaptions[3] = {"追加", "置換", "削除"};
    for (int16_t i = 0; i < 3; ++i) {
        cmdEdit.add(i).setCaption(editCaptions[i]);
        cmdEdit(i).move(3250 + i * 850, 870, 780, 300);
    }
    fra.add(0).setCaption("表示位置の並び替え");
    fra(0).move(6120, 600, 3300, 1500);
    const char* sortCaptions[3] = {"並び替え", "↓", "↑"};
    for (int16_t i = 0; i < 3; ++i) {
        // The buttons are children of fra(0), so the frame must exist first and their positions
        // count from its corner.
        cmdSort.add(i, &fra(0)).setCaption(sortCaptions[i]);
        cmdSort(i).move(120 + i * 1050, 400, 950, 375);
    }
    btnPrint.setCaption("印刷");
    btnPrint.move(6120, 2400, 1500, 375);
    const char* naviCaptions[3] = {"< 戻る", "次へ >", "閉じる"};
    for (int16_t i = 0; i < 3; ++i) {
        BtnNavi.add(i).setCaption(naviCaptions[i]);
        BtnNavi(i).move(6120 + i * 1100, 4000, 1000, 375);
        BtnNavi(i).setVisible(false);
    }
}

void Himoku3::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    QueryUnload.connect([this](int16_t& cancel, int16_t mode) { Form_QueryUnload(cancel, mode); });
    Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
    opt.connect(&forms::Control::Click, [this](int16_t i) { opt_Click(i); });
    btn.connect(&forms::Control::Click, [this](int16_t i) { btn_Click(i); });
    cmdCloseTree.Click.connect([this] { cmdCloseTree_Click(); });
    scrPullDays.Change.connect([this] { scrPullDays_Change(); });
    treTekiyou.Expand.connect([this](forms::TreeNode* n) { treTekiyou_Expand(n); });
    treTekiyou.Collapse.connect([this](forms::TreeNode* n) { treTekiyou_Collapse(n); });
    treTekiyou.NodeClick.connect([this](forms::TreeNode* n) { treTekiyou_NodeClick(n); });
    treTekiyou.MouseDown.connect(
        [this](int16_t b, int16_t s, float x, float y) { treTekiyou_MouseDown(b, s, x, y); });
    // Only the release is handled here; it ends the state that mMouseDown keeps for a held button.
    treTekiyou.MouseUp.connect([this](int16_t, int16_t, float, float) { mMouseDown = 0; });
    cmdEdit.connect(&forms::Control::Click, [this](int16_t i) { cmdEdit_Click(i); });
    cboTani.Click.connect([this] { cboTani_Click(); });
    cboPack.Click.connect([this] { cboPack_Click(); });
    txtTekiyou.GotFocus.connect([this] { shell::SetImeOpen(txtTekiyou.hWnd(), -1); });
    txtTekiyou.LostFocus.connect([this] { shell::SetImeOpen(txtTekiyou.hWnd(), 0); });
    txtTekiyou.KeyDown.connect([this](int16_t& keyCode, int16_t) {
        // 8 and 46 are the Backspace and Delete keys. The flag stays set until the key is
        // released, so the Change handler can tell deleting from typing.
        if (keyCode == 8 || keyCode == 46) mKeyDown = 1;
    });
    txtTekiyou.KeyUp.connect([this](int16_t&, int16_t) { mKeyDown = 0; });
    txtTekiyou.Change.connect([this] { txtTekiyou_Change(); });
    txtYomi.GotFocus.connect([this] { shell::SetImeOpen(txtYomi.hWnd(), -1); });
    txtYomi.LostFocus.connect([this] { shell::SetImeOpen(txtYomi.hWnd(), 0); });
    txtPullDays.GotFocus.connect([this] { shell::SetImeOpen(txtPullDays.hWnd(), 0); });
    txtPullDays.KeyPress.connect([this](int16_t& k) { txtPullDays_KeyPress(k); });
    txtPullDays.Change.connect([this] { txtPullDays_Change(); });
    BtnNavi.connect(&forms::Control::Click, [this](int16_t i) { BtnNavi_Click(i); });
    lstEdit.Click.connect([this] { lstEdit_Click(); });
    cmdSort.connect(&forms::Control::Click, [this](int16_t i) { cmdSort_Click(i); });
    btnPrint.Click.connect([this] { btnPrint_Click(); });
}

// ---- Public members ------------------------------------------------------------

void Himoku3::SetForm(forms::Form& frm) {
    // Held as a FormRef and not as a plain pointer; Form_Unload tests what it yields before it
    // enables the owner again.
    mOwner = forms::FormRef(frm);
}

void Himoku3::setHensyu(int16_t v) {
    // Before the load the mode is only stored, and Form_Load applies it. On a loaded window an
    // unchanged value does nothing: if the user has switched a picker to edit mode, a second
    // setHensyu(0) leaves it there.
    if (mLoaded == 0 || v == mHensyu) {
        mHensyu = v;
        return;
    }
    mHensyu = v;
    applyHensyu();
    switchMode();
}

// ---- Loading ---------------------------------------------------------------------

void Himoku3::Form_Load() {
    mLoaded = 1;
    mFormKey = name();
    // The mode comes before the kind and the lists, because in hensyu 2 this call opens the files
    // that they are read from.
    applyHensyu();
    switchMode();
    fillTreeImages();
    treTekiyou.setImageList(&ImageList1);
    mParentNode = nullptr;
    cmdEdit(1).setEnabled(false);
    cmdEdit(2).setEnabled(false);
    const int16_t stored = ini::ReadIniInt(kIniSection, "Opt", 0, shell::gSuitouIni);
    // opt has only the elements 0 to 2, so a stored value such as -1 or 7 falls back to 0 and
    // cannot index outside the array.
    const int16_t kindToShow = stored < 0 || stored > 2 ? 0 : stored;
    opt(kindToShow).setValue(true);
    fillUnitCombo();
    fillPackCombo();
    if (mDialogMode == 0) {
        shell::ReadFormPos(*this, kPlacementSection, kDefaultTop, kDefaultLeft, height(), width(),
                           shell::gSuitouIni);
    } else {
        // Runs after switchMode, which has already set the height and the caption of btn(0); in
        // the opposite order the docked values would be overwritten.
        applyDockedLayout();
    }
    shell::gSubForms->Add(*this);
    treTekiyou.setPathSeparator("-");
    shell::SetMaxLenB(txtTekiyou, kHimokuNameLen);
    shell::SetMaxLenB(txtYomi, kHimokuYomiLen);
    // Three digits cover the whole range of 0 to 999 that the scroll bar offers.
    shell::SetMaxLenB(txtPullDays, 3);
}

// Step 2 of loading, also run when hensyu changes on the loaded window: the
// mode switch that follows starts 0 and 2 in select mode and 1 in edit mode.
void Himoku3::applyHensyu() {
    if (mHensyu == 0) {
        mEditMode = 1;
    } else if (mHensyu == 2) {
        mEditMode = 1;
        btn(0).setEnabled(true);
        openTemplateFiles();
        shell::SysMenuRemove(*this, 6);
    } else {
        mEditMode = 0;
    }
}

// The pictures lie in the skin the build draws beside the program, which is
// known once the program has started.
void Himoku3::fillTreeImages() {
    ImageList1.clear();
    ImageList1.add("closed", {shell::SkinFolder() + "treeclosed.png"});
    ImageList1.add("open", {shell::SkinFolder() + "treeopen.png"});
    ImageList1.add("leaf", {shell::SkinFolder() + "treeleaf.png"});
}

void Himoku3::openTemplateFiles() {
    OpenHimoku(data::gKakeiboPath);
    data::OpenTani();
    // The packaging hooks are optional: when nobody has registered one, the step is skipped.
    if (Links().openPackFiles) Links().openPackFiles();
}

void Himoku3::closeTemplateFiles() {
    CloseHimoku();
    data::CloseTani();
    if (Links().closePackFiles) Links().closePackFiles();
}

void Himoku3::applyDockedLayout() {
    setBorderStyle(0);
    setHeight(kDockedHeight);
    setTop(mWindowTop);
    setLeft(mWindowLeft);
    setBackColor(kDockedBack);
    fra(0).setBackColor(kDockedBack);
    fraEdit.setBackColor(kDockedBack);
    Picture1.setBackColor(kDockedBack);
    for (int16_t i = 0; i < 3; ++i) opt(i).setBackColor(kDockedBack);
    // Button 0 still leads to switchMode, so disabling it keeps the docked editor in the mode it
    // was opened in.
    btn(0).setEnabled(false);
    btn(0).setCaption("閉じる");
    btn(2).setCaption("費目入力");
    // The three buttons stand 450 apart and are 375 high, so the last one ends at 5595, inside the
    // docked height of 5720.
    btnPrint.setTop(4320);
    btn(2).setTop(4770);
    btn(0).setTop(5220);
}

// Builds the list as a blank entry, the units in key order and the edit entry last. The blank and
// the edit entry both carry 0 as data, so only their position tells them apart; applyListUpdate
// relies on this layout.
void Himoku3::fillUnitCombo() {
    cboTani.clear();
    cboTani.addItem(std::string(kHimokuUnitLen, ' '));
    cboTani.setItemData(cboTani.newIndex(), 0);
    data::gTaniBlk.KeyNo = 0;
    data::gTaniBlk.KeyBuf.clear();
    // Reads from the first record on until the status is no longer ok. The end of the file and a
    // read error both end the list here, without a message.
    for (data::ReadFstTani(); data::gBtrStat == btr::kOk; data::ReadNxtTani()) {
        const auto& t = data::gTaniBlk.Rec.text;
        // The record holds the text as CP932 bytes of fixed length without a terminator, so the
        // length is passed explicitly.
        cboTani.addItem(rt::fromCp932Lenient(
            std::string_view(reinterpret_cast<const char*>(t.data()), t.size())));
        cboTani.setItemData(cboTani.newIndex(), data::gTaniBlk.Rec.code);
    }
    cboTani.addItem(kEditItem);
    cboTani.setItemData(cboTani.newIndex(), 0);
}

void Himoku3::fillPackCombo() {
    cboPack.clear();
    cboPack.addItem(std::string(20, ' '));
    cboPack.setItemData(cboPack.newIndex(), 0);
    // Without a registered source the list still gets its blank and edit entries.
    if (Links().packKinds) {
        for (const PackKind& k : Links().packKinds()) {
            cboPack.addItem(k.name);
            cboPack.setItemData(cboPack.newIndex(), k.code);
        }
    }
    cboPack.addItem(kEditItem);
    cboPack.setItemData(cboPack.newIndex(), 0);
}

// ---- Modes and kinds -----------------------------------------------------------

void Himoku3::btn_Click(int16_t index) {
    if (index == 0) {
        switchMode();
    } else if (index == 2) {
        // An editor or preview unloads, which stores the settings and sends the close notice. A
        // picker is only hidden: it stays loaded with its tree and sends no close notice.
        if (mHensyu == 1 || mHensyu == 2) {
            unload();
        } else {
            hide();
        }
    }
}

// Turns the current mode into the other one, so a caller that wants a certain mode sets mEditMode
// to its opposite first, as applyHensyu does. For hensyu 1 it stores 0, and this method then makes
// it 1.
void Himoku3::switchMode() {
    // The client heights exclude the frame and the title bar, while setHeight takes the whole
    // window, so both are added.
    const int32_t chrome = shell::GetTwipsFrameY() + shell::GetTwipsCaption();
    const bool toEdit = mEditMode == 0;
    btn(0).setCaption(toEdit ? "選択ﾓｰﾄﾞへ" : "編集ﾓｰﾄﾞへ");
    setHeight(chrome + (toEdit ? kClientHeightEdit : kClientHeightSelect));
    mEditMode = toEdit ? 1 : 0;
    if (lstEdit.listIndex() >= 0) txtTekiyou.setText(lstEdit.list(lstEdit.listIndex()));
    fraEdit.setVisible(toEdit);
    lstEdit.setVisible(toEdit);
    lblAdvice(0).setVisible(toEdit);
    treTekiyou.setWidth(toEdit ? kTreeWidthEdit : kTreeWidthSelect);
    // While the window is still loading there is no parent node and nothing to list, so the list
    // is filled only on a visible window.
    if (toEdit && visible() && mParentNode != nullptr) {
        SetSiblingList(mParentNode->child());
        // A pick moved mParentNode without telling the label: the label says
        // where 追加 puts a new entry, so it follows mParentNode.
        setEditLocation(mParentNode);
    }
}

// Shows another kind, or rebuilds the current one. The old button loses its highlight before mKind
// changes, so this also works when index equals mKind.
void Himoku3::opt_Click(int16_t index) {
    opt(mKind).setFontBold(false);
    opt(mKind).setForeColor(draw::QBColor(0));
    mKind = index;
    opt(mKind).setFontBold(true);
    opt(mKind).setForeColor(draw::QBColor(12));
    treTekiyou.clear();
    lstEdit.clear();
    // clear() has removed the nodes, so the old pointer must not be used any more.
    mParentNode = nullptr;
    int16_t count = 0;
    ReadList(0, "", count, 1);
    forms::TreeNode* root = treTekiyou.node("a");
    if (root != nullptr && root->childCount() > 0) treTekiyou.setExpanded(root, true);
    // Form_Load selects the kind before it fills the unit list, so the list can still be empty
    // here.
    if (cboTani.visible() && cboTani.listCount() > 0) cboTani.setListIndex(0);
    fraEdit.setCaption(std::string("設定<") + opt(mKind).caption() + ">");
    cmdEdit(0).setEnabled(true);
}

void Himoku3::cmdCloseTree_Click() {
    // Rebuilding the tree of the current kind leaves just the root expanded.
    opt_Click(mKind);
}

void Himoku3::scrPullDays_Change() {
    // A bar value of 969 gives 30 days, and 999 gives 0.
    txtPullDays.setText(std::to_string(999 - scrPullDays.value()));
}

// ---- Closing -------------------------------------------------------------------

void Himoku3::Form_Activate() {
    if (mUMode != 0 || mDialogMode == 1) {
        shell::printSubFormsEnable(name(), 0);
        setEnabled(true);
    }
}

void Himoku3::Form_QueryUnload(int16_t& /*cancel*/, int16_t /*mode*/) {
    // A failure is only remembered here; Form_Unload reports it, so the user sees one message at
    // most.
    mPlaceNotSaved = !shell::WriteFormPos(*this, kPlacementSection, shell::gSuitouIni);
}

// Order matters here. The settings are written while mKind and mHensyu still hold, the close
// notice goes out while mFormKey is still registered, and the state is reset last.
void Himoku3::Form_Unload(int16_t& /*cancel*/) {
    // A ledger still being made (the start wizard's preview) has no folder
    // yet, so no settings file to keep these in and nothing to tell.
    const std::string& file = shell::gSuitouIni;
    // The folder is the path up to and including its last separator: "x/y/a.ini" gives "x/y/".
    // Only a template preview may skip saving this way.
    const bool noLedgerYet =
        mHensyu == 2 && !sys::dirExists(file.substr(0, file.find_last_of("/\\") + 1));
    if (noLedgerYet) {
        mPlaceNotSaved = false;
    } else if (!ini::WriteIniKeys(
                   kIniSection, {{"Opt", std::to_string(mKind)}, {"InOpt", std::to_string(mLevel)}},
                   shell::gSuitouIni)) {
        shell::ShowSettingNotSaved("費目の表示");
    } else if (mPlaceNotSaved) {
        shell::ShowPlaceNotSaved();
    }
    mPlaceNotSaved = false;
    if (forms::Form* owner = mOwner.get()) owner->setEnabled(true);
    if (mHensyu == 2) {
        closeTemplateFiles();
        mHensyu = 0;
    }
    int16_t syori = kSyoriClosed;
    std::string message;
    // The kind goes out as a copy, so a listener that changes its argument cannot alter mKind.
    int16_t kind = mKind;
    int16_t c0 = 0, c1 = 0, c2 = 0;
    std::string tani = "0";
    int16_t pack = 0, days = 0;
    gHimokuNotify->Notify(mFormKey, syori, message, kind, c0, c1, c2, tani, pack, days);
    shell::gSubForms->Remove(mFormKey);
    shell::SetImeOpen(txtTekiyou.hWnd(), 0);
    mLoaded = 0;
    mUMode = 0;
    mDialogMode = 0;
    mPrintModal = 0;
    mOwner = forms::FormRef();
    mParentNode = nullptr;
}

// ---- Updates from the units and packaging windows ---------------------------------

namespace {

// What both lists do with an update; picks arrive only from the units window.
void applyListUpdate(forms::ComboBox& combo, int from, const std::string& text, int16_t code,
                     int16_t shori, bool takePicks,
                     int (*find)(const forms::ComboBox&, int32_t, int)) {
    switch (shori) {
        case kSyoriPicked:
            if (!takePicks) return;
            // Clearing the selection first makes the next line a real change even if the same
            // entry was already selected. An unknown code leaves the box without a selection.
            combo.setListIndex(-1);
            combo.setListIndex(find(combo, code, 0));
            break;
        case kSyoriDeleted: {
            const int at = find(combo, code, 0);
            if (at >= 0) combo.removeItem(at);
            break;
        }
        case kSyoriAdded: {
            // The search for data 0 starts at from = 1 to pass the blank entry, and so finds the
            // edit entry. The new entry takes its place and a fresh edit entry follows. With
            // blank, code 5 and edit, adding code 7 turns index 2 into code 7 and puts edit at
            // index 3.
            const int at = find(combo, 0, from);
            if (at < 0) break;
            combo.setList(at, text);
            combo.setItemData(at, code);
            combo.addItem(kEditItem);
            combo.setItemData(combo.newIndex(), 0);
            break;
        }
        case kSyoriChanged: {
            const int at = find(combo, code, 0);
            if (at < 0) break;
            combo.setList(at, rt::Trim(text));
            combo.setListIndex(at);
            break;
        }
        case kSyoriClosed: {
            // Code 0 means that no entry was chosen. It is not searched for, as it would match the
            // blank entry and drop the current selection.
            const int at = code != 0 ? find(combo, code, 0) : -1;
            if (at >= 0) combo.setListIndex(at);
            break;
        }
        default:
            break;
    }
}

// Returns the first index at or after from whose data matches, or -1, which setListIndex takes as
// no selection.
int findByData(const forms::ComboBox& combo, int32_t data, int from) {
    for (int i = from; i < combo.listCount(); ++i) {
        if (combo.itemData(i) == data) return i;
    }
    return -1;
}

}  // namespace

void Himoku3::TaniNotify(std::string& pMessage, int16_t& pTaniCode, int16_t& pShoriNo) {
    // An unloaded window ignores updates; the next Form_Load fills the list anew anyway.
    if (mLoaded == 0) return;
    applyListUpdate(cboTani, 1, pMessage, pTaniCode, pShoriNo, true, findByData);
}

void Himoku3::PackNotify(std::string& pMessage, int16_t& pPackCode, int16_t& pShoriNo,
                         std::string& /*pTani*/, float& /*pCO2*/) {
    if (mLoaded == 0) return;
    // Picks are refused here, so a pick code leaves the packaging selection as it is.
    applyListUpdate(cboPack, 1, pMessage, pPackCode, pShoriNo, false, findByData);
}

}  // namespace categories
