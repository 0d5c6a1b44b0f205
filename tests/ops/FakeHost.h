#pragma once

#include "RecordingPrompts.h"
#include "link/PortLink.h"
#include "ops/HeadlessHost.h"
#include "platform/TransferProgress.h"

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

// The command line's host without the command line: a headless host that records what a
// window would show (statuses, caption, voltage list, reports) and scripts the progress.
class FakeHost : public HeadlessHost {
public:
    FakeHost(ProgramState& state, PortLink& link, RecordingPrompts& prompts)
        : HeadlessHost(state, link, prompts, readProgress, writeProgress, 0) {}

    bool chipIdentified(const IdBuffer& id, bool showReport) override {
        HeadlessHost::chipIdentified(id, showReport);
        reports.push_back(showReport ? "shown" : "quiet");
        if (showReport && onReport)
            onReport();
        return true;
    }
    void voltageChanged() override { shownVoltage = state().ProgVoltage; }
    void setCaptionFile(const std::string& fileName) override { caption = fileName; }
    void recentFilesChanged() override { ++recentChanges; }
    void showStatus(const std::string& text) override { statuses.push_back(text); }

    std::vector<std::string> statuses; // showStatus lines, in order
    std::string caption = "(not set)";
    int shownVoltage = 0; // what the voltage list was last told; 0 until voltageChanged()
    FakeProgress readProgress;
    FakeProgress writeProgress;
    int recentChanges = 0;
    std::vector<std::string> reports; // one per identification: "shown" or "quiet"
    std::function<void()> onReport;   // while the report is shown
};
