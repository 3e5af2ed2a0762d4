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
//
// LEDGRIX_TEST_INPUT_METHOD=ibus runs the same desktop with ibus instead:
// ibus-daemon with the anthy engine, reached through Qt's own ibus plugin
// (QT_IM_MODULE=ibus), on its own bus, with its settings in the session's
// home (GSettings' keyfile backend) and its address file there too. The
// user's engines are the US keyboard and anthy, and ibus shares the engine
// among every input context: "on" is anthy in its Hiragana mode, "off" the
// keyboard engine (where it starts) or anthy switched to Latin by its own
// on/off keys, to which Control+space is added. What the keys do once on is
// the same. The session takes ibus's panel role on that bus, the one
// documented place where an engine reports its input mode, where a switch of
// it is asked for and from which the user picks the engine.
#pragma once

#include <pwd.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QWindow>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

class InputMethodSession : private QObject {
  public:
    // Whether a test program, or the run, asks for the input method.
    static bool askedFor() {
        const char* v = std::getenv("LEDGRIX_TEST_INPUT_METHOD");
        return v != nullptr &&
               (std::string(v) == "1" || std::string(v) == "fcitx5" || std::string(v) == "ibus");
    }
    // Which input method the session runs: fcitx5 unless the run asks for ibus.
    static bool ibus() {
        const char* v = std::getenv("LEDGRIX_TEST_INPUT_METHOD");
        return v != nullptr && std::string(v) == "ibus";
    }
    static const char* name() { return ibus() ? "ibus" : "fcitx5"; }
    // What a machine needs to run it.
    static const char* packages() {
        return ibus() ? "ibus, ibus-anthy, python3-gi, gir1.2-ibus-1.0, libglib2.0-bin, dbus"
                      : "fcitx5, fcitx5-anthy, fcitx5-frontend-qt6, dbus";
    }
    // The name Qt loads its plugin by.
    static const char* qtModule() { return ibus() ? "ibus" : "fcitx"; }

    // fcitx5's engine: anthy, or another installed one named by
    // LEDGRIX_TEST_IM_ENGINE for a run by hand (mozc's server will not run
    // as root).
    static std::string engine() {
        const char* e = std::getenv("LEDGRIX_TEST_IM_ENGINE");
        return e != nullptr && *e != 0 ? e : "anthy";
    }
    // Writes the input method's settings below dir: its home, its
    // configuration and the socket of the session bus.
    static void writeSettings(const std::filesystem::path& dir) {
        if (ibus()) {
            writeIBusSettings(dir);
            return;
        }
        namespace fs = std::filesystem;
        const fs::path conf = dir / "config" / "fcitx5";
        fs::create_directories(conf / "conf");
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "cache");
        fs::create_directories(dir / "run");
        fs::permissions(dir / "run", fs::perms::owner_all, fs::perm_options::replace);
        const std::string im = engine();
        std::ofstream(conf / "profile") << "[Groups/0]\n"
                                           "Name=Default\n"
                                           "Default Layout=us\n"
                                           "DefaultIM="
                                        << im
                                        << "\n"
                                           "\n"
                                           "[Groups/0/Items/0]\n"
                                           "Name=keyboard-us\n"
                                           "Layout=\n"
                                           "\n"
                                           "[Groups/0/Items/1]\n"
                                           "Name="
                                        << im
                                        << "\n"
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

