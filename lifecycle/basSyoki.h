#pragma once
// Saving a ledger's initial settings: the check of what the household typed,
// the registration of a new ledger with its folder and first fiscal year, the
// rewrite of an existing ledger's settings, and the seeding of a new ledger's
// categories, units and packaging kinds from a preset.
#include <cstdint>
#include <string>

#include "data/basKikan.h"

namespace lifecycle {

inline constexpr std::int16_t kPresetCount = 9;
inline constexpr std::int32_t kFirstDataYear = 1990;
inline constexpr std::int32_t kLastDataYear = 2089;

// The environmental-defaults box of the settings window.
enum class EcoDefaults { Disabled, Unticked, Ticked };

// What the settings window holds when it saves, as the household left it.
struct SyokiInput {
    std::int16_t hensyu = -1;  // a ledger number, or 0 and below for a new ledger
    std::string name;          // txtKName
    bool passOn = false;       // chkPass
    std::string pass;          // txtPass
    std::string startYear;     // txtNen
    std::string month;         // cmbDate(0)
    std::string day;           // cmbDate(1)
    std::string dataYear;      // CmbNendo
    std::string cash;          // txtZandaka
    data::KikanTable kikan{};  // the window's twelve accounting periods
    // Only for a wizard page (uMode not 0):
    std::int16_t uMode = 0;
    std::int16_t selTekiyo = 0;       // the page's preset (index of Opt2)
    std::int16_t naviSelTekiyo = -1;  // the preset the wizard recorded, -1 none yet
    EcoDefaults eco = EcoDefaults::Ticked;
    bool yosan = true;  // chkYosan
};

// The checked values the save builds on.
struct SyokiValues {
    std::int16_t dataYear = 0;
    std::int16_t startYear = 0;
    std::int16_t month = 0;
    std::int16_t day = 0;
    std::int32_t cash = 0;
};

// The validation of the settings window: one message per failure and false;
// otherwise the values.
bool FncSyokiCheck(const SyokiInput& in, SyokiValues& out);

// Saves the settings. 0 saved; 1 nothing saved (the household was told). On 0
// the registry buffer (data::gKankyouBlk) holds the saved ledger's record,
// the saved ledger's folder and fiscal year are the program's current ones,
// its ledger and instalment files are open, and in.selTekiyo holds the preset
// applied. The name comes back trimmed.
std::int16_t FncSyokiHozon(SyokiInput& in);

// Copies preset's category template (and, by eco, the packaging kinds and
// units) into folder, which ends with a separator. Working copies in the
// wizard's scratch folder win over the templates. The preset applied, or -1
// when a copy failed.
std::int16_t FncHimokuCopy(const std::string& folder, std::int16_t preset, EcoDefaults eco);

// Copies a file named in any letter case, replacing the destination; false
// when the copy failed.
bool CopyResolved(const std::string& from, const std::string& to);

// The wizard's scratch folder: data root & program folder & "kakeibo/".
std::string ScratchFolder();
// The template folder beside the program: program folder & "kakdef/".
std::string KakdefFolder();
// "Himoku" & (preset + 1) & ".dat".
std::string HimokuTemplateName(std::int16_t preset);

}  // namespace lifecycle
