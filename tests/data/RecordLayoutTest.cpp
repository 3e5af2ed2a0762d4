// Every record layout of the access layer, through its one packer and its one
// unpacker. Samples use multi-byte values so that a swapped byte or a field
// cut to a narrower width shows.
#include <gtest/gtest.h>

#include <string>

#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitou.h"
#include "tests/support/RecordRoundTrip.h"

namespace recordlayouttest {
namespace {

using lgxtest::ExpectRoundTrip;
using lgxtest::RecordLayout;

// Numbers wider than a byte have bytes that differ: code1 = 0x0103 would come back as 0x0301 if
// its bytes were swapped and as 3 if its high byte were lost. The flags run from 1 to 5, so two
// that changed places would show as well.
data::SuitouLine lineSample() {
    data::SuitouLine l;
    l.kind = 2;
    l.code1 = 0x0103;
    l.code2 = 0x0204;
    l.code3 = -0x0305;
    // This is 105003, beyond 16 bits: cut to that width the date would come back as 0x9A2B.
    l.date = 0x00019A2B;
    l.seqNo = 0x0406;
    l.kouzaCode = 0x0507;
    l.creditCode = 0x0608;
    l.sourceCode = 0x0709;
    l.quantity = 0x0102030A;
    // Texts come back padded to the field's width, so the sample is padded already. The character
    // takes 2 bytes in code page 932, which with 8 spaces fills the 10 bytes of the field; bikou
    // takes 8 + 22 = 30.
    l.unit = "個" + std::string(8, ' ');
    l.amount = -0x0203040B;
    l.bikou = "スーパー" + std::string(22, ' ');
    l.cashFlg = 1;
    l.kouzaFlg = 2;
    l.jidouFlg = 3;
    l.kyuyoFlg = 4;
    l.revoFlg = 5;
    return l;
}

// Each block hands over a sample, a lambda that packs it and unpacks the result, and the fields to
// compare. A field added to a layout needs a sample value and an entry in that list.
TEST(RecordLayout, EveryFieldComesBackFromItsRecord) {
    ExpectRoundTrip(RecordLayout<data::SuitouLine>{
        "suitou",
        lineSample(),
        [](const data::SuitouLine& l) {
            // back starts as a new line, so the sample's values can reach it only through the
            // record.
            data::SuitouRec rec;
            data::SuitouLineToRec(l, rec);
            data::SuitouLine back;
            data::SuitouRecToLine(rec, back);
            return back;
        },
        {LGX_FIELD(kind), LGX_FIELD(code1), LGX_FIELD(code2), LGX_FIELD(code3), LGX_FIELD(date),
         LGX_FIELD(seqNo), LGX_FIELD(kouzaCode), LGX_FIELD(creditCode), LGX_FIELD(sourceCode),
         LGX_FIELD(quantity), LGX_FIELD(unit), LGX_FIELD(amount), LGX_FIELD(bikou),
         LGX_FIELD(cashFlg), LGX_FIELD(kouzaFlg), LGX_FIELD(jidouFlg), LGX_FIELD(kyuyoFlg),
         LGX_FIELD(revoFlg)}});

    // The pack name is empty here and absent from the field list, because ReadEntrySuiSub takes
    // the name from the packaging file by its code.
    ExpectRoundTrip(RecordLayout<data::SuitouSubLine>{
        "suisub",
        data::SuitouSubLine{0x0102, 0x01020304, "", 0x00019A2B, 1},
        [](const data::SuitouSubLine& sub) {
            // Zeroed first, because SubLineToSuiSubRec leaves byte 17 as it finds it.
            data::SuiSubRec rec{};
            // The line's date and number are arguments, not part of the sub line. This date is one
            // above the use-by date, so mixing up the two would show.
            data::SubLineToSuiSubRec(0x00019A2C, 0x0203, sub, rec);
            data::SuitouSubLine back;
            data::SuiSubRecToSubLine(rec, back);
            return back;
        },
        {LGX_FIELD(packCode), LGX_FIELD(containers), LGX_FIELD(useByDate), LGX_FIELD(doneFlg)}});

    ExpectRoundTrip(RecordLayout<data::BunkatRec>{
        "bunkat",
        data::BunkatRec{2, 0x0103, 0x0204, 0x0305, 0x0406, 0x00019A2B, 0x0507, 0x00019B3C,
                        -0x0102030A, 0x0608, 0x0709},
        [](const data::BunkatRec& rec) {
            data::BunkatBuf buf;
            data::PackBunkat(rec, buf);
            return data::UnpackBunkat(buf);
        },
        {LGX_FIELD(kind), LGX_FIELD(code1), LGX_FIELD(code2), LGX_FIELD(code3), LGX_FIELD(card),
         LGX_FIELD(useDate), LGX_FIELD(useSeqNo), LGX_FIELD(dueDate), LGX_FIELD(amount),
         LGX_FIELD(no), LGX_FIELD(count)}});

    // The name fills 20 bytes (6 + 14 spaces) and the folder 256 (8 + 248).
    ExpectRoundTrip(RecordLayout<data::KankyouRec>{
        "kankyou",
        data::KankyouRec{1, 7, 0x0101, "ab12", "家計簿" + std::string(14, ' '),
                         "old\\data" + std::string(248, ' ')},
        [](const data::KankyouRec& rec) {
            data::KankyouBuf buf;
            data::PackKankyou(rec, buf);
            return data::UnpackKankyou(buf);
        },
        {LGX_FIELD(current), LGX_FIELD(kakeiNo), LGX_FIELD(passFlg), LGX_FIELD(pass),
         LGX_FIELD(name), LGX_FIELD(folder)}});

    // Month 0x0104 is 260, no calendar month: the layout has to carry both bytes without a range
    // check.
    ExpectRoundTrip(RecordLayout<data::StartRec>{
        "start",
        data::StartRec{0x07D2, 0x07D3, 0x0104, 0x0205},
        [](const data::StartRec& rec) {
            data::StartBuf buf;
            data::PackStart(rec, buf);
            return data::UnpackStart(buf);
        },
        {LGX_FIELD(nendo), LGX_FIELD(year), LGX_FIELD(month), LGX_FIELD(day)}});

    ExpectRoundTrip(RecordLayout<data::KikanRec>{
        "kikan",
        data::KikanRec{0x07D2, 0x0103, 0x00019A2B, 0x00019B3C},
        [](const data::KikanRec& rec) {
            // The array has no initial value, so PackKikan must write each byte that
            // UnpackKikanRec reads.
            uint8_t buf[data::kKikanRecLen];
            data::PackKikan(rec, buf);
            return data::UnpackKikanRec(buf);
        },
        {LGX_FIELD(year), LGX_FIELD(month), LGX_FIELD(first), LGX_FIELD(last)}});

    // ZanCode and ZanBalance read one field each from the buffer; this struct joins them so that
    // the pair can be compared like the other records.
    struct Zan {
        int16_t code;
        int32_t balance;
    };
    ExpectRoundTrip(RecordLayout<Zan>{"zan",
                                      Zan{0x0102, -0x01020304},
                                      [](const Zan& z) {
                                          data::ZanBuf buf{};
                                          data::PackZan(z.code, z.balance, buf);
                                          return Zan{data::ZanCode(buf), data::ZanBalance(buf)};
                                      },
                                      {LGX_FIELD(code), LGX_FIELD(balance)}});
}

// The scans that show no text read the numbers alone: the texts stay as the
// caller left them.
TEST(RecordLayout, LineNumbersAloneLeaveTheTexts) {
    data::SuitouRec rec;
    data::SuitouLineToRec(lineSample(), rec);
    data::SuitouLine back;
    // Short unpadded marks, which no text read from the record could equal, since those come back
    // at full width.
    back.unit = "u";
    back.bikou = "b";
    data::SuitouRecToLine(rec, back, data::SuitouTexts::Skip);
    EXPECT_EQ(back.unit, "u");
    EXPECT_EQ(back.bikou, "b");
    // The amount lies behind the unit in the record (bytes 33 to 36 after 23 to 32), so skipping
    // the text must not shift what is read after it.
    EXPECT_EQ(back.amount, lineSample().amount);
    EXPECT_EQ(back.revoFlg, lineSample().revoFlg);
}

}  // namespace
}  // namespace recordlayouttest
