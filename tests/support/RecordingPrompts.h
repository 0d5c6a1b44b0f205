#pragma once

#include "platform/Prompts.h"

#include <deque>
#include <optional>
#include <vector>

// Prompts for tests: records every question and hands out scripted answers in order.
// A message box with no scripted answer gets OK, or No for a Yes/No box; a dialog with no
// scripted answer is cancelled.
class RecordingPrompts : public Prompts {
public:
    MessageAnswer showMessage(const MessageRequest& request) override;
    std::optional<FileDialogResult> openFile(const FileDialogRequest& request) override;
    std::optional<FileDialogResult> saveFile(const FileDialogRequest& request) override;
    std::optional<FontChoice> chooseFont(const FontChoice& current) override;

    std::vector<MessageRequest> messages;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
    std::vector<FontChoice> fontRequests;

    std::deque<MessageAnswer> messageAnswers;
    std::deque<std::optional<FileDialogResult>> openAnswers;
    std::deque<std::optional<FileDialogResult>> saveAnswers;
    std::deque<std::optional<FontChoice>> fontAnswers;
};
