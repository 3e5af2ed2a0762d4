#include "shell/basMessage.h"

#include "platform/forms/Runtime.h"
#include "platform/ini/Ini.h"
#include "shell/basModalShow.h"

namespace shell {

std::int16_t ShowPlainMessage(const std::string& prompt) {
    return forms::MsgBox(prompt, 0, "");
}

std::int16_t ShowFolderMessage(const std::string& prompt) {
    return FncMsgBox(prompt, 0, "");
}

namespace {
bool gOneNotice = false;
bool gNoticeShown = false;
}  // namespace

OneSettingNotice::OneSettingNotice() : mOuter(!gOneNotice) {
    if (mOuter) gNoticeShown = false;
    gOneNotice = true;
}

OneSettingNotice::~OneSettingNotice() {
    if (mOuter) gOneNotice = false;
}

void ShowSettingNotSaved(const std::string& what) {
    if (gOneNotice && gNoticeShown) return;
    gNoticeShown = true;
    // The file is named: a settings folder that is not a folder, or one that
    // refuses writes, is for the user to put right.
    const std::string file = ini::LastRefusedWrite();
    FncMsgBox(what + "の設定を保存できませんでした。" +
                  (file.empty() ? std::string() : "\nファイル「" + file + "」に書き込めません。"),
              forms::kExclamation, "");
}

void ShowPlaceNotSaved() {
    ShowSettingNotSaved("画面の位置");
}

}  // namespace shell
