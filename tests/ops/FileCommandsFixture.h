#pragma once

#include "../files/TempDir.h"
#include "DeviceModel.h"
#include "FileCommands.h"
#include "MainFormCommands.h"
#include "MainFormServices.h"
#include "PortLink.h"
#include "RecordingPrompts.h"
#include "SimPortOpener.h"
#include "THexDump.h"
#include "TMainForm.h"

#include <QAction>
#include <QApplication>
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

// The application around the window: the configuration load runs a test's own step, modal
// windows are accepted at once.
class FileTestServices : public MainFormServices {
public:
    void loadConfiguration(TMainForm& form) override {
        if (onLoad)
            onLoad(form);
    }
    void saveConfiguration(TMainForm&) override {}
    int runModal(QDialog&) override { return QDialog::Accepted; }
    void showHelp(int) override {}

    std::function<void(TMainForm&)> onLoad;
};

// The executable's environment normally provides the application; without one, a first
// window makes its own, kept for the rest of the run.
inline void EnsureApplication() {
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_ops";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv); // never deleted: it must outlive every test
}

// The window calls the file commands alone; the chip commands are not part of these tests.
class FileOnlyCommands : public MainFormCommands {
public:
    void ToolButton2Click(TMainForm& f) override { files.ToolButton2Click(f); }
    void ToolButton1Click(TMainForm& f) override { files.ToolButton1Click(f); }
    void mnSaveAsClick(TMainForm& f) override { files.mnSaveAsClick(f); }
    void buildRecentMenu(TMainForm& f) override { files.buildRecentMenu(f); }
    void freeRecentMenu(TMainForm& f) override { files.freeRecentMenu(f); }

    FileCommands files;
};

// A main window on a simulated COM1 with the file commands, recorded prompts and a temporary
// directory for the files.
class FileCommandsFixture : public testing::Test {
protected:
    void create() {
        EnsureApplication();
        opener.attach("COM1", device);
        state.PortMask = 1;
        state.PortName = "COM1";
        link = std::make_unique<PortLink>(opener, state, prompts);
        form = std::make_unique<TMainForm>(state, *link, prompts, services, &commands);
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

    void chooseTab(int index) { find<QTabBar>("TabControl1Tabs")->setCurrentIndex(index); }
    void chooseChip(int row) {
        auto* list = find<QComboBox>("cbChipName");
        list->setCurrentIndex(row);
        emit list->activated(row);
    }

    // The user's answers to the next dialogs.
    void answerOpen(const std::string& path, int filterIndex) {
        prompts.openAnswers.push_back(FileDialogResult{path, filterIndex});
    }
    void answerSave(const std::string& path, int filterIndex) {
        prompts.saveAnswers.push_back(FileDialogResult{path, filterIndex});
    }

    void open() { find<QToolButton>("ToolButton2")->click(); }
    void save() { find<QToolButton>("ToolButton1")->click(); }
    void saveAs() { find<QAction>("mnSaveAs")->trigger(); }

    // Opens a file from the dialog into the Flash buffer as Intel HEX.
    std::string openFlashHex(const std::string& name, const std::string& text) {
        const std::string path = dir.write(name, text);
        answerOpen(path, 2);
        open();
        return path;
    }

    THexDump& flash() { return *form->FlashView(); }
    THexDump& eeprom() { return *form->EepromView(); }
    std::string title() { return form->windowTitle().toStdString(); }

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
    FileTestServices services;
    DeviceModel device;
    SimPortOpener opener;
    std::unique_ptr<PortLink> link;
    FileOnlyCommands commands; // outlives the window, whose menu entries call it
    std::unique_ptr<TMainForm> form;
};

// ":03000000020030CB": the bytes 02 00 30 at address 0.
inline constexpr const char* SmallHex = ":03000000020030CB\r\n:00000001FF\r\n";
