// A box that closes hands the keys back to its owner at once, unless the user
// has given them meanwhile to a window of another program: that one keeps
// them, even when the user went there after the key that closed the box.
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>

#include <cstdlib>
#include <memory>

#include "shell/frmMain.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace focushandovertest {
namespace {

// Another program on the same desktop: one top-level window of its own.
class OtherProgram {
  public:
    explicit OtherProgram(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(c_) != 0) return;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        window_ = xcb_generate_id(c_);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 600, 600, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        xcb_map_window(c_, window_);
        xcb_flush(c_);
    }
    ~OtherProgram() { xcb_disconnect(c_); }
    bool up() const { return xcb_connection_has_error(c_) == 0; }
    xcb_window_t window() const { return window_; }

    // The server's time now, as a client learns it: from the event of a
    // change it makes to a property of its own window.
    xcb_timestamp_t now() {
        const char name[] = "WM_NAME";
        xcb_change_property(c_, XCB_PROP_MODE_APPEND, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            0, name);
        xcb_flush(c_);
        while (xcb_generic_event_t* e = xcb_wait_for_event(c_)) {
            const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> held(e, &std::free);
            // The window manager's own changes came before.
            const auto* changed = reinterpret_cast<xcb_property_notify_event_t*>(e);
            if ((e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY &&
                changed->atom == XCB_ATOM_WM_NAME)
                return changed->time;
        }
        return XCB_CURRENT_TIME;
    }
    // The user gives this window the keys (its click, at time).
    void takeKeys(xcb_timestamp_t time) {
        if (xcb_generic_error_t* e = xcb_request_check(
                c_, xcb_set_input_focus_checked(c_, XCB_INPUT_FOCUS_PARENT, window_, time))) {
            ADD_FAILURE() << "the server refused the focus: error " << int(e->error_code);
            std::free(e);
        }
    }
    xcb_window_t keysAt() {
        xcb_get_input_focus_reply_t* r =
            xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
        const xcb_window_t at = r != nullptr ? r->focus : XCB_NONE;
        std::free(r);
        return at;
    }

  private:
    xcb_connection_t* c_;
    xcb_window_t window_ = XCB_NONE;
};

// The other program's window takes the keys as the program is handed the
// Escape that closes the box: after the key, before the box is gone.
class EscapeThenElsewhere : public QObject {
  public:
    EscapeThenElsewhere(QObject* box, OtherProgram& other) : other_(other) {
        box->installEventFilter(this);
    }
    bool went = false;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (went || e->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape)
            return false;
        went = true;
        // Later than the key by the server's clock.
        ::usleep(20 * 1000);
        other_.takeKeys(other_.now());
        EXPECT_EQ(other_.keysAt(), other_.window());
        return false;
    }

  private:
    OtherProgram& other_;
};

class FocusHandOver : public desktoptest::DesktopScreen {
  protected:
    FocusHandOver() : DesktopScreen("focus-hand-over") {}
};

TEST_F(FocusHandOver, AnotherProgramTheUserWentToAfterTheClosingKeyKeepsTheKeys) {
    openOnDesktop();
    // The other program's window is up before the box.
    OtherProgram other(desktop().display());
    ASSERT_TRUE(other.up());
    desktop().quiet();
    QWidget* main = backend_->windowOf(*shell::gFrmMain)->window();
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("確認"),
                                QStringLiteral("よろしいですか"), QMessageBox::Ok, main);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    const QPointer<QMessageBox> shown(box);
    box->show();
    ASSERT_TRUE(desktop().activates(box));
    desktop().quiet();
    // Escape, and while the program is on its way to close the box, the user
    // clicks the other program's window, which takes the keys.
    EscapeThenElsewhere elsewhere(box, other);
    desktop().keys("Escape");
    ASSERT_TRUE(qtui::testing::pumpUntil([&] { return shown.isNull() || !shown->isVisible(); }));
    ASSERT_TRUE(elsewhere.went);
    desktop().quiet();
    EXPECT_EQ(other.keysAt(), other.window())
        << "the closing box took the keys back from the window the user went to";
}

}  // namespace
}  // namespace focushandovertest
