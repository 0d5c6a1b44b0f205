/*
 * Chooses the settings directory, loads Tarnix.ini into the program and window state, and writes
 * that state back. Loading and saving each use one Writer, which edits the text in memory,
 * remembers the first failure and saves at finish. Loading can change the file too, because
 * defaults for some absent keys are put back. The ConfigResult that comes out goes to
 * ConfigFailureNotice, which turns it into a message once at most.
 */
#include "config/Configuration.h"

#include "config/ConfigTexts.h"
#include "config/LanguageSetting.h"
#include "i18n/Format.h"
#include "platform/IniProfile.h"
#include "platform/IniText.h"
#include "platform/SystemReason.h"
#include "platform/Utf8File.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Stands for an absent key, so a stored value of exactly "x" counts as absent too; in [Files] it
// ends the list.
constexpr const char* Missing = "x";
constexpr std::size_t MaxRecentLoaded = 6;

// The file read once and written once at the end (finish); collects the first failed write,
// later writes still go ahead, the settings stay in memory.
class Writer {
public:
    explicit Writer(const std::string& path) : m_profile(path) { m_result.fileName = path; }

    IniText& profile() { return m_profile; }

    void string(std::string_view section, std::string_view key, std::string_view value) {
        // A refused edit comes back as a bare false, so EINVAL supplies the reason text for the
        // result.
        if (!m_profile.set(section, key, value))
            note({false, SystemReason(EINVAL)});
    }

    void integer(std::string_view section, std::string_view key, int32_t value) {
        string(section, key, std::to_string(value));
    }

    void boolean(std::string_view section, std::string_view key, bool value) {
        string(section, key, value ? "1" : "0");
    }

    // Call it after the last edit, since this is what saves the text. The reference points into
    // the Writer, so callers copy the result before the Writer goes out of scope.
    const ConfigResult& finish() {
        note(m_profile.save());
        return m_result;
    }

private:
    void note(const FileIoResult& io) {
        // The written flag doubles as a latch: the first failure clears it and later reasons are
        // dropped, so a refused key is reported rather than a failed save after it.
        if (!io.ok && m_result.written) {
            m_result.written = false;
            m_result.reason = io.error;
        }
    }

    IniText m_profile;
    ConfigResult m_result;
};

// A positive integer, or the default written back.
int32_t PositiveOrDefault(Writer& ini, std::string_view section, std::string_view key,
                          int32_t fallback) {
    // The -1 sends an absent key down the same path as a stored zero or negative number: no Width
    // and Width=0 both give 540 and put 540 in the text.
    int32_t value = ini.profile().readInteger(section, key, -1);
    if (value <= 0) {
        value = fallback;
        ini.integer(section, key, value);
    }
    return value;
}

// The caller gets fallback while the file gets writtenBack, and the two may differ: an absent
// WorkDirectory yields the program directory but is stored as an empty value.
std::string StringOrDefault(Writer& ini, std::string_view section, std::string_view key,
                            const std::string& fallback, std::string_view writtenBack) {
    std::string value = ini.profile().readString(section, key, Missing);
    if (value == Missing) {
        ini.string(section, key, writtenBack);
        return fallback;
    }
    return value;
}

bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

