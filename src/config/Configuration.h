#pragma once

#include "chip/ProgramState.h"
#include "config/ProductionSettings.h"
#include "platform/Prompts.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Font of one hex view as the configuration keeps it.
struct ViewFont {
    std::string FontName = "FixedSys";
    int32_t FontSize = 9; // points

    bool operator==(const ViewFont&) const = default;
};

// What the configuration keeps of the windows, beyond ProgramState. The main window fills
// it before a save and applies the fonts after a load.
struct WindowSettings {
    ViewFont FlashFont;  // FlashView
    ViewFont EepromFont; // EepromView

    // The main window at the moment of a save (the load does not touch these). When the
    // window is not in the normal state (maximized or minimized), the save stores
    // ProgramState::SavedPlacement instead of these bounds.
    bool WindowNormal = true;
    int32_t Top = 14;
    int32_t Left = 49;
    int32_t Width = 540;
    int32_t Height = 435;

    // [Serial] and [Log]: loaded as they are (missing or unusable keys give the defaults,
    // and nothing is written back), saved once they differ from the defaults or the file
    // already has them, so an older file keeps its lines.
    ProductionSettings Production;

    // Language= of [Options]: "auto", "ru", "en"... in lower case (LanguageSetting's reading).
    // Saved when it is not "auto" or the file has it already.
    std::string Language = "auto";
};

// Outcome of a load or a save. The settings in memory are always complete; a failed write
// only means the file did not get them.
struct ConfigResult {
    bool written = true;  // every write reached the file
    bool readable = true; // the file is missing or could be read
    std::string fileName; // the configuration file
    std::string reason;   // the reason the file could not be read, else of the first failed write
};

// Directory of the configuration file, with a trailing separator: the environment value
// (TARNIX_CONFIG_DIR) when it is set and not empty, otherwise the executable's directory.
// Becomes ProgramState::ProgramDir.
std::string ProgramDirectory(const std::string& executableDir, const char* configDirEnv);

// What decides where the configuration lives, gathered by the caller so the rule stays a
// pure function. Null or empty environment values count as unset.
struct ConfigPlace {
    std::string executableDir;           // directory of the running executable
    const char* configDirEnv = nullptr;  // TARNIX_CONFIG_DIR
    const char* xdgConfigHome = nullptr; // XDG_CONFIG_HOME
    const char* home = nullptr;          // HOME
};

// Directory of the configuration file, with a trailing separator:
// 1. TARNIX_CONFIG_DIR when set;
// 2. beside the executable when it runs from its build or unpacked folder;
// 3. for an installed program ($XDG_CONFIG_HOME or ~/.config) + "/tarnix". A program counts
//    as installed when its directory is named "bin" (<prefix>/bin) or `writable` says the
//    program cannot create files there. Without HOME, the executable's directory is kept.
std::string ConfigDirectory(const ConfigPlace& place,
                            const std::function<bool(const std::string& dir)>& writable);

// ConfigDirectory for this process: reads the environment and probes the executable's
// directory for writing. Creates nothing.
std::string FindConfigDirectory(const std::string& executableDir);

// FindConfigDirectory, and creates the directory when it is missing (a failure shows later,
// as a configuration file that cannot be written).
std::string ConfigDirectoryForThisRun(const std::string& executableDir);

// ProgramDir + "Tarnix.ini".
std::string ConfigFilePath(const std::string& programDir);

// Reads Tarnix.ini in state.ProgramDir into the state (WorkDirectory, the options,
// ConfiguredPort, SavedPlacement, RecentFiles) and the fonts of `windows`; writes the
// defaults of missing keys back into the file. Appends to state.RecentFiles, which should be
// empty; more than six entries are cut to the six newest.
ConfigResult LoadConfiguration(ProgramState& state, WindowSettings& windows);

// Writes every setting into Tarnix.ini in state.ProgramDir.
ConfigResult SaveConfiguration(const ProgramState& state, const WindowSettings& windows);

// Tells the user once per run that the configuration file cannot be read or written. The main
// window keeps one and hands it every ConfigResult; show the message when one comes back.
class ConfigFailureNotice {
public:
    std::optional<MessageRequest> check(const ConfigResult& result);

private:
    bool m_told = false;
};

// Looks keys up in the [Ports] section of the configuration file at `iniPath` ("COM1" ..
// "COM4" -> device path); nullopt when the key is missing or empty. The file is read at
// each call.
std::function<std::optional<std::string>(const std::string& key)>
PortsLookup(const std::string& iniPath);
