#pragma once

#include "platform/TransferProgress.h"

#include <string>
#include <vector>

// Records what an engine does with its progress window, keepAlive() aside, which is only
// counted. With cancelAfter set, the user asks to stop during the window's first drawing (0)
// or in keepAlive() call number cancelAfter.
class RecordingProgress : public TransferProgress {
public:
    void show(const std::string& label, int min, int max) override {
        events.push_back("show " + label + " " + std::to_string(min) + ".." + std::to_string(max));
        visible = true;
        maximum = max;
    }
    void pumpEvents() override { events.push_back("pump"); }
    void setPosition(int at) override {
        events.push_back("at " + std::to_string(at));
        position = at;
    }
    void keepAlive() override { ++keepAlives; }
    void hide() override {
        events.push_back("hide");
        visible = false;
    }

    bool cancelRequested() const override { return cancelAfter >= 0 && keepAlives >= cancelAfter; }

    int cancelAfter = -1;
    std::vector<std::string> events;
    bool visible = false;
    int maximum = 0;
    int position = 0;
    int keepAlives = 0;
};
