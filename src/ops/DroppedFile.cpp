#include "DroppedFile.h"

#include "CommandHost.h"
#include "FileCommands.h"
#include "Prompts.h"

#include <algorithm>
#include <cctype>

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
        return m_dropped;
    }
    std::optional<FileDialogResult> saveFile(const FileDialogRequest& request) override {
        return m_user.saveFile(request);
    }
    std::optional<FontChoice> chooseFont(const FontChoice& current) override {
        return m_user.chooseFont(current);
    }

private:
    Prompts& m_user;
    FileDialogResult m_dropped;
};

std::string lowerExtension(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    std::string extension(fileName.substr(dot));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace

std::optional<int> DroppedFileFilter(MemoryKind memory, std::string_view fileName) {
    const std::string extension = lowerExtension(fileName);
    if (extension == ".bin")
        return 1;
    if (extension == ".hex")
        return 2;
    if (extension == ".eep" && memory == mkEeprom)
        return 3;
    return std::nullopt;
}

bool OpenDroppedCommand(CommandHost& host, const std::string& fileName) {
    const std::optional<int> filter = DroppedFileFilter(host.shownMemory(), fileName);
    if (!filter)
        return false;
    DroppedFilePrompts prompts(host.prompts(), FileDialogResult{fileName, *filter});
    OpenCommand(host, prompts);
    return true;
}
