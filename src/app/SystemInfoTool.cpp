/*
 * Lists the system-information programs for the platform in order of preference and picks the
 * first one that the caller's lookup can find.
 */
#include "app/SystemInfoTool.h"

std::vector<SystemInfoTool> SystemInfoCandidates() {
#ifdef _WIN32
    const char* tail = ":\\Program Files\\Common Files\\Microsoft Shared\\MsInfo\\Msinfo32.exe";
    std::vector<SystemInfoTool> tools;
    // Drives C to G give five full paths, the one on C tried first.
    for (char drive = 'C'; drive <= 'G'; ++drive)
        tools.push_back({std::string(1, drive) + tail, {}});
    return tools;
#else
    // Hardware listings first; a system monitor at least shows the machine is alive.
    return {
        {"hardinfo", {}},
        {"hardinfo2", {}},
        {"lshw-gtk", {}},
        {"kinfocenter", {}},
        {"gnome-system-monitor", {}},
        {"plasma-systemmonitor", {}},
        {"xfce4-taskmanager", {}},
    };
#endif
}

SystemInfoTool FindSystemInfoTool(const std::vector<SystemInfoTool>& candidates,
                                  const std::function<std::string(const std::string&)>& locate) {
    // The search ends at the first hit, so later candidates are not looked up.
    for (const SystemInfoTool& tool : candidates) {
        const std::string path = locate(tool.program);
        if (!path.empty())
            return {path, tool.arguments};
    }
    return {};
}
