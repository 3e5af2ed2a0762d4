/*
 * Checks text and number conversion to fixed-width byte fields, string functions that count in
 * bytes, path building, text clean-up and key filters. Fields hold Shift-JIS, where a full-width
 * character takes two bytes and half-width kana one, so most limits here are set to fall in the
 * middle of a character. Buffers and output arguments start with recognisable old contents, which
 * exposes whatever a call leaves unwritten.
 */
#include "shell/basString.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// Takes the raw bytes with an explicit length, so zero bytes inside a field are kept and can be
// compared.
template <size_t N>
std::string asText(const std::array<std::uint8_t, N>& f) {
    return std::string(reinterpret_cast<const char*>(f.data()), N);
}

TEST(TextFields, WriteAndReadBack) {
    std::array<std::uint8_t, 10> f;
    f.fill(0xAA);
    EXPECT_EQ(shell::FncStrToBytes(f, "食費", 10), 0);
    // Two full-width characters fill four bytes and spaces fill the other six.
    EXPECT_EQ(asText(f), std::string("\x90\x48\x94\xEF      ", 10));
    EXPECT_EQ(shell::BytesToStr(f), "食費");
    // byte 10 would hold the lead byte of 簿 alone: the character is left out
    shell::StrToBytes("a家計簿家計", f, 10);
    // One byte for the letter and eight for four full-width characters make nine. The fifth would
    // need bytes 10 and 11, so a space takes byte 10.
    EXPECT_EQ(asText(f), "a\x89\xC6\x8C\x76\x95\xEB\x89\xC6 ");
    EXPECT_EQ(shell::BytesToStr(f), "a家計簿家");
    shell::StrToBytes("1234家計簿", f, 9);
    // With a limit of 9, 簿 would need bytes 9 and 10 and is dropped. Byte 9 becomes a space, and
    // byte 10, beyond the limit, becomes zero although it held a space before.
    EXPECT_EQ(asText(f), std::string("1234\x89\xC6\x8C\x76 \0", 10));
    EXPECT_EQ(shell::FncStrToBytes2("  ab", f, 10), 0);
    EXPECT_EQ(shell::BytesToStr(f), "ab");
    shell::StrToBytes("", f, 10);
    EXPECT_EQ(shell::BytesToStr(f), "");
}

TEST(TextFields, NumbersRoundTrip) {
    std::array<std::uint8_t, 4> f{};
    EXPECT_EQ(shell::IntToBytes(f, -300), 0);
    EXPECT_EQ(shell::BytesToInt(f), -300);
    shell::LongToBytes(f, 2147483647);
    EXPECT_EQ(shell::BytesToLong(f), 2147483647);
    // The low byte is stored first: 2147483647 is 7FFFFFFF in hexadecimal, so the 7F comes last.
    EXPECT_EQ(f[0], 0xFF);
    EXPECT_EQ(f[3], 0x7F);
    shell::SingleToBytes(f, 2.5f);
    EXPECT_EQ(shell::BytesToSingle(f), 2.5f);
}

TEST(ByteLengths, MeasureAndCut) {
    EXPECT_EQ(shell::AnsiLenB("家計簿"), 6);
    // The voiced sound mark is a character of its own in half-width kana and counts as one byte.
    EXPECT_EQ(shell::AnsiLenB("ｶｹｲﾎﾞ"), 5);
    // Five bytes would split a character, and the half is dropped: 簿 when cutting from the left, 家
    // when cutting from the right.
    EXPECT_EQ(shell::AnsiLeftB("家計簿", 5), "家計");
    EXPECT_EQ(shell::AnsiRightB("家計簿", 5), "計簿");
    // Positions are byte positions from 1: "ab" takes 1 and 2, so 家 starts at 3. In the search
    // below, 漢 takes 2 and 3, so 字 is found at 4.
    EXPECT_EQ(shell::AnsiMidB("ab家計", 3, 2), "家");
    EXPECT_EQ(shell::AnsiInStrB("a漢字", "字"), 4);
    const struct {
        const char* text;
        const char* want;
    } cases[] = {{"ｱｲｳ漢字", "ｱｲｳ漢"},
                 {"漢字漢字", "漢字"},
                 {"ab漢字c", "ab漢"},
                 {"      ", ""},
                 {"漢字a", "漢字a"}};
    for (const auto& c : cases) {
        // The old text must be replaced even when the answer is empty, as for the line of blanks.
        std::string result = "stale";
        shell::AnsiCutB(c.text, 5, result);
        EXPECT_EQ(result, c.want) << c.text;
    }
}

