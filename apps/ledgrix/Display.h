#pragma once
// The window system the programs would use, not there. The toolkit then
// prints its own lines in English and ends the process with an abort; the
// programs say so in one Japanese line and leave with an error code instead.
// Which platform is meant (a list to try in turn, a display named or taken
// by default) is the toolkit's to decide: the programs only catch its failure.
#include <cstdlib>
#include <string>

#ifdef LEDGRIX_WITH_QT
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <utility>
#include <vector>
#endif

namespace ledgrix {

// The line a program without a display prints before it leaves.
inline std::string NoDisplayLine(const char* program) {
    return std::string(program) +
           ": 画面（ディスプレイ）に接続できません。DISPLAY を確かめてから起動してください。\n";
}

#ifdef LEDGRIX_WITH_QT
// Held while the application object is made, which is when the toolkit
// connects to the display. A display that is named but not there (or a
// platform whose plugin is missing) ends the toolkit with a fatal message:
// the program then prints its own line and leaves with code 1. What the
// toolkit says on the way is kept back, and passed on once the connection
// stands.
class DisplayGuard {
  public:
    explicit DisplayGuard(const char* program) {
        program_ = program;
        held().clear();
        previous_ = qInstallMessageHandler(&DisplayGuard::onMessage);
    }
    ~DisplayGuard() {
        qInstallMessageHandler(previous_);
        std::vector<std::pair<QtMsgType, QString>> lines;
        std::swap(lines, held());
        for (const auto& [type, text] : lines) {
            if (previous_ != nullptr) {
                previous_(type, QMessageLogContext(), text);
            } else {
                std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
            }
        }
    }
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

  private:
    static std::vector<std::pair<QtMsgType, QString>>& held() {
        static std::vector<std::pair<QtMsgType, QString>> lines;
        return lines;
    }
    static void onMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtFatalMsg) {
            held().emplace_back(type, text);
            return;
        }
        std::fputs(NoDisplayLine(program_).c_str(), stderr);
        std::fflush(stderr);
        // The toolkit is half made: nothing of it may run on the way out.
        std::_Exit(1);
    }

    static inline const char* program_ = "";
    QtMessageHandler previous_ = nullptr;
};
#endif

}  // namespace ledgrix
