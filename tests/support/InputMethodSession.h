// A real Japanese input method on a test desktop, as a Japanese user has one:
// fcitx5 with the anthy engine, reached through Qt's own fcitx plugin
// (QT_IM_MODULE=fcitx) over a private D-Bus session bus. The desktop fixture
// (WindowManagerSession) starts it on its X server when the test program asks
// for it or when LEDGRIX_TEST_INPUT_METHOD=1 is set; it must be up before the
// test program makes its QApplication, which then loads the plugin.
//
// Its settings, in a home of its own: the one input method group holds the
// US keyboard and anthy, Control+space switches between the two (the input
// method "on" and "off"), and the switch holds for every window of the
// program alike (as the Japanese input method of a Windows desktop does for
// the program's thread). Off is where it starts. Anthy, once on:
//  - romaji typed become a hiragana preedit in the field ("kaimono" gives
//    「かいもの」, "nn" a 「ん」), shown at the caret; BackSpace edits it;
//  - digits become full-width digits in the preedit (「１２００」), as the
//    Japanese input method of a Debian or Windows desktop gives them;
//  - space converts the preedit (「買物」); a second space goes to the next
//    candidate and shows the candidate list below the field;
//  - Return commits what the preedit shows; Escape takes a conversion back
//    to its kana, and a second Escape throws the preedit away;
//  - the first candidate of a reading is whatever the engine's dictionary
//    and learning put first: a test expects the text the input method
//    committed, never a word of its own.
// The engine learns in the session's home, never in the account's (see
// accounthome/AccountHome.cpp): LEDGRIX_TEST_ANTHY_PREFERS plants a learning
// there ("かいもの=買い物,しょくひ=食費"), so that a run can show that no test
// rests on a particular first candidate.
// With the input method off, or in a field that says it takes none
// (Qt::ImEnabled false), keys go to the program as they are typed.
//
// Every key goes to fcitx5 first, which answers over D-Bus in its own time:
// settle() (the fixture's quiet()) waits for those answers too, through a
// call on the plugin's own connection that fcitx5 answers only after the
// calls made before it.
#pragma once

#include <pwd.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QObject>
#include <QString>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

class InputMethodSession : private QObject {
  public:
    // Whether a test program, or the run, asks for the input method.
    static bool askedFor() {
        const char* v = std::getenv("LEDGRIX_TEST_INPUT_METHOD");
        return v != nullptr && std::string(v) == "1";
    }

