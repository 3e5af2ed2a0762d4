#pragma once
// Mouse and keys sent to a widget's desktop window, as the window system
// sends them, so that open lists and modal windows have their say.
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "tests/platform/qt/ViewTestSupport.h"

namespace qtui::testing {

// A click at a point of the widget; a hand lets go a moment later, so what
// the press set off runs first.
inline void clickInWindow(QWidget* w, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWindow* win = w->window()->windowHandle();
    if (win == nullptr) return;
    const QPoint p = win->mapFromGlobal(w->mapToGlobal(at));
    QTest::mousePress(win, Qt::LeftButton, mods, p);
    settle(20);
    QTest::mouseRelease(win, Qt::LeftButton, mods, p);
    settle(30);
}

// One character as the keyboard or the input method's commit brings it.
inline void typeCharInWindow(QWindow* w, QChar ch) {
    const Qt::Key k =
        ch.isDigit() ? static_cast<Qt::Key>(Qt::Key_0 + ch.digitValue()) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Press, w, k, QString(ch), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, w, k, QString(ch), Qt::NoModifier);
    settle(10);
}

}  // namespace qtui::testing
