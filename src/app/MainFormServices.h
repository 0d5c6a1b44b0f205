#pragma once

#include "chip/ProgramState.h"
#include "config/Configuration.h"

class QDialog;

// What the main window asks of the application around it. The program's own implementation
// is AppServices; tests put in one that records the calls.
class MainFormServices {
public:
    virtual ~MainFormServices() = default;

    // Reads the configuration file into the program state and the windows' settings (fonts).
    virtual void loadConfiguration(ProgramState& state, WindowSettings& windows) = 0;
    // Writes the program state, the port in use, the window's placement and the fonts.
    virtual void saveConfiguration(const ProgramState& state, const WindowSettings& windows) = 0;
    // Shows a window modally and returns its result.
    virtual int runModal(QDialog& dialog) = 0;
    // Opens the help at a topic; 0 opens the contents.
    virtual void showHelp(int context) = 0;
};
