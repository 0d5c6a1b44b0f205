#include "cli/CliPrompts.h"
#include "cli/CliTexts.h"
#include "ops/OpsTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LinesOutput : public JobOutput {
public:
    void result(const std::string& line) override { results.push_back(line); }
    void message(const std::string& line) override { messages.push_back(line); }
    std::vector<std::string> results;
    std::vector<std::string> messages;
};

// A question as a command puts it, and the options the command line was given.
struct QuestionCase {
    const char* name;
    Question question;
    const char* text;
    bool chip; // -c
    bool yes;
    bool force;
    MessageAnswer answer;
    ExitCode outcome;
};

void PrintTo(const QuestionCase& c, std::ostream* os) {
    *os << c.name;
}

class AnsweredByName : public ::testing::TestWithParam<QuestionCase> {};

// The answer follows what is asked, never the wording: a box that only reads like the erase
// question is not the erase question.
TEST_P(AnsweredByName, ByTheOptionsThatAnswerIt) {
    const QuestionCase& c = GetParam();
    CliOptions options;
    if (c.chip)
        options.chip = 4;
    options.yes = c.yes;
    options.force = c.force;
    LinesOutput output;
    CliPrompts prompts(options, output);
    MessageRequest request;
    request.caption = "Вопрос";
    request.text = c.text;
    request.buttons = MessageButtons::YesNo;
    request.question = c.question;

    EXPECT_EQ(prompts.showMessage(request), c.answer);
    // What the command line declined for, as the exit code tells it.
    EXPECT_EQ(prompts.declined() ? ExitCodeFor(*prompts.declined()) : ExitCode::Success, c.outcome);
    EXPECT_EQ(output.messages.front(), "Вопрос:");
}

const char* const otherText = "Продолжить?";

// clang-format off
const QuestionCase questionCases[] = {
    {"EraseWithYes", Question::EraseChip, OpsTexts::EraseConfirm.russian(), false, true, false,
     MessageAnswer::Yes, ExitCode::Success},
    {"EraseReworded", Question::EraseChip, otherText, false, true, false,
     MessageAnswer::Yes, ExitCode::Success},
    {"EraseWithoutYes", Question::EraseChip, OpsTexts::EraseConfirm.russian(), true, false, true,
     MessageAnswer::No, ExitCode::Usage},
    {"EraseWordingOnAnotherQuestion", Question::GoOnUnidentified, OpsTexts::EraseConfirm.russian(), true,
     true, false, MessageAnswer::No, ExitCode::Usage},
    {"UnidentifiedWithChipAndForce", Question::GoOnUnidentified, otherText, true, false, true,
     MessageAnswer::Yes, ExitCode::Success},
    {"UnidentifiedWithoutChip", Question::GoOnUnidentified, otherText, false, true, true,
     MessageAnswer::No, ExitCode::ChipFailure},
    {"WhatFitsWithoutForce", Question::ProgramWhatFits, otherText, true, true, false,
     MessageAnswer::No, ExitCode::Usage},
    {"WhatFitsWithForce", Question::ProgramWhatFits, otherText, true, false, true,
     MessageAnswer::Yes, ExitCode::Success},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(CliPrompts, AnsweredByName, ::testing::ValuesIn(questionCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
