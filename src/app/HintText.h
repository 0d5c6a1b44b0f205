#pragma once

#include <string>
#include <string_view>

// A hint is "short|long": the short part is the tooltip, the long part goes to the status bar.
// A hint without "|" uses the whole text for both.
struct HintParts {
    std::string shortText;
    std::string longText;
};

HintParts SplitHint(std::string_view hint);
