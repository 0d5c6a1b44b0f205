/*
 * Builds the real main window on fakes, so that tests can drive its controls and then look at the
 * program state, the prompts and one common event log. A test sets up state, prompts or services
 * first and then calls create(), because loading and opening the port already happen while the
 * window is being constructed.
 */
#pragma once

#include "AppFakes.h"
#include "RecordingPrompts.h"
#include "app/TMainForm.h"
#include "link/PortLink.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

// A main window on fake ports (COM1 and COM3 present unless a test says otherwise), with
// recorded prompts and services.
class MainFormFixture : public testing::Test {
protected:
    // Bit n of PortMask stands for COM(n+1), and the lowest port present becomes PortName: COM1
    // and COM3 give mask 5 and "COM1".
    void create(std::set<std::string> present = {"COM1", "COM3"}) {
        opener = std::make_unique<FakePortOpener>(std::move(present), &log);
        state.PortMask = 0;
        for (int n = 0; n < 4; ++n)
            if (opener->present.count("COM" + std::to_string(n + 1))) {
                state.PortMask = static_cast<uint8_t>(state.PortMask | (1 << n));
                if (state.PortName.empty())
                    state.PortName = "COM" + std::to_string(n + 1);
            }
        link = std::make_unique<PortLink>(*opener, state, prompts);
        form = std::make_unique<TMainForm>(state, *link, prompts, services);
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
    QWidget* widget(const char* name) { return find<QWidget>(name); }
    QAction* action(const char* name) { return find<QAction>(name); }
    QComboBox* chipList() { return find<QComboBox>("cbChipName"); }
    QComboBox* uppList() { return find<QComboBox>("cbUPP"); }
    QCheckBox* autoBox() { return find<QCheckBox>("cbAuto"); }
    QString text(const char* name) { return find<QLabel>(name)->text(); }

    // As the user picks a chip in the list.
    void chooseChip(int row) {
        // setCurrentIndex() does not emit activated(), which Qt sends for a user's choice, so it
        // is emitted by hand to run the chip handler.
        chipList()->setCurrentIndex(row);
        emit chipList()->activated(row);
    }
    void chooseTab(int index) { find<QTabBar>("TabControl1Tabs")->setCurrentIndex(index); }

    // The order of these members matters. The log comes before the services built on it, and
    // destruction runs backwards: the window goes first, then the link, then the opener it uses.
    EventLog log;
    ProgramState state;
    RecordingPrompts prompts;
    FakeServices services{log};
    std::unique_ptr<FakePortOpener> opener;
    std::unique_ptr<PortLink> link;
    std::unique_ptr<TMainForm> form;
};
