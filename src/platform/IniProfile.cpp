/*
 * Finds and changes single entries in configuration text, and applies the same work to a file on
 * disk. SplitLines cuts the text into offset ranges and Parse classifies one range at a time;
 * IniFindValue and IniSetValue both walk these lines and stop at the same first match, so a lookup
 * and a change settle on the same entry. The IniProfile methods read the file anew on each lookup,
 * and a write reads it, edits the text in memory and replaces the file as a whole.
 */
#include "platform/IniProfile.h"

#include "platform/SystemReason.h"

#include <cerrno>
#include <charconv>
#include <system_error>
#include <vector>

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Independent of the locale, unlike tolower(). Bytes outside A to Z pass through unchanged, so a
// name in Cyrillic letters matches only in the same case.
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// One line of the text: [start, end) is its content without the line end, next is where the
// following line starts.
struct Line {
    std::size_t start;
    std::size_t end;
    std::size_t next;
};

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name; // section or key name, trimmed
    std::string_view value;
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    // A byte order mark is stepped over, or a "[" right after it would not be the first character
    // of its line and the section would be missed.
    std::size_t pos = text.substr(0, Utf8Bom.size()) == Utf8Bom ? Utf8Bom.size() : 0;
    while (pos < text.size()) {
        std::size_t lf = text.find('\n', pos);
        std::size_t next = lf == std::string_view::npos ? text.size() : lf + 1;
        std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        // Takes the CR of a CR LF pair out of the content: "a=1\r\n" gives start 0, end 3, next 5.
        // The end > pos test keeps the look-back inside this line.
        if (end > pos && text[end - 1] == '\r') {
            --end;
        }
        lines.push_back({pos, end, next});
        pos = next;
    }
    return lines;
}

// The views returned point into the caller's text and live no longer than it does. A header
// without "]" is accepted, and text after the "]" is ignored. Only the first "=" splits, so "k =
// a=b" gives the key "k" and the value "a=b"; a ";" later in the line is part of the value.
ParsedLine Parse(std::string_view line) {
    std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';') {
        return {};
    }
    if (trimmed.front() == '[') {
        std::string_view name = trimmed.substr(1);
        name = name.substr(0, name.find(']'));
        return {LineKind::Section, Trim(name), {}};
    }
    std::size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos) {
        return {};
    }
    return {LineKind::Key, Trim(trimmed.substr(0, eq)), Trim(trimmed.substr(eq + 1))};
}

// Accepts only names that Parse would give back unchanged: it trims blanks and cuts at the first
// "]", so "a]b" would be read as "a".
bool ValidSection(std::string_view section) {
    return !Trim(section).empty() && Trim(section) == section && !HasLineBreak(section) &&
           section.find(']') == std::string_view::npos;
}

// Same rule for keys. The emptiness test must come first, since key.front() needs at least one
// character.
bool ValidKey(std::string_view key) {
    return !Trim(key).empty() && Trim(key) == key && !HasLineBreak(key) &&
           key.find('=') == std::string_view::npos && key.front() != ';' && key.front() != '[';
}

// The first LF decides for the whole text: "a\nb\r\n" gives LF. An LF at offset 0 has no CR before
// it.
std::string_view LineEnd(std::string_view text) {
    std::size_t lf = text.find('\n');
    if (lf != std::string_view::npos && (lf == 0 || text[lf - 1] != '\r')) {
        return "\n";
    }
    return "\r\n";
}

// What ends the text's last line when it has no line end yet; nothing when it has one.
std::string_view Terminator(std::string_view text) {
    if (text.empty() || text.back() == '\n') {
        return "";
    }
    // A lone CR at the end is completed to CR LF instead of being followed by a second CR.
    return text.back() == '\r' ? "\n" : LineEnd(text);
}

} // namespace

