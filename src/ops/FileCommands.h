#pragma once

class TMainForm;

// Open, save, save as, and the recent-files menu.
class FileCommands {
public:
    void ToolButton2Click(TMainForm&) {}
    void ToolButton1Click(TMainForm&) {}
    void mnSaveAsClick(TMainForm&) {}
    void buildRecentMenu(TMainForm&) {}
    void freeRecentMenu(TMainForm&) {}
};
