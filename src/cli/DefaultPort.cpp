#include "cli/DefaultPort.h"

#include "platform/IniProfile.h"

#include <optional>

namespace {
// The window's word for "no port" in the configuration.
constexpr const char* NoPort = "x";
} // namespace

DefaultPort PortWhenNoneNamed(const std::string& iniPath) {
    const std::optional<std::string> saved = IniProfile(iniPath).find("Options", "Port");
    if (!saved || saved->empty() || *saved == NoPort)
        return {"COM1", false};
    return {*saved, true};
}
