#pragma once

#include "Utf8File.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

// A fresh directory under the system's temporary directory, removed with everything in it.
// Names are UTF-8, as the program's own paths are.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarnix-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        m_path = pattern;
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
