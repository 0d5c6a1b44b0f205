#pragma once

#include "platform/Utf8File.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

// The separator the system's own paths end a directory with, and the system's reason for a
// path that runs through a plain file as if it were a directory.
#ifdef _WIN32
inline const std::string DirSeparator = "\\";
inline const std::string NotADirectoryReason = "Нет такого файла или папки";
#else
inline const std::string DirSeparator = "/";
inline const std::string NotADirectoryReason = "Часть пути не является папкой";
#endif

// A fresh directory under the system's temporary directory, removed with everything in it.
// Names are UTF-8, as the program's own paths are.
class TempDir {
public:
    // create_directory fails on a name that exists, so each directory is new and ours alone
    // (there is no mkdtemp on Windows).
    TempDir() {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
            std::filesystem::path candidate = std::filesystem::temp_directory_path() /
                                              ("tarnix-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate))
                m_path = candidate;
        }
        if (m_path.empty())
            throw std::runtime_error("no fresh temporary directory");
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path() const { return Utf8FromPath(m_path); }
    std::string file(std::string_view name) const {
        return Utf8FromPath(m_path / PathFromUtf8(name));
    }

    std::string write(std::string_view name, std::string_view contents) const {
        std::string full = file(name);
        std::ofstream(PathFromUtf8(full), std::ios::binary)
            .write(contents.data(), static_cast<std::streamsize>(contents.size()));
        return full;
    }

    static std::string read(const std::string& full) {
        std::ifstream in(PathFromUtf8(full), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_path;
};
