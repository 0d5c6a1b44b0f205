#include "platform/LineText.h"

#include "platform/HexDigit.h"

#include <cstdio>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits a part into its words.
std::vector<std::string_view> words(std::string_view part) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < part.size()) {
        while (i < part.size() && isSpace(part[i]))
            ++i;
        std::size_t start = i;
        while (i < part.size() && !isSpace(part[i]))
            ++i;
        if (i > start)
            out.push_back(part.substr(start, i - start));
    }
    return out;
}

bool parseByte(std::string_view word, uint8_t& byte) {
    if (word.size() != 2)
        return false;
    const std::optional<uint8_t> high = HexDigit(word[0]);
    const std::optional<uint8_t> low = HexDigit(word[1]);
    if (!high || !low)
        return false;
    byte = static_cast<uint8_t>(*high * 16 + *low);
    return true;
}

// A byte log's time stamp: digits with at most one point.
bool isTimeStamp(std::string_view word) {
    bool digit = false;
    int points = 0;
    for (char c : word) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.')
            ++points;
        else
            return false;
    }
    return digit && points <= 1;
}

// "R" followed by the count asked for.
bool isRead(std::string_view word) {
    if (word.size() < 2 || word[0] != 'R')
        return false;
    for (char c : word.substr(1))
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Skips a byte log's time stamp at the front of a part.
std::size_t afterTimeStamp(const std::vector<std::string_view>& w) {
    return !w.empty() && isTimeStamp(w[0]) ? 1 : 0;
}

// A line of the byte log that is a note rather than a call.
bool isNote(std::string_view line) {
    std::vector<std::string_view> w = words(line);
    std::size_t i = afterTimeStamp(w);
    return i < w.size() && w[i][0] == '#';
}

// One part of a transcript; false when it is not understood.
bool parsePart(std::string_view part, LineBytes& out) {
    std::vector<std::string_view> w = words(part);
    std::size_t i = afterTimeStamp(w);
    if (i == w.size())
        return true; // a blank part
    std::vector<uint8_t>* into = nullptr;
    if (w[i] == "W" || w[i] == "in")
        into = &out.sent;
    else if (isRead(w[i]) || w[i] == "out")
        into = &out.received;
    else
        return false;
    const bool trace = w[i] == "in" || w[i] == "out";
    ++i;
    if (!trace && i + 1 == w.size() && w[i] == "-")
        return true; // a call that moved nothing
    if (i == w.size() || (trace && i + 1 != w.size()))
        return false; // no bytes, or more than the trace's one a line
    std::vector<uint8_t> bytes;
    for (; i < w.size(); ++i) {
        uint8_t byte = 0;
        if (!parseByte(w[i], byte))
            return false;
        bytes.push_back(byte);
    }
    into->insert(into->end(), bytes.begin(), bytes.end());
    return true;
}

} // namespace

std::string PortCallText(PortCallKind kind, int requested, std::span<const uint8_t> bytes) {
    std::string out = kind == PortCallKind::Write ? "W" : "R" + std::to_string(requested);
    if (bytes.empty())
        out += " -";
    char hex[4];
    for (uint8_t byte : bytes) {
        std::snprintf(hex, sizeof hex, " %02X", byte);
        out += hex;
    }
    return out;
}

LineBytes ParseLineBytes(std::string_view text) {
    LineBytes out;
    auto split = [](std::string_view whole, char separator, auto&& each) {
        std::size_t start = 0;
        for (;;) {
            std::size_t end = whole.find(separator, start);
            if (!each(whole.substr(start, end == std::string_view::npos ? end : end - start)))
                return false;
            if (end == std::string_view::npos)
                return true;
            start = end + 1;
        }
    };
    split(text, '\n', [&](std::string_view line) {
        if (isNote(line))
            return true;
        return split(line, ',', [&](std::string_view part) {
            if (parsePart(part, out))
                return true;
            out.error = "not understood: \"" + std::string(part) + "\"";
            return false;
        });
    });
    return out;
}
