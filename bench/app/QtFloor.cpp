// The floor of the program's start-up and memory: the least a Qt Widgets program does to put
// a main window on the display. scripts/perf-report.sh times it and the real `tarnix` as
// processes on the same display, until each one's window is mapped.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Tarnix floor");
    window.setCentralWidget(new QLabel("floor"));
    window.resize(540, 435);
    window.show();
    return app.exec();
}