// Keys ahead of the first section header are passed over, and of duplicate keys the first wins.
// The value is copied out, so the result does not depend on the life of the text.
std::optional<std::string> IniFindValue(std::string_view text, std::string_view section,
                                        std::string_view key) {
    bool inSection = false;
    for (const Line& line : SplitLines(text)) {
        ParsedLine parsed = Parse(text.substr(line.start, line.end - line.start));
        if (parsed.kind == LineKind::Section) {
            if (inSection) {
                return std::nullopt; // only the first section of that name counts
            }
            inSection = SameName(parsed.name, section);
        } else if (parsed.kind == LineKind::Key && inSection && SameName(parsed.name, key)) {
            return std::string(parsed.value);
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniSetValue(std::string_view text, std::string_view section,
                                       std::string_view key, std::string_view value) {
    // Checked before anything is built: a line break in the value, for example, would turn its
    // remainder into a line of its own.
    if (!ValidSection(section) || !ValidKey(key) || HasLineBreak(value)) {
        return std::nullopt;
    }
    const std::string_view nl = LineEnd(text);
    const std::string entry = std::string(key) + "=" + std::string(value);

    const std::vector<Line> lines = SplitLines(text);
    std::optional<std::size_t> sectionLine;
    std::size_t lastFilled = 0; // last non-blank line of the section
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view content = text.substr(lines[i].start, lines[i].end - lines[i].start);
        ParsedLine parsed = Parse(content);
        if (parsed.kind == LineKind::Section) {
            if (sectionLine) {
                break;
            }
            if (SameName(parsed.name, section)) {
                sectionLine = i;
                lastFilled = i;
            }
            continue;
        }
        if (!sectionLine) {
            continue;
        }
        if (parsed.kind == LineKind::Key && SameName(parsed.name, key)) {
            // Only the content is swapped, from start to end, so the line keeps its own line end
            // even if it differs from the rest. The name takes the caller's spelling, and blanks
            // around the old entry go.
            std::string result(text.substr(0, lines[i].start));
            result += entry;
            result += text.substr(lines[i].end);
            return result;
        }
        // Comments count as filled, so a new key lands after them, but blank lines do not. Setting
        // y=2 in section a of "[a]\nx=1\n\n[b]\n" inserts at offset 8, giving
        // "[a]\nx=1\ny=2\n\n[b]\n": the blank line still separates the sections.
        if (!Trim(content).empty()) {
            lastFilled = i;
        }
    }

    std::string result(text);
    if (sectionLine) {
        const Line& after = lines[lastFilled];
        // The index is valid because this line is a header or a non-blank line, so next is at
        // least 1.
        if (text[after.next - 1] == '\n') {
            result.insert(after.next, entry + std::string(nl));
        } else {
            result.insert(after.next,
                          std::string(Terminator(text)) + entry); // the last line, unended
        }
        return result;
    }
    // A text holding nothing but the byte order mark has no lines; ending it here would put an
    // empty line before the header.
    if (!lines.empty()) {
        result += Terminator(text);
    }
    result += "[" + std::string(section) + "]" + std::string(nl) + entry + std::string(nl);
    return result;
}

// from_chars takes a leading "-" but no "+", so the plus is removed by hand; "+-5" must then be
// refused, or it would pass as -5.
std::optional<int32_t> IniParseInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing characters, as in "12a", and ec reports missing digits or a
    // number out of range, such as 2147483648.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

IniProfile::IniProfile(std::string path) : m_path(std::move(path)) {}

// find() answers nullopt for an unreadable file just as for a missing key; this call is how a
// caller tells them apart.
FileIoResult IniProfile::checkReadable() const {
    FileReadResult file = ReadWholeFile(m_path, MaxSize);
    if (!file.ok && !file.missing) {
        return {false, file.error};
    }
    return {};
}

std::optional<std::string> IniProfile::find(std::string_view section, std::string_view key) const {
    FileReadResult file = ReadWholeFile(m_path, MaxSize);
    if (!file.ok) {
        return std::nullopt;
    }
    return IniFindValue(file.data, section, key);
}

std::string IniProfile::readString(std::string_view section, std::string_view key,
                                   const std::string& fallback) const {
    return find(section, key).value_or(fallback);
}

int32_t IniProfile::readInteger(std::string_view section, std::string_view key,
                                int32_t fallback) const {
    std::optional<std::string> text = find(section, key);
    if (!text) {
        return fallback;
    }
    return IniParseInteger(*text).value_or(fallback);
}

// The fallback travels as 1 or 0, so a missing or malformed value comes back as the caller's own
// choice.
bool IniProfile::readBool(std::string_view section, std::string_view key, bool fallback) const {
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

FileIoResult IniProfile::writeString(std::string_view section, std::string_view key,
                                     std::string_view value) {
    FileReadResult file = ReadWholeFile(m_path, MaxSize);
    if (!file.ok && !file.missing) {
        return {false, file.error}; // never overwrite a file we could not read
    }
    // For a missing file the data is empty, so the result is a new text of one section header and
    // one entry with CR LF line ends.
    std::optional<std::string> text = IniSetValue(file.data, section, key, value);
    if (!text) {
        return {false, SystemReason(EINVAL)};
    }
    if (file.ok && *text == file.data) {
        return {}; // already there: saving unchanged settings touches nothing
    }
    return WriteFileReplacing(m_path, *text);
}

FileIoResult IniProfile::writeInteger(std::string_view section, std::string_view key,
                                      int32_t value) {
    return writeString(section, key, std::to_string(value));
}

FileIoResult IniProfile::writeBool(std::string_view section, std::string_view key, bool value) {
    return writeString(section, key, value ? "1" : "0");
}