    // ibus's and anthy's settings, in GSettings' keyfile below dir. Anthy
    // starts in Hiragana with full-width digits and signs, and its on/off
    // keys get Control+space beside its own: the whole key table is anthy's
    // default as its schema gives it, read from the schema alone.
    static void writeIBusSettings(const std::filesystem::path& dir) {
        namespace fs = std::filesystem;
        for (const char* sub : {"config/glib-2.0/settings", "data", "cache"})
            fs::create_directories(dir / sub);
        fs::create_directories(dir / "run");
        fs::permissions(dir / "run", fs::perms::owner_all, fs::perm_options::replace);
        std::string keys;
        if (FILE* p = ::popen("GSETTINGS_BACKEND=memory gsettings get "
                              "org.freedesktop.ibus.engine.anthy.shortcut default 2>/dev/null",
                              "r")) {
            char buf[4096];
            while (std::fgets(buf, sizeof buf, p) != nullptr) keys += buf;
            ::pclose(p);
        }
        const std::string own = "'on_off': <['Zenkaku_Hankaku', 'Ctrl+J'";
        if (const auto at = keys.find(own); at != std::string::npos)
            keys.insert(at + own.size(), ", 'Ctrl+space'");
        while (!keys.empty() && (keys.back() == '\n' || keys.back() == '\r')) keys.pop_back();
        std::ofstream settings(dir / "config" / "glib-2.0" / "settings" / "keyfile");
        settings << "[org/freedesktop/ibus/general]\n"
                    "use-global-engine=true\n"
                    "\n"
                    "[org/freedesktop/ibus/engine/anthy/common]\n"
                    "input-mode=0\n"
                    "half-width-number=false\n"
                    "half-width-symbol=false\n"
                    "half-width-space=false\n";
        if (!keys.empty())
            settings << "\n[org/freedesktop/ibus/engine/anthy/shortcut]\ndefault=" << keys << "\n";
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
        std::vector<std::string> own = {"HOME=" + dir.string(),
                                        "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                        "XDG_DATA_HOME=" + (dir / "data").string(),
                                        "XDG_CACHE_HOME=" + (dir / "cache").string(),
                                        "XDG_RUNTIME_DIR=" + (dir / "run").string(),
                                        "DBUS_SESSION_BUS_ADDRESS=" + busAddress(dir),
                                        "LD_PRELOAD=" LEDGRIX_TEST_ACCOUNT_HOME};
        if (ibus()) {
            // anthy's engine is a python3 program found on PATH: the
            // system's, never one the account put first.
            own.insert(own.end(), {"GSETTINGS_BACKEND=keyfile",
                                   "IBUS_ADDRESS_FILE=" + addressFile(dir).string(),
                                   "PATH=/usr/sbin:/usr/bin:/sbin:/bin",
                                   "PYTHONPATH=", "PYTHONHOME=", "PYTHONSTARTUP="});
        }
        return own;
    }
    // Where ibus-daemon writes the address of its bus, and the program's
    // plugin reads it.
    static std::filesystem::path addressFile(const std::filesystem::path& dir) {
        return dir / "ibus-address";
    }
    static std::string busAddress(const std::filesystem::path& dir) {
        return "unix:path=" + (dir / "bus").string();
    }

    // Only fcitx5's parts the tests need: the X and D-Bus front ends, the
    // keyboard, anthy and the candidate list.
    // Of ibus, the daemon alone: no panel, configuration program or emoji
    // window of its own. Its bus is a socket in dir: the one it makes of its
    // own, below the cache folder, is named past the length a socket's name
    // may have when the test's scratch folder lies deep.
    static std::vector<std::string> command(const std::filesystem::path& dir) {
        if (ibus())
            return {"ibus-daemon",
                    "--panel=disable",
                    "--emoji-extension=disable",
                    "--config=disable",
                    "--cache=none",
                    "--address=unix:path=" + (dir / "ibus").string()};
        return {"fcitx5", "--disable", "all", "--enable",
                "xcb,dbus,dbusfrontend,keyboard," + engine() + ",classicui"};
    }

