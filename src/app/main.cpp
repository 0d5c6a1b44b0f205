/*
 * Starts the windowed program: picks the language, answers the help and version switches, then
 * creates the Qt application and parses the remaining arguments. After that it optionally starts
 * the demo programmer, shows the first form and runs the event loop. The exit code is 2 for bad
 * arguments, 1 when the demo cannot start, and otherwise what the event loop returns.
 */
#include "TarnixVersion.h"
#include "app/AppArguments.h"
#include "app/AppTexts.h"
#include "app/DemoProgrammer.h"
#include "app/ProgramAssembly.h"
#include "app/TMainForm.h"
#include "app/TStartForm.h"
#include "config/Configuration.h"
#include "config/LanguageSetting.h"
#include "i18n/LanguageChoice.h"
#include "i18n/Text.h"
#include "i18n/Translation.h"
#include "ops/DroppedFile.h"
#include "platform/ExecutableDirectory.h"
#include "view/UiText.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

// Answered before the QApplication exists, so they need no display.
constexpr Text Usage =
    Text("Использование: tarnix [--help] [--version] [--demo] [ФАЙЛ] [параметры Qt]\n"
         "Окно программатора AT89C51/52/55, AT89C1051/2051/4051, AT90S1200(A), AT90S2313:\n"
         "опознавание, чтение, сравнение, программирование и очистка Flash и EEPROM, биты защиты\n"
         "и конфигурации, файлы HEX, S-record, BIN и EEP.\n"
         "\n"
         "  ФАЙЛ               открыть этот файл (HEX, S-record, BIN) в буфер FLASH\n"
         "  --demo             работать с имитатором программатора tarnix-sim: AT89C2051 с\n"
         "                     демонстрационной программой на COM1; свои настройки не меняются\n"
         "  --help             показать эту справку\n"
         "  --version          показать версию программы\n"
         "\n"
         "Переменные окружения:\n"
         "  TARNIX_COM1..TARNIX_COM4  устройство порта COM1..COM4 (например, /dev/ttyUSB0)\n"
         "  TARNIX_TRACE=ФАЙЛ         записывать обмен с программатором в ФАЙЛ\n"
         "  TARNIX_CONFIG_DIR=КАТАЛОГ каталог файла настроек Tarnix.ini\n"
         "\n"
         "Без окна: tarnix-cli; имитатор программатора: tarnix-sim; подробно: man tarnix.\n");

} // namespace

int main(int argc, char** argv) {
    // The language of every text, --help included: Language= of Tarnix.ini (nothing is created
    // to look), else the environment's.
    SetLanguage(LanguageForThisRun(
        LanguageSetting(ConfigFilePath(FindConfigDirectory(ExecutableDirectory(argv[0]))))));
    // The first matching switch in the raw arguments wins, wherever it stands: "--version --help"
    // prints the version only.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage.c_str(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tarnix %s\n", TarnixVersion);
            return 0;
        }
    }
    QApplication app(argc, argv);
    // Qt has taken its own options out of the arguments by now.
    std::vector<std::string> arguments;
    // mid(1) skips the program name.
    for (const QString& argument : QApplication::arguments().mid(1))
        arguments.push_back(argument.toStdString());
    const AppArguments asked = ParseAppArguments(arguments);
    if (!asked.error.empty()) {
        std::fprintf(stderr, "tarnix: %s\n%s\n", asked.error.c_str(),
                     Text("Справка: tarnix --help").c_str());
        return 2;
    }
    // Declared before the program assembly, so it is destroyed after it, and both go before the
    // QApplication. It stays idle unless start is called.
    DemoProgrammer demo;
    if (asked.demo) {
        const std::string error = demo.start(QCoreApplication::applicationDirPath().toStdString());
        if (!error.empty()) {
            // Told twice, on stderr for a terminal and in a message box for a start from the
            // desktop.
            std::fprintf(stderr, "tarnix: %s\n", error.c_str());
            QMessageBox::warning(nullptr, QText(AppTexts::DemoCaption),
                                 QString::fromStdString(error));
            return 1;
        }
    }
    ProgramAssembly program;
    // The path is made absolute at once, so it does not depend on a later change of the working
    // directory.
    if (!asked.file.empty()) {
        // Opened once the window is up, so its messages stand in front of it.
        const std::string file =
            QFileInfo(QString::fromStdString(asked.file)).absoluteFilePath().toStdString();
        // Registered before start. The lambdas hold the path by value, since the local string is
        // gone when they run. The zero timer defers the opening to the event loop, and having the
        // form as its context cancels it if the form is destroyed first.
        program.onMainWindow([file](TMainForm& form) {
            QTimer::singleShot(0, &form, [&form, file] { OpenNamedFileCommand(form, file); });
        });
    }
    program.start(app).FormShow();
    return app.exec();
}
