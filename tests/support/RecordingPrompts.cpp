/*
 * Each question is stored before its answer is taken, so a test can check what was asked even
 * where no answer was scripted.
 */
#include "RecordingPrompts.h"

namespace {
// An answer is used up when given; the fallback serves once the queue is empty.
template <typename T> T takeNext(std::deque<T>& answers, T fallback) {
    if (answers.empty())
        return fallback;
    T next = answers.front();
    answers.pop_front();
    return next;
}
} // namespace

MessageAnswer RecordingPrompts::showMessage(const MessageRequest& request) {
    messages.push_back(request);
    const MessageAnswer fallback =
        request.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    return takeNext(messageAnswers, fallback);
}

std::optional<FileDialogResult> RecordingPrompts::openFile(const FileDialogRequest& request) {
    openRequests.push_back(request);
    // T is named because std::nullopt has a type of its own and deduction would conflict. A
    // scripted std::nullopt is a cancel too, but uses up its place in the queue.
    return takeNext<std::optional<FileDialogResult>>(openAnswers, std::nullopt);
}

std::optional<FileDialogResult> RecordingPrompts::saveFile(const FileDialogRequest& request) {
    saveRequests.push_back(request);
    return takeNext<std::optional<FileDialogResult>>(saveAnswers, std::nullopt);
}

std::optional<FontChoice> RecordingPrompts::chooseFont(const FontChoice& current) {
    fontRequests.push_back(current);
    return takeNext<std::optional<FontChoice>>(fontAnswers, std::nullopt);
}
