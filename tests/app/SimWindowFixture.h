#pragma once

#include "../files/TempDir.h"
#include "DeviceModel.h"
#include "LineRecord.h"
#include "RecordingPrompts.h"
#include "SimPortOpener.h"
#include "TestBytes.h"
#include "app/MainFormServices.h"
#include "app/TMainForm.h"
#include "app/TReadForm.h"
#include "app/TWriteForm.h"
#include "chip/ChipTable.h"
#include "link/PortLink.h"
#include "view/THexDump.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

inline constexpr int AT89C51 = 0, AT89C52 = 1, AT89C55 = 2, AT89C1051 = 3, AT89C2051 = 4,
                     AT89C4051 = 5, AT90S1200 = 6, AT90S2313 = 7;

// The application around the main window: the configuration load runs a test's own step,
// saves and modal windows are recorded.
class SimServices : public MainFormServices {
public:
    void loadConfiguration(ProgramState& state, WindowSettings&) override {
        if (onLoad)
            onLoad(state);
    }
    void saveConfiguration(const ProgramState&, const WindowSettings&) override {
        log.push_back("save");
    }
    int runModal(QDialog& dialog) override {
        log.push_back("modal " + dialog.objectName().toStdString());
        if (onModal)
            onModal();
        return QDialog::Accepted;
    }
    void showHelp(int) override {}

    std::vector<std::string> log;
    std::function<void(ProgramState&)> onLoad;
    std::function<void()> onModal;
};

// The real main window, its COM1 wired to the simulated programmer, with recorded prompts and
// a temporary directory for files.
class SimWindowFixture : public testing::Test {
protected:
    // The window starts with automatic identification off and the chip `row` chosen, as a
    // user would set it up; the line record starts empty.
    void create(DeviceConfig config = {}, int row = AT89C51) {
        device = std::make_unique<DeviceModel>(std::move(config));
        opener.attach("COM1", *device);
        state.PortMask = 1;
        state.PortName = "COM1";
        link = std::make_unique<PortLink>(opener, state, prompts);
        form = std::make_unique<TMainForm>(state, *link, prompts, services);
        box("cbAuto")->setChecked(false);
        chooseChip(row);
        line().clear();
    }

    void TearDown() override {
        if (form)
            form->hide();
    }

    template <typename T> T* find(const char* name) {
        T* found = form->findChild<T*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QCheckBox* box(const char* name) { return find<QCheckBox>(name); }
    QComboBox* chipList() { return find<QComboBox>("cbChipName"); }
    // As the user picks a chip in the list.
    void chooseChip(int row) {
        chipList()->setCurrentIndex(row);
        emit chipList()->activated(row);
    }
    void chooseTab(int index) { find<QTabBar>("TabControl1Tabs")->setCurrentIndex(index); }

    LineRecord& line() { return opener.line("COM1"); }
    std::vector<uint8_t> sent() { return line().sent(); }
    THexDump& flashView() { return *form->FlashView(); }
    THexDump& eepromView() { return *form->EepromView(); }
    // The window's images, which its views show.
    std::span<uint8_t> flashBytes() { return form->image(mkFlash).bytes(); }
    std::span<uint8_t> eepromBytes() { return form->image(mkEeprom).bytes(); }
    std::string title() { return form->windowTitle().toStdString(); }

    // The user's answers to the next dialogs.
    void answerOpen(const std::string& path, int filterIndex) {
        prompts.openAnswers.push_back(FileDialogResult{path, filterIndex});
    }
    void answerSave(const std::string& path, int filterIndex) {
        prompts.saveAnswers.push_back(FileDialogResult{path, filterIndex});
    }
    void open() { find<QToolButton>("ToolButton2")->click(); }
    // Opens a file from the dialog into the Flash buffer as Intel HEX.
    std::string openFlashHex(const std::string& name, const std::string& text) {
        const std::string path = dir.write(name, text);
        answerOpen(path, 2);
        open();
        return path;
    }

    // The File menu's entries after "&Выход", separator included as "-".
    std::vector<std::string> recentBlock() {
        std::vector<std::string> texts;
        bool after = false;
        for (QAction* a : form->fileMenu()->actions()) {
            if (after)
                texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
            after = after || a->objectName() == "mnExit";
        }
        return texts;
    }
    QAction* recentEntry(int position) {
        QAction* exit = find<QAction>("mnExit");
        const QList<QAction*> actions = form->fileMenu()->actions();
        return actions.at(actions.indexOf(exit) + 2 + position);
    }

    TempDir dir;
    ProgramState state;
    RecordingPrompts prompts;
    SimServices services;
    SimPortOpener opener;
    std::unique_ptr<DeviceModel> device;
    std::unique_ptr<PortLink> link;
    std::unique_ptr<TMainForm> form;
};

// ":03000000020030CB": the bytes 02 00 30 at address 0.
inline constexpr const char* SmallHex = ":03000000020030CB\r\n:00000001FF\r\n";
