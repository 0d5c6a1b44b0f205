/*
 * Finds the folder of the running program by asking the system first and falling back on argv0.
 */
#include "platform/ExecutableDirectory.h"

#include "platform/Utf8File.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

std::string ExecutableDirectory(const char* argv0) {
    std::error_code error;
#ifdef _WIN32
    wchar_t name[32768];
    const DWORD length = GetModuleFileNameW(nullptr, name, sizeof name / sizeof name[0]);
    std::filesystem::path exe(std::wstring(name, length));
    // A length of zero means the call failed and the path built above is empty.
    if (length == 0)
        exe = std::filesystem::absolute(PathFromUtf8(argv0), error);
#else
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without a readable link, argv0 is resolved against the current directory.
    if (error)
        exe = std::filesystem::absolute(PathFromUtf8(argv0), error);
#endif
    return Utf8FromPath(exe.parent_path()) + "/";
}
