#pragma once

#include "platform/Prompts.h"

#include <optional>

// The prompts of the conveyor: no box stops the line. A message is kept for the status line
// (the first of each chip), and a question is answered No, so a chip that needs one fails, is
// counted and logged.
class ConveyorPrompts : public Prompts {
public:
    MessageAnswer showMessage(const MessageRequest& request) override;
    std::optional<FileDialogResult> openFile(const FileDialogRequest&) override { return {}; }
    std::optional<FileDialogResult> saveFile(const FileDialogRequest&) override { return {}; }
    std::optional<FontChoice> chooseFont(const FontChoice&) override { return {}; }

    // The first message of the chip being programmed, if it had one; cleared for each chip.
    const std::optional<MessageRequest>& first() const { return m_first; }
    void clear() { m_first.reset(); }

private:
    std::optional<MessageRequest> m_first;
};
