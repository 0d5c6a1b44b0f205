/*
 * Moves images between files and buffers, and holds the questions and message boxes that go with
 * it. Reads pass through LoadThroughScratch, which touches the caller's buffer only after success;
 * writes take a length that FlashSaveLength has settled beforehand for the Flash. The dialogs and
 * the file commands both use these functions, so a failure reads the same whichever way the file
 * was opened or saved.
 */
#include "ops/FileImageIo.h"

#include "chip/ChipTable.h"
#include "files/BinaryImage.h"
#include "files/EepFile.h"
#include "files/FileTexts.h"
#include "files/ImageContent.h"
#include "files/IntelHex.h"
#include "files/SRecord.h"
#include "ops/Tell.h"
#include "platform/Prompts.h"

#include <algorithm>
#include <vector>

FileResult LoadThroughScratch(std::span<uint8_t> buffer,
                              const std::function<FileResult(std::span<uint8_t>)>& load) {
    // The scratch has the buffer's size and starts with its content, so bytes a reader leaves
    // alone keep their old value when everything is copied back.
    std::vector<uint8_t> scratch(buffer.begin(), buffer.end());
    FileResult result = load(scratch);
    if (result.ok()) {
        std::copy(scratch.begin(), scratch.end(), buffer.begin());
    }
    return result;
}

FileResult ReadImage(ImageFormat format, std::span<uint8_t> buffer, const std::string& fileName) {
    // The format asked for is only the starting point; the switch below goes by what the file's
    // content shows.
    const ImageFormat held = FormatByContent(fileName, format);
    return LoadThroughScratch(buffer, [&](std::span<uint8_t> scratch) {
        switch (held) {
        case ImageFormat::Hex:
            return LoadHexFile(scratch, fileName);
        case ImageFormat::Eep:
            return LoadEepFile(scratch, fileName);
        case ImageFormat::Srec:
            return LoadSRecordFile(scratch, fileName);
        case ImageFormat::Binary:
            break;
        }
        return LoadBinFile(scratch, fileName);
    });
}

FileResult WriteImage(ImageFormat format, std::span<const uint8_t> buffer,
                      const std::string& fileName, int32_t flashSize, int32_t eepLines) {
    switch (format) {
    case ImageFormat::Hex:
        return SaveHexFile(buffer, fileName, flashSize);
    case ImageFormat::Eep:
        return SaveEepFile(buffer, fileName, eepLines);
    case ImageFormat::Srec:
        return SaveSRecordFile(buffer, fileName, flashSize);
    case ImageFormat::Binary:
        break;
    }
    return SaveBinFile(buffer, fileName, flashSize);
}

std::optional<int32_t> FlashSaveLength(Prompts& prompts, const ProgramState& state,
                                       const std::string& fileName) {
    const int32_t chipSize = MemorySize(state.CurrentChip, mkFlash);
    // The length matters only for the very file the image came from, compared as exact text. With
    // an 8192-byte chip, a file loaded with 8192 bytes or fewer is saved as 8192 without a
    // question; one loaded with 10000 asks, and yes writes 10000 while no gives nullopt.
    if (fileName != state.FlashFileName || state.FlashFileLength <= chipSize)
        return chipSize;
    // A file loaded larger than the chip keeps its length unless the user says otherwise.
    if (!AskYes(prompts, Question::SaveShorterFile, FileTexts::SaveCaption,
                FileTexts::SaveWouldShrink(fileName, state.FlashFileLength, chipSize),
                MessageIcon::Question))
        return std::nullopt;
    return state.FlashFileLength;
}

namespace {

void ShowIoFailure(Prompts& prompts, const Text& caption, const Text& what,
                   const std::string& fileName, const std::string& reason) {
    prompts.showMessage(WarningMessage(caption, FileTexts::IoFailed(what, fileName, reason), {},
                                       MessageIcon::Error));
}

} // namespace

void ShowReadFailure(Prompts& prompts, const std::string& fileName, const std::string& reason) {
    ShowIoFailure(prompts, FileTexts::OpenCaption, FileTexts::CannotRead, fileName, reason);
}

void ShowWriteFailure(Prompts& prompts, const std::string& fileName, const std::string& reason) {
    ShowIoFailure(prompts, FileTexts::SaveCaption, FileTexts::CannotWrite, fileName, reason);
}

void WarnIfLargerThanChip(Prompts& prompts, MemoryKind memory, const std::string& chipName,
                          int32_t chipSize, std::uint64_t extent) {
    // The test for zero or less comes first because a negative size cast to unsigned would become
    // huge. For a size of 1024, an extent of 1024 is silent and 1025 warns.
    if (chipSize <= 0 || extent <= static_cast<std::uint64_t>(chipSize))
        return;
    ShowOpenWarning(prompts, FileTexts::LargerThanChip(memory == mkEeprom, chipName, extent,
                                                       chipSize, FileImageSize));
}

void ShowOpenWarning(Prompts& prompts, const std::string& text, const std::string& detail) {
    prompts.showMessage(WarningMessage(FileTexts::OpenCaption, text, detail));
}
