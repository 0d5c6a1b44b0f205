/*
 * Opens a file whose name is already known by running the ordinary open command with its file
 * dialog answered in advance. The name's format picks the filter index, and a wrapper around the
 * host's prompts returns both when the command asks for a file. Messages and other dialogs still
 * reach the user.
 */
#include "ops/DroppedFile.h"

#include "files/FileTexts.h"
#include "ops/CommandHost.h"
#include "ops/FileCommands.h"
#include "ops/FileFilters.h"
#include "ops/FileImageIo.h"
#include "platform/Prompts.h"

namespace {

// The open dialog answered by the dropped file; every other question goes to the user.
class DroppedFilePrompts : public Prompts {
public:
    DroppedFilePrompts(Prompts& user, FileDialogResult dropped)
        : m_user(user), m_dropped(std::move(dropped)) {}

    MessageAnswer showMessage(const MessageRequest& request) override {
        return m_user.showMessage(request);
    }
    std::optional<FileDialogResult> openFile(const FileDialogRequest&) override {
        // The request is ignored, so asking again gives the same file and filter.
        return m_dropped;
    }
    std::optional<FileDialogResult> saveFile(const FileDialogRequest& request) override {
        return m_user.saveFile(request);
    }
    std::optional<FontChoice> chooseFont(const FontChoice& current) override {
        return m_user.chooseFont(current);
    }

private:
    // Borrowed, not owned: the user's prompts must outlive this wrapper.
    Prompts& m_user;
    FileDialogResult m_dropped;
};

} // namespace

std::optional<int> DroppedFileFilter(MemoryKind memory, std::string_view fileName) {
    const std::optional<ImageFormat> format = FormatByName(fileName);
    if (!format)
        return std::nullopt;
    return FilterIndexFor(OpenFilter(memory), *format);
}

void OpenNamedFileCommand(CommandHost& host, const std::string& fileName) {
    // False means only that the name gave no filter, hence this warning.
    if (!OpenDroppedCommand(host, fileName))
        ShowOpenWarning(host.prompts(), FileTexts::FormatNotByName(fileName));
}

bool OpenDroppedCommand(CommandHost& host, const std::string& fileName) {
    const std::optional<int> filter = DroppedFileFilter(host.shownMemory(), fileName);
    if (!filter)
        return false;
    DroppedFilePrompts prompts(host.prompts(), FileDialogResult{fileName, *filter});
    OpenCommand(host, prompts);
    // True says the open command was run, not that the file was loaded.
    return true;
}
