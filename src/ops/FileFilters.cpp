/*
 * Builds the dialogs' filter lists and translates between list entries, file names, image formats
 * and the file kinds in the program state. A list is one string of description and pattern fields
 * separated by bars, with entries counted from 1. Format lookups cut out an entry's pattern and
 * hand its first part to FormatByName, so the lists themselves are the only table of which entry
 * means what.
 */
#include "ops/FileFilters.h"

#include "files/FileTexts.h"

#include <algorithm>

std::string OpenFilter(MemoryKind memory) {
    std::string filter = FileTexts::FilterBinHex;
    if (memory == mkEeprom) {
        filter += FileTexts::FilterEep;
    }
    filter += FileTexts::FilterAll;
    return filter + std::string(FileTexts::FilterSrec);
}

std::string SaveFilter(MemoryKind memory) {
    std::string filter = FileTexts::FilterBinHex;
    if (memory == mkEeprom) {
        filter += FileTexts::FilterEep;
    }
    return filter + std::string(FileTexts::FilterSrec);
}

int FilterCount(std::string_view filter) {
    if (filter.empty()) {
        return 0;
    }
    // Two fields per entry: "A|*.a|B|*.b" has 3 bars, and (3 + 1) / 2 gives 2 entries.
    const auto bars = std::count(filter.begin(), filter.end(), '|');
    return static_cast<int>((bars + 1) / 2);
}

// A kept 5 meeting a list of 4 becomes 4; 0 or less becomes 1. An empty list (count 0) gives 0 for
// a kept index of 1 or more.
int PreselectedIndex(int keptIndex, int count) {
    if (keptIndex < 1) {
        return 1;
    }
    return std::min(keptIndex, count);
}

namespace {

// The pattern part of entry `filterIndex`; empty beyond the list.
std::string_view FilterPattern(std::string_view filter, int filterIndex) {
    if (filterIndex < 1) {
        return {};
    }
    std::size_t start = 0;
    // The pattern is the second field of the entry: field 2 * index - 1 counted from 0.
    for (int field = 0; field < 2 * filterIndex - 1; ++field) {
        start = filter.find('|', start);
        if (start == std::string_view::npos) {
            return {};
        }
        ++start;
    }
    // In "A|*.a|B|*.b", index 2 skips three bars and starts at "*.b". The last pattern has no bar
    // after it; find then gives npos, and substr cuts the oversized count at the end of the
    // string.
    return filter.substr(start, filter.find('|', start) - start);
}

} // namespace

ImageFormat FormatForFilter(std::string_view filter, int filterIndex) {
    // The entry's first pattern names its format; "*" and "*.*" name none.
    const std::string_view pattern = FilterPattern(filter, filterIndex);
    return FormatByName(pattern.substr(0, pattern.find(';'))).value_or(ImageFormat::Binary);
}

std::optional<int> FilterIndexFor(std::string_view filter, ImageFormat format) {
    const int count = FilterCount(filter);
    for (int index = 1; index <= count; ++index) {
        const std::string_view pattern = FilterPattern(filter, index);
        // An entry whose pattern names no format gives nullopt, which equals no format, so it is
        // passed over. The first matching entry wins.
        if (FormatByName(pattern.substr(0, pattern.find(';'))) == format) {
            return index;
        }
    }
    return std::nullopt;
}

ImageFormat FormatFor(std::string_view name, std::string_view filter, int filterIndex) {
    return FormatByName(name).value_or(FormatForFilter(filter, filterIndex));
}

ImageFormat FormatOfKind(FileKind kind) {
    switch (kind) {
    case fkHex:
        return ImageFormat::Hex;
    case fkSrec:
        return ImageFormat::Srec;
    case fkBin:
        break;
    }
    return ImageFormat::Binary;
}

FileKind KindOfFormat(ImageFormat format) {
    switch (format) {
    case ImageFormat::Hex:
        return fkHex;
    case ImageFormat::Srec:
        return fkSrec;
    case ImageFormat::Binary:
    // The way back is lossy: Eep becomes fkBin, which FormatOfKind turns into Binary.
    case ImageFormat::Eep:
        break;
    }
    return fkBin;
}

const char* DefaultExtension(ImageFormat format) {
    switch (format) {
    case ImageFormat::Hex:
        return "hex";
    case ImageFormat::Eep:
        return "eep";
    case ImageFormat::Srec:
        return "s19";
    case ImageFormat::Binary:
        break;
    }
    return "bin";
}

std::string DirectoryOf(std::string_view path) {
#ifdef _WIN32
    const std::size_t last = path.find_last_of("\\/");
#else
    const std::size_t last = path.find_last_of('/');
#endif
    // "/a/b.hex" gives "/a/", with the separator kept; "b.hex" gives an empty string.
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}
