// How the bank book opens the card statement of a settlement line: the owner
// (which answers ProSuitouSyukei and CreMeisai), the card, the debit
// account's name, the line's date and the card's revolving payment due; the
// statement is shown modeless beside the main window, its owner disabled.
#pragma once

#include <cstdint>
#include <string>

namespace forms {
class Form;
}

namespace accounts {

void ShowCreMeisai(forms::Form& owner, int16_t card, const std::string& kouzaName, int32_t date,
                   int32_t revoKingaku);

}  // namespace accounts