    // Writes fcitx5's settings below dir: its home, its configuration and the
    // socket of the session bus.
    static void writeSettings(const std::filesystem::path& dir) {
        namespace fs = std::filesystem;
        const fs::path conf = dir / "config" / "fcitx5";
        fs::create_directories(conf / "conf");
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "cache");
        fs::create_directories(dir / "run");
        fs::permissions(dir / "run", fs::perms::owner_all, fs::perm_options::replace);
        std::ofstream(conf / "profile") << "[Groups/0]\n"
                                           "Name=Default\n"
                                           "Default Layout=us\n"
                                           "DefaultIM=anthy\n"
                                           "\n"
                                           "[Groups/0/Items/0]\n"
                                           "Name=keyboard-us\n"
                                           "Layout=\n"
                                           "\n"
                                           "[Groups/0/Items/1]\n"
                                           "Name=anthy\n"
                                           "Layout=\n"
                                           "\n"
                                           "[GroupOrder]\n"
                                           "0=Default\n";
        std::ofstream(conf / "config") << "[Hotkey/TriggerKeys]\n"
                                          "0=Control+space\n"
                                          "\n"
                                          "[Behavior]\n"
                                          "ActiveByDefault=False\n"
                                          "ShareInputState=All\n"
                                          "PreeditEnabledByDefault=True\n"
                                          "ShowInputMethodInformation=False\n";
        std::ofstream(conf / "conf" / "anthy.conf") << "[General]\n"
                                                       "RomajiHalfNumber=False\n"
                                                       "RomajiHalfSymbol=False\n"
                                                       "LearnOnManualCommit=False\n"
                                                       "LearnOnAutoCommit=False\n";
        plantLearning(dir);
    }

    // The learning LEDGRIX_TEST_ANTHY_PREFERS asks for, in anthy's own
    // history file below the session's home: each reading's word comes first.
    static void plantLearning(const std::filesystem::path& home) {
        const char* asked = std::getenv("LEDGRIX_TEST_ANTHY_PREFERS");
        if (asked == nullptr || *asked == '\0') return;
        namespace fs = std::filesystem;
        fs::create_directories(home / ".anthy");
        fs::permissions(home / ".anthy", fs::perms::owner_all, fs::perm_options::replace);
        std::ofstream history(home / ".anthy" / "last-record2_default.utf8");
        std::string pairs = asked;
        for (std::size_t from = 0; from <= pairs.size();) {
            std::size_t to = pairs.find(',', from);
            if (to == std::string::npos) to = pairs.size();
            const std::string pair = pairs.substr(from, to - from);
            if (const auto eq = pair.find('='); eq != std::string::npos)
                history << "ADD \"CAND_HISTORY\" S\"" << pair.substr(0, eq) << "\" S\""
                        << pair.substr(eq + 1) << "\"\n";
            from = to + 1;
        }
    }

    // What the account's own anthy learning folder holds (each file's name,
    // size and time of change), found as the engine finds it: from the
    // password database. The session compares it before and after a run.
    static std::string accountLearning() {
        namespace fs = std::filesystem;
        const passwd* account = ::getpwuid(::getuid());
        if (account == nullptr || account->pw_dir == nullptr) return "no account entry";
        const fs::path dir = fs::path(account->pw_dir) / ".anthy";
        std::error_code error;
        if (!fs::exists(dir, error)) return "no " + dir.string();
        std::string seen = dir.string() + ":";
        for (const fs::directory_entry& e : fs::directory_iterator(dir, error)) {
            std::error_code ignored;
            seen += " " + e.path().filename().string() + " " +
                    std::to_string(e.is_regular_file(ignored) ? e.file_size(ignored) : 0) + " " +
                    std::to_string(e.last_write_time(ignored).time_since_epoch().count());
        }
        return seen;
    }

    // The environment fcitx5 runs in, dir as writeSettings made it.
    static std::vector<std::string> environment(const std::filesystem::path& dir) {
        return {"HOME=" + dir.string(),
                "XDG_CONFIG_HOME=" + (dir / "config").string(),
                "XDG_DATA_HOME=" + (dir / "data").string(),
                "XDG_CACHE_HOME=" + (dir / "cache").string(),
                "XDG_RUNTIME_DIR=" + (dir / "run").string(),
                "DBUS_SESSION_BUS_ADDRESS=" + busAddress(dir),
                "LD_PRELOAD=" LEDGRIX_TEST_ACCOUNT_HOME};
    }
    static std::string busAddress(const std::filesystem::path& dir) {
        return "unix:path=" + (dir / "bus").string();
    }

    // Only fcitx5's parts the tests need: the X and D-Bus front ends, the
    // keyboard, anthy and the candidate list.
    static std::vector<std::string> command() {
        return {"fcitx5", "--disable", "all", "--enable",
                "xcb,dbus,dbusfrontend,keyboard,anthy,classicui"};
    }

    // Whether fcitx5 answers on the bus; asked before the program's
    // QApplication, which Qt's own D-Bus connections need, is made.
    static bool answers() {
        std::string out;
        if (FILE* p = ::popen("dbus-send --session --print-reply --dest=org.freedesktop.DBus "
                              "/org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "
                              "string:org.fcitx.Fcitx5 2>/dev/null",
                              "r")) {
            char buf[256];
            while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
            ::pclose(p);
        }
        return out.find("boolean true") != std::string::npos;
    }

    // Starts watching what the input method hands the program.
    void watch() {
        if (watching_) return;
        watching_ = true;
        QCoreApplication::instance()->installEventFilter(this);
    }

    // Returns once fcitx5 has answered every key the program has passed it:
    // the plugin's connection carries the keys, and fcitx5 answers the calls
    // on one connection in the order they came. Whether it answered.
    static bool answered() {
        QDBusConnection plugin(QStringLiteral("fcitx"));
        if (!plugin.isConnected()) return true;
        const QDBusMessage ping = QDBusMessage::createMethodCall(
            "org.fcitx.Fcitx5", "/controller", "org.freedesktop.DBus.Peer", "Ping");
        return plugin.call(ping, QDBus::Block, 60000).type() == QDBusMessage::ReplyMessage;
    }

    // Whether the input method is on (converting) for the field with the keys.
    static bool on() {
        const QDBusMessage call = QDBusMessage::createMethodCall(
            "org.fcitx.Fcitx5", "/controller", "org.fcitx.Fcitx.Controller1", "State");
        const QDBusReply<int> reply = QDBusConnection::sessionBus().call(call);
        return reply.isValid() && reply.value() == 2;
    }

    // Switches the input method off for the field it last held.
    static void deactivate() {
        QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            "org.fcitx.Fcitx5", "/controller", "org.fcitx.Fcitx.Controller1", "Deactivate"));
    }

    // Whether the input method holds a field of the program: one of its
    // input contexts has the keys.
    // Or, with none holding the keys just now (the input method lets a
    // field go while the window manager moves the keys between windows, and
    // takes it back with the next key), whether every window of the program
    // on the screen has its input context.
    static bool fieldHeld() {
        const QString listed = contexts();
        if (listed.contains(QStringLiteral("focus:1"))) return true;
        qsizetype windows = 0;
        for (const QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible() && (w->type() == Qt::Window || w->type() == Qt::Dialog)) ++windows;
        return windows > 0 && listed.count(QStringLiteral("IC [")) >= windows;
    }
    // The input contexts as the input method lists them.
    static QString contexts() {
        const QDBusMessage call = QDBusMessage::createMethodCall(
            "org.fcitx.Fcitx5", "/controller", "org.fcitx.Fcitx.Controller1", "DebugInfo");
        const QDBusReply<QString> reply = QDBusConnection::sessionBus().call(call);
        return reply.isValid() ? reply.value() : QString();
    }

    // Whether the object with the keys takes the input method's text.
    static bool focusTakesInputMethod() {
        QObject* focus = qGuiApp->focusObject();
        if (focus == nullptr) return false;
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QCoreApplication::sendEvent(focus, &query);
        return query.value(Qt::ImEnabled).toBool();
    }

    // What the input method has handed the program since forget(): the
    // preedit it shows now, and the text it has committed, in order.
    QString preedit;
    QString committed;
    // How many compositions events came since forget().
    int events = 0;
    void forget() {
        preedit.clear();
        committed.clear();
        events = 0;
    }

  private:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::InputMethod) return false;
        const auto* im = static_cast<QInputMethodEvent*>(e);
        ++events;
        committed += im->commitString();
        preedit = im->preeditString();
        return false;
    }
    bool watching_ = false;
};

}  // namespace testsupport
