#pragma once
// The ledger-list relay: a ledger created, its settings saved or the wizard
// cancelled (KakeiboMeiNotify with syori 2, 3 or 4).
#include "shell/Relay.h"

namespace shell {

using cKakeiboMei = Relay<&IKakeiboMeiNotify::KakeiboMeiNotify>;

}  // namespace shell
