#pragma once

#include "DeviceModel.h"
#include "FakeHost.h"
#include "LineRecord.h"
#include "RecordingPrompts.h"
#include "SimPortOpener.h"
#include "TestBytes.h"
#include "TranscriptText.h"
#include "chip/ChipTable.h"
#include "link/PortLink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

inline constexpr int AT89C51 = 0, AT89C52 = 1, AT89C55 = 2, AT89C1051 = 3, AT89C2051 = 4,
                     AT89C4051 = 5, AT90S1200 = 6, AT90S2313 = 7;

// A command host without a window, its COM1 wired to the simulated programmer.
class CommandFixture : public testing::Test {
protected:
    // The host starts with automatic identification off and the chip `row` chosen, as a user
    // would set it up; the line record starts empty.
    void create(DeviceConfig config, int row) {
        device = std::make_unique<DeviceModel>(std::move(config));
        opener.attach("COM1", *device);
        state.PortMask = 1;
        state.PortName = "COM1";
        link = std::make_unique<PortLink>(opener, state, prompts);
        link->open("COM1");
        link->ConfigurePort();
        host = std::make_unique<FakeHost>(state, *link, prompts);
        host->selectChip(row);
        line().clear();
    }

    LineRecord& line() { return opener.line("COM1"); }
    std::vector<uint8_t> sent() { return line().sent(); }

    MemoryImage& flash() { return host->image(mkFlash); }
    MemoryImage& eeprom() { return host->image(mkEeprom); }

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
    SimPortOpener opener;
    std::unique_ptr<DeviceModel> device;
    std::unique_ptr<PortLink> link;
    std::unique_ptr<FakeHost> host;
};