    // Whether the input method answers on its bus; asked before the
    // program's QApplication, which Qt's own D-Bus connections need, is
    // made. ibus is asked to make anthy its engine, which it does once it
    // has read its engines and anthy's has started, and then the keyboard:
    // off, where it starts.
    static bool answers(const std::filesystem::path& dir) {
        if (ibus()) {
            const std::string address = ibusAddress(addressFile(dir));
            const auto engine = [&address](const char* name) {
                return shell("dbus-send --address='" + address +
                             "' --print-reply --dest=org.freedesktop.IBus /org/freedesktop/IBus "
                             "org.freedesktop.IBus.SetGlobalEngine string:" +
                             std::string(name) + " 2>&1")
                           .find("method return") != std::string::npos;
            };
            return !address.empty() && engine(kJapaneseEngine) && engine(kKeyboardEngine);
        }
        return shell(
                   "dbus-send --session --print-reply --dest=org.freedesktop.DBus "
                   "/org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "
                   "string:org.fcitx.Fcitx5 2>/dev/null")
                   .find("boolean true") != std::string::npos;
    }
    static std::string shell(const std::string& line) {
        std::string out;
        if (FILE* p = ::popen(line.c_str(), "r")) {
            char buf[256];
            while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
            ::pclose(p);
        }
        return out;
    }
    // The address ibus-daemon wrote into its address file, or "".
    static std::string ibusAddress(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("IBUS_ADDRESS=", 0) == 0) return line.substr(13);
        return {};
    }

    // Starts watching what the input method hands the program.
    void watch() {
        if (watching_) return;
        watching_ = true;
        QCoreApplication::instance()->installEventFilter(this);
        // Qt tells the input method of each new focus object (and of the
        // same one told again): the plugin then ends the composition.
        if (qGuiApp != nullptr)
            QObject::connect(qGuiApp, &QGuiApplication::focusObjectChanged, this,
                             [this](QObject* object) {
                                 if (object != nullptr)
                                     note(object, QStringLiteral("told to the input method as "
                                                                 "the focus object"));
                             });
    }

    // Returns once fcitx5 has answered every key the program has passed it:
    // the plugin's connection carries the keys, and fcitx5 answers the calls
    // on one connection in the order they came. Whether it answered.
    // ibus answers the plugin's keys as its engine answers them, in the
    // order they came, so a key of no effect (the release of a key no
    // keyboard has) sent after them on the same input context is answered
    // after every one of them.
    static bool answered() {
        if (ibus()) return ibusAnswered();
        QDBusConnection plugin(QStringLiteral("fcitx"));
        if (!plugin.isConnected()) return true;
        const QDBusMessage ping = QDBusMessage::createMethodCall(
            "org.fcitx.Fcitx5", "/controller", "org.freedesktop.DBus.Peer", "Ping");
        return plugin.call(ping, QDBus::Block, 60000).type() == QDBusMessage::ReplyMessage;
    }

    // Whether the input method is on (converting) for the field with the keys.
    static bool on() {
        if (ibus()) return IBusPanel::get().engine() == kJapaneseEngine && IBusPanel::get().on();
        const QDBusMessage call = QDBusMessage::createMethodCall(
            "org.fcitx.Fcitx5", "/controller", "org.fcitx.Fcitx.Controller1", "State");
        const QDBusReply<int> reply = QDBusConnection::sessionBus().call(call);
        return reply.isValid() && reply.value() == 2;
    }

    // Switches the input method off for the field it last held. Under ibus
    // the user picks the keyboard engine from the panel, anthy left in
    // Hiragana for the next time it is picked.
    static void deactivate() {
        if (ibus()) {
            IBusPanel& panel = IBusPanel::get();
            if (panel.engine() == kJapaneseEngine && !panel.on())
                panel.activate(QStringLiteral("InputMode.Hiragana"));
            panel.setEngine(kKeyboardEngine);
            return;
        }
        QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            "org.fcitx.Fcitx5", "/controller", "org.fcitx.Fcitx.Controller1", "Deactivate"));
    }

    // ibus's engine the user picks from the panel: anthy for on, the
    // keyboard for off.
    static void pickEngine(bool on) {
        if (!on) {
            deactivate();
            return;
        }
        IBusPanel& panel = IBusPanel::get();
        if (panel.engine() != kJapaneseEngine) panel.setEngine(kJapaneseEngine);
    }

    // Whether the input method holds the field with the keys: every window
    // of the program that has had the keys has its input context. Qt's fcitx
    // plugin makes a window's context, a few calls to fcitx5 after the window
    // first gets the keys, and keeps it while the window lives, shown or
    // hidden; a key typed before then goes past the input method. A context
    // that has the keys is no sign: it may be the last window's still, fcitx5
    // not yet told of the move, while the new window's is still being made.
    // Before any window is counted, one of its contexts having the keys.
    // Under ibus the program has one input context, made with its plugin,
    // which holds the field with the keys while the program has the focus.
    static bool fieldHeld() {
        if (ibus()) return !ibusProgramContext().isEmpty();
        const QString listed = contexts();
        std::vector<QPointer<QWindow>>& had = windowsThatHadTheKeys();
        std::erase_if(had, [](const QPointer<QWindow>& w) { return w.isNull(); });
        if (had.empty()) return listed.contains(QStringLiteral("focus:1"));
        return listed.count(QStringLiteral("IC [")) >= std::ssize(had);
    }
    // Counts from now on the windows of the program that get the keys. Once
    // the application is made, before it shows a window.
    static void countWindowsThatGetTheKeys() {
        static QPointer<QGuiApplication> countingIn;
        if (qGuiApp == nullptr || countingIn == qGuiApp) return;
        countingIn = qGuiApp;
        windowsThatHadTheKeys().clear();
        const auto had = [](QWindow* w) {
            std::vector<QPointer<QWindow>>& all = windowsThatHadTheKeys();
            if (w != nullptr && std::find(all.begin(), all.end(), w) == all.end())
                all.emplace_back(w);
        };
        had(qGuiApp->focusWindow());
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, had);
    }
    // The input contexts as the input method lists them.
    static QString contexts() {
        if (ibus())
            return QStringLiteral("ibus: the input context with the keys: ") +
                   (ibusContext().isEmpty() ? QStringLiteral("none") : ibusContext()) +
                   (ibusProgramContext().isEmpty() ? QStringLiteral(" (not the program's)")
                                                   : QString()) +
                   QStringLiteral(", anthy's input mode: ") + IBusPanel::get().mode();
        const QDBusMessage call = QDBusMessage::createMethodCall(
            "org.fcitx.Fcitx5", "/controller", "org.fcitx.Fcitx.Controller1", "DebugInfo");
        const QDBusReply<QString> reply = QDBusConnection::sessionBus().call(call);
        return reply.isValid() ? reply.value() : QString();
    }

    // The input context with the keys, as ibus names it to the plugin's
    // connection, or "" when none has them.
    static QString ibusContext() {
        QDBusConnection plugin(QStringLiteral("QIBusProxy"));
        if (!plugin.isConnected()) return {};
        const QDBusReply<QDBusObjectPath> current = plugin.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.IBus"), QStringLiteral("/org/freedesktop/IBus"),
            QStringLiteral("org.freedesktop.IBus"), QStringLiteral("CurrentInputContext")));
        return current.isValid() ? current.value().path() : QString();
    }
    // A key of no effect (the release of a key no keyboard has) on the input
    // context: ibus answers a context's keys in the order they came, as its
    // engine answers them, and only to the connection that made the context.
    static bool ibusProbe(const QString& context, int timeoutMs) {
        QDBusConnection plugin(QStringLiteral("QIBusProxy"));
        constexpr quint32 kVoidSymbol = 0xFFFFFF;
        constexpr quint32 kRelease = 1U << 30;
        QDBusMessage probe = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.IBus"), context,
            QStringLiteral("org.freedesktop.IBus.InputContext"), QStringLiteral("ProcessKeyEvent"));
        probe << kVoidSymbol << quint32(0) << kRelease;
        return plugin.call(probe, QDBus::Block, timeoutMs).type() == QDBusMessage::ReplyMessage;
    }
    // The input context with the keys when it is the program's, or "". With
    // no client's context holding the keys, ibus gives them to one of its
    // own, which answers no client: a context that has answered a probe is
    // the program's, one that has not in the longest time an answer takes
    // is not.
    static QString ibusProgramContext() {
        static QString ours, theirs;
        const QString current = ibusContext();
        if (current.isEmpty() || current == theirs) return {};
        if (current == ours) return current;
        constexpr int kLongestAnswerMs = 15000;
        if (ibusProbe(current, kLongestAnswerMs)) return ours = current;
        theirs = current;
        return {};
    }
    static bool ibusAnswered() {
        // The plugin makes its input context again, on a new connection of
        // the same name, a while after the program's start; each ask is
        // short, and asked again of the context that has the keys once the
        // program has run its timers.
        constexpr int kAskMs = 3000;
        constexpr int kLongestMs = 60000;
        QElapsedTimer waited;
        waited.start();
        do {
            const QString context = ibusProgramContext();
            if (context.isEmpty()) return true;
            if (ibusProbe(context, kAskMs)) return true;
            QElapsedTimer pumped;
            pumped.start();
            while (pumped.elapsed() < 200)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        } while (waited.elapsed() < kLongestMs);
        return false;
    }

    // The engines the session's ibus user has: the first, where ibus starts,
    // is off.
    static constexpr const char* kKeyboardEngine = "xkb:us::eng";
    static constexpr const char* kJapaneseEngine = "anthy";

    // ibus's panel, as far as the tests need one: it is told each engine's
    // properties and their changes (anthy's input mode among them), and asks
    // the engine of the input context with the keys to switch one. It
    // registers on ibus's bus as the program's QApplication is made, before
    // the program's plugin makes its input context, so that it hears the
    // engine's properties from the start.
    class IBusPanel : public QDBusVirtualObject {
      public:
        static IBusPanel& get() {
            static IBusPanel* panel = new IBusPanel;
            return *panel;
        }
        // Anthy starts in Hiragana: on until it says otherwise.
        bool on() const {
            const int m = mode_.load();
            return m != kLatin && m != kWideLatin;
        }
        // The engine every input context shares, "" when ibus names none.
        QString engine() {
            QDBusMessage get = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.IBus"), QStringLiteral("/org/freedesktop/IBus"),
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
            get << QStringLiteral("org.freedesktop.IBus") << QStringLiteral("GlobalEngine");
            const QDBusMessage reply = connection_.call(get);
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                return {};
            QVariant v = reply.arguments().at(0);
            while (v.userType() == qMetaTypeId<QDBusVariant>())
                v = v.value<QDBusVariant>().variant();
            if (v.userType() != qMetaTypeId<QDBusArgument>()) return {};
            const QDBusArgument desc = v.value<QDBusArgument>();
            QString type, name;
            QVariantMap attachments;
            desc.beginStructure();
            desc >> type >> attachments >> name;
            desc.endStructure();
            return name;
        }
        // The engine the user picks from the panel's menu, for every input
        // context.
        void setEngine(const QString& name) {
            connection_.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.IBus"),
                                                            QStringLiteral("/org/freedesktop/IBus"),
                                                            QStringLiteral("org.freedesktop.IBus"),
                                                            QStringLiteral("SetGlobalEngine"))
                             << name);
        }
        QString mode() const {
            static const char* const names[] = {"Hiragana", "Katakana", "HalfWidthKatakana",
                                                "Latin", "WideLatin"};
            const int m = mode_.load();
            return m == kUnknown ? QStringLiteral("not told") : QString::fromLatin1(names[m]);
        }
        void activate(const QString& property) {
            QDBusMessage ask = QDBusMessage::createSignal(
                QStringLiteral("/org/freedesktop/IBus/Panel"),
                QStringLiteral("org.freedesktop.IBus.Panel"), QStringLiteral("PropertyActivate"));
            ask << property << quint32(1);
            connection_.send(ask);
        }
        bool registered() const { return registered_; }

        QString introspect(const QString&) const override {
            return QStringLiteral(
                "<interface name=\"org.freedesktop.IBus.Panel\">"
                "<method name=\"RegisterProperties\"><arg type=\"v\" direction=\"in\"/></method>"
                "<method name=\"UpdateProperty\"><arg type=\"v\" direction=\"in\"/></method>"
                "<signal name=\"PropertyActivate\"><arg type=\"s\"/><arg type=\"u\"/></signal>"
                "</interface>");
        }
        bool handleMessage(const QDBusMessage& message,
                           const QDBusConnection& connection) override {
            if (message.interface() != QLatin1String("org.freedesktop.IBus.Panel")) return false;
            const QString member = message.member();
            if ((member == QLatin1String("RegisterProperties") ||
                 member == QLatin1String("UpdateProperty")) &&
                !message.arguments().isEmpty()) {
                const QDBusArgument given = message.arguments()
                                                .at(0)
                                                .value<QDBusVariant>()
                                                .variant()
                                                .value<QDBusArgument>();
                if (member == QLatin1String("RegisterProperties"))
                    readList(given);
                else
                    readProperty(given);
            }
            if (message.type() == QDBusMessage::MethodCallMessage && !message.isReplyRequired())
                return true;
            connection.send(message.createReply());
            return true;
        }

      private:
        static constexpr int kUnknown = -1;
        static constexpr int kLatin = 3;
        static constexpr int kWideLatin = 4;

        IBusPanel()
            : connection_(QDBusConnection::connectToBus(
                  QString::fromStdString(ibusAddress(std::getenv("IBUS_ADDRESS_FILE"))),
                  QStringLiteral("ledgrix-test-ibus-panel"))) {
            // ibus waits for its panel's answers, and the test waits for
            // ibus: the panel answers from a thread of its own.
            thread_.start();
            moveToThread(&thread_);
            registered_ = connection_.isConnected() &&
                          connection_.registerVirtualObject(
                              QStringLiteral("/org/freedesktop/IBus/Panel"), this) &&
                          connection_.registerService(QStringLiteral("org.freedesktop.IBus.Panel"));
        }
        // An IBusPropList: its name, attachments and properties.
        void readList(const QDBusArgument& list) {
            if (list.currentType() != QDBusArgument::StructureType) return;
            QString type;
            QVariantMap attachments;
            list.beginStructure();
            list >> type >> attachments;
            list.beginArray();
            while (!list.atEnd()) {
                QDBusVariant item;
                list >> item;
                readProperty(item.variant().value<QDBusArgument>());
            }
            list.endArray();
            list.endStructure();
        }
        // An IBusProperty: a checked item of anthy's input mode is the mode.
        void readProperty(const QDBusArgument& property) {
            QString type, key, icon;
            QVariantMap attachments;
            quint32 kind = 0, state = 0;
            QDBusVariant label, tooltip, subProperties, symbol;
            bool sensitive = false, visible = false;
            property.beginStructure();
            property >> type >> attachments >> key >> kind >> label >> icon >> tooltip >>
                sensitive >> visible >> state >> subProperties >> symbol;
            property.endStructure();
            static const QString modes[] = {
                QStringLiteral("InputMode.Hiragana"), QStringLiteral("InputMode.Katakana"),
                QStringLiteral("InputMode.HalfWidthKatakana"), QStringLiteral("InputMode.Latin"),
                QStringLiteral("InputMode.WideLatin")};
            constexpr quint32 kChecked = 1;
            for (int m = 0; m < 5; ++m)
                if (key == modes[m] && state == kChecked) mode_ = m;
            readList(subProperties.variant().value<QDBusArgument>());
        }

        QThread thread_;
        QDBusConnection connection_;
        bool registered_ = false;
        std::atomic<int> mode_{kUnknown};
    };

    static std::vector<QPointer<QWindow>>& windowsThatHadTheKeys() {
        static std::vector<QPointer<QWindow>> windows;
        return windows;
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
    // What came since forget(), as it came (the keys Qt handed the windows,
    // the windows getting and losing the keys, the input method's events), for a
    // test to show when the input method's text is not what was typed.
    QStringList seen;
    void forget() {
        preedit.clear();
        committed.clear();
        events = 0;
        seen.clear();
        clock_.start();
    }

  private:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
            case QEvent::InputMethod: {
                const auto* im = static_cast<QInputMethodEvent*>(e);
                ++events;
                committed += im->commitString();
                preedit = im->preeditString();
                note(o, QStringLiteral("the input method: preedit 「%1」, commit 「%2」")
                            .arg(im->preeditString(), im->commitString()));
                break;
            }
            case QEvent::KeyPress:
                if (o->isWindowType()) {
                    const auto* key = static_cast<QKeyEvent*>(e);
                    note(o, QStringLiteral("key %1 (code %2, state %3), the field %4 the input "
                                           "method")
                                .arg(key->text())
                                .arg(key->nativeScanCode())
                                .arg(key->nativeModifiers(), 0, 16)
                                .arg(focusTakesInputMethod() ? QStringLiteral("takes")
                                                             : QStringLiteral("takes no")));
                }
                break;
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                if (o->isWindowType())
                    note(o, e->type() == QEvent::FocusIn ? QStringLiteral("gets the keys")
                                                         : QStringLiteral("loses the keys"));
                break;
            default:
                break;
        }
        return false;
    }
    void note(QObject* o, const QString& what) {
        constexpr qsizetype kMostSeen = 200;
        if (seen.size() >= kMostSeen) return;
        seen << QStringLiteral("%1 ms %2: %3")
                    .arg(clock_.isValid() ? clock_.elapsed() : 0)
                    .arg(o->objectName().isEmpty()
                             ? QString::fromLatin1(o->metaObject()->className())
                             : o->objectName(),
                         what);
    }
    QElapsedTimer clock_;
    bool watching_ = false;
};

}  // namespace testsupport
