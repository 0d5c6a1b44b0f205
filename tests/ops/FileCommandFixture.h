#pragma once

#include "../files/TempDir.h"
#include "CommandFixture.h"
#include "ops/FileCommands.h"

#include <string>

// A host on a simulated COM1 with a temporary directory for the files; the dialogs answer
// from the test's script.
class FileCommandFixture : public CommandFixture {
protected:
    void create() { CommandFixture::create(DeviceConfig{}, AT89C51); }

    void chooseTab(int index) { host->shown = index == 1 ? mkEeprom : mkFlash; }
    void chooseChip(int row) { host->selectChip(row); }

    // The user's answers to the next dialogs.
    void answerOpen(const std::string& path, int filterIndex) {
        prompts.openAnswers.push_back(FileDialogResult{path, filterIndex});
    }
    void answerSave(const std::string& path, int filterIndex) {
        prompts.saveAnswers.push_back(FileDialogResult{path, filterIndex});
    }

    CommandOutcome open() { return OpenCommand(*host); }
    CommandOutcome save() { return SaveCommand(*host); }
    CommandOutcome saveAs() { return SaveAsCommand(*host); }

    // Opens a file from the dialog into the Flash image as Intel HEX.
    std::string openFlashHex(const std::string& name, const std::string& text) {
        const std::string path = dir.write(name, text);
        answerOpen(path, 2);
        open();
        return path;
    }

    // The file the caption names.
    std::string title() { return host->caption; }

    TempDir dir;
};

// ":03000000020030CB": the bytes 02 00 30 at address 0.
inline constexpr const char* SmallHex = ":03000000020030CB\r\n:00000001FF\r\n";

// The same bytes as S-records, with a header and an end.
inline constexpr const char* SmallSRecord = "S0030000FC\r\nS1060000020030C7\r\nS9030000FC\r\n";
