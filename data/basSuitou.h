#pragma once
// The ledger line: the 79-byte record of "suitou<yy>.dat", the line the views
// hold in memory, and the companion data (packaging, use-by date) of a line
// kept in "SuiSub<yy>.dat".
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace data {

// Byte widths of the text fields of a line and of its record.
inline constexpr int kHimokuNameLen = 20;
inline constexpr int kKouzaNameLen = 20;
inline constexpr int kUnitLen = 10;
inline constexpr int kBikouLen = 30;

// Offsets in SuitouRec.
namespace suitou_rec {
inline constexpr int kLength = 79;
inline constexpr int kKind = 0;
inline constexpr int kCode3 = 1;
inline constexpr int kCode2 = 3;
inline constexpr int kCode1 = 5;
inline constexpr int kDate = 7;
inline constexpr int kCreditCode = 11;
inline constexpr int kKouzaCode = 13;
inline constexpr int kSeqNo = 15;
inline constexpr int kSourceCode = 17;
inline constexpr int kQuantity = 19;
inline constexpr int kUnit = 23;
inline constexpr int kAmount = 33;
inline constexpr int kZandaka = 37;
inline constexpr int kCashFlg = 41;
inline constexpr int kKouzaFlg = 42;
inline constexpr int kJidouFlg = 43;
inline constexpr int kKyuyoFlg = 44;
inline constexpr int kRevoFlg = 45;
inline constexpr int kBikou = 49;
}  // namespace suitou_rec

// Offsets in SuiSubRec; bytes 17-41 stay zero (byte 17 is kept as read so
// that readers of a 16-bit done flag see the same value).
namespace suisub_rec {
inline constexpr int kLength = 42;
inline constexpr int kDate = 0;
inline constexpr int kSeqNo = 4;
inline constexpr int kPackCode = 6;
inline constexpr int kContainers = 8;
inline constexpr int kUseByDate = 12;
inline constexpr int kDoneFlg = 16;
}  // namespace suisub_rec

using SuitouRec = std::array<uint8_t, suitou_rec::kLength>;
using SuiSubRec = std::array<uint8_t, suisub_rec::kLength>;

// Line states.
inline constexpr int16_t kLineEdited = 1;
inline constexpr int16_t kLineLoaded = 2;
// Row state of a row the view deleted.
inline constexpr int16_t kRowDeleted = 3;

// A ledger line in memory. Text fields are UTF-8 and hold their record
// width of code page 932 bytes, padding blanks included.
// The fields stand in an order that leaves no padding between them: a month
// holds thousands of lines, and their memory is written fresh at each load.
struct SuitouLine {
    std::string himokuName;
    std::string kouzaName;
    std::string unit;
    std::string bikou;
    int32_t date = 0;  // day serial
    int32_t quantity = 0;
    int32_t amount = 0;
    int32_t bunkatuNo = 0;  // payment-plan index set by the views, 0 = none
    int32_t zandaka = 0;    // running balance, account ledger only
    int32_t revoEntry = 0;  // index in the revolving line list, memory only
    int16_t lineState = 0;  // kLineEdited or kLineLoaded
    int16_t seqNo = 0;      // sequence number within the date
    int16_t kind = 0;       // 0 income, 1 expense, 2 account in/out
    int16_t code1 = 0;      // 費目
    int16_t code2 = 0;      // 内訳, 0 when none
    int16_t code3 = 0;      // 内訳２, 0 when none
    int16_t kouzaCode = 0;
    int16_t creditCode = 0;
    int16_t sourceCode = 0;
    int16_t cashFlg = 0;
    int16_t kouzaFlg = 0;
    int16_t jidouFlg = 0;
    int16_t kyuyoFlg = 0;
    int16_t rowState = 0;
    int16_t revoFlg = 0;
};

// The companion of the line with the same index.
struct SuitouSubLine {
    int16_t packCode = 0;
    int32_t containers = 0;
    std::string packName;
    int32_t useByDate = 0;
    uint8_t doneFlg = 0;
};

// Resets a line for reuse: loaded state, blank texts, zero codes, amounts and
// flags. Date, sequence number, kind, account, card, source, instalment
// index, running balance, row state and the revolving fields stay.
void ClearSuitouLine(SuitouLine& line);

// Lines let go with the storage of their texts, for the next load's lines:
// a month loaded anew allocated three texts a line and freed the last month's
// one by one, scattered through the heap, a seventh of a month switch. Holds
// up to the largest range let go while its owner lives.
class SpareLines {
  public:
    // Keeps the lines of `lines` or those kept so far, whichever are more;
    // `lines` then holds one new line 0.
    void keep(std::vector<SuitouLine>& lines);
    // Appends a line to `lines` as emplace_back() does, its texts empty, in
    // the storage of one kept when there is one.
    SuitouLine& add(std::vector<SuitouLine>& lines);

  private:
    std::vector<SuitouLine> spare_;
};

// Which fields SuitouRecToLine converts: scans over a year of lines that never
// show the unit or the note skip their code page conversion.
enum class SuitouTexts { Read, Skip };

// Copies every stored field of the record into the line; the only unpacking
// of the line record, so that a line read by one window and written back by
// another keeps every flag. The names, the line state and the view's own
// fields are left alone, and with SuitouTexts::Skip the unit and the note too.
void SuitouRecToLine(const SuitouRec& rec, SuitouLine& line, SuitouTexts texts = SuitouTexts::Read);
// The same from the record's suitou_rec::kLength bytes where they lie.
void SuitouRecToLine(const uint8_t* rec, SuitouLine& line, SuitouTexts texts = SuitouTexts::Read);

// Builds the record of a line: bytes 37-40 and 46-48 are always zero, texts
// are cut at a character boundary within their width.
void SuitouLineToRec(const SuitouLine& line, SuitouRec& rec);

// Companion record <-> companion line; the packaging name is not stored.
void SuiSubRecToSubLine(const SuiSubRec& rec, SuitouSubLine& sub);
void SubLineToSuiSubRec(int32_t date, int16_t seqNo, const SuitouSubLine& sub, SuiSubRec& rec);

}  // namespace data