TEST(FileNameBuffer, AlwaysCarriesTheFolder) {
    const struct {
        const char* fileName;
        const char* folder;
        const char* wantName;
        const char* wantFolder;
        bool built;
    } cases[] = {
        {"suitou02.dat", "C:\\Data\\kakeibo1", "C:\\Data\\kakeibo1\\suitou02.dat",
         "C:\\Data\\kakeibo1\\", true},
        {" suitou02.dat ", "/data/kakeibo1/", "/data/kakeibo1/suitou02.dat", "/data/kakeibo1/",
         true},
        {"/data/kakeibo1/x.dat", "/data/kakeibo1/", "/data/kakeibo1/x.dat", "/data/kakeibo1/",
         true},
        // a folder that does not exist (yet) still leads the path
        {"kankyou.dat", "/no/such/folder", "/no/such/folder/kankyou.dat", "/no/such/folder/", true},
        // no folder at all: no path, so the open fails instead of using the working folder
        {"kankyou.dat", "", "kankyou.dat", "", false},
        {"kankyou.dat", "   ", "kankyou.dat", "   ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fileName) + " in \"" + c.folder + "\"");
        std::array<std::uint8_t, 254> field;
        field.fill(0);
        std::string fileName = c.fileName;
        std::string folder = c.folder;
        // Both strings are changed by the call: the name becomes the full path and the folder
        // gains a closing separator of the kind it already uses. A name that already begins with
        // the folder is not prefixed again.
        EXPECT_EQ(shell::SetBtrFileName(fileName, folder, field), c.built);
        EXPECT_EQ(fileName, c.wantName);
        EXPECT_EQ(folder, c.wantFolder);
        std::string stored = asText(field);
        // Without a usable folder the field must hold blanks from its first byte, so the expected
        // path is empty.
        const std::string path = c.built ? fileName : "";
        EXPECT_EQ(stored.substr(0, path.size()), path);
        // The field started as zeroes, so finding nothing but spaces after the path shows that the
        // whole rest was written.
        EXPECT_EQ(stored.find_first_not_of(' ', path.size()), std::string::npos);
    }
}

TEST(OwnerName, NameThenZeroes) {
    std::array<std::uint8_t, 6> owner;
    owner.fill(0xAA);
    shell::SetOwnerNameBuf(owner, "wirk");
    // Unlike the text fields, an owner name is filled up with zero bytes, not spaces.
    EXPECT_EQ(asText(owner), std::string("wirk\0\0", 6));
    owner.fill(0xAA);
    shell::SetOwnerNameBuf(owner, "ab");
    EXPECT_EQ(asText(owner), std::string("ab\0\0\0\0", 6));
}

TEST(CleanUp, DeleteSplitAndCutNull) {
    std::string amount = "1,234,567";
    shell::SubDelStr(amount, ",");
    EXPECT_EQ(amount, "1234567");
    std::string text = "a\r\nb\r\n";
    EXPECT_EQ(shell::FncDelStr(text, "\r\n"), "ab");
    // The call above changed text itself, so "ab" is what is left in it. An empty search string
    // removes nothing.
    EXPECT_EQ(shell::FncDelStr(text, ""), "ab");
    std::string nested = "aabb";
    shell::SubDelStr(nested, "ab");  // removing one occurrence makes the next
    EXPECT_EQ(nested, "");
    // The length 5 is given because a plain literal would end at the embedded zero.
    EXPECT_EQ(shell::FncCutNull(std::string("ab\0cd", 5)), "ab");

    const struct {
        const char* text;
        std::vector<std::string> items;
    } cases[] = {
        {"C:\\a\\b", {"C:", "a", "b"}},
        {"", {""}},
        {"a\\", {"a", ""}},
        {"\\a", {"", "a"}},
    };
    for (const auto& c : cases) {
        // Five old items show that the vector is cut to the number of parts. The last index comes
        // back, not the count: three parts give 2, and an empty text gives one empty part and 0.
        std::vector<std::string> items(5, "old");
        std::int16_t last = -1;
        shell::SplitStr(items, c.text, last, "\\");
        EXPECT_EQ(items, c.items) << c.text;
        EXPECT_EQ(last, static_cast<std::int16_t>(c.items.size() - 1));
    }
}

