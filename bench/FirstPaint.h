// The moment a starting program has drawn its first window, told the same
// way for the ledger program and for the bare one it is held against.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <utility>

namespace bench {

// Watches every event of the application from its construction on; once a
// widget has been painted, runs the given call after the painting pass that
// painted it has ended (the window is then on the screen).
class FirstPaint : public QObject {
  public:
    FirstPaint() { qApp->installEventFilter(this); }
    void then(std::function<void()> call) { call_ = std::move(call); }

    bool eventFilter(QObject* target, QEvent* e) override {
        if (!seen_ && e->type() == QEvent::Paint && target->isWidgetType()) {
            seen_ = true;
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                if (call_) call_();
            });
        }
        return false;
    }

  private:
    bool seen_ = false;
    std::function<void()> call_;
};

}  // namespace bench
