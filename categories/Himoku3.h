#pragma once
// The category window "費目一覧": the category tree of one kind at a time
// (収入, 支出, 口座入出) with its three levels. Opened with hensyu 0 it is a
// picker: a click on a name sends the category to the opener through the
// category relay and hides the window. Opened with hensyu 1 it edits the tree
// (add, replace, delete, display order, printout); hensyu 2 previews a
// category template with its own files. The window sends the close notice
// when it unloads.
#include <cstdint>
#include <string>
#include <vector>

#include "categories/Links.h"
#include "categories/basHimoku.h"
#include "platform/forms/Forms.h"
#include "platform/forms/TreeView.h"
#include "shell/WindowProtocol.h"

namespace categories {

// A node key: "a" for the root, "a" & kind & code1 for a 費目, then "b" &
// code2 for a 内訳 and "c" & code3 for a 内訳２.
struct NodeCodes {
    int16_t kind = 0;
    int16_t code1 = 0;
    int16_t code2 = 0;
    int16_t code3 = 0;
    int16_t level = -1;  // -1 for the root
};
NodeCodes KeyToCodes(const std::string& key);
std::string CodesToKey(int16_t kind, int16_t level, int16_t code1, int16_t code2, int16_t code3);

// Images of ImageList1.
inline constexpr int kImageClosed = 1;
inline constexpr int kImageOpen = 2;
inline constexpr int kImageLeaf = 3;

class Himoku3 : public forms::Form,
                public shell::IKeyget,
                public shell::ISetForm,
                public shell::IPRStart,
                public shell::ITaniNotify,
                public shell::IPackNotify {
  public:
    Himoku3();
    ~Himoku3() override;

    // ---- Public members.
    void SetForm(forms::Form& frm) override;
    void setProDialogMode(int16_t v) { mDialogMode = v; }
    void setProPrintModal(int16_t v) { mPrintModal = v; }
    void setProWindowTop(int32_t v) { mWindowTop = v; }
    void setProWindowLeft(int32_t v) { mWindowLeft = v; }
    void PRStart(int16_t shorino) override;
    void ReadList(int16_t pOpt, const std::string& pNodeKey, int16_t& pCount, int16_t pLevel);
    void SubSetTreTekiyou(forms::TreeView& pTreTekiyou, int16_t pOptIdx);
    std::string Keyget() const override { return mFormKey; }
    void PackNotify(std::string& pMessage, int16_t& pPackCode, int16_t& pShoriNo,
                    std::string& pTani, float& pCO2) override;
    void TaniNotify(std::string& pMessage, int16_t& pTaniCode, int16_t& pShoriNo) override;
    // Before the load it only stores the mode; an opener that then touches
    // a control loads the window first (ensureLoaded).
    void setHensyu(int16_t v);
    int16_t uMode() const { return mUMode; }
    void setUMode(int16_t v) { mUMode = v; }

    // ---- State the tests and the docked editor's host look at.
    int16_t kind() const { return mKind; }
    int16_t level() const { return mLevel; }
    int16_t editMode() const { return mEditMode; }
    int16_t hensyu() const { return mHensyu; }
    int16_t lastOrder() const { return mLastOrder; }
    forms::TreeNode* parentNode() const { return mParentNode; }
    const HimokuRec& workRec() const { return mRec; }

    // ---- Controls.
    forms::ImageList ImageList1{*this, "ImageList1"};
    forms::TreeView treTekiyou{*this, "treTekiyou"};
    forms::PictureBox Picture1{*this, "Picture1"};
    forms::ControlArray<forms::OptionButton> opt{*this, "opt", &Picture1};
    forms::ControlArray<forms::CommandButton> btn{*this, "btn"};
    forms::CommandButton cmdCloseTree{*this, "cmdCloseTree"};
    forms::ListBox lstEdit{*this, "lstEdit"};
    forms::ControlArray<forms::Label> lblAdvice{*this, "lblAdvice"};
    forms::Frame fraEdit{*this, "fraEdit"};
    forms::Label lblTekiyou{*this, &fraEdit, "lblTekiyou"};
    forms::ControlArray<forms::Label> lblMsg{*this, "lblMsg", &fraEdit};
    forms::TextBox txtTekiyou{*this, &fraEdit, "txtTekiyou"};
    forms::TextBox txtYomi{*this, &fraEdit, "txtYomi"};
    forms::ComboBox cboTani{*this, &fraEdit, "cboTani"};
    forms::ComboBox cboPack{*this, &fraEdit, "cboPack"};
    forms::TextBox txtPullDays{*this, &fraEdit, "txtPullDays"};
    forms::VScrollBar scrPullDays{*this, &fraEdit, "scrPullDays"};
    forms::ControlArray<forms::CommandButton> cmdEdit{*this, "cmdEdit", &fraEdit};
    forms::ControlArray<forms::Frame> fra{*this, "fra"};
    forms::ControlArray<forms::CommandButton> cmdSort{*this, "cmdSort"};
    forms::CommandButton btnPrint{*this, "btnPrint"};
    forms::ControlArray<forms::CommandButton> BtnNavi{*this, "BtnNavi"};

  private:
    void design();
    void connectEvents();

    // Opening, modes and closing.
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int16_t& cancel, int16_t mode);
    void Form_Unload(int16_t& cancel);
    void applyHensyu();
    void fillTreeImages();
    void openTemplateFiles();
    void closeTemplateFiles();
    void btn_Click(int16_t index);
    void switchMode();
    void opt_Click(int16_t index);
    void cmdCloseTree_Click();
    void scrPullDays_Change();
    void fillUnitCombo();
    void fillPackCombo();
    void applyDockedLayout();

