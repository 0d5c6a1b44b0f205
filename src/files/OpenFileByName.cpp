#include "OpenFileByName.h"

#include "BinaryImage.h"
#include "ChipTable.h"
#include "IntelHex.h"
#include "SRecord.h"

#include <algorithm>

namespace {

bool EndsWithNoCase(std::string_view name, std::string_view lowerTail) {
    return name.size() >= lowerTail.size() &&
           std::equal(lowerTail.begin(), lowerTail.end(), name.end() - lowerTail.size(),
                      [](char lower, char c) { return (c | 0x20) == lower; });
}

} // namespace

std::optional<FileKind> FileKindByName(std::string_view name) {
    // The one S-record extension longer than three letters.
    if (EndsWithNoCase(name, ".srec")) {
        return fkSrec;
    }
    // Characters, not bytes: a path may hold Cyrillic letters in UTF-8.
    std::size_t start = name.size();
    for (int chars = 0; chars < 4; ++chars) {
        if (start == 0) {
            return std::nullopt;
        }
        do {
            --start;
        } while (start > 0 && (static_cast<unsigned char>(name[start]) & 0xC0) == 0x80);
    }
    std::string_view tail = name.substr(start);
    if (tail.front() != '.') {
        return std::nullopt;
    }
    tail.remove_prefix(1);
    const auto is = [tail](std::string_view lower) {
        return tail.size() == lower.size() &&
               std::equal(tail.begin(), tail.end(), lower.begin(),
                          [](char a, char b) { return (a | 0x20) == b; });
    };
    if (is("eep")) {
        return std::nullopt;
    }
    if (is("hex") || is("ihx")) {
        return fkHex;
    }
    if (is("s19") || is("mot")) {
        return fkSrec;
    }
    return fkBin;
}

FileResult OpenFileByName(const std::string& name, std::span<uint8_t> buffer, ProgramState& state) {
    std::optional<FileKind> kind = FileKindByName(name);
    if (!kind) {
        return FileResult::formatError();
    }
    FileResult result = *kind == fkHex    ? LoadHexFile(buffer, name)
                        : *kind == fkSrec ? LoadSRecordFile(buffer, name)
                                          : LoadBinFile(buffer, name);
    if (result.ok()) {
        state.FileKind = *kind;
        state.FlashFileName = name;
        state.FlashFileLength = LoadedLength(result.extent);
    }
    return result;
}
