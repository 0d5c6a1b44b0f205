#pragma once

#include <string>
#include <utility>

// How a command ended. The window has already shown the user every box by then; hosts that
// report rather than show (the command line's exit code, a log row, a JSON event, the serial
// number counter) read this instead of guessing from the boxes.
struct CommandOutcome {
    enum class Kind {
        Done,          // ran to its end: `bytes` read or programmed, `verified` compared equal
        Declined,      // a question was answered no (or not at all): nothing more was sent
        NoAnswer,      // the programmer did not answer
        DeviceError,   // the programmer answered wrongly; at `address` where a transfer was on
        Stopped,       // the user stopped a transfer at `address`
        Mismatch,      // a verification or compare found `mismatches` bytes, the first at `address`
        FileError,     // a file could not be read or written: `reason`
        NotApplicable, // nothing to do for this chip (no EEPROM, no fuse bits)
        UnknownChip,   // the signature names no chip the host will go on with
    };

    Kind kind = Kind::Done;
    int bytes = 0;
    int verified = 0;
    int address = 0;
    int mismatches = 0;
    std::string reason;

    bool done() const { return kind == Kind::Done; }

    static CommandOutcome Ok(int bytesDone = 0) { return {Kind::Done, bytesDone}; }
    static CommandOutcome Of(Kind kind, int address = 0) { return {kind, 0, 0, address}; }
    static CommandOutcome Differing(int count, int firstAddress) {
        return {Kind::Mismatch, 0, 0, firstAddress, count};
    }
    static CommandOutcome File(std::string why) {
        return {Kind::FileError, 0, 0, 0, 0, std::move(why)};
    }
};
