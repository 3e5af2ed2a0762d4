// The utility program as a desktop application: the host that creates the
// utility's automation class, shows the menu or the first-use screen and runs
// until the shown window closes.
//
//   auxbox            the utility menu (MainShow)
//   auxbox --first    the first-use screen (MainShowFirst)
//   auxbox --help     the options
//   auxbox --version  the version
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "apps/ledgrix/Display.h"
#include "apps/ledgrix/Subsystems.h"
#include "platform/forms/Runtime.h"
#include "platform/sys/Bus.h"
#include "utility/Utility.h"
#include "utility/basUtility.h"
#include "utility/clsUtility.h"

#ifdef LEDGRIX_WITH_QT
#include <QApplication>

#include "apps/ledgrix/ProgramIcon.h"
#include "platform/qt/EventLoop.h"
#include "platform/qt/KeysAhead.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/SessionBus.h"
#endif

namespace {

// What a later start of the program broadcasts as it hands over (wParam).
constexpr std::int32_t kSecondStart = 3;

constexpr const char* kOptions =
    "使い方: auxbox [--first]\n"
    "  （なし）    ユーティリティのメニューを開きます\n"
    "  --first     はじめて使うときの画面を開きます\n"
    "  --help      この一覧を表示して終了します\n"
    "  --version   バージョンを表示して終了します\n"
    "環境変数:\n"
    "  LEDGRIX_ROOT       データの保存先（設定がなければホームフォルダ）\n"
    "  LEDGRIX_PRINT_DIR  印刷をこのフォルダの PDF ファイルにします\n";

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kOptions, stdout);
            return 0;
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("auxbox " LEDGRIX_VERSION "\n", stdout);
            return 0;
        }
    }
    const bool first = argc == 2 && std::strcmp(argv[1], "--first") == 0;
    if (argc > 2 || (argc == 2 && !first)) {
        const char* wrong = argc > 2 && std::strcmp(argv[1], "--first") == 0 ? argv[2] : argv[1];
        std::fprintf(stderr, "auxbox: %s: %s\n",
                     wrong[0] == '-' ? "知らないオプションです" : "余分な引数があります", wrong);
        std::fputs(kOptions, stderr);
        return 2;
    }
#ifdef LEDGRIX_WITH_QT
    // The class of the windows and the desktop file's name match the menu
    // entry, so that the window manager shows its icon.
    QApplication::setApplicationName(QStringLiteral("auxbox"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.ledgrix.Auxbox"));
    qtui::UseQtEventLoop();
    qtui::KeepOffAnAbsentSessionBus();
    qtui::askInputMethodsInOrder();
    std::optional<ledgrix::DisplayGuard> guard(std::in_place, "auxbox");
    QApplication app(argc, argv);
    guard.reset();
    ledgrix::UseProgramIcon("auxbox");
    // The running copy answers a second start's call, so that the second can
    // leave quietly, and can tell a copy that hangs from one that runs. The
    // ledger's copies listen elsewhere: their answer is not this program's.
    sys::SocketBus bus(sys::SocketBus::defaultFolder() + "auxbox/");
    sys::setBus(&bus);
    struct Unset {
        ~Unset() { sys::setBus(nullptr); }
    } unset;
    qtui::QtBackend backend;
    // A later start hands over to this copy, which comes to the front.
    const sys::MessageId handOver = sys::registerMessage("AUXBOX_MESSAGE");
    const bool listening = bus.listen([&backend, handOver](const sys::BusMessage& m) {
        if (m.id == handOver && m.wParam == kSecondStart) backend.comeToFront();
    });
    if (listening) backend.watchBus(bus);
    // A logout or shutdown closes the windows as their close boxes do.
    backend.endSessionOnSignals();
    ledgrix::RegisterSubsystems();
    utility::RegisterUtility();
    utility::clsUtility utility;
    utility.UtilityEnd.connect([] { forms::runtime().end(); });
    // A second copy leaves without a word: the first one is already on screen.
    // A start refused otherwise has told the user; the code tells the caller.
    if (!(first ? utility.MainShowFirst() : utility.MainShow()))
        return utility::UtilityStartFailed() ? 1 : 0;
    bus.answerFromLoop();
    backend.exec();
    return 0;
#else
    std::fprintf(stderr, "auxbox: この環境には画面の部品（Qt）がありません。\n");
    return 1;
#endif
}
