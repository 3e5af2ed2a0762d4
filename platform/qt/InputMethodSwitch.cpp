#include "platform/qt/InputMethodSwitch.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QVariant>

namespace qtui {
namespace {

// Both input methods answer at once; one that hangs holds the keys no longer.
constexpr int kLongestAnswerMs = 1000;

// fcitx5 offers its controller on the session bus, which switches the input
// context that has the keys. Whether fcitx5 answered: where none runs the
// call finds no one (the bus is told not to start one for it).
bool switchFcitx5On() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage activate = QDBusMessage::createMethodCall(
        QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("/controller"),
        QStringLiteral("org.fcitx.Fcitx.Controller1"), QStringLiteral("Activate"));
    activate.setAutoStartService(false);
    return bus.call(activate, QDBus::Block, kLongestAnswerMs).type() == QDBusMessage::ReplyMessage;
}

// ---- ibus ----------------------------------------------------------------

const QString kIBus = QStringLiteral("org.freedesktop.IBus");
const QString kIBusPath = QStringLiteral("/org/freedesktop/IBus");

// ibus runs a bus of its own; the program keeps one connection to it, made
// again when ibus was restarted or was not there before.
QDBusConnection ibusBus() {
    static const QString kName = QStringLiteral("ledgrix-ibus");
    {
        QDBusConnection kept(kName);
        if (kept.isConnected()) return kept;
    }
    QDBusConnection::disconnectFromBus(kName);
    const QString address = ibusAddress();
    if (address.isEmpty()) return QDBusConnection(kName);
    return QDBusConnection::connectToBus(address, kName);
}

// A variant as D-Bus nests them, down to what it holds.
QVariant unwrapped(QVariant v) {
    while (v.userType() == qMetaTypeId<QDBusVariant>()) v = v.value<QDBusVariant>().variant();
    return v;
}

// An engine's description (IBusEngineDesc): the fields after the serialised
// object's type and attachments, as far as its rank.
struct Engine {
    QString name;
    QString language;
    quint32 rank = 0;
    // An engine that converts Japanese: ibus's keyboard layouts ("xkb:...")
    // name a language too, and type letters as they are.
    bool japanese() const {
        return !name.startsWith(QLatin1String("xkb:")) &&
               (language == QLatin1String("ja") || language.startsWith(QLatin1String("ja_")) ||
                language.startsWith(QLatin1String("ja-")));
    }
};

Engine engineOf(const QVariant& held) {
    const QVariant v = unwrapped(held);
    if (v.userType() != qMetaTypeId<QDBusArgument>()) return {};
    const QDBusArgument desc = v.value<QDBusArgument>();
    if (desc.currentType() != QDBusArgument::StructureType) return {};
    QString type, longName, description, license, author, icon, layout;
    QVariantMap attachments;
    Engine e;
    desc.beginStructure();
    desc >> type >> attachments >> e.name >> longName >> description >> e.language >> license >>
        author >> icon >> layout >> e.rank;
    desc.endStructure();
    return type == QLatin1String("IBusEngineDesc") ? e : Engine{};
}

QVariant ibusProperty(QDBusConnection& bus, const QString& name) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        kIBus, kIBusPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kIBus << name;
    const QDBusMessage reply = bus.call(get, QDBus::Block, kLongestAnswerMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return unwrapped(reply.arguments().at(0));
}

// The Japanese engine ibus ranks first of those installed: the one ibus
// itself takes for a Japanese desktop.
QString firstJapaneseEngine(QDBusConnection& bus) {
    const QVariant engines = ibusProperty(bus, QStringLiteral("Engines"));
    if (engines.userType() != qMetaTypeId<QDBusArgument>()) return {};
    const QDBusArgument list = engines.value<QDBusArgument>();
    Engine first;
    list.beginArray();
    while (!list.atEnd()) {
        QDBusVariant item;
        list >> item;
        const Engine e = engineOf(item.variant());
        if (e.japanese() && (first.name.isEmpty() || e.rank > first.rank)) first = e;
    }
    list.endArray();
    return first.name;
}

// ibus shares one engine among every input context: its Japanese engine on
// is the input method on. The engine is the Japanese one the user last had
// on, else the one ibus ranks first; where none is installed, nothing is
// switched.
bool switchIBusOn() {
    static QString japanese;
    QDBusConnection bus = ibusBus();
    if (!bus.isConnected()) return false;
    const Engine now = engineOf(ibusProperty(bus, QStringLiteral("GlobalEngine")));
    if (now.japanese()) {
        japanese = now.name;
        return true;
    }
    if (japanese.isEmpty()) japanese = firstJapaneseEngine(bus);
    if (japanese.isEmpty()) return false;
    const QDBusMessage set =
        QDBusMessage::createMethodCall(kIBus, kIBusPath, kIBus, QStringLiteral("SetGlobalEngine"))
        << japanese;
    return bus.call(set, QDBus::Block, kLongestAnswerMs).type() == QDBusMessage::ReplyMessage;
}

// The address line of an ibus address file.
QString addressIn(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) return {};
    while (!in.atEnd()) {
        const QByteArray line = in.readLine().trimmed();
        if (line.startsWith("IBUS_ADDRESS=")) return QString::fromLocal8Bit(line.mid(13));
    }
    return {};
}

}  // namespace

QString ibusAddress() {
    const QString address = qEnvironmentVariable("IBUS_ADDRESS");
    if (!address.isEmpty()) return address;
    QString file = qEnvironmentVariable("IBUS_ADDRESS_FILE");
    if (file.isEmpty()) {
        // ibus names the file after the machine and the display: "host:n.s"
        // gives host (or "unix" for none) and n.
        const QString display = qEnvironmentVariable("DISPLAY");
        QString host = display.section(QLatin1Char(':'), 0, 0);
        QString number = display.contains(QLatin1Char(':'))
                             ? display.section(QLatin1Char(':'), 1).section(QLatin1Char('.'), 0, 0)
                             : QString();
        if (host.isEmpty()) host = QStringLiteral("unix");
        if (number.isEmpty()) number = QStringLiteral("0");
        const QString config =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (config.isEmpty()) return {};
        file = config + QStringLiteral("/ibus/bus/") +
               QString::fromLatin1(QDBusConnection::localMachineId()) + QLatin1Char('-') + host +
               QLatin1Char('-') + number;
    }
    return addressIn(file);
}

void switchInputMethodOn() {
    // Headless platforms (tests, screenshots) have no input method.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) return;
    if (switchFcitx5On()) return;
    switchIBusOn();
}

}  // namespace qtui
