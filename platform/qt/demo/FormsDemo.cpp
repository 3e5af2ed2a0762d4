// Shows the windows with every control kind on the desktop. With
// --screenshot <file.png> it renders them to <file.png> and <file>-complex.png
// and leaves.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <cstring>

#include "platform/forms/Runtime.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/demo/ComplexDemoForm.h"
#include "platform/qt/demo/DemoForm.h"

namespace {

// A small mark for the picture controls, so the demo needs no files.
std::string makePicture() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(40, 120, 200));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(2, 2, 28, 28, 6, 6);
    // The tick is made of bare lines, which the NoPen set for the box would leave undrawn.
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(9, 16, 14, 22);
    p.drawLine(14, 22, 23, 10);
    p.end();
    // The path is fixed, so the second call in main writes the same picture over the first.
    const QString path = QDir::temp().filePath(QStringLiteral("lgx_formsdemo_mark.png"));
    image.save(path);
    return path.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    // Comes before any window, as Qt widgets need it, and takes Qt's own options out of argc, so
    // the count tested below is of what remains.
    QApplication app(argc, argv);
    qtui::QtBackend backend;
    qtui::demo::DemoForm form(makePicture());
    // The handlers hold the form by reference; it is a local of main and outlives the event loop.
    form.cmdOK.Click.connect([&form] {
        const std::int16_t answer =
            forms::MsgBox("入力した内容を保存しますか。", forms::kYesNoCancel | forms::kQuestion);
        // No and Cancel both leave the form open.
        if (answer == forms::kYes) form.unload();
    });
    form.cmdCancel.Click.connect([&form] { form.unload(); });
    form.txtName.Change.connect([&form] { form.lblTotal.setCaption(form.txtName.text()); });
    form.vsbAmount.Change.connect([&form] {
        // A bar value of 12 shows 1200. The name box writes to the same label, so the latest
        // change of either wins.
        form.lblTotal.setCaption("合計 " + std::to_string(form.vsbAmount.value() * 100) + "円");
    });
    qtui::demo::ComplexDemoForm lists(makePicture(), QDir::homePath().toStdString());
    lists.show();
    form.show();
    if (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0) {
        const QString file = QString::fromLocal8Bit(argv[2]);
        // Fires only once exec() runs the event loop, which gives the windows 300 ms to be laid
        // out and painted. The file name is captured by copy, since its block ends before then.
        QTimer::singleShot(300, [&backend, &form, &lists, file] {
            if (qtui::FormWindow* w = backend.windowOf(form)) w->grab().save(file);
            QString second = file;
            // out.png becomes out-complex.png.
            second.replace(QStringLiteral(".png"), QStringLiteral("-complex.png"));
            if (qtui::FormWindow* w = backend.windowOf(lists)) w->grab().save(second);
            form.unload();
            lists.unload();
        });
    }
    return backend.exec();
}
