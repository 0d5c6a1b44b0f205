#pragma once

#include "platform/FileWrite.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The configuration file, addressed by section and key the way the Windows profile calls do:
// names are found without regard to ASCII letter case, a value is the text after the first
// "=" with the blanks around it removed, every write goes to the file at once (the first one
// creates it), and whatever else the file holds (other sections and keys, comments, the order
// of the lines, CR LF or LF line ends) stays as it was. The file is UTF-8 text; the object
// holds nothing but its name.
class IniProfile {
public:
    // No configuration file is larger; a bigger one is not read.
    static constexpr std::size_t MaxSize = 1 << 20;

    explicit IniProfile(std::string path);

    const std::string& path() const { return m_path; }

    // Fails with the reason when the file exists but cannot be read; a missing file is fine.
    FileIoResult checkReadable() const;

    // The stored value, or nullopt when the file, the section or the key is missing.
    std::optional<std::string> find(std::string_view section, std::string_view key) const;

    std::string readString(std::string_view section, std::string_view key,
                           const std::string& fallback) const;
    // A value that is not a decimal integer (optional sign, digits, within 32 bits) gives fallback.
    int32_t readInteger(std::string_view section, std::string_view key, int32_t fallback) const;
    // True for any integer other than 0; a value that is no integer gives fallback.
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;

    // Fails without touching the file when a name or the value would not read back as the
    // same entry (line breaks anywhere, "=" or a leading ";" or "[" in a key, "]" in a section
    // name, empty names), or when the existing file cannot be read.
    FileIoResult writeString(std::string_view section, std::string_view key,
                             std::string_view value);
    FileIoResult writeInteger(std::string_view section, std::string_view key, int32_t value);
    FileIoResult writeBool(std::string_view section, std::string_view key,
                           bool value); // "1" or "0"

private:
    std::string m_path;
};

// The text-level work of IniProfile, without the file.

// Value of the key in the first section of that name, or nullopt.
std::optional<std::string> IniFindValue(std::string_view text, std::string_view section,
                                        std::string_view key);

// The text with the key set: its line replaced in place, or a new line added at the end of
// the section, or the section added at the end of the text. New lines use the text's own
// line end (CR LF for a text that has none yet). nullopt for names or values IniProfile
// refuses.
std::optional<std::string> IniSetValue(std::string_view text, std::string_view section,
                                       std::string_view key, std::string_view value);

// Decimal integer with optional sign, nothing else; nullopt when out of 32-bit range.
std::optional<int32_t> IniParseInteger(std::string_view text);
