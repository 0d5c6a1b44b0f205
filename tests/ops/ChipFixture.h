#pragma once

#include "ChipTable.h"
#include "Commands.h"
#include "DeviceModel.h"
#include "LineRecord.h"
#include "MainFormServices.h"
#include "PortLink.h"
#include "RecordingPrompts.h"
#include "SimPortOpener.h"
#include "THexDump.h"
#include "TMainForm.h"
#include "TReadForm.h"
#include "TWriteForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QTabBar>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

inline constexpr int AT89C51 = 0, AT89C52 = 1, AT89C55 = 2, AT89C1051 = 3, AT89C2051 = 4,
                     AT89C4051 = 5, AT90S1200 = 6, AT90S2313 = 7;

// The application around the main window: no configuration file, modal windows recorded.
class OpsServices : public MainFormServices {
public:
    void loadConfiguration(TMainForm&) override {}
    void saveConfiguration(TMainForm&) override { log.push_back("save"); }
    int runModal(QDialog& dialog) override {
        log.push_back("modal " + dialog.objectName().toStdString());
        if (onModal)
            onModal();
        return QDialog::Accepted;
    }
    void showHelp(int) override {}

    std::vector<std::string> log;
    std::function<void()> onModal;
};

// The real main window with the real commands, its COM1 wired to the simulated programmer.
class ChipFixture : public testing::Test {
protected:
    // The window starts with automatic identification off and the chip `row` chosen, as a
    // user would set it up; the line record starts empty.
    void create(DeviceConfig config, int row) {
        device = std::make_unique<DeviceModel>(std::move(config));
        opener.attach("COM1", *device);
        state.PortMask = 1;
        state.PortName = "COM1";
        link = std::make_unique<PortLink>(opener, state, prompts);
        form = std::make_unique<TMainForm>(state, *link, prompts, services, &commands);
        box("cbAuto")->setChecked(false);
        chooseChip(row);
        line().clear();
    }

    void TearDown() override {
        if (form)
            form->hide();
    }

    LineRecord& line() { return opener.line("COM1"); }
    std::vector<uint8_t> sent() { return line().sent(); }

    QCheckBox* box(const char* name) {
        auto* found = form->findChild<QCheckBox*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QComboBox* chipList() { return form->findChild<QComboBox*>("cbChipName"); }
    void chooseChip(int row) {
        chipList()->setCurrentIndex(row);
        form->cbChipNameChange();
    }
    void chooseTab(int index) {
        form->findChild<QTabBar*>("TabControl1Tabs")->setCurrentIndex(index);
    }
    THexDump& flashView() { return *form->FlashView(); }
    THexDump& eepromView() { return *form->EepromView(); }
    ChipCommands& chip() { return commands.chip(); }

    void answer(std::initializer_list<MessageAnswer> answers) {
        prompts.messageAnswers.assign(answers.begin(), answers.end());
    }

    // "caption | text" of every message box shown, in order.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const MessageRequest& m : prompts.messages)
            out.push_back(m.caption + " | " + m.text);
        return out;
    }

    ProgramState state;
    RecordingPrompts prompts;
    OpsServices services;
    SimPortOpener opener;
    std::unique_ptr<DeviceModel> device;
    Commands commands;
    std::unique_ptr<PortLink> link;
    std::unique_ptr<TMainForm> form;
};

// Bytes 0..n-1 of a recognisable image, the rest 0xFF.
inline std::vector<uint8_t> pattern(int n, int seed = 0) {
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + seed + 1);
    return bytes;
}

// " 04 b0 b1 ... b31" for the block of `bytes` starting at `first`, as the line record prints it.
inline std::string blockText(const std::vector<uint8_t>& bytes, int first) {
    std::string out = "R33 04";
    char hex[4];
    for (int i = first; i < first + 32; ++i) {
        std::snprintf(hex, sizeof hex, " %02X", bytes[static_cast<size_t>(i)]);
        out += hex;
    }
    return out;
}

// Test names of a table of cases: each case's own name.
template <typename Case> std::string CaseName(const testing::TestParamInfo<Case>& param) {
    return param.param.name;
}
