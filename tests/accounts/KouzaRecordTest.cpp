/*
 * Checks how an account record is sized and that it survives storage. The record's length grows
 * with its memo, and the file tests write records of different lengths, read them back by code and
 * rewrite one. They work on the global gKouzaBlk, so the account file must be open before a read
 * and is closed before the base fixture tears down.
 */
#include <gtest/gtest.h>

#include <string>

#include "RevoFileFixture.h"
#include "accounts/basKouza.h"
#include "platform/base/Bytes.h"

namespace accounts {
namespace {

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(KouzaLengthTest, LengthFollowsTheMemo) {
    // An empty record takes 147 bytes and the memo adds its double-byte length, up to 800. In the
    // last case x and 400 wide characters need 801 bytes, so one character goes and 147 + 799 =
    // 946 remain.
    const std::pair<std::string, uint32_t> cases[] = {
        {"", 147},
        {"  ", 147},              // blanks only count as empty
        {repeat("あ", 10), 167},  // 20 bytes of double-byte text
        {repeat("x", 795), 942},
        {repeat("x", 800), 947},
        {repeat("x", 900), 947},         // cut to the field
        {"x" + repeat("あ", 400), 946},  // a character that does not fit is dropped whole
    };
    for (const auto& [memo, length] : cases) EXPECT_EQ(KouzaDataLen(memo), length) << memo.size();
}

class KouzaFileTest : public testing::RevoFileFixture {
  protected:
    void SetUp() override {
        RevoFileFixture::SetUp();
        data::OpenKouza();
    }
    void TearDown() override {
        data::CloseKouza();
        RevoFileFixture::TearDown();
    }
    // Looks the account up through key 1, whose value is the code as two little-endian bytes.
    static KouzaRec read(int16_t code) {
        data::gKouzaBlk.KeyNo = 1;
        data::gKouzaBlk.KeyBuf.clear();
        rt::putInt16LE(rt::Field(data::gKouzaBlk.KeyBuf.data(), 2), code);
        data::ReadEqKouza();
        EXPECT_EQ(data::gBtrStat, 0);
        return KouzaFromFields(data::gKouzaBlk.Rec);
    }
};

TEST_F(KouzaFileTest, AccountsRoundTripWithTheirMemo) {
    const KouzaRec accounts[] = {
        {0, 1, "みずほ", "本店", "山田太郎", "1234567", -5000, 0, ""},
        {1, 2, "定期", "", "", "", 100000, 0, repeat("メ", 10)},
        {0, 3, "長いメモ", "", "", "", 0, 0, repeat("z", 800)},
    };
    for (const auto& a : accounts) {
        WriteKouzaRec(a);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    // Read only after all three are written, so a write that damaged a neighbouring record would
    // show.
    for (const auto& a : accounts) EXPECT_EQ(read(a.code), a);

    // Closing an account rewrites it with every other field, the memo included.
    KouzaRec closed = read(2);
    closed.kaiyaku = 1;
    UpdateKouzaRec(closed);
    EXPECT_EQ(read(2), closed);
    EXPECT_EQ(read(2).memo, repeat("メ", 10));
}

}  // namespace
}  // namespace accounts
