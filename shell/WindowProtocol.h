#pragma once
// The members that windows call on each other without knowing each other's
// class. A window implements the interfaces of the members it has; a caller
// asks with callIf, which does nothing for a window that lacks the member.
//
//   class frmSuitouG : public forms::Form, public shell::IKeyget, public shell::IFrmUnLoad ...
//   shell::callIf<shell::IFrmUnLoad>(view, [&](auto& w) { w.FrmUnLoad(cancel); });
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/Form.h"

namespace shell {

// ---- The window protocol.

// The window's key for the relays: its form name, stored when it loads.
class IKeyget {
  public:
    virtual ~IKeyget() = default;
    virtual std::string Keyget() const = 0;
};

// The opener hands itself to the new window before showing it.
class ISetForm {
  public:
    virtual ~ISetForm() = default;
    virtual void SetForm(forms::Form& frm) = 0;
};

// Close request to a top-level window; pCancel = 1 when it stays open.
class IFrmUnLoad {
  public:
    virtual ~IFrmUnLoad() = default;
    virtual void FrmUnLoad(int16_t& pCancel) = 0;
};

// Print the window's report (called by the print dialog on its opener).
class IPRStart {
  public:
    virtual ~IPRStart() = default;
    virtual void PRStart(int16_t shorino) = 0;
};

// ---- Members called by the relays (arguments shared by reference).

class IKakeiboMeiNotify {
  public:
    virtual ~IKakeiboMeiNotify() = default;
    virtual void KakeiboMeiNotify(std::string& sMessage, int16_t& Code, int16_t& syori) = 0;
};

class ICalcNotify {
  public:
    virtual ~ICalcNotify() = default;
    virtual void CalcNotify(std::string& sMessage) = 0;
};

class ITaniNotify {
  public:
    virtual ~ITaniNotify() = default;
    virtual void TaniNotify(std::string& pMessage, int16_t& pTaniCode, int16_t& pShoriNo) = 0;
};

class IKouzaNotify {
  public:
    virtual ~IKouzaNotify() = default;
    virtual void KouzaNotify(std::string& pMessage, int16_t& pKouzaCode, int16_t& pShoriNo,
                             int16_t& pOpt) = 0;
};

class ITekiyouNotify {
  public:
    virtual ~ITekiyouNotify() = default;
    virtual void TekiyouNotify(int16_t& pSyori, std::string& pMessage, int16_t& pTekiyouFlg,
                               int16_t& pCode0, int16_t& pCode1, int16_t& pCode2,
                               std::string& pTani, int16_t& pPackCode, int16_t& pPullDays) = 0;
};

class ISuitouDialogNotify {
  public:
    virtual ~ISuitouDialogNotify() = default;
    virtual void SuitouDialogNotify(int16_t& pShoriNo, std::string& pKouzaName1,
                                    std::string& pKouzaName2, int16_t& pKouzaCode1,
                                    int16_t& pKouzaCode2) = 0;
};

class ICreditNotify {
  public:
    virtual ~ICreditNotify() = default;
    virtual void CreditNotify(std::string& pMessage, int16_t& pCreditCode, int16_t& pShoriNo) = 0;
};

class IKyuyoMeiNotify {
  public:
    virtual ~IKyuyoMeiNotify() = default;
    virtual void KyuyoMeiNotify(std::string& sMessage, int16_t& Code, int16_t& syorino) = 0;
};

class IKyuyoMeiSubNotify {
  public:
    virtual ~IKyuyoMeiSubNotify() = default;
    virtual void KyuyoMeiSubNotify(int16_t& Code, std::string& NameSub, int16_t& CodeSub,
                                   int16_t& syorino) = 0;
};

// ---- Call-backs a sub-window sends to the opener it was given with SetForm.

class IProPullDate {  // the chosen day serial, -1 for clear, 0 for closed
  public:
    virtual ~IProPullDate() = default;
    virtual void ProPullDate(int32_t pDate) = 0;
};

class ISearchResult {
  public:
    virtual ~ISearchResult() = default;
    virtual void SearchResult(int32_t& pSeridate, int16_t& pTekiyouFlg,
                              std::vector<int16_t>& pCodes) = 0;
};

class IChangeNendo {
  public:
    virtual ~IChangeNendo() = default;
    virtual void ChangeNendo() = 0;
};

class ISuitouRedraw {
  public:
    virtual ~ISuitouRedraw() = default;
    virtual void SuitouRedraw() = 0;
};

class IChkCalcValue {
  public:
    virtual ~IChkCalcValue() = default;
    virtual void ChkCalcValue() = 0;
};

class IPosNotify {
  public:
    virtual ~IPosNotify() = default;
    virtual void PosNotify() = 0;
};

class IProGetFurikaeKouza {
  public:
    virtual ~IProGetFurikaeKouza() = default;
    virtual int16_t ProGetFurikaeKouza() const = 0;
};

class IProSetteiDispFlag {
  public:
    virtual ~IProSetteiDispFlag() = default;
    virtual void setProSetteiDispFlag(bool value) = 0;
};

class IBunkatuNotify {
  public:
    virtual ~IBunkatuNotify() = default;
    virtual void BunkatuNotify(int16_t& pBunkatuNum, std::vector<int32_t>& pKingaku,
                               std::vector<int32_t>& pHikiDate, int32_t& pTotal) = 0;
};

class IRevoNotify {
  public:
    virtual ~IRevoNotify() = default;
    virtual void RevoNotify(int16_t& pCreditCode) = 0;
};

class IKouza2Notify {
  public:
    virtual ~IKouza2Notify() = default;
    virtual void Kouza2Notify(std::string& sMessage1, std::string& sMessage2, int16_t& Code1,
                              int16_t& Code2) = 0;
};

// From the packaging-kind window to its opener; pCO2 has the width of the
// stored coefficient (a 4-byte float in the packaging file).
class IPackNotify {
  public:
    virtual ~IPackNotify() = default;
    virtual void PackNotify(std::string& pMessage, int16_t& pPackCode, int16_t& pShoriNo,
                            std::string& pTani, float& pCO2) = 0;
};

class IRecycleNotify {
  public:
    virtual ~IRecycleNotify() = default;
    virtual void RecycleNotify(std::string& sMessage, int16_t& Code, int16_t& syori) = 0;
};

class IBikouNotify {
  public:
    virtual ~IBikouNotify() = default;
    virtual void BikouNotify(std::string& sMessage, int16_t& Code, int16_t& syori) = 0;
};

class IKyuyoSetChange {
  public:
    virtual ~IKyuyoSetChange() = default;
    virtual void KyuyoSetChange(int16_t& pCode, int16_t& pFlg) = 0;
};

class ICreMeisai {
  public:
    virtual ~ICreMeisai() = default;
    virtual void CreMeisai(int32_t& pSum, std::vector<int32_t>& pSumTblOut1) = 0;
};

class IProSuitouSyukei {
  public:
    virtual ~IProSuitouSyukei() = default;
    virtual int16_t ProSuitouSyukei() const = 0;
};

class IFncCreditChk {
  public:
    virtual ~IFncCreditChk() = default;
    virtual int16_t FncCreditChk(int16_t& pCode0, int16_t& pCode1, int16_t& pCode2,
                                 std::string& pCreditName, int16_t& pCreditCode,
                                 int16_t& pKouzaCode, int32_t& pHikiDay) = 0;
};

// Calls f(member interface) when the window implements it; returns whether it did.
template <class Interface, class Window, class F>
bool callIf(Window* window, F&& f) {
    if (auto* target = dynamic_cast<Interface*>(window)) {
        f(*target);
        return true;
    }
    return false;
}

}  // namespace shell
