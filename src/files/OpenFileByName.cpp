/*
 * Chooses a loader for a path from the end of its name, then runs it and records the outcome. For
 * the two text formats the name only narrows the choice, and the content decides between them. The
 * program state changes only after a successful load.
 */
#include "files/OpenFileByName.h"

#include "chip/ChipTable.h"
#include "files/BinaryImage.h"
#include "files/ImageContent.h"
#include "files/ImageFormat.h"
#include "files/IntelHex.h"
#include "files/SRecord.h"

std::optional<FileKind> FileKindByName(std::string_view name) {
    if (const std::optional<ImageFormat> format = FormatByName(name)) {
        switch (*format) {
        case ImageFormat::Hex:
            return fkHex;
        case ImageFormat::Srec:
            return fkSrec;
        case ImageFormat::Binary:
            return fkBin;
        case ImageFormat::Eep: // EEPROM data, never a Flash image
            return std::nullopt;
        }
    }
    // The recent list has always taken any other three-letter extension for a binary image.
    // Characters, not bytes: a path may hold Cyrillic letters in UTF-8.
    std::size_t start = name.size();
    // Steps back four characters from the end: for "x.bin" start goes from 5 to 1, where the dot
    // is. A name with fewer than four characters has no answer.
    for (int chars = 0; chars < 4; ++chars) {
        if (start == 0) {
            return std::nullopt;
        }
        // UTF-8 continuation bytes have the form 10xxxxxx, so one step passes a whole letter.
        do {
            --start;
        } while (start > 0 && (static_cast<unsigned char>(name[start]) & 0xC0) == 0x80);
    }
    if (name[start] != '.') {
        return std::nullopt;
    }
    return fkBin;
}

FileResult OpenFileByName(const std::string& name, std::span<uint8_t> buffer, ProgramState& state) {
    std::optional<FileKind> kind = FileKindByName(name);
    if (!kind) {
        return FileResult::formatError();
    }
    if (*kind == fkHex || *kind == fkSrec) {
        const ImageFormat named = *kind == fkHex ? ImageFormat::Hex : ImageFormat::Srec;
        // Any answer other than Hex selects the S-record loader.
        kind = FormatByContent(name, named) == ImageFormat::Hex ? fkHex : fkSrec;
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
