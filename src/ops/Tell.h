#pragma once

#include "platform/Prompts.h"

#include <string>

// A message box with an OK button, as the commands show their outcomes.
inline void Tell(Prompts& prompts, const std::string& caption, const std::string& text,
                 MessageIcon icon) {
    prompts.showMessage(WarningMessage(caption, text, {}, icon));
}

// A Yes/No question, named by what it asks; true for Yes.
inline bool AskYes(Prompts& prompts, Question asked, const std::string& caption,
                   const std::string& text, MessageIcon icon) {
    MessageRequest question;
    question.caption = caption;
    question.text = text;
    question.icon = icon;
    question.buttons = MessageButtons::YesNo;
    question.question = asked;
    return prompts.showMessage(question) == MessageAnswer::Yes;
}
