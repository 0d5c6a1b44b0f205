#include "OpenFileByName.h"

#include "BinaryImage.h"
#include "ChipTable.h"
#include "IntelHex.h"

#include <algorithm>

std::optional<FileKind> FileKindByName(std::string_view name) {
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
    return is("hex") ? std::optional<FileKind>(fkHex) : std::optional<FileKind>(fkBin);
}

FileResult OpenFileByName(const std::string& name, std::span<uint8_t> buffer, ProgramState& state) {
    std::optional<FileKind> kind = FileKindByName(name);
    if (!kind) {
        return FileResult::formatError();
    }
    FileResult result = *kind == fkHex ? LoadHexFile(buffer, name) : LoadBinFile(buffer, name);
    if (result.ok()) {
        state.FileKind = *kind;
        state.FlashFileName = name;
        state.FlashFileLength = LoadedLength(result.extent);
    }
    return result;
}
