// The yardstick for the program's start-up: the least a Qt Widgets program with the same shape
// does before its event loop runs — a main window with an MDI area and eight labelled
// sub-windows, shown. It writes "ready" to its standard output as soon as the event loop is
// reached, then quits.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* area = new QMdiArea(&window);
    window.setCentralWidget(area);
    for (int i = 1; i <= 8; ++i) {
        auto* label = new QLabel(QStringLiteral("Window %1: a line of text").arg(i));
        QMdiSubWindow* frame = area->addSubWindow(label);
        frame->setWindowTitle(QStringLiteral("Sub-window %1").arg(i));
        frame->show();
    }
    window.resize(1024, 768);
    window.show();
    QTimer::singleShot(0, [] {
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
