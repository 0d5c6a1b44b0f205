#include "SerialDevices.h"

#ifdef __linux__

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The names in a folder; none when it is missing or unreadable.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

// The number after `prefix` when the name is the prefix and digits only, else -1.
long numberAfter(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix ||
        name.size() - prefix.size() > 9)
        return -1;
    long number = 0;
    for (char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9')
            return -1;
        number = number * 10 + (c - '0');
    }
    return number;
}

// A ttyS port with a UART behind it, as sysfs tells.
bool hasUart(const fs::path& root, const std::string& terminal) {
    std::ifstream file(root / "sys/class/tty" / terminal / "type");
    long type = 0;
    return file >> type && type != 0;
}

} // namespace

std::vector<SerialDevice> ListSerialDevices(const std::string& root) {
    const fs::path base(root);
    const fs::path dev = base / "dev";
    std::vector<SerialDevice> devices;
    std::set<std::string> named; // terminals a by-id link stands for

    const fs::path byId = dev / "serial/by-id";
    std::vector<std::string> links = entries(byId);
    std::sort(links.begin(), links.end());
    for (const std::string& link : links) {
        const fs::path path = byId / link;
        std::error_code ec;
        fs::path target = fs::read_symlink(path, ec);
        if (ec || !fs::exists(path, ec))
            continue; // not a link, or its terminal has gone
        if (target.is_relative())
            target = (byId / target).lexically_normal();
        const std::string terminal = target.filename().string();
        named.insert(terminal);
        devices.push_back({path.string(), link, terminal});
    }

    const std::vector<std::string> names = entries(dev);
    for (std::string_view prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
        std::vector<std::pair<long, std::string>> numbered;
        for (const std::string& name : names) {
            const long number = numberAfter(name, prefix);
            if (number < 0 || named.count(name))
                continue;
            if (prefix == "ttyS" && !hasUart(base, name))
                continue;
            numbered.emplace_back(number, name);
        }
        std::sort(numbered.begin(), numbered.end());
        for (const auto& [number, name] : numbered)
            devices.push_back({(dev / name).string(), name, name});
    }
    return devices;
}

#else

std::vector<SerialDevice> ListSerialDevices(const std::string&) {
    return {};
}

#endif
