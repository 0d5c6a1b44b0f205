#pragma once

#include "ChipSelection.h"
#include "CommandHost.h"
#include "FileDialogs.h"
#include "ImageBuffer.h"
#include "PortLink.h"
#include "RecordingPrompts.h"
#include "TransferProgress.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Records what a command does with a progress window.
class FakeProgress : public TransferProgress {
public:
    void show(const std::string& label, int from, int to) override {
        shown.push_back(label);
        visible = true;
        minimum = from;
        maximum = to;
    }
    void pumpEvents() override {}
    void setPosition(int at) override { position = at; }
    void keepAlive() override {}
    void hide() override { visible = false; }

    std::vector<std::string> shown; // labels, one per transfer
    bool visible = false;
    int minimum = 0;
    int maximum = 0;
    int position = 0;
};

// A host without a window: settings are plain fields, the images plain buffers, and the chip
// selection follows the same rules as the main window's lists.
class FakeHost : public CommandHost {
public:
    FakeHost(ProgramState& state, PortLink& link, RecordingPrompts& prompts)
        : m_state(state), m_link(link), m_prompts(prompts) {
        eeprom.setSizeLimit(ChipTable[0].FlashSize); // as the window's view starts
        selectChip(0);
    }

    ProgramState& state() override { return m_state; }
    Prompts& prompts() override { return m_prompts; }
    PortLink& link() override { return m_link; }
    ImageBuffer& image(MemoryKind memory) override { return memory == mkEeprom ? eeprom : flash; }
    MemoryKind shownMemory() const override { return shown; }
    bool autoIdentify() const override { return automatic; }
    bool programBoth() const override { return both && ChipTable[row()].HasEeprom; }
    int selectedChip() const override { return chipRow; }
    LockFuseBits lockFuseBits() const override { return bits; }
    void setLockFuseBits(const LockFuseBits& shownBits) override { bits = shownBits; }
    bool chipIdentified(const IdBuffer& id, bool showReport) override {
        chipRow = ApplyIdentification(m_state, chipRow, automatic, id);
        sizeImages();
        reports.push_back(showReport ? "shown" : "quiet");
        if (showReport && onReport)
            onReport();
        return true;
    }
    void voltageChanged() override { shownVoltage = m_state.ProgVoltage; }
    void setCaptionFile(const std::string& fileName) override { caption = fileName; }
    TransferProgress& progress(Transfer kind) override {
        return kind == Transfer::Read ? readProgress : writeProgress;
    }
    FileDialogs& fileDialogs() override { return dialogs; }
    void recentFilesChanged() override { ++recentChanges; }
    bool verifyAfterProgram() const override { return verify; }
    void showStatus(const std::string& text) override { statuses.push_back(text); }

    // As the user picks a chip in the list.
    void selectChip(int chipRowToSelect) {
        chipRow = chipRowToSelect;
        ChooseChip(m_state, chipRow);
        sizeImages();
    }

    ImageBuffer flash;
    ImageBuffer eeprom;
    MemoryKind shown = mkFlash;
    bool automatic = false;
    bool both = false;
    bool verify = false;
    std::vector<std::string> statuses; // showStatus lines, in order
    int chipRow = 0;
    LockFuseBits bits;
    std::string caption = "(not set)";
    int shownVoltage = 0; // what the voltage list was last told; 0 until voltageChanged()
    FakeProgress readProgress;
    FakeProgress writeProgress;
    FileDialogs dialogs;
    int recentChanges = 0;
    std::vector<std::string> reports; // one per identification: "shown" or "quiet"
    std::function<void()> onReport;   // while the report is shown

private:
    size_t row() const { return static_cast<size_t>(chipRow); }
    void sizeImages() {
        const TChip& chip = ChipTable[row()];
        flash.setSizeLimit(chip.FlashSize);
        // Like the view, the EEPROM keeps its size while a chip without EEPROM is selected.
        if (chip.HasEeprom)
            eeprom.setSizeLimit(chip.EepromSize);
    }

    ProgramState& m_state;
    PortLink& m_link;
    RecordingPrompts& m_prompts;
};