// A decimal number of up to 64 bits, nothing else.
std::optional<uint64_t> ParseUnsigned(const std::string& text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Parsing stops at the first character that is not a digit, so "12a" leaves stop short of end.
    // A sign or a leading space fails outright, and 18446744073709551616, one past the 64-bit
    // range, gives an error.
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// Starts from the defaults and overrides them with what the file holds. Unlike the OrDefault
// helpers it puts nothing back, so loading adds no [Serial] or [Log] lines.
ProductionSettings LoadProduction(const IniText& profile) {
    ProductionSettings settings;
    settings.SerialOn = profile.readBool("Serial", "On", settings.SerialOn);
    const std::string memory = profile.readString("Serial", "Memory", settings.SerialMemory);
    // The comparison is exact, so "Flash" or any other spelling keeps the default; Format below
    // works the same way.
    if (memory == "flash" || memory == "eeprom")
        settings.SerialMemory = memory;
    settings.SerialAddress = profile.readString("Serial", "Address", settings.SerialAddress);
    settings.SerialLength = profile.readInteger("Serial", "Length", settings.SerialLength);
    const std::string format = profile.readString("Serial", "Format", settings.SerialFormat);
    if (format == "le" || format == "be" || format == "bcd" || format == "ascii")
        settings.SerialFormat = format;
    // An absent key reads as empty text, which ParseUnsigned refuses, so the default stays.
    if (const auto next = ParseUnsigned(profile.readString("Serial", "Next", "")))
        settings.SerialNext = *next;
    // A step of 0 would hand every chip the same number.
    if (const auto step = ParseUnsigned(profile.readString("Serial", "Step", "")); step && *step)
        settings.SerialStep = *step;
    settings.LogFile = profile.readString("Log", "File", settings.LogFile);
    return settings;
}

// A section is written once its settings differ from the defaults or it is already in the file.
// The second test matters when a setting goes back to its default: without it the old value would
// stay in the file and return at the next load.
void SaveProduction(Writer& ini, const ProductionSettings& settings) {
    ProductionSettings serialPart = settings;
    // With the log path cleared, a log file alone does not bring the [Serial] section into being.
    serialPart.LogFile.clear();
    if (serialPart != ProductionSettings{} || ini.profile().find("Serial", "On")) {
        ini.boolean("Serial", "On", settings.SerialOn);
        ini.string("Serial", "Memory", settings.SerialMemory);
        ini.string("Serial", "Address",
                   HasLineBreak(settings.SerialAddress) ? "0" : settings.SerialAddress);
        ini.integer("Serial", "Length", settings.SerialLength);
        ini.string("Serial", "Format", settings.SerialFormat);
        // Next and Step are 64-bit and would be cut by integer(), which takes an int32_t.
        ini.string("Serial", "Next", std::to_string(settings.SerialNext));
        ini.string("Serial", "Step", std::to_string(settings.SerialStep));
    }
    if (!settings.LogFile.empty() || ini.profile().find("Log", "File"))
        ini.string("Log", "File", HasLineBreak(settings.LogFile) ? "" : settings.LogFile);
}

} // namespace

// A non-empty override wins over the executable's directory. Unless it is empty, the result ends
// in a separator, so a file name can be appended directly: "/opt/t" becomes "/opt/t/".
std::string ProgramDirectory(const std::string& executableDir, const char* configDirEnv) {
    std::string dir =
        (configDirEnv != nullptr && *configDirEnv != '\0') ? configDirEnv : executableDir;
    // A separator added to an empty path would make it the root directory, and back() below needs
    // a non-empty string.
    if (dir.empty()) {
        return dir; // the current directory
    }
#ifdef _WIN32
    const bool hasSeparator = dir.back() == '\\' || dir.back() == '/';
    const char separator = '\\';
#else
    const bool hasSeparator = dir.back() == '/';
    const char separator = '/';
#endif
    if (!hasSeparator) {
        dir += separator;
    }
    return dir;
}

namespace {

// An environment variable set to an empty string counts as not set.
bool IsSet(const char* value) {
    return value != nullptr && *value != '\0';
}

// A path of "/" becomes empty, which suits callers that append text starting with a slash: a home
// of "/" gives "/.config/tarnix/".
std::string WithoutTrailingSlashes(std::string dir) {
    while (!dir.empty() && (dir.back() == '/' || dir.back() == '\\')) {
        dir.pop_back();
    }
    return dir;
}

// The last path component, ignoring trailing separators.
std::string LastComponent(const std::string& path) {
    // Without the trimming, "/usr/bin/" would give an empty name instead of "bin", and
    // ConfigDirectory would miss an installed program.
    const std::string dir = WithoutTrailingSlashes(path);
    const std::size_t cut = dir.find_last_of("/\\");
    return cut == std::string::npos ? dir : dir.substr(cut + 1);
}

} // namespace

// The override comes first, then the executable's directory for a copy that is not installed, then
// XDG_CONFIG_HOME, then HOME. The environment and the write test come in as arguments, so the
// choice can be exercised without touching the system.
std::string ConfigDirectory(const ConfigPlace& place,
                            const std::function<bool(const std::string& dir)>& writable) {
    if (IsSet(place.configDirEnv)) {
        return ProgramDirectory(place.executableDir, place.configDirEnv);
    }
    // A directory named "bin" counts as installed even when it is writable, as it is for root; the
    // write test then does not run.
    const bool installed =
        LastComponent(place.executableDir) == "bin" || !writable(place.executableDir);
    if (!installed) {
        return ProgramDirectory(place.executableDir, nullptr);
    }
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules ask.
    if (IsSet(place.xdgConfigHome) && place.xdgConfigHome[0] == '/') {
        return WithoutTrailingSlashes(place.xdgConfigHome) + "/tarnix/";
    }
    if (IsSet(place.home)) {
        return WithoutTrailingSlashes(place.home) + "/.config/tarnix/";
    }
    // With neither variable usable, the executable's directory is the last resort even if it
    // cannot be written.
    return ProgramDirectory(place.executableDir, nullptr);
}

