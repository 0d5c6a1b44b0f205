// The identification that read, program, erase and the bit commands make first.

#include "ops/AutoIdentify.h"
#include "CommandFixture.h"
#include "link/LinkTexts.h"
#include "ops/OpsTexts.h"

namespace {

// Which signature answers each command takes for a chip (byte 0 is the adapter byte).
TEST(AutoIdRules, WhatCountsAsAChip) {
    // The rows agree with these rules, where FF means not read: the first flag needs both bytes 1
    // and 2, the second either of them, the third byte 0 or byte 1. So 00 1E FF 05 fails the first
    // and passes the others.
    struct Case {
        IdBuffer id;
        bool manufacturerAndDevice; // read
        bool signature;             // program, read bits
        bool adapterOrManufacturer; // erase
    };
    const Case cases[] = {
        {{0x01, 0x1E, 0x21, 0x00}, true, true, true},
        {{0x01, 0xFF, 0xFF, 0xFF}, false, false, true},
        {{0xFF, 0xFF, 0xFF, 0xFF}, false, false, false},
        {{0x00, 0x1E, 0xFF, 0x05}, false, true, true},
        {{0x00, 0xFF, 0x21, 0xFF}, false, true, true},
        {{0xFF, 0xFF, 0x21, 0x00}, false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ManufacturerAndDeviceRead(c.id), c.manufacturerAndDevice) << int(c.id[2]);
        EXPECT_EQ(SignatureRead(c.id), c.signature) << int(c.id[2]);
        EXPECT_EQ(AdapterOrManufacturerRead(c.id), c.adapterOrManufacturer) << int(c.id[2]);
    }
}

class AutoId : public CommandFixture {};

// The device is silent from the first byte. A rule with a caption reports that and ends in
// NoAnswer, while a rule without one asks the user whether to continue. The single queued Yes
// serves the first question, giving GoOn; the second finds no queued answer and comes out
// Declined.
TEST_F(AutoId, SilenceIsToldApartOnlyWhenTheRuleHasACaption) {
    DeviceConfig config;
    config.faults.silentFrom = 1;
    create(config, AT89C51);
    const AutoIdRule told{SignatureRead, LinkTexts::CaptionProgramChip, OpsTexts::MessageCaption,
                          true};
    const AutoIdRule asked{SignatureRead, std::nullopt, OpsTexts::MessageCaption, true};
    IdBuffer id{};

    EXPECT_EQ(AutoIdentify(*host, told, id), AutoIdResult::NoAnswer);
    answer({MessageAnswer::Yes});
    EXPECT_EQ(AutoIdentify(*host, asked, id), AutoIdResult::GoOn);
    EXPECT_EQ(AutoIdentify(*host, asked, id), AutoIdResult::Declined);

    EXPECT_EQ(
        shown(),
        (std::vector<std::string>{
            std::string(LinkTexts::CaptionProgramChip) + " | " + std::string(LinkTexts::NoAnswer),
            std::string(OpsTexts::MessageCaption) + " | " + std::string(OpsTexts::CannotReadId),
            std::string(OpsTexts::MessageCaption) + " | " + std::string(OpsTexts::CannotReadId)}));
    // Both rules ask for the chip to be selected, yet with no identification nothing may be
    // reported.
    EXPECT_TRUE(host->reports.empty());
}

// The list says AT89C51 while the device is an AT89C2051, so a selection is visible as a change.
// The quiet rule must run first: after the selecting one, the list would already show the device's
// chip. Selecting also updates the chip and voltage in state and leaves one report.
TEST_F(AutoId, AcceptedChipIsSelectedOnlyWhenTheRuleSaysSo) {
    DeviceConfig config;
    config.chip = AT89C2051;
    create(config, AT89C51);
    IdBuffer id{};

    const AutoIdRule quiet{SignatureRead, std::nullopt, OpsTexts::MessageCaption, false};
    EXPECT_EQ(AutoIdentify(*host, quiet, id), AutoIdResult::Identified);
    EXPECT_EQ(host->selectedChip(), AT89C51);

    const AutoIdRule selecting{SignatureRead, std::nullopt, OpsTexts::MessageCaption, true};
    EXPECT_EQ(AutoIdentify(*host, selecting, id), AutoIdResult::Identified);
    EXPECT_EQ(host->selectedChip(), AT89C2051);
    EXPECT_EQ(state.CurrentChip, AT89C2051);
    EXPECT_EQ(state.ProgVoltage, 12);
    EXPECT_EQ(host->reports, std::vector<std::string>{"quiet"});
    EXPECT_TRUE(prompts.messages.empty());
}

} // namespace
