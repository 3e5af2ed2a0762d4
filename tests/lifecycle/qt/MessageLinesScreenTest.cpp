// Message boxes as a reader meets them: the program started on a test
// ledger with its own registrations, its boxes on the Qt backend. A box keeps
// the message as given, and draws it in lines that end between phrases, each
// inside the box, with a question's padded choices in one column.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "cashbook/frmSuitouG.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basSuitouFile.h"
#include "entry/frmSuitouSet.h"
#include "lifecycle/frmNendSime.h"
#include "platform/base/Date.h"
#include "platform/qt/MessageText.h"
#include "shell/basModalShow.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/ProgramScreen.h"

namespace messagelinestest {
namespace {

using qtui::testing::settle;

class MessageLines : public testsupport::ProgramScreen {
  protected:
    MessageLines() : ProgramScreen("message-lines") {}

    void SetUp() override {
        ProgramScreen::SetUp();
        writeText(ledger() / "nendo.ini", "[年度]\r\n年度=2002\r\n");
        writeText(ledger() / "suitou.ini", "[出納帳]\r\n表示=0\r\n入力モード=0\r\n");
    }

    // The drawn runs of the box's text, after checking that each lies
    // inside the text's area and that area inside the box.
    static QList<qtui::MessageText::Run> runsInside(QMessageBox* box) {
        auto* text = box->findChild<qtui::MessageText*>();
        EXPECT_NE(text, nullptr) << "the box draws its text by phrases";
        if (text == nullptr) return {};
        EXPECT_TRUE(text->isVisible());
        EXPECT_TRUE(box->rect().contains(text->geometry())) << "the text lies inside the box";
        const QFontMetrics metrics = text->fontMetrics();
        const QList<qtui::MessageText::Run> runs = text->drawnRuns();
        for (const auto& r : runs) {
            const QRect drawn(r.at, QSize(metrics.horizontalAdvance(r.text), metrics.height()));
            EXPECT_TRUE(text->contentsRect().contains(drawn))
                << r.text.toStdString() << " is cut: drawn " << drawn.right() << " of "
                << text->contentsRect().right();
        }
        return runs;
    }
};

bool blankChar(QChar c) {
    return c == QLatin1Char(' ') || c == QChar(0x3000);
}

QString withoutBlanks(QString s) {
    s.removeIf(blankChar);
    return s;
}

// A message with "|" where a reader allows a line to end, and the real
// texts' whereabouts; the box must break lines only there.
struct Case {
    const char* what;
    const char* marked;
};

const Case kMessages[] = {
    {"the entry card's card payment notice",
     "クレジットカード|支払いの|金額は|[クレジット|支払い明細]|ウィンドウで|入力を|おこないます。\n"
     "\n"
     "カード式|入力|ウィンドウで|[ＯＫ]を|クリック後、|[口座・|通帳]で|「食費」の|支出欄を|"
     "クリックして|ください。"},
    {"the entry card's card line notice",
     "[口座・|通帳]で|クレジット|支払いの|記入を|おこなう|場合は、|内訳の|項目を|記入して|"
     "ください。"},
    {"a year before the open one",
     "2002年度|データの|記入期間は|2002年4月1日から|2003年3月31日までです。\n"
     "\n"
     "それ以前の|年度の|記入を|行う|場合は|[設定]の|[他年度|呼出し]を|行って|ください。"},
};

TEST_F(MessageLines, LongMessagesBreakBetweenPhrasesInsideTheBox) {
    startOnCashBook();
    for (const Case& c : kMessages) {
        SCOPED_TRACE(c.what);
        const QString marked = QString::fromUtf8(c.marked);
        const QString message = QString(marked).remove(QLatin1Char('|'));
        const QStringList paragraphs = marked.split(QLatin1Char('\n'));
        bool seen = false;
        qtui::testing::whenModal<QMessageBox>([&](QMessageBox* box) {
            seen = true;
            EXPECT_EQ(box->text(), message) << "the box holds the message as given";
            const QList<qtui::MessageText::Run> runs = runsInside(box);
            QString drawn;
            std::set<int> lines;
            for (const auto& r : runs) lines.insert(r.at.y());
            // Each paragraph's runs, in order, take up its text; every run
            // after its first begins where a line may end.
            for (int p = 0; p < paragraphs.size(); ++p) {
                const QString& m = paragraphs[p];
                std::set<qsizetype> allowed;
                for (qsizetype i = 0, at = 0; i < m.size(); ++i)
                    if (m[i] == QLatin1Char('|'))
                        allowed.insert(at);
                    else
                        ++at;
                const QString plain = QString(m).remove(QLatin1Char('|'));
                qsizetype at = 0;
                bool first = true;
                for (const auto& r : runs) {
                    if (r.paragraph != p) continue;
                    while (at < plain.size() && blankChar(plain[at])) ++at;
                    EXPECT_TRUE(first || allowed.count(at) == 1)
                        << "a line begins inside a phrase: " << r.text.toStdString();
                    EXPECT_EQ(plain.mid(at, r.text.size()), r.text);
                    at += r.text.size();
                    first = false;
                }
                EXPECT_EQ(withoutBlanks(plain.mid(at)).toStdString(), "") << "text left undrawn";
            }
            EXPECT_GT(lines.size(), paragraphs.size()) << "the long message was not broken";
            box->buttons().value(0)->click();
        });
        shell::FncMsgBox(message.toStdString(), 64, "家計簿");
        EXPECT_TRUE(seen);
    }
    EXPECT_EQ(backend_->faults(), 0);
}

// The year-end question pads its three choices with ideographic blanks so
// that the arrows stand one under the other; drawn with the blanks' own
// widths they would not.
TEST_F(MessageLines, TheYearEndQuestionShowsItsChoicesInOneColumn) {
    // Next year's book, already begun.
    inLedger([] {
        data::gNendo = 2003;
        data::OpenSuitou();
        data::SuitouLine line;
        line.date = rt::DateSerial(2003, 4, 2);
        line.seqNo = 1;
        line.kind = 1;
        line.code1 = 1;
        line.amount = 1200;
        line.cashFlg = 1;
        data::WriteSuitou(line);
        data::CloseSuitou();
    });
    ASSERT_TRUE(std::filesystem::exists(ledger() / "suitou03.dat"));
    startOnCashBook();
    clickInWindow(book_->imgToolIcon(2));
    entry::frmSuitouSet& hub = entry::theSuitouSet();
    ASSERT_TRUE(hub.visible());
    bool asked = false;
    qtui::testing::whenModal<QWidget>([&](QWidget*) {
        lifecycle::frmNendSime& w = lifecycle::theNendSime();
        qtui::testing::whenModal<QMessageBox>([&](QMessageBox* box) {
            asked = true;
            const QString wide(QChar(0x3000));
            const QString cr = QStringLiteral("\r");
            EXPECT_EQ(box->text(),
                      "既に次年度のデータが存在します。" + cr + cr + cr +
                          "次年度に記入されているデータを残したまま" + cr +
                          "繰越し処理をおこなう場合" + wide.repeated(10) + " → [はい]" + cr + cr +
                          "次年度のデータを削除して、繰越し処理を" + cr + "おこなう場合" +
                          wide.repeated(19) + "→ [いいえ]" + cr + cr + "繰越し処理をやめる場合" +
                          cr + wide.repeated(27) + "→ [ｷｬﾝｾﾙ]" + cr + cr);
            std::set<int> arrows;
            int widestLead = 0;
            const QFontMetrics metrics = box->findChild<qtui::MessageText*>() != nullptr
                                             ? box->findChild<qtui::MessageText*>()->fontMetrics()
                                             : box->fontMetrics();
            std::string drawn;
            for (const auto& r : runsInside(box)) {
                drawn += std::to_string(r.at.x()) + "," + std::to_string(r.at.y()) + " " +
                         r.text.toStdString() + "\n";
                if (r.text.startsWith(QStringLiteral("→")))
                    arrows.insert(r.at.x());
                else if (r.text.contains(QStringLiteral("場合")))
                    widestLead = std::max(widestLead, r.at.x() + metrics.horizontalAdvance(r.text));
            }
            box->buttons().value(2)->click();  // キャンセル: nothing is carried over
            EXPECT_EQ(arrows.size(), 1u) << "the three arrows stand in one column:\n" << drawn;
            if (!arrows.empty()) {
                EXPECT_GT(*arrows.begin(), widestLead) << "the arrows stand clear of the words";
            }
        });
        clickInWindow(w.Btn(0));
        clickInWindow(w.Btn(1));
    });
    clickInWindow(hub.Btn(12));
    settle(100);
    EXPECT_TRUE(asked);
    EXPECT_EQ(data::gNendo, 2002);
    if (hub.loaded()) clickInWindow(hub.Btn(99));
    EXPECT_EQ(backend_->faults(), 0);
}

}  // namespace
}  // namespace messagelinestest
