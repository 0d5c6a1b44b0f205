/*
 * Answers the questions of a running job from the command-line options instead of asking a person.
 * Each request is first printed to the messages, then showMessage() picks the option that may
 * answer it and prints the outcome. A refusal also records its reason through decline().
 */
#include "cli/CliPrompts.h"

#include "cli/CliTexts.h"
#include "i18n/Format.h"

// Takes \n, \r\n and a lone \r as line ends: "a\r\nb" gives "a" and "b". The result holds at least
// one line, and a closing line end adds an empty one, which print() skips.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the \r is dropped here; the \n that follows makes the break, so the pair counts
        // once.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n' || text[i] == '\r')
            lines.emplace_back();
        else
            lines.back() += text[i];
    }
    return lines;
}

CliPrompts::CliPrompts(const CliOptions& options, JobOutput& output)
    : m_options(options), m_output(output) {}

void CliPrompts::print(const MessageRequest& request) {
    m_output.message(request.caption + ":");
    for (const std::string& line : SplitLines(request.text)) {
        if (!line.empty())
            m_output.message("  " + line);
    }
    if (!request.detail.empty())
        m_output.message("  " + request.detail);
}

void CliPrompts::decline(DeclineReason reason) {
    // The first reason stays, even if later questions are refused for another one.
    if (!m_declined)
        m_declined = reason;
}

MessageAnswer CliPrompts::showMessage(const MessageRequest& request) {
    print(request);
    if (request.buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    // The erase question is --yes's. Every other question goes on with the current settings
    // (--force): only -c makes settings worth going on with, the first chip of the list is no
    // guess to program by.
    bool erase = false;
    switch (request.question) {
    case Question::EraseChip:
        erase = true;
        break;
    case Question::None:
    case Question::GoOnUnidentified:
    case Question::ProgramWhatFits:
    case Question::SaveShorterFile:
        break;
    }
    // Tested before --force, so that option alone cannot answer yes without -c. The erase question
    // skips this test and depends on --yes only.
    if (!erase && !m_options.chip) {
        m_output.message("  " + std::string(CliTexts::NoCurrentChip));
        decline(DeclineReason::NoChipNamed);
        return MessageAnswer::No;
    }
    if (erase ? m_options.yes : m_options.force) {
        m_output.message("  " + Format(CliTexts::AnsweredYes, erase ? "--yes" : "--force"));
        return MessageAnswer::Yes;
    }
    m_output.message("  " + Format(CliTexts::NotAnswered, erase ? "--yes" : "--force"));
    decline(DeclineReason::NotAnswered);
    return MessageAnswer::No;
}
