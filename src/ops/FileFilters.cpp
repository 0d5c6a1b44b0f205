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

std::optional<ImageFormat> FormatByName(std::string_view name) {
    if (name.size() < 4 || name[name.size() - 4] != '.') {
        return std::nullopt;
    }
    std::string extension;
    for (char c : name.substr(name.size() - 3)) {
        extension += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (extension == "hex") {
        return ImageFormat::Hex;
    }
    if (extension == "bin") {
        return ImageFormat::Binary;
    }
    if (extension == "eep") {
        return ImageFormat::Eep;
    }
    return std::nullopt;
}

ImageFormat FormatFor(std::string_view name, MemoryKind memory, int filterIndex) {
    return FormatByName(name).value_or(FormatForFilter(memory, filterIndex));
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
