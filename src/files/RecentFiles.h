#pragma once

#include <string>
#include <string_view>
#include <vector>

// The recent Flash files of the File menu: newest first, at most MaxRecent paths.
inline constexpr int MaxRecent = 6;

enum class RecentAddResult {
    Added,         // now at the top; when the list was full, the oldest entry fell out
    AlreadyListed, // the list is left as it is, the entry is not moved to the top
    Refused,       // an empty path or one with a line break: it would forge configuration keys
};

// Adds a file after a successful Flash open.
RecentAddResult AddRecentFile(std::vector<std::string>& list, const std::string& path);

// Menu captions, top entry first: "&" + number + " " + path, the bottom entry numbered 0.
// Only the first MaxRecent entries are shown.
std::vector<std::string> RecentCaptions(const std::vector<std::string>& list);

// Whether two paths name the same file for the list: equal but for letter case (ASCII,
// Latin-1 letters and Cyrillic in UTF-8).
bool SamePathIgnoringCase(std::string_view a, std::string_view b);
