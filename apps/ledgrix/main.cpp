// The ledger program as a desktop application: the host that creates the
// automation class, starts it in the mode the command line asks for and runs
// until the class reports the end of its run.
//
//   ledgrix                               normal start (MainShow)
//   ledgrix --backup                      the backup and recovery window alone
//   ledgrix --convert "<folder> , <digit>"  take over an older version's data
//   ledgrix --help                        the options
//   ledgrix --version                     the version
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "apps/ledgrix/Display.h"
#include "apps/ledgrix/Subsystems.h"
#include "platform/forms/Runtime.h"
#include "platform/sys/Bus.h"
#include "platform/sys/StartHeap.h"
#include "shell/basMain.h"
#include "shell/clsKakeibo.h"

#ifdef LEDGRIX_WITH_QT
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include "apps/ledgrix/ProgramIcon.h"
#include "platform/qt/EventLoop.h"
#include "platform/qt/ImageFiles.h"
#include "platform/qt/KeysAhead.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/SessionBus.h"
#endif

namespace {

// What a later start of the program broadcasts as it hands over (wParam).
constexpr std::int32_t kSecondStart = 3;

#ifdef LEDGRIX_WITH_QT
// The start is over once its first window has been painted: the heap then
// goes back to the allocator's own settings, and pictures named ahead are
// decoded on a thread from then on.
class StartEnd : public QObject {
  public:
    StartEnd() { qApp->installEventFilter(this); }

    bool eventFilter(QObject* target, QEvent* e) override {
        if (!seen_ && e->type() == QEvent::Paint && target->isWidgetType()) {
            seen_ = true;
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [] {
                sys::LeaveStartHeap();
                qtui::holdDecodingAhead(false);
            });
        }
        return false;
    }

  private:
    bool seen_ = false;
};
#endif

enum class Mode { Main, Backup, Convert, Help, Version, Usage };

constexpr const char* kOptions =
    "使い方: ledgrix [--backup | --convert \"<フォルダ> , <バージョン>\"]\n"
    "  （なし）    家計簿選択画面、または現在の家計簿を開きます\n"
    "  --backup    バックアップ／リカバリ画面だけを開きます\n"
    "  --convert \"<フォルダ> , <バージョン>\"\n"
    "              旧バージョンのインストールフォルダからデータを引き継ぎます\n"
    "  --help      この一覧を表示して終了します\n"
    "  --version   バージョンを表示して終了します\n"
    "環境変数:\n"
    "  LEDGRIX_ROOT       データの保存先（設定がなければホームフォルダ）\n"
    "  LEDGRIX_PRINT_DIR  印刷をこのフォルダの PDF ファイルにします\n";

struct Command {
    Mode mode = Mode::Usage;
    std::string convertText;
    std::string error;  // why the command line was refused
};

Command parse(int argc, char** argv) {
    Command c;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            c.mode = Mode::Help;
            return c;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            c.mode = Mode::Version;
            return c;
        }
    }
    if (argc == 1) {
        c.mode = Mode::Main;
    } else if (std::strcmp(argv[1], "--backup") == 0) {
        c.mode = argc == 2 ? Mode::Backup : Mode::Usage;
        if (argc > 2) c.error = std::string("余分な引数があります: ") + argv[2];
    } else if (std::strcmp(argv[1], "--convert") == 0) {
        if (argc == 3) {
            c.mode = Mode::Convert;
            c.convertText = argv[2];
        } else if (argc == 2) {
            c.error = "--convert には \"<フォルダ> , <バージョン>\" が要ります";
        } else {
            c.error = std::string("余分な引数があります: ") + argv[3];
        }
    } else if (argv[1][0] == '-') {
        c.error = std::string("知らないオプションです: ") + argv[1];
    } else {
        c.error = std::string("余分な引数があります: ") + argv[1];
    }
    return c;
}

// Starts the run; returns true when it has already ended.
bool start(shell::clsKakeibo& kakeibo, Command& command) {
    switch (command.mode) {
        case Mode::Main:
            kakeibo.MainShow();
            break;
        case Mode::Backup:
            kakeibo.BackUpShow();
            break;
        case Mode::Convert:
            kakeibo.ConvertStart(command.convertText);
            return true;
        case Mode::Help:
        case Mode::Version:
        case Mode::Usage:
            return true;
    }
    return kakeibo.ended();
}

}  // namespace

int main(int argc, char** argv) {
    Command command = parse(argc, argv);
    if (command.mode == Mode::Help) {
        std::fputs(kOptions, stdout);
        return 0;
    }
    if (command.mode == Mode::Version) {
        std::fputs("ledgrix " LEDGRIX_VERSION "\n", stdout);
        return 0;
    }
    if (command.mode == Mode::Usage) {
        std::fprintf(stderr, "ledgrix: %s\n", command.error.c_str());
        std::fputs(kOptions, stderr);
        return 2;
    }
#ifdef LEDGRIX_WITH_QT
    sys::PrepareStartHeap();
    // The window manager finds the menu entry, and with it the icon, by the
    // windows' class (StartupWMClass) and, under Wayland, the desktop file's name.
    QApplication::setApplicationName(QStringLiteral("ledgrix"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.ledgrix.Ledgrix"));
    qtui::UseQtEventLoop();
    qtui::KeepOffAnAbsentSessionBus();
    qtui::askInputMethodsInOrder();
    std::optional<ledgrix::DisplayGuard> guard(std::in_place, "ledgrix");
    QApplication app(argc, argv);
    guard.reset();
    sys::EnterStartHeap();
    qtui::holdDecodingAhead(true);
    StartEnd startEnd;
    ledgrix::UseProgramIcon("ledgrix");
    // The running copy answers a second start's call, so that the second can
    // leave quietly, and can tell a copy that hangs from one that runs.
    sys::SocketBus bus;
    sys::setBus(&bus);
    struct Unset {
        ~Unset() { sys::setBus(nullptr); }
    } unset;
    qtui::QtBackend backend;
    // A later start hands over to this copy, which comes to the front.
    const sys::MessageId handOver = sys::registerMessage("NUBKAKEI_MESSAGE");
    const bool listening = bus.listen([&backend, handOver](const sys::BusMessage& m) {
        if (m.id == handOver && m.wParam == kSecondStart) backend.comeToFront();
    });
    if (listening) backend.watchBus(bus);
    // A logout or shutdown closes the windows as their close boxes do.
    backend.endSessionOnSignals();
    ledgrix::RegisterSubsystems();
    shell::clsKakeibo kakeibo;
    auto finish = [] { forms::runtime().end(); };
    kakeibo.KakeiboEnd.connect(finish);
    kakeibo.BackupEnd.connect(finish);
    // A start-up that stopped on an error has told the user; the code tells the
    // caller, and the terminal why a take-over replaced nothing, since its
    // boxes close on the same "終了しました" whatever became of it.
    if (start(kakeibo, command)) {
        if (!shell::StartFailed()) return 0;
        if (const std::string why = shell::TakeOverFailure(); !why.empty())
            std::fprintf(stderr, "ledgrix: データを引き継ぎませんでした: %s\n", why.c_str());
        return 1;
    }
    bus.answerFromLoop();
    // A run that meets a file it cannot use ends its process on the spot,
    // with code 1 (data::SubBtrError): one that comes back here ended well.
    backend.exec();
    return 0;
#else
    (void)start;
    std::fprintf(stderr, "ledgrix: この環境には画面の部品（Qt）がありません。\n");
    return 1;
#endif
}
