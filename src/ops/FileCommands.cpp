#include "FileCommands.h"

#include "AppTexts.h"
#include "FileImageIo.h"
#include "FileTexts.h"
#include "OpenFileByName.h"
#include "RecentFiles.h"
#include "THexDump.h"
#include "TMainForm.h"

#include <span>

namespace {

std::span<uint8_t> ImageOf(THexDump& view) {
    return std::span<uint8_t>(view.Buffer.data(), FileImageSize);
}

void SetTitle(TMainForm& form, const std::string& fileName) {
    form.setWindowTitle(QString::fromStdString(TitleWithFile(fileName)));
}

} // namespace

std::string TitleWithFile(const std::string& fileName) {
    return std::string(AppTexts::MainCaption) + " - " + fileName;
}

void FileCommands::ToolButton2Click(TMainForm& form) {
    if (form.eepromTabSelected()) {
        THexDump* view = form.EepromView();
        if (!view) {
            return;
        }
        m_memoryKind = mkEeprom;
        m_dialogs.OpenFileDialog(form.prompts(), form.state(), m_memoryKind, ImageOf(*view));
        view->update();
        return;
    }
    THexDump* view = form.FlashView();
    if (!view) {
        return;
    }
    m_memoryKind = mkFlash;
    if (m_dialogs.OpenFileDialog(form.prompts(), form.state(), m_memoryKind, ImageOf(*view))) {
        SetTitle(form, form.state().FlashFileName);
        view->update();
        addRecentFile(form, form.state().FlashFileName);
    }
}

void FileCommands::ToolButton1Click(TMainForm& form) {
    ProgramState& state = form.state();
    if (form.eepromTabSelected() || state.FlashFileName.empty()) {
        mnSaveAsClick(form);
        return;
    }
    THexDump* view = form.FlashView();
    if (!view) {
        return;
    }
    m_memoryKind = mkFlash;
    const ImageFormat format = state.FileKind == fkHex ? ImageFormat::Hex : ImageFormat::Binary;
    const FileResult result = WriteImage(format, ImageOf(*view), state.FlashFileName,
                                         MemorySize(state.CurrentChip, mkFlash), 0);
    if (!result.ok()) {
        ShowWriteFailure(form.prompts(), state.FlashFileName, result.error);
    }
}

void FileCommands::mnSaveAsClick(TMainForm& form) {
    if (form.eepromTabSelected()) {
        THexDump* view = form.EepromView();
        if (!view) {
            return;
        }
        m_memoryKind = mkEeprom;
        m_dialogs.SaveFileDialog(form.prompts(), form.state(), m_memoryKind, ImageOf(*view),
                                 view->MaxAdres());
        return;
    }
    THexDump* view = form.FlashView();
    if (!view) {
        return;
    }
    m_memoryKind = mkFlash;
    m_dialogs.SaveFileDialog(form.prompts(), form.state(), m_memoryKind, ImageOf(*view));
}

void FileCommands::buildRecentMenu(TMainForm& form) {
    showRecentEntries(form);
}

void FileCommands::freeRecentMenu(TMainForm&) {
    m_recentMenu.free();
}

void FileCommands::addRecentFile(TMainForm& form, const std::string& path) {
    if (AddRecentFile(form.state().RecentFiles, path) == RecentAddResult::Added) {
        showRecentEntries(form);
    }
}

void FileCommands::showRecentEntries(TMainForm& form) {
    if (!form.fileMenu()) {
        return;
    }
    m_recentMenu.update(*form.fileMenu(), form, form.state().RecentFiles,
                        [this, &form](int entry) { recentItemClick(form, entry); });
}

void FileCommands::recentItemClick(TMainForm& form, int entry) {
    ProgramState& state = form.state();
    THexDump* view = form.FlashView();
    if (!view || entry < 0 || entry >= static_cast<int>(state.RecentFiles.size())) {
        return;
    }
    // A copy: the list must not change under the load.
    const std::string name = state.RecentFiles[static_cast<std::size_t>(entry)];
    const FileResult result = LoadThroughScratch(ImageOf(*view), [&](std::span<uint8_t> scratch) {
        return OpenFileByName(name, scratch, state);
    });
    if (result.ok()) {
        SetTitle(form, name);
    } else if (result.status == FileStatus::IoError) {
        ShowReadFailure(form.prompts(), name, result.error);
    } else {
        ShowOpenWarning(form.prompts(), FileTexts::OpenByNameFailed(name));
    }
    view->update();
}
