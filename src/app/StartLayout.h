#pragma once

// Left edges of the no-port screen's buttons when the system-information button is hidden:
// "Закрыть" and "Помощь" are centred as a pair with a 5 pixel gap.
struct ButtonPairLeft {
    int close;
    int help;
};

inline constexpr int ButtonGap = 5;

constexpr ButtonPairLeft CentredButtonPair(int clientWidth, int buttonWidth) {
    const int close = (clientWidth - 2 * buttonWidth - ButtonGap) / 2;
    return {close, close + buttonWidth + ButtonGap};
}
