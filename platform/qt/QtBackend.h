#pragma once
// The desktop view of the forms runtime. Install it once a QApplication
// exists; every form the program loads then appears as a window, and what the
// user does reaches the runtime's input API:
//
//   QApplication app(argc, argv);
//   qtui::QtBackend backend;        // installs itself in forms::runtime()
//   frmMain main;
//   main.show();
//   return backend.exec();          // until App.End or the last form unloads
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/forms/Backend.h"
#include "platform/forms/Runtime.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/HelpWindow.h"
#include "platform/qt/PrintBackend.h"
#include "platform/qt/PrinterSetupDialog.h"
#include "platform/sys/Bus.h"
#include "platform/sys/WindowFlags.h"

class QEventLoop;
class QSocketNotifier;

namespace qtui {

// Real time for the runtime's timers and today's date: milliseconds since
// the epoch, moving steadily from the moment it was created.
class QtClock : public forms::IClock {
  public:
    QtClock();
    std::int64_t nowMs() const override;

  private:
    std::int64_t start_;
    QElapsedTimer elapsed_;
};

class QtBackend : public forms::Backend, public sys::IWindowFlagsBackend {
  public:
    // Installs itself, its clock, the window-flag handling, the common dialogs,
    // the printer set-up window and the print output, and gives the
    // application its look (the desktop style, the IPA gothic face). The
    // destructor uninstalls them.
    QtBackend();
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    // Runs the program's message loop until App.End, or until no form is
    // loaded any more; returns the exit code.
    int exec();

    // The window of a loaded form (nullptr when it is not loaded).
    FormWindow* windowOf(const forms::Form& form) const;
    // Mirrors what changed outside property notifications: focus marks and
    // the hourglass (and drops views whose controls are gone).
    void refresh();
    // Receives the bus's messages from the message loop, as they arrive and in
    // DoEvents. The bus must be listening and outlive the backend.
    void watchBus(sys::SocketBus& bus);
    // SIGTERM and SIGHUP end the program as a session end does: every form
    // is closed as its close box closes it, latest first, a modal one before
    // the rest, with no question shown (see messageBox), and then the
    // program leaves. Nothing typed is lost to a logout or a shutdown.
    void endSessionOnSignals();
    // Another start of the program handed over to this copy: its window in
    // use (a box, a modal window, else the active form's) comes to the front,
    // restored when it was minimized, and takes the keys.
    void comeToFront();
    // True once the session is ending with nobody at the screen.
    bool unattended() const { return unattended_; }

    // The number of times a fault was reported (programming faults are also
    // printed to standard error).
    int faults() const { return faults_; }
    // The help viewer the program's help calls reach.
    HelpWindow& helpWindow() { return help_; }

    // ---- forms::Backend
    void formLoaded(forms::Form& form) override;
    void formUnloaded(forms::Form& form) override;
    void controlAdded(forms::Control& control) override;
    void controlRemoved(forms::Control& control) override;
    void propertyChanged(forms::Form& form, std::string_view property) override;
    void propertyChanged(forms::Control& control, std::string_view property) override;
    void formActivated(forms::Form& form) override;
    bool toScreen(const forms::Control& control, std::int32_t& x, std::int32_t& y) const override;
    bool pointerOver(const forms::Control& control) const override;
    void runModalLoop(forms::Form& form) override;
    void endModalLoop(forms::Form& form) override;
    void doEvents() override;
    std::int16_t messageBox(const std::string& prompt, std::int32_t style,
                            const std::string& title) override;
    void timersChanged() override;
    void pointerChanged() override { applyPointer(); }
    void endApplication() override;
    void fault(const std::string& message) override;

    // ---- sys::IWindowFlagsBackend
    void setCloseEnabled(sys::WindowHandle window, bool enabled) override;
    void setTopMost(sys::WindowHandle window, bool topMost, bool activate) override;

  private:
    void prepareFirstPaint();
    void armTimer();
    void fireTimers();
    void applyPointer();
    void attachMdiChild(FormWindow& window);
    // Whether every form unloaded (mode 2).
    bool sessionEnding();
    void endSessionUnattended();
    void sessionStep();
    FormWindow* windowOfHandle(sys::WindowHandle handle) const;

    QtClock clock_;
    QtDialogBackend dialogs_;
    PrinterSetupDialog printerSetup_;
    HelpWindow help_;
    PrintBackend print_;
    QHash<const forms::Form*, QPointer<FormWindow>> windows_;
    QHash<const forms::Form*, QEventLoop*> modalLoops_;
    QTimer timer_;
    QTimer poll_;
    QTimer front_;
    sys::SocketBus* bus_ = nullptr;
    std::unique_ptr<QSocketNotifier> busNotifier_;
    std::unique_ptr<QSocketNotifier> signalNotifier_;
    QTimer sessionTimer_;
    bool unattended_ = false;
    int doEventsDepth_ = 0;
    bool waitCursor_ = false;
    bool inExec_ = false;
    int faults_ = 0;
    std::thread firstPaint_;
};

// Shows a message box with Japanese buttons (はい / いいえ / キャンセル / OK)
// and the style's icon; returns 1 OK, 2 Cancel, 6 Yes, 7 No. Closing the box
// answers Cancel when it has a Cancel button.
std::int16_t showMessageBox(QWidget* parent, const QString& prompt, std::int32_t style,
                            const QString& title);

// The answer a box of that style gets when nobody is there to give one (the
// session ends): はい for a box that says its はい keeps the user's work
// (kYesAtSessionEnd); else the answer that changes nothing: いいえ, or
// キャンセル where there is one; OK for a notice.
std::int16_t unattendedAnswer(std::int32_t style);

}  // namespace qtui
