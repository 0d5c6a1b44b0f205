#pragma once

#include "platform/FileWrite.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The configuration file read once into memory, looked up and changed by the rules of
// IniProfile, and written back once (save()): loading or saving the settings reads two dozen
// keys and may write as many, which IniProfile would do one file access each.
class IniText {
public:
    // Reads the file; a missing file is an empty text. One that cannot be read is remembered:
    // the lookups find nothing and save() refuses to overwrite it.
    explicit IniText(std::string path);

    const std::string& path() const { return m_path; }
    // Empty when the file is missing or was read; else why it could not be read.
    const std::string& readError() const { return m_readError; }

    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key,
                           const std::string& fallback) const;
    int32_t readInteger(std::string_view section, std::string_view key, int32_t fallback) const;
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;

    // False, changing nothing, for the names and values IniProfile refuses.
    bool set(std::string_view section, std::string_view key, std::string_view value);

    // Writes the text when a set() changed it; an unread file is never overwritten.
    FileIoResult save();

private:
    std::string m_path;
    std::string m_text;
    std::string m_readError;
    bool m_changed = false;
};
