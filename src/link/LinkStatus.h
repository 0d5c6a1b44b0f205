#pragma once

// How a short exchange with the programmer ended. Silence is told apart from a wrong answer
// because the user is told different things: no programmer there, or a programmer that did
// not do what was asked.
struct LinkStatus {
    enum Kind {
        Done,        // every answer came as expected
        NoAnswer,    // the device sent nothing at all at a step where that means it is not there
        WrongAnswer, // a wrong, short or missing later answer, or the port refused
    };
    Kind kind = WrongAnswer;

    bool ok() const { return kind == Done; }
    bool noAnswer() const { return kind == NoAnswer; }
    // So that `if (!SetChipType(...))` reads as a plain success test.
    explicit operator bool() const { return ok(); }
    bool operator==(const LinkStatus&) const = default;
};
