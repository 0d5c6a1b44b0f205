/*
 * Serves lookups and changes from one in-memory copy of the file, using the text functions of
 * IniProfile. The constructor loads the text, set() edits it and marks it changed, and save()
 * writes it back whole without reading the file again.
 */
#include "platform/IniText.h"

#include "platform/IniProfile.h"

IniText::IniText(std::string path) : m_path(std::move(path)) {
    // The same size limit as IniProfile, so both refuse the same files.
    FileReadResult file = ReadWholeFile(m_path, IniProfile::MaxSize);
    if (file.ok)
        m_text = std::move(file.data);
    else if (!file.missing)
        m_readError = file.error;
}

std::optional<std::string> IniText::find(std::string_view section, std::string_view key) const {
    return IniFindValue(m_text, section, key);
}

std::string IniText::readString(std::string_view section, std::string_view key,
                                const std::string& fallback) const {
    return find(section, key).value_or(fallback);
}

int32_t IniText::readInteger(std::string_view section, std::string_view key,
                             int32_t fallback) const {
    const std::optional<std::string> text = find(section, key);
    return text ? IniParseInteger(*text).value_or(fallback) : fallback;
}

bool IniText::readBool(std::string_view section, std::string_view key, bool fallback) const {
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

bool IniText::set(std::string_view section, std::string_view key, std::string_view value) {
    std::optional<std::string> text = IniSetValue(m_text, section, key, value);
    if (!text)
        return false;
    // Setting a value that is already there leaves the mark alone, so save() has nothing to write.
    if (*text != m_text) {
        m_text = std::move(*text);
        m_changed = true;
    }
    return true;
}

FileIoResult IniText::save() {
    if (!m_readError.empty())
        return {false, m_readError};
    if (!m_changed)
        return {};
    FileIoResult result = WriteFileReplacing(m_path, m_text);
    // After a failed write the mark stays, so a later save() tries again.
    if (result.ok)
        m_changed = false;
    return result;
}
