// The floor of the program's start-up and memory: a Qt "hello world" main window, the least a
// Qt Widgets program does to put a window on the display. scripts/start-check.sh starts it and
// the real `tarnix` the same way and times both from outside.
//
//   bench_qt_floor [WIDTH HEIGHT]   the window's size; the measurement gives it tarnix's own
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstdlib>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Tarnix floor");
    window.setCentralWidget(new QLabel("Hello, world"));
    const int width = argc > 2 ? std::atoi(argv[1]) : 540;
    const int height = argc > 2 ? std::atoi(argv[2]) : 435;
    window.resize(width > 0 ? width : 540, height > 0 ? height : 435);
    window.show();
    return app.exec();
}