// Only looks and creates nothing, so it suits callers that merely want to read a setting.
std::string FindConfigDirectory(const std::string& executableDir) {
    ConfigPlace place;
    place.executableDir = executableDir;
    place.configDirEnv = std::getenv("TARNIX_CONFIG_DIR");
#ifdef _WIN32
    // Windows programs keep their file beside themselves, as they always have.
    std::string dir = ProgramDirectory(executableDir, place.configDirEnv);
#else
    place.xdgConfigHome = std::getenv("XDG_CONFIG_HOME");
    place.home = std::getenv("HOME");
    std::string dir = ConfigDirectory(place, [](const std::string& d) {
        // Creating a file in a directory takes both write and search permission. An empty path
        // means the current directory, but access() fails on an empty string, hence the ".".
        return ::access(d.empty() ? "." : d.c_str(), W_OK | X_OK) == 0;
    });
#endif
    return dir;
}

// Also creates the chosen directory with its parents, which a first run under ~/.config needs. A
// failure is not reported here.
std::string ConfigDirectoryForThisRun(const std::string& executableDir) {
    std::string dir = FindConfigDirectory(executableDir);
    std::error_code ignored;
    if (!dir.empty()) {
        std::filesystem::create_directories(PathFromUtf8(dir), ignored);
    }
    return dir;
}

// Plain concatenation: programDir must be empty or end in a separator, as ProgramDirectory and
// ConfigDirectory return it.
std::string ConfigFilePath(const std::string& programDir) {
    return programDir + "Tarnix.ini";
}

// ProgramDir must be set beforehand, as it locates the file. RecentFiles is appended to and not
// cleared, so the state is expected to come in fresh.
ConfigResult LoadConfiguration(ProgramState& state, WindowSettings& windows) {
    Writer ini(ConfigFilePath(state.ProgramDir));
    IniText& profile = ini.profile();
    // An unreadable file gives the defaults below and refuses every write.

    state.WorkDirectory = StringOrDefault(ini, "Location", "WorkDirectory", state.ProgramDir, "");
    // These switches are read without writing a default back; verification is the one that is on
    // when its key is absent.
    state.NotEndMessage = profile.readBool("Options", "NotEndMessage", false);
    state.ReadAfterErase = profile.readBool("Options", "ReadAfterErase", false);
    state.EraseBeforeWrite = profile.readBool("Options", "EraseBeforeWrite", false);
    state.VerifyAfterWrite = profile.readBool("Options", "VerifyAfterWrite", true);
    state.ByteLog = profile.readBool("Options", "ByteLog", false);
    // An unset port reaches the caller as "x", and the "x" put in the file reads as unset again
    // next time.
    state.ConfiguredPort = StringOrDefault(ini, "Options", "Port", Missing, Missing);

    // Only this exact spelling restores a maximized window.
    state.SavedPlacement.Maximized =
        StringOrDefault(ini, "Position", "State", "UserDefined", "UserDefined") == "Maximized";
    state.SavedPlacement.Top = PositiveOrDefault(ini, "Position", "Top", 14);
    state.SavedPlacement.Left = PositiveOrDefault(ini, "Position", "Left", 49);
    state.SavedPlacement.Width = PositiveOrDefault(ini, "Position", "Width", 540);
    state.SavedPlacement.Height = PositiveOrDefault(ini, "Position", "Height", 495);

    windows.FlashFont.FontName = StringOrDefault(ini, "Font", "Name1", "FixedSys", "FixedSys");
    windows.FlashFont.FontSize = PositiveOrDefault(ini, "Font", "Size1", 9);
    windows.EepromFont.FontName = StringOrDefault(ini, "Font", "Name2", "FixedSys", "FixedSys");
    windows.EepromFont.FontSize = PositiveOrDefault(ini, "Font", "Size2", 9);
    windows.Production = LoadProduction(profile);
    windows.Language = LanguageValue(profile.readString("Options", "Language", ""));

    // Keys count up from 0 and the first absent one ends the list: with 0, 1 and 3 in the file,
    // entry 3 is not reached.
    for (int k = 0;; ++k) {
        std::string path = profile.readString("Files", std::to_string(k), Missing);
        if (path == Missing) {
            break;
        }
        // A hand-edited file may list more; the menu shows the six newest.
        if (state.RecentFiles.size() < MaxRecentLoaded) {
            state.RecentFiles.push_back(std::move(path));
        }
    }
    ConfigResult result = ini.finish();
    // Checked after finish so that the read error replaces any write failure, which would only be
    // its consequence.
    if (!profile.readError().empty()) {
        result.readable = false;
        result.written = false;
        result.reason = profile.readError();
    }
    return result;
}

