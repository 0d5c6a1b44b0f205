/*
 * Runs the open and save dialogs from request to finished read or write. Each use builds the
 * filter list for the memory, fills the request from what the dialog kept, and stores the user's
 * choice before the format is settled. The two dialogs keep separate memories but share
 * WorkDirectory in ProgramState, so a folder chosen in one is where the other starts. The Flash
 * file fields of the state change only after the read or write succeeded.
 */
#include "ops/FileDialogs.h"

#include "chip/ChipTable.h"
#include "files/FileTexts.h"
#include "files/ImageContent.h"
#include "ops/FileFilters.h"
#include "ops/FileImageIo.h"
#include "platform/Prompts.h"

namespace {

FileDialogRequest RequestFor(const FileDialogMemory& memory, std::string filter,
                             const std::string& workDirectory) {
    FileDialogRequest request;
    // The entries must be counted before the next line moves the string away.
    request.filterIndex = PreselectedIndex(memory.filterIndex, FilterCount(filter));
    request.filter = std::move(filter);
    request.initialDirectory = workDirectory;
    request.fileName = memory.fileName;
    request.defaultExtension = memory.defaultExtension;
    return request;
}

int32_t FlashSizeOf(const ProgramState& state) {
    return MemorySize(state.CurrentChip, mkFlash);
}

} // namespace

std::optional<OpenedFile> FileDialogs::OpenFileDialog(Prompts& prompts, ProgramState& state,
                                                      MemoryKind memory,
                                                      std::span<uint8_t> buffer) {
    const std::string filter = OpenFilter(memory);
    std::optional<FileDialogResult> chosen =
        prompts.openFile(RequestFor(m_open, filter, state.WorkDirectory));
    if (!chosen) {
        return std::nullopt;
    }
    // Kept before the file is tried, so a file that then fails to load is still offered next time.
    m_open.filterIndex = chosen->filterIndex;
    m_open.fileName = chosen->fileName;
    state.WorkDirectory = DirectoryOf(chosen->fileName);

    // Settled here, not just inside ReadImage, because the refusal below, the error text and the
    // FileKind kept all depend on the format really read.
    const ImageFormat format =
        FormatByContent(chosen->fileName, FormatFor(chosen->fileName, filter, chosen->filterIndex));
    // The Flash list has no EEP entry, but a typed or picked name ending in .eep still leads here
    // through its extension.
    if (memory == mkFlash && format == ImageFormat::Eep) {
        ShowOpenWarning(prompts, FileTexts::EepNotForFlash);
        return std::nullopt;
    }
    const FileResult result = ReadImage(format, buffer, chosen->fileName);
    if (result.status == FileStatus::IoError) {
        ShowReadFailure(prompts, chosen->fileName, result.error);
        return std::nullopt;
    }
    if (result.status == FileStatus::FormatError) {
        // The box's text names the format as it always did; the detail says where and why.
        ShowOpenWarning(prompts,
                        format == ImageFormat::Eep    ? FileTexts::EepFormatError
                        : format == ImageFormat::Srec ? FileTexts::SrecFormatError
                                                      : FileTexts::HexFormatError,
                        FileTexts::FormatErrorDetail(result.problem));
        return std::nullopt;
    }
    // Reached only after a good read: a failed load leaves the earlier file as the one SaveCommand
    // writes to.
    if (memory == mkFlash) {
        state.FileKind = KindOfFormat(format);
        state.FlashFileName = chosen->fileName;
        state.FlashFileLength = LoadedLength(result.extent);
    }
    WarnIfLargerThanChip(prompts, memory, ChipName(state.CurrentChip),
                         MemorySize(state.CurrentChip, memory), result.extent);
    return OpenedFile{chosen->fileName, result.extent == 0};
}

CommandOutcome FileDialogs::SaveFileDialog(Prompts& prompts, ProgramState& state, MemoryKind memory,
                                           std::span<const uint8_t> buffer, int32_t eepLines) {
    const std::string filter = SaveFilter(memory);
    std::optional<FileDialogResult> chosen =
        prompts.saveFile(RequestFor(m_save, filter, state.WorkDirectory));
    if (!chosen) {
        return CommandOutcome::Of(CommandOutcome::Kind::Declined);
    }
    m_save.filterIndex = chosen->filterIndex;
    m_save.fileName = chosen->fileName;
    state.WorkDirectory = DirectoryOf(chosen->fileName);

    // Takes effect at the dialog's next use, for a name typed without an extension.
    const ImageFormat format = FormatFor(chosen->fileName, filter, chosen->filterIndex);
    // Returns before defaultExtension is set, so a refused EEP never becomes the extension the
    // next save adds.
    if (memory == mkFlash && format == ImageFormat::Eep) {
        prompts.showMessage(WarningMessage(FileTexts::SaveCaption, FileTexts::FlashNotAsEep));
        return CommandOutcome::Of(CommandOutcome::Kind::NotApplicable);
    }
    m_save.defaultExtension = DefaultExtension(format);

    const std::optional<int32_t> length =
        memory == mkFlash ? FlashSaveLength(prompts, state, chosen->fileName) : FlashSizeOf(state);
    if (!length) {
        return CommandOutcome::Of(CommandOutcome::Kind::Declined);
    }
    const FileResult result = WriteImage(format, buffer, chosen->fileName, *length, eepLines);
    if (!result.ok()) {
        ShowWriteFailure(prompts, chosen->fileName, result.error);
        return CommandOutcome::File(result.error);
    }
    // The new length also settles later saves. If a 10000-byte file is saved under a new name for
    // an 8192-byte chip, FlashSaveLength gives 8192, which is stored here, and the next save to
    // that name asks nothing.
    if (memory == mkFlash) {
        state.FileKind = KindOfFormat(format);
        state.FlashFileName = chosen->fileName;
        state.FlashFileLength = *length;
    }
    return CommandOutcome::Ok(*length);
}
