/*
 * Asks for the safe keeper's password before its holdings are shown. FncKinkobanPass opens the
 * shared file, reads its first record and, when the flag there is set, runs the modal prompt and
 * turns its outcome into 0 or 1. The file stays open while the prompt is up and is closed on the
 * way out.
 */
#include "accounts/basNuberaPass.h"

#include <string>

#include "platform/base/Bytes.h"
#include "platform/forms/Types.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/frmPassword.h"

namespace accounts {

data::BtrFileBlock<MinaBuf> gMinaBlk;

namespace {

constexpr const char* kMinaFile = "Mina.dat";
constexpr const char* kOpenLabel = "Open  ぬべら";

}  // namespace

void OpenMina() {
    const int16_t before = data::gFileState[data::kFileMinaKabu];
    // A slot already open or known to be absent is left as it is, so a missing file is not looked
    // for again.
    if (before == data::kStateOpen || before == data::kStateAbsent) return;
    // Status 20 comes after the record layer's whole wait for the program that
    // holds the file: opening again would wait it all once more.
    data::BtrOpenFile(data::kFileMinaKabu, gMinaBlk, data::gDataPath + shell::gNubPath, kMinaFile,
                      mina_rec::kLength, kOpenLabel, {btr::kBusy, btr::kNotOurFile});
    if (data::gBtrStat == btr::kBusy) {
        data::SubBtrError(data::gBtrStat, kOpenLabel);
    } else if (data::gBtrStat == btr::kNotOurFile) {
        // A file of another record manager: as good as none, so no password.
        data::gFileState[data::kFileMinaKabu] = data::kStateAbsent;
    }
}

void CloseMina() {
    data::BtrCloseFile(data::kFileMinaKabu, gMinaBlk, gMinaBlk.Rec.data(), "Close  ぬべら");
}

void ReadFstMina() {
    gMinaBlk.DataLen = mina_rec::kLength;
    data::BtrReadKeyed(data::kFileMinaKabu, gMinaBlk, btr::kOpStepFirst, gMinaBlk.Rec.data(),
                       gMinaBlk.DataLen, {btr::kEndOfFile}, "ReadFST  ぬべら");
}

int16_t FncKinkobanPass() {
    int16_t result = 0;
    OpenMina();
    if (data::gBtrStat == btr::kOk) {
        ReadFstMina();
        // The flag is compared as the character '1', not as the number 1.
        if (data::gBtrStat == btr::kOk && gMinaBlk.Rec[mina_rec::kFlag] == '1') {
            const std::string pass = rt::BytesToStr(
                rt::ConstField(gMinaBlk.Rec.data() + mina_rec::kPass, mina_rec::kPassLen));
            shell::FncMsgBox("rozにパスワードが設定されています。", 0, "");
            // The modal flag is raised just before the prompt and must be lowered again after it
            // on each path.
            shell::SetModalFlag(1);
            shell::frmPassword& prompt = shell::PasswordPrompt();
            prompt.setName("roz");
            prompt.setPass(pass);
            prompt.show(forms::kModal);
            // The prompt may already have unloaded itself, so it is unloaded only if still loaded.
            if (prompt.loaded()) prompt.unload();
            shell::SetModalFlag(0);
            result = shell::GetPassResult() != 0 ? 1 : 0;
        }
    }
    // Closing also gives back the state slot, which the stock holdings file needs for its own
    // open.
    CloseMina();
    return result;
}

}  // namespace accounts
