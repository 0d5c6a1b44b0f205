// Draws each of the program's windows into a PNG file in the directory named on the command
// line (main.png, idreport.png, options.png, noport.png, warning.png, about.png, help.png...),
// to check the layout under a virtual display, in the language named after it (ru when none).
// No port is opened and no file is written but the pictures.

#include "app/MainFormServices.h"
#include "app/ProgramAssembly.h"
#include "app/QtPrompts.h"
#include "app/THelpForm.h"
#include "app/TIdForm.h"
#include "app/TMainForm.h"
#include "app/TReadForm.h"
#include "app/TStartForm.h"
#include "app/TWarningForm.h"
#include "app/TWriteForm.h"
#include "app/TfmOption.h"
#include "app/TfmVersion.h"
#include "i18n/Translation.h"
#include "platform/SystemReason.h"
#include "view/FillDialog.h"
#include "view/FindDialog.h"
#include "view/GoToAddressDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTabBar>
#include <QToolButton>
#include <cerrno>

#include <cstdio>

namespace {

// Opens nothing: COM1 is refused as to a user outside the dialout group, the others are absent.
class NoPortOpener : public PortOpener {
public:
    PortOpenResult open(const std::string& portName) override {
        PortOpenResult result;
        result.devicePath = "/dev/ttyS" + std::to_string(portName.back() - '1');
        result.error = PortReason(portName == "COM1" ? EACCES : ENOENT);
        return result;
    }
};

class QuietServices : public MainFormServices {
public:
    // The fonts a first run gets from the configuration.
    void loadConfiguration(ProgramState&, WindowSettings& windows) override {
        windows.FlashFont = ViewFont{};
        windows.EepromFont = ViewFont{};
    }
    void saveConfiguration(const ProgramState&, const WindowSettings&) override {}
    int runModal(QDialog&) override { return 0; }
    void showHelp(int) override {}
};

bool save(QWidget& widget, const QDir& dir, const QString& name) {
    widget.show();
    widget.raise();
    QApplication::processEvents();
    QApplication::processEvents();
    const bool ok = widget.grab().save(dir.filePath(name));
    widget.hide();
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s DIRECTORY [LANGUAGE]\n", argv[0]);
        return 2;
    }
    if (argc == 3 && !SetLanguage(argv[2])) {
        std::fprintf(stderr, "%s: no language %s\n", argv[0], argv[2]);
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath("."))
        return 1;
    bool ok = true;

    NoPortOpener opener;
    QuietServices services;
    ProgramAssembly program({&opener, nullptr, &services});
    ProgramState& state = program.state();
    state.PortMask = 0x05;
    state.PortName = "COM1";
    program.openMainWindow();
    TMainForm& form = *program.mainForm();
    ok &= save(form, dir, "main.png");

    // Manual mode with an AT90S2313 on the EEPROM tab, hint of a tool button in the status bar.
    form.show();
    form.chipControls().cbAuto->setChecked(false);
    form.chipControls().cbChipName->setCurrentIndex(7);
    form.cbChipNameChange();
    form.findChild<QTabBar*>("TabControl1Tabs")->setCurrentIndex(1);
    form.pointerOver(form.findChild<QToolButton*>("tbChipWrite"));
    ok &= save(form, dir, "main-eeprom.png");

    form.FillIdReport({1, 0x1E, 0x51, 0xFF}, false);
    ok &= save(form.idForm(), dir, "idreport.png");
    form.FillIdReport({0, 0xFF, 0xFF, 0xFF}, false);
    ok &= save(form.idForm(), dir, "idreport-nochip.png");

    ProductionSettings production;
    QtPrompts prompts;
    TfmOption options(state, production, prompts, {});
    ok &= save(options, dir, "options.png");
    TWarningForm warning;
    ok &= save(warning, dir, "warning.png");
    TfmVersion about;
    ok &= save(about, dir, "about.png");
    THelpForm help;
    help.showTopic(TStartForm::HelpContext);
    ok &= save(help, dir, "help.png");

    ProgramState noPorts;
    TStartForm start(noPorts, opener, {});
    start.FormShow();
    ok &= save(start, dir, "noport.png");
    StartServices withTool;
    withTool.findSystemInfoTool = [] { return SystemInfoTool{"/usr/bin/hardinfo", {}}; };
    TStartForm startWithTool(noPorts, opener, withTool);
    startWithTool.FormShow();
    ok &= save(startWithTool, dir, "noport-tool.png");

    FindDialog find;
    ok &= save(find, dir, "find.png");
    FillDialog fill;
    ok &= save(fill, dir, "fill.png");
    GoToAddressDialog goTo(0x1234);
    ok &= save(goTo, dir, "goto.png");
    // The progress windows show themselves; the picture is taken while they are up.
    for (ProgressWindow* progress : {static_cast<ProgressWindow*>(&form.readForm()),
                                     static_cast<ProgressWindow*>(&form.writeForm())}) {
        progress->show("FLASH", 0, 100);
        progress->setPosition(40);
        QApplication::processEvents();
        ok &= progress->grab().save(
            dir.filePath(progress == &form.readForm() ? "read.png" : "write.png"));
        progress->hide();
    }

    form.hide();
    return ok ? 0 : 1;
}
