// The program reaches ibus on ibus's own bus, found where ibus and its clients
// look for it: a wrong guess leaves the input method off in every field that
// asks for Japanese, without a word.
#include <gtest/gtest.h>
#include <QDBusConnection>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/InputMethodSwitch.h"
#include "tests/support/TempFolder.h"

namespace {

// The variables the lookup reads, set for one case and given back after it.
class Environment {
  public:
    // Each value is copied into a std::string before unsetenv, because the pointer getenv returns
    // may not outlive the change. A variable that was not set is kept as nullopt, so the
    // destructor can tell it from one set to an empty string.
    Environment() {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            saved_.push_back(v != nullptr ? std::optional<std::string>(v) : std::nullopt);
            ::unsetenv(name);
        }
    }
    ~Environment() {
        // saved_[i] belongs to kNames[i], since the constructor pushed exactly one entry per name
        // in that order.
        for (std::size_t i = 0; i < saved_.size(); ++i)
            if (saved_[i])
                ::setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                ::unsetenv(kNames[i]);
    }
    // Only the names in kNames are put back afterwards; setting another one here would leak into
    // the tests that follow.
    static void set(const char* name, const std::string& value) {
        ::setenv(name, value.c_str(), 1);
    }

  private:
    static constexpr const char* kNames[] = {"IBUS_ADDRESS", "IBUS_ADDRESS_FILE", "DISPLAY",
                                             "XDG_CONFIG_HOME"};
    std::vector<std::optional<std::string>> saved_;
};

// The address sits between a comment line and the daemon's process number, so a lookup has to pick
// out the IBUS_ADDRESS line rather than take the whole file.
void writeAddressFile(const std::filesystem::path& file, const std::string& address) {
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // lookup that follows reads a complete file.
    std::ofstream(file) << "# This file is created by ibus-daemon, please do not modify it.\n"
                           "IBUS_ADDRESS="
                        << address << "\nIBUS_DAEMON_PID=4242\n";
}

TEST(IBusAddress, IsFoundWhereIBusKeepsIt) {
    const std::string machine = QDBusConnection::localMachineId().toStdString();
    ASSERT_FALSE(machine.empty());
    struct Case {
        const char* what;
        const char* display;
        const char* file;  // below the configuration folder's ibus/bus/
    };
    // The file name is built from the host and display number, without the screen: ":3.1" drops
    // ".1" and, having no host, gives "unix" and 3, while "far:12.0" gives "far" and 12.
    const Case cases[] = {
        {"a local display", ":3", "-unix-3"},
        {"a screen of a local display", ":3.1", "-unix-3"},
        {"a display on a host", "far:12.0", "-far-12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder home;
        // Declared after home, so the variables are restored before the folder object is
        // destroyed, and each case starts with all four unset.
        Environment env;
        Environment::set("XDG_CONFIG_HOME", home.path() + "config");
        Environment::set("DISPLAY", c.display);
        writeAddressFile(
            std::filesystem::path(home.path()) / "config" / "ibus" / "bus" / (machine + c.file),
            "unix:path=/run/ibus-own");
        // Another display's file is not this one's.
        writeAddressFile(
            std::filesystem::path(home.path()) / "config" / "ibus" / "bus" / (machine + "-unix-0"),
            "unix:path=/run/ibus-other");
        EXPECT_EQ(qtui::ibusAddress().toStdString(), "unix:path=/run/ibus-own");
    }
}

// Sources are added from the weakest to the strongest and none is taken away, so each expectation
// shows the new source winning over those still in place. Setting IBUS_ADDRESS earlier would hide
// the other two.
TEST(IBusAddress, TheVariablesComeFirst) {
    testsupport::TempFolder home;
    Environment env;
    Environment::set("XDG_CONFIG_HOME", home.path() + "config");
    Environment::set("DISPLAY", ":0");
    writeAddressFile(std::filesystem::path(home.path()) / "config" / "ibus" / "bus" /
                         (QDBusConnection::localMachineId().toStdString() + "-unix-0"),
                     "unix:path=/run/ibus-display");
    EXPECT_EQ(qtui::ibusAddress().toStdString(), "unix:path=/run/ibus-display");

    const std::filesystem::path named = std::filesystem::path(home.path()) / "named";
    // This address has a comma and further equals signs, so it comes back whole only if the line
    // is split at its first "=" alone.
    writeAddressFile(named, "unix:abstract=/tmp/ibus-named,guid=1");
    Environment::set("IBUS_ADDRESS_FILE", named.string());
    EXPECT_EQ(qtui::ibusAddress().toStdString(), "unix:abstract=/tmp/ibus-named,guid=1");

    Environment::set("IBUS_ADDRESS", "unix:path=/run/ibus-given");
    EXPECT_EQ(qtui::ibusAddress().toStdString(), "unix:path=/run/ibus-given");
}

TEST(IBusAddress, NoneWithoutAFile) {
    testsupport::TempFolder home;
    Environment env;
    Environment::set("XDG_CONFIG_HOME", home.path() + "config");
    Environment::set("DISPLAY", ":0");
    EXPECT_EQ(qtui::ibusAddress().toStdString(), "");
    // A named file that does not exist gives an empty address too, just as a missing display file
    // does.
    Environment::set("IBUS_ADDRESS_FILE", home.path() + "missing");
    EXPECT_EQ(qtui::ibusAddress().toStdString(), "");
}

}  // namespace
