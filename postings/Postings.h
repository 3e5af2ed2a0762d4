// The one registration of the postings folder: its files and every hook and
// link its windows answer. The program calls it once at its start.
#pragma once

namespace postings {

void RegisterPostings();

// The automatic-entry window's links (JidouLinks.cpp).
void LinkJidouWindows();
// The salary-slip set-up window's links (KyuyoSetLinks.cpp).
void LinkKyuyoSetWindows();

}  // namespace postings