// Reads the file again and lays the current settings over it, which is also how the find() checks
// below know which optional keys it already has.
ConfigResult SaveConfiguration(const ProgramState& state, const WindowSettings& windows) {
    Writer ini(ConfigFilePath(state.ProgramDir));

    // A line break would end the value early and forge the lines after it.
    ini.string("Location", "WorkDirectory",
               HasLineBreak(state.WorkDirectory) ? "" : state.WorkDirectory);
    ini.boolean("Options", "NotEndMessage", state.NotEndMessage);
    ini.boolean("Options", "ReadAfterErase", state.ReadAfterErase);
    ini.boolean("Options", "EraseBeforeWrite", state.EraseBeforeWrite);
    // The port saved is PortName, whereas LoadConfiguration fills ConfiguredPort; nothing here
    // carries one over to the other.
    ini.string("Options", "Port", state.PortName);
    ini.boolean("Options", "VerifyAfterWrite", state.VerifyAfterWrite);
    // Written once it has been switched on, so a file that never had it keeps its lines.
    if (state.ByteLog || ini.profile().find("Options", "ByteLog"))
        ini.boolean("Options", "ByteLog", state.ByteLog);

    if (windows.WindowNormal) {
        ini.string("Position", "State", "UserDefined");
        ini.integer("Position", "Top", windows.Top);
        ini.integer("Position", "Left", windows.Left);
        ini.integer("Position", "Width", windows.Width);
        ini.integer("Position", "Height", windows.Height);
    } else {
        // The maximized window's own bounds are not stored; SavedPlacement is, so the normal size
        // and position survive a session that ends maximized.
        ini.string("Position", "State", "Maximized");
        ini.integer("Position", "Top", state.SavedPlacement.Top);
        ini.integer("Position", "Left", state.SavedPlacement.Left);
        ini.integer("Position", "Width", state.SavedPlacement.Width);
        ini.integer("Position", "Height", state.SavedPlacement.Height);
    }

    ini.string("Font", "Name1", windows.FlashFont.FontName);
    ini.integer("Font", "Size1", windows.FlashFont.FontSize);
    ini.string("Font", "Name2", windows.EepromFont.FontName);
    ini.integer("Font", "Size2", windows.EepromFont.FontSize);
    SaveProduction(ini, windows.Production);
    if (windows.Language != "auto" || ini.profile().find("Options", "Language"))
        ini.string("Options", "Language",
                   HasLineBreak(windows.Language) ? "auto" : windows.Language);

    // The index is signed on purpose: an empty list starts at -1 and skips the loop, while an
    // unsigned index would never drop below 0. Three files are written as keys 2, 1, 0.
    for (int k = static_cast<int>(state.RecentFiles.size()) - 1; k >= 0; --k) {
        const std::string& path = state.RecentFiles[static_cast<std::size_t>(k)];
        if (!HasLineBreak(path)) {
            ini.string("Files", std::to_string(k), path);
        }
    }
    return ini.finish();
}

// One notice covers the object's lifetime: after a failed load has been told, a failed save stays
// silent, and a success in between does not rearm it.
std::optional<MessageRequest> ConfigFailureNotice::check(const ConfigResult& result) {
    if ((result.written && result.readable) || m_told) {
        return std::nullopt;
    }
    m_told = true;
    MessageRequest message;
    message.caption = ConfigTexts::WriteFailedCaption;
    // A failed read clears both flags, so readable, not written, has to choose the text.
    message.text =
        Format(result.readable ? ConfigTexts::WriteFailedText : ConfigTexts::ReadFailedText,
               result.fileName, result.reason);
    message.icon = MessageIcon::Warning;
    return message;
}

std::function<std::optional<std::string>(const std::string& key)>
PortsLookup(const std::string& iniPath) {
    // The path is captured by value, so the function may outlive the caller's string. A new
    // IniProfile is made for each lookup.
    return [iniPath](const std::string& key) -> std::optional<std::string> {
        std::optional<std::string> value = IniProfile(iniPath).find("Ports", key);
        // An entry with nothing after the equals sign is treated like an absent one.
        if (value && value->empty()) {
            return std::nullopt;
        }
        return value;
    };
}
