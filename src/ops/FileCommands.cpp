/*
 * Carries out open, save, save as and the reopening of a recent file on the images and
 * ProgramState a CommandHost supplies, and reports each end as a CommandOutcome. Open and save as
 * go through the host's FileDialogs, while save and the recent files reach the readers and writers
 * without a dialog. FlashFileName, FileKind and FlashFileLength in the state link the commands: a
 * Flash load or a save through the dialog sets them, and SaveCommand relies on them later. Loads
 * write into the image's raw bytes, so the image is told afterwards through showReplaced or
 * showChanged.
 */
#include "ops/FileCommands.h"

#include "chip/ChipTable.h"
#include "files/FileTexts.h"
#include "files/OpenFileByName.h"
#include "files/RecentFiles.h"
#include "ops/CommandHost.h"
#include "ops/FileDialogs.h"
#include "ops/FileImageIo.h"

using Kind = CommandOutcome::Kind;

CommandOutcome OpenCommand(CommandHost& host) {
    return OpenCommand(host, host.prompts());
}

CommandOutcome OpenCommand(CommandHost& host, Prompts& prompts) {
    ProgramState& state = host.state();
    const MemoryKind memory = host.shownMemory();
    MemoryImage& image = host.image(memory);
    const std::optional<OpenedFile> loaded =
        host.fileDialogs().OpenFileDialog(prompts, state, memory, image.bytes());
    // FlashFileName is already the new file here, as OpenFileDialog set it during the load.
    // Caption and recent list follow the Flash only; an EEPROM load leaves both alone.
    if (memory == mkFlash && loaded) {
        host.setCaptionFile(state.FlashFileName);
        image.showReplaced();
        if (AddRecentFile(state.RecentFiles, state.FlashFileName) == RecentAddResult::Added)
            host.recentFilesChanged();
    } else if (memory == mkEeprom) {
        if (loaded)
            image.showReplaced();
        else
            image.showChanged();
    }
    // The buffer of an empty file is the blank one it always was; the status bar says why.
    if (loaded && loaded->noData)
        host.showStatus(FileTexts::NoData(loaded->fileName));
    // A failed load has been told by the dialog; for the outcome it is the same as no file.
    return loaded ? CommandOutcome::Ok() : CommandOutcome::Of(Kind::Declined);
}

CommandOutcome SaveCommand(CommandHost& host) {
    ProgramState& state = host.state();
    // FlashFileName and FileKind describe a Flash file, so the EEPROM has no name to save back to.
    if (host.shownMemory() == mkEeprom || state.FlashFileName.empty())
        return SaveAsCommand(host);
    MemoryImage& flash = host.image(mkFlash);
    const ImageFormat format = FormatOfKind(state.FileKind);
    const std::optional<int32_t> length =
        FlashSaveLength(host.prompts(), state, state.FlashFileName);
    if (!length)
        return CommandOutcome::Of(Kind::Declined);
    // The 0 EEP lines are never used: FormatOfKind yields only Hex, Srec or Binary.
    const FileResult result = WriteImage(format, flash.bytes(), state.FlashFileName, *length, 0);
    if (!result.ok()) {
        ShowWriteFailure(host.prompts(), state.FlashFileName, result.error);
        return CommandOutcome::File(result.error);
    }
    return CommandOutcome::Ok(*length);
}

CommandOutcome SaveAsCommand(CommandHost& host) {
    const MemoryKind memory = host.shownMemory();
    MemoryImage& image = host.image(memory);
    // An EEP file has one line per byte of the chip's EEPROM.
    const int32_t eepLines = memory == mkEeprom ? image.sizeLimit() : 0;
    return host.fileDialogs().SaveFileDialog(host.prompts(), host.state(), memory, image.bytes(),
                                             eepLines);
}

CommandOutcome OpenRecentCommand(CommandHost& host, int entry) {
    ProgramState& state = host.state();
    MemoryImage& flash = host.image(mkFlash);
    // With three recent files, entries 0 to 2 pass and 3 ends as NotApplicable before the list is
    // indexed.
    if (entry < 0 || entry >= static_cast<int>(state.RecentFiles.size()))
        return CommandOutcome::Of(Kind::NotApplicable);
    // A copy: the list must not change under the load.
    const std::string name = state.RecentFiles[static_cast<std::size_t>(entry)];
    const FileResult result = LoadThroughScratch(flash.bytes(), [&](std::span<uint8_t> scratch) {
        return OpenFileByName(name, scratch, state);
    });
    // An I/O error is shown with the system's reason; other failures show where the file's format
    // is wrong.
    if (result.ok()) {
        host.setCaptionFile(name);
        if (result.extent == 0)
            host.showStatus(FileTexts::NoData(name));
        WarnIfLargerThanChip(host.prompts(), mkFlash, ChipName(state.CurrentChip),
                             MemorySize(state.CurrentChip, mkFlash), result.extent);
    } else if (result.status == FileStatus::IoError) {
        ShowReadFailure(host.prompts(), name, result.error);
    } else {
        ShowOpenWarning(host.prompts(), FileTexts::OpenByNameFailed(name),
                        FileTexts::FormatErrorDetail(result.problem));
    }
    if (result.ok())
        flash.showReplaced();
    else
        flash.showChanged();
    return result.ok() ? CommandOutcome::Ok() : CommandOutcome::File(result.error);
}
