#pragma once
// 環境家計簿の設定: the small menu of the garbage diary leading to the
// packaging kinds, the recycle kinds and the aggregation settings. While it
// is active the other windows take no input.
#include <cstdint>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/WindowProtocol.h"

namespace environment {

class frmKankyoSet : public forms::Form, public shell::IKeyget {
  public:
    frmKankyoSet();

    std::string Keyget() const override { return name(); }

    // 0 容器包装, 1 ﾘｻｲｸﾙ種類, 2 集計の設定, 99 閉じる.
    forms::ControlArray<forms::CommandButton> Cmd{*this, "Cmd"};

  private:
    void Form_Load();
    void Form_Unload(int16_t& cancel);
    void Cmd_Click(int16_t index);
};

// The one settings menu.
frmKankyoSet& theKankyoSet();

}  // namespace environment
