#pragma once

#include "cli/CliOptions.h"
#include "cli/JobOutput.h"
#include "ops/ExitCode.h"
#include "platform/Prompts.h"

// The commands' message boxes on a command line: every box becomes lines on standard error,
// and the questions are answered by the options, never by reading standard input. How a
// command ended is its outcome; what is kept here is why the command line declined a
// question or a chip, which is what a declined command's exit code tells.
class CliPrompts : public Prompts {
public:
    CliPrompts(const CliOptions& options, JobOutput& output);

    MessageAnswer showMessage(const MessageRequest& request) override;
    // The command line has no dialogs: the file comes from the arguments.
    std::optional<FileDialogResult> openFile(const FileDialogRequest&) override { return {}; }
    std::optional<FileDialogResult> saveFile(const FileDialogRequest&) override { return {}; }
    std::optional<FontChoice> chooseFont(const FontChoice&) override { return {}; }

    // Lines of a message: the caption, then the text and its detail, one line each.
    void print(const MessageRequest& request);

    // Why the command line first declined; none while it has declined nothing.
    std::optional<DeclineReason> declined() const { return m_declined; }
    // Records why it declined, unless an earlier reason is recorded: the first is the one told.
    void decline(DeclineReason reason);

private:
    const CliOptions& m_options;
    JobOutput& m_output;
    std::optional<DeclineReason> m_declined;
};

// The text with its "\r\n" and "\n" line breaks split into lines.
std::vector<std::string> SplitLines(const std::string& text);
