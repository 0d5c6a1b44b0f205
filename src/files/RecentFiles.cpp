/*
 * Maintains a newest-first list of paths and turns it into numbered menu captions. A new path is
 * compared with each entry one code point at a time after case folding, so the decoder must accept
 * malformed UTF-8 and still move forward.
 */
#include "files/RecentFiles.h"

#include <algorithm>

namespace {

// Next code point of UTF-8 text; a byte that does not start a valid sequence stands for itself
// (offset so it cannot equal a real letter).
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The lead byte gives the sequence length; 0 marks a stray continuation byte or a value no
    // sequence starts with.
    int length = (b0 & 0xE0) == 0xC0 ? 2 : (b0 & 0xF0) == 0xE0 ? 3 : (b0 & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > s.size()) {
        ++i;
        // Unicode ends at 0x10FFFF, so these values collide with no decoded letter. Only one byte
        // is consumed, and decoding resumes at the next.
        return 0x110000 + b0;
    }
    // Keeps the payload bits of the lead byte: for D0 90 the mask is 0x1F, leaving 0x10, and the
    // loop makes it 0x410.
    char32_t cp = b0 & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0x110000 + b0;
        }
        cp = cp << 6 | (b & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    return cp;
}

char32_t FoldCase(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        return c + 0x20;
    }
    // 0xD7 is the multiplication sign; shifting it would make it equal to the division sign 0xF7.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) { // Latin-1 capitals
        return c + 0x20;
    }
    if (c >= 0x410 && c <= 0x42F) { // А .. Я
        return c + 0x20;
    }
    if (c >= 0x400 && c <= 0x40F) { // Ѐ .. Џ, Ё among them
        return c + 0x50;
    }
    return c;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

bool SamePathIgnoringCase(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (FoldCase(NextCodePoint(a, i)) != FoldCase(NextCodePoint(b, j))) {
            return false;
        }
    }
    // Both must be used up, or a path would match a longer one that starts with it.
    return i == a.size() && j == b.size();
}

RecentAddResult AddRecentFile(std::vector<std::string>& list, const std::string& path) {
    if (path.empty() || HasLineBreak(path)) {
        return RecentAddResult::Refused;
    }
    const bool listed = std::any_of(list.begin(), list.end(), [&](const std::string& entry) {
        return SamePathIgnoringCase(entry, path);
    });
    if (listed) {
        return RecentAddResult::AlreadyListed;
    }
    list.insert(list.begin(), path);
    // With six entries the insert makes seven, and the cut drops the last, which is the oldest.
    if (list.size() > static_cast<std::size_t>(MaxRecent)) {
        list.resize(MaxRecent);
    }
    return RecentAddResult::Added;
}

std::vector<std::string> RecentCaptions(const std::vector<std::string>& list) {
    const std::size_t n = std::min(list.size(), static_cast<std::size_t>(MaxRecent));
    std::vector<std::string> captions;
    captions.reserve(n);
    for (std::size_t j = 0; j < n; ++j) {
        // With six entries the top one gets "&5 " and the bottom one "&0 ".
        captions.push_back("&" + std::to_string(n - 1 - j) + " " + list[j]);
    }
    return captions;
}
