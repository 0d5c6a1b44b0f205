#include "AppServices.h"
#include "Commands.h"
#include "Configuration.h"
#include "PortLink.h"
#include "QtPrompts.h"
#include "Screenshots.h"
#include "SystemPortOpener.h"
#include "TMainForm.h"
#include "TStartForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTranslator>

#include <cstdlib>
#include <memory>

namespace {

SystemInfoTool locateSystemInfoTool() {
    return FindSystemInfoTool(SystemInfoCandidates(), [](const std::string& program) {
        const QString name = QString::fromStdString(program);
        if (QDir::isAbsolutePath(name))
            return QFileInfo::exists(name) ? program : std::string();
        return QStandardPaths::findExecutable(name).toStdString();
    });
}

void startProgram(const SystemInfoTool& tool) {
    QStringList arguments;
    for (const std::string& argument : tool.arguments)
        arguments << QString::fromStdString(argument);
    // Started directly, without a shell; whether it comes up is the tool's business.
    QProcess::startDetached(QString::fromStdString(tool.program), arguments);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    // The interface is Russian; Qt's own buttons and dialogs ("Yes", "Open") should be too.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Russian), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslator);
    app.setApplicationName("Tarnix");

    // A hidden mode for checking the layout: draw every window into PNG files and stop.
    if (const char* shots = std::getenv("TARNIX_SCREENSHOTS"); shots && *shots)
        return TakeScreenshots(QString::fromLocal8Bit(shots));

    ProgramState state;
    const std::string exeDir =
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString() +
        static_cast<char>(QDir::separator().toLatin1());
    state.ProgramDir = ConfigDirectoryForThisRun(exeDir);

    SystemPortOpener opener(PortsLookup(ConfigFilePath(state.ProgramDir)));
    QtPrompts prompts;
    PortLink link(opener, state, prompts);
    AppServices services(prompts);
    Commands commands;
    std::unique_ptr<TMainForm> mainForm;

    StartServices startServices;
    startServices.findSystemInfoTool = locateSystemInfoTool;
    startServices.startProgram = startProgram;
    startServices.showHelp = [&services](int context) { services.showHelp(context); };
    startServices.openMainWindow = [&] {
        if (!mainForm) {
            mainForm = std::make_unique<TMainForm>(state, link, prompts, services, &commands);
            QObject::connect(mainForm.get(), &TMainForm::closed, &app, &QApplication::quit,
                             Qt::QueuedConnection);
        }
        mainForm->show();
    };

    TStartForm start(state, opener, startServices);
    QObject::connect(&start, &QDialog::finished, &app, &QApplication::quit);
    start.FormShow();
    const int code = app.exec();
    mainForm.reset();
    return code;
}
