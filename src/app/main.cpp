#include "ProgramAssembly.h"
#include "TStartForm.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ProgramAssembly program;
    program.start(app).FormShow();
    return app.exec();
}
