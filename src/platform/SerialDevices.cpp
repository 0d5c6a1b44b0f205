#include "platform/SerialDevices.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <winreg.h>
#endif

namespace fs = std::filesystem;

namespace {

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

} // namespace

bool SameSerialDevice(const std::string& a, const std::string& b) {
    if (a == b)
        return true;
    std::error_code ec;
    const fs::path first = fs::canonical(a, ec);
    if (ec)
        return false;
    const fs::path second = fs::canonical(b, ec);
    return !ec && first == second;
}

std::vector<SerialDevice> OtherSerialDevices(const std::vector<SerialDevice>& present,
                                             const std::string& inUse) {
    std::vector<SerialDevice> others;
    for (const SerialDevice& device : present) {
        if (!SameSerialDevice(device.path, inUse) && !SameSerialDevice(device.device, inUse))
            others.push_back(device);
    }
    return others;
}

std::string SerialDeviceLabel(const std::string& label, const SerialDevice& device,
                              const SerialDeviceDetails& details) {
    std::string more;
    if (!device.terminal.empty() && device.terminal != device.name)
        more = device.terminal;
    if (!details.name.empty())
        more += (more.empty() ? "" : ", ") + details.name;
    return more.empty() ? label : label + " (" + more + ")";
}

std::string SerialDeviceRoot() {
    const char* root = std::getenv("TARNIX_DEVICE_ROOT");
    return root && *root ? root : "/";
}

#ifdef __linux__

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The names in a folder; none when it is missing or unreadable.
std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    return names;
}

// The file a name leads to, links followed; the name itself when it leads nowhere.
std::string resolved(const fs::path& path) {
    std::error_code ec;
    const fs::path target = fs::canonical(path, ec);
    return ec ? path.string() : target.string();
}

// What a small sysfs file holds (one read: sysfs hands a value over whole); empty when it
// cannot be read. Plain system calls: the window lists the ports at start, and a file stream
// would set up the C++ locales for a few bytes.
std::string smallFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[4096];
    ssize_t got = 0;
    do {
        got = ::read(fd, buffer, sizeof buffer);
    } while (got < 0 && errno == EINTR);
    ::close(fd);
    return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : std::string();
}

// A ttyS port with a UART behind it, as sysfs tells.
bool hasUart(const fs::path& root, const std::string& terminal) {
    const std::string text = smallFile(root / "sys/class/tty" / terminal / "type");
    char* end = nullptr;
    const long type = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() && type != 0;
}

// The first line of a small sysfs file; empty when there is none.
std::string firstLine(const fs::path& file) {
    std::string line = smallFile(file);
    line.erase(std::min(line.find('\n'), line.size()));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

} // namespace

std::vector<SerialDevice> ListSerialDevices(const std::string& root) {
    const fs::path base(root);
    const fs::path dev = base / "dev";
    std::vector<SerialDevice> devices;
    std::set<std::string> listed; // the device nodes already in the list
    auto add = [&](const fs::path& path, const std::string& name, const std::string& terminal) {
        const std::string device = resolved(path);
        if (listed.insert(device).second)
            devices.push_back({path.string(), name, terminal, device});
    };

    const fs::path byId = dev / "serial/by-id";
    std::vector<std::string> links = entries(byId);
    std::sort(links.begin(), links.end());
    for (const std::string& link : links) {
        const fs::path path = byId / link;
        std::error_code ec;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec || !fs::exists(path, ec))
            continue; // not a link, or its terminal has gone
        add(path, link, target.filename().string());
    }

    const std::vector<std::string> names = entries(dev);
    for (std::string_view prefix : {"ttyUSB", "ttyACM", "ttyS"}) {
        std::vector<std::pair<long, std::string>> numbered;
        for (const std::string& name : names) {
            const long number = numberAfter(name, prefix);
            if (number < 0)
                continue;
            if (prefix == "ttyS" && !hasUart(base, name))
                continue;
            numbered.emplace_back(number, name);
        }
        std::sort(numbered.begin(), numbered.end());
        for (const auto& [number, name] : numbered)
            add(dev / name, name, name);
    }
    return devices;
}

SerialDeviceDetails DescribeSerialDevice(const SerialDevice& device, const std::string& root) {
    SerialDeviceDetails details;
    if (device.terminal.empty())
        return details;
    const fs::path sysDevice = fs::path(root) / "sys/class/tty" / device.terminal / "device";
    std::error_code ec;
    const fs::path driver = fs::read_symlink(sysDevice / "driver", ec);
    if (!ec)
        details.driver = driver.filename().string();

    // A USB serial port sits a level or two below the USB device: the interface, and for
    // usb-serial drivers the port itself.
    fs::path folder = fs::canonical(sysDevice, ec);
    for (int level = 0; !ec && level < 5 && folder.has_relative_path(); ++level) {
        const std::string vendor = firstLine(folder / "idVendor");
        const std::string product = firstLine(folder / "idProduct");
        if (!vendor.empty() && !product.empty()) {
            details.usbId = vendor + ":" + product;
            details.serial = firstLine(folder / "serial");
            const std::string maker = firstLine(folder / "manufacturer");
            const std::string name = firstLine(folder / "product");
            // Many products repeat their maker's name; once is enough.
            details.name = maker.empty() || name.rfind(maker, 0) == 0 ? name
                           : name.empty()                             ? maker
                                                                      : maker + " " + name;
            break;
        }
        folder = folder.parent_path();
    }
    return details;
}

#elif defined(_WIN32)

std::vector<SerialDevice> ListSerialDevices(const std::string&) {
    // The system lists every serial port it has in this key: a value per port, its data
    // the port's name ("COM7").
    std::vector<std::pair<long, std::string>> numbered;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
        for (DWORD index = 0;; ++index) {
            char valueName[256];
            DWORD valueNameSize = sizeof valueName;
            BYTE data[64];
            DWORD dataSize = sizeof data - 1;
            DWORD type = 0;
            const LONG rc = RegEnumValueA(key, index, valueName, &valueNameSize, nullptr, &type,
                                          data, &dataSize);
            if (rc == ERROR_NO_MORE_ITEMS)
                break;
            if (rc != ERROR_SUCCESS || type != REG_SZ)
                continue;
            data[dataSize] = 0;
            const std::string name(reinterpret_cast<const char*>(data));
            const long number = numberAfter(name.c_str(), "COM");
            if (number > 4) // COM1 to COM4 are in the menu already
                numbered.emplace_back(number, name);
        }
        RegCloseKey(key);
    }
    std::sort(numbered.begin(), numbered.end());
    numbered.erase(std::unique(numbered.begin(), numbered.end()), numbered.end());
    std::vector<SerialDevice> devices;
    for (const auto& [number, name] : numbered)
        devices.push_back({name, name, name, name}); // PortDevicePath maps the name
    return devices;
}

SerialDeviceDetails DescribeSerialDevice(const SerialDevice&, const std::string&) {
    return {};
}

#else

std::vector<SerialDevice> ListSerialDevices(const std::string&) {
    return {};
}

SerialDeviceDetails DescribeSerialDevice(const SerialDevice&, const std::string&) {
    return {};
}

#endif
