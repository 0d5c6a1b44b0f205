#pragma once

#include "FileDialogs.h"
#include "FileRecentMenu.h"
#include "MemoryKind.h"

#include <string>

class TMainForm;

// Open, save, save as, and the recent-files menu. The tab shown picks the memory: the EEPROM
// tab works on EepromView, any other on FlashView.
class FileCommands {
public:
    void ToolButton2Click(TMainForm& form); // open
    void ToolButton1Click(TMainForm& form); // save
    void mnSaveAsClick(TMainForm& form);

    // After the configuration load: the entries of RecentFiles into the File menu.
    void buildRecentMenu(TMainForm& form);
    // When the window closes.
    void freeRecentMenu(TMainForm& form);

    // The user chose the recent-files entry showing RecentFiles[entry]: it is loaded into the
    // Flash buffer, whatever tab is shown.
    void recentItemClick(TMainForm& form, int entry);

    const FileDialogs& dialogs() const { return m_dialogs; }
    const FileRecentMenu& recentMenu() const { return m_recentMenu; }

private:
    void addRecentFile(TMainForm& form, const std::string& path);
    void showRecentEntries(TMainForm& form);

    MemoryKind m_memoryKind = mkFlash;
    FileDialogs m_dialogs;
    FileRecentMenu m_recentMenu;
};

// The window title naming the Flash file.
std::string TitleWithFile(const std::string& fileName);
