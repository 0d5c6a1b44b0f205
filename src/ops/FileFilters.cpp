#include "FileFilters.h"

#include "FileTexts.h"

#include <algorithm>

std::string OpenFilter(MemoryKind memory) {
    std::string filter = FileTexts::FilterBinHex;
    if (memory == mkEeprom) {
        filter += FileTexts::FilterEep;
    }
    return filter + FileTexts::FilterAll;
}

std::string SaveFilter(MemoryKind memory) {
    std::string filter = FileTexts::FilterBinHex;
    if (memory == mkEeprom) {
        filter += FileTexts::FilterEep;
    }
    return filter;
}

int FilterCount(std::string_view filter) {
    if (filter.empty()) {
        return 0;
    }
    const auto bars = std::count(filter.begin(), filter.end(), '|');
    return static_cast<int>((bars + 1) / 2);
}

int PreselectedIndex(int keptIndex, int count) {
    if (keptIndex < 1) {
        return 1;
    }
    return std::min(keptIndex, count);
}

ImageFormat FormatForFilter(MemoryKind memory, int filterIndex) {
    if (filterIndex == 2) {
        return ImageFormat::Hex;
    }
    if (filterIndex == 3 && memory == mkEeprom) {
        return ImageFormat::Eep;
    }
    return ImageFormat::Binary;
}

const char* DefaultExtension(ImageFormat format) {
    switch (format) {
    case ImageFormat::Hex:
        return "hex";
    case ImageFormat::Eep:
        return "eep";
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
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}
