// The reference of the start bench: a bare Qt program that shows one window
// of the ledger's main window's size and says, on the descriptor it is given,
// once that window has been painted. See StartBench.cpp.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <unistd.h>

#include <cstdlib>

#include "bench/FirstPaint.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::FirstPaint painted;
    QWidget window;
    window.setWindowTitle(QStringLiteral("家計簿"));
    window.resize(800, 600);
    QLabel label(QStringLiteral("家計簿"), &window);
    window.show();
    const char* fd = std::getenv("LEDGRIX_BENCH_START_FD");
    int code = 0;
    painted.then([&] {
        const char byte = 'y';
        if (fd == nullptr || ::write(std::atoi(fd), &byte, 1) != 1) code = 1;
        app.quit();
    });
    app.exec();
    return code;
}
