/*
 * Finds the next free code for remarks and units and stores a remark under such a code. Both code
 * functions read the last record in key 0 through the shared file block, which replaces the record
 * held there, and leave the limit check to one helper. A caller must therefore get the code first
 * and fill the record afterwards, as FncAddBikou does.
 */
#include "categories/basMaster.h"

#include <algorithm>
#include <array>

#include "data/basFile.h"
#include "platform/base/Bytes.h"
#include "shell/basModalShow.h"
#include "shell/basString.h"

namespace categories {

namespace {

bool nextCode(int16_t highest, int16_t& code, const char* refusal) {
    if (highest >= 32767) {
        shell::FncMsgBox(refusal, 0, "");
        return false;
    }
    // A negative highest code counts as 0, so codes start at 1: 7 gives 8, and -5 gives 1.
    code = static_cast<int16_t>(std::max<int16_t>(highest, 0) + 1);
    return true;
}

}  // namespace

bool NewBikouCode(int16_t& code) {
    data::gBikouBlk.Rec.code = 0;
    data::gBikouBlk.KeyNo = 0;
    data::ReadLstBikou();
    const int16_t highest = data::gBtrStat == btr::kOk ? data::gBikouBlk.Rec.code : int16_t{0};
    return nextCode(highest, code, "備考はこれ以上登録できません");
}

bool NewTaniCode(int16_t& code) {
    data::gTaniBlk.Rec.code = 0;
    data::gTaniBlk.KeyNo = 0;
    data::ReadLstTani();
    const int16_t highest = data::gBtrStat == btr::kOk ? data::gTaniBlk.Rec.code : int16_t{0};
    return nextCode(highest, code, "単位はこれ以上登録できません");
}

int16_t FncAddBikou(const std::string& text, int16_t length) {
    int16_t code = 0;
    if (!NewBikouCode(code)) return -1;
    std::array<uint8_t, kBikouWidth> field{};
    shell::StrToBytes(text, rt::Field(field), kBikouWidth);
    auto& rec = data::gBikouBlk.Rec;
    rec.text.fill(' ');
    // Keeps the copy inside the field: a length of 40 copies 30 bytes, and a negative one copies
    // none and leaves the remark blank.
    const auto n = static_cast<std::size_t>(std::clamp<int>(length, 0, kBikouWidth));
    std::copy_n(field.begin(), n, rec.text.begin());
    rec.code = code;
    data::gBikouBlk.KeyBuf.clear();
    rt::putInt16LE(rt::Field(data::gBikouBlk.KeyBuf.data(), 2), code);
    data::gBikouBlk.KeyNo = 0;
    return data::WriteBikou().failed() ? int16_t{-1} : code;
}

}  // namespace categories