// Offers just the two calls the check needs. The write count tells a field left alone from one
// written back with the same text.
struct FakeTextBox {
    std::string value;
    int writes = 0;
    std::string text() const { return value; }
    void setText(const std::string& t) {
        value = t;
        ++writes;
    }
};

TEST(CleanUp, NumberFieldsKeepConvertibleTexts) {
    const struct {
        const char* text;
        const char* want;
    } cases[] = {{"123", "123"},     {"1.5", "1.5"},     {" 12 ", " 12 "},
                 {"1,000", "1,000"}, {"   ", ""},        {"abc", ""},
                 {"12a", ""},        {"3000000000", ""}, {"-2147483648", "-2147483648"}};
    for (const auto& c : cases) {
        FakeTextBox box{c.text};
        // A text that converts is kept as typed, with its spaces and commas. Anything else is
        // emptied, including 3000000000, which exceeds the 32-bit maximum of 2147483647, while the
        // minimum itself stays.
        shell::SubNumTextChk(box);
        EXPECT_EQ(box.value, c.want) << c.text;
    }
    FakeTextBox untouched{"42"};
    shell::SubNumTextChk(untouched);
    EXPECT_EQ(untouched.writes, 0);
}

TEST(KeyFilters, PassOrRefuse) {
    // A filter gets the key by reference and refuses it by setting it to 0, so the helper returns
    // its own copy after the call.
    auto run = [](auto filter, std::int16_t key) {
        filter(key);
        return key;
    };
    using shell::KeyChkDecimal;
    using shell::KeyChkDigit;
    using shell::KeyChkNum;
    using shell::KeyChkTab;
    const struct {
        const char* what;
        std::int16_t got;
        std::int16_t want;
    } cases[] = {
        {"num digit", run([](auto& k) { KeyChkNum(k, 0); }, '7'), '7'},
        {"num dot refused", run([](auto& k) { KeyChkNum(k, 0); }, '.'), 0},
        {"num dot allowed", run([](auto& k) { KeyChkNum(k, 1); }, '.'), '.'},
        {"num letter", run([](auto& k) { KeyChkNum(k, 1); }, 'a'), 0},
        {"num backspace", run([](auto& k) { KeyChkNum(k, 0); }, 8), 8},
        {"digit", run([](auto& k) { KeyChkDigit(k); }, '0'), '0'},
        {"digit minus", run([](auto& k) { KeyChkDigit(k); }, '-'), 0},
        {"digit full-width", run([](auto& k) { KeyChkDigit(k); }, 0x8250), 0},
        {"decimal first dot", run([](auto& k) { KeyChkDecimal(k, "12"); }, '.'), '.'},
        {"decimal second dot", run([](auto& k) { KeyChkDecimal(k, "1.2"); }, '.'), 0},
        {"decimal backspace", run([](auto& k) { KeyChkDecimal(k, "1.2"); }, 8), 8},
        {"tab", run([](auto& k) { KeyChkTab(k); }, 9), 0},
        {"not tab", run([](auto& k) { KeyChkTab(k); }, 'x'), 'x'},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

    // Nineteen bytes under a limit of 20 leave room for one more key. At twenty bytes a letter is
    // refused, but Backspace still passes because it shortens the text.
    std::string nineteen(19, 'a');
    std::int16_t key = static_cast<std::int16_t>(0x8A);  // any key, even a double-byte one
    shell::KeyChkLenB(nineteen, key, 20);
    EXPECT_EQ(key, 0x8A);
    key = 'b';
    shell::KeyChkLenB(nineteen + "a", key, 20);
    EXPECT_EQ(key, 0);
    key = 8;
    shell::KeyChkLenB(nineteen + "a", key, 20);
    EXPECT_EQ(key, 8);
}

}  // namespace