    // The tree.
    void treTekiyou_Expand(forms::TreeNode* node);
    void treTekiyou_Collapse(forms::TreeNode* node);
    void treTekiyou_NodeClick(forms::TreeNode* node);
    void treTekiyou_MouseDown(int16_t button, int16_t shift, float x, float y);
    void ChkIconHit();
    void loadChildren(forms::TreeNode* node, int16_t pLevel);
    void loadGrandchildren(forms::TreeNode* node);
    void clickIconArea(forms::TreeNode* node);
    void clickClosedNode(forms::TreeNode* node);
    void clearEditFields();
    bool isUchiwake2(const forms::TreeNode* node) const;
    bool parentTextDiffers(const forms::TreeNode* node) const;
    void SetSiblingList(forms::TreeNode* node);
    void setEditLocation(forms::TreeNode* node);
    void pickNode(forms::TreeNode* node);

    // Editing.
    struct EditTarget {
        int16_t level = 0;
        int16_t code1 = 0;
        int16_t code2 = 0;
        int16_t code3 = 0;
        int listIndex = -1;
    };
    void cmdEdit_Click(int16_t index);
    bool selectTarget(int16_t index, EditTarget& target);
    bool passesTransferRules(const EditTarget& target, const std::string& parentText);
    bool addCategory(const EditTarget& target, const std::string& parentText);
    bool replaceCategory(const EditTarget& target, const std::string& parentText);
    bool deleteCategory(const EditTarget& target, const std::string& parentText);
    bool findNewCode(EditTarget& target);
    void fillRecFromInputs();
    // False when a delete failed.
    bool deleteLowerLevels(const EditTarget& target);
    void removeDeletedFromTreeAndList(const EditTarget& target);
    void closingSteps();
    void notifyEdit(int16_t syori, const std::string& parentText, const EditTarget& target);

  public:
    bool ChkSuitouUse(int16_t kind, int16_t level, int16_t code1, int16_t code2, int16_t code3);

  private:
    void cboTani_Click();
    void cboPack_Click();
    void txtTekiyou_Change();
    void txtPullDays_Change();
    void txtPullDays_KeyPress(int16_t& keyAscii);
    void BtnNavi_Click(int16_t index);
    int16_t pullDaysValue() const;

    // Display order.
    void lstEdit_Click();
    void cmdSort_Click(int16_t index);
    void swapListEntries(int a, int b);
    void storeOrder();

    // Printout.
    void btnPrint_Click();

    // ---- Window state.
    int16_t mKind = 0;
    int16_t mLevel = 0;
    // Told at the unload with the other settings, in one box.
    bool mPlaceNotSaved = false;
    HimokuRec mRec;
    forms::TreeNode* mParentNode = nullptr;
    int16_t mLastOrder = 0;
    int16_t mHensyu = 0;
    int16_t mEditMode = 0;
    forms::FormRef mOwner;
    int16_t mUMode = 0;
    int16_t mPrintModal = 0;
    std::string mFormKey;
    int16_t mDialogMode = 0;
    int32_t mWindowTop = 0;
    int32_t mWindowLeft = 0;
    int16_t mIconHit = 0;
    int16_t mLoaded = 0;
    int16_t mMouseDown = 0;
    float mMouseX = 0;
    float mMouseY = 0;
    int16_t mTaniLastIndex = 0;
    int16_t mPackLastIndex = 0;
    int16_t mKeyDown = 0;
};

// The one category window.
Himoku3& theHimoku3();

}  // namespace categories
