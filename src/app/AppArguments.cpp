/*
 * Sorts the arguments into the demo flag and one file name, stopping at the first it refuses.
 */
#include "app/AppArguments.h"

#include "app/AppTexts.h"

AppArguments ParseAppArguments(const std::vector<std::string>& arguments) {
    AppArguments parsed;
    for (const std::string& argument : arguments) {
        if (argument == "--demo") {
            parsed.demo = true;
        } else if (argument.size() > 1 && argument.front() == '-') {
            // A lone "-" is too short for this test and counts as a file name.
            return {false, {}, AppTexts::UnknownArgument(argument)};
        } else if (!parsed.file.empty()) {
            return {false, {}, AppTexts::OneFileOnly};
        } else {
            parsed.file = argument;
        }
    }
    return parsed;
}
